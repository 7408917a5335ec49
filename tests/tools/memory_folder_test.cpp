// The folder kept in memory: a store's folders and whole files live there, other paths reach
// the file system underneath untouched.
#include "tools/memory_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Gives 0 on success, otherwise the error number of the open or of the close. What was really
// stored shows when a test reads the text back.
int WriteText(IFileSystem& files, const std::string& path, const std::string& text) {
  int fd = -1;
  if (int error = files.Open(path, O_WRONLY | O_CREAT | O_TRUNC, &fd)) return error;
  std::size_t done = 0;
  files.Write(fd, text.data(), text.size(), &done);
  return files.Close(fd);
}

// A single read of at most 64 bytes, enough for the short texts here; a longer one would come back
// cut. A file that does not open gives "(none)", which stays distinct from the "" of an empty
// file.
std::string ReadText(IFileSystem& files, const std::string& path) {
  int fd = -1;
  if (files.Open(path, O_RDONLY, &fd) != 0) return "(none)";
  std::string text(64, '\0');
  std::size_t done = 0;
  files.Read(fd, text.data(), text.size(), &done);
  files.Close(fd);
  return text.substr(0, done);
}

TEST(MemoryFolderTest, KeysAndValuesLiveInMemoryOnly) {
  const fs::path disk = fs::temp_directory_path() / ("memory-folder-" + std::to_string(getpid()));
  fs::create_directories(disk);
  // Only the parent folder is made on disk. The root stays a mere name there, so finding it on
  // disk later would mean the store had leaked.
  const std::string root = (disk / "registry").string();
  MemoryFolder files(root, RealFileSystem());

  EXPECT_EQ(files.CreateFolder(root + "/HKEY_LOCAL_MACHINE"), 0);
  EXPECT_EQ(files.CreateFolder(root + "/HKEY_LOCAL_MACHINE"), EEXIST);
  // Parents are not created on the way: "missing" does not exist, so neither is made.
  EXPECT_EQ(files.CreateFolder(root + "/missing/key"), ENOENT);
  EXPECT_EQ(WriteText(files, root + "/HKEY_LOCAL_MACHINE/\\values.new", "TRG1 one"), 0);
  EXPECT_EQ(files.Rename(root + "/HKEY_LOCAL_MACHINE/\\values.new", root + "/HKEY_LOCAL_MACHINE/\\values"), 0);
  EXPECT_EQ(ReadText(files, root + "/HKEY_LOCAL_MACHINE/\\values"), "TRG1 one");
  EXPECT_EQ(ReadText(files, root + "/HKEY_LOCAL_MACHINE/\\values.new"), "(none)");

  std::vector<std::string> names;
  ASSERT_EQ(files.ListFolder(root, &names), 0);
  // Bare names of direct children only; the file one level down is not listed.
  EXPECT_EQ(names, std::vector<std::string>{"HKEY_LOCAL_MACHINE"});
  CFileInfo info;
  ASSERT_EQ(files.Status(root + "/HKEY_LOCAL_MACHINE/\\values", &info), 0);
  EXPECT_FALSE(info.m_bFolder);
  // "TRG1 one" is 4 + 1 + 3 = 8 bytes.
  EXPECT_EQ(info.m_nSize, 8u);
  // The folder still holds its values file, so it can go only after the delete below.
  EXPECT_EQ(files.RemoveFolder(root + "/HKEY_LOCAL_MACHINE"), ENOTEMPTY);
  EXPECT_EQ(files.Delete(root + "/HKEY_LOCAL_MACHINE/\\values"), 0);
  EXPECT_EQ(files.RemoveFolder(root + "/HKEY_LOCAL_MACHINE"), 0);
  EXPECT_EQ(files.Status(root + "/HKEY_LOCAL_MACHINE", &info), ENOENT);

  // Nothing of the store reached the disk; a path beside it did.
  EXPECT_FALSE(fs::exists(root));
  EXPECT_EQ(WriteText(files, (disk / "beside.txt").string(), "on disk"), 0);
  EXPECT_EQ(ReadText(RealFileSystem(), (disk / "beside.txt").string()), "on disk");
  // A rename cannot cross between disk and memory, just as rename(2) refuses to cross file
  // systems.
  EXPECT_EQ(files.Rename((disk / "beside.txt").string(), root + "/moved.txt"), EXDEV);
  fs::remove_all(disk);
}

TEST(MemoryFolderTest, TheScopeRoutesTheStoreAndRestoresTheFileSystemInForce) {
  IFileSystem* before = &CurrentFileSystem();
  {
    ScopedMemoryFolder scope("/nonexistent-memory-root");
    EXPECT_NE(&CurrentFileSystem(), before);
    EXPECT_EQ(CurrentFileSystem().CreateFolder("/nonexistent-memory-root/HKEY_CLASSES_ROOT"), 0);
    EXPECT_FALSE(fs::exists("/nonexistent-memory-root"));
  }
  // Leaving the block destroyed the scope, which put the earlier file system back.
  EXPECT_EQ(&CurrentFileSystem(), before);
}

}  // namespace
