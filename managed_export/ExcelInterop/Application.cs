// The spreadsheet application object: what the exporter creates first. The stand-in lives
// in the calling process; it has no window, so Visible is only remembered.
namespace ExcelInterop
{
    public class Application
    {
        private readonly Workbooks _workbooks;
        private bool _visible;
        private int _sheetsInNewWorkbook = 3;

        // Fails as on a machine without the application when StandIn.Installed is false.
        public Application()
        {
            if (!StandIn.Installed) throw Failure.NotInstalled();
            _workbooks = new Workbooks(this);
        }

        public bool Visible
        {
            get { return _visible; }
            set { _visible = value; }
        }

        public Workbooks Workbooks
        {
            get { return _workbooks; }
        }

        // Number of worksheets in a workbook made by Workbooks.Add without a template (1..255).
        public int SheetsInNewWorkbook
        {
            get { return _sheetsInNewWorkbook; }
            set
            {
                if (value < 1 || value > 255) throw Failure.Member("SheetsInNewWorkbook", "must be 1 to 255");
                _sheetsInNewWorkbook = value;
            }
        }
    }
}
