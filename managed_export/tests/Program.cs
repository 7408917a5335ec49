// The exporter's test program. "headless" runs every case without a display; "display" runs
// the cases that differ with a display (run it under Xvfb). Prints "N passed, N failed" last.
using System;
using System.IO;
using Tabrix;

static class Program
{
    public static readonly DateTime FixedDate = new DateTime(2011, 3, 5);

    static int Main(string[] args)
    {
        if (args.Length != 3 || args[1] != "--scripts" || (args[0] != "headless" && args[0] != "display"))
        {
            Console.Error.WriteLine("usage: TabrixTests.exe headless|display --scripts DIR");
            return 2;
        }
        Harness.StartWatchdog(TimeSpan.FromSeconds(300));
        WorkbookView.Scripts = args[2];
        Exports.WorkDir = Path.Combine(Path.GetTempPath(), "tabrix-managed-" + args[0] + "-" + Guid.NewGuid().ToString("N"));
        Directory.CreateDirectory(Exports.WorkDir);
        ExportClock.Fix(FixedDate);
        try
        {
            if (args[0] == "headless")
            {
                WaitBoxCases.RunHeadless();
                StandInCases.Run();
                ExportCases.Run();
                WaitBoxCases.RunUnusableDisplay();
            }
            else
            {
                WaitBoxCases.RunDisplay();
                ExportCases.Run();
            }
            ReadBack.CheckWithLibreOffice(Exports.WorkDir);
        }
        finally
        {
            try
            {
                Directory.Delete(Exports.WorkDir, true);
            }
            catch (IOException)
            {
            }
        }
        return Harness.Finish();
    }
}
