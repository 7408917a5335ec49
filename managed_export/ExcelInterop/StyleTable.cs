// The cell formats of a workbook as the styles part lists them: each distinct combination of
// fill, border and quote prefix becomes one cell format (xf); format 0 is the default.
using System.Collections.Generic;
using System.Text;

namespace ExcelInterop
{
    internal class StyleTable
    {
        private readonly List<int> _fills = new List<int>();          // colour index per fill from 2
        private readonly List<long> _borders = new List<long>();      // style and colour per border from 1
        private readonly List<string> _formats = new List<string>();  // key per xf from 1
        private readonly List<int[]> _formatParts = new List<int[]>(); // fillId, borderId, quotePrefix

        // The xf index for a cell's formatting (0 for an unformatted cell).
        public int FormatOf(Cell cell)
        {
            int fill = cell.FillColorIndex == XlConstants.xlColorIndexNone ? 0 : Index(_fills, cell.FillColorIndex) + 2;
            int border = cell.BorderLineStyle == (int)XlLineStyle.xlLineStyleNone ? 0
                : Index(_borders, ((long)cell.BorderLineStyle << 32) | (uint)cell.BorderColorIndex) + 1;
            int quote = cell.QuotePrefix ? 1 : 0;
            if (fill == 0 && border == 0 && quote == 0) return 0;
            string key = fill + "/" + border + "/" + quote;
            int at = _formats.IndexOf(key);
            if (at < 0)
            {
                _formats.Add(key);
                _formatParts.Add(new int[] { fill, border, quote });
                at = _formats.Count - 1;
            }
            return at + 1;
        }

        public string ToXml()
        {
            StringBuilder x = new StringBuilder();
            x.Append(XlsxPackage.XmlDeclaration);
            x.Append("<styleSheet xmlns=\"").Append(XlsxPackage.MainNamespace).Append("\">");
            x.Append("<fonts count=\"1\"><font><sz val=\"11\"/><color indexed=\"8\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>");
            WriteFills(x);
            WriteBorders(x);
            x.Append("<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>");
            WriteCellFormats(x);
            x.Append("<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>");
            x.Append("</styleSheet>");
            return x.ToString();
        }

        private void WriteFills(StringBuilder x)
        {
            x.Append("<fills count=\"").Append(_fills.Count + 2).Append("\">");
            x.Append("<fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>");
            foreach (int colorIndex in _fills)
                x.Append("<fill><patternFill patternType=\"solid\"><fgColor indexed=\"").Append(Palette.Indexed(colorIndex))
                 .Append("\"/><bgColor indexed=\"").Append(Palette.AutomaticIndexed).Append("\"/></patternFill></fill>");
            x.Append("</fills>");
        }

        private void WriteBorders(StringBuilder x)
        {
            x.Append("<borders count=\"").Append(_borders.Count + 1).Append("\">");
            x.Append("<border><left/><right/><top/><bottom/><diagonal/></border>");
            foreach (long border in _borders)
            {
                string style = Palette.LineStyleName((int)(border >> 32));
                int colorIndex = (int)(border & 0xFFFFFFFF);
                string color = colorIndex == XlConstants.xlColorIndexAutomatic ? "<color auto=\"1\"/>"
                    : "<color indexed=\"" + Palette.Indexed(colorIndex) + "\"/>";
                x.Append("<border>");
                foreach (string edge in new string[] { "left", "right", "top", "bottom" })
                    x.Append('<').Append(edge).Append(" style=\"").Append(style).Append("\">").Append(color)
                     .Append("</").Append(edge).Append('>');
                x.Append("<diagonal/></border>");
            }
            x.Append("</borders>");
        }

        private void WriteCellFormats(StringBuilder x)
        {
            x.Append("<cellXfs count=\"").Append(_formatParts.Count + 1).Append("\">");
            x.Append("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>");
            foreach (int[] parts in _formatParts)
            {
                x.Append("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"").Append(parts[0]).Append("\" borderId=\"").Append(parts[1])
                 .Append("\" xfId=\"0\"");
                if (parts[2] != 0) x.Append(" quotePrefix=\"1\"");
                if (parts[0] != 0) x.Append(" applyFill=\"1\"");
                if (parts[1] != 0) x.Append(" applyBorder=\"1\"");
                x.Append("/>");
            }
            x.Append("</cellXfs>");
        }

        private static int Index<T>(List<T> list, T value)
        {
            int at = list.IndexOf(value);
            if (at >= 0) return at;
            list.Add(value);
            return list.Count - 1;
        }
    }
}
