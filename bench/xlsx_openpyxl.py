#!/usr/bin/env python3
"""Loads a workbook with openpyxl and reads the same cell properties as bench_xlsx_read
(value, formula, number format, font, fill, borders, alignment, column width); prints the
median seconds of a few runs."""
import statistics
import sys
import time

import openpyxl


def read_everything(path):
    book = openpyxl.load_workbook(path)
    total = 0.0
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                value = cell.value
                total += len(str(value)) if value is not None else 0
                total += len(cell.number_format)
                font = cell.font
                total += (font.sz or 0) + bool(font.b) + bool(font.i) + len(font.name or "")
                total += len(str(font.color.rgb)) if font.color is not None else 0
                total += bool(font.u) + bool(font.strike) + bool(font.vertAlign)
                fill = cell.fill
                total += len(fill.fill_type or "") + len(str(fill.fgColor.rgb)) + len(str(fill.bgColor.rgb))
                for edge in (cell.border.left, cell.border.right, cell.border.top, cell.border.bottom):
                    total += len(edge.style or "") + (len(str(edge.color.rgb)) if edge.color is not None else 0)
                a = cell.alignment
                total += len(a.horizontal or "") + len(a.vertical or "") + (a.indent or 0) + (a.textRotation or 0)
                total += bool(a.wrap_text) + bool(a.shrink_to_fit)
                total += sheet.column_dimensions[cell.column_letter].width or 0
    return total


def main():
    path = sys.argv[1]
    times = []
    for _ in range(3):
        start = time.perf_counter()
        read_everything(path)
        times.append(time.perf_counter() - start)
    print(f"{statistics.median(times):.6f}")


if __name__ == "__main__":
    main()
