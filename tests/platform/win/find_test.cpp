// File search over a small folder: wildcards, exact names, "." and "..", the end of a search,
// and a folder that is not there.
#include "platform/win/find.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/win/last_error.h"
#include "temp_folder.h"

namespace {

// Returns the names in the order the search gives them. An empty result stands for a search that
// could not start as well as for one without matches, so callers that need the reason must look at
// the last error.
std::vector<std::string> Names(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileA has already filled in the first match, so it is stored before the next one is
  // asked for.
  do {
    names.push_back(data.cFileName);
  } while (FindNextFileA(find, &data));
  // Tells a search that ran to its end from one that broke off, and has to be read before
  // FindClose can change it.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(find));
  return names;
}

using Names_t = std::vector<std::string>;

TEST(Find, MatchesWildcardsInTheLastComponent) {
  CTempFolder dir;
  dir.WriteFile("Book1.XLS", "12345");
  dir.WriteFile("book2.xls", "");
  dir.WriteFile("notes.txt", "");
  dir.WriteFile("\xE8\xA1\xA8.xls", "");  // 表.xls
  std::filesystem::create_directory(dir.Linux("sub"));
  struct Case {
    const char* what;
    std::string pattern;
    Names_t names;
  };
  // "*.*" must also list "sub", which has no dot. "?.xls" must match a name whose first character
  // takes two bytes, so matching goes by GBK character and not by byte.
  const Case cases[] = {
      {"star lists everything with . and ..",
       "*",
       {".", "..", "Book1.XLS", "book2.xls", "notes.txt", "sub", "\xB1\xED.xls"}},
      {"star dot star is star",
       "*.*",
       {".", "..", "Book1.XLS", "book2.xls", "notes.txt", "sub", "\xB1\xED.xls"}},
      {"extension ignoring case", "*.xls", {"Book1.XLS", "book2.xls", "\xB1\xED.xls"}},
      {"question mark is one character", "book?.xls", {"Book1.XLS", "book2.xls"}},
      {"GBK character is one character", "?.xls", {"\xB1\xED.xls"}},
      {"no match", "*.doc", {}},
      {"exact name", "notes.txt", {"notes.txt"}},
      {"exact folder", "sub", {"sub"}},
      {"exact name that is missing", "none.txt", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares the order too: the dot entries first, then the names by byte value, which puts
    // "Book1.XLS" before "book2.xls" and the non-ASCII name last.
    EXPECT_EQ(Names(dir.Module(c.pattern)), c.names);
  }
}

TEST(Find, ReportsSizeAttributesAndWhyNothingWasFound) {
  CTempFolder dir;
  dir.WriteFile("a.bin", "12345");
  std::filesystem::create_directory(dir.Linux("sub"));
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(dir.Module("a.bin").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_STREQ(data.cAlternateFileName, "");
  FindClose(find);
  find = FindFirstFileA(dir.Module("su?").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(find);

  // The folder exists but nothing in it matches, which is a missing file; in the next search the
  // folder itself is missing, which is a missing path.
  EXPECT_EQ(FindFirstFileA(dir.Module("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA(dir.Module("missing\\*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // After the final separator there is no last component left to match.
  EXPECT_EQ(FindFirstFileA(dir.Module().c_str(), &data), INVALID_HANDLE_VALUE);  // final "\"
  EXPECT_FALSE(FindClose(reinterpret_cast<HANDLE>(0x4)));
}

TEST(Find, NamesWithoutAGbkFormAreNeitherListedNorLookedUp) {
  CTempFolder dir;
  dir.WriteFile("work\xF0\x9F\x98\x80.xls", "x");  // work😀.xls: "work?.xls" would be another file
  dir.WriteFile("plain.xls", "x");
  // The file whose name has no GBK form is left out, and the search goes on to the others without
  // an error.
  EXPECT_EQ(Names(dir.Module("*")), (Names_t{".", "..", "plain.xls"}));
  std::filesystem::create_directory(dir.Linux("\xEF\xBF\xBD"));
  // The file a replacing conversion would reach is really there, so finding nothing must come from
  // refusing the name.
  dir.WriteFile("\xEF\xBF\xBD/evil.xlsx", "x");
  WIN32_FIND_DATAA data;
  EXPECT_EQ(FindFirstFileA(dir.Module("\x81/evil.xlsx").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST(Find, DriveRootHasNoDotEntries) {
  // Z: is the Linux root, so this lists the machine's own "/" and relies on it having a "tmp"
  // folder.
  Names_t names = Names("Z:\\*");
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(std::count(names.begin(), names.end(), "."), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "tmp"), 1);
}

}  // namespace
