// One auto-filter criterion such as "<>0": an operator and the value it compares with.
// Equality compares the cell's displayed text without regard to case, or numbers when both
// sides are numbers; the order operators compare numbers, or text when either side is not one.
using System;
using System.Globalization;

namespace ExcelInterop
{
    internal class FilterCriterion
    {
        private static readonly string[] Operators = { "<>", ">=", "<=", "=", ">", "<" };
        private static readonly string[] FileOperators = { "notEqual", "greaterThanOrEqual", "lessThanOrEqual", "equal", "greaterThan", "lessThan" };

        private readonly int _operator;   // index into Operators
        private readonly string _value;

        private FilterCriterion(int op, string value)
        {
            _operator = op;
            _value = value;
        }

        public static FilterCriterion Parse(string text)
        {
            for (int i = 0; i < Operators.Length; i++)
                if (text.StartsWith(Operators[i]))
                    return new FilterCriterion(i, text.Substring(Operators[i].Length));
            return new FilterCriterion(Array.IndexOf(Operators, "="), text);
        }

        // The operator as the file writes it (customFilter/@operator).
        public string FileOperator
        {
            get { return FileOperators[_operator]; }
        }

        public string Value
        {
            get { return _value; }
        }

        public bool Accepts(string cellText)
        {
            double cellNumber = 0, criterionNumber = 0;
            bool numbers = TryNumber(cellText, out cellNumber) && TryNumber(_value, out criterionNumber);
            int order = numbers ? cellNumber.CompareTo(criterionNumber)
                : string.Compare(cellText, _value, StringComparison.OrdinalIgnoreCase);
            switch (Operators[_operator])
            {
                case "<>": return order != 0;
                case "=": return order == 0;
                case ">=": return order >= 0;
                case "<=": return order <= 0;
                case ">": return order > 0;
                default: return order < 0;
            }
        }

        private static bool TryNumber(string text, out double number)
        {
            return double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out number);
        }
    }
}
