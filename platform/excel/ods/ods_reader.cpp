// The OpenDocument reader: the parts (or the flat document's sections) parsed, the styles and
// page styles gathered, then the tables read in order.
#include "platform/excel/ods/ods_reader.h"

#include <cstring>
#include <deque>
#include <functional>

#include "platform/excel/ods/ods_page_setup.h"
#include "platform/excel/ods/ods_styles.h"
#include "platform/excel/ods/ods_table_reader.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xml_read.h"

namespace tabrix::excel {
namespace {

// Recognises OpenDocument spreadsheets and loads them into a Workbook. ReadOpenDocument chooses
// the package or flat path by the zip signature; each path checks the type, parses the XML and
// fills a Sections with nodes. ReadTables then does the same work for both: it gathers styles and
// pages, sets the default format and reads the tables in document order. The nodes point into
// documents local to ReadPackage or ReadFlat, so they must not be used after those return.
// Problems found here are thrown as FileError.
constexpr std::string_view kSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr size_t kMaxSheets = 4096;
constexpr size_t kFlatHeadSearch = 4096;

bool IsZip(std::string_view head) { return head.starts_with(std::string_view("PK\x03\x04", 4)); }

// The sections of a document that the reader uses, from one flat document or several parts.
struct Sections {
  // A package can declare fonts in both styles.xml and content.xml; a flat document uses only the
  // first slot.
  pugi::xml_node fontFaces[2];
  pugi::xml_node styles, stylesAutomatic, masters, contentAutomatic, body;
};

using ObjectDocuments = std::function<pugi::xml_node(const std::string& href)>;

void ReadTables(const Sections& s, Workbook& book, const ZipLimits& limits, ObjectDocuments objects) {
  ods::Styles styles;
  ods::PageStyles pages;
  for (const pugi::xml_node& faces : s.fontFaces) styles.AddFontFaces(faces);
  // The content's automatic styles come last, so where both parts define a cell style of the same
  // name, the one from content.xml is kept.
  for (const pugi::xml_node& container : {s.styles, s.stylesAutomatic, s.contentAutomatic}) {
    styles.Add(container);
    pages.Add(container);
  }
  pages.Add(s.masters);
  // Resolving a style looks up fonts, parents and number styles, so this has to wait until every
  // container has been added.
  book.styles.Default() = styles.CellFormatOf("Default");
  ods::ReadContext ctx{book, styles, pages, limits.maxCells, 0, {}, {}, std::move(objects), 0};
  // Ties the name "Default" to index 0, the format just set.
  ctx.formats["Default"] = 0;
  pugi::xml_node spreadsheet = s.body.child("office:spreadsheet");
  if (!spreadsheet)
    throw FileError(FileErrorKind::kNotWorkbook, "the document holds no spreadsheet");
  // A missing element anywhere on this path yields an empty string, which leaves the 1904 date
  // system off. Comparing only the start also accepts a value with a time, such as
  // "1904-01-01T00:00:00".
  std::string_view nullDate = spreadsheet.child("table:calculation-settings")
                                  .child("table:null-date")
                                  .attribute("table:date-value")
                                  .as_string();
  book.date1904 = nullDate.starts_with("1904-01-01");
  for (pugi::xml_node table : spreadsheet.children("table:table")) {
    // Tested before the insert, so 4096 tables are accepted and the next one throws.
    if (book.SheetCount() >= kMaxSheets)
      throw FileError(FileErrorKind::kTooLarge, "the document has too many tables");
    std::string name = table.attribute("table:name").as_string();
    // The name has to be looked up before the sheet is inserted, or it would find itself.
    if (name.empty() || book.FindSheet(name)) {
      throw FileError(FileErrorKind::kCorrupt,
                      "table name \"" + name + "\" is empty or used twice");
    }
    ods::ReadTable(table, book.InsertSheet(book.SheetCount(), name), ctx);
  }
  if (book.SheetCount() == 0)
    throw FileError(FileErrorKind::kCorrupt, "the spreadsheet has no tables");
}

pugi::xml_node DocumentRoot(const pugi::xml_document& doc, const char* expected,
                            const std::string& part) {
  pugi::xml_node root = doc.document_element();
  // An empty document has a null root with an empty name, so it fails here as well.
  if (std::strcmp(root.name(), expected) != 0) {
    throw FileError(FileErrorKind::kCorrupt,
                    part + " is not an OpenDocument " + expected + " element");
  }
  return root;
}

std::unique_ptr<Workbook> ReadPackage(std::string bytes, const ZipLimits& limits) {
  ZipReader zip(std::move(bytes), limits);
  std::string mimetype = zip.Has("mimetype") ? zip.Read("mimetype") : "";
  // The whole string must match, so a template type, which only begins with the spreadsheet type,
  // is refused.
  if (mimetype != kSpreadsheetType) {
    throw FileError(FileErrorKind::kNotWorkbook, "the package holds a " +
                                                     (mimetype.empty() ? "unnamed" : mimetype) +
                                                     " document, not a spreadsheet");
  }
  if (!zip.Has("content.xml")) throw FileError(FileErrorKind::kCorrupt, "missing part content.xml");
  pugi::xml_document content, styles;
  ParseXml(content, zip.Read("content.xml"), "content.xml");
  if (zip.Has("styles.xml")) ParseXml(styles, zip.Read("styles.xml"), "styles.xml");
  pugi::xml_node c = DocumentRoot(content, "office:document-content", "content.xml");
  // styles.xml is optional and its root is not checked. Without it this node is null and so are
  // the sections taken from it.
  pugi::xml_node s = styles.document_element();
  Sections sections{{s.child("office:font-face-decls"), c.child("office:font-face-decls")},
                    s.child("office:styles"),
                    s.child("office:automatic-styles"),
                    s.child("office:master-styles"),
                    c.child("office:automatic-styles"),
                    c.child("office:body")};
  // Embedded objects ("./Object 1") keep their content in a folder of that name.
  std::deque<pugi::xml_document> objects;
  auto objectDocument = [&zip, &objects](const std::string& href) {
    std::string folder = href.starts_with("./") ? href.substr(2) : href;
    std::string part = folder + "/content.xml";
    if (folder.empty() || !zip.Has(part)) return pugi::xml_node();
    // A deque does not move its elements when it grows at the end, so root nodes returned for
    // earlier objects stay valid. The lambda borrows zip and objects, which outlive the ReadTables
    // call below.
    ParseXml(objects.emplace_back(), zip.Read(part), part);
    return objects.back().document_element();
  };
  auto book = std::make_unique<Workbook>();
  ReadTables(sections, *book, limits, objectDocument);
  return book;
}

std::unique_ptr<Workbook> ReadFlat(const std::string& bytes, const ZipLimits& limits) {
  pugi::xml_document doc;
  ParseXml(doc, bytes, "the document");
  pugi::xml_node root = DocumentRoot(doc, "office:document", "the document");
  std::string_view mimetype = root.attribute("office:mimetype").as_string();
  if (mimetype != kSpreadsheetType) {
    throw FileError(FileErrorKind::kNotWorkbook,
                    "the document is a " + std::string(mimetype) + " document, not a spreadsheet");
  }
  // A flat document has a single automatic styles section for pages and cells alike, so the
  // content's own slot stays null.
  Sections sections{{root.child("office:font-face-decls"), pugi::xml_node()},
                    root.child("office:styles"),
                    root.child("office:automatic-styles"),
                    root.child("office:master-styles"),
                    pugi::xml_node(),
                    root.child("office:body")};
  auto book = std::make_unique<Workbook>();
  // This makes an empty std::function, which throws std::bad_function_call when called, so code
  // using it has to test it first.
  ReadTables(sections, *book, limits, nullptr);
  return book;
}

}  // namespace

bool LooksLikeOpenDocument(std::string_view head) {
  if (IsZip(head)) {
    // A package names its mimetype in its first entry (stored, so that the type is readable
    // there too); the reader checks the type itself.
    if (head.size() < 30) return false;
    // A zip local header stores the name length in bytes 26 and 27, low byte first, and the name
    // from byte 30: 8 and 0 give 8, the length of "mimetype". The uint8_t casts keep bytes above
    // 127 from turning negative.
    size_t nameLength = size_t(uint8_t(head[26])) | size_t(uint8_t(head[27])) << 8;
    return head.substr(30, nameLength) == "mimetype";
  }
  std::string_view start = head.substr(0, kFlatHeadSearch);
  // The first character after a byte order mark and blanks must open a tag. The root itself may
  // come later, after an XML declaration or comments, as long as it starts within the searched
  // bytes.
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  size_t first = start.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && start[first] == '<' &&
         start.find("<office:document") != std::string_view::npos;
}

std::unique_ptr<Workbook> ReadOpenDocument(std::string bytes, const ZipLimits& limits) {
  // Every zip goes to ReadPackage, whatever its first entry; the mimetype is checked there.
  if (IsZip(bytes)) return ReadPackage(std::move(bytes), limits);
  return ReadFlat(bytes, limits);
}

}  // namespace tabrix::excel
