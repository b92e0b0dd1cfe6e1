#!/usr/bin/env python3
"""Packs PNG files into an Apple icon file: write_icns.py OUT.icns TYPE=FILE.png ...

Each entry is a four-letter type (for example ic07 for 128 px, ic08 for 256 px) followed by
its PNG data; the file and every entry carry their big-endian length.
"""
import struct
import sys


def main(out_path, entries):
    body = b""
    for entry in entries:
        kind, png_path = entry.split("=", 1)
        if len(kind) != 4:
            sys.exit(f"icon type must be four letters: {kind}")
        with open(png_path, "rb") as png:
            data = png.read()
        body += kind.encode("ascii") + struct.pack(">I", len(data) + 8) + data
    with open(out_path, "wb") as out:
        out.write(b"icns" + struct.pack(">I", len(body) + 8) + body)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
