// The workbook's shared string table: every text cell refers to its string by index.
using System.Collections.Generic;
using System.Text;

namespace ExcelInterop
{
    internal class SharedStrings
    {
        private readonly Dictionary<string, int> _index = new Dictionary<string, int>();
        private readonly List<string> _strings = new List<string>();
        private int _references;

        public int IndexOf(string text)
        {
            _references++;
            int at;
            if (_index.TryGetValue(text, out at)) return at;
            _strings.Add(text);
            _index.Add(text, _strings.Count - 1);
            return _strings.Count - 1;
        }

        public string ToXml()
        {
            StringBuilder x = new StringBuilder();
            x.Append(XlsxPackage.XmlDeclaration);
            x.Append("<sst xmlns=\"").Append(XlsxPackage.MainNamespace).Append("\" count=\"").Append(_references)
             .Append("\" uniqueCount=\"").Append(_strings.Count).Append("\">");
            foreach (string text in _strings)
                x.Append("<si><t xml:space=\"preserve\">").Append(XmlText.Escape(text)).Append("</t></si>");
            x.Append("</sst>");
            return x.ToString();
        }
    }
}
