// A cell of the workbook model: its value (empty, number, text with optional rich-text runs,
// Boolean or error), its formula as the file writes it (A1 style, without the leading '='),
// and the index of its format in the workbook's style table. A block of cells may share one
// formula: each cell then holds the shared text and its distance from the text's anchor.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/excel/model/cell_ref.h"
#include "platform/excel/model/style.h"

namespace tabrix::excel {

enum class ValueKind { kEmpty, kNumber, kString, kBool, kError };

// A piece of rich text with its own font; font is empty when the run uses the cell's font.
struct RichRun {
  std::string text;         // UTF-8
  std::optional<Font> font;
  bool operator==(const RichRun&) const = default;
};

// Values are small (a number or a pointer) so that a sheet of many cells stays compact; the
// text of a string or error is immutable and shared between copies, so copying a value (or
// giving many cells the same shared string) does not copy the text.
class CellValue {
 public:
  CellValue() = default;
  CellValue(const CellValue& other) noexcept : kind_(other.kind_) {
    if (HoldsText()) {
      text_ = other.text_;
      text_->references.fetch_add(1, std::memory_order_relaxed);
    } else {
      number_ = other.number_;
    }
  }
  CellValue(CellValue&& other) noexcept : kind_(other.kind_) { TakeWord(other); }
  CellValue& operator=(const CellValue& other) noexcept {
    if (this != &other) *this = CellValue(other);
    return *this;
  }
  CellValue& operator=(CellValue&& other) noexcept {
    if (this == &other) return *this;
    Release();
    kind_ = other.kind_;
    TakeWord(other);
    return *this;
  }
  ~CellValue() { Release(); }
  static CellValue Number(double number) {
    CellValue v;
    v.kind_ = ValueKind::kNumber;
    v.number_ = number;
    return v;
  }
  static CellValue String(std::string text, std::vector<RichRun> runs = {});
  static CellValue Bool(bool value);
  static CellValue Error(std::string text);  // "#DIV/0!", "#N/A", ...

  ValueKind Kind() const { return kind_; }
  bool IsEmpty() const { return kind_ == ValueKind::kEmpty; }
  // Checked getters: each returns its zero value when the kind is another.
  double AsNumber() const { return kind_ == ValueKind::kNumber ? number_ : 0; }
  bool AsBool() const { return kind_ == ValueKind::kBool && number_ != 0; }
  const std::string& AsText() const;  // string or error text; empty otherwise
  const std::vector<RichRun>& Runs() const;  // empty unless rich text
  bool HasRuns() const { return HoldsText() && !text_->runs.empty(); }
  bool operator==(const CellValue& other) const;

 private:
  // Shared by the copies of a value (cells that take one shared string hold one text).
  struct Text {
    std::string text;            // string or error text
    std::vector<RichRun> runs;   // rich-text runs of a string; their texts join to text
    mutable std::atomic<uint32_t> references{1};
  };

  bool HoldsText() const { return kind_ == ValueKind::kString || kind_ == ValueKind::kError; }
  // Inline, as they run for every cell read and freed; only dropping a text is a call.
  void Release() noexcept {
    if (HoldsText()) DropText();
    kind_ = ValueKind::kEmpty;
    number_ = 0;
  }
  void DropText() noexcept;
  // Takes other's word, whose kind this value has taken, leaving other empty.
  void TakeWord(CellValue& other) noexcept {
    if (HoldsText())
      text_ = other.text_;
    else
      number_ = other.number_;
    other.kind_ = ValueKind::kEmpty;
    other.number_ = 0;
  }

  // One word for the value, so that a cell of a number or a shared string stays small.
  union {
    double number_ = 0;  // number, or 1/0 for a Boolean
    const Text* text_;   // a string's or an error's
  };
  ValueKind kind_ = ValueKind::kEmpty;
};

// A formula that a block of cells shares, as the block's anchor cell reads; another cell of the
// block reads it with its relative references moved by the cell's distance from the anchor.
struct SharedFormula {
  std::string text;  // A1 formula without '='
  CellRef anchor;
};

// A cell's use of a shared formula: which one, and how far the cell lies from its anchor.
struct SharedUse {
  const SharedFormula* formula;
  int rows;
  int cols;
};

// The formula part of a cell, held out of line because most cells have none.
struct FormulaData {
  std::string formula;   // A1 formula without '='; empty when the cell holds a constant or shares one
  std::shared_ptr<const SharedFormula> shared;  // set when the cell shares a formula
  int sharedRows = 0, sharedCols = 0;           // the cell's distance from the shared anchor
  std::string arrayRef;  // area of an array formula entered here ("A1:A3"); empty otherwise
};

// A cell stays small (value, style and one pointer) so that a sheet of many cells is compact;
// copies are deep, and a cell with neither formula nor array area holds no FormulaData.
struct Cell {
  // The format index lies in the value's padding: a cell of a number takes 24 bytes.
  [[no_unique_address]] CellValue value;  // for a formula cell, the cached result
  uint32_t style = 0;                     // index into the workbook's StyleTable

  Cell() = default;
  Cell(const Cell& other);
  Cell& operator=(const Cell& other);
  Cell(Cell&&) noexcept = default;
  Cell& operator=(Cell&&) noexcept = default;

  // The formula's text, a shared one moved to this cell; empty when the cell holds a constant.
  // Built on each call for a shared formula, so that a block stores its text once.
  std::string Formula() const;
  const std::string& ArrayRef() const;  // empty unless an array formula was entered here
  bool HasFormula() const { return formulaData_ && (formulaData_->shared || !formulaData_->formula.empty()); }
  // The shared formula this cell uses; nullopt when it has its own or none.
  std::optional<SharedUse> Shared() const;
  void SetFormula(std::string formula);
  // Makes the cell use formula, rows and cols away from its anchor.
  void SetSharedFormula(std::shared_ptr<const SharedFormula> formula, int rows, int cols);
  void SetArrayRef(std::string area);
  bool operator==(const Cell& other) const;

 private:
  void DropEmptyFormulaData();
  bool SameFormula(const Cell& other) const;

  std::unique_ptr<FormulaData> formulaData_;  // null when formula and arrayRef are both empty
};

}  // namespace tabrix::excel
