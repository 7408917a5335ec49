// The test program's harness: named cases, checks that count and say which case failed, and a
// watchdog that ends the program with a failure if anything (an open box) blocks it.
using System;
using System.IO;
using System.Threading;

static class Harness
{
    static int passed, failed;
    static readonly object Lock = new object();
    static readonly TextWriter Report = Console.Out;
    static string currentCase = "";

    public static void Case(string name, Action body)
    {
        currentCase = name;
        int failedBefore = failed;
        try
        {
            body();
        }
        catch (Exception e)
        {
            Fail("threw " + e.GetType().Name + ": " + e.Message + "\n" + e.StackTrace);
        }
        Report.WriteLine((failed == failedBefore ? "ok   " : "FAIL ") + name);
    }

    public static void Check(bool ok, string what)
    {
        if (ok)
        {
            lock (Lock) passed++;
            return;
        }
        Fail(what);
    }

    public static void Equal<T>(T expected, T actual, string what)
    {
        Check(Equals(expected, actual), what + ": expected <" + expected + "> but got <" + actual + ">");
    }

    public static void Fail(string what)
    {
        lock (Lock)
        {
            failed++;
            Report.WriteLine("    [" + currentCase + "] " + what);
        }
    }

    public static void Note(string text)
    {
        Report.WriteLine("    " + text);
    }

    // Ends the process with a failure when the whole run takes longer than limit.
    public static void StartWatchdog(TimeSpan limit)
    {
        Thread dog = new Thread(() =>
        {
            Thread.Sleep(limit);
            Fail("watchdog: the run did not finish within " + limit.TotalSeconds + " s (an open box or a hung export)");
            Finish();
            Environment.Exit(2);
        });
        dog.IsBackground = true;
        dog.Start();
    }

    // Prints the closing line and gives the exit code.
    public static int Finish()
    {
        lock (Lock)
        {
            Report.WriteLine(passed + " passed, " + failed + " failed");
            Report.Flush();
            return failed == 0 ? 0 : 1;
        }
    }
}
