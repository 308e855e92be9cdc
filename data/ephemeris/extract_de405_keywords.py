#!/usr/bin/python3
"""Writes the numeric keywords of the DE405 table (constants, GM values,
initial conditions) and the coefficient layout of its rows as C++
initialisers, for the table reader.

Usage: extract_de405_keywords.py TABLE_DIR OUTPUT_FILE
"""
import sys

import casacore.tables as tables


def main():
    table_dir, output = sys.argv[1], sys.argv[2]
    tb = tables.table(table_dir, ack=False)
    keywords = tb.getkeywords()
    layout = [int(v) for v in tb.getcolkeywords("x")["Description"]]
    lines = ["// Generated from the DE405 table's keywords; do not edit."]
    lines.append("static const De405Keyword kDe405Keywords[] = {")
    for name in sorted(keywords):
        value = keywords[name]
        if isinstance(value, (int, float)) and not isinstance(value, bool):
            lines.append('    {"%s", %s},' % (name, repr(float(value))))
    lines.append("};")
    lines.append("static const int kDe405Layout[] = {%s};" % ", ".join(map(str, layout)))
    lines.append("static const int kDe405RowLength = %d;" % len(tb.getcell("x", 0)))
    lines.append("static const int kDe405Rows = %d;" % tb.nrows())
    tb.close()
    with open(output, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
