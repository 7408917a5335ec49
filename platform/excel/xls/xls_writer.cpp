// The xls writer: sheets first (they fill the shared strings, fonts and external sheets),
// then the globals before them, with each sheet's position patched in.
#include "platform/excel/xls/xls_writer.h"

#include <cstdio>

#include "platform/excel/xls/biff_record.h"
#include "platform/excel/xls/biff_writer.h"
#include "platform/excel/xls/compound_file.h"
#include "platform/excel/xls/utf16.h"
#include "platform/excel/xls/xls_drawing_writer.h"
#include "platform/excel/xls/xls_write_state.h"
#include "platform/excel/xlsx/tokens.h"

namespace tabrix::excel {
namespace xls {
namespace {

// Custom number formats are numbered from here up in the order FormatId meets them, and
// WriteFormats repeats the same sum when it writes the FORMAT records.
constexpr uint16_t kFirstCustomFormat = 164;
// WriteState::XfOf depends on this count: the cell XFs follow these records directly, so style 0
// is record 15 and style 3 is record 18.
constexpr size_t kReservedXfs = 15;

// Names the record stores as a one-byte code instead of their text; NameRecord looks them up here
// by exact match.
const std::pair<std::string_view, uint8_t> kBuiltinNames[] = {{"_xlnm.Print_Area", 6},
                                                              {"_xlnm.Print_Titles", 7}};

std::string Bof(uint16_t kind) {
  ByteWriter b;
  b.U16(0x0600).U16(kind).U16(0x0DBB).U16(0x07CC).U32(0).U32(6);
  return b.Take();
}

std::string U16Data(uint32_t v) {
  ByteWriter b;
  b.U16(v);
  return b.Take();
}

// Builds the globals substream in two steps around the sheets. PrepareNames must run before the
// first sheet is written, and Write after the last, when the fonts, strings, external sheets and
// drawings in the shared state are complete. Write also needs PrepareNames to have run, since
// WriteReferences indexes nameTokens_ by name.
class GlobalsWriter {
 public:
  explicit GlobalsWriter(WriteState& state) : state_(state) {}

  // Encodes the defined names first: sheet formulas may name them.
  void PrepareNames() {
    // Every name is registered before any formula is encoded, so that a name's formula can mention
    // a name defined after it.
    for (const DefinedName& n : state_.book.names) state_.tables.names.push_back(n.name);
    for (const DefinedName& n : state_.book.names) {
      std::optional<std::string> tokens = EncodeNameFormula(n.formula, state_.tables);
      if (!tokens) tokens = EncodeFormula(n.formula, state_.tables);
      if (!tokens)
        state_.Trace("the defined name " + n.name + " cannot be written in xls; it is left out");
      // A name that failed still takes a place, as an empty optional, which keeps nameTokens_[i]
      // the entry of book.names[i].
      nameTokens_.push_back(tokens);
    }
  }

  // The globals, with the BOUNDSHEET positions given as the sheets' offsets after them.
  std::string Write(const std::vector<size_t>& sheetSizes) {
    BiffWriter out;
    out.Record(rt::kBof, Bof(0x0005));
    out.Record(rt::kCodePage, U16Data(1200));
    out.Record(rt::kWindow1, Window1());
    out.Record(rt::kDateMode, U16Data(state_.book.date1904 ? 1 : 0));
    WriteFormats(out);
    std::vector<size_t> offsets;
    for (size_t i = 0; i < state_.book.SheetCount(); ++i)
      offsets.push_back(BoundSheet(out, state_.book.SheetAt(i)));
    WriteReferences(out);
    if (!state_.drawings.empty())
      out.Record(rt::kMsoDrawingGroup, WriteDrawingGroup(state_.drawings));
    WriteSst(out);
    out.Record(rt::kEof, {});
    // The sheet streams are appended right behind the EOF record, so the first starts at the
    // globals' size. With globals of 5000 bytes and sheets of 300 and 200, the fields get 5000 and
    // 5300. sheetSizes must hold one size per sheet, in book order.
    size_t position = out.Size();
    for (size_t i = 0; i < offsets.size(); ++i) {
      out.PatchU32(offsets[i], uint32_t(position));
      position += sheetSizes[i];
    }
    return out.Take();
  }

 private:
  std::string Window1() const {
    ByteWriter b;
    b.U16(0)
        .U16(0)
        .U16(0x4000)
        .U16(0x2000)
        .U16(0x0038)
        .U16(uint32_t(state_.book.activeSheet))
        .U16(0)
        .U16(1)
        .U16(0x0258);
    return b.Take();
  }

  void WriteFormats(BiffWriter& out) {
    const StyleTable& styles = state_.book.styles;
    // Adds the styles' fonts before the FONT records are built. The FontIndex calls further down
    // then only find fonts; one added there would have an index but no record.
    for (const CellFormat& f : styles.All()) state_.FontIndex(f.font);
    std::vector<uint16_t> formatIds;
    std::vector<std::string> custom;
    for (const CellFormat& f : styles.All()) formatIds.push_back(FormatId(f.numberFormat, custom));
    // Fonts are complete once the sheets are written; the palette fills as colours are named.
    std::vector<std::string> fontRecords;
    for (const Font& font : state_.fonts) fontRecords.push_back(WriteFontRecord(font, palette_));
    std::vector<std::string> xfRecords;
    uint16_t defaultFont = state_.FontIndex(styles.At(0).font);
    // The reserved records are all the default format, written as style XFs. Style 0 must
    // therefore exist in the table.
    for (size_t i = 0; i < kReservedXfs; ++i) {
      xfRecords.push_back(WriteXfRecord(styles.At(0), defaultFont, formatIds[0], true, palette_));
    }
    for (size_t i = 0; i < styles.Size(); ++i) {
      xfRecords.push_back(WriteXfRecord(styles.At(i), state_.FontIndex(styles.At(i).font),
                                        formatIds[i], false, palette_));
    }
    for (const std::string& f : fontRecords) out.Record(rt::kFont, f);
    for (size_t i = 0; i < custom.size(); ++i) {
      ByteWriter b;
      b.U16(uint32_t(kFirstCustomFormat + i)).Bytes(UnicodeString16(custom[i]));
      out.Record(rt::kFormat, b.Str());
    }
    for (const std::string& xf : xfRecords) out.Record(rt::kXf, xf);
    ByteWriter style;
    style.U16(0x8000).U8(0).U8(0xFF);
    out.Record(rt::kStyle, style.Str());
    // The palette has to be encoded after the font and XF records, because encoding those is what
    // claims its slots.
    out.Record(rt::kPalette, palette_.Write());
  }

  // Gives the built-in id of a code if it has one, otherwise 164 plus its place in custom. The
  // first custom code gets 164, the next new one 165, and a repeat of the first gets 164 again.
  static uint16_t FormatId(const std::string& code, std::vector<std::string>& custom) {
    if (auto builtin = BuiltinNumberFormatId(code)) return uint16_t(*builtin);
    for (size_t i = 0; i < custom.size(); ++i) {
      if (custom[i] == code) return uint16_t(kFirstCustomFormat + i);
    }
    custom.push_back(code);
    return uint16_t(kFirstCustomFormat + custom.size() - 1);
  }

  // Writes a BOUNDSHEET record; returns where its stream position field is.
  size_t BoundSheet(BiffWriter& out, const Sheet& sheet) {
    // The position is the first field of the data, behind the record's four-byte header: if the
    // stream holds 200 bytes now, the field is at 204. It is written as zero and patched by Write.
    size_t field = out.Size() + 4;
    ByteWriter b;
    uint8_t state = sheet.visibility == SheetVisibility::kHidden       ? 1
                    : sheet.visibility == SheetVisibility::kVeryHidden ? 2
                                                                       : 0;
    b.U32(0).U8(state).U8(IsChartSheet(sheet) ? 2 : 0);
    // UnicodeString16 starts with a two-byte count, low byte first. This record wants one byte, so
    // the low byte is written and the copy resumes at byte 2, after the high one.
    std::string name = UnicodeString16(sheet.Name());
    b.U8(uint8_t(name[0])).Bytes(std::string_view(name).substr(2));  // an 8-bit count
    out.Record(rt::kBoundSheet, b.Str());
    return field;
  }

  void WriteReferences(BiffWriter& out) {
    const Workbook& book = state_.book;
    if (state_.tables.externSheets.empty() && book.names.empty()) return;
    ByteWriter supbook;
    supbook.U16(uint32_t(book.SheetCount())).U16(0x0401);
    out.Record(rt::kSupBook, supbook.Str());
    ByteWriter extern_;
    extern_.U16(uint32_t(state_.tables.externSheets.size()));
    for (const auto& [first, last] : state_.tables.externSheets)
      extern_.U16(0).U16(first).U16(last);
    out.Record(rt::kExternSheet, extern_.Str());
    for (size_t i = 0; i < book.names.size(); ++i) {
      if (nameTokens_[i]) out.Record(rt::kName, NameRecord(book.names[i], *nameTokens_[i]));
    }
  }

  std::string NameRecord(const DefinedName& n, const std::string& tokens) const {
    // Zero means the whole workbook; a sheet's own name carries its position counted from one, so
    // the third sheet gives 3. Sheets are matched by Id, not by position.
    uint16_t sheet = 0;
    if (n.sheetId) {
      for (size_t i = 0; i < state_.book.SheetCount(); ++i) {
        if (state_.book.SheetAt(i).Id() == *n.sheetId) sheet = uint16_t(i + 1);
      }
    }
    int builtin = -1;
    for (const auto& [text, code] : kBuiltinNames) {
      if (n.name == text) builtin = code;
    }
    std::string utf16 = Utf16FromUtf8(n.name);
    ByteWriter b;
    b.U16((n.hidden ? 0x01 : 0) | (builtin >= 0 ? 0x20 : 0)).U8(0);
    // The length counts UTF-16 units, two bytes each. The cap of 255 matches the cut of the text
    // below, so count and bytes agree. A built-in name is a single character, its code:
    // _xlnm.Print_Titles is written as length 1 and the character 7.
    b.U8(builtin >= 0 ? 1 : uint32_t(std::min<size_t>(utf16.size() / 2, 255)));
    b.U16(uint32_t(tokens.size())).U16(0).U16(sheet).U32(0);
    if (builtin >= 0) {
      b.U8(0).U8(uint32_t(builtin));
    } else {
      b.U8(1).Bytes(utf16.substr(0, 255 * 2));
    }
    b.Bytes(tokens);
    return b.Take();
  }

  void WriteSst(BiffWriter& out) {
    ContinuedData sst;
    // Total uses come first, then distinct entries: cells holding "a", "a" and "b" give 3 and 2.
    sst.U32(state_.stringUses).U32(uint32_t(state_.strings.size()));
    for (const auto& [text, runs] : state_.strings) sst.String(text, runs);
    out.Pieces(rt::kSst, sst.Pieces());
  }

  WriteState& state_;
  Palette palette_;
  std::vector<std::optional<std::string>> nameTokens_;
};

}  // namespace

// Finds an equal font or appends it. No font is given index 4, so positions 3, 4 and 5 in the list
// become 3, 5 and 6.
uint16_t WriteState::FontIndex(const Font& font) {
  for (size_t i = 0; i < fonts.size(); ++i) {
    if (fonts[i] == font) return uint16_t(i >= 4 ? i + 1 : i);
  }
  fonts.push_back(font);
  size_t i = fonts.size() - 1;
  return uint16_t(i >= 4 ? i + 1 : i);
}

uint32_t WriteState::StringIndex(const CellValue& value, const Font& cellFont) {
  std::vector<std::pair<uint16_t, uint16_t>> runs;
  size_t at = 0;
  for (const RichRun& r : value.Runs()) {
    // A run starts at an offset in UTF-16 units, not UTF-8 bytes: runs "Hé " and "you" start at 0
    // and 3.
    runs.push_back({uint16_t(at), FontIndex(r.font ? *r.font : cellFont)});
    at += Utf16FromUtf8(r.text).size() / 2;
  }
  // Counted before the lookup, so that repeated strings add to the total as well.
  ++stringUses;
  // The runs are part of the key: the same text with different fonts gets an entry of its own.
  auto key = std::make_pair(value.AsText(), std::move(runs));
  auto it = stringIndex.find(key);
  if (it != stringIndex.end()) return it->second;
  uint32_t index = uint32_t(strings.size());
  strings.push_back(key);
  stringIndex.emplace(std::move(key), index);
  return index;
}

void WriteState::Trace(const std::string& message) {
  // Each distinct message is printed once per workbook, however many cells cause it.
  if (!traced.insert(message).second) return;
  std::printf("xls: %s\n", message.c_str());
  std::fflush(stdout);
}

}  // namespace xls

std::string WriteXls(const Workbook& book) {
  xls::WriteState state(book);
  for (size_t i = 0; i < book.SheetCount(); ++i)
    state.tables.sheets.push_back(book.SheetAt(i).Name());
  // Puts the default font at index 0, before names, styles or rich text can add others.
  state.FontIndex(book.styles.At(0).font);
  xls::GlobalsWriter globals(state);
  globals.PrepareNames();
  std::vector<std::string> sheets;
  std::vector<size_t> sizes;
  for (size_t i = 0; i < book.SheetCount(); ++i) {
    // Writing a sheet adds to the shared state, so all sheets are encoded before globals.Write
    // reads it.
    sheets.push_back(xls::WriteSheetStream(state, book.SheetAt(i), i));
    sizes.push_back(sheets.back().size());
  }
  if (!book.parts.empty())
    state.Trace(
        "parts kept from an xlsx file (pictures, themes, properties) are not written to xls");
  std::string stream = globals.Write(sizes);
  for (const std::string& s : sheets) stream += s;
  return xls::WriteCompoundFile({{"Workbook", std::move(stream)}});
}

}  // namespace tabrix::excel
