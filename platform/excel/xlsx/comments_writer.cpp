// Writing comments: the comments part with authors and texts, and the legacy drawing with one
// note shape per comment, which other applications need to show the comments at all.
#include <algorithm>

#include "platform/excel/xlsx/shared_strings_part.h"
#include "platform/excel/xlsx/write_context.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel {
namespace {

// Turns a sheet's comments into two parts that must describe the same cells: one holds authors and
// texts, the other a hidden or visible note shape for each comment. Both walk sheet.comments, and
// WriteCommentsParts names the parts, adds them to the package and hands both names back to its
// caller.
std::string CommentsXml(const Sheet& sheet) {
  std::vector<std::string> authors;
  for (const auto& [ref, c] : sheet.comments) {
    // Authors are listed once, in order of first appearance; the second loop searches the same
    // list, so the position it finds is the authorId.
    if (std::find(authors.begin(), authors.end(), c.author) == authors.end()) authors.push_back(c.author);
  }
  XmlWriter xml;
  xml.Open("comments").Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
  xml.Open("authors");
  for (const std::string& a : authors) xml.Open("author").Text(a).Close();
  xml.Close().Open("commentList");
  for (const auto& [ref, c] : sheet.comments) {
    long long author = std::find(authors.begin(), authors.end(), c.author) - authors.begin();
    xml.Open("comment").Attr("ref", FormatCellRef(ref)).Attr("authorId", author);
    // Without xml:space, a reader may drop spaces at the start or end of the text.
    xml.Open("text").Open("t").Attr("xml:space", "preserve").Text(EncodeEscapes(c.text)).Close().Close();
    xml.Close();
  }
  xml.Close();
  return xml.Finish();
}

std::string VmlXml(const Sheet& sheet, size_t sheetIndex) {
  size_t block = sheetIndex + 1;  // each sheet's shapes get their own id block of 1024
  XmlWriter xml(false);
  xml.Open("xml").Attr("xmlns:v", "urn:schemas-microsoft-com:vml").Attr("xmlns:o", "urn:schemas-microsoft-com:office:office")
      .Attr("xmlns:x", "urn:schemas-microsoft-com:office:excel");
  xml.Open("o:shapelayout").Attr("v:ext", "edit").Open("o:idmap").Attr("v:ext", "edit").Attr("data", std::to_string(block)).Close().Close();
  xml.Open("v:shapetype").Attr("id", "_x0000_t202").Attr("coordsize", "21600,21600").Attr("o:spt", "202")
      .Attr("path", "m,l,21600r21600,l21600,xe");
  xml.Open("v:stroke").Attr("joinstyle", "miter").Close();
  xml.Open("v:path").Attr("gradientshapeok", "t").Attr("o:connecttype", "rect").Close().Close();
  size_t n = 0;
  for (const auto& [ref, c] : sheet.comments) {
    // Counts from 1, so the first shape on sheet index 0 gets id 1 * 1024 + 1 = 1025, and on sheet
    // index 1 it gets 2049.
    ++n;
    std::string style = "position:absolute;margin-left:59.25pt;margin-top:1.5pt;width:108pt;height:59.25pt;z-index:" +
                        std::to_string(n) + (c.visible ? ";visibility:visible" : ";visibility:hidden");
    xml.Open("v:shape").Attr("id", "_x0000_s" + std::to_string(block * 1024 + n)).Attr("type", "#_x0000_t202")
        .Attr("style", style).Attr("fillcolor", "#ffffe1").Attr("o:insetmode", "auto");
    xml.Open("v:fill").Attr("color2", "#ffffe1").Close();
    xml.Open("v:shadow").Attr("on", "t").Attr("color", "black").Attr("obscured", "t").Close();
    xml.Open("v:path").Attr("o:connecttype", "none").Close();
    xml.Open("v:textbox").Attr("style", "mso-direction-alt:auto").Open("div").Attr("style", "text-align:left").Text("").Close().Close();
    // The drawing counts rows and columns from 0, the model from 1.
    uint32_t row = ref.row - 1, col = ref.col - 1;
    // Places the box one column to the right, starting a row above the cell. For B5 (row 4, col 1)
    // this gives "2, 15, 3, 10, 4, 15, 7, 4". In the top row the start stays 0, since row is
    // unsigned and row - 1 would wrap.
    std::string anchor = std::to_string(col + 1) + ", 15, " + std::to_string(row == 0 ? 0 : row - 1) + ", 10, " +
                         std::to_string(col + 3) + ", 15, " + std::to_string(row + 3) + ", 4";
    xml.Open("x:ClientData").Attr("ObjectType", "Note").Leaf("x:MoveWithCells").Leaf("x:SizeWithCells");
    xml.Open("x:Anchor").Text(anchor).Close().Open("x:AutoFill").Text("False").Close();
    xml.Open("x:Row").Text(std::to_string(row)).Close().Open("x:Column").Text(std::to_string(col)).Close();
    // ReadVmlVisibility looks for this element and not at the style, so both must be set from
    // c.visible.
    if (c.visible) xml.Leaf("x:Visible");
    xml.Close().Close();
  }
  return xml.Finish();
}

}  // namespace

// The sheetIndex must differ between sheets, because the shape ids are derived from it.
std::pair<std::string, std::string> WriteCommentsParts(WriteContext& ctx, const Sheet& sheet, size_t sheetIndex) {
  std::string comments = ctx.NewPart("xl/comments", ctx.comments, ".xml");
  ctx.AddPart(comments, ctype::kComments, CommentsXml(sheet));
  std::string vml = ctx.NewPart("xl/drawings/vmlDrawing", ctx.vmlDrawings, ".vml");
  ctx.AddPart(vml, ctype::kVmlDrawing, VmlXml(sheet, sheetIndex));
  return {comments, vml};
}

}  // namespace tabrix::excel
