#!/usr/bin/env python3
"""Reads a question file from its published byte layout alone, without the module's code, and
prints it as JSON: the header fields, every record with its payload decoded, the attachments
(the starting workbook's name and size), the description's first bytes and the model answer's
size. Exits 1 with a message when the layout does not hold together.

usage: question_layout.py Q.dat
"""
import json
import struct
import sys


def fail(why):
    sys.exit("question_layout: " + why)


def text(raw):
    return raw.split(b"\0", 1)[0].decode("gbk")


def payload(category, block):
    if not block:
        return None
    if category in (1, 20):
        return {"text": text(block)}
    if category in (18, 19):
        name, rest = block.split(b"\0", 1)
        return {"sheet": name.decode("gbk"), "number": struct.unpack("<i", rest[:4])[0]}
    if 4 <= category <= 17:
        count = struct.unpack_from("<H", block, 0)[0]
        areas = [list(struct.unpack_from("<IIHH", block, 66 + 12 * i)) for i in range(count)]
        if len(block) != 66 + 12 * count:
            fail("an area list of %d areas is %d bytes long" % (count, len(block)))
        return {"book": text(block[2:34]), "sheet": text(block[34:66]), "areas": areas}
    return {"bytes": len(block)}


def main():
    data = open(sys.argv[1], "rb").read()
    (magic, version, record_offset, _, file_size, _, kind, count, desc_offset, desc_size, answer_offset,
     answer_size, attach_count, attach_offset) = struct.unpack_from("<IIIIIIHHIIIIII", data, 0)
    if magic != 0x1054504F or file_size != len(data) or kind != 258:
        fail("not a question file (magic %#x, size %d of %d, kind %d)" % (magic, file_size, len(data), kind))
    records = []
    for i in range(count):
        code, result, weight = struct.unpack_from("<III", data, record_offset + 212 * i)
        raw_text = data[record_offset + 212 * i + 12:record_offset + 212 * i + 204]
        offset, size = struct.unpack_from("<II", data, record_offset + 212 * i + 204)
        block = data[offset:offset + size] if size else b""
        records.append({"code": code, "result": result, "weight": weight, "text": text(raw_text),
                        "payload": payload(code >> 24, block)})
    attachments = []
    for i in range(attach_count):
        kind_, offset, size = struct.unpack_from("<III", data, attach_offset + 12 * i)
        block = data[offset:offset + size]
        name = text(block)
        attachments.append({"type": kind_, "name": name, "workbook_bytes": size - len(name.encode("gbk")) - 1,
                            "workbook_is_zip": block[len(name.encode("gbk")) + 1:][:2] == b"PK"})
    description = data[desc_offset:desc_offset + desc_size]
    print(json.dumps({
        "version": version, "module": text(data[0x74:0x94]), "records": records, "attachments": attachments,
        "description_is_rtf": description.startswith(b"{\\rtf"), "description_bytes": desc_size,
        "model_answer_bytes": answer_size, "model_answer_is_zip": data[answer_offset:answer_offset + 2] == b"PK",
    }, ensure_ascii=False, indent=1))


if __name__ == "__main__":
    main()
