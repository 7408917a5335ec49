// What the stand-in keeps for one cell: the value and the formatting the exporter sets.
namespace ExcelInterop
{
    internal class Cell
    {
        public object Value;             // string, double or bool; null when empty
        public bool QuotePrefix;         // the text was entered with a leading apostrophe
        public int FillColorIndex = XlConstants.xlColorIndexNone;     // palette index 1..56 or none
        public int BorderLineStyle = (int)XlLineStyle.xlLineStyleNone; // same style on all four edges
        public int BorderColorIndex = XlConstants.xlColorIndexAutomatic; // palette index or automatic

        public bool IsBlank
        {
            get
            {
                return Value == null && !QuotePrefix && FillColorIndex == XlConstants.xlColorIndexNone
                    && BorderLineStyle == (int)XlLineStyle.xlLineStyleNone
                    && BorderColorIndex == XlConstants.xlColorIndexAutomatic;
            }
        }
    }
}
