#!/usr/bin/python3
"""Writes the seeds of the fuzzing harnesses: for each harness a folder of
files cut from what the build wrote into the home folder (kept small, so
that the fuzzer's inputs stay small), with a few hand-made body sets, path
files and observations where the build writes none.

    make_seeds.py HOME OUT

A seed that holds several files joins them with a line "@@FILE@@"."""
import os
import struct
import sys

MARK = b"\n@@FILE@@\n"


def read(path, limit=None):
    try:
        with open(path, "rb") as f:
            return f.read() if limit is None else f.read(limit)
    except OSError:
        return b""


def head_lines(path, count):
    return b"".join(read(path).splitlines(keepends=True)[:count])


def extended(x):
    """A number as a 10-byte little-endian 80-bit real."""
    if x == 0:
        return bytes(10)
    sign = 0x8000 if x < 0 else 0
    x = abs(x)
    exponent = 0
    while x >= 2:
        x /= 2
        exponent += 1
    while x < 1:
        x *= 2
        exponent -= 1
    mantissa = int(x * (1 << 63))
    return struct.pack("<QH", mantissa, sign | (exponent + 16383))


def bmp(width, height, bits, pixels, palette=()):
    stride = ((width * bits + 31) // 32) * 4
    rows = b""
    for y in range(height - 1, -1, -1):
        row = b""
        if bits == 24:
            for x in range(width):
                r, g, b = pixels[y][x]
                row += bytes((b, g, r))
        else:
            row = bytes(pixels[y])
        rows += row + bytes(stride - len(row))
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 54 + len(pal)
    header = b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows), 2835, 2835,
                       len(palette), 0)
    return header + info + pal + rows


def rle(width, height, palette, rows):
    """rows: per row a list of (length, colour index) runs."""
    data = b""
    offsets = []
    for runs in rows:
        offsets.append(len(data))
        for length, colour in runs:
            data += bytes((length, colour))
    offsets.append(len(data))
    head = b"SRLE" + struct.pack("<HHII", 1, len(palette), width, height)
    pal = b"".join(bytes(c) for c in palette)
    return head + pal + b"".join(struct.pack("<I", o) for o in offsets) + data


MINOR_STATES = b"""2460000.5
0 .00047 3.34 0 Ceres 102030
-2.12345678901234567E+02 1.51234567890123456E+02 -6.2345678901234567E+01
-9.87654321098765432E+00 -1.23456789012345678E+01 3.456789012345678E+00
1e-9 2e-10 0 0.111262
7.5 -.003 6.2 2e-8 C/1995 O1
3e2 4e2 -5e1
-8.5 1.5 3
0 0 0 -60000 0.1 0 0
-1
"""
MINOR_ELEMENTS = b"""-2451545
0 .0005 15.5 0 Near
0.5 10 20
30 0.4 10 0 0
0 0 0 0
-0.1 .0002 12 0 Framed 7305
0.9 5 100
200 0 0 0.5 2451000
0 0 0 -1 0.25
"""
FULL_ELEMENTS = b"""2451545
-0.25 1989100 .696 -26.7 1e-8 Sun
0 0 0
0 0 0
5.97 .0064 -3.9 0 Earth
0.0167 0 102.9 0 1.0000001 357.5
0.0735 .0017 0.2 0 Moon
0.055 5.1 318 125 0.00257 135
-3
"""
SATELLITES = b"""92451545.5
 0  .000001  10  0  GEOSAT
 .042164  0  0
 0 3.0747 0
 0  0  0  0
"""
FULL_STATES = b"""2451545
3 1989100 .696 -26.7 0 Sun
0 0 0
0 0 0
5.97 .0064 -3.9 0 Earth
-26.5 144.7 62.7
-29.8 -5.0 -2.2
7.5 -.002 6 0# Comet
300 400 -50
-8.5 1.5 3
-2
"""
PATH_FILE = (b"     Date       UT       long     lat    azim   alt    Wmin   HWmin   HWmax   HWerr"
             b"  Moon   occults Sun" + b" " * 45 + b"     69.2\n"
             b"  2024/04/08 18:17:20   12.5000  45.5000  90.0 60.0    -5.0    30.0    30.0     0.0\n"
             b"  2024/04/08 18:18:20   13.5000  46.0000  91.0 59.0    -5.0    30.0    30.0     0.0\n")
MPC = (b"     K98Q55S  C2005 03 01.25000 01 02 03.45 +01 02 03.4          18.5 V      568\n"
       b"     K98Q55S  C2005 03 02.25000 01 03 03.45 +01 03 03.4          18.6 R      G96\n"
       b"     K98Q55S  S2011 01 04.50000 01 04 03.45 +01 04 03.4          19.0 V      C51\n"
       b"     K98Q55S  s2011 01 04.50000 1    1234.5678  -2345.6789  3456.7890        C51\n")


def main():
    home, out = sys.argv[1], sys.argv[2]
    cfg, asc, bin_, hlp = (os.path.join(home, d) for d in ("CFG", "ASC", "BIN", "HLP"))
    seeds = {
        "fuzz_body_set": {
            "minor_states": MINOR_STATES, "minor_elements": MINOR_ELEMENTS,
            "full_elements": FULL_ELEMENTS, "full_states": FULL_STATES,
            "satellites": SATELLITES, "constants": read(os.path.join(asc, "PL431S.DAT")),
        },
        "fuzz_checkpoint_pair": {
            "pair": FULL_STATES + MARK[1:] + b"".join(
                extended(v) for v in (0, 0, 0, 0, 0, 0, -26.5, 144.7, 62.7, -29.8, -5.0, -2.2,
                                      300, 400, -50, -8.5, 1.5, 3)),
        },
        "fuzz_config_files": {
            "arven": read(os.path.join(cfg, "ARVEN.CFG")),
            "quilmar4": read(os.path.join(cfg, "QUILMAR4.CFG")),
            "deltat": b"64.5\n.3125\n-.0000125\n",
            "filter": b"Window of the sky\n 6.5  2  RA centre, half-width (h)\n-20 15  Dec (deg)\n",
            "tulik": b"Fit settings\n 0.111262 alpha\n 2.15 r0\n 5.093 m\n 2.6 n\n 4.6142 k\n",
        },
        "fuzz_planetary_files": {
            "set3": read(os.path.join(bin_, "PL431SN.BIN"), 2 + 3 * (36 * 10 + 4)) + MARK +
                    read(os.path.join(asc, "PL431S.DAT")) + MARK + read(os.path.join(asc, "PLCOL.DAT")),
        },
        "fuzz_tables": {
            "precession": read(os.path.join(bin_, "PRECDATN.BIN"), 4096),
            "colours": read(os.path.join(asc, "COLORS.DAT")),
            "title": read(os.path.join(asc, "TITLE.123")),
            "polynomials": read(os.path.join(asc, "PMQSN.PAR")),
        },
        "fuzz_help_pages": {
            "help1": read(os.path.join(hlp, "HELP1.HLP"), 3 * 1152),
            "help6": read(os.path.join(hlp, "HELP6.HLP"), 2 * 1152),
        },
        "fuzz_site_lists": {
            "obscodes": head_lines(os.path.join(cfg, "OBSCODES.TXT"), 40),
            "obscodes_published": head_lines(os.path.join(cfg, "OBSCODES.PUB"), 40),
            "geosites": head_lines(os.path.join(cfg, "GEOSITES.DAT"), 40),
            "sites": read(os.path.join(cfg, "SITES.CRD")),
            "leapseconds": read(os.path.join(cfg, "LEAPSECS.DAT")),
            "dut1": head_lines(os.path.join(cfg, "DUT1.DAT"), 40),
        },
        "fuzz_path_file": {
            "path": PATH_FILE + MARK + read(os.path.join(cfg, "SITES.CRD")) + MARK +
                    read(os.path.join(cfg, "QUILMAR4.CFG")),
        },
        "fuzz_pictures": {
            "bmp24": bmp(5, 3, 24, [[(x * 50, y * 80, 200) for x in range(5)] for y in range(3)]),
            "bmp8": bmp(4, 4, 8, [[(x + y) % 3 for x in range(4)] for y in range(4)],
                        [(255, 0, 0), (0, 255, 0), (0, 0, 255)]),
            "rle": rle(8, 4, [(0, 0, 0), (10, 120, 250)],
                       [[(8, 0)], [(3, 0), (5, 1)], [(1, 1), (7, 0)], [(8, 1)]]),
        },
        "fuzz_observer_site": {
            "accepted": b" 40.500000  -3.700000    650.0\nCustom Site\n" + MARK + b"y",
            "manual": b" 41.900000  12.483000     21.0\nLoc: Rome, Italy\n" + MARK +
                      b"nm41.9\r-179.5\r4200\r",
            "code": b"-33.9 -179.999999 -12\nOb:568 Maunakea\n" + MARK + b"no568\r",
            "library": b"0 0 0\n\n" + MARK + b"nlmadrid\ry",
        },
        "fuzz_asteroid_entries": {
            "entries": b"\x00433\rEros\r1-5\r1999 AN10\r450/C 5\r433/L 808080\r100-140/F\rLIST.LST" +
                       MARK + b"433\nEros\n0 Ceres\n  137\n",
            "clones": b"\x03450/K 10\r460/C\r" + MARK,
            "room": b"\x00433\r450/C 1e12\r" + MARK,
        },
        "fuzz_event_file": {
            "events": head_lines(os.path.join(cfg, "SITES.CRD"), 4) + PATH_FILE +
                      "  Conditions of minimum geocentric angular distance (within 1.103\u00b0)\n".encode() +
                      b"     0    -10    2026/08/12 17:47:09      9720.24108    0.89187\r\n" * 3,
        },
        "fuzz_run_dialogs": {
            "date": b"\x002024.0408/L\r", "julian": b"\x00J2460408.5\r", "step": b"\x011.0030\r",
            "centre": b"\x02-1\r0.5\r0\r-0.25\r", "planet": b"\x024\r",
            "oriented": b"\x033\r", "field": b"\x0445\r2\r",
            "equinox": b"\x051950.5\r", "scale": b"\x060.5\r", "point": b"\x07120.5\r-30\r",
            "sky": b"\x0812.3045\r-45.30\r", "deltat": b"\x09c\r70\r\r",
            "deltatfixed": b"\x09f1e999\r69\r", "deltatlaw": b"\x09c1e20\r\r\r\r",
            "search": b"\x0ae1\r",
            "extremum": b"\x0bm3\r", "bodies": b"\x0c35z\x1b", "records": b"\x0d500\r",
            "chooser": b"\x0erun\r",
        },
        "fuzz_observations": {
            "mpc": MPC + MARK + head_lines(os.path.join(cfg, "OBSCODES.PUB"), 40) + MARK +
                   read(os.path.join(cfg, "LEAPSECS.DAT")),
        },
    }
    for harness, files in seeds.items():
        folder = os.path.join(out, harness)
        os.makedirs(folder, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
