#!/usr/bin/python3
"""Makes the patched fixtures from workbooks saved by a real spreadsheet application.

Each output is one of the saved workbooks with one attribute or element changed in its XML,
for what is hard to make through that application's own user interface:

  border_partial.xlsx    border_style.xlsx with A5:A7 of Sheet1 in the unbordered format,
                         so the left edge of A2:E7 is drawn on some cells only
  rich_text.xlsx         base.xlsx with rich text: A3 of Sheet1 "张三" with 三 superscript,
                         A4 "李四" bold character by character in a cell format that is not
  zero_size.xlsx         base.xlsx with column D set 0 wide and row 12 set 0 high, neither
                         marked hidden
  formula_uncached.xlsx  formula.xlsx with every formula's <v> left empty, as a writer that
                         does not calculate leaves it

With --resave, border_partial.xlsx is then opened and saved again by LibreOffice (soffice
--headless --convert-to xlsx), so that the file is an application's own. rich_text.xlsx is
not: saving it again turns characters that are all bold into a bold cell format.

Run from this folder: ./patch_fixtures.py [--resave]; the sources are in the folder above.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

SHEET1 = "xl/worksheets/sheet1.xml"


def patch(source, target, changes):
    """Copies source to target, applying changes[name](text) -> text to the named parts."""
    with zipfile.ZipFile(source) as src, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
        for info in src.infolist():
            data = src.read(info.filename)
            if info.filename in changes:
                data = changes[info.filename](data.decode("utf-8")).encode("utf-8")
            out.writestr(info, data)


def sub_once(pattern, replacement, text):
    result, count = re.subn(pattern, replacement, text, count=1)
    if count != 1:
        raise SystemExit("pattern not found: " + pattern)
    return result


def border_partial(sheet):
    for cell in ("A5", "A6", "A7"):
        sheet = sub_once(r'<c r="%s" s="5"' % cell, '<c r="%s" s="0"' % cell, sheet)
    return sheet


FONT = '<sz val="11"/><rFont val="宋体"/><family val="2"/>'


def rich_strings(strings):
    superscript = ('<si><r><rPr>%s</rPr><t xml:space="preserve">张</t></r>'
                   '<r><rPr><vertAlign val="superscript"/>%s</rPr><t xml:space="preserve">三</t></r></si>'
                   % (FONT, FONT))
    bold = ('<si><r><rPr><b val="true"/>%s</rPr><t xml:space="preserve">李</t></r>'
            '<r><rPr><b val="true"/>%s</rPr><t xml:space="preserve">四</t></r></si>' % (FONT, FONT))
    strings = sub_once(r'<si><t xml:space="preserve">张三</t></si>', superscript, strings)
    return sub_once(r'<si><t xml:space="preserve">李四</t></si>', bold, strings)


def zero_size(sheet):
    sheet = sub_once(r'(<col [^>]*max="2" min="2"[^>]*/>)',
                     r'\1<col collapsed="false" customWidth="true" hidden="false" outlineLevel="0" '
                     r'max="4" min="4" style="0" width="0"/>', sheet)
    return sub_once(r'(<row r="12" customFormat="false") ht="45.5" hidden="false" customHeight="false"',
                    r'\1 ht="0" hidden="false" customHeight="true"', sheet)


def formula_uncached(sheet):
    return re.sub(r'(</f>)<v>[^<]*</v>', r'\1<v></v>', sheet)


def resave(name):
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + work + "/profile",
                        "--convert-to", "xlsx", "--outdir", work + "/out", name], check=True)
        shutil.move(os.path.join(work, "out", name), name)


def main():
    patch("../border_style.xlsx", "border_partial.xlsx", {SHEET1: border_partial})
    patch("../base.xlsx", "rich_text.xlsx", {"xl/sharedStrings.xml": rich_strings})
    patch("../base.xlsx", "zero_size.xlsx", {SHEET1: zero_size})
    patch("../formula.xlsx", "formula_uncached.xlsx", {SHEET1: formula_uncached})
    if "--resave" in sys.argv:
        resave("border_partial.xlsx")


if __name__ == "__main__":
    main()
