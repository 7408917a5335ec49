// Runs one export the way a caller does (construct, subscribe, GetFile or GetFileB, wait for
// EnableBtn) and records what the caller sees: the events, the console output, the time taken.
using System;
using System.IO;
using System.Threading;
using Tabrix;

enum Layout { SheetPerTable, OneSheet }

class ExportResult
{
    public ExcelClass Exporter;
    public int Events;
    public object Sender;
    public bool EventOnWorker;
    public bool EventArrived;
    public string ConsoleText = "";
    public TimeSpan CallTime;     // how long GetFile/GetFileB blocked the caller
    public string SavedPath;      // the workbook's path after a save, else null
}

static class Exports
{
    static readonly TimeSpan EventWait = TimeSpan.FromSeconds(30);

    public static string WorkDir;

    public static string Base(string name)
    {
        return Path.Combine(WorkDir, name);
    }

    public static ExportResult Run(Layout layout, System.Data.DataSet ds, string baseName, Action<ExcelClass> prepare = null)
    {
        ExportResult result = new ExportResult();
        ExcelClass exporter = new ExcelClass();
        result.Exporter = exporter;
        ManualResetEvent arrived = new ManualResetEvent(false);
        exporter.EnableBtn += (sender, e) =>
        {
            Interlocked.Increment(ref result.Events);
            result.Sender = sender;
            result.EventOnWorker = Thread.CurrentThread == exporter.td;
            arrived.Set();
        };
        if (prepare != null) prepare(exporter);
        StringWriter console = new StringWriter();
        TextWriter previous = Console.Out;
        Console.SetOut(TextWriter.Synchronized(console));
        try
        {
            DateTime start = DateTime.UtcNow;
            if (layout == Layout.SheetPerTable) exporter.GetFile(ds, baseName);
            else exporter.GetFileB(ds, baseName);
            result.CallTime = DateTime.UtcNow - start;
            result.EventArrived = arrived.WaitOne(EventWait);
            if (exporter.td != null) exporter.td.Join(EventWait);
        }
        finally
        {
            Console.SetOut(previous);
        }
        result.ConsoleText = console.ToString();
        string path = exporter.wb.FullName;
        result.SavedPath = Path.IsPathRooted(path) && File.Exists(path) ? path : null;
        return result;
    }

    // The checks every export must pass: EnableBtn exactly once, from the worker, with the
    // exporter as sender, and the application reference released.
    public static void CheckCompleted(ExportResult r)
    {
        Harness.Check(r.EventArrived, "EnableBtn arrived");
        Harness.Equal(1, r.Events, "EnableBtn count");
        Harness.Check(ReferenceEquals(r.Sender, r.Exporter), "EnableBtn sender is the exporter");
        Harness.Check(r.EventOnWorker, "EnableBtn raised on the worker thread");
        Harness.Check(r.Exporter.MyExcel == null, "MyExcel released");
        Harness.Check(r.Exporter.td != null && !r.Exporter.td.IsAlive, "worker finished");
    }
}
