// Turns a data-set value into the text a data cell receives: dates as yyyy-MM-dd, the date
// 2000-01-01 (which the data sets use for "no date") as 无, and everything prefixed with an
// apostrophe so that the spreadsheet keeps it as text.
using System;
using System.Globalization;

namespace Tabrix
{
    internal static class CellText
    {
        private const string DateFormat = "yyyy-MM-dd";
        private const string NoDate = "2000-01-01";
        private const string NoDateText = "无";

        public static string Of(object item)
        {
            if (item != null && item.GetType().FullName == "System.DateTime")
            {
                // A fixed pattern with the invariant calendar: the no-date test depends on it.
                string date = ((DateTime)item).ToString(DateFormat, CultureInfo.InvariantCulture);
                item = date == NoDate ? NoDateText : date;
            }
            return "'" + item;
        }
    }
}
