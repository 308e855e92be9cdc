#!/usr/bin/python3
"""Writes the time-scale tables that the observation importers read.

LEAPSECS.DAT from tzdata's leap-seconds.list: one line per step of TAI - UTC,
"Julian date from which it holds, TAI - UTC in seconds", newest first.

DUT1.DAT from the IERS EOP 14 C04 daily series that python3-astropy ships
(eopc04_IAU2000.62-now): one line per day, "Julian date of 0h UTC,
UT1 - UTC in seconds", newest first.

Usage: make_time_scales.py leapsecs LEAP_SECONDS_LIST LEAPSECS.DAT
       make_time_scales.py dut1 EOPC04_FILE DUT1.DAT
"""
import sys

NTP_EPOCH_JD = 2415020.5  # 1900 January 1, 0h: second 0 of the NTP count


def leap_seconds(text):
    rows = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].split()
        if len(line) >= 2:
            seconds, offset = int(line[0]), int(line[1])
            rows.append((NTP_EPOCH_JD + seconds / 86400.0, offset))
    rows.sort(reverse=True)
    return "".join(f"{jd:.1f} {offset}\n" for jd, offset in rows)


def dut1(text):
    rows = []
    for line in text.splitlines():
        f = line.split()
        # Data lines: year month day MJD x y UT1-UTC ...
        if len(f) >= 7 and f[0].isdigit() and len(f[0]) == 4 and f[3].isdigit():
            mjd = int(f[3])
            rows.append((mjd + 2400000.5, f[6]))
    rows.sort(reverse=True)
    return "".join(f"{jd:.1f} {value}\n" for jd, value in rows)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("leapsecs", "dut1"):
        sys.exit(__doc__)
    with open(sys.argv[2], encoding="ascii", errors="replace") as f:
        text = f.read()
    result = leap_seconds(text) if sys.argv[1] == "leapsecs" else dut1(text)
    if result.count("\n") < 2:
        sys.exit(f"{sys.argv[2]}: no table rows found")
    with open(sys.argv[3], "w", encoding="ascii", newline="\n") as f:
        f.write(result)


if __name__ == "__main__":
    main()
