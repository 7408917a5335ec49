// The validity check of question and answer files. A file passes when its header carries the
// magic, its real length and the module kind, and when every table and block it points to lies
// inside the file: record table, payloads, description, attachment table and blocks, model
// answer. At most 100 records and 16 attachments are accepted, the sizes of the workspace.
// Every record must hold what a record can: result bits only among its code's bits and a weight
// of 0-100 percent, so that no file can report a score the rule could not give.
#pragma once

#include <vector>

#include "OptTopic/ComFile/OptRecord.h"
#include "platform/mfc/file.h"

// What a file's header and tables hold, as read by the check.
struct OptFileTables {
  OptHeader header{};
  std::vector<OptRecord> records;          // header.wCount of them
  std::vector<OptAttachment> attachments;  // header.dwAttachCount of them
};

// Whether a header fits a file of length bytes and kind. Sums are taken without wrapping.
bool HeaderFitsFile(const OptHeader& header, unsigned long long length, WORD kind);
// Whether every record's payload and every attachment's block lies inside length bytes.
bool BlocksFitFile(const OptFileTables& tables, unsigned long long length);
// Whether every record's result bits lie within its code and its weight in 0-100.
bool RecordsAreSound(const std::vector<OptRecord>& records);
// Reads and checks the header and both tables of an open file; false for an invalid file or one
// that cannot be read (tables then hold what was read so far). Never throws.
bool ReadFileTables(CFile& file, WORD kind, OptFileTables& tables);
// Reads exactly size bytes at offset; false on a short read. Throws CFileException when the
// file cannot be read or positioned.
bool ReadExactlyAt(CFile& file, unsigned long long offset, void* buffer, unsigned long long size);
