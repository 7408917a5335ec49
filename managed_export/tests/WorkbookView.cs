// What a saved workbook shows, as read back by an outside reader (dump_workbook.py, on the
// file itself or on LibreOffice's re-save of it), and the expectations the cases state on it.
// The LibreOffice view compares after named normalisations: LibreOffice does not keep the
// quote prefix (the text stays text), drops empty strings, and writes automatic (black)
// border colours without a colour.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;

class WorkbookView
{
    public string Source;         // "openpyxl" or "LibreOffice"
    public List<string> Sheets = new List<string>();
    public Dictionary<string, string> Filters = new Dictionary<string, string>();
    public Dictionary<string, string> Hidden = new Dictionary<string, string>();
    public Dictionary<string, string> Cells = new Dictionary<string, string>();  // "Sheet!B2" -> facts
    bool normaliseForLibreOffice;

    public static string Scripts;

    public const string HeaderFill = "CCFFCC";   // palette colour 35
    public const string Border = "thin:000000";  // continuous line, palette colour 1

    public static string HeaderCell(string text)
    {
        return "value=" + Quote(text) + " fill=" + HeaderFill + " border=" + Border + " quote=0";
    }

    public static string DataCell(string text)
    {
        return "value=" + Quote(text) + " fill=- border=" + Border + " quote=1";
    }

    public static WorkbookView Read(string path, bool fromLibreOffice = false)
    {
        string output = Run("/usr/bin/python3", new[] { Path.Combine(Scripts, "dump_workbook.py"), path }, 60);
        WorkbookView view = new WorkbookView { Source = fromLibreOffice ? "LibreOffice" : "openpyxl", normaliseForLibreOffice = fromLibreOffice };
        foreach (string line in output.Split('\n'))
        {
            if (line.StartsWith("sheets: ")) view.Sheets = line.Substring(8).Split(new[] { " | " }, StringSplitOptions.None).ToList();
            else if (line.StartsWith("filter ")) Put(view.Filters, line.Substring(7));
            else if (line.StartsWith("hidden ")) Put(view.Hidden, line.Substring(7));
            else if (line.StartsWith("cell "))
            {
                int space = line.IndexOf(' ', 5);
                view.Cells[line.Substring(5, space - 5)] = view.Normal(line.Substring(space + 1));
            }
        }
        return view;
    }

    public void ExpectSheets(params string[] names)
    {
        Harness.Equal(string.Join(" | ", names), string.Join(" | ", Sheets), Source + ": sheet names in order");
    }

    public void ExpectFilter(string sheet, string filter)
    {
        string actual;
        Filters.TryGetValue(sheet, out actual);
        Harness.Equal(filter, actual, Source + ": filter of " + sheet);
    }

    public void ExpectHidden(string sheet, string rows)
    {
        string actual;
        Hidden.TryGetValue(sheet, out actual);
        Harness.Equal(rows, actual, Source + ": hidden rows of " + sheet);
    }

    // The sheet holds exactly these cells (address -> facts), nothing else.
    public void ExpectSheetCells(string sheet, IDictionary<string, string> expected)
    {
        foreach (KeyValuePair<string, string> cell in expected)
        {
            string actual;
            Cells.TryGetValue(sheet + "!" + cell.Key, out actual);
            Harness.Equal(Normal(cell.Value), actual, Source + ": cell " + sheet + "!" + cell.Key);
        }
        foreach (string key in Cells.Keys.Where(k => k.StartsWith(sheet + "!")))
            if (!expected.ContainsKey(key.Substring(sheet.Length + 1)))
                Harness.Fail(Source + ": unexpected cell " + key + " " + Cells[key]);
    }

    // Expected cells of a table written at row top, column B: header, then data rows.
    public static Dictionary<string, string> Table(int top, string[] headers, string[][] rows)
    {
        Dictionary<string, string> cells = new Dictionary<string, string>();
        for (int k = 0; k < headers.Length; k++)
        {
            cells[Address(top, 2 + k)] = HeaderCell(headers[k]);
            for (int r = 0; r < rows.Length; r++) cells[Address(top + 1 + r, 2 + k)] = DataCell(rows[r][k]);
        }
        return cells;
    }

    public static string Address(int row, int column)
    {
        return ((char)('A' + column - 1)).ToString() + row;
    }

    string Normal(string facts)
    {
        if (!normaliseForLibreOffice) return facts;
        return facts.Replace(" quote=1", " quote=0").Replace("value=\"\" ", "value=- ").Replace(":auto", ":000000");
    }

    static void Put(Dictionary<string, string> map, string line)
    {
        int colon = line.IndexOf(": ");
        map[line.Substring(0, colon)] = line.Substring(colon + 2);
    }

    static string Quote(string text)
    {
        // As json.dumps with ensure_ascii=False writes the plain texts the cases use.
        return "\"" + text.Replace("\\", "\\\\").Replace("\"", "\\\"") + "\"";
    }

    // Runs a reader process with a time limit; its standard output, or an exception naming it.
    public static string Run(string program, string[] arguments, int seconds)
    {
        ProcessStartInfo start = new ProcessStartInfo("timeout",
            "--kill-after=5 " + seconds + " " + string.Join(" ", new[] { program }.Concat(arguments).Select(a => "\"" + a + "\"")))
        {
            UseShellExecute = false,
            RedirectStandardOutput = true,
            RedirectStandardError = true,
            StandardOutputEncoding = System.Text.Encoding.UTF8,
        };
        start.EnvironmentVariables["PYTHONIOENCODING"] = "utf-8";
        using (Process p = Process.Start(start))
        {
            var error = p.StandardError.ReadToEndAsync();
            string output = p.StandardOutput.ReadToEnd();
            p.WaitForExit();
            if (p.ExitCode != 0) throw new Exception(program + " failed (exit " + p.ExitCode + "): " + error.Result);
            return output;
        }
    }
}
