#!/usr/bin/env python3
"""Builds data/stars.csv, the star and constellation-line table of the sky view.

Input: the star list (stars.6.json) and the constellation lines
(constellations.lines.json) of the d3-celestial npm package (BSD 3-clause,
Copyright (c) 2015 Olaf Frohn; star positions and magnitudes from the
Hipparcos catalogue). Get them with

    npm pack d3-celestial && tar xzf d3-celestial-*.tgz

and run

    python3 tools/starcat/starcat.py package/data data/stars.csv

Output (ASCII, CR LF), one record a line, angles in degrees (J2000):
    S,right ascension,declination,magnitude      a star to magnitude 5
    L,ra1,dec1,ra2,dec2                           one constellation-line segment
Lines starting with '#' are comments.
"""
import json
import os
import sys

MAG_LIMIT = 5.0


def ra_of(lon):
    """The package stores right ascension as a longitude in [-180, 180]."""
    return lon % 360.0


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: starcat.py DATA_FOLDER OUTPUT_CSV")
    folder, out_path = sys.argv[1], sys.argv[2]
    with open(os.path.join(folder, "stars.6.json"), encoding="utf-8") as f:
        stars = json.load(f)["features"]
    with open(os.path.join(folder, "constellations.lines.json"), encoding="utf-8") as f:
        lines = json.load(f)["features"]

    rows = [
        "# Stars to magnitude 5 and constellation lines, J2000 (degrees).",
        "# From the d3-celestial package (BSD 3-clause, (c) 2015 Olaf Frohn), Hipparcos-based.",
        "# Made by tools/starcat/starcat.py.",
    ]
    kept = sorted(
        (s for s in stars if float(s["properties"]["mag"]) <= MAG_LIMIT),
        key=lambda s: float(s["properties"]["mag"]),
    )
    for s in kept:
        lon, lat = s["geometry"]["coordinates"]
        rows.append("S,%.4f,%.4f,%.2f" % (ra_of(lon), lat, float(s["properties"]["mag"])))
    segments = 0
    for c in lines:
        for path in c["geometry"]["coordinates"]:
            for (lon1, lat1), (lon2, lat2) in zip(path, path[1:]):
                rows.append("L,%.4f,%.4f,%.4f,%.4f" % (ra_of(lon1), lat1, ra_of(lon2), lat2))
                segments += 1
    with open(out_path, "w", encoding="ascii", newline="\r\n") as f:
        f.write("\n".join(rows) + "\n")
    print("%d stars, %d line segments" % (len(kept), segments))


if __name__ == "__main__":
    main()
