#!/usr/bin/python3
"""Turns a UTF-8 text with LF line ends into a Windows text file: Windows-1252
with CR LF line ends. Fails on a character Windows-1252 does not have.

    to_windows_text.py INPUT OUTPUT
"""
import sys


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8", newline="\n") as f:
        text = f.read()
    if "\r" in text:
        sys.exit("%s: holds a CR; write it with LF line ends" % source)
    data = text.replace("\n", "\r\n").encode("cp1252")
    with open(target, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
