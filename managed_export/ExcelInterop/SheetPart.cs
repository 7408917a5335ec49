// Writes one worksheet part: the used range, the cells with their formats and values, rows
// hidden by the auto-filter, and the auto-filter itself.
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace ExcelInterop
{
    internal static class SheetPart
    {
        public static string ToXml(Worksheet sheet, bool selected, StyleTable styles, SharedStrings strings)
        {
            AutoFilterState filter = sheet.AutoFilterState;
            StringBuilder x = new StringBuilder();
            x.Append(XlsxPackage.XmlDeclaration);
            x.Append("<worksheet xmlns=\"").Append(XlsxPackage.MainNamespace).Append("\" xmlns:r=\"")
             .Append(XlsxPackage.RelationshipNamespace).Append("\">");
            if (filter != null && filter.HidesRows) x.Append("<sheetPr filterMode=\"1\"/>");
            x.Append("<dimension ref=\"").Append(UsedRange(sheet)).Append("\"/>");
            x.Append("<sheetViews><sheetView ").Append(selected ? "tabSelected=\"1\" " : "").Append("workbookViewId=\"0\"/></sheetViews>");
            x.Append("<sheetFormatPr defaultRowHeight=\"15\"/>");
            WriteSheetData(x, sheet, filter, styles, strings);
            if (filter != null) WriteAutoFilter(x, filter);
            x.Append("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>");
            x.Append("</worksheet>");
            return x.ToString();
        }

        private static void WriteSheetData(StringBuilder x, Worksheet sheet, AutoFilterState filter,
            StyleTable styles, SharedStrings strings)
        {
            SortedDictionary<int, bool> rows = new SortedDictionary<int, bool>();
            Dictionary<int, SortedDictionary<int, Cell>> cellsByRow = new Dictionary<int, SortedDictionary<int, Cell>>();
            foreach (KeyValuePair<int, SortedDictionary<int, Cell>> row in sheet.Rows)
            {
                rows[row.Key] = true;
                cellsByRow[row.Key] = row.Value;
            }
            if (filter != null)
                foreach (int hidden in filter.HiddenRows) rows[hidden] = true;
            x.Append("<sheetData>");
            foreach (int row in rows.Keys)
            {
                x.Append("<row r=\"").Append(row).Append('"');
                if (filter != null && filter.IsHidden(row)) x.Append(" hidden=\"1\"");
                x.Append('>');
                SortedDictionary<int, Cell> cells;
                if (cellsByRow.TryGetValue(row, out cells))
                    foreach (KeyValuePair<int, Cell> cell in cells)
                        if (!cell.Value.IsBlank) WriteCell(x, row, cell.Key, cell.Value, styles, strings);
                x.Append("</row>");
            }
            x.Append("</sheetData>");
        }

        private static void WriteCell(StringBuilder x, int row, int column, Cell cell, StyleTable styles, SharedStrings strings)
        {
            x.Append("<c r=\"").Append(CellAddress.Of(row, column)).Append('"');
            int format = styles.FormatOf(cell);
            if (format != 0) x.Append(" s=\"").Append(format).Append('"');
            if (cell.Value == null)
            {
                x.Append("/>");
                return;
            }
            if (cell.Value is string)
                x.Append(" t=\"s\"><v>").Append(strings.IndexOf((string)cell.Value)).Append("</v></c>");
            else if (cell.Value is bool)
                x.Append(" t=\"b\"><v>").Append((bool)cell.Value ? 1 : 0).Append("</v></c>");
            else
                x.Append("><v>").Append(((double)cell.Value).ToString("R", CultureInfo.InvariantCulture)).Append("</v></c>");
        }

        private static void WriteAutoFilter(StringBuilder x, AutoFilterState filter)
        {
            x.Append("<autoFilter ref=\"").Append(CellAddress.Of(filter.Row1, filter.Column1, filter.Row2, filter.Column2)).Append('"');
            if (filter.Field == 0 || (filter.Criterion == null && filter.DropDownVisible))
            {
                x.Append("/>");
                return;
            }
            x.Append("><filterColumn colId=\"").Append(filter.Field - 1).Append('"');
            if (!filter.DropDownVisible) x.Append(" hiddenButton=\"1\"");
            x.Append('>');
            if (filter.Criterion != null)
                x.Append("<customFilters><customFilter operator=\"").Append(filter.Criterion.FileOperator)
                 .Append("\" val=\"").Append(XmlText.Escape(filter.Criterion.Value)).Append("\"/></customFilters>");
            x.Append("</filterColumn></autoFilter>");
        }

        private static string UsedRange(Worksheet sheet)
        {
            int row1 = int.MaxValue, column1 = int.MaxValue, row2 = 0, column2 = 0;
            foreach (KeyValuePair<int, SortedDictionary<int, Cell>> row in sheet.Rows)
                foreach (KeyValuePair<int, Cell> cell in row.Value)
                {
                    if (cell.Value.IsBlank) continue;
                    if (row.Key < row1) row1 = row.Key;
                    if (row.Key > row2) row2 = row.Key;
                    if (cell.Key < column1) column1 = cell.Key;
                    if (cell.Key > column2) column2 = cell.Key;
                }
            return row2 == 0 ? "A1" : CellAddress.Of(row1, column1, row2, column2);
        }
    }
}
