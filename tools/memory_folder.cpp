// The folder tree in memory: nodes by path, open files by descriptor. Descriptors start far
// above any the operating system hands out, so that a descriptor tells where its file lives.
#include "tools/memory_folder.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Serves file operations for one folder tree out of two maps: nodes_ holds files and folders by
// full path, open_ holds a path and a position for each descriptor. Calls that take a path are
// routed by Inside, calls that take a descriptor by comparing it with kFirstDescriptor, and what
// does not belong here goes on to next_. A descriptor looks its bytes up through its path on each
// call, so the two maps must agree on paths. Results are errno values, 0 for success.
// ScopedMemoryFolder installs such a folder and puts the previous file system back, so nested
// scopes must end in reverse order.
constexpr int kFirstDescriptor = 1 << 30;

std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

}  // namespace

MemoryFolder::MemoryFolder(std::string root, IFileSystem& next)
    : root_(std::move(root)), next_(next), nextFd_(kFirstDescriptor) {
  // Without this node ParentExists would refuse the first file or folder made directly under the
  // root.
  nodes_[root_].folder = true;
}

// The character after the root must be a '/' or the end: with root "/tmp/store", "/tmp/store/a" is
// inside and "/tmp/store2" is not.
bool MemoryFolder::Inside(const std::string& path) const {
  return path.compare(0, root_.size(), root_) == 0 &&
         (path.size() == root_.size() || path[root_.size()] == '/');
}

bool MemoryFolder::ParentExists(const std::string& path) const {
  auto parent = nodes_.find(ParentOf(path));
  return parent != nodes_.end() && parent->second.folder;
}

// Keys are sorted, so the first key not below "folder/" is a child if there is one. The slash
// matters: "/r/a-b" sorts between "/r/a" and "/r/a/x" but is no child of "/r/a".
bool MemoryFolder::HasChildren(const std::string& folder) const {
  const std::string prefix = folder + "/";
  auto first = nodes_.lower_bound(prefix);
  return first != nodes_.end() && first->first.compare(0, prefix.size(), prefix) == 0;
}

// Null when the descriptor is not open or no node has its path any more, as after Delete; the
// callers answer EBADF for both.
MemoryFolder::Node* MemoryFolder::FileOf(int fd) {
  auto open = open_.find(fd);
  if (open == open_.end()) return nullptr;
  auto node = nodes_.find(open->second.path);
  return node == nodes_.end() ? nullptr : &node->second;
}

int MemoryFolder::Open(const std::string& path, int flags, int* fd) {
  if (!Inside(path)) return next_.Open(path, flags, fd);
  auto found = nodes_.find(path);
  if (found != nodes_.end()) {
    if (found->second.folder) return EISDIR;
    if ((flags & O_CREAT) && (flags & O_EXCL)) return EEXIST;
    // Truncation needs write access: O_RDONLY with O_TRUNC leaves the bytes alone.
    if ((flags & O_TRUNC) && (flags & O_ACCMODE) != O_RDONLY) found->second.bytes.clear();
  } else {
    if (!(flags & O_CREAT)) return ENOENT;
    if (!ParentExists(path)) return ENOENT;
    nodes_[path] = Node{};
  }
  *fd = nextFd_++;
  // Each Open gets its own position, while descriptors on the same path share the bytes.
  open_[*fd] = OpenFile{path, 0};
  return 0;
}

int MemoryFolder::Read(int fd, void* buffer, std::size_t size, std::size_t* done) {
  if (fd < kFirstDescriptor) return next_.Read(fd, buffer, size, done);
  Node* file = FileOf(fd);
  if (file == nullptr) return EBADF;
  OpenFile& open = open_[fd];
  // Seek and SetLength can leave the position beyond the end, where the unsigned subtraction would
  // wrap. With 10 bytes, position 7 leaves 3 to read and position 12 leaves 0.
  const std::size_t available =
      open.position < file->bytes.size() ? file->bytes.size() - open.position : 0;
  *done = std::min(size, available);
  std::memcpy(buffer, file->bytes.data() + open.position, *done);
  open.position += *done;
  return 0;
}

int MemoryFolder::Write(int fd, const void* buffer, std::size_t size, std::size_t* done) {
  if (fd < kFirstDescriptor) return next_.Write(fd, buffer, size, done);
  Node* file = FileOf(fd);
  if (file == nullptr) return EBADF;
  OpenFile& open = open_[fd];
  // A write beyond the end fills the gap with zeros: 4 bytes, position 6 and 2 new bytes give 8,
  // with bytes 4 and 5 zero.
  if (file->bytes.size() < open.position + size) file->bytes.resize(open.position + size);
  std::memcpy(file->bytes.data() + open.position, buffer, size);
  open.position += size;
  *done = size;
  return 0;
}

int MemoryFolder::Seek(int fd, std::int64_t offset, int whence, std::int64_t* position) {
  if (fd < kFirstDescriptor) return next_.Seek(fd, offset, whence, position);
  Node* file = FileOf(fd);
  if (file == nullptr) return EBADF;
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return EINVAL;
  OpenFile& open = open_[fd];
  const std::int64_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? static_cast<std::int64_t>(open.position)
                                                 : static_cast<std::int64_t>(file->bytes.size());
  // Only a place before the start is refused, and the old position then stays. With 10 bytes,
  // SEEK_END and -3 give 7, and SEEK_END and 5 give 15.
  if (base + offset < 0) return EINVAL;
  open.position = static_cast<std::uint64_t>(base + offset);
  *position = base + offset;
  return 0;
}

int MemoryFolder::Length(int fd, std::uint64_t* length) {
  if (fd < kFirstDescriptor) return next_.Length(fd, length);
  Node* file = FileOf(fd);
  if (file == nullptr) return EBADF;
  *length = file->bytes.size();
  return 0;
}

int MemoryFolder::SetLength(int fd, std::uint64_t length) {
  if (fd < kFirstDescriptor) return next_.SetLength(fd, length);
  Node* file = FileOf(fd);
  if (file == nullptr) return EBADF;
  // Growing adds zeros and shrinking drops the tail; the positions of open descriptors are not
  // moved.
  file->bytes.resize(length);
  return 0;
}

int MemoryFolder::Close(int fd) {
  if (fd < kFirstDescriptor) return next_.Close(fd);
  return open_.erase(fd) == 1 ? 0 : EBADF;
}

int MemoryFolder::Delete(const std::string& path) {
  if (!Inside(path)) return next_.Delete(path);
  auto found = nodes_.find(path);
  if (found == nodes_.end()) return ENOENT;
  if (found->second.folder) return EISDIR;
  nodes_.erase(found);
  return 0;
}

int MemoryFolder::Copy(const std::string& from, const std::string& to, bool overwrite) {
  if (!Inside(from) && !Inside(to)) return next_.Copy(from, to, overwrite);
  // One side is here and the other in next_, so neither can do it alone; EXDEV is the usual errno
  // for crossing file systems.
  if (!Inside(from) || !Inside(to)) return EXDEV;
  auto source = nodes_.find(from);
  if (source == nodes_.end()) return ENOENT;
  if (source->second.folder) return EISDIR;
  auto target = nodes_.find(to);
  if (target != nodes_.end()) {
    if (target->second.folder) return EISDIR;
    if (!overwrite) return EEXIST;
  } else if (!ParentExists(to)) {
    return ENOENT;
  }
  nodes_[to] = source->second;
  return 0;
}

int MemoryFolder::Rename(const std::string& from, const std::string& to) {
  if (!Inside(from) && !Inside(to)) return next_.Rename(from, to);
  if (!Inside(from) || !Inside(to)) return EXDEV;
  auto source = nodes_.find(from);
  if (source == nodes_.end()) return ENOENT;
  if (source->second.folder) return EINVAL;  // only files are renamed in a store
  auto target = nodes_.find(to);
  if (target != nodes_.end() && target->second.folder) return EISDIR;
  if (target == nodes_.end() && !ParentExists(to)) return ENOENT;
  // The node is taken out before the erase, which ends the life of source. This order also lets a
  // file be renamed to its own path.
  Node moved = std::move(source->second);
  nodes_.erase(source);
  nodes_[to] = std::move(moved);
  // Descriptors opened under the old path follow the file; left alone, FileOf would no longer find
  // their node.
  for (auto& [fd, open] : open_) {
    if (open.path == from) open.path = to;
  }
  return 0;
}

int MemoryFolder::CreateFolder(const std::string& path) {
  if (!Inside(path)) return next_.CreateFolder(path);
  // Tested before the parent, because the root exists but its own parent is never in nodes_.
  if (nodes_.count(path) != 0) return EEXIST;
  if (!ParentExists(path)) return ENOENT;
  nodes_[path].folder = true;
  return 0;
}

int MemoryFolder::RemoveFolder(const std::string& path) {
  if (!Inside(path)) return next_.RemoveFolder(path);
  auto found = nodes_.find(path);
  if (found == nodes_.end()) return ENOENT;
  if (!found->second.folder) return ENOTDIR;
  // The root has to stay, since everything created here needs a chain of parents that ends in it.
  if (path == root_) return EBUSY;
  if (HasChildren(path)) return ENOTEMPTY;
  nodes_.erase(found);
  return 0;
}

int MemoryFolder::ListFolder(const std::string& path, std::vector<std::string>* names) {
  if (!Inside(path)) return next_.ListFolder(path, names);
  auto found = nodes_.find(path);
  if (found == nodes_.end()) return ENOENT;
  if (!found->second.folder) return ENOTDIR;
  names->clear();
  const std::string prefix = path + "/";
  // The keys with this prefix lie next to each other, so the walk stops at the first one without
  // it. They include deeper levels: for "/r", "a" is listed and "a/x" is skipped.
  for (auto it = nodes_.lower_bound(prefix);
       it != nodes_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    const std::string name = it->first.substr(prefix.size());
    if (name.find('/') == std::string::npos) names->push_back(name);
  }
  return 0;
}

int MemoryFolder::Status(const std::string& path, CFileInfo* info) {
  if (!Inside(path)) return next_.Status(path, info);
  auto found = nodes_.find(path);
  if (found == nodes_.end()) return ENOENT;
  *info = CFileInfo{};
  info->m_bFolder = found->second.folder;
  info->m_nSize = found->second.folder ? 0 : found->second.bytes.size();
  return 0;
}

int MemoryFolder::CanonicalPath(const std::string& path, std::string* canonical) {
  if (!Inside(path)) return next_.CanonicalPath(path, canonical);
  // Paths are compared as plain strings, so a path that is found is already the form under which
  // it is stored.
  if (nodes_.count(path) == 0) return ENOENT;
  *canonical = path;
  return 0;
}

// previous_ is declared before folder_ and so is set first; folder_ needs it as the place to pass
// other paths to.
ScopedMemoryFolder::ScopedMemoryFolder(const std::string& root)
    : previous_(CurrentFileSystem()), folder_(root, previous_) {
  SetCurrentFileSystem(&folder_);
}

// Runs before folder_ is destroyed, so the current file system never points at a dead object.
ScopedMemoryFolder::~ScopedMemoryFolder() { SetCurrentFileSystem(&previous_); }
