#!/usr/bin/python3
"""Turns a UTF-8 text with LF line ends into a Windows text file: CR LF line
ends, in Windows-1252 (fails on a character it does not have), kept in
UTF-8 with --encoding utf-8 (Python's own source files), or in UTF-16 LE
after a byte-order mark with --encoding utf-16 (.reg files as the registry
editor writes them: Notepad saves an edited copy back in that encoding).

    to_windows_text.py [--encoding cp1252|utf-8|utf-16] INPUT OUTPUT
"""
import argparse
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--encoding", choices=["cp1252", "utf-8", "utf-16"], default="cp1252")
    parser.add_argument("source")
    parser.add_argument("target")
    args = parser.parse_args()
    with open(args.source, encoding="utf-8", newline="\n") as f:
        text = f.read()
    if "\r" in text:
        sys.exit("%s: holds a CR; write it with LF line ends" % args.source)
    text = text.replace("\n", "\r\n")
    if args.encoding == "utf-16":
        data = b"\xff\xfe" + text.encode("utf-16-le")
    else:
        data = text.encode(args.encoding)
    with open(args.target, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
