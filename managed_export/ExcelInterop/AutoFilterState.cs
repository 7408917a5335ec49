// The auto-filter of a worksheet: its range (headings in the first row), the filtered column
// and criterion, and which rows the criterion hides.
using System.Collections.Generic;
using System.Globalization;

namespace ExcelInterop
{
    internal class AutoFilterState
    {
        public readonly int Row1, Column1, Row2, Column2;
        public readonly int Field;                // 1-based column in the range; 0 = no criterion
        public readonly FilterCriterion Criterion; // null when the column has no criterion
        public readonly bool DropDownVisible;
        private readonly Dictionary<int, bool> _hiddenRows = new Dictionary<int, bool>();

        public AutoFilterState(Range range, int field, FilterCriterion criterion, bool dropDownVisible)
        {
            Row1 = range.Row;
            Column1 = range.Column;
            Row2 = range.LastRow;
            Column2 = range.LastColumn;
            Field = field;
            Criterion = field > 0 ? criterion : null;
            DropDownVisible = dropDownVisible;
            if (Criterion != null) HideRejectedRows(range.Worksheet);
        }

        public bool IsHidden(int row)
        {
            return _hiddenRows.ContainsKey(row);
        }

        public IEnumerable<int> HiddenRows
        {
            get { return _hiddenRows.Keys; }
        }

        public bool HidesRows
        {
            get { return _hiddenRows.Count > 0; }
        }

        private void HideRejectedRows(Worksheet sheet)
        {
            int column = Column1 + Field - 1;
            for (int row = Row1 + 1; row <= Row2; row++)
                if (!Criterion.Accepts(DisplayText(sheet.Find(row, column)))) _hiddenRows[row] = true;
        }

        internal static string DisplayText(Cell cell)
        {
            if (cell == null || cell.Value == null) return "";
            if (cell.Value is bool) return (bool)cell.Value ? "TRUE" : "FALSE";
            if (cell.Value is double) return ((double)cell.Value).ToString("R", CultureInfo.InvariantCulture);
            return (string)cell.Value;
        }
    }
}
