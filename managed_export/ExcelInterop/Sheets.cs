// The sheets of a workbook, in tab order; indices are 1-based or sheet names.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;

namespace ExcelInterop
{
    public class Sheets : IEnumerable
    {
        private readonly Workbook _workbook;
        private readonly List<Worksheet> _items = new List<Worksheet>();
        private int _lastDefaultNumber;

        internal Sheets(Workbook workbook)
        {
            _workbook = workbook;
        }

        public int Count
        {
            get { return _items.Count; }
        }

        // The sheet at a 1-based position or with a name (case-insensitive).
        public object this[object Index]
        {
            get { return ItemAt(Index); }
        }

        private object ItemAt(object Index)
        {
            if (Index is string) return ByName((string)Index);
            int position;
            try
            {
                position = Convert.ToInt32(Index);
            }
            catch (Exception)
            {
                throw Failure.Member("Sheets.Item", "argument 1 (Index) must be a number or a name");
            }
            if (position < 1 || position > _items.Count)
                throw Failure.Member("Sheets.Item", "index " + position + " is out of range 1.." + _items.Count);
            return _items[position - 1];
        }

        // Adds Count new worksheets before Before or after After (sheets of this workbook);
        // with neither, before the first sheet, as the application places a new active sheet.
        // Returns the last sheet added.
        public object Add(object Before, object After, object Count, object Type)
        {
            if (!IsMissing(Type)) throw Failure.Member("Sheets.Add", "argument 4 (Type): only worksheets are supported");
            if (!IsMissing(Before) && !IsMissing(After))
                throw Failure.Member("Sheets.Add", "give Before or After, not both");
            int count = IsMissing(Count) ? 1 : Convert.ToInt32(Count);
            if (count < 1) throw Failure.Member("Sheets.Add", "argument 3 (Count) must be at least 1");
            int position = 0;
            if (!IsMissing(Before)) position = PositionOf(Before, "Before");
            else if (!IsMissing(After)) position = PositionOf(After, "After") + 1;
            Worksheet added = null;
            for (int i = 0; i < count; i++)
            {
                added = NewSheet();
                _items.Insert(position + i, added);
            }
            _workbook.MarkChanged();
            return added;
        }

        public IEnumerator GetEnumerator()
        {
            return _items.GetEnumerator();
        }

        internal void AppendNew()
        {
            _items.Add(NewSheet());
        }

        internal Workbook Workbook
        {
            get { return _workbook; }
        }

        internal IList<Worksheet> Items
        {
            get { return _items.AsReadOnly(); }
        }

        // True when another sheet than except already has the name (case-insensitive).
        internal bool NameTaken(string name, Worksheet except)
        {
            foreach (Worksheet sheet in _items)
                if (sheet != except && string.Compare(sheet.Name, name, StringComparison.OrdinalIgnoreCase) == 0)
                    return true;
            return false;
        }

        private Worksheet NewSheet()
        {
            string name;
            do name = "Sheet" + (++_lastDefaultNumber);
            while (NameTaken(name, null));
            return new Worksheet(this, name);
        }

        private Worksheet ByName(string name)
        {
            foreach (Worksheet sheet in _items)
                if (string.Compare(sheet.Name, name, StringComparison.OrdinalIgnoreCase) == 0) return sheet;
            throw Failure.Member("Sheets.Item", "no sheet named '" + name + "'");
        }

        private int PositionOf(object sheet, string argument)
        {
            int position = _items.IndexOf(sheet as Worksheet);
            if (position < 0) throw Failure.Member("Sheets.Add", argument + " must be a sheet of this workbook");
            return position;
        }

        private static bool IsMissing(object value)
        {
            return value == null || value == Missing.Value;
        }
    }
}
