#!/usr/bin/env python3
"""The grading benchmark's baseline: grades submissions against a question file with openpyxl.

usage: grade_openpyxl.py QUESTION.dat SUBMISSION...

It reads the question file itself (records, payloads, the embedded model answer), opens the
model answer and each submission with openpyxl and makes the comparisons that tabrix grade makes
for the categories the benchmark uses: cell content, number format, alignment, font, fill,
column width and row height, the formula rule, hidden rows and columns, page orientation. An
area property is compared as the spreadsheet reports it: one value when every cell of the area
has it, Null (equal only to Null) when they differ. Prints one JSON line per submission:
{"submission", "score", "records": [{"code", "weight", "result", "score"}]}.
"""
import datetime
import io
import json
import struct
import sys

from openpyxl import load_workbook
from openpyxl.utils import get_column_letter

NULL = object()  # what a range reports for a property that differs inside it
TOLERANCE = 1e-7
EPOCH = datetime.datetime(1899, 12, 30)


class Question:
    def __init__(self, path):
        data = open(path, "rb").read()
        (magic, _, record_offset, _, size, _, kind, count, _, _, answer_offset, answer_size, _,
         _) = struct.unpack_from("<IIIIIIHHIIIIII", data, 0)
        if magic != 0x1054504F or size != len(data) or kind != 258:
            raise ValueError(f"{path} is not a question file")
        self.records = []
        for i in range(count):
            at = record_offset + 212 * i
            code, _, weight = struct.unpack_from("<III", data, at)
            offset, length = struct.unpack_from("<II", data, at + 204)
            self.records.append((code, weight, data[offset:offset + length] if length else b""))
        self.answer = data[answer_offset:answer_offset + answer_size]


def text_field(raw):
    return raw.split(b"\0", 1)[0].decode("gbk")


def areas_of(payload):
    (count,) = struct.unpack_from("<H", payload, 0)
    sheet = text_field(payload[34:66])
    return sheet, [struct.unpack_from("<IIHH", payload, 66 + 12 * i) for i in range(count)]


def sheet_and_number(payload):
    name, rest = payload.split(b"\0", 1)
    return name.decode("gbk"), struct.unpack_from("<i", rest, 0)[0]


def equal(a, b):
    if a is NULL or b is NULL:
        return a is b
    if isinstance(a, float) and isinstance(b, float):
        return abs(a - b) < TOLERANCE
    return type(a) is type(b) and a == b


def uniform(values):
    values = iter(values)
    first = next(values)
    for v in values:
        if not equal(v, first):
            return NULL
    return first


def colour(c, automatic):
    if c is None:
        return automatic
    if c.type == "rgb":
        return c.rgb[-6:].upper()
    if c.type == "theme":
        return ("theme", c.theme, round(c.tint or 0.0, 6))
    return ("indexed", c.indexed)


def column_dimension(ws, index):
    for dim in ws.column_dimensions.values():
        if dim.min is not None and dim.min <= index <= (dim.max or dim.min):
            return dim
    return None


def column_width(ws, index):
    dim = column_dimension(ws, index)
    return float(dim.width) if dim is not None and dim.width else 8.43


def column_hidden(ws, index):
    dim = column_dimension(ws, index)
    return bool(dim is not None and dim.hidden)


def row_height(ws, row):
    dim = ws.row_dimensions.get(row)
    return float(dim.height) if dim is not None and dim.height else 15.0


def cell_value(value):
    """The cell's Value as the spreadsheet compares it (numbers and dates as serial numbers)."""
    if value is None:
        return None
    if isinstance(value, bool):
        return value
    if isinstance(value, (int, float)):
        return float(value)
    if isinstance(value, datetime.datetime):
        return (value - EPOCH).total_seconds() / 86400.0
    if isinstance(value, datetime.date):
        return float((value - EPOCH.date()).days)
    if isinstance(value, str) and value.startswith("="):
        raise NotImplementedError("formula values need a calculation engine")
    return str(value)


CELL_PROPERTIES = {
    (5, 1): [lambda ws, c: c.number_format],
    (6, 1): [lambda ws, c: c.alignment.horizontal or "general"],
    (6, 2): [lambda ws, c: c.alignment.vertical or "bottom"],
    (6, 4): [lambda ws, c: int(c.alignment.indent or 0)],
    (6, 8): [lambda ws, c: int(c.alignment.textRotation or 0)],
    (7, 1): [lambda ws, c: c.font.name],
    (7, 2): [lambda ws, c: bool(c.font.b), lambda ws, c: bool(c.font.i)],
    (7, 4): [lambda ws, c: float(c.font.sz)],
    (7, 8): [lambda ws, c: colour(c.font.color, "auto")],
    (7, 16): [lambda ws, c: c.font.u or "none"],
    (9, 1): [lambda ws, c: colour(c.fill.fgColor, "FFFFFF") if c.fill.fill_type == "solid" else "FFFFFF"],
    (10, 1): [lambda ws, c: column_width(ws, c.column)],
    (10, 2): [lambda ws, c: row_height(ws, c.row)],
}


def cells(ws, area):
    r1, r2, c1, c2 = area
    for row in ws.iter_rows(min_row=r1, max_row=max(r1, r2), min_col=c1, max_col=max(c1, c2)):
        yield from row


def compare_cells(category, bit, actual, expected, areas):
    for area in areas:
        if (category, bit) in CELL_PROPERTIES:
            for get in CELL_PROPERTIES[(category, bit)]:
                a = uniform(get(actual, c) for c in cells(actual, area))
                b = uniform(get(expected, c) for c in cells(expected, area))
                if not equal(a, b):
                    return False
        elif (category, bit) in ((4, 1), (12, 1)):
            for a, b in zip(cells(actual, area), cells(expected, area)):
                if category == 12:
                    formula_a = isinstance(a.value, str) and a.value.startswith("=")
                    formula_b = isinstance(b.value, str) and b.value.startswith("=")
                    if formula_a != formula_b:
                        return False
                if not equal(cell_value(a.value), cell_value(b.value)):
                    return False
        else:
            raise NotImplementedError(f"category {category} bit {bit}")
    return True


HIGHEST_BIT = {4: 1, 5: 1, 6: 16, 7: 32, 9: 4, 10: 2, 12: 1}


def judge(code, payload, candidate, expected):
    category = code >> 24
    result = 0
    if category in HIGHEST_BIT:
        sheet, areas = areas_of(payload)
        if sheet not in candidate.sheetnames or sheet not in expected.sheetnames:
            return 0
        bit = 1
        while bit <= HIGHEST_BIT[category]:
            if code & bit and compare_cells(category, bit, candidate[sheet], expected[sheet], areas):
                result |= bit
            bit <<= 1
    elif category in (18, 19):
        sheet, number = sheet_and_number(payload)
        if sheet not in candidate.sheetnames or sheet not in expected.sheetnames:
            return 0
        if category == 18:
            hidden = [bool(ws.row_dimensions[number].hidden) for ws in (candidate[sheet], expected[sheet])]
        else:
            hidden = [column_hidden(ws, number) for ws in (candidate[sheet], expected[sheet])]
        if hidden[0] == hidden[1]:
            result = code & 0x3
    elif category == 14:
        sheet, _ = areas_of(payload)
        a = candidate[sheet].page_setup.orientation or "portrait"
        b = expected[sheet].page_setup.orientation or "portrait"
        if code & 1 and a == b:
            result |= 1
        if code & 0xE:
            raise NotImplementedError("page setup beyond orientation")
    else:
        raise NotImplementedError(f"category {category}")
    return result


def bits(x):
    return bin(x & 0xFFFFFF).count("1")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    question = Question(sys.argv[1])
    expected = load_workbook(io.BytesIO(question.answer))
    for path in sys.argv[2:]:
        candidate = load_workbook(path)
        records = []
        for code, weight, payload in question.records:
            result = judge(code, payload, candidate, expected)
            score = bits(result) * weight // bits(code) if bits(code) else 0
            records.append({"code": code, "weight": weight, "result": result, "score": score})
        print(json.dumps({"submission": path, "score": sum(r["score"] for r in records),
                          "records": records}))


if __name__ == "__main__":
    main()
