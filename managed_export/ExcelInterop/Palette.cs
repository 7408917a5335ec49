// Checks the colour and line values of the formatting members. Colour indices address the
// workbook's 56-colour palette; in the file they are written as indexed colours, which count
// the palette from 8 (indexed 0..7 are fixed colours, 64 is the automatic colour).
using System;

namespace ExcelInterop
{
    internal static class Palette
    {
        public const int Size = 56;
        public const int FirstIndexed = 8;
        public const int AutomaticIndexed = 64;

        public static int Indexed(int colorIndex)
        {
            return colorIndex + FirstIndexed - 1;
        }

        public static int CheckFillIndex(object value, string member)
        {
            int index = Number(value, member);
            if (index == XlConstants.xlColorIndexAutomatic) return XlConstants.xlColorIndexNone;
            if (index == XlConstants.xlColorIndexNone || (index >= 1 && index <= Size)) return index;
            throw Failure.Member(member, "a colour index is 1 to 56, xlColorIndexNone or xlColorIndexAutomatic");
        }

        public static int CheckLineColorIndex(object value)
        {
            int index = Number(value, "Borders.ColorIndex");
            if (index == XlConstants.xlColorIndexAutomatic || (index >= 1 && index <= Size)) return index;
            throw Failure.Member("Borders.ColorIndex", "a colour index is 1 to 56 or xlColorIndexAutomatic");
        }

        public static int CheckLineStyle(object value)
        {
            int style = Number(value, "Borders.LineStyle");
            if (Enum.IsDefined(typeof(XlLineStyle), style)) return style;
            throw Failure.Member("Borders.LineStyle", "unsupported line style " + style);
        }

        // The line style's name in the file; continuous lines have the default thin weight.
        public static string LineStyleName(int style)
        {
            switch ((XlLineStyle)style)
            {
                case XlLineStyle.xlContinuous: return "thin";
                case XlLineStyle.xlDash: return "dashed";
                case XlLineStyle.xlDot: return "dotted";
                case XlLineStyle.xlDouble: return "double";
                default: return null;
            }
        }

        private static int Number(object value, string member)
        {
            try
            {
                return Convert.ToInt32(value);
            }
            catch (Exception)
            {
                throw Failure.Member(member, "the value must be a number");
            }
        }
    }
}
