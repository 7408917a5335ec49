// Typed construction and checked reading of cell values.
#include "platform/excel/model/cell.h"

#include "platform/excel/model/formula_shift.h"

namespace tabrix::excel {

// Gives up this value's hold on its text. Call it only while the kind is string or error, because
// text_ shares its storage with number_.
void CellValue::DropText() noexcept {
  // fetch_sub returns the count before the decrement, so 1 means this was the last holder.
  if (text_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete text_;
}

CellValue CellValue::String(std::string text, std::vector<RichRun> runs) {
  CellValue v;
  // The new text starts with one reference, held by v. The kind is set only after the allocation,
  // so if that throws, v is destroyed as an empty value.
  v.text_ = new Text{std::move(text), std::move(runs)};
  v.kind_ = ValueKind::kString;
  return v;
}

CellValue CellValue::Bool(bool value) {
  CellValue v;
  v.kind_ = ValueKind::kBool;
  v.number_ = value ? 1 : 0;
  return v;
}

CellValue CellValue::Error(std::string text) {
  CellValue v;
  v.text_ = new Text{std::move(text), {}};
  v.kind_ = ValueKind::kError;
  return v;
}

const std::string& CellValue::AsText() const {
  static const std::string kEmpty;
  return HoldsText() ? text_->text : kEmpty;
}

const std::vector<RichRun>& CellValue::Runs() const {
  static const std::vector<RichRun> kNone;
  return HoldsText() ? text_->runs : kNone;
}

bool CellValue::operator==(const CellValue& other) const {
  if (kind_ != other.kind_) return false;
  // Copies of a value share one Text, so equal pointers settle the comparison without reading the
  // characters.
  if (HoldsText()) return text_ == other.text_ || (AsText() == other.AsText() && Runs() == other.Runs());
  return kind_ == ValueKind::kEmpty || number_ == other.number_;
}

Cell::Cell(const Cell& other)
    : value(other.value),
      style(other.style),
      formulaData_(other.formulaData_ ? std::make_unique<FormulaData>(*other.formulaData_) : nullptr) {}

Cell& Cell::operator=(const Cell& other) {
  if (this != &other) *this = Cell(other);
  return *this;
}

std::string Cell::Formula() const {
  if (!formulaData_) return {};
  const FormulaData& data = *formulaData_;
  if (!data.shared) return data.formula;
  if (data.sharedRows == 0 && data.sharedCols == 0) return data.shared->text;
  // With the shared text "A1+1" and a cell two rows below the anchor, sharedRows is 2 and the
  // result is "A3+1".
  return ShiftFormula(data.shared->text, data.sharedRows, data.sharedCols);
}

std::optional<SharedUse> Cell::Shared() const {
  if (!formulaData_ || !formulaData_->shared) return std::nullopt;
  return SharedUse{formulaData_->shared.get(), formulaData_->sharedRows, formulaData_->sharedCols};
}

const std::string& Cell::ArrayRef() const {
  static const std::string kEmpty;
  return formulaData_ ? formulaData_->arrayRef : kEmpty;
}

void Cell::SetFormula(std::string formula) {
  if (!formulaData_ && formula.empty()) return;
  if (!formulaData_) formulaData_ = std::make_unique<FormulaData>();
  formulaData_->formula = std::move(formula);
  // Formula() prefers a shared formula to the cell's own text, so one left here would hide the new
  // text.
  formulaData_->shared.reset();
  DropEmptyFormulaData();
}

void Cell::SetSharedFormula(std::shared_ptr<const SharedFormula> formula, int rows, int cols) {
  if (!formulaData_) formulaData_ = std::make_unique<FormulaData>();
  formulaData_->formula.clear();
  formulaData_->shared = std::move(formula);
  formulaData_->sharedRows = rows;
  formulaData_->sharedCols = cols;
  DropEmptyFormulaData();
}

void Cell::SetArrayRef(std::string area) {
  if (!formulaData_ && area.empty()) return;
  if (!formulaData_) formulaData_ = std::make_unique<FormulaData>();
  formulaData_->arrayRef = std::move(area);
  DropEmptyFormulaData();
}

// Needs formulaData_ to be set. Setting an empty formula keeps the data while an array area
// remains.
void Cell::DropEmptyFormulaData() {
  if (formulaData_->formula.empty() && !formulaData_->shared && formulaData_->arrayRef.empty()) formulaData_.reset();
}

// Equal formula pointers and distances avoid building the texts. Otherwise the texts decide, so a
// cell's own "A3+1" equals a shared formula that reads "A3+1" there.
bool Cell::SameFormula(const Cell& other) const {
  auto mine = Shared(), theirs = other.Shared();
  if (mine && theirs && mine->formula == theirs->formula && mine->rows == theirs->rows && mine->cols == theirs->cols) {
    return true;
  }
  return Formula() == other.Formula();
}

bool Cell::operator==(const Cell& other) const {
  return value == other.value && style == other.style && ArrayRef() == other.ArrayRef() && SameFormula(other);
}

}  // namespace tabrix::excel
