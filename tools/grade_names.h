// The catalogue's names of a record's category and sub-items, in UTF-8, for the results of
// `tabrix grade` (JSON lines, the CSV table, the HTML pages).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The name of code's category; "" for a code whose category the catalogue does not know.
std::string CategoryName(uint32_t code);

// The names of the sub-items of code's category whose bits are set in bits, in catalogue order.
std::vector<std::string> SubItemNames(uint32_t code, uint32_t bits);

// "0x07000002".
std::string CodeHex(uint32_t value);

// "3 单元格字体": the 1-based index and the category name (the code in hex without a name).
std::string RecordTitle(size_t index, uint32_t code);
