// Readers of the sheet records that are not cells: page setup, hyperlinks and comments.
#pragma once

#include <map>
#include <string>

#include "platform/excel/model/sheet.h"
#include "platform/excel/xls/biff_record.h"

namespace tabrix::excel::xls {

// Applies a page setup record (SETUP, margins, centring, print options, header and footer,
// and the fit-to-page flag of WSBOOL) to the sheet; false when the type is none of them.
bool ReadPageRecord(const Record& record, PageSetup& page);

// Adds the hyperlink of an HLINK record to the sheet.
void ReadHyperlink(const Record& record, Sheet& sheet);
// Sets the screen tip of the hyperlink an HLINKTOOLTIP record names.
void ReadHyperlinkTooltip(const Record& record, Sheet& sheet);

// The comments of a sheet: OBJ records name the note objects, TXO records carry their texts
// and NOTE records place them in cells.
class NoteCollector {
 public:
  void Obj(const Record& record);
  void Txo(const Record& record);
  void Note(const Record& record);
  void AddTo(Sheet& sheet) const;

 private:
  struct Placed {
    CellRef cell;
    uint16_t object;
    std::string author;
    bool visible;
  };
  uint16_t lastObject_ = 0;
  bool lastIsNote_ = false;
  std::map<uint16_t, std::string> texts_;  // by object id
  std::vector<Placed> notes_;
};

}  // namespace tabrix::excel::xls
