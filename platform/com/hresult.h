// HRESULT values that automation calls, the ProgID table and the variant conversions return.
// The numbers are the ones Windows uses, so traces and tests show familiar codes.
#pragma once

#include "platform/win/win_types.h"

using SCODE = LONG;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Builds an HRESULT from its unsigned 32-bit spelling (0x8xxxxxxx does not fit a signed literal).
constexpr HRESULT MakeHResult(DWORD dwCode) { return static_cast<HRESULT>(dwCode); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);

constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHResult(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006);
constexpr HRESULT DISP_E_BADVARTYPE = MakeHResult(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = MakeHResult(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MakeHResult(0x8002000F);

constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
// The server library a registration names cannot be loaded, or has no entry point.
constexpr HRESULT CO_E_DLLNOTFOUND = MakeHResult(0x800401F8);
// The server library's entry point failed.
constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9);
// The server's process could not be started or did not answer.
constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = MakeHResult(0x80080005);

// A call to an object whose server has ended ("the object invoked has disconnected").
constexpr HRESULT RPC_E_DISCONNECTED = MakeHResult(0x80010108);

// The symbolic name of a known code ("DISP_E_TYPEMISMATCH"), or "" for any other.
const char* HResultName(HRESULT hr);
