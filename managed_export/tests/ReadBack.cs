// Reads each saved workbook back twice: at once with openpyxl, and at the end with
// LibreOffice (one headless conversion of all files, with a private profile), so that the
// same expectations hold for a second, independent spreadsheet application.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;

static class ReadBack
{
    class Pending
    {
        public string Name, Path;
        public Action<WorkbookView> Check;
    }

    static readonly List<Pending> pending = new List<Pending>();

    public static void Verify(string caseName, string path, Action<WorkbookView> check)
    {
        if (path == null)
        {
            Harness.Fail("no workbook was saved");
            return;
        }
        check(WorkbookView.Read(path));
        pending.Add(new Pending { Name = caseName, Path = path, Check = check });
    }

    public static void CheckWithLibreOffice(string workDir)
    {
        if (pending.Count == 0) return;
        string outDir = Path.Combine(workDir, "libreoffice-out");
        string profile = "file://" + Path.Combine(workDir, "libreoffice-profile");
        Directory.CreateDirectory(outDir);
        List<string> arguments = new List<string> { "-env:UserInstallation=" + profile, "--headless", "--norestore",
            "--convert-to", "xlsx", "--outdir", outDir };
        arguments.AddRange(pending.Select(p => p.Path));
        Harness.Case("LibreOffice converts the saved workbooks", () => WorkbookView.Run("soffice", arguments.ToArray(), 240));
        foreach (Pending p in pending)
        {
            string converted = Path.Combine(outDir, Path.GetFileName(p.Path));
            Harness.Case("LibreOffice reads: " + p.Name, () =>
            {
                if (!File.Exists(converted))
                {
                    Harness.Fail("LibreOffice wrote no " + converted);
                    return;
                }
                p.Check(WorkbookView.Read(converted, true));
            });
        }
    }
}
