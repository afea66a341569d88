#!/usr/bin/env python3
"""Prints the upper halves (bytes 0x80-0xFF) of the single-byte character
sets in ansi/charset.cc, as the system's iconv converts them to Unicode.
A byte that iconv does not convert is 0. The unit tests Sets/SingleByteSet.* (tests/charset_test.cc) check
the committed tables against iconv again, both ways.

    tools/charset_tables.py > /tmp/tables.inc
"""
import subprocess

SETS = [("kKoi8R", "KOI8-R"), ("kKoi8U", "KOI8-U"), ("kCp1251", "CP1251"), ("kIso8859_5", "ISO-8859-5")]


def character(iconv_name, byte):
    result = subprocess.run(["iconv", "-f", iconv_name, "-t", "UTF-32BE"], input=bytes([byte]),
                            capture_output=True)
    if result.returncode != 0 or len(result.stdout) != 4:
        return 0
    return int.from_bytes(result.stdout, "big")


for name, iconv_name in SETS:
    values = [character(iconv_name, byte) for byte in range(0x80, 0x100)]
    print(f"// {iconv_name}, bytes 0x80-0xFF.")
    print(f"constexpr UpperHalf k{name[1:]}Upper = {{")
    for row in range(0, 128, 8):
        print("    " + " ".join(f"0x{v:04X}," for v in values[row:row + 8]))
    print("};")
