// Font and Interior of a range, and its Areas collection. Each property reads one value over
// the range (Null when the cells disagree) and writes every cell; colours are 0x00BBGGRR
// doubles.
#include "platform/excel/object_model/enums.h"
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/excel/object_model/range_cells.h"

namespace tabrix::excel::om {
namespace {

// Lets automation clients read and change the fonts, fills and areas of a range. FormatObject
// keeps the range and offers two routes: Read reduces a property of every cell format to one
// value, and Write edits every format and then marks the book unsaved. InteriorObject uses these
// routes as they are, while FontObject wraps them so that the fonts inside rich text take part
// too. Setters convert and check the incoming value before they write, so a rejected value leaves
// the cells as they were. The functions at the end create the objects, each with its own RangeRef.
template <class T>
class FormatObject : public Object<T> {
 protected:
  FormatObject(std::shared_ptr<Instance> app, RangeRef range) : Object<T>(std::move(app)), range_(std::move(range)) {}
  VARIANT Read(const std::function<VARIANT(const CellFormat&)>& property) {
    return CommonValue(range_.sheet.Model(), range_.sheet.Get(), range_.areas, property);
  }
  // The book is marked unsaved after the update, even when change leaves every format as it was,
  // as PutPatternColor can.
  void Write(const std::function<void(CellFormat&)>& change) {
    UpdateFormats(range_.sheet.Model(), range_.sheet.Get(), range_.areas, change);
    range_.sheet.book->saved = false;
  }
  RangeRef range_;
};

class FontObject : public FormatObject<FontObject> {
 public:
  static constexpr const char* s_szTypeName = "Font";
  static std::span<const CDispMember<FontObject>> GetMemberTable();
  FontObject(std::shared_ptr<Instance> app, RangeRef range) : FormatObject(std::move(app), std::move(range)) {}

 private:
  // A font property reads the characters' fonts, rich text included, and changes them all.
  VARIANT ReadFont(const std::function<VARIANT(const Font&)>& property) {
    return CommonFontValue(range_.sheet.Model(), range_.sheet.Get(), range_.areas, property);
  }
  // Both steps are needed: Write reaches the font of each cell format, which plain text and runs
  // without a font show, and UpdateRunFonts reaches the fonts that runs carry themselves. With the
  // first alone, a rich-text cell would keep its old look in some characters and the next read
  // could give Null. The same change runs on many fonts, so it must depend only on the font it is
  // given.
  void WriteFont(const std::function<void(Font&)>& change) {
    Write([&](CellFormat& f) { change(f.font); });
    UpdateRunFonts(range_.sheet.Get(), range_.areas, change);
  }
  VARIANT GetName(CDispParams&) { return ReadFont([](const Font& f) { return Text(f.name); }); }
  void PutName(CDispParams&, const VARIANT& v) {
    std::string name = ValueText(v);
    WriteFont([&](Font& f) { f.name = name; });
  }
  VARIANT GetSize(CDispParams&) { return ReadFont([](const Font& f) { return Double(f.size); }); }
  void PutSize(CDispParams&, const VARIANT& v) {
    double size = ValueDouble(v);
    // Both limits are allowed: 1 and 409 pass, 0.5 and 410 fail before any cell is touched.
    if (size < 1 || size > 409) Fail("Font.Size must lie between 1 and 409");
    WriteFont([&](Font& f) { f.size = size; });
  }
  VARIANT GetBold(CDispParams&) { return ReadFont([](const Font& f) { return Bool(f.bold); }); }
  void PutBold(CDispParams&, const VARIANT& v) {
    bool b = ValueBool(v);
    WriteFont([&](Font& f) { f.bold = b; });
  }
  VARIANT GetItalic(CDispParams&) { return ReadFont([](const Font& f) { return Bool(f.italic); }); }
  void PutItalic(CDispParams&, const VARIANT& v) {
    bool b = ValueBool(v);
    WriteFont([&](Font& f) { f.italic = b; });
  }
  VARIANT GetStrikethrough(CDispParams&) { return ReadFont([](const Font& f) { return Bool(f.strike); }); }
  void PutStrikethrough(CDispParams&, const VARIANT& v) {
    bool b = ValueBool(v);
    WriteFont([&](Font& f) { f.strike = b; });
  }
  VARIANT GetSubscript(CDispParams&) {
    return ReadFont([](const Font& f) { return Bool(f.position == VerticalPosition::kSubscript); });
  }
  void PutSubscript(CDispParams&, const VARIANT& v) { SetPosition(ValueBool(v), VerticalPosition::kSubscript); }
  VARIANT GetSuperscript(CDispParams&) {
    return ReadFont([](const Font& f) { return Bool(f.position == VerticalPosition::kSuperscript); });
  }
  void PutSuperscript(CDispParams&, const VARIANT& v) { SetPosition(ValueBool(v), VerticalPosition::kSuperscript); }
  // Subscript and superscript share one field, so turning one on replaces the other. Turning one
  // off acts only on fonts that have that very position: Subscript = False leaves a superscript
  // font alone and puts a subscript font back on the baseline.
  void SetPosition(bool on, VerticalPosition position) {
    WriteFont([&](Font& f) {
      if (on) f.position = position;
      else if (f.position == position) f.position = VerticalPosition::kBaseline;
    });
  }
  VARIANT GetUnderline(CDispParams&) {
    return ReadFont([](const Font& f) { return Long(UnderlineValue(f.underline)); });
  }
  void PutUnderline(CDispParams&, const VARIANT& v) {
    // A boolean is handled before the numeric reading, because True and False stand for styles
    // here: True becomes 2 and False becomes xlNone. Other types go through ValueLong and must be
    // a style that UnderlineFrom knows.
    long value = v.Type() == VT_BOOL ? (v.GetBool() ? 2 : xlNone) : ValueLong(v);
    auto u = UnderlineFrom(value);
    if (!u) Fail("Font.Underline: unknown style " + std::to_string(value));
    WriteFont([&](Font& f) { f.underline = *u; });
  }
  VARIANT GetColor(CDispParams&) { return ReadFont([](const Font& f) { return Double(FontColourValue(f.colour)); }); }
  void PutColor(CDispParams&, const VARIANT& v) {
    // Automation colours carry red in the low byte, so 255 (0x0000FF) means red and is stored as
    // RGB 0xFF0000. The result is an explicit colour, which replaces an automatic one.
    Colour colour = Colour::Rgb(FromBgr(uint32_t(ValueDouble(v))));
    WriteFont([&](Font& f) { f.colour = colour; });
  }
};

// The slots of an entry are name, getter, setter and method; a null slot means that the member
// can't be used that way. The table is static because the returned span only points at it.
std::span<const CDispMember<FontObject>> FontObject::GetMemberTable() {
  using F = FontObject;
  static const CDispMember<F> kMembers[] = {
      {"Name", &F::GetName, &F::PutName, nullptr},
      {"Size", &F::GetSize, &F::PutSize, nullptr},
      {"Bold", &F::GetBold, &F::PutBold, nullptr},
      {"Italic", &F::GetItalic, &F::PutItalic, nullptr},
      {"Strikethrough", &F::GetStrikethrough, &F::PutStrikethrough, nullptr},
      {"Subscript", &F::GetSubscript, &F::PutSubscript, nullptr},
      {"Superscript", &F::GetSuperscript, &F::PutSuperscript, nullptr},
      {"Underline", &F::GetUnderline, &F::PutUnderline, nullptr},
      {"Color", &F::GetColor, &F::PutColor, nullptr},
  };
  return kMembers;
}

// The cell colour: the foreground of a solid fill, the background behind other patterns,
// white when there is no fill.
double InteriorColour(const Fill& fill) {
  if (fill.pattern == Pattern::kNone) return 0xFFFFFF;
  // PutColor writes to the same side of the fill that is picked here, so a colour that was set
  // reads back unchanged. The two must be changed together.
  const Colour& c = fill.pattern == Pattern::kSolid ? fill.foreground : fill.background;
  return c.automatic ? 0xFFFFFF : ToBgr(c.rgb);
}

// The colour of the pattern's own lines or dots. A solid fill gives 0 (black) because its
// foreground is already reported as the cell colour; an automatic foreground gives 0 too.
double PatternColour(const Fill& fill) {
  if (fill.pattern == Pattern::kNone || fill.pattern == Pattern::kSolid || fill.foreground.automatic) return 0;
  return ToBgr(fill.foreground.rgb);
}

class InteriorObject : public FormatObject<InteriorObject> {
 public:
  static constexpr const char* s_szTypeName = "Interior";
  static std::span<const CDispMember<InteriorObject>> GetMemberTable();
  InteriorObject(std::shared_ptr<Instance> app, RangeRef range) : FormatObject(std::move(app), std::move(range)) {}

 private:
  VARIANT GetColor(CDispParams&) { return Read([](const CellFormat& f) { return Double(InteriorColour(f.fill)); }); }
  void PutColor(CDispParams&, const VARIANT& v) {
    Colour colour = Colour::Rgb(FromBgr(uint32_t(ValueDouble(v))));
    Write([&](CellFormat& f) {
      // Setting a colour on a cell without a fill makes the fill solid, as the colour would not
      // show otherwise. Under another pattern the cell colour is the background, so the pattern
      // and its own colour stay.
      if (f.fill.pattern == Pattern::kNone || f.fill.pattern == Pattern::kSolid) {
        f.fill.pattern = Pattern::kSolid;
        f.fill.foreground = colour;
      } else {
        f.fill.background = colour;
      }
    });
  }
  VARIANT GetPattern(CDispParams&) { return Read([](const CellFormat& f) { return Long(PatternValue(f.fill.pattern)); }); }
  void PutPattern(CDispParams&, const VARIANT& v) {
    auto pattern = PatternFrom(ValueLong(v));
    if (!pattern) Fail("Interior.Pattern: unknown pattern " + std::to_string(ValueLong(v)));
    // Keeps the cell colour while the pattern changes, since a solid fill stores it in the
    // foreground and other patterns in the background. A solid red fill given a hatch gets a red
    // background and an automatic foreground; made solid again, it takes red back from the
    // background.
    Write([&](CellFormat& f) {
      if (f.fill.pattern == Pattern::kSolid && *pattern != Pattern::kSolid) {
        // The cell colour moves behind the pattern.
        f.fill.background = f.fill.foreground;
        f.fill.foreground = Colour::Auto();
      } else if (f.fill.pattern != Pattern::kSolid && f.fill.pattern != Pattern::kNone && *pattern == Pattern::kSolid) {
        f.fill.foreground = f.fill.background;
      }
      // The old pattern is overwritten only now because the branches above choose by it.
      f.fill.pattern = *pattern;
      // Removing the pattern resets the colours as well, so a pattern set later starts from a
      // default fill and not from the earlier colours.
      if (*pattern == Pattern::kNone) f.fill = Fill();
    });
  }
  VARIANT GetPatternColor(CDispParams&) { return Read([](const CellFormat& f) { return Double(PatternColour(f.fill)); }); }
  void PutPatternColor(CDispParams&, const VARIANT& v) {
    Colour colour = Colour::Rgb(FromBgr(uint32_t(ValueDouble(v))));
    Write([&](CellFormat& f) {
      // A solid fill keeps the cell colour in its foreground, so writing there would recolour the
      // cell. The call does nothing for such cells and for cells without a fill; a caller has to
      // set Pattern before PatternColor.
      if (f.fill.pattern == Pattern::kSolid || f.fill.pattern == Pattern::kNone) return;
      f.fill.foreground = colour;
    });
  }
  VARIANT GetColorIndex(CDispParams&) {
    // Tells only whether there is a fill: xlNone without one, 0 with one of whatever colour. A
    // range with both kinds of cell reads as Null.
    return Read([](const CellFormat& f) { return Long(f.fill.pattern == Pattern::kNone ? xlNone : 0); });
  }
  void PutColorIndex(CDispParams&, const VARIANT& v) {
    if (ValueLong(v) != xlNone) Fail("Interior.ColorIndex: only xlNone is supported; set Color instead");
    Write([](CellFormat& f) { f.fill = Fill(); });
  }
};

std::span<const CDispMember<InteriorObject>> InteriorObject::GetMemberTable() {
  using I = InteriorObject;
  static const CDispMember<I> kMembers[] = {
      {"Color", &I::GetColor, &I::PutColor, nullptr},
      {"Pattern", &I::GetPattern, &I::PutPattern, nullptr},
      {"PatternColor", &I::GetPatternColor, &I::PutPatternColor, nullptr},
      {"ColorIndex", &I::GetColorIndex, &I::PutColorIndex, nullptr},
  };
  return kMembers;
}

// The rectangles of a range as a collection, in the order in which the range holds them.
class Areas : public Object<Areas> {
 public:
  static constexpr const char* s_szTypeName = "Areas";
  static std::span<const CDispMember<Areas>> GetMemberTable();
  Areas(std::shared_ptr<Instance> app, RangeRef range) : Object(std::move(app)), range_(std::move(range)) {}

 private:
  VARIANT GetCount(CDispParams&) { return Long(long(range_.areas.size())); }
  VARIANT Item(CDispParams& args) {
    long i = args.GetI4(1);
    // Indexes start at 1. The test for i < 1 comes first because a negative number cast to size_t
    // would turn into a huge one. For a range of A1:B2 and D4, Item(2) is a new range of D4 alone,
    // and Item(3) fails.
    if (i < 1 || size_t(i) > range_.areas.size()) Fail("Areas.Item: index out of range", DISP_E_BADINDEX);
    return DispatchOf(NewRange(instance_, {range_.sheet, {range_.areas[size_t(i - 1)]}}));
  }
  RangeRef range_;
};

std::span<const CDispMember<Areas>> Areas::GetMemberTable() {
  static const CDispMember<Areas> kMembers[] = {
      {"Count", &Areas::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &Areas::Item},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewFont(const Instance_& app, RangeRef range) { return CreateComObject<FontObject>(app, std::move(range)); }
CComPtr<IDispatch> NewInterior(const Instance_& app, RangeRef range) {
  return CreateComObject<InteriorObject>(app, std::move(range));
}
CComPtr<IDispatch> NewAreas(const Instance_& app, RangeRef range) { return CreateComObject<Areas>(app, std::move(range)); }

}  // namespace tabrix::excel::om
