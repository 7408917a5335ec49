// The wait box and CloseWindow: a box that appears after CloseWindow started is still closed,
// CloseWindow gives up after a bounded time, and a headless box never outlives its worker.
// Under a display the box is a real message box that the exporter's worker closes.
using System;
using System.Linq;
using System.Threading;
using System.Windows.Forms;
using ExcelInterop;
using NS_Methods;
using WaitBoxes;

static class WaitBoxCases
{
    const string Caption = "Excel导出";

    public static void RunHeadless()
    {
        Harness.Case("headless: no display is seen", () => Harness.Check(!WaitBox.HasDisplay(), "DISPLAY is unset"));
        Harness.Case("CloseWindow closes a box that appears after it started", LateBox);
        Harness.Case("CloseWindow gives up after a bounded time when no box appears", NoBox);
        Harness.Case("a headless box ends when its worker ends without closing it", OrphanBox);
    }

    // Last in the headless run: a display that cannot be opened leaves the window system
    // unusable for the rest of the process.
    public static void RunUnusableDisplay()
    {
        Harness.Case("an unusable display falls back to the headless box", UnusableDisplay);
    }

    public static void RunDisplay()
    {
        Harness.Case("display: a display is seen", () => Harness.Check(WaitBox.HasDisplay(), "DISPLAY is set"));
        Harness.Case("display: the wait box is a message box that the worker closes", RealBox);
        Harness.Case("display: a worker that ends before the box appears still closes it", FastWorkers);
        Harness.Case("CloseWindow closes a box that appears after it started", LateBox);
    }

    static Thread Sleeper(TimeSpan time)
    {
        Thread t = new Thread(() => Thread.Sleep(time));
        t.IsBackground = true;
        t.Start();
        return t;
    }

    static void LateBox()
    {
        const string title = "late box";
        Thread worker = Sleeper(TimeSpan.FromSeconds(20));
        bool closed = false;
        Thread closer = new Thread(() => closed = Method_Public.CloseWindow(title));
        closer.Start();
        Thread.Sleep(300);
        DateTime start = DateTime.UtcNow;
        WaitBox.Show("text", title, MessageBoxButtons.OK, MessageBoxIcon.Information, worker);
        TimeSpan shown = DateTime.UtcNow - start;
        Harness.Check(closer.Join(TimeSpan.FromSeconds(10)), "CloseWindow returned");
        Harness.Check(closed, "CloseWindow reports the box closed");
        Harness.Check(shown < TimeSpan.FromSeconds(5), "the box closed within the retry time (" + shown + ")");
        Harness.Check(!HeadlessBoxes.OpenTitles.Contains(title), "no box left open");
    }

    static void NoBox()
    {
        DateTime start = DateTime.UtcNow;
        bool closed = Method_Public.CloseWindow("no such box");
        TimeSpan took = DateTime.UtcNow - start;
        Harness.Check(!closed, "reports that nothing was closed");
        Harness.Check(took >= TimeSpan.FromSeconds(4) && took < TimeSpan.FromSeconds(8), "retried for about five seconds (" + took + ")");
    }

    static void OrphanBox()
    {
        Thread worker = Sleeper(TimeSpan.FromMilliseconds(500));
        DateTime start = DateTime.UtcNow;
        DialogResult result = WaitBox.Show("text", "orphan", MessageBoxButtons.OK, MessageBoxIcon.Information, worker);
        TimeSpan took = DateTime.UtcNow - start;
        Harness.Check(took < TimeSpan.FromSeconds(3), "returned soon after the worker ended (" + took + ")");
        Harness.Equal(DialogResult.None, result, "nobody answered the box");
        Harness.Check(HeadlessBoxes.OpenTitles.Length == 0, "no box left open");
        Harness.Equal(DialogResult.None, WaitBox.Show("text", "dead", MessageBoxButtons.OK, MessageBoxIcon.Information, worker),
            "a box for a finished worker is not shown");
    }

    static void UnusableDisplay()
    {
        Environment.SetEnvironmentVariable("DISPLAY", ":97");
        try
        {
            ExportResult r = Exports.Run(Layout.SheetPerTable, DataSets.Tables(1), Exports.Base("NoServer"));
            Exports.CheckCompleted(r);
            Harness.Check(r.CallTime < TimeSpan.FromSeconds(10), "GetFile returned (" + r.CallTime + ")");
            Harness.Check(r.SavedPath != null, "the workbook was saved");
        }
        finally
        {
            Environment.SetEnvironmentVariable("DISPLAY", null);
        }
    }

    static Form OpenBox()
    {
        try
        {
            return System.Windows.Forms.Application.OpenForms.Cast<Form>().FirstOrDefault(f => f.Text == Caption && f.Visible);
        }
        catch (InvalidOperationException)
        {
            return null;
        }
    }

    // The worker waits (bounded) for the message box before it saves, so the box surely exists
    // when the worker closes it.
    static void RealBox()
    {
        bool seen = false;
        ExportResult r = Exports.Run(Layout.SheetPerTable, DataSets.Tables(2), Exports.Base("Display"), exporter =>
        {
            StandIn.BeforeSaveAs = (wb, path) =>
            {
                DateTime deadline = DateTime.UtcNow.AddSeconds(15);
                while (!(seen = OpenBox() != null) && DateTime.UtcNow < deadline) Thread.Sleep(50);
            };
        });
        StandIn.BeforeSaveAs = null;
        Exports.CheckCompleted(r);
        Harness.Check(seen, "a message box titled " + Caption + " was on the display during the export");
        Harness.Check(r.CallTime < TimeSpan.FromSeconds(20), "GetFile returned (" + r.CallTime + ")");
        Harness.Check(WaitForNoBox(), "the box is gone after the export");
        ReadBack.Verify("display", r.SavedPath, view => view.ExpectSheets("T1", "T2", "Sheet3"));
    }

    static void FastWorkers()
    {
        for (int i = 0; i < 3; i++)
        {
            ExportResult r = Exports.Run(i % 2 == 0 ? Layout.SheetPerTable : Layout.OneSheet, new System.Data.DataSet(), Exports.Base("Fast" + i));
            Exports.CheckCompleted(r);
            Harness.Check(r.CallTime < TimeSpan.FromSeconds(10), "export " + i + ": GetFile returned (" + r.CallTime + ")");
            Harness.Check(WaitForNoBox(), "export " + i + ": no box left");
        }
    }

    static bool WaitForNoBox()
    {
        DateTime deadline = DateTime.UtcNow.AddSeconds(5);
        while (OpenBox() != null)
        {
            if (DateTime.UtcNow > deadline) return false;
            System.Windows.Forms.Application.DoEvents();
            Thread.Sleep(50);
        }
        return true;
    }
}
