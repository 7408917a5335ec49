// Names of the HRESULT and cell-error codes, for traces, exception texts and the variant dump.
#include "platform/com/cell_error.h"
#include "platform/com/hresult.h"

// Scans the table for an exact match and returns a string literal, which the caller must not free.
// An unlisted code gives "" rather than null, so the result can be appended to a message
// unchecked.
const char* HResultName(HRESULT hr) {
  struct Entry {
    HRESULT hr;
    const char* name;
  };
  static const Entry kNames[] = {
      {S_OK, "S_OK"},
      {S_FALSE, "S_FALSE"},
      {E_NOTIMPL, "E_NOTIMPL"},
      {E_NOINTERFACE, "E_NOINTERFACE"},
      {E_POINTER, "E_POINTER"},
      {E_FAIL, "E_FAIL"},
      {E_UNEXPECTED, "E_UNEXPECTED"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
      {E_INVALIDARG, "E_INVALIDARG"},
      {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
      {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND"},
      {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
      {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME"},
      {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE"},
      {DISP_E_EXCEPTION, "DISP_E_EXCEPTION"},
      {DISP_E_OVERFLOW, "DISP_E_OVERFLOW"},
      {DISP_E_BADINDEX, "DISP_E_BADINDEX"},
      {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT"},
      {DISP_E_PARAMNOTOPTIONAL, "DISP_E_PARAMNOTOPTIONAL"},
      {CO_E_CLASSSTRING, "CO_E_CLASSSTRING"},
      {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND"},
      {CO_E_ERRORINDLL, "CO_E_ERRORINDLL"},
      {CO_E_SERVER_EXEC_FAILURE, "CO_E_SERVER_EXEC_FAILURE"},
      {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
      {RPC_E_DISCONNECTED, "RPC_E_DISCONNECTED"},
  };
  // The first match wins: a code entered twice would compile and report its earlier name.
  for (const Entry& e : kNames) {
    if (e.hr == hr) return e.name;
  }
  return "";
}

// Matches the whole SCODE, not the bare error number: 2007 is 0x7D7, so 0x800A07D7 gives "#DIV/0!"
// while plain 2007 gives "".
const char* CellErrorText(SCODE scode) {
  // The constants are compile-time values, so giving two errors the same number fails to compile
  // here as a duplicate case.
  switch (scode) {
    case CELL_E_NULL: return "#NULL!";
    case CELL_E_DIV0: return "#DIV/0!";
    case CELL_E_VALUE: return "#VALUE!";
    case CELL_E_REF: return "#REF!";
    case CELL_E_NAME: return "#NAME?";
    case CELL_E_NUM: return "#NUM!";
    case CELL_E_NA: return "#N/A";
    default: return "";
  }
}
