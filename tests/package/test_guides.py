"""The user guides and their one source: docs/user-guide.md is what the
source makes, both languages name the same files and folders, and both
render in Windows-1252."""
import os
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


if __name__ == "__main__":
    harness.main()
