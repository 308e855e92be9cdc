#!/usr/bin/python3
"""Converts the published list of observatory codes into OBSCODES.TXT.

The published list (a text or an HTML page with the list in a <pre> block)
has one observatory a line: code in columns 1-3, longitude 4-13, rho cos phi'
14-21, rho sin phi' 22-30 and the name from 31. The shipped file keeps the
same texts, each field set apart by a blank: code 1-3, longitude 5-13,
rho cos phi' 15-22, rho sin phi' 24-32, name from 34. Line 1 is a heading.

Usage: convert_obscodes.py PUBLISHED_LIST OBSCODES.TXT
"""
import re
import sys

HEADING = "Code Longitude  rho cos   rho sin  Name"


def convert(text):
    lines = text.replace("\r\n", "\n").split("\n")
    out = [HEADING]
    for line in lines:
        line = re.sub(r"</?pre>", "", line, flags=re.I)
        if len(line) < 4 or not re.match(r"^[0-9A-Z]{3}[ ]", line) or line.startswith("Code"):
            continue
        if line.startswith("<"):
            continue
        line = line.ljust(30)
        code, lon, rc, rs, name = line[0:3], line[4:13], line[13:21], line[21:30], line[30:]
        name = re.sub(r"<[^>]*>", "", name).rstrip()
        name = name.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">")
        out.append(f"{code} {lon.strip():>9} {rc.strip():>8} {rs.strip():>9} {name}".rstrip())
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: convert_obscodes.py PUBLISHED_LIST OBSCODES.TXT")
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        text = f.read()
    result = convert(text)
    if result.count("\n") < 2:
        sys.exit(f"{sys.argv[1]}: no observatory lines found")
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as f:
        f.write(result)


if __name__ == "__main__":
    main()
