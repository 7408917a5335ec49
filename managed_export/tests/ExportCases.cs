// The exporter's behaviour as a caller sees it, with and without a display: the sheets, the
// values, the header fill, the borders and the filter of the saved workbook, the completion
// event, the guard against a second export, failures, and the date in the file name.
using System;
using System.Collections.Generic;
using System.Data;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Threading;
using ExcelInterop;
using Tabrix;
using WaitBoxes;

static class ExportCases
{
    const string Filter = " | col0 notEqual 0";

    public static void Run()
    {
        Harness.Case("fields of ExcelClass in declaration order", FieldOrder);
        Harness.Case("constructor starts the application invisibly with a three-sheet workbook", Constructor);
        Harness.Case("cell text conversion", CellTextTable);
        Harness.Case("values: dates, the no-date 2000-01-01, numbers and text as apostrophe text", Values);
        Harness.Case("one sheet per table: names in order, sheets added at the end", SheetsPerTable);
        Harness.Case("a table without rows keeps its header, one bordered row and the filter", TableWithoutRows);
        Harness.Case("a table without columns still gets a filter in the first layout", TableWithoutColumns);
        Harness.Case("one-sheet layout stacks tables with one empty row between them", OneSheetLayout);
        Harness.Case("a data set without tables", NoTables);
        Harness.Case("failures end the export, reach the console and still raise EnableBtn", Failures);
        Harness.Case("a second GetFile during an export returns at once", SecondGetFile);
        Harness.Case("the saved name is the base name followed by yyMMdd", DateSuffix);
    }

    static void FieldOrder()
    {
        FieldInfo[] fields = typeof(ExcelClass).GetFields(BindingFlags.Instance | BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic)
            .Where(f => !f.IsLiteral).OrderBy(f => f.MetadataToken).ToArray();
        var expected = new[]
        {
            new { Name = "MyExcel", Type = typeof(ExcelInterop.Application), Public = true, Static = false },
            new { Name = "wb", Type = typeof(Workbook), Public = true, Static = false },
            new { Name = "miss", Type = typeof(object), Public = true, Static = true },
            new { Name = "", Type = typeof(EventHandler), Public = false, Static = false },
            new { Name = "td", Type = typeof(Thread), Public = true, Static = false },
            new { Name = "_ds", Type = typeof(DataSet), Public = true, Static = false },
            new { Name = "_fileName", Type = typeof(string), Public = true, Static = false },
        };
        Harness.Check(fields.Length >= expected.Length, "at least " + expected.Length + " fields");
        for (int i = 0; i < expected.Length && i < fields.Length; i++)
        {
            if (expected[i].Name != "") Harness.Equal(expected[i].Name, fields[i].Name, "field " + i);
            Harness.Equal(expected[i].Type, fields[i].FieldType, "type of field " + i);
            Harness.Equal(expected[i].Public, fields[i].IsPublic, "access of field " + i);
            Harness.Equal(expected[i].Static, fields[i].IsStatic, "static field " + i);
        }
        Harness.Check(ExcelClass.miss == Missing.Value, "miss is Missing.Value");
        EventInfo enable = typeof(ExcelClass).GetEvent("EnableBtn");
        Harness.Check(enable != null && enable.GetAddMethod() != null && enable.GetRemoveMethod() != null, "EnableBtn has public add and remove");
        MethodInfo raise = typeof(ExcelClass).GetMethod("raise_EnableBtn", BindingFlags.Instance | BindingFlags.NonPublic);
        Harness.Check(raise != null && raise.IsFamily, "the raise method is protected");
    }

    static void Constructor()
    {
        ExcelClass exporter = new ExcelClass();
        Harness.Check(exporter.MyExcel != null && !exporter.MyExcel.Visible, "application created invisible");
        Harness.Equal(3, exporter.wb.Sheets.Count, "sheets in the new workbook");
        Harness.Check(exporter.MyExcel.Workbooks.Count == 1 && exporter.MyExcel.Workbooks[1] == exporter.wb, "wb is the added workbook");
        StandIn.Installed = false;
        try
        {
            new ExcelClass();
            Harness.Fail("construction without the application did not throw");
        }
        catch (System.Runtime.InteropServices.COMException)
        {
            Harness.Check(true, "the application's own exception reaches the caller");
        }
        finally
        {
            StandIn.Installed = true;
        }
    }

    static void CellTextTable()
    {
        var cases = new[]
        {
            new { Name = "the no-date", Item = (object)new DateTime(2000, 1, 1), Text = "'无" },
            new { Name = "the no-date with a time of day", Item = (object)new DateTime(2000, 1, 1, 13, 45, 0), Text = "'无" },
            new { Name = "another date", Item = (object)new DateTime(2011, 3, 5), Text = "'2011-03-05" },
            new { Name = "a date with a time of day", Item = (object)new DateTime(1999, 12, 31, 23, 59, 59), Text = "'1999-12-31" },
            new { Name = "a number", Item = (object)42, Text = "'42" },
            new { Name = "text", Item = (object)"abc", Text = "'abc" },
            new { Name = "text with its own apostrophe", Item = (object)"'x", Text = "''x" },
            new { Name = "null", Item = (object)null, Text = "'" },
            new { Name = "DBNull", Item = (object)DBNull.Value, Text = "'" },
        };
        foreach (var c in cases) Harness.Equal(c.Text, CellText.Of(c.Item), c.Name);
        var culture = Thread.CurrentThread.CurrentCulture;
        try
        {
            Thread.CurrentThread.CurrentCulture = new System.Globalization.CultureInfo("th-TH");
            Harness.Equal("'2011-03-05", CellText.Of(new DateTime(2011, 3, 5)), "a date under a culture with another calendar");
            Harness.Equal("'无", CellText.Of(new DateTime(2000, 1, 1)), "the no-date under a culture with another calendar");
        }
        finally
        {
            Thread.CurrentThread.CurrentCulture = culture;
        }
    }

    static void Values()
    {
        DataSet ds = new DataSet();
        DataTable t = ds.Tables.Add("Values");
        t.Columns.Add("Date", typeof(DateTime));
        t.Columns.Add("Number", typeof(int));
        t.Columns.Add("Text", typeof(string));
        t.Rows.Add(new DateTime(2000, 1, 1), 42, "abc");
        t.Rows.Add(new DateTime(2011, 3, 5), 0, "'x");
        t.Rows.Add(DBNull.Value, DBNull.Value, null);
        ExportResult r = Exports.Run(Layout.SheetPerTable, ds, Exports.Base("Values"));
        Exports.CheckCompleted(r);
        Harness.Equal("", r.ConsoleText, "console");
        Range cell = (Range)((Worksheet)r.Exporter.wb.Sheets[1]).Cells[4, 3];
        Harness.Equal("'", cell.PrefixCharacter, "a number keeps its apostrophe in the formula bar");
        Harness.Equal((object)"0", cell.Value2, "the number's text");
        ReadBack.Verify("values", r.SavedPath, view =>
        {
            view.ExpectSheets("Values", "Sheet2", "Sheet3");
            view.ExpectFilter("Values", "B2:E5" + Filter);
            view.ExpectHidden("Values", "none");
            view.ExpectSheetCells("Values", WorkbookView.Table(2, new[] { "Date", "Number", "Text" }, new[]
            {
                new[] { "无", "42", "abc" },
                new[] { "2011-03-05", "0", "'x" },
                new[] { "", "", "" },
            }));
        });
    }

    static void SheetsPerTable()
    {
        var cases = new[]
        {
            new { Tables = 1, Sheets = new[] { "T1", "Sheet2", "Sheet3" } },
            new { Tables = 3, Sheets = new[] { "T1", "T2", "T3" } },
            new { Tables = 5, Sheets = new[] { "T1", "T2", "T3", "T4", "T5" } },
        };
        foreach (var c in cases)
        {
            string name = c.Tables + " tables";
            ExportResult r = Exports.Run(Layout.SheetPerTable, DataSets.Tables(c.Tables), Exports.Base("Tables" + c.Tables));
            Exports.CheckCompleted(r);
            Harness.Equal("", r.ConsoleText, name + ": console");
            ReadBack.Verify(name, r.SavedPath, view =>
            {
                view.ExpectSheets(c.Sheets);
                for (int i = 1; i <= c.Tables; i++)
                {
                    view.ExpectFilter("T" + i, "B2:C3" + Filter);
                    view.ExpectSheetCells("T" + i, WorkbookView.Table(2, new[] { "C" + i }, new[] { new[] { "v" + i } }));
                }
            });
        }
    }

    static void TableWithoutRows()
    {
        foreach (Layout layout in new[] { Layout.SheetPerTable, Layout.OneSheet })
        {
            DataSet ds = new DataSet();
            DataSets.Grid(ds, "Empty", 3, 0);
            ExportResult r = Exports.Run(layout, ds, Exports.Base("NoRows" + layout));
            Exports.CheckCompleted(r);
            string filter = layout == Layout.SheetPerTable ? "B2:E2" + Filter : "none";
            ReadBack.Verify("no rows, " + layout, r.SavedPath, view =>
            {
                view.ExpectSheets("Empty", "Sheet2", "Sheet3");
                view.ExpectFilter("Empty", filter);
                view.ExpectSheetCells("Empty", WorkbookView.Table(2, DataSets.Headers(3), new string[0][]));
            });
        }
    }

    static void TableWithoutColumns()
    {
        DataSet ds = new DataSet();
        DataTable t = ds.Tables.Add("Nothing");
        t.Rows.Add();
        t.Rows.Add();
        DataSets.Grid(ds, "Next", 1, 1);
        ExportResult r = Exports.Run(Layout.SheetPerTable, ds, Exports.Base("NoColumns"));
        Exports.CheckCompleted(r);
        ReadBack.Verify("no columns", r.SavedPath, view =>
        {
            view.ExpectSheets("Nothing", "Next", "Sheet3");
            view.ExpectFilter("Nothing", "B2:B4" + Filter);
            view.ExpectSheetCells("Nothing", new Dictionary<string, string>());
            view.ExpectFilter("Next", "B2:C3" + Filter);
        });
    }

    static void OneSheetLayout()
    {
        DataSet ds = new DataSet();
        DataSets.Grid(ds, "First", 3, 3);
        ds.Tables.Add("NoColumns");
        DataSets.Grid(ds, "Second", 2, 2);
        ExportResult r = Exports.Run(Layout.OneSheet, ds, Exports.Base("OneSheet"));
        Exports.CheckCompleted(r);
        Harness.Equal("", r.ConsoleText, "console");
        ReadBack.Verify("one sheet", r.SavedPath, view =>
        {
            view.ExpectSheets("First", "Sheet2", "Sheet3");
            view.ExpectFilter("First", "none");
            Dictionary<string, string> cells = WorkbookView.Table(2, DataSets.Headers(3), DataSets.GridTexts(3, 3));
            foreach (var cell in WorkbookView.Table(7, DataSets.Headers(2), DataSets.GridTexts(2, 2))) cells.Add(cell.Key, cell.Value);
            view.ExpectSheetCells("First", cells);
            view.ExpectSheetCells("Sheet2", new Dictionary<string, string>());
        });
    }

    static void NoTables()
    {
        ExportResult first = Exports.Run(Layout.SheetPerTable, new DataSet(), Exports.Base("NoTablesA"));
        Exports.CheckCompleted(first);
        Harness.Equal("", first.ConsoleText, "first layout: console");
        ReadBack.Verify("no tables", first.SavedPath, view =>
        {
            view.ExpectSheets("Sheet1", "Sheet2", "Sheet3");
            foreach (string sheet in new[] { "Sheet1", "Sheet2", "Sheet3" })
            {
                view.ExpectFilter(sheet, "none");
                view.ExpectSheetCells(sheet, new Dictionary<string, string>());
            }
        });

        ExportResult second = Exports.Run(Layout.OneSheet, new DataSet(), Exports.Base("NoTablesB"));
        Exports.CheckCompleted(second);
        Harness.Check(second.ConsoleText.Trim().Length > 0, "second layout: the failure is written to the console");
        Harness.Check(second.SavedPath == null && Directory.GetFiles(Exports.WorkDir, "NoTablesB*").Length == 0, "second layout saves nothing");
    }

    static void Failures()
    {
        DataSet collision = new DataSet();
        DataSets.Grid(collision, "Sheet2", 1, 1);
        var cases = new[]
        {
            new { Name = "save into a missing folder", Ds = DataSets.Tables(1), Base = Path.Combine(Exports.WorkDir, "missing", "Out"), Shows = "missing" },
            new { Name = "a table named like another sheet", Ds = collision, Base = Exports.Base("Collision"), Shows = "Sheet2" },
            new { Name = "no data set", Ds = (DataSet)null, Base = Exports.Base("NoDataSet"), Shows = "" },
        };
        foreach (var c in cases)
        {
            ExportResult r = Exports.Run(Layout.SheetPerTable, c.Ds, c.Base);
            Exports.CheckCompleted(r);
            Harness.Check(r.ConsoleText.Trim().Length > 0 && r.ConsoleText.Contains(c.Shows), c.Name + ": console shows the failure, got <" + r.ConsoleText.Trim() + ">");
            Harness.Check(r.SavedPath == null, c.Name + ": nothing saved");
        }
        Harness.Equal(0, Directory.GetFiles(Exports.WorkDir, "Collision*").Length + Directory.GetFiles(Exports.WorkDir, "NoDataSet*").Length, "no files of the failed exports");
    }

    // Asks for a second export twice while the first one is saving: from the worker itself
    // (as a nested message loop of the caller would) and from another thread.
    static void SecondGetFile()
    {
        DataSet other = DataSets.Tables(2);
        string otherBase = Exports.Base("Intruder");
        TimeSpan nested = TimeSpan.MaxValue, parallel = TimeSpan.MaxValue;
        int shownBefore = WaitBox.ShownCount;
        string baseName = Exports.Base("Guarded");
        ExportResult r = Exports.Run(Layout.SheetPerTable, DataSets.Tables(1), baseName, exporter =>
        {
            StandIn.BeforeSaveAs = (wb, path) =>
            {
                DateTime start = DateTime.UtcNow;
                exporter.GetFile(other, otherBase);
                nested = DateTime.UtcNow - start;
                Thread caller = new Thread(() =>
                {
                    DateTime s = DateTime.UtcNow;
                    exporter.GetFileB(other, otherBase);
                    parallel = DateTime.UtcNow - s;
                });
                caller.Start();
                caller.Join(TimeSpan.FromSeconds(10));
            };
        });
        StandIn.BeforeSaveAs = null;
        Exports.CheckCompleted(r);
        Harness.Check(nested < TimeSpan.FromSeconds(1), "GetFile from the worker returned at once (" + nested + ")");
        Harness.Check(parallel < TimeSpan.FromSeconds(1), "GetFileB from another thread returned at once (" + parallel + ")");
        Harness.Equal(1, WaitBox.ShownCount - shownBefore, "wait boxes shown");
        Harness.Equal(baseName, r.Exporter._fileName, "the running export keeps its file name");
        Harness.Equal(0, Directory.GetFiles(Exports.WorkDir, "Intruder*").Length, "files of the ignored exports");
        Harness.Check(r.SavedPath != null, "the running export saved");
    }

    static void DateSuffix()
    {
        var cases = new[]
        {
            new { Date = new DateTime(2011, 3, 5, 9, 30, 0), File = "Dated110305.xlsx" },
            new { Date = new DateTime(2009, 12, 31, 23, 59, 0), File = "Dated091231.xlsx" },
        };
        try
        {
            foreach (var c in cases)
            {
                ExportClock.Fix(c.Date);
                ExportResult r = Exports.Run(Layout.OneSheet, DataSets.Tables(1), Exports.Base("Dated"));
                Exports.CheckCompleted(r);
                Harness.Equal(c.File, r.SavedPath == null ? null : Path.GetFileName(r.SavedPath), "saved name for " + c.Date);
            }
            ExportClock.Release();
            string before = DateTime.Now.ToString("yyMMdd");
            ExportResult today = Exports.Run(Layout.OneSheet, DataSets.Tables(1), Exports.Base("Today"));
            string after = DateTime.Now.ToString("yyMMdd");
            string name = today.SavedPath == null ? "" : Path.GetFileName(today.SavedPath);
            Harness.Check(name == "Today" + before + ".xlsx" || name == "Today" + after + ".xlsx", "saved name for today: " + name);
        }
        finally
        {
            ExportClock.Fix(Program.FixedDate);
        }
    }
}
