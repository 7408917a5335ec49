// OfficeArt records: an 8-byte header (version and instance, type, length) and the data; a
// container's data is its children, which for the sheet's drawing run on across the MSODRAWING
// records of its shapes.
#include "platform/excel/xls/xls_drawing_writer.h"

#include <algorithm>
#include <cmath>

#include "platform/excel/model/units.h"
#include "platform/excel/xls/byte_cursor.h"
#include "platform/excel/xls/utf16.h"

namespace tabrix::excel::xls {
namespace {

namespace art {  // record types
inline constexpr uint16_t kDggContainer = 0xF000, kDgContainer = 0xF002, kSpgrContainer = 0xF003;
inline constexpr uint16_t kSpContainer = 0xF004, kDgg = 0xF006, kDg = 0xF008, kSpgr = 0xF009;
inline constexpr uint16_t kSp = 0xF00A, kOpt = 0xF00B, kClientTextbox = 0xF00D,
                          kClientAnchor = 0xF010;
inline constexpr uint16_t kClientData = 0xF011, kSplitMenuColors = 0xF11E;
}  // namespace art

constexpr uint32_t kShapesPerCluster = 1024;
constexpr size_t kMaxNameUnits = 255;  // a name's UTF-16 units, so that a shape fits its record
constexpr uint16_t kTextBoxShape = 202, kHostControlShape = 201;
constexpr uint32_t kGroupFlags = 0x0005;  // a group, the drawing's top one
constexpr uint32_t kShapeFlags = 0x0A00;  // has an anchor and a shape type

std::string Atom(uint16_t type, uint16_t version, uint16_t instance, std::string_view data) {
  ByteWriter b;
  b.U16(version | instance << 4).U16(type).U32(uint32_t(data.size())).Bytes(data);
  return b.Take();
}

// A container's header with the length of children written elsewhere.
std::string ContainerHeader(uint16_t type, size_t length) {
  return Atom(type, 0x0F, 0, {}).substr(0, 4) + [&] {
    ByteWriter b;
    b.U32(uint32_t(length));
    return b.Take();
  }();
}

std::string Container(uint16_t type, std::string_view children) {
  return ContainerHeader(type, children.size()) + std::string(children);
}

// Shape properties: (id, value) pairs, then the data of the complex ones (whose value is the
// length of their data) in their order.
std::string Options(const std::vector<std::pair<uint16_t, uint32_t>>& properties,
                    std::string_view complexData = {}) {
  ByteWriter b;
  for (const auto& [id, value] : properties) b.U16(id).U32(value);
  b.Bytes(complexData);
  return Atom(art::kOpt, 3, uint16_t(properties.size()), b.Str());
}

std::string Sp(uint16_t shapeType, uint32_t id, uint32_t flags) {
  ByteWriter b;
  b.U32(id).U32(flags);
  return Atom(art::kSp, 2, shapeType, b.Str());
}

std::string Anchor(const ClientAnchor& a) {
  ByteWriter b;
  b.U16(0).U16(a.firstCol).U16(a.firstColOffset).U16(a.firstRow).U16(a.firstRowOffset);
  b.U16(a.lastCol).U16(a.lastColOffset).U16(a.lastRow).U16(a.lastRowOffset);
  return Atom(art::kClientAnchor, 0, 0, b.Str());
}

// A note's box: a text box filled in the tooltip colour, with a shadow, hidden unless shown.
std::string NoteProperties(bool hidden) {
  return Options({{0x0080, 0},           // the text's id
                  {0x00BF, 0x00080008},  // text: fit the shape to the text
                  {0x0158, 0},           // connection sites
                  {0x0181, 0x08000050},  // fill colour: the tooltip background
                  {0x0183, 0x08000050},  // fill back colour
                  {0x01BF, 0x00100010},  // filled
                  {0x0201, 0},           // shadow colour: black
                  {0x023F, 0x00030003},  // shadowed
                  {0x03BF, hidden ? 0x00020002u : 0x00020000u}});  // hidden
}

std::string ChartProperties(const std::string& name) {
  std::vector<std::pair<uint16_t, uint32_t>> properties = {
      {0x007F, 0x01040104},   // locked against grouping
      {0x00BF, 0x00080008},   // text: fit the shape to the text
      {0x0181, 0x0800004E},   // fill colour: the window background
      {0x0183, 0x0800004D},   // fill back colour
      {0x01BF, 0x00110010},   // filled, hit-tested
      {0x01C0, 0x0800004D},   // line colour
      {0x01FF, 0x00080008},   // line: none
      {0x023F, 0x00020000}};  // no shadow
  std::string utf16;
  if (!name.empty()) {
    utf16 = Utf16FromUtf8(name).substr(0, kMaxNameUnits * 2);
    bool cutInPair = utf16.size() >= 2 && (uint8_t(utf16[utf16.size() - 1]) & 0xFC) == 0xD8;
    if (cutInPair) utf16.resize(utf16.size() - 2);  // no half of a surrogate pair
    utf16 += std::string(2, '\0');
    properties.push_back({0x8380, uint32_t(utf16.size())});  // the name, a complex property
  }
  properties.push_back({0x03BF, 0x00080000});  // printed
  return Options(properties, utf16);
}

double ColumnPoints(const Sheet& sheet, uint32_t col) {
  return sheet.ColumnHidden(col) ? 0 : ColumnWidthPoints(sheet.ColumnWidth(col));
}

double RowPoints(const Sheet& sheet, uint32_t row) {
  return sheet.RowHidden(row) ? 0 : sheet.RowHeight(row);
}

// The cell (1-based) and the part of it in units (1024 or 256 to a cell) where a distance in
// points from the edge of cell first ends; the last cell when the distance runs past it.
std::pair<uint32_t, uint16_t> Reach(double (*size)(const Sheet&, uint32_t), const Sheet& sheet,
                                    uint32_t first, double points, uint32_t last, uint16_t units) {
  uint32_t at = first;
  while (at < last && points >= size(sheet, at)) {
    points -= size(sheet, at);
    ++at;
  }
  double cell = size(sheet, at);
  double part = cell > 0 ? std::min(points / cell, 1.0) : 0;
  return {at, uint16_t(std::lround(part * units))};
}

}  // namespace

SheetDrawingRecords WriteSheetDrawing(const DrawingCluster& drawingInfo,
                                      const std::vector<DrawingShape>& shapes) {
  uint32_t base = drawingInfo.FirstShapeId();
  std::vector<std::string> heads, tails;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const DrawingShape& s = shapes[i];
    bool note = s.kind == DrawingShape::Kind::kNote;
    uint32_t id = base + 1 + uint32_t(i);
    std::string head = Sp(note ? kTextBoxShape : kHostControlShape, id, kShapeFlags) +
                       (note ? NoteProperties(s.hidden) : ChartProperties(s.name)) +
                       Anchor(s.anchor) + Atom(art::kClientData, 0, 0, {});
    std::string tail = note ? Atom(art::kClientTextbox, 0, 0, {}) : std::string();
    heads.push_back(ContainerHeader(art::kSpContainer, head.size() + tail.size()) + head);
    tails.push_back(tail);
  }
  ByteWriter spgr;
  spgr.Zeros(16);
  std::string group =
      Container(art::kSpContainer, Atom(art::kSpgr, 1, 0, spgr.Str()) + Sp(0, base, kGroupFlags));
  size_t shapesLength = group.size();
  for (size_t i = 0; i < heads.size(); ++i) shapesLength += heads[i].size() + tails[i].size();
  ByteWriter dg;
  dg.U32(uint32_t(shapes.size() + 1)).U32(base + uint32_t(shapes.size()));
  std::string dgAtom = Atom(art::kDg, 0, uint16_t(drawingInfo.drawingId), dg.Str());
  std::string spgrHeader = ContainerHeader(art::kSpgrContainer, shapesLength);
  std::string opening =
      ContainerHeader(art::kDgContainer, dgAtom.size() + spgrHeader.size() + shapesLength) +
      dgAtom + spgrHeader + group;
  SheetDrawingRecords out;
  for (size_t i = 0; i < heads.size(); ++i) {
    out.shapes.push_back(i == 0 ? opening + heads[i] : heads[i]);
    out.textBoxes.push_back(tails[i]);
  }
  return out;
}

std::string WriteDrawingGroup(const std::vector<DrawingCluster>& drawings) {
  uint32_t maxId = 0, saved = 0, clusterCount = 0;
  ByteWriter clusters;
  for (const DrawingCluster& d : drawings) {
    maxId = std::max(maxId, d.FirstShapeId() + d.shapes);
    saved += d.shapes;
    for (uint32_t c = 0; c < d.Clusters(); ++c) {
      clusters.U32(d.drawingId).U32(std::min(d.shapes - c * kShapesPerCluster, kShapesPerCluster));
      ++clusterCount;
    }
  }
  ByteWriter dgg;
  dgg.U32(maxId).U32(clusterCount + 1).U32(saved).U32(uint32_t(drawings.size()));
  dgg.Bytes(clusters.Str());
  ByteWriter colours;
  colours.U32(0x0800000D).U32(0x0800000C).U32(0x08000017).U32(0x100000F7);
  std::string children =
      Atom(art::kDgg, 0, 0, dgg.Str()) +
      Options({{0x00BF, 0x00080008}, {0x0181, 0x08000009}, {0x01C0, 0x08000040}}) +
      Atom(art::kSplitMenuColors, 0, 4, colours.Str());
  return Container(art::kDggContainer, children);
}

ClientAnchor NoteAnchor(CellRef cell) {
  constexpr uint16_t kLastCol = 255;
  ClientAnchor a;
  a.firstCol = uint16_t(std::min<uint32_t>(cell.col, kLastCol));
  a.firstColOffset = 15;
  a.firstRow = uint16_t(cell.row > 1 ? cell.row - 2 : 0);
  a.firstRowOffset = 10;
  a.lastCol = uint16_t(std::min<uint32_t>(cell.col + 2, kLastCol));
  a.lastColOffset = 15;
  a.lastRow = uint16_t(std::min<uint32_t>(a.firstRow + 4u, 65535));
  a.lastRowOffset = 4;
  return a;
}

ClientAnchor ChartClientAnchor(const ChartAnchor& anchor, const Sheet& sheet) {
  constexpr uint32_t kColumns = 256, kRows = 65536;
  auto points = [](int64_t emu) { return EmuToPoints(double(std::max<int64_t>(emu, 0))); };
  bool absolute = anchor.kind == ChartAnchor::Kind::kAbsolute;
  uint32_t col = absolute ? 1 : std::min(anchor.fromCol + 1, kColumns);
  uint32_t row = absolute ? 1 : std::min(anchor.fromRow + 1, kRows);
  auto [c1, dx1] = Reach(ColumnPoints, sheet, col,
                         points(absolute ? anchor.x : anchor.fromColOffset), kColumns, 1024);
  auto [r1, dy1] =
      Reach(RowPoints, sheet, row, points(absolute ? anchor.y : anchor.fromRowOffset), kRows, 256);
  std::pair<uint32_t, uint16_t> c2, r2;
  if (anchor.kind == ChartAnchor::Kind::kTwoCell) {
    c2 = Reach(ColumnPoints, sheet, std::min(anchor.toCol + 1, kColumns),
               points(anchor.toColOffset), kColumns, 1024);
    r2 = Reach(RowPoints, sheet, std::min(anchor.toRow + 1, kRows), points(anchor.toRowOffset),
               kRows, 256);
  } else {  // the frame's size decides where it ends
    c2 = Reach(ColumnPoints, sheet, c1,
               dx1 / 1024.0 * ColumnPoints(sheet, c1) + points(anchor.width), kColumns, 1024);
    r2 = Reach(RowPoints, sheet, r1, dy1 / 256.0 * RowPoints(sheet, r1) + points(anchor.height),
               kRows, 256);
  }
  ClientAnchor a;
  a.firstCol = uint16_t(c1 - 1);
  a.firstColOffset = dx1;
  a.firstRow = uint16_t(r1 - 1);
  a.firstRowOffset = dy1;
  a.lastCol = uint16_t(c2.first - 1);
  a.lastColOffset = c2.second;
  a.lastRow = uint16_t(r2.first - 1);
  a.lastRowOffset = r2.second;
  return a;
}

}  // namespace tabrix::excel::xls
