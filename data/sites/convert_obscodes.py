#!/usr/bin/python3
"""Converts the published list of observatory codes into the suite's tables.

The published list (a text or an HTML page with the list in a <pre> block)
has one observatory a line: code in columns 1-3, longitude 4-13, rho cos phi'
14-21, rho sin phi' 22-30 and the name from 31.

Two tables are written from it:
- OBSCODES.TXT, read by arven130 and tulikx: the same texts, each field set
  apart by a blank: code 1-3, longitude 5-13, rho cos phi' 15-22,
  rho sin phi' 24-32, name from 34;
- OBSCODES.PUB (when a second output is named), read by tulik: the list in
  its own columns, every field kept character for character, HTML removed.
Line 1 of both is a heading.

Usage: convert_obscodes.py PUBLISHED_LIST OBSCODES.TXT [OBSCODES.PUB]
"""
import re
import sys

HEADING = "Code Longitude  rho cos   rho sin  Name"
HEADING_PUBLISHED = "Code  Long.   cos      sin    Name"


def observatory_lines(text):
    """Yields (fields text of columns 1-30, name) of every observatory line."""
    for line in text.replace("\r\n", "\n").split("\n"):
        line = re.sub(r"</?pre>", "", line, flags=re.I)
        if len(line) < 4 or not re.match(r"^[0-9A-Z]{3}[ ]", line) or line.startswith("Code"):
            continue
        line = line.ljust(30)
        name = re.sub(r"<[^>]*>", "", line[30:]).rstrip()
        name = name.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">")
        yield line[:30], name


def convert(text):
    """The table in the columns of arven130 and tulikx."""
    out = [HEADING]
    for fields, name in observatory_lines(text):
        code, lon, rc, rs = fields[0:3], fields[4:13], fields[13:21], fields[21:30]
        out.append(f"{code} {lon.strip():>9} {rc.strip():>8} {rs.strip():>9} {name}".rstrip())
    return "\n".join(out) + "\n"


def convert_published(text):
    """The table in the published list's own columns (read by tulik)."""
    out = [HEADING_PUBLISHED]
    for fields, name in observatory_lines(text):
        out.append((fields + name).rstrip())
    return "\n".join(out) + "\n"


def write(path, result):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(result)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: convert_obscodes.py PUBLISHED_LIST OBSCODES.TXT [OBSCODES.PUB]")
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        text = f.read()
    result = convert(text)
    if result.count("\n") < 2:
        sys.exit(f"{sys.argv[1]}: no observatory lines found")
    write(sys.argv[2], result)
    if len(sys.argv) == 4:
        write(sys.argv[3], convert_published(text))


if __name__ == "__main__":
    main()
