// Reading comments: the comments part gives authors and texts; the legacy drawing says which
// comments are shown permanently.
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/read_context.h"
#include "platform/excel/xlsx/xml_read.h"

namespace tabrix::excel {

// Loads a sheet's comments in two passes that share sheet.comments, a map keyed by cell. The
// comments part creates the entries with author and text; the legacy drawing then only switches
// visibility on entries it finds, so ReadVmlVisibility has an effect only after ReadCommentsPart
// has run for the same sheet.
void ReadCommentsPart(ReadContext& ctx, const std::string& part, Sheet& sheet) {
  pugi::xml_document doc;
  ParseXml(doc, ctx.ReadPart(part), part);
  pugi::xml_node root = RootElement(doc, "comments", part);
  std::vector<std::string> authors;
  for (pugi::xml_node a : Child(root, "authors").children()) {
    // An empty author still takes a slot, because authorId is a position in this list.
    if (LocalName(a) == "author") authors.emplace_back(a.text().get());
  }
  for (pugi::xml_node c : Child(root, "commentList").children()) {
    if (LocalName(c) != "comment") continue;
    auto ref = ParseCellRef(AttrText(c, "ref"));
    if (!ref) throw FileError(FileErrorKind::kCorrupt, part + ": comment reference \"" + AttrText(c, "ref") + "\" lies outside the sheet");
    Comment comment;
    // A missing or out-of-range authorId leaves the author unset instead of failing the file.
    long long author = AttrInt(c, "authorId").value_or(-1);
    if (author >= 0 && size_t(author) < authors.size()) comment.author = authors[size_t(author)];
    comment.text = ReadStringItem(Child(c, "text"), ctx.colours, Font{}).text;
    // A second comment for the same cell replaces the first.
    sheet.comments[*ref] = std::move(comment);
  }
}

void ReadVmlVisibility(ReadContext& ctx, const std::string& part, Sheet& sheet) {
  if (!ctx.zip.Has(part)) return;
  pugi::xml_document doc;
  std::string text = ctx.ReadPart(part);
  // Legacy drawings are often not well-formed XML; what cannot be read only loses visibility.
  if (!doc.load_buffer(text.data(), text.size())) return;
  for (pugi::xpath_node found : doc.select_nodes("//*[local-name()='ClientData']")) {
    pugi::xml_node data = found.node();
    if (AttrText(data, "ObjectType") != "Note") continue;
    long long row = std::strtoll(Child(data, "Row").text().get(), nullptr, 10);
    long long col = std::strtoll(Child(data, "Column").text().get(), nullptr, 10);
    // Row and Column count from 0 and CellRef from 1, so row 4, column 1 finds B5.
    auto it = sheet.comments.find(CellRef{uint32_t(row + 1), uint32_t(col + 1)});
    if (it != sheet.comments.end()) it->second.visible = bool(Child(data, "Visible"));
  }
}

}  // namespace tabrix::excel
