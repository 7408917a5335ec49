// The OpenDocument writer: the tables written first (they name the styles and objects they
// use), then the styles, page styles, chart objects and document around them.
#include "platform/excel/ods/ods_writer.h"

#include "platform/excel/ods/ods_page_style_writer.h"
#include "platform/excel/ods/ods_style_names.h"
#include "platform/excel/ods/ods_table_writer.h"
#include "platform/excel/xlsx/xml_writer.h"
#include "platform/excel/xlsx/zip_archive.h"

namespace tabrix::excel {
namespace {

constexpr const char* kSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr const char* kVersion = "1.3";

constexpr std::pair<const char*, const char*> kNamespaces[] = {
    {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"xmlns:draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
    {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
    {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
    {"xmlns:meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
    {"xmlns:number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
    {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
    {"xmlns:chart", "urn:oasis:names:tc:opendocument:xmlns:chart:1.0"},
    {"xmlns:of", "urn:oasis:names:tc:opendocument:xmlns:of:1.2"},
    {"xmlns:calcext", "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"},
    {"xmlns:css3t", "http://www.w3.org/TR/css3-text/"},
};

void OpenRoot(XmlWriter& xml, const char* name) {
  xml.Open(name);
  for (const auto& [attribute, uri] : kNamespaces) xml.Attr(attribute, uri);
  xml.Attr("office:version", kVersion);
}

std::string TableStyle(size_t index) { return "ta" + std::to_string(index + 1); }
std::string MasterPage(size_t index) { return "mp" + std::to_string(index + 1); }
std::string PageLayout(size_t index) { return "pm" + std::to_string(index + 1); }

class DocumentWriter {
 public:
  DocumentWriter(const Workbook& book, OpenDocumentForm form) : book_(book), styles_(book) {
    objects_.inlined = form == OpenDocumentForm::kFlat;
    body_ = Body();
  }
  std::string Package();
  std::string Flat();

 private:
  std::string Body();
  void TableStyles(XmlWriter& xml) const;
  void PageLayouts(XmlWriter& xml) const;
  void MasterPages(XmlWriter& xml) const;
  void Meta(XmlWriter& xml) const;
  std::string Manifest() const;

  const Workbook& book_;
  ods::StyleNames styles_;
  ods::EmbeddedObjects objects_;
  std::string body_;
};

std::string DocumentWriter::Body() {
  XmlWriter xml(false);
  xml.Open("office:body").Open("office:spreadsheet");
  if (book_.date1904) {
    xml.Open("table:calculation-settings").Open("table:null-date").Attr("table:date-value", "1904-01-01");
    xml.Close().Close();
  }
  // A chart sheet, which the format does not have, becomes a table holding its chart.
  for (size_t i = 0; i < book_.SheetCount(); ++i)
    ods::WriteTable(xml, book_, book_.SheetAt(i), TableStyle(i), styles_, objects_);
  return xml.Finish();
}

void DocumentWriter::TableStyles(XmlWriter& xml) const {
  for (size_t i = 0; i < book_.SheetCount(); ++i) {
    xml.Open("style:style").Attr("style:name", TableStyle(i)).Attr("style:family", "table");
    xml.Attr("style:master-page-name", MasterPage(i));
    bool shown = book_.SheetAt(i).visibility == SheetVisibility::kVisible;
    xml.Open("style:table-properties").Attr("table:display", shown ? "true" : "false");
    xml.Attr("style:writing-mode", "lr-tb").Close().Close();
  }
}

void DocumentWriter::PageLayouts(XmlWriter& xml) const {
  for (size_t i = 0; i < book_.SheetCount(); ++i) ods::WritePageLayout(xml, PageLayout(i), book_.SheetAt(i).pageSetup);
}

void DocumentWriter::MasterPages(XmlWriter& xml) const {
  xml.Open("office:master-styles");
  for (size_t i = 0; i < book_.SheetCount(); ++i)
    ods::WriteMasterPage(xml, MasterPage(i), PageLayout(i), book_.SheetAt(i).pageSetup);
  xml.Close();
}

void DocumentWriter::Meta(XmlWriter& xml) const {
  xml.Open("office:meta").Open("meta:generator").Text("Tabrix").Close().Close();
}

std::string DocumentWriter::Package() {
  XmlWriter styles;
  OpenRoot(styles, "office:document-styles");
  styles_.WriteFontFaces(styles);
  styles_.WriteCommonStyles(styles);
  styles.Open("office:automatic-styles");
  PageLayouts(styles);
  styles.Close();
  MasterPages(styles);

  XmlWriter content;
  OpenRoot(content, "office:document-content");
  styles_.WriteFontFaces(content);
  content.Open("office:automatic-styles");
  TableStyles(content);
  styles_.WriteAutomaticStyles(content);
  content.Close();
  content.Raw(body_);

  XmlWriter meta;
  OpenRoot(meta, "office:document-meta");
  Meta(meta);

  ZipWriter zip;
  zip.AddStored("mimetype", kSpreadsheetType);
  zip.Add("content.xml", content.Finish());
  zip.Add("styles.xml", styles.Finish());
  zip.Add("meta.xml", meta.Finish());
  for (const auto& [folder, part] : objects_.parts) zip.Add(folder + "/content.xml", part);
  zip.Add("META-INF/manifest.xml", Manifest());
  return zip.Finish();
}

std::string DocumentWriter::Flat() {
  XmlWriter xml;
  OpenRoot(xml, "office:document");
  xml.Attr("office:mimetype", kSpreadsheetType);
  Meta(xml);
  styles_.WriteFontFaces(xml);
  styles_.WriteCommonStyles(xml);
  xml.Open("office:automatic-styles");
  TableStyles(xml);
  styles_.WriteAutomaticStyles(xml);
  PageLayouts(xml);
  xml.Close();
  MasterPages(xml);
  xml.Raw(body_);
  return xml.Finish();
}

std::string DocumentWriter::Manifest() const {
  XmlWriter xml;
  xml.Open("manifest:manifest").Attr("xmlns:manifest", "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
  xml.Attr("manifest:version", kVersion);
  xml.Open("manifest:file-entry").Attr("manifest:full-path", "/").Attr("manifest:version", kVersion);
  xml.Attr("manifest:media-type", kSpreadsheetType).Close();
  for (const char* part : {"content.xml", "styles.xml", "meta.xml"}) {
    xml.Open("manifest:file-entry").Attr("manifest:full-path", part).Attr("manifest:media-type", "text/xml").Close();
  }
  for (const auto& [folder, part] : objects_.parts) {
    xml.Open("manifest:file-entry").Attr("manifest:full-path", folder + "/").Attr("manifest:version", kVersion);
    xml.Attr("manifest:media-type", "application/vnd.oasis.opendocument.chart").Close();
    xml.Open("manifest:file-entry").Attr("manifest:full-path", folder + "/content.xml");
    xml.Attr("manifest:media-type", "text/xml").Close();
  }
  return xml.Finish();
}

}  // namespace

std::string WriteOpenDocument(const Workbook& book, OpenDocumentForm form) {
  DocumentWriter writer(book, form);
  return form == OpenDocumentForm::kFlat ? writer.Flat() : writer.Package();
}

}  // namespace tabrix::excel
