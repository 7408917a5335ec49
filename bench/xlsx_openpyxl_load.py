#!/usr/bin/env python3
"""Loads a workbook with openpyxl, fully or read-only, and touches every cell's value; prints
the seconds it took.  usage: xlsx_openpyxl_load.py full|read-only FILE"""
import sys
import time

import openpyxl


def main():
    mode, path = sys.argv[1], sys.argv[2]
    start = time.perf_counter()
    book = openpyxl.load_workbook(path, read_only=mode == "read-only")
    cells = 0
    for sheet in book.worksheets:
        for row in sheet.iter_rows(values_only=True):
            cells += sum(1 for value in row if value is not None)
    print(f"{time.perf_counter() - start:.6f} {cells}")


if __name__ == "__main__":
    main()
