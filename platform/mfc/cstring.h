// CString: the module's string of GBK bytes. Searches and case-insensitive comparisons treat a
// double-byte character as one unit, so a trail byte that looks like '\' or 'A' is never taken
// for a separator or a letter. Positions and lengths are in bytes, as in the module's code.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
 public:
  CString() = default;
  CString(const char* text) : m_str(text ? text : "") {}  // NOLINT: implicit like the original
  CString(const char* text, int length) : m_str(text ? std::string(text, static_cast<size_t>(length)) : "") {}
  CString(char ch, int repeat = 1) : m_str(static_cast<size_t>(repeat > 0 ? repeat : 0), ch) {}
  CString(std::string text) : m_str(std::move(text)) {}  // NOLINT
  CString(std::string_view text) : m_str(text) {}        // NOLINT

  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  char GetAt(int index) const { return m_str.at(static_cast<size_t>(index)); }
  char operator[](int index) const { return GetAt(index); }
  void SetAt(int index, char ch) { m_str.at(static_cast<size_t>(index)) = ch; }

  operator const char*() const { return m_str.c_str(); }  // NOLINT: LPCTSTR conversion
  const char* c_str() const { return m_str.c_str(); }
  const std::string& str() const { return m_str; }

  CString& operator=(const char* text) { m_str = text ? text : ""; return *this; }
  CString& operator+=(const CString& other) { m_str += other.m_str; return *this; }
  CString& operator+=(const char* text) { if (text) m_str += text; return *this; }
  CString& operator+=(char ch) { m_str += ch; return *this; }

  // Ordinal comparison (<0, 0, >0).
  int Compare(const char* other) const;
  // Comparison ignoring the case of single-byte letters; double-byte characters compare as units.
  int CompareNoCase(const char* other) const;

  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;

  // Byte index of the first occurrence at or after start, or -1. Never matches inside a
  // double-byte character.
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  // Byte index of the last occurrence of ch, or -1 (double-byte aware).
  int ReverseFind(char ch) const;

  void MakeLower();
  void MakeUpper();
  void TrimLeft();
  void TrimRight();
  void Trim() { TrimRight(); TrimLeft(); }
  // Replaces every occurrence of old_text; returns how many were replaced.
  int Replace(const char* old_text, const char* new_text);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);

  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);

  // Direct access for APIs that fill a buffer: GetBuffer(n) gives room for n bytes plus a zero;
  // ReleaseBuffer(-1) takes the length from the first zero byte.
  char* GetBuffer(int min_length);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int new_length = -1);

 private:
  std::string m_str;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator<(const CString& a, const CString& b);

// Case-insensitive, double-byte aware comparison of two GBK strings (the _mbsicmp of the module).
int MbsCompareNoCase(const char* a, const char* b);
