// Writes a workbook as an xlsx package: content types, relationships, the workbook part
// (sheet names and order, the filter ranges as hidden defined names), one part per sheet,
// the styles and the shared strings. The file is written beside the target and then moved
// over it, so a failed save leaves any earlier file intact.
using System;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace ExcelInterop
{
    internal static class XlsxPackage
    {
        public const string XmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
        public const string MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
        public const string RelationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
        private const string PackageRelationshipNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
        private const string ContentTypeNamespace = "http://schemas.openxmlformats.org/package/2006/content-types";
        private const string SheetMlType = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

        public static void Write(Workbook workbook, string path)
        {
            IList<Worksheet> sheets = workbook.Sheets.Items;
            StyleTable styles = new StyleTable();
            SharedStrings strings = new SharedStrings();
            List<string> sheetParts = new List<string>();
            for (int i = 0; i < sheets.Count; i++)
                sheetParts.Add(SheetPart.ToXml(sheets[i], i == 0, styles, strings));

            string temporary = path + "." + Guid.NewGuid().ToString("N") + ".tmp";
            try
            {
                using (FileStream file = new FileStream(temporary, FileMode.CreateNew, FileAccess.Write))
                {
                    ZipWriter zip = new ZipWriter(file, DateTime.Now);
                    zip.Add("[Content_Types].xml", Utf8(ContentTypes(sheets.Count)));
                    zip.Add("_rels/.rels", Utf8(PackageRelationships()));
                    zip.Add("xl/workbook.xml", Utf8(WorkbookPart(sheets)));
                    zip.Add("xl/_rels/workbook.xml.rels", Utf8(WorkbookRelationships(sheets.Count)));
                    for (int i = 0; i < sheetParts.Count; i++)
                        zip.Add("xl/worksheets/sheet" + (i + 1) + ".xml", Utf8(sheetParts[i]));
                    zip.Add("xl/styles.xml", Utf8(styles.ToXml()));
                    zip.Add("xl/sharedStrings.xml", Utf8(strings.ToXml()));
                    zip.Finish();
                }
                if (File.Exists(path)) File.Delete(path);
                File.Move(temporary, path);
            }
            finally
            {
                if (File.Exists(temporary)) File.Delete(temporary);
            }
        }

        private static byte[] Utf8(string xml)
        {
            return new UTF8Encoding(false).GetBytes(xml);
        }

        private static string ContentTypes(int sheetCount)
        {
            StringBuilder x = new StringBuilder(XmlDeclaration);
            x.Append("<Types xmlns=\"").Append(ContentTypeNamespace).Append("\">");
            x.Append("<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>");
            x.Append("<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
            x.Append("<Override PartName=\"/xl/workbook.xml\" ContentType=\"").Append(SheetMlType).Append("sheet.main+xml\"/>");
            for (int i = 1; i <= sheetCount; i++)
                x.Append("<Override PartName=\"/xl/worksheets/sheet").Append(i).Append(".xml\" ContentType=\"")
                 .Append(SheetMlType).Append("worksheet+xml\"/>");
            x.Append("<Override PartName=\"/xl/styles.xml\" ContentType=\"").Append(SheetMlType).Append("styles+xml\"/>");
            x.Append("<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"").Append(SheetMlType).Append("sharedStrings+xml\"/>");
            x.Append("</Types>");
            return x.ToString();
        }

        private static string PackageRelationships()
        {
            return XmlDeclaration + "<Relationships xmlns=\"" + PackageRelationshipNamespace + "\">"
                + "<Relationship Id=\"rId1\" Type=\"" + RelationshipNamespace + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                + "</Relationships>";
        }

        private static string WorkbookPart(IList<Worksheet> sheets)
        {
            StringBuilder x = new StringBuilder(XmlDeclaration);
            x.Append("<workbook xmlns=\"").Append(MainNamespace).Append("\" xmlns:r=\"").Append(RelationshipNamespace).Append("\">");
            x.Append("<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>");
            for (int i = 0; i < sheets.Count; i++)
                x.Append("<sheet name=\"").Append(XmlText.Escape(sheets[i].Name)).Append("\" sheetId=\"").Append(i + 1)
                 .Append("\" r:id=\"rId").Append(i + 1).Append("\"/>");
            x.Append("</sheets>");
            StringBuilder names = new StringBuilder();
            for (int i = 0; i < sheets.Count; i++)
            {
                AutoFilterState filter = sheets[i].AutoFilterState;
                if (filter == null) continue;
                names.Append("<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"").Append(i).Append("\" hidden=\"1\">")
                     .Append(XmlText.Escape("'" + sheets[i].Name.Replace("'", "''") + "'!"
                         + CellAddress.Absolute(filter.Row1, filter.Column1, filter.Row2, filter.Column2)))
                     .Append("</definedName>");
            }
            if (names.Length > 0) x.Append("<definedNames>").Append(names).Append("</definedNames>");
            x.Append("</workbook>");
            return x.ToString();
        }

        private static string WorkbookRelationships(int sheetCount)
        {
            StringBuilder x = new StringBuilder(XmlDeclaration);
            x.Append("<Relationships xmlns=\"").Append(PackageRelationshipNamespace).Append("\">");
            for (int i = 1; i <= sheetCount; i++)
                x.Append("<Relationship Id=\"rId").Append(i).Append("\" Type=\"").Append(RelationshipNamespace)
                 .Append("/worksheet\" Target=\"worksheets/sheet").Append(i).Append(".xml\"/>");
            x.Append("<Relationship Id=\"rId").Append(sheetCount + 1).Append("\" Type=\"").Append(RelationshipNamespace)
             .Append("/styles\" Target=\"styles.xml\"/>");
            x.Append("<Relationship Id=\"rId").Append(sheetCount + 2).Append("\" Type=\"").Append(RelationshipNamespace)
             .Append("/sharedStrings\" Target=\"sharedStrings.xml\"/>");
            x.Append("</Relationships>");
            return x.ToString();
        }
    }
}
