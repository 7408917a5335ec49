// The fill of a range. ColorIndex is a palette index 1..56 or xlColorIndexNone.
using System;

namespace ExcelInterop
{
    public class Interior
    {
        private readonly Range _range;

        internal Interior(Range range)
        {
            _range = range;
        }

        // Get: the common index of the range's cells, or null when they differ.
        public object ColorIndex
        {
            get { return _range.Common(delegate(Cell cell) { return cell.FillColorIndex; }, XlConstants.xlColorIndexNone); }
            set
            {
                int index = Palette.CheckFillIndex(value, "Interior.ColorIndex");
                _range.ForEachCell(delegate(Cell cell) { cell.FillColorIndex = index; });
            }
        }
    }
}
