#!/usr/bin/python3
"""Makes the sample question's workbooks with LibreOffice, from the starting workbook start.xlsx
(a workbook saved by a real spreadsheet application):

  model.xlsx     the starting workbook after the question's six operations
  partial.xlsx   after three of them (bold, number format, landscape)

The operations: Sheet1 A1:B2 bold; Sheet1 A2:E2 filled light green; Sheet1 B3:D6 numbers with
two decimals; Sheet1 B3:E7 centred; Sheet1 row 12 hidden; sheet Data printed landscape; a
sheet 汇总 inserted at the end.

Needs python3-uno (Debian). Run from this folder: ./make_workbooks.py
"""
import os
import subprocess
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

HERE = os.path.dirname(os.path.abspath(__file__))


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def connect(profile):
    pipe = "tabrix_samples_%d" % os.getpid()
    office = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore",
                               "-env:UserInstallation=file://" + profile,
                               "--accept=pipe,name=%s;urp;" % pipe])
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(100):
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return office, ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        except Exception:
            time.sleep(0.2)
    raise SystemExit("LibreOffice did not start")


def bold(book):
    cells = book.Sheets.getByName("Sheet1").getCellRangeByName("A1:B2")
    cells.CharWeight = cells.CharWeightAsian = cells.CharWeightComplex = 150.0


def fill(book):
    book.Sheets.getByName("Sheet1").getCellRangeByName("A2:E2").CellBackColor = 0x92D050


def two_decimals(book):
    formats = book.NumberFormats
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    key = formats.queryKey("0.00", locale, False)
    if key == -1:
        key = formats.addNew("0.00", locale)
    book.Sheets.getByName("Sheet1").getCellRangeByName("B3:D6").NumberFormat = key


def centred(book):
    from com.sun.star.table.CellHoriJustify import CENTER
    book.Sheets.getByName("Sheet1").getCellRangeByName("B3:E7").HoriJustify = CENTER


def hide_row_12(book):
    book.Sheets.getByName("Sheet1").Rows.getByIndex(11).IsVisible = False


def landscape(book):
    sheet = book.Sheets.getByName("Data")
    styles = book.StyleFamilies.getByName("PageStyles")
    name = "DataLandscape"
    if not styles.hasByName(name):
        style = book.createInstance("com.sun.star.style.PageStyle")
        styles.insertByName(name, style)
        base = styles.getByName(sheet.PageStyle)
        style.Width, style.Height = base.Height, base.Width
        style.IsLandscape = True
    sheet.PageStyle = name


def insert_sheet(book):
    book.Sheets.insertNewByName("汇总", book.Sheets.Count)


def make(desktop, target, steps):
    url = uno.systemPathToFileUrl(os.path.join(HERE, "start.xlsx"))
    book = desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True),))
    for step in steps:
        step(book)
    out = uno.systemPathToFileUrl(os.path.join(HERE, target))
    book.storeToURL(out, (prop("FilterName", "Calc MS Excel 2007 XML"),))
    book.close(True)


def main():
    with tempfile.TemporaryDirectory() as profile:
        office, desktop = connect(profile)
        try:
            make(desktop, "model.xlsx", [bold, fill, two_decimals, centred, hide_row_12, landscape, insert_sheet])
            make(desktop, "partial.xlsx", [bold, two_decimals, landscape])
        finally:
            try:
                desktop.terminate()
            except Exception:
                pass
            office.wait(timeout=30)


if __name__ == "__main__":
    main()
