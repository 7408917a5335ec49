// A folder kept in memory: one folder tree (its root and everything under it) lives in this
// object instead of on disk, and every other path goes to the file system that was in force.
// A grading's private registry store is kept this way: it is thrown away with the grading, so
// creating its keys as folders on disk and removing them again would be work for nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/win/file_system.h"

class MemoryFolder : public IFileSystem {
 public:
  // root is an absolute Linux path without a final '/'; it exists, empty, from the start.
  MemoryFolder(std::string root, IFileSystem& next);

  int Open(const std::string& path, int flags, int* fd) override;
  int Read(int fd, void* buffer, std::size_t size, std::size_t* done) override;
  int Write(int fd, const void* buffer, std::size_t size, std::size_t* done) override;
  int Seek(int fd, std::int64_t offset, int whence, std::int64_t* position) override;
  int Length(int fd, std::uint64_t* length) override;
  int SetLength(int fd, std::uint64_t length) override;
  int Close(int fd) override;
  int Delete(const std::string& path) override;
  int Copy(const std::string& from, const std::string& to, bool overwrite) override;
  int Rename(const std::string& from, const std::string& to) override;
  int CreateFolder(const std::string& path) override;
  int RemoveFolder(const std::string& path) override;
  int ListFolder(const std::string& path, std::vector<std::string>* names) override;
  int Status(const std::string& path, CFileInfo* info) override;
  int CanonicalPath(const std::string& path, std::string* canonical) override;

 private:
  struct Node {
    bool folder = false;
    std::string bytes;
  };
  struct OpenFile {
    std::string path;
    std::uint64_t position = 0;
  };

  bool Inside(const std::string& path) const;
  // The folder above path, when it is kept here and exists.
  bool ParentExists(const std::string& path) const;
  bool HasChildren(const std::string& folder) const;
  Node* FileOf(int fd);

  std::string root_;
  IFileSystem& next_;
  std::map<std::string, Node> nodes_;  // by path
  std::map<int, OpenFile> open_;
  int nextFd_;
};

// Keeps root in memory (a MemoryFolder over the file system in force) for the object's lifetime.
class ScopedMemoryFolder {
 public:
  explicit ScopedMemoryFolder(const std::string& root);
  ~ScopedMemoryFolder();
  ScopedMemoryFolder(const ScopedMemoryFolder&) = delete;
  ScopedMemoryFolder& operator=(const ScopedMemoryFolder&) = delete;

 private:
  IFileSystem& previous_;
  MemoryFolder folder_;
};
