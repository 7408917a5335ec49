// Escapes text for the package's XML parts. Characters XML 1.0 cannot carry (most control
// characters, unpaired surrogates) are written as _xHHHH_, and a literal "_xHHHH_" in the text
// gets its underscore escaped, so that readers of the format restore the original string.
using System;
using System.Text;

namespace ExcelInterop
{
    internal static class XmlText
    {
        public static string Escape(string text)
        {
            StringBuilder s = new StringBuilder(text.Length + 16);
            for (int i = 0; i < text.Length; i++)
            {
                char c = text[i];
                if (c == '&') s.Append("&amp;");
                else if (c == '<') s.Append("&lt;");
                else if (c == '>') s.Append("&gt;");
                else if (c == '"') s.Append("&quot;");
                else if (c == '_' && LooksEscaped(text, i)) s.Append("_x005F_");
                else if (char.IsHighSurrogate(c) && i + 1 < text.Length && char.IsLowSurrogate(text[i + 1]))
                {
                    s.Append(c).Append(text[i + 1]);
                    i++;
                }
                else if (IsUnwritable(c)) s.AppendFormat("_x{0:X4}_", (int)c);
                else s.Append(c);
            }
            return s.ToString();
        }

        private static bool IsUnwritable(char c)
        {
            if (c < 0x20) return c != '\t' && c != '\n' && c != '\r';
            return char.IsSurrogate(c) || c == '\uFFFE' || c == '\uFFFF';
        }

        private static bool LooksEscaped(string text, int at)
        {
            if (at + 7 > text.Length || text[at + 1] != 'x' || text[at + 6] != '_') return false;
            for (int k = at + 2; k < at + 6; k++)
                if (!Uri.IsHexDigit(text[k])) return false;
            return true;
        }
    }
}
