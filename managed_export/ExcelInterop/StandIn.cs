// Settings of the stand-in application that a real installation would carry in its own
// configuration: whether it is installed, and a hook that runs before a workbook is saved
// (tests use it to act while an export is in progress, or to make a save fail).
namespace ExcelInterop
{
    public delegate void SaveHook(Workbook workbook, string path);

    public static class StandIn
    {
        private static readonly object Lock = new object();
        private static bool _installed = true;
        private static SaveHook _beforeSaveAs;

        // False makes creating an Application fail as on a machine without the application.
        public static bool Installed
        {
            get { lock (Lock) return _installed; }
            set { lock (Lock) _installed = value; }
        }

        // Called on the saving thread with the final path, before anything is written.
        // An exception thrown here fails the save.
        public static SaveHook BeforeSaveAs
        {
            get { lock (Lock) return _beforeSaveAs; }
            set { lock (Lock) _beforeSaveAs = value; }
        }
    }
}
