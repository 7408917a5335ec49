#!/usr/bin/python3
"""Prints what a workbook shows, one fact per line, for the exporter's tests to compare:
sheet order, each sheet's auto-filter and hidden rows, and every cell that has a value or
formatting (text, fill colour, border line and colour of the four edges, quote prefix).
Colours are printed as RRGGBB whether the file stores palette indices or RGB values."""
import json
import re
import sys

import openpyxl
from openpyxl.styles.colors import COLOR_INDEX


def colour(c):
    if c is None:
        return "auto"
    if c.type == "indexed":
        if c.indexed is not None and 0 <= c.indexed < len(COLOR_INDEX):
            return COLOR_INDEX[c.indexed][-6:]
        return "auto"
    if c.type == "rgb" and isinstance(c.rgb, str):
        return c.rgb[-6:]
    if c.type == "auto" or getattr(c, "auto", False):
        return "auto"
    return c.type


def fill(cell):
    f = cell.fill
    if f is None or f.fill_type != "solid":
        return "-"
    if f.fgColor is None:
        return "auto"
    return colour(f.fgColor)


def border(cell):
    edges = []
    for side in (cell.border.left, cell.border.right, cell.border.top, cell.border.bottom):
        edges.append("-" if side is None or side.style is None else side.style + ":" + colour(side.color))
    if all(e == "-" for e in edges):
        return "-"
    if len(set(edges)) == 1:
        return edges[0]
    return "/".join(edges)


# openpyxl decodes only the escaped underscore (_x005F_) of the format's _xHHHH_ escapes;
# decode the escaped control characters here.
ESCAPED_CONTROL = re.compile("_x(00[01][0-9A-Fa-f])_")


def value(v):
    if v is None:
        return "-"
    if isinstance(v, str):
        v = ESCAPED_CONTROL.sub(lambda m: chr(int(m.group(1), 16)), v)
        return json.dumps(v, ensure_ascii=False)
    return "num:" + repr(v)


def dump_sheet(ws):
    af = ws.auto_filter
    if af is not None and af.ref:
        parts = [af.ref]
        for fc in af.filterColumn:
            crit = ""
            if fc.customFilters is not None:
                crit = ",".join(f"{c.operator or 'equal'} {c.val}" for c in fc.customFilters.customFilter)
            parts.append(f"col{fc.colId} {crit}".strip())
        print(f"filter {ws.title}: " + " | ".join(parts))
    else:
        print(f"filter {ws.title}: none")
    hidden = sorted(r for r, d in ws.row_dimensions.items() if d.hidden)
    print(f"hidden {ws.title}: " + (",".join(map(str, hidden)) if hidden else "none"))
    for row in ws.iter_rows():
        for cell in row:
            line = (f"value={value(cell.value)} fill={fill(cell)} border={border(cell)} "
                    f"quote={1 if cell.quotePrefix else 0}")
            if line == "value=- fill=- border=- quote=0":
                continue
            print(f"cell {ws.title}!{cell.coordinate} {line}")


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    print("sheets: " + " | ".join(wb.sheetnames))
    for ws in wb.worksheets:
        dump_sheet(ws)


if __name__ == "__main__":
    main()
