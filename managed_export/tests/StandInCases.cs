// The workbook stand-in on its own: texts that XML cannot carry as they are, the rows an
// auto-filter hides, the sheet-name rules, and how SaveAs names and replaces files.
using System;
using System.IO;
using System.Runtime.InteropServices;
using ExcelInterop;

static class StandInCases
{
    public static void Run()
    {
        Harness.Case("stand-in: texts survive the file unchanged", Texts);
        Harness.Case("stand-in: the filter hides the rows it rejects", FilterHidesRows);
        Harness.Case("stand-in: sheet names the application refuses", SheetNames);
        Harness.Case("stand-in: SaveAs names and replaces files", SaveAsNames);
    }

    static Worksheet NewSheet(out Workbook wb)
    {
        wb = new ExcelInterop.Application().Workbooks.Add(true);
        return (Worksheet)wb.Sheets[1];
    }

    static void Texts()
    {
        string[] texts = { "a&b<c>\"d\"", "line\nbreak\ttab", "ctl\u0001\u001f", "_x0041_ stays", "emoji \U0001F600", " padded ", "无" };
        Workbook wb;
        Worksheet sheet = NewSheet(out wb);
        for (int i = 0; i < texts.Length; i++) sheet.Cells[i + 1, 1] = texts[i];
        string path = Path.Combine(Exports.WorkDir, "texts.xlsx");
        wb.SaveAs(path, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, XlSaveAsAccessMode.xlNoChange,
            ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss);
        ReadBack.Verify("texts", path, view =>
        {
            for (int i = 0; i < texts.Length; i++)
            {
                string facts;
                view.Cells.TryGetValue("Sheet1!A" + (i + 1), out facts);
                Harness.Equal("value=" + Json(texts[i]) + " fill=- border=- quote=0", facts, view.Source + ": text " + i);
            }
        });
    }

    static void FilterHidesRows()
    {
        Workbook wb;
        Worksheet sheet = NewSheet(out wb);
        string[] column = { "head", "1", "0", "", "00", "0" };
        for (int i = 0; i < column.Length; i++) sheet.Cells[i + 1, 1] = "'" + column[i];
        sheet.get_Range("A1", "B6").AutoFilter(1, "<>0", XlAutoFilterOperator.xlAnd, ExcelClassMiss, true);
        string path = Path.Combine(Exports.WorkDir, "filter.xlsx");
        wb.SaveAs(path, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, XlSaveAsAccessMode.xlNoChange,
            ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss);
        WorkbookView view = WorkbookView.Read(path);
        view.ExpectFilter("Sheet1", "A1:B6 | col0 notEqual 0");
        view.ExpectHidden("Sheet1", "3,5,6");
    }

    static void SheetNames()
    {
        var cases = new[]
        {
            new { Name = "", Why = "empty" },
            new { Name = new string('x', 32), Why = "longer than 31 characters" },
            new { Name = "a/b", Why = "a slash" },
            new { Name = "a[1]", Why = "brackets" },
            new { Name = "'quoted", Why = "a leading apostrophe" },
            new { Name = "SHEET2", Why = "another sheet's name in other case" },
        };
        Workbook wb;
        Worksheet sheet = NewSheet(out wb);
        foreach (var c in cases)
        {
            try
            {
                sheet.Name = c.Name;
                Harness.Fail("a name with " + c.Why + " was accepted");
            }
            catch (COMException)
            {
                Harness.Equal("Sheet1", sheet.Name, "name kept after refusing " + c.Why);
            }
        }
        sheet.Name = new string('y', 31);
        Harness.Equal(31, sheet.Name.Length, "31 characters are accepted");
    }

    static void SaveAsNames()
    {
        var cases = new[]
        {
            new { Given = "plain", Saved = "plain.xlsx" },
            new { Given = "own.data", Saved = "own.data" },
        };
        foreach (var c in cases)
        {
            Workbook wb;
            NewSheet(out wb);
            string target = Path.Combine(Exports.WorkDir, c.Saved);
            File.WriteAllText(target, "old");
            wb.SaveAs(Path.Combine(Exports.WorkDir, c.Given), ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss,
                XlSaveAsAccessMode.xlNoChange, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss, ExcelClassMiss);
            Harness.Equal(target, wb.FullName, c.Given + ": saved path");
            Harness.Check(File.ReadAllBytes(target).Length > 100 && File.ReadAllBytes(target)[0] == (byte)'P', c.Given + ": replaced by a zip package");
            Harness.Equal(1, Directory.GetFiles(Exports.WorkDir, c.Saved + "*").Length, c.Given + ": no temporary file left");
        }
    }

    static object ExcelClassMiss
    {
        get { return System.Reflection.Missing.Value; }
    }

    static string Json(string text)
    {
        System.Text.StringBuilder s = new System.Text.StringBuilder("\"");
        foreach (char c in text)
        {
            if (c == '"' || c == '\\') s.Append('\\').Append(c);
            else if (c == '\n') s.Append("\\n");
            else if (c == '\t') s.Append("\\t");
            else if (c < 0x20) s.AppendFormat("\\u{0:x4}", (int)c);
            else s.Append(c);
        }
        return s.Append('"').ToString();
    }
}
