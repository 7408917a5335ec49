// The application's collection of open workbooks.
using System.Collections.Generic;
using System.Reflection;

namespace ExcelInterop
{
    public class Workbooks
    {
        private readonly Application _application;
        private readonly List<Workbook> _items = new List<Workbook>();

        internal Workbooks(Application application)
        {
            _application = application;
        }

        public int Count
        {
            get { return _items.Count; }
        }

        public Workbook this[int index]
        {
            get
            {
                if (index < 1 || index > _items.Count) throw Failure.Member("Workbooks.Item", "index out of range");
                return _items[index - 1];
            }
        }

        // Adds a new workbook. A worksheet template constant gives one sheet; a missing or any
        // other non-text argument gives the application's SheetsInNewWorkbook sheets. Template
        // files (a text argument) are not supported by the stand-in.
        public Workbook Add(object Template)
        {
            if (Template is string)
                throw Failure.Member("Workbooks.Add", "template files are not supported");
            int sheets = _application.SheetsInNewWorkbook;
            if (IsTemplateConstant(Template))
            {
                if (System.Convert.ToInt32(Template) != (int)XlWBATemplate.xlWBATWorksheet)
                    throw Failure.Member("Workbooks.Add", "only the worksheet template is supported");
                sheets = 1;
            }
            Workbook workbook = new Workbook(_application, "Book" + (_items.Count + 1), sheets);
            _items.Add(workbook);
            return workbook;
        }

        private static bool IsTemplateConstant(object template)
        {
            if (template is XlWBATemplate) return true;
            return template is int && System.Enum.IsDefined(typeof(XlWBATemplate), (int)template);
        }

        public Workbook Add()
        {
            return Add(Missing.Value);
        }
    }
}
