// One workbook: its sheets and saving. SaveAs writes a real xlsx package.
using System;
using System.IO;
using System.Reflection;

namespace ExcelInterop
{
    public class Workbook
    {
        private readonly Application _application;
        private readonly Sheets _sheets;
        private string _name;
        private string _fullName;
        private bool _saved = true;

        internal Workbook(Application application, string name, int sheetCount)
        {
            _application = application;
            _name = name;
            _fullName = name;
            _sheets = new Sheets(this);
            for (int i = 0; i < sheetCount; i++) _sheets.AppendNew();
        }

        public Application Application
        {
            get { return _application; }
        }

        public Sheets Sheets
        {
            get { return _sheets; }
        }

        public Sheets Worksheets
        {
            get { return _sheets; }
        }

        public string Name
        {
            get { return _name; }
        }

        // The path of the last save, or the workbook's name when it was never saved.
        public string FullName
        {
            get { return _fullName; }
        }

        public bool Saved
        {
            get { return _saved; }
            set { _saved = value; }
        }

        internal void MarkChanged()
        {
            _saved = false;
        }

        // Saves the workbook as xlsx. A file name without an extension gets ".xlsx"; a relative
        // name is taken from the current directory; an existing file is replaced. Only the
        // xlsx format (missing or 51) and the access modes are accepted; the other arguments
        // must be missing.
        public void SaveAs(object Filename, object FileFormat, object Password, object WriteResPassword,
            object ReadOnlyRecommended, object CreateBackup, XlSaveAsAccessMode AccessMode,
            object ConflictResolution, object AddToMru, object TextCodepage, object TextVisualLayout,
            object Local)
        {
            string path = SavePath(Filename);
            CheckFormat(FileFormat);
            CheckMissing("Password", Password);
            CheckMissing("WriteResPassword", WriteResPassword);
            SaveHook hook = StandIn.BeforeSaveAs;
            if (hook != null) hook(this, path);
            try
            {
                XlsxPackage.Write(this, path);
            }
            catch (IOException e)
            {
                throw Failure.Member("Workbook.SaveAs", "cannot write '" + path + "': " + e.Message);
            }
            catch (UnauthorizedAccessException e)
            {
                throw Failure.Member("Workbook.SaveAs", "cannot write '" + path + "': " + e.Message);
            }
            _fullName = path;
            _name = System.IO.Path.GetFileName(path);
            _saved = true;
        }

        private static string SavePath(object filename)
        {
            string name = filename as string;
            if (name == null || name.Length == 0)
                throw Failure.Member("Workbook.SaveAs", "argument 1 (Filename) must be a file name");
            if (System.IO.Path.GetExtension(name).Length == 0) name += ".xlsx";
            return System.IO.Path.GetFullPath(name);
        }

        private static void CheckFormat(object format)
        {
            if (format == Missing.Value || format == null) return;
            if (format.Equals(XlFileFormat.xlOpenXMLWorkbook) || format.Equals((int)XlFileFormat.xlOpenXMLWorkbook)) return;
            throw Failure.Member("Workbook.SaveAs", "argument 2 (FileFormat): only the xlsx format is supported");
        }

        private static void CheckMissing(string argument, object value)
        {
            if (value == Missing.Value || value == null) return;
            throw Failure.Member("Workbook.SaveAs", argument + " is not supported");
        }
    }
}
