// A1-style cell references: column letters, parsing "B2" and "B2:D5", and the limits of a sheet.
using System;
using System.Text;

namespace ExcelInterop
{
    internal static class CellAddress
    {
        public const int MaxRow = 1048576;
        public const int MaxColumn = 16384;

        public static string Column(int column)
        {
            StringBuilder letters = new StringBuilder();
            for (int n = column; n > 0; n = (n - 1) / 26)
                letters.Insert(0, (char)('A' + (n - 1) % 26));
            return letters.ToString();
        }

        public static string Of(int row, int column)
        {
            return Column(column) + row;
        }

        public static string Of(int row1, int column1, int row2, int column2)
        {
            if (row1 == row2 && column1 == column2) return Of(row1, column1);
            return Of(row1, column1) + ":" + Of(row2, column2);
        }

        public static string Absolute(int row1, int column1, int row2, int column2)
        {
            string first = "$" + Column(column1) + "$" + row1;
            if (row1 == row2 && column1 == column2) return first;
            return first + ":$" + Column(column2) + "$" + row2;
        }

        // Parses "B2" into row and column; returns false for anything else.
        public static bool TryParse(string text, out int row, out int column)
        {
            row = 0;
            column = 0;
            int i = 0;
            string s = text.Replace("$", "").ToUpperInvariant();
            while (i < s.Length && s[i] >= 'A' && s[i] <= 'Z')
            {
                column = column * 26 + (s[i] - 'A' + 1);
                if (column > MaxColumn) return false;
                i++;
            }
            if (i == 0 || i == s.Length) return false;
            for (; i < s.Length; i++)
            {
                if (s[i] < '0' || s[i] > '9') return false;
                row = row * 10 + (s[i] - '0');
                if (row > MaxRow) return false;
            }
            return row >= 1;
        }

        public static bool InSheet(int row, int column)
        {
            return row >= 1 && row <= MaxRow && column >= 1 && column <= MaxColumn;
        }
    }
}
