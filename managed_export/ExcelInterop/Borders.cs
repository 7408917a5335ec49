// The borders of a range as a whole: setting them draws the same line on every edge of every
// cell (outline and inside lines), as the application's Borders collection does.
using System;

namespace ExcelInterop
{
    public class Borders
    {
        private readonly Range _range;

        internal Borders(Range range)
        {
            _range = range;
        }

        // An XlLineStyle value (1 = continuous); get gives null when the cells differ.
        public object LineStyle
        {
            get { return _range.Common(delegate(Cell cell) { return cell.BorderLineStyle; }, (int)XlLineStyle.xlLineStyleNone); }
            set
            {
                int style = Palette.CheckLineStyle(value);
                _range.ForEachCell(delegate(Cell cell) { cell.BorderLineStyle = style; });
            }
        }

        // A palette index 1..56 or xlColorIndexAutomatic; get gives null when the cells differ.
        public object ColorIndex
        {
            get { return _range.Common(delegate(Cell cell) { return cell.BorderColorIndex; }, XlConstants.xlColorIndexAutomatic); }
            set
            {
                int index = Palette.CheckLineColorIndex(value);
                _range.ForEachCell(delegate(Cell cell) { cell.BorderColorIndex = index; });
            }
        }
    }
}
