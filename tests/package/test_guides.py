"""The user guides and their one source: docs/user-guide.md is what the
source makes, both languages name the same files and folders, and both
render in Windows-1252. The developer's pages name what the tree holds:
every fuzz target that fuzz/ builds and every stage of tools/run-tests.sh."""
import glob
import os
import re
import unittest

import import_paths  # noqa: F401
import harness
import make_guides


class Guides(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.source = make_guides.read_source()

    def test_markdown_guide_is_the_one_made_from_the_source(self):
        path = os.path.join(harness.build().source, "docs", "user-guide.md")
        with open(path, encoding="utf-8", newline="\n") as f:
            guide = f.read()
        self.assertEqual(make_guides.render_markdown(self.source), guide,
                         "docs/user-guide.md is stale: "
                         "python3 tools/make_guides.py --markdown docs/user-guide.md")

    def test_both_languages_name_the_same_files_and_commands(self):
        self.assertEqual(make_guides.named_paths(self.source, "en"),
                         make_guides.named_paths(self.source, "fi"))
        code = {language: [line for kind, data in make_guides.blocks(
                    make_guides.language_lines(self.source, language)) if kind == "code"
                    for line in data[1]] for language in ("en", "fi")}
        self.assertEqual(code["en"], code["fi"])

    def test_each_guide_is_windows_1252_text_of_headed_sections(self):
        for language in ("en", "fi"):
            with self.subTest(language=language):
                text = make_guides.render_text(self.source, language)
                make_guides.windows_text(text)
                numbers = [line.split(".")[0] for line, under in zip(text.split("\n"),
                           text.split("\n")[1:]) if under.startswith("---")]
                self.assertEqual([str(n) for n in range(1, len(numbers) + 1)], numbers)


def read(*parts):
    with open(os.path.join(harness.build().source, *parts), encoding="utf-8") as f:
        return f.read()


def fuzz_targets():
    """The targets that fuzz/*/CMakeLists.txt add."""
    names = []
    for path in sorted(glob.glob(os.path.join(harness.build().source, "fuzz", "*",
                                              "CMakeLists.txt"))):
        with open(path, encoding="utf-8") as f:
            names += re.findall(r"^\s*add_fuzz_target\((\w+)", f.read(), re.M)
    return names


def test_stages():
    """The stages of tools/run-tests.sh, from its usage line, "all" left out."""
    usage = re.search(r"^# Usage: tools/run-tests\.sh \[([\w|]+)\]", read("tools", "run-tests.sh"),
                      re.M)
    return [name for name in usage.group(1).split("|") if name != "all"]


def stages_named(text):
    """Every stage that a text names as "run-tests.sh NAME" (or NAME|NAME...)."""
    return {name for names in re.findall(r"run-tests\.sh ([\w|]+)", text)
            for name in names.split("|")}


class DeveloperPages(unittest.TestCase):
    def test_the_fuzz_table_has_a_row_for_every_target(self):
        targets = fuzz_targets()
        self.assertIn("page_scrape", targets)
        # The section's first table: what each target feeds and checks.
        section = read("docs", "robustness.md").split("### Fuzz targets", 1)[1]
        table = re.search(r"(?:^\|.*\n)+", section, re.M).group(0)
        rows = re.findall(r"^\| `(\w+)` \|", table, re.M)
        self.assertEqual(sorted(targets), sorted(rows))

    def test_the_pages_name_every_test_stage(self):
        stages = test_stages()
        self.assertIn("native", stages)
        for page in ("robustness.md", "developer-guide.md"):
            with self.subTest(page=page):
                self.assertEqual([], [s for s in stages
                                      if s not in stages_named(read("docs", page))])


if __name__ == "__main__":
    harness.main()
