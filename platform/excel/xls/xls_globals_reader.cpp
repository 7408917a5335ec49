// The workbook globals of a binary workbook: fonts, number formats, XF records and the
// palette (turned into the style table), the shared strings, the sheets, the external sheet
// table and the defined names.
#include <cstdio>
#include <map>

#include "platform/excel/xls/biff_record.h"
#include "platform/excel/xls/xls_read_state.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/tokens.h"

namespace tabrix::excel::xls {
namespace {

// Reads the globals in two steps: one pass over the records stores what they hold, then the
// styles, sheets and names are built from it. The split is needed because records point at each
// other by index: an XF needs the fonts, number formats and palette, and a name's formula needs
// the sheet and name tables. GlobalsReader keeps the raw records to itself and puts the results
// into the shared ReadState, which the sheet readers use afterwards. RunsOf and Utf8Offset cut
// rich text into runs once the fonts are known.
constexpr uint16_t kGlobalsKind = 0x0005;
constexpr size_t kDefaultXf = 15;  // the first cell XF: the format of cells that name none

// A NAME record as read. The tokens stay undecoded until BuildNames, since they may refer to
// sheets or names that come later in the stream.
struct RawName {
  std::string name;
  uint16_t sheet = 0;  // 1-based sheet index; 0 for a workbook name
  bool hidden = false;
  std::string tokens;
};

std::string BuiltinName(uint8_t code) {
  static const char* const kNames[] = {
      "Consolidate_Area", "Auto_Open",       "Auto_Close",   "Extract",        "Database",
      "Criteria",         "Print_Area",      "Print_Titles", "Recorder",       "Data_Form",
      "Auto_Activate",    "Auto_Deactivate", "Sheet_Title",  "_FilterDatabase"};
  // Code 6 gives "_xlnm.Print_Area"; a code past the table, such as 14, gives "_xlnm.Unknown14",
  // so the name still takes its place in the name table.
  if (code < std::size(kNames))
    return code == 13 ? "_xlnm._FilterDatabase" : std::string("_xlnm.") + kNames[code];
  return "_xlnm.Unknown" + std::to_string(code);
}

// A name the model accepts for a sheet the file names raw: characters a sheet name may not
// hold become '_', and a name taken already gets a number.
std::string UsableSheetName(const Workbook& book, const std::string& raw) {
  std::string name;
  for (char c : raw)
    name += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
  while (!name.empty() && name.front() == '\'') name.erase(0, 1);
  while (!name.empty() && name.back() == '\'') name.pop_back();
  if (name.empty()) name = "Sheet";
  if (name.size() > 31) name.resize(31);  // a cut inside a character is caught below
  if (book.IsValidSheetName(name)) return name;
  // With two sheets already in the book, the first name tried is "Sheet3", then "Sheet4", until
  // the model accepts one.
  for (size_t k = 1;; ++k) {
    std::string numbered = "Sheet" + std::to_string(book.SheetCount() + k);
    if (book.IsValidSheetName(numbered)) return numbered;
  }
}

class GlobalsReader {
 public:
  GlobalsReader(std::string_view stream, ReadState& state) : records_(stream), state_(state) {}

  void Run() {
    Record r;
    if (!records_.Next(r) || r.type != rt::kBof) {
      throw FileError(FileErrorKind::kNotWorkbook,
                      "the workbook stream does not begin with a BOF record");
    }
    CheckBof(r);
    while (records_.Next(r) && r.type != rt::kEof) Dispatch(r);
    // The order matters: BuildNames looks up sheet ids in the book and decodes against the sheet
    // names, and both are filled by BuildSheets.
    BuildStyles();
    BuildSheets();
    BuildNames();
  }

 private:
  void CheckBof(const Record& r) {
    RecordCursor in(r);
    uint16_t version = in.U16(), kind = in.U16();
    // The major version is the high byte, so 0x0500 is reported as BIFF5. This check comes before
    // the kind check so that an old file gets the message about its version.
    if (version != 0x0600) {
      throw FileError(FileErrorKind::kUnsupported,
                      "the binary workbook is of a version before 97 (BIFF" +
                          std::to_string(version >> 8) +
                          "), which cannot be opened; save it in a newer format");
    }
    if (kind != kGlobalsKind)
      throw FileError(FileErrorKind::kCorrupt,
                      "the workbook stream does not begin with its globals");
  }

  void Dispatch(const Record& r) {
    RecordCursor in(r);
    switch (r.type) {
      case rt::kFont:
        fonts_.push_back(ReadFontRecord(in));
        break;
      case rt::kFormat:
        ReadFormat(in);
        break;
      case rt::kXf:
        xfs_.push_back(ReadXfRecord(in));
        break;
      case rt::kPalette:
        palette_.Read(in);
        break;
      case rt::kDateMode:
        state_.book.date1904 = in.U16() != 0;
        break;
      case rt::kWindow1:
        // The window's position, size and option flags come before the active sheet index. The
        // index is stored unchecked here, as the sheets do not exist yet; BuildSheets resets it to
        // 0 when it is out of range.
        in.Skip(10);
        state_.book.activeSheet = in.U16();
        break;
      case rt::kBoundSheet:
        ReadBoundSheet(in);
        break;
      case rt::kSst:
        ReadSst(in);
        break;
      case rt::kSupBook:
        ReadSupBook(in, r);
        break;
      case rt::kExternSheet:
        ReadExternSheet(in);
        break;
      case rt::kName:
        ReadName(in);
        break;
      default:
        break;
    }
  }

  void ReadFormat(RecordCursor& in) {
    uint16_t index = in.U16();
    // A second FORMAT record with the same index replaces the first.
    formats_[index] = in.String16();
  }

  void ReadBoundSheet(RecordCursor& in) {
    BoundSheet s;
    s.offset = in.U32();
    // The two low bits hold the visibility; BuildSheets treats the remaining value 3 as visible.
    s.state = in.U8() & 0x03;
    s.kind = in.U8();
    s.name = in.String8();
    state_.sheets.push_back(std::move(s));
  }

  void ReadSst(RecordCursor& in) {
    in.U32();
    uint32_t unique = in.U32();
    // The declared count is not enough to size the table: a string takes at least 3 bytes (length
    // and flags), so with 300 bytes left at most 101 entries are reserved, whatever the count
    // says.
    state_.strings.reserve(std::min<size_t>(unique, in.Remaining() / 3 + 1));
    for (uint32_t i = 0; i < unique && !in.AtEnd(); ++i) {
      std::vector<std::pair<uint16_t, uint16_t>> runs;
      std::string text = in.String16(&runs);
      // Pushed for plain strings too, as an empty list, so that sstRuns_[i] belongs to strings[i].
      // The runs are applied in BuildStyles, when the fonts are complete.
      sstRuns_.push_back(std::move(runs));
      state_.strings.push_back(CellValue::String(std::move(text)));
    }
  }

  void ReadSupBook(RecordCursor& in, const Record& r) {
    in.U16();
    uint16_t kind = r.pieces[0].size() >= 4 ? in.U16() : 0;
    // One flag goes in per SUPBOOK record, because EXTERNSHEET entries refer to these records by
    // position. A 4-byte record with the marker 0x0401 stands for this workbook itself.
    state_.names.selfBooks.push_back(r.pieces[0].size() == 4 && kind == 0x0401);
  }

  void ReadExternSheet(RecordCursor& in) {
    uint16_t count = in.U16();
    for (uint16_t i = 0; i < count; ++i) {
      uint16_t book = in.U16(), first = in.U16(), last = in.U16();
      state_.names.externSheets.push_back({book, first, last});
    }
  }

  void ReadName(RecordCursor& in) {
    RawName n;
    uint16_t flags = in.U16();
    n.hidden = (flags & 0x0001) != 0;
    in.U8();
    uint8_t length = in.U8();
    uint16_t size = in.U16();
    in.U16();
    n.sheet = in.U16();
    in.Skip(4);
    // For a built-in name the text is a single character holding a code, which BuiltinName turns
    // into the full name.
    if (flags & 0x0020) {
      bool wide = (in.U8() & 0x01) != 0;
      n.name = BuiltinName(uint8_t(wide ? in.U16() : in.U8()));
    } else {
      bool wide = (in.U8() & 0x01) != 0;
      n.name = in.Characters(length, wide);
    }
    // The tokens follow the name's characters, so the name has to be read first. A size larger
    // than the record is cut to what is left.
    n.tokens = in.Bytes(std::min<size_t>(size, in.Remaining()));
    // Formulas refer to names by record position, so the name is listed here even if BuildNames
    // later leaves it out; otherwise the names after it would shift.
    state_.names.names.push_back(n.name);
    names_.push_back(std::move(n));
  }

  void BuildStyles() {
    std::vector<Font>& fonts = state_.fonts;
    for (RawFont& raw : fonts_) {
      // Colours can be resolved now because a PALETTE record may follow the FONT records that use
      // it. This loop must come before any Resolve call, which reads state_.fonts.
      raw.font.colour = palette_.At(raw.colourIndex);
      fonts.push_back(raw.font);
    }
    StyleTable& table = state_.book.styles;
    table.Clear();
    // The first font serves as the default when the file has too few XF records to hold
    // kDefaultXf.
    if (!fonts.empty()) table.Default().font = fonts[0];
    if (kDefaultXf < xfs_.size()) table.Default() = Resolve(xfs_[kDefaultXf]);
    // Cells refer to XF records by index, so style XFs get an entry as well (0, the default style)
    // to keep the positions aligned.
    for (const RawXf& xf : xfs_)
      state_.xfStyles.push_back(xf.style ? 0 : table.Intern(Resolve(xf)));
    for (size_t i = 0; i < state_.strings.size(); ++i) {
      // Strings with runs are rebuilt here, since their runs need the resolved fonts; the others
      // stay as ReadSst stored them.
      if (sstRuns_[i].empty()) continue;
      std::string text = state_.strings[i].AsText();
      state_.strings[i] = CellValue::String(text, RunsOf(text, sstRuns_[i], state_));
    }
  }

  CellFormat Resolve(const RawXf& xf) const {
    // A format defined in the file wins over the built-in one with the same index; an index known
    // to neither falls back to "General".
    auto custom = formats_.find(xf.format);
    std::string code = custom != formats_.end()
                           ? custom->second
                           : BuiltinNumberFormat(xf.format).value_or("General");
    return ResolveXf(xf, state_.fonts, code, palette_);
  }

  void BuildSheets() {
    Workbook& book = state_.book;
    for (const BoundSheet& s : state_.sheets) {
      std::string name = UsableSheetName(book, s.name);
      state_.names.sheets.push_back(s.name);
      // Sheets are appended in record order, one per BoundSheet, which lets ReadXls pair them by
      // index. Kinds other than 2, macro sheets and modules among them, become worksheets.
      Sheet& sheet = book.InsertSheet(book.SheetCount(), name,
                                      s.kind == 2 ? SheetKind::kChartSheet : SheetKind::kWorksheet);
      sheet.visibility = s.state == 1   ? SheetVisibility::kHidden
                         : s.state == 2 ? SheetVisibility::kVeryHidden
                                        : SheetVisibility::kVisible;
    }
    if (book.activeSheet >= book.SheetCount()) book.activeSheet = 0;
  }

  void BuildNames() {
    Workbook& book = state_.book;
    for (const RawName& n : names_) {
      // A name over several areas is kept in parentheses; the model keeps the bare list.
      std::string_view tokens = n.tokens;
      if (tokens.size() > 1 && tokens.back() == 0x15) tokens.remove_suffix(1);
      std::optional<std::string> formula = DecodeFormula(tokens, {}, 0, 0, state_.names);
      if (!formula) {
        state_.Trace("the defined name " + n.name +
                     " has a formula that cannot be read; it is left out");
        continue;
      }
      DefinedName d{n.name, std::nullopt, *formula, n.hidden};
      // Sheet number 1 is SheetAt(0). For 0, or a number past the last sheet, sheetId stays empty
      // and the name belongs to the workbook.
      if (n.sheet > 0 && n.sheet <= book.SheetCount()) d.sheetId = book.SheetAt(n.sheet - 1).Id();
      book.names.push_back(std::move(d));
    }
  }

  RecordReader records_;
  ReadState& state_;
  std::vector<RawFont> fonts_;
  std::map<uint16_t, std::string> formats_;
  std::vector<RawXf> xfs_;
  Palette palette_;
  // Parallel to state_.strings: (character index, font index) pairs.
  std::vector<std::vector<std::pair<uint16_t, uint16_t>>> sstRuns_;
  std::vector<RawName> names_;
};

// The byte offset in UTF-8 text of a position counted in UTF-16 units.
size_t Utf8Offset(const std::string& text, size_t units) {
  size_t i = 0;
  while (i < text.size() && units > 0) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // A 4-byte UTF-8 character is a surrogate pair in UTF-16 and counts as two units. In "aé😀b",
    // position 4 is therefore byte 1 + 2 + 4 = 7. A position inside a pair moves to the end of the
    // character, so text is not cut within one.
    units -= std::min<size_t>(units, lead >= 0xF0 ? 2 : 1);
    i = std::min(text.size(), i + length);
  }
  return i;
}

}  // namespace

void ReadState::Trace(const std::string& message) {
  // insert reports whether the message is new, so a problem repeated across many cells prints one
  // line.
  if (!traced.insert(message).second) return;
  std::printf("xls: %s\n", message.c_str());
  std::fflush(stdout);
}

std::vector<RichRun> RunsOf(const std::string& text,
                            const std::vector<std::pair<uint16_t, uint16_t>>& runs,
                            const ReadState& state) {
  std::vector<RichRun> out;
  size_t start = 0;
  std::optional<Font> font;
  auto flush = [&](size_t end) {
    if (end > start) out.push_back({text.substr(start, end - start), font});
    // start never moves back, so runs with descending positions produce no overlapping text.
    start = std::max(start, end);
  };
  for (const auto& [at, index] : runs) {
    flush(Utf8Offset(text, at));
    // Font index 4 does not occur in the format, while state.fonts has no gap: index 5 is the
    // fifth font, fonts[4]. Text before the first run, or with an index past the list, gets no
    // font of its own.
    size_t f = index >= 4 ? index - 1u : index;
    font = f < state.fonts.size() ? std::optional<Font>(state.fonts[f]) : std::nullopt;
  }
  flush(text.size());
  return out;
}

void ReadGlobals(std::string_view stream, ReadState& state) { GlobalsReader(stream, state).Run(); }

}  // namespace tabrix::excel::xls
