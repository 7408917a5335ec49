#!/usr/bin/env python3
"""Writes the grading benchmark's question and workbooks into a folder.

question.dat: ten records (code, weight 10 each) over Sheet1 of a workbook with 3000 formatted
cells (A1:AX60) plus a column of constants, a hidden row, a hidden column and the page setup.
start.xlsx is the starting workbook (also embedded in the question), answer.xlsx the model answer
(also embedded), partial.xlsx a submission that does some of the operations. The question file
is written in the module's question-file layout (little-endian, GBK texts).
"""
import io
import struct
import sys
from pathlib import Path

from openpyxl import Workbook
from openpyxl.styles import Alignment, Font, PatternFill
from openpyxl.utils import get_column_letter

ROWS, COLS = 60, 50          # the formatted grid A1:AX60
CONST_COL = COLS + 2         # AZ: constants graded by the formula rule
HIDE_ROW = 70                # hidden by the operation
UNHIDE_COL = 60              # BH: hidden in the start, shown by the operation
BOOK_NAME = "成绩表.xlsx"
SHEET = "Sheet1"

# (code, payload kind, area or number); weights are 10 each.
RECORDS = [
    (0x04000001, "areas", [(1, ROWS, 1, COLS)]),             # cell content
    (0x05000001, "areas", [(2, ROWS, 2, COLS)]),             # number format
    (0x06000003, "areas", [(1, ROWS, 1, COLS)]),             # horizontal + vertical alignment
    (0x0700000F, "areas", [(1, ROWS, 1, COLS)]),             # font name, style, size, colour
    (0x09000001, "areas", [(2, ROWS, 1, COLS)]),             # fill colour
    (0x0A000003, "areas", [(1, ROWS, 1, COLS)]),             # column width, row height
    (0x0C000001, "areas", [(1, ROWS, CONST_COL, CONST_COL)]),  # formula rule on constants
    (0x12000001, "row", HIDE_ROW),                            # hide a row
    (0x13000002, "column", UNHIDE_COL),                       # show a hidden column
    (0x0E000001, "page", None),                               # page orientation
]


def base_sheet(ws):
    """The starting state: mixed formats so that every area property reads as Null."""
    for c in range(1, COLS + 1):
        ws.cell(row=1, column=c, value=f"列{c}")
        ws.column_dimensions[get_column_letter(c)].width = 9 + (c % 3)
    for r in range(2, ROWS + 1):
        ws.cell(row=r, column=1, value=f"行{r}")
        for c in range(2, COLS + 1):
            cell = ws.cell(row=r, column=c, value=(r * 7 + c * 3) % 97 + 0.25)
            cell.number_format = "0.00" if c % 2 else "#,##0"
    for r in range(1, ROWS + 1):
        ws.row_dimensions[r].height = 15 + (r % 2) * 3
        for c in range(1, COLS + 1):
            cell = ws.cell(row=r, column=c)
            cell.font = Font(name="宋体" if r % 2 else "Arial", size=11 if c % 2 else 10,
                             bold=(r + c) % 5 == 0, color="FF000080" if r % 3 == 0 else "FF000000")
            cell.alignment = Alignment(horizontal="left" if c % 2 else "right",
                                       vertical="top" if r % 2 else "center")
            if r > 1 and c % 4 == 0:
                cell.fill = PatternFill("solid", fgColor="FFDDEEFF")
    for r in range(1, ROWS + 1):
        ws.cell(row=r, column=CONST_COL, value=r * 11)
    ws.cell(row=HIDE_ROW, column=1, value="隐藏此行")
    ws.column_dimensions[get_column_letter(UNHIDE_COL)].hidden = True
    ws.page_setup.orientation = "portrait"


def apply(ws, done):
    """Carries out the operations whose record indexes are in done (the model answer: all)."""
    if 0 in done:
        for c in range(2, COLS + 1):
            ws.cell(row=30, column=c, value=c * 100)
    if 1 in done:
        for r in range(2, ROWS + 1):
            for c in range(2, COLS + 1):
                ws.cell(row=r, column=c).number_format = "0.0"
    for r in range(1, ROWS + 1):
        for c in range(1, COLS + 1):
            cell = ws.cell(row=r, column=c)
            if 2 in done:
                cell.alignment = Alignment(horizontal="center", vertical="center")
            if 3 in done:
                cell.font = Font(name="黑体", size=12, bold=True, color="FFFF0000")
            elif "3-partial" in done:
                f = cell.font
                cell.font = Font(name=f.name, size=12, bold=True, color=f.color)
            if 4 in done and r > 1:
                cell.fill = PatternFill("solid", fgColor="FFFFC000")
    if 5 in done:
        for c in range(1, COLS + 1):
            ws.column_dimensions[get_column_letter(c)].width = 14
        for r in range(1, ROWS + 1):
            ws.row_dimensions[r].height = 20
    if 6 in done:
        for r in range(1, ROWS + 1):
            ws.cell(row=r, column=CONST_COL, value=r * 13)
    if 7 in done:
        ws.row_dimensions[HIDE_ROW].hidden = True
    if 8 in done:
        ws.column_dimensions[get_column_letter(UNHIDE_COL)].hidden = False
    if 9 in done:
        ws.page_setup.orientation = "landscape"


def workbook_bytes(done):
    wb = Workbook()
    ws = wb.active
    ws.title = SHEET
    wb.create_sheet("Data").append(["月份", "销量"])
    base_sheet(ws)
    apply(ws, done)
    out = io.BytesIO()
    wb.save(out)
    return out.getvalue()


def gbk_field(text, width):
    data = text.encode("gbk")[: width - 1]
    return data + b"\0" * (width - len(data))


def payload(kind, where):
    if kind == "areas":
        head = struct.pack("<H", len(where)) + gbk_field(BOOK_NAME, 32) + gbk_field(SHEET, 32)
        return head + b"".join(struct.pack("<IIHH", r1, r2, c1, c2) for r1, r2, c1, c2 in where)
    if kind == "page":
        return struct.pack("<H", 0) + gbk_field(BOOK_NAME, 32) + gbk_field(SHEET, 32)
    return SHEET.encode("gbk") + b"\0" + struct.pack("<i", where)


def question_bytes(start, answer):
    count = len(RECORDS)
    payloads = [payload(kind, where) for _, kind, where in RECORDS]
    offset = 148 + 212 * count
    records = b""
    for (code, _, _), block in zip(RECORDS, payloads):
        text = gbk_field(f"操作{code:08X}", 192)
        records += struct.pack("<III", code, 0, 100 // count) + text + struct.pack("<II", offset, len(block))
        offset += len(block)
    body = records + b"".join(payloads)
    attach_offset = 148 + len(body)
    block = BOOK_NAME.encode("gbk") + b"\0" + start
    table = struct.pack("<III", 1, attach_offset + 12, len(block))
    answer_offset = attach_offset + 12 + len(block)
    size = answer_offset + len(answer)
    header = struct.pack("<IIIIII", 0x1054504F, 0x00010101, 148, 0, size, 0)
    header += struct.pack("<HH", 258, count)
    header += struct.pack("<IIIIII", 0, 0, answer_offset, len(answer), 1, attach_offset)
    header += b"\0" * 64 + gbk_field("Tabrix.dll", 32)
    assert len(header) == 148
    return header + body + table + block + answer


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    folder.mkdir(parents=True, exist_ok=True)
    start = workbook_bytes(set())
    answer = workbook_bytes(set(range(len(RECORDS))))
    partial = workbook_bytes({0, "3-partial", 7, 9})
    (folder / "start.xlsx").write_bytes(start)
    (folder / "answer.xlsx").write_bytes(answer)
    (folder / "partial.xlsx").write_bytes(partial)
    (folder / "question.dat").write_bytes(question_bytes(start, answer))


if __name__ == "__main__":
    main()
