// One worksheet: its name, its cells, ranges by corners and its auto-filter.
using System;
using System.Collections.Generic;
using System.Reflection;

namespace ExcelInterop
{
    public class Worksheet
    {
        private const int MaxNameLength = 31;
        private static readonly char[] ForbiddenNameChars = { ':', '\\', '/', '?', '*', '[', ']' };

        private readonly Sheets _sheets;
        private string _name;
        private readonly SortedDictionary<int, SortedDictionary<int, Cell>> _rows =
            new SortedDictionary<int, SortedDictionary<int, Cell>>();
        private AutoFilterState _autoFilter;

        internal Worksheet(Sheets sheets, string name)
        {
            _sheets = sheets;
            _name = name;
        }

        // The tab name: 1 to 31 characters, none of : \ / ? * [ ], not starting or ending with
        // an apostrophe, and unique in the workbook regardless of case.
        public string Name
        {
            get { return _name; }
            set
            {
                CheckName(value);
                _name = value;
                _sheets.Workbook.MarkChanged();
            }
        }

        public int Index
        {
            get { return _sheets.Items.IndexOf(this) + 1; }
        }

        public Workbook Parent
        {
            get { return _sheets.Workbook; }
        }

        public Range Cells
        {
            get { return new Range(this, 1, 1, CellAddress.MaxRow, CellAddress.MaxColumn); }
        }

        // The rectangle spanned by two corners, each a Range of this sheet or an "A1" reference;
        // a missing Cell2 takes Cell1 alone ("B2:D5" is accepted as Cell1).
        public Range get_Range(object Cell1, object Cell2)
        {
            Range first = Corner(Cell1, "Cell1");
            if (Cell2 == null || Cell2 == Missing.Value) return first;
            Range second = Corner(Cell2, "Cell2");
            return new Range(this, Math.Min(first.Row, second.Row), Math.Min(first.Column, second.Column),
                Math.Max(first.LastRow, second.LastRow), Math.Max(first.LastColumn, second.LastColumn));
        }

        internal AutoFilterState AutoFilterState
        {
            get { return _autoFilter; }
            set
            {
                _autoFilter = value;
                _sheets.Workbook.MarkChanged();
            }
        }

        internal Cell Find(int row, int column)
        {
            SortedDictionary<int, Cell> cells;
            Cell cell;
            if (_rows.TryGetValue(row, out cells) && cells.TryGetValue(column, out cell)) return cell;
            return null;
        }

        internal Cell At(int row, int column)
        {
            SortedDictionary<int, Cell> cells;
            if (!_rows.TryGetValue(row, out cells))
            {
                cells = new SortedDictionary<int, Cell>();
                _rows.Add(row, cells);
            }
            Cell cell;
            if (!cells.TryGetValue(column, out cell))
            {
                cell = new Cell();
                cells.Add(column, cell);
            }
            _sheets.Workbook.MarkChanged();
            return cell;
        }

        // Rows that hold at least one cell, in ascending order, each with its cells by column.
        internal IEnumerable<KeyValuePair<int, SortedDictionary<int, Cell>>> Rows
        {
            get { return _rows; }
        }

        private Range Corner(object corner, string argument)
        {
            Range range = corner as Range;
            if (range != null)
            {
                if (range.Worksheet != this) throw Failure.Member("Worksheet.Range", argument + " is on another sheet");
                return range;
            }
            string text = corner as string;
            if (text != null)
            {
                string[] parts = text.Split(':');
                int row1, column1, row2, column2;
                if (parts.Length == 1 && CellAddress.TryParse(parts[0], out row1, out column1))
                    return new Range(this, row1, column1, row1, column1);
                if (parts.Length == 2 && CellAddress.TryParse(parts[0], out row1, out column1)
                    && CellAddress.TryParse(parts[1], out row2, out column2))
                    return new Range(this, Math.Min(row1, row2), Math.Min(column1, column2),
                        Math.Max(row1, row2), Math.Max(column1, column2));
            }
            throw Failure.Member("Worksheet.Range", argument + " must be a range or an A1 reference");
        }

        private void CheckName(string name)
        {
            if (name == null || name.Length == 0 || name.Length > MaxNameLength)
                throw Failure.Member("Worksheet.Name", "a sheet name has 1 to 31 characters");
            if (name.IndexOfAny(ForbiddenNameChars) >= 0)
                throw Failure.Member("Worksheet.Name", "a sheet name cannot contain : \\ / ? * [ or ]");
            if (name[0] == '\'' || name[name.Length - 1] == '\'')
                throw Failure.Member("Worksheet.Name", "a sheet name cannot start or end with an apostrophe");
            if (_sheets.NameTaken(name, this))
                throw Failure.Member("Worksheet.Name", "another sheet is already named '" + name + "'");
        }
    }
}
