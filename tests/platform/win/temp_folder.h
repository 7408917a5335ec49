// A fresh Linux folder for one test, removed with everything in it afterwards, and its
// module-form path ("Z:\tmp\...\") for the Win32-style calls.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/paths.h"

class CTempFolder {
 public:
  CTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tabrix-test-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~CTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  // Linux path of name inside the folder (UTF-8).
  std::string Linux(const std::string& name = "") const {
    return name.empty() ? m_path : m_path + "/" + name;
  }
  // Module path of the folder with a final "\", plus name (GBK).
  std::string Module(const std::string& name = "") const {
    return LinuxToModulePath(m_path) + "\\" + name;
  }
  void WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(Linux(name), std::ios::binary) << content;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Linux(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string m_path;
};
