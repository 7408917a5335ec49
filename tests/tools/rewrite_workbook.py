#!/usr/bin/env python3
"""Writes a copy of an xlsx workbook with one part left out or one text in a part replaced,
for tests of workbooks that cannot be opened:

    rewrite_workbook.py SOURCE DEST --drop PART
    rewrite_workbook.py SOURCE DEST --replace PART OLD NEW [TIMES]

With TIMES, OLD is replaced by NEW repeated that many times: a legal but huge part.
"""
import sys
import zipfile


def main(args):
    source, dest, action, part = args[:4]
    with zipfile.ZipFile(source) as src, zipfile.ZipFile(dest, "w", zipfile.ZIP_DEFLATED) as out:
        for name in src.namelist():
            data = src.read(name)
            if name == part and action == "--drop":
                continue
            if name == part and action == "--replace":
                times = int(args[6]) if len(args) > 6 else 1
                data = data.replace(args[4].encode(), args[5].encode() * times, 1)
            out.writestr(name, data)


if __name__ == "__main__":
    main(sys.argv[1:])
