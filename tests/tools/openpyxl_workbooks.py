#!/usr/bin/python3
"""Writes workbooks as openpyxl writes them, every formula without a cached value:

    openpyxl_workbooks.py OUT_DIR SOURCE.xlsx ...

Each SOURCE is loaded and saved again under its own name in OUT_DIR; made.xlsx is written from
nothing: Sheet1 with the scores of B3:B6 typed in, C20 =SUM(B3:B6) and D20 =C20/4, a formula
over a formula. Exits 1 when a saved formula still has a cached value.
"""
import os
import re
import sys
import zipfile

import openpyxl


def made(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Sheet1"
    for row, score in zip(range(3, 7), (85, 90, 72, 60)):
        sheet.cell(row=row, column=2, value=score)
    sheet["C20"] = "=SUM(B3:B6)"
    sheet["D20"] = "=C20/4"
    book.save(path)


def cached_formulas(path):
    """The formula cells of the saved workbook that have a value beside their formula."""
    count = 0
    with zipfile.ZipFile(path) as package:
        for name in package.namelist():
            if name.startswith("xl/worksheets/sheet"):
                text = package.read(name).decode("utf-8")
                count += len(re.findall(r"</f><v>[^<]", text))
    return count


def main(args):
    out = args[0]
    os.makedirs(out, exist_ok=True)
    paths = []
    for source in args[1:]:
        path = os.path.join(out, os.path.basename(source))
        openpyxl.load_workbook(source).save(path)
        paths.append(path)
    paths.append(os.path.join(out, "made.xlsx"))
    made(paths[-1])
    for path in paths:
        if cached_formulas(path):
            print("%s: a formula kept its cached value" % path, file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
