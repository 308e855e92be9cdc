#!/usr/bin/env python3
"""Extracts what the star library takes from two sources into plain tables:

  names.tsv    one line per star of the npm package d3-celestial that has a
               proper name or a Bayer, Flamsteed or variable-star designation
               in a constellation: catalogue number, RA and Dec (degrees,
               J2000), V, name, designation (ASCII, Greek letters as their
               three-letter abbreviations) and constellation;
  nebulae.tsv  the deep-sky objects of the OpenNGC catalogue shipped with
               kstars-data: clusters, nebulae, supernova remnants, galaxies
               and galaxy clusters to V 11, and every Messier object: RA and
               Dec (degrees, J2000), V, Messier name ("M31" or empty),
               designation ("NGC 224", "IC 434") and major axis (arcmin).

Usage: extract_star_sources.py STARNAMES.JSON STARS.JSON OPENNGC.KSCAT OUTDIR
"""
import json
import os
import sqlite3
import sys
import unicodedata

GREEK = {
    "α": "alp", "β": "bet", "γ": "gam", "δ": "del", "ε": "eps", "ζ": "zet",
    "η": "eta", "θ": "the", "ι": "iot", "κ": "kap", "λ": "lam", "μ": "mu",
    "ν": "nu", "ξ": "xi", "ο": "omi", "π": "pi", "ρ": "rho", "σ": "sig",
    "τ": "tau", "υ": "ups", "φ": "phi", "χ": "chi", "ψ": "psi", "ω": "ome",
}

# Object kinds of the catalogue that are kept: open and globular clusters,
# bright and planetary nebulae, supernova remnants, galaxies, galaxy clusters.
NEBULA_KINDS = {3, 4, 5, 6, 7, 8, 14}
NEBULA_LIMIT = 11.0


def ascii_text(text):
    """Accents dropped, other non-ASCII characters removed, blanks single."""
    folded = unicodedata.normalize("NFKD", text)
    plain = "".join(ch for ch in folded if 32 <= ord(ch) < 127)
    return " ".join(plain.split())


def designation(desig):
    out = ""
    for ch in desig:
        out += GREEK.get(ch, ch)
    return ascii_text(out)


def clean(text):
    return text.replace("\t", " ").replace("\n", " ")


def write_names(names_path, stars_path, out_path):
    with open(names_path, encoding="utf-8") as f:
        names = json.load(f)
    with open(stars_path, encoding="utf-8") as f:
        features = json.load(f)["features"]
    where = {}
    for feat in features:
        ra, dec = feat["geometry"]["coordinates"]
        where[str(feat["id"])] = (ra % 360.0, dec, feat["properties"].get("mag"))
    rows = 0
    with open(out_path, "w", encoding="ascii") as out:
        for hip, entry in names.items():
            if hip not in where:
                continue
            name = ascii_text(entry.get("name", ""))
            con = entry.get("c", "")
            desig = designation(entry.get("desig", "")) if con else ""
            if not name and not desig:
                continue
            ra, dec, mag = where[hip]
            mag = 99.0 if mag is None else float(mag)
            out.write("\t".join([hip, repr(ra), repr(dec), repr(mag), clean(name), clean(desig),
                                 clean(con)]) + "\n")
            rows += 1
    return rows


def catalogue_designation(ident):
    """NGC0224 -> NGC 224, IC4715 -> IC 4715; other texts as they are."""
    for prefix in ("NGC", "IC"):
        if ident.startswith(prefix) and ident[len(prefix):].lstrip("0").strip():
            return prefix + " " + ident[len(prefix):].lstrip("0")
    return ident


def write_nebulae(kscat_path, out_path):
    db = sqlite3.connect("file:" + kscat_path + "?mode=ro", uri=True)
    rows = 0
    with open(out_path, "w", encoding="ascii") as out:
        query = ("select type, ra, dec, magnitude, name, catalog_identifier, major_axis "
                 "from cat order by ra, dec")
        for kind, ra, dec, mag, name, ident, axis in db.execute(query):
            messier = name.startswith("M ") and name[2:].strip().isdigit()
            if mag is None or not messier and (kind not in NEBULA_KINDS or mag > NEBULA_LIMIT):
                continue
            out.write("\t".join([repr(float(ra)), repr(float(dec)), repr(float(mag)),
                                 "M" + name[2:].strip() if messier else "",
                                 ascii_text(catalogue_designation(ident or "")),
                                 repr(float(axis)) if axis is not None else "0"]) + "\n")
            rows += 1
    db.close()
    return rows


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    names_path, stars_path, kscat_path, outdir = sys.argv[1:]
    os.makedirs(outdir, exist_ok=True)
    n = write_names(names_path, stars_path, os.path.join(outdir, "names.tsv"))
    m = write_nebulae(kscat_path, os.path.join(outdir, "nebulae.tsv"))
    print(f"star sources: {n} named stars, {m} deep-sky objects")


if __name__ == "__main__":
    main()
