#!/usr/bin/python3
"""Makes the user guides from their one source, packaging/guide/guide.md:
README.txt (English) and LUEMINUT.txt (Finnish) for the zip, in Windows
text (Windows-1252, CR LF), and docs/user-guide.md (English, Markdown).

    make_guides.py --text en|fi OUTPUT                 one guide as Windows text
    make_guides.py --markdown docs/user-guide.md       writes the Markdown guide
    make_guides.py --check-markdown docs/user-guide.md exit 1 when it is stale

The source is a small Markdown: headings (#, ##, ###), paragraphs, items
("- " or "1. ", continued by indented lines), fenced code blocks and
`code` spans. A line ending in a backslash ends a line of the text there.
The lines "@en" and "@fi" begin text of that language only, "@all" text
of both; code blocks and lists that both guides show are written once.
"""
import argparse
import os
import re
import sys

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                      os.pardir, "packaging", "guide", "guide.md")
WIDTH = 72
LANGUAGES = ("en", "fi")
MARKDOWN_NOTE = ("<!-- Made by tools/make_guides.py from packaging/guide/guide.md (the zip's"
                 " README.txt and LUEMINUT.txt come from it too). Edit that file, then run:"
                 " python3 tools/make_guides.py --markdown docs/user-guide.md -->")

HEADING = re.compile(r"^(#{1,3}) (.*)$")
ITEM = re.compile(r"^(- |\d+\. )(.*)$")
FENCE = re.compile(r"^( *)```")
# A word for wrapping: code spans and other non-blanks run together, so a
# code span is never broken across lines.
WORD = re.compile(r"(?:`[^`]*`|[^\s`])+")


class GuideError(Exception):
    pass


def language_lines(source, language):
    """The source lines that the guide in this language shows."""
    if language not in LANGUAGES:
        raise GuideError("no language %r" % language)
    kept, current = [], "all"
    for number, line in enumerate(source.split("\n"), 1):
        if line.startswith("@"):
            current = line[1:].strip()
            if current not in LANGUAGES + ("all",):
                raise GuideError("line %d: unknown marker %r" % (number, line))
            continue
        if current in ("all", language):
            kept.append(line)
    return kept


def blocks(lines):
    """(kind, data) pairs: ("heading", (level, text)), ("paragraph",
    (indent, lines)), ("item", (marker, lines)), ("code", (indent, lines)).
    An indented paragraph goes on the item before it."""
    result, i = [], 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        fence = FENCE.match(line)
        if fence:
            indent = len(fence.group(1))
            code, i = [], i + 1
            while i < len(lines) and not FENCE.match(lines[i]):
                code.append(lines[i][indent:] if lines[i][:indent].strip() == "" else lines[i])
                i += 1
            if i == len(lines):
                raise GuideError("a code block without its closing fence: %r" % line)
            result.append(("code", (indent, code)))
            i += 1
            continue
        heading = HEADING.match(line)
        if heading:
            result.append(("heading", (len(heading.group(1)), heading.group(2))))
            i += 1
            continue
        item = ITEM.match(line)
        indent = len(line) - len(line.lstrip())
        body, i = [item.group(2) if item else line.strip()], i + 1
        while (i < len(lines) and lines[i].strip() and not HEADING.match(lines[i])
               and not FENCE.match(lines[i])
               and (lines[i].startswith(" ") if item else not ITEM.match(lines[i]))):
            body.append(lines[i].strip())
            i += 1
        if item:
            result.append(("item", (item.group(1), body)))
        else:
            result.append(("paragraph", (indent, body)))
    return result


def plain(text):
    """Inline marks of the source removed, for the Windows text."""
    return text.replace("`", "").replace("**", "")


def text_lines(body):
    """A paragraph's source lines as lines of the text: a line that ends in
    a backslash ends a line there, the others run on."""
    lines, current = [], []
    for line in body:
        if line.endswith("\\"):
            current.append(line[:-1].rstrip())
            lines.append(" ".join(current))
            current = []
        else:
            current.append(line)
    if current:
        lines.append(" ".join(current))
    return lines


def wrap(text, first, rest, width=WIDTH):
    """Words of text filled to width, the first line after first, the
    others after rest."""
    out, line = [], first
    for word in (plain(w) for w in WORD.findall(text)):
        if line.strip() and len(line) + 1 + len(word) > width:
            out.append(line)
            line = rest + word
        else:
            line = line + (" " if line.strip() and not line.endswith(" ") else "") + word
    if line.strip():
        out.append(line)
    return out


def render_text(source, language):
    """The guide of one language as plain text with LF line ends."""
    out = []
    indent = ""
    last = None
    for kind, data in blocks(language_lines(source, language)):
        # Items of one list follow each other without a blank line, unless
        # they are items of several lines of their own.
        broken = kind == "item" and any(line.endswith("\\") for line in data[1])
        if last == "item" and kind == "item" and not broken and out and out[-1] == "":
            out.pop()
        last = "broken item" if broken else kind
        if kind == "heading":
            level, title = data
            title = plain(title)
            if out and level < 3:
                out.append("")
            if level == 1:
                out += [title, "=" * len(title)]
            elif level == 2:
                out += [title, "-" * len(title)]
            else:
                out.append(title)
            indent = "  " if level == 3 else ""
            if level < 3:
                out.append("")
            continue
        if kind == "code":
            fence_indent, code = data
            pad = indent + " " * fence_indent + "  "
            out += [(pad + line).rstrip() for line in code]
        elif kind == "paragraph":
            pad = indent + " " * data[0]
            for line in text_lines(data[1]):
                out += wrap(line, pad, pad)
        else:
            marker, body = data
            pad = indent + " " * len(marker)
            for n, line in enumerate(text_lines(body)):
                out += wrap(line, indent + marker if n == 0 else pad, pad)
        out.append("")
    while out and out[-1] == "":
        out.pop()
    return "\n".join(out) + "\n"


def render_markdown(source):
    """The English guide as Markdown, after a note on where it comes from.
    A "<" outside code would be read as HTML there, so it is refused."""
    out = [MARKDOWN_NOTE, ""]
    for kind, data in blocks(language_lines(source, "en")):
        if kind != "code":
            text = data[1] if kind == "heading" else " ".join(data[1])
            if "<" in re.sub(r"`[^`]*`", "", text):
                raise GuideError("a \"<\" outside `code`: %r" % text)
        if kind == "heading":
            level, title = data
            out.append("#" * level + " " + title)
        elif kind == "code":
            fence_indent, code = data
            pad = " " * fence_indent
            out += [pad + "```"] + [(pad + line).rstrip() for line in code] + [pad + "```"]
        elif kind == "paragraph":
            out += [" " * data[0] + line for line in data[1]]
        else:
            marker, body = data
            out.append(marker + body[0])
            out += [" " * len(marker) + line for line in body[1:]]
        out.append("")
    return "\n".join(out).rstrip("\n") + "\n"


def windows_text(text):
    """Windows-1252 with CR LF; fails on a character Windows-1252 lacks."""
    return text.replace("\n", "\r\n").encode("cp1252")


def code_spans(source, language):
    """Every `code` span and code-block line of one language's guide."""
    spans = []
    for kind, data in blocks(language_lines(source, language)):
        if kind == "code":
            spans += [line.strip() for line in data[1] if line.strip()]
        elif kind == "heading":
            spans += re.findall(r"`([^`]*)`", data[1])
        else:
            body = data[1]
            spans += re.findall(r"`([^`]*)`", " ".join(body))
    return spans


# A file or folder of the host's folder named in a guide: a relative path
# with backslashes, or a name with an extension that the package's files
# have. Absolute paths, variables such as %APPDATA% and registry keys are
# not in the zip.
NAMED_PATH = re.compile(r"[\w.*+-]+(?:\\[\w.*+-]+)*\\?")
EXTENSION = re.compile(r"\.(?:dll|exe|gif|reg|txt|cmd|py|tsv|tmp|log)$")
ABSOLUTE = re.compile(r"^(?:[A-Za-z]:|%|HK)")


def named_paths(source, language):
    """The files and folders of the host's folder that one language's guide
    names in its code."""
    names = set()
    for span in code_spans(source, language):
        if ABSOLUTE.match(span.strip('"')):
            continue
        for token in re.findall(r'"[^"]*"|[^\s"]+', span):
            token = token.strip('"').rstrip(".,;:)")
            if ABSOLUTE.match(token) or not NAMED_PATH.fullmatch(token):
                continue
            if "\\" in token or EXTENSION.search(token):
                names.add(token)
    return sorted(names)


def read_source(path=SOURCE):
    with open(path, encoding="utf-8", newline="\n") as f:
        text = f.read()
    if "\r" in text:
        raise GuideError("%s: holds a CR; write it with LF line ends" % path)
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", default=SOURCE)
    parser.add_argument("--text", nargs=2, metavar=("LANGUAGE", "OUTPUT"))
    parser.add_argument("--markdown", metavar="OUTPUT")
    parser.add_argument("--check-markdown", metavar="FILE")
    args = parser.parse_args()
    try:
        source = read_source(args.source)
        if args.text:
            with open(args.text[1], "wb") as f:
                f.write(windows_text(render_text(source, args.text[0])))
        if args.markdown:
            with open(args.markdown, "w", encoding="utf-8", newline="\n") as f:
                f.write(render_markdown(source))
        if args.check_markdown:
            with open(args.check_markdown, encoding="utf-8", newline="\n") as f:
                if f.read() != render_markdown(source):
                    sys.exit("%s differs from %s; run make_guides.py --markdown %s"
                             % (args.check_markdown, args.source, args.check_markdown))
    except (GuideError, UnicodeEncodeError) as e:
        sys.exit("make_guides.py: %s" % e)


if __name__ == "__main__":
    main()
