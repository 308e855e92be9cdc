#!/usr/bin/python3
"""Writes GEOSITES.DAT, the library of named sites, from a city database.

The database (an SQLite file with a table "city" holding Name, Province,
Country, Latitude and Longitude as degree-minute-second texts, and
Elevation in metres, -10 when unknown) gives one line per site:
name 1-24, region 26-44, latitude in degrees 46-52, longitude in degrees
east 53-60, height in metres from 61. Accents are dropped (one byte a character keeps
the columns). Lines are sorted by name so that sites
of the same name stand together.

Usage: make_geosites.py CITY_DATABASE GEOSITES.DAT
"""
import re
import sqlite3
import sys
import unicodedata


def degrees(text):
    """Degrees of a text like ' 51° 39' 00"' or '-121° 17' 00"'."""
    parts = re.findall(r"[-+]?\d+(?:\.\d*)?", text or "")
    if not parts:
        return 0.0
    d = abs(float(parts[0]))
    m = float(parts[1]) if len(parts) > 1 else 0.0
    s = float(parts[2]) if len(parts) > 2 else 0.0
    value = d + m / 60 + s / 3600
    return -value if text.strip().startswith("-") else value


def ascii_text(text):
    """The text with accents dropped, so that every character is one byte
    and the columns hold (and a name can be typed on any keyboard)."""
    folded = unicodedata.normalize("NFKD", text or "")
    return "".join(ch for ch in folded if ord(ch) < 128)


def site_line(name, province, country, lat, lon, elevation):
    name, province, country = ascii_text(name), ascii_text(province), ascii_text(country)
    region = f"{province}, {country}" if province else (country or "")
    height = 0 if elevation is None or elevation <= -10 else int(round(elevation))
    return f"{name[:24]:<24} {region[:19]:<19} {lat:7.3f}{lon:8.3f}{height:6d}"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_geosites.py CITY_DATABASE GEOSITES.DAT")
    db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
    rows = db.execute(
        "SELECT Name, Province, Country, Latitude, Longitude, Elevation FROM city").fetchall()
    lines = []
    for name, province, country, lat, lon, elevation in rows:
        if not name:
            continue
        lines.append((ascii_text(name).upper(), country or "", province or "",
                      site_line(name, province, country, degrees(lat), degrees(lon), elevation)))
    lines.sort()
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as f:
        for entry in lines:
            f.write(entry[3] + "\n")


if __name__ == "__main__":
    main()
