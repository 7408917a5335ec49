// An operation as `tabrix author` takes it on the command line:
//   CATEGORY[:SUBITEM,...]@TARGET[#ANSWER][=WEIGHT]
// CATEGORY and SUBITEMs by their catalogue names (单元格字体:字形,字号) or numbers
// (7:0x2,0x4); no sub-items means all of them. TARGET is what the teacher would have selected
// (Sheet1!A1:B2, Sheet1!A1,B1:B5,C3, Sheet1!3:5, Sheet1!B:C, a sheet, Sheet1!Chart 1);
// ANSWER answers the dialog the capture asks (a row or column number, a sheet name, a file
// name); WEIGHT is the operation's share of the score in percent.
#pragma once

#include <optional>
#include <string>

#include "platform/win/win_types.h"

class COptCatalog;

struct OpRequest {
  std::string text;     // as given, UTF-8
  DWORD code = 0;       // category << 24 | sub-item bits
  std::string sheet;    // UTF-8; empty when the target names no sheet
  std::string address;  // the part after "!", empty when none
  std::optional<std::string> answer;
  std::optional<int> weight;
};

// Parses text; false with error set when it is not a valid operation.
bool ParseOpRequest(const std::string& text, const COptCatalog& catalog, OpRequest& request, std::string& error);
// The OPERATION text of code on target: "单元格字体:字形,字号@Sheet1!A1:B2".
std::string FormatOpRequest(DWORD code, const std::string& target, const COptCatalog& catalog);
// Quotes a sheet name for a TARGET where it must be ('My sheet'), as references do.
std::string QuoteSheetForTarget(const std::string& sheet);
