// Borders of a range and one Border. Borders.Count is 6 and Item(1 ... 6) are the left,
// right, top and bottom edges and the two diagonals; Item also takes the application's
// border indexes (xlEdgeLeft 7 ... xlInsideHorizontal 12, xlDiagonalDown 5, xlDiagonalUp 6).
// An edge shared by two cells is drawn when either cell draws it.
#include "platform/excel/object_model/enums.h"
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/excel/object_model/range_cells.h"

namespace tabrix::excel::om {
namespace {

// Translates a border of a range into edges of single cells and reads or changes them in the cell
// formats. Borders.Item yields a Border for one edge, while the collection's own LineStyle, Weight
// and Color pass through a Border that covers six. A Border expands its edges with EdgesOf, and
// both Read and Write start from ShownEdge, which settles what two neighbouring cells show on
// their common line. Write then stores the result on one cell and clears the other's side, so that
// a single cell decides.
enum class Edge { kLeft, kRight, kTop, kBottom, kDiagonalDown, kDiagonalUp, kInsideVertical, kInsideHorizontal };

// Items 1 to 4 and the application's indexes 7 to 10 order the sides differently: right is 2 but
// 10, top is 3 but 8, bottom is 4 but 9. The negative values are a third way to name the same four
// sides.
std::optional<Edge> EdgeOfIndex(long index) {
  switch (index) {
    case 1: case 7: case -4131: return Edge::kLeft;
    case 2: case 10: case -4152: return Edge::kRight;
    case 3: case 8: case -4160: return Edge::kTop;
    case 4: case 9: case -4107: return Edge::kBottom;
    case 5: return Edge::kDiagonalDown;
    case 6: return Edge::kDiagonalUp;
    case 11: return Edge::kInsideVertical;
    case 12: return Edge::kInsideHorizontal;
    default: return std::nullopt;
  }
}

// The edge of one cell that a border of the range consists of, with the neighbour that shares it.
struct CellEdge {
  CellRef cell;
  Edge edge;  // left, right, top, bottom or a diagonal
};

// Each area gets its own outline and inside lines. For B2:C3, the left edge gives the left sides
// of B2 and B3, and the inside vertical gives the right sides of B2 and B3. A single cell has no
// inside lines, so the result is empty for them.
std::vector<CellEdge> EdgesOf(const std::vector<Area>& areas, Edge edge) {
  std::vector<CellEdge> edges;
  for (const Area& a : areas) {
    ForEachCell({a}, [&](CellRef c) {
      switch (edge) {
        case Edge::kLeft: if (c.col == a.first.col) edges.push_back({c, Edge::kLeft}); break;
        case Edge::kRight: if (c.col == a.last.col) edges.push_back({c, Edge::kRight}); break;
        case Edge::kTop: if (c.row == a.first.row) edges.push_back({c, Edge::kTop}); break;
        case Edge::kBottom: if (c.row == a.last.row) edges.push_back({c, Edge::kBottom}); break;
        // An inside line is assigned to the cell on its left or above it; the last column and row
        // are skipped because their outer sides belong to the outline.
        case Edge::kInsideVertical: if (c.col < a.last.col) edges.push_back({c, Edge::kRight}); break;
        case Edge::kInsideHorizontal: if (c.row < a.last.row) edges.push_back({c, Edge::kBottom}); break;
        // Diagonals cross each cell of the area, not the area as a whole.
        default: edges.push_back({c, edge}); break;
      }
    });
  }
  return edges;
}

// Both diagonals share one field; their directions are separate flags in Borders. The inside edges
// must not be passed here, and EdgesOf has already turned them into right and bottom.
BorderEdge* EdgeField(Borders& b, Edge edge) {
  switch (edge) {
    case Edge::kLeft: return &b.left;
    case Edge::kRight: return &b.right;
    case Edge::kTop: return &b.top;
    case Edge::kBottom: return &b.bottom;
    default: return &b.diagonal;
  }
}

// Gives the cell across the edge and, in opposite, the side on which it touches: the right of B2
// is the left of C2. There is no neighbour beyond the rim of the grid or for a diagonal, and for a
// diagonal opposite is left untouched.
std::optional<CellRef> Neighbour(CellRef c, Edge edge, Edge* opposite) {
  switch (edge) {
    case Edge::kLeft: *opposite = Edge::kRight; if (c.col > 1) return CellRef{c.row, c.col - 1}; break;
    case Edge::kRight: *opposite = Edge::kLeft; if (c.col < kGridColumns) return CellRef{c.row, c.col + 1}; break;
    case Edge::kTop: *opposite = Edge::kBottom; if (c.row > 1) return CellRef{c.row - 1, c.col}; break;
    case Edge::kBottom: *opposite = Edge::kTop; if (c.row < kGridRows) return CellRef{c.row + 1, c.col}; break;
    default: break;
  }
  return std::nullopt;
}

BorderEdge ShownEdge(const Workbook& book, const Sheet& sheet, const CellEdge& e) {
  Borders own = book.styles.At(EffectiveStyle(sheet, e.cell)).borders;
  if (e.edge == Edge::kDiagonalDown || e.edge == Edge::kDiagonalUp) {
    // The stored diagonal counts only in directions whose flag is set; otherwise an empty edge is
    // reported.
    bool drawn = e.edge == Edge::kDiagonalDown ? own.diagonalDown : own.diagonalUp;
    return drawn ? own.diagonal : BorderEdge{};
  }
  BorderEdge mine = *EdgeField(own, e.edge);
  // The cell's own line wins when both cells draw the edge; the neighbour is asked only when this
  // side is empty.
  if (mine.style != BorderStyle::kNone) return mine;
  Edge opposite{};
  auto next = Neighbour(e.cell, e.edge, &opposite);
  if (!next) return mine;
  Borders theirs = book.styles.At(EffectiveStyle(sheet, *next)).borders;
  return *EdgeField(theirs, opposite);
}

// One or more edges of a range handled as a single border. Its properties differ only in the
// function they pass to Read or Write.
class BorderObject : public Object<BorderObject> {
 public:
  static constexpr const char* s_szTypeName = "Border";
  static std::span<const CDispMember<BorderObject>> GetMemberTable();
  BorderObject(std::shared_ptr<Instance> app, RangeRef range, std::vector<Edge> edges)
      : Object(std::move(app)), range_(std::move(range)), edges_(std::move(edges)) {}

  VARIANT Read(const std::function<VARIANT(const BorderEdge&)>& property) {
    const Workbook& book = range_.sheet.Model();
    const Sheet& sheet = range_.sheet.Get();
    VARIANT result;
    bool first = true;
    for (Edge edge : edges_) {
      for (const CellEdge& e : EdgesOf(range_.areas, edge)) {
        VARIANT value = property(ShownEdge(book, sheet, e));
        if (first) result = std::move(value), first = false;
        else if (!SameValue(result, value)) return VARIANT::Null();
      }
    }
    // With no edge to look at, such as the inside line of a single cell, the answer is that of an
    // undrawn border.
    return first ? property(BorderEdge{}) : result;
  }
  void Write(const std::function<void(BorderEdge&)>& change) {
    Workbook& book = range_.sheet.Model();
    Sheet& sheet = range_.sheet.Get();
    for (Edge edge : edges_) {
      for (const CellEdge& e : EdgesOf(range_.areas, edge)) {
        // The change must start from what is shown, not from this cell's own field. If only the
        // neighbour draws the line, setting its colour would otherwise lose the line style, since
        // the neighbour's side is cleared below.
        BorderEdge shown = ShownEdge(book, sheet, e);
        // Cells are updated one by one because each edge may start from a different style.
        UpdateFormats(book, sheet, {Area{e.cell, e.cell}}, [&](CellFormat& f) {
          BorderEdge* field = EdgeField(f.borders, e.edge);
          *field = shown;
          change(*field);
          // The flag follows the style, because ShownEdge reports a diagonal as undrawn while its
          // flag is off.
          if (e.edge == Edge::kDiagonalDown) f.borders.diagonalDown = field->style != BorderStyle::kNone;
          if (e.edge == Edge::kDiagonalUp) f.borders.diagonalUp = field->style != BorderStyle::kNone;
        });
        // The neighbour's side of a shared edge no longer decides what is shown.
        Edge opposite{};
        auto next = Neighbour(e.cell, e.edge, &opposite);
        // Only a neighbour that is stored in the sheet has its side cleared.
        if (next && sheet.cells.Find(*next) != nullptr) {
          UpdateFormats(book, sheet, {Area{*next, *next}}, [&](CellFormat& f) { *EdgeField(f.borders, opposite) = {}; });
        }
      }
    }
    range_.sheet.book->saved = false;
  }

 private:
  VARIANT GetLineStyle(CDispParams&) { return Read([](const BorderEdge& e) { return Long(LineStyleValue(e.style)); }); }
  void PutLineStyle(CDispParams&, const VARIANT& v) {
    long lineStyle = ValueLong(v);
    Write([&](BorderEdge& e) {
      // The model keeps line style and weight as one BorderStyle, so changing one means combining
      // it with the current other. An undrawn edge has no weight to keep and is taken as thin.
      long weight = e.style == BorderStyle::kNone ? xlThin : WeightValue(e.style);
      auto style = BorderStyleFrom(lineStyle, weight);
      if (!style) Fail("Border.LineStyle: unknown line style " + std::to_string(lineStyle));
      e.style = *style;
    });
  }
  VARIANT GetWeight(CDispParams&) { return Read([](const BorderEdge& e) { return Long(WeightValue(e.style)); }); }
  void PutWeight(CDispParams&, const VARIANT& v) {
    long weight = ValueLong(v);
    Write([&](BorderEdge& e) {
      // The counterpart of PutLineStyle: giving a weight to an undrawn edge makes it a continuous
      // line.
      long lineStyle = e.style == BorderStyle::kNone ? xlContinuous : LineStyleValue(e.style);
      auto style = BorderStyleFrom(lineStyle, weight);
      if (!style) Fail("Border.Weight: unknown weight " + std::to_string(weight));
      e.style = *style;
    });
  }
  VARIANT GetColor(CDispParams&) { return Read([](const BorderEdge& e) { return Double(FontColourValue(e.colour)); }); }
  void PutColor(CDispParams&, const VARIANT& v) {
    // The number holds red in its lowest byte, so 255 is pure red.
    Colour colour = Colour::Rgb(FromBgr(uint32_t(ValueDouble(v))));
    Write([&](BorderEdge& e) {
      // A colour means nothing on an undrawn edge, so setting one also draws a thin line.
      if (e.style == BorderStyle::kNone) e.style = BorderStyle::kThin;
      e.colour = colour;
    });
  }

  RangeRef range_;
  std::vector<Edge> edges_;
};

std::span<const CDispMember<BorderObject>> BorderObject::GetMemberTable() {
  using B = BorderObject;
  static const CDispMember<B> kMembers[] = {
      {"LineStyle", &B::GetLineStyle, &B::PutLineStyle, nullptr},
      {"Weight", &B::GetWeight, &B::PutWeight, nullptr},
      {"Color", &B::GetColor, &B::PutColor, nullptr},
  };
  return kMembers;
}

// Diagonals are left out, so they neither change when the whole collection is set nor make its
// properties read as mixed.
const std::vector<Edge> kAroundAndInside = {Edge::kLeft, Edge::kRight, Edge::kTop, Edge::kBottom,
                                            Edge::kInsideVertical, Edge::kInsideHorizontal};

class BordersObject : public Object<BordersObject> {
 public:
  static constexpr const char* s_szTypeName = "Borders";
  static std::span<const CDispMember<BordersObject>> GetMemberTable();
  BordersObject(std::shared_ptr<Instance> app, RangeRef range) : Object(std::move(app)), range_(std::move(range)) {}

 private:
  // Counts the four sides and two diagonals; the inside lines are still reachable through Item
  // with 11 and 12.
  VARIANT GetCount(CDispParams&) { return Long(6); }
  VARIANT Item(CDispParams& args) {
    long index = args.GetI4(1);
    auto edge = EdgeOfIndex(index);
    if (!edge) Fail("Borders.Item: unknown border index " + std::to_string(index), DISP_E_BADINDEX);
    return DispatchOf(CreateComObject<BorderObject>(instance_, range_, std::vector<Edge>{*edge}));
  }
  // LineStyle, Weight and Color of the collection apply to every edge and inside line.
  VARIANT Forward(const char* member, WORD flags, const VARIANT* value) {
    // Calls a temporary Border by member name, so the collection follows the same rules as a
    // single edge. The name must match an entry in the Border's member table.
    auto all = CreateComObject<BorderObject>(instance_, range_, kAroundAndInside);
    // A null value marks a read, which passes no arguments; a write passes exactly one.
    return all->Invoke(member, flags, value == nullptr ? std::span<const VARIANT>() : std::span<const VARIANT>(value, 1));
  }
  VARIANT GetLineStyle(CDispParams&) { return Forward("LineStyle", DISPATCH_PROPERTYGET, nullptr); }
  void PutLineStyle(CDispParams&, const VARIANT& v) { Forward("LineStyle", DISPATCH_PROPERTYPUT, &v); }
  VARIANT GetWeight(CDispParams&) { return Forward("Weight", DISPATCH_PROPERTYGET, nullptr); }
  void PutWeight(CDispParams&, const VARIANT& v) { Forward("Weight", DISPATCH_PROPERTYPUT, &v); }
  VARIANT GetColor(CDispParams&) { return Forward("Color", DISPATCH_PROPERTYGET, nullptr); }
  void PutColor(CDispParams&, const VARIANT& v) { Forward("Color", DISPATCH_PROPERTYPUT, &v); }

  RangeRef range_;
};

std::span<const CDispMember<BordersObject>> BordersObject::GetMemberTable() {
  using B = BordersObject;
  static const CDispMember<B> kMembers[] = {
      {"Count", &B::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &B::Item},
      {"LineStyle", &B::GetLineStyle, &B::PutLineStyle, nullptr},
      {"Weight", &B::GetWeight, &B::PutWeight, nullptr},
      {"Color", &B::GetColor, &B::PutColor, nullptr},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewBorders(const Instance_& app, RangeRef range) {
  return CreateComObject<BordersObject>(app, std::move(range));
}

}  // namespace tabrix::excel::om
