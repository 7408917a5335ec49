// Typed construction and checked reading of cell values.
#include "platform/excel/model/cell.h"

namespace tabrix::excel {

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
  static const std::string kEmpty;
  return text_ ? text_->text : kEmpty;
}

const std::vector<RichRun>& CellValue::Runs() const {
  static const std::vector<RichRun> kNone;
  return text_ ? text_->runs : kNone;
}

bool CellValue::operator==(const CellValue& other) const {
  return kind_ == other.kind_ && number_ == other.number_ && AsText() == other.AsText() && Runs() == other.Runs();
}

}  // namespace tabrix::excel
