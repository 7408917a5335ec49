// A rectangle of cells on one worksheet: values, the interior, the borders and the auto-filter.
// Row and column numbers are 1-based; Item (the indexer) is relative to the top-left corner.
using System;
using System.Globalization;

namespace ExcelInterop
{
    public class Range
    {
        // Operations that touch every cell are refused on ranges larger than this.
        private const long MaxCellsTouched = 1000000;

        internal delegate void CellVisitor(Cell cell);

        private readonly Worksheet _sheet;
        private readonly int _row1, _column1, _row2, _column2;

        internal Range(Worksheet sheet, int row1, int column1, int row2, int column2)
        {
            if (!CellAddress.InSheet(row1, column1) || !CellAddress.InSheet(row2, column2) || row1 > row2 || column1 > column2)
                throw Failure.Member("Range", "the range R" + row1 + "C" + column1 + ":R" + row2 + "C" + column2 + " is outside the sheet");
            _sheet = sheet;
            _row1 = row1;
            _column1 = column1;
            _row2 = row2;
            _column2 = column2;
        }

        public Worksheet Worksheet
        {
            get { return _sheet; }
        }

        public int Row
        {
            get { return _row1; }
        }

        public int Column
        {
            get { return _column1; }
        }

        internal int LastRow
        {
            get { return _row2; }
        }

        internal int LastColumn
        {
            get { return _column2; }
        }

        public int Count
        {
            get { return (int)Math.Min(int.MaxValue, CellCount); }
        }

        // "$B$2:$D$5", as the application's Address property gives by default.
        public string Address
        {
            get { return CellAddress.Absolute(_row1, _column1, _row2, _column2); }
        }

        // Get: the cell at RowIndex, ColumnIndex counted from this range's top-left corner.
        // Set: assigns the value of that cell (see Value2).
        public object this[object RowIndex, object ColumnIndex]
        {
            get { return Offset(RowIndex, ColumnIndex); }
            set { Offset(RowIndex, ColumnIndex).Value2 = value; }
        }

        // Get: the value of the top-left cell (text without its leading apostrophe).
        // Set: a string starting with an apostrophe is stored as the text after it, marked as
        // entered with the apostrophe; other strings are stored as they are (the stand-in does
        // not parse text into numbers or dates); numbers and Booleans are stored as such; null
        // clears the value. Applies to every cell of the range.
        public object Value2
        {
            get
            {
                Cell cell = _sheet.Find(_row1, _column1);
                return cell == null ? null : cell.Value;
            }
            set
            {
                object stored;
                bool quoted;
                StoredValue(value, out stored, out quoted);
                ForEachCell(delegate(Cell cell) { cell.Value = stored; cell.QuotePrefix = quoted; });
            }
        }

        // "'" when the top-left cell's text was entered with a leading apostrophe, else "".
        public string PrefixCharacter
        {
            get
            {
                Cell cell = _sheet.Find(_row1, _column1);
                return cell != null && cell.QuotePrefix ? "'" : "";
            }
        }

        public Interior Interior
        {
            get { return new Interior(this); }
        }

        public Borders Borders
        {
            get { return new Borders(this); }
        }

        // Puts an auto-filter on this range (its first row holds the headings). Field is the
        // 1-based column within the range; Criteria1 a comparison such as "<>0", "=x" or "x";
        // rows below the headings whose cell in that column does not satisfy it are hidden.
        // With Field missing, removes the sheet's filter, or adds one without criteria when
        // the sheet has none. Returns true.
        public object AutoFilter(object Field, object Criteria1, XlAutoFilterOperator Operator,
            object Criteria2, object VisibleDropDown)
        {
            if (IsMissing(Field))
            {
                _sheet.AutoFilterState = _sheet.AutoFilterState != null ? null : new AutoFilterState(this, 0, null, true);
                return true;
            }
            int field = FieldNumber(Field);
            if (Operator != XlAutoFilterOperator.xlAnd && Operator != XlAutoFilterOperator.xlOr)
                throw Failure.Member("Range.AutoFilter", "argument 3 (Operator): only xlAnd and xlOr are supported");
            if (!IsMissing(Criteria2))
                throw Failure.Member("Range.AutoFilter", "argument 4 (Criteria2) is not supported");
            FilterCriterion criterion = null;
            if (!IsMissing(Criteria1)) criterion = FilterCriterion.Parse(Convert.ToString(Criteria1, CultureInfo.InvariantCulture));
            bool dropDown = IsMissing(VisibleDropDown) || Convert.ToBoolean(VisibleDropDown);
            _sheet.AutoFilterState = new AutoFilterState(this, field, criterion, dropDown);
            return true;
        }

        internal long CellCount
        {
            get { return (long)(_row2 - _row1 + 1) * (_column2 - _column1 + 1); }
        }

        internal void ForEachCell(CellVisitor visit)
        {
            if (CellCount > MaxCellsTouched)
                throw Failure.Member("Range", "ranges of more than " + MaxCellsTouched + " cells are not supported");
            for (int row = _row1; row <= _row2; row++)
                for (int column = _column1; column <= _column2; column++)
                    visit(_sheet.At(row, column));
        }

        // The common value of a cell property over the range, or null when the cells differ.
        internal delegate int CellProperty(Cell cell);

        internal object Common(CellProperty property, int blank)
        {
            if (CellCount > MaxCellsTouched)
                throw Failure.Member("Range", "ranges of more than " + MaxCellsTouched + " cells are not supported");
            object common = null;
            for (int row = _row1; row <= _row2; row++)
                for (int column = _column1; column <= _column2; column++)
                {
                    Cell cell = _sheet.Find(row, column);
                    int value = cell == null ? blank : property(cell);
                    if (common == null) common = value;
                    else if ((int)common != value) return null;
                }
            return common;
        }

        private Range Offset(object rowIndex, object columnIndex)
        {
            int row, column;
            try
            {
                row = _row1 + Convert.ToInt32(rowIndex) - 1;
                column = _column1 + Convert.ToInt32(columnIndex) - 1;
            }
            catch (Exception)
            {
                throw Failure.Member("Range.Item", "row and column must be numbers");
            }
            return new Range(_sheet, row, column, row, column);
        }

        private int FieldNumber(object field)
        {
            int number;
            try
            {
                number = Convert.ToInt32(field);
            }
            catch (Exception)
            {
                throw Failure.Member("Range.AutoFilter", "argument 1 (Field) must be a number");
            }
            if (number < 1 || number > _column2 - _column1 + 1)
                throw Failure.Member("Range.AutoFilter", "argument 1 (Field) is outside the range's columns");
            return number;
        }

        private static void StoredValue(object value, out object stored, out bool quoted)
        {
            quoted = false;
            stored = null;
            if (value == null || value is DBNull) return;
            string text = value as string;
            if (text != null)
            {
                quoted = text.StartsWith("'");
                stored = quoted ? text.Substring(1) : text;
                return;
            }
            if (value is bool)
            {
                stored = value;
                return;
            }
            if (value is IConvertible && IsNumber(value))
            {
                stored = Convert.ToDouble(value, CultureInfo.InvariantCulture);
                return;
            }
            throw Failure.Member("Range.Value2", "values of type " + value.GetType().FullName + " are not supported");
        }

        private static bool IsNumber(object value)
        {
            switch (Type.GetTypeCode(value.GetType()))
            {
                case TypeCode.Byte: case TypeCode.SByte: case TypeCode.Int16: case TypeCode.UInt16:
                case TypeCode.Int32: case TypeCode.UInt32: case TypeCode.Int64: case TypeCode.UInt64:
                case TypeCode.Single: case TypeCode.Double: case TypeCode.Decimal:
                    return true;
                default:
                    return false;
            }
        }

        internal static bool IsMissing(object value)
        {
            return value == null || value == System.Reflection.Missing.Value;
        }
    }
}
