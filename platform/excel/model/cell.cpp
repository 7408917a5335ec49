// Typed construction and checked reading of cell values.
#include "platform/excel/model/cell.h"

namespace tabrix::excel {

// Builds cell values through one factory per kind and gives cells deep copies and lazily allocated
// formula data. Each factory sets the kind together with the one field that kind uses, and the
// getters rely on that pairing. Both formula setters allocate the shared FormulaData on demand and
// finish in DropEmptyFormulaData, so the pointer is null exactly when formula and array area are
// both empty.
CellValue CellValue::Number(double number) {
  CellValue v;
  v.kind_ = ValueKind::kNumber;
  v.number_ = number;
  return v;
}

CellValue CellValue::String(std::string text, std::vector<RichRun> runs) {
  CellValue v;
  v.kind_ = ValueKind::kString;
  v.text_ = std::make_shared<const Text>(Text{std::move(text), std::move(runs)});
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
  v.kind_ = ValueKind::kError;
  v.text_ = std::make_shared<const Text>(Text{std::move(text), {}});
  return v;
}

const std::string& CellValue::AsText() const {
  // A static string gives values without text something to return by reference that outlives the
  // call.
  static const std::string kEmpty;
  return text_ ? text_->text : kEmpty;
}

const std::vector<RichRun>& CellValue::Runs() const {
  static const std::vector<RichRun> kNone;
  return text_ ? text_->runs : kNone;
}

bool CellValue::operator==(const CellValue& other) const {
  // Comparing kinds first keeps Bool(true) apart from Number(1), and an empty string apart from an
  // empty cell. Text is compared by content, not by pointer. A NaN number is unequal even to
  // itself.
  return kind_ == other.kind_ && number_ == other.number_ && AsText() == other.AsText() && Runs() == other.Runs();
}

Cell::Cell(const Cell& other)
    : value(other.value),
      style(other.style),
      formulaData_(other.formulaData_ ? std::make_unique<FormulaData>(*other.formulaData_) : nullptr) {}

Cell& Cell::operator=(const Cell& other) {
  // The temporary makes the deep copy and is then moved in by the defaulted move assignment. If
  // copying throws, this cell is still unchanged.
  if (this != &other) *this = Cell(other);
  return *this;
}

const std::string& Cell::Formula() const {
  static const std::string kEmpty;
  return formulaData_ ? formulaData_->formula : kEmpty;
}

const std::string& Cell::ArrayRef() const {
  static const std::string kEmpty;
  return formulaData_ ? formulaData_->arrayRef : kEmpty;
}

void Cell::SetFormula(std::string formula) {
  // Clearing a formula that was never set returns here without an allocation.
  if (!formulaData_ && formula.empty()) return;
  if (!formulaData_) formulaData_ = std::make_unique<FormulaData>();
  formulaData_->formula = std::move(formula);
  DropEmptyFormulaData();
}

void Cell::SetArrayRef(std::string area) {
  if (!formulaData_ && area.empty()) return;
  if (!formulaData_) formulaData_ = std::make_unique<FormulaData>();
  formulaData_->arrayRef = std::move(area);
  DropEmptyFormulaData();
}

void Cell::DropEmptyFormulaData() {
  // Dereferences formulaData_ unchecked, so callers must have allocated it. Clearing the formula
  // of a cell that still has an array area keeps the object.
  if (formulaData_->formula.empty() && formulaData_->arrayRef.empty()) formulaData_.reset();
}

bool Cell::operator==(const Cell& other) const {
  return value == other.value && Formula() == other.Formula() && ArrayRef() == other.ArrayRef() &&
         style == other.style;
}

}  // namespace tabrix::excel
