// Enumerations and constants of the spreadsheet object model that the exporter passes.
// Values are those of the spreadsheet application's automation interface.
namespace ExcelInterop
{
    public enum XlSaveAsAccessMode
    {
        xlExclusive = 3,
        xlNoChange = 1,
        xlShared = 2
    }

    public enum XlAutoFilterOperator
    {
        xlAnd = 1,
        xlOr = 2,
        xlTop10Items = 3,
        xlBottom10Items = 4,
        xlTop10Percent = 5,
        xlBottom10Percent = 6
    }

    public enum XlLineStyle
    {
        xlContinuous = 1,
        xlDash = -4115,
        xlDot = -4118,
        xlDouble = -4119,
        xlLineStyleNone = -4142
    }

    public enum XlFileFormat
    {
        xlOpenXMLWorkbook = 51,
        xlWorkbookDefault = 51
    }

    public enum XlWBATemplate
    {
        xlWBATChart = -4109,
        xlWBATExcel4IntlMacroSheet = 4,
        xlWBATExcel4MacroSheet = 3,
        xlWBATWorksheet = -4167
    }

    public static class XlConstants
    {
        public const int xlColorIndexAutomatic = -4105;
        public const int xlColorIndexNone = -4142;
    }
}
