#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/file_ops.h"

#ifndef O_PATH
#define O_PATH (O_RDONLY | O_NONBLOCK)  // where the system has no handles for paths
#endif

namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

constexpr const char* kAccessAcl = "system.posix_acl_access";

std::string ErrorText(int error) { return std::strerror(error); }

// An open descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// The folder a walk is in: one it opened itself (and closes unless it hands
// it on), or one of the HeldFolders', borrowed.
class WalkFolder {
 public:
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  bool owned() const { return owned_.valid(); }
  void Own(int fd) {
    owned_.Reset(fd);
    fd_ = fd;
  }
  void Borrow(int fd) {
    owned_.Reset();
    fd_ = fd;
  }
  // Gives up the folder (closed by whoever takes it, when it was owned).
  int Release() {
    owned_.Release();
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  Descriptor owned_;
  int fd_ = -1;
};

// The name part of `path` (after its last '/'). Async-signal-safe.
const char* NameOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash == nullptr ? path : slash + 1;
}

// The parts of `path` between slashes, the first one last; a path ending in
// '/' ends in "." (it names a folder).
void PushParts(const std::string& path, std::vector<std::string>& pending) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (!path.empty() && path.back() == '/') parts.push_back(".");
  pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

// The path walked so far, for messages: folders that are no links, so a
// ".." takes the last one off.
class ShownPath {
 public:
  void Start(bool absolute) {
    absolute_ = absolute;
    folders_.clear();
    ups_ = 0;
  }
  void Enter(const std::string& folder) {
    if (folder != "..")
      folders_.push_back(folder);
    else if (!folders_.empty())
      folders_.pop_back();
    else if (!absolute_)
      ++ups_;
  }
  std::string With(const std::string& name) const {
    std::string text = absolute_ ? "/" : "";
    for (int i = 0; i < ups_; ++i) text += "../";
    for (const std::string& folder : folders_) text += folder + "/";
    return text + name;
  }

 private:
  bool absolute_ = false;
  std::vector<std::string> folders_;
  int ups_ = 0;
};

// The text of the link opened as `link` (without following it).
bool ReadLink(int link, std::size_t sizeHint, std::string& text, std::string& reason) {
  std::vector<char> buffer(sizeHint + 2);
  for (;;) {
    const ssize_t got = ::readlinkat(link, "", buffer.data(), buffer.size());
    if (got < 0) {
      reason = ErrorText(errno);
      return false;
    }
    if (static_cast<std::size_t>(got) < buffer.size()) {
      text.assign(buffer.data(), static_cast<std::size_t>(got));
      return true;
    }
    buffer.resize(buffer.size() * 2);  // the link grew since fstat
  }
}

// The kernel's rule with fs.protected_symlinks=1: in a sticky folder that
// everybody may write, a link is followed only when it belongs to the caller
// or to the folder's owner; anybody could have planted any other.
bool MayFollow(int folder, const struct stat& link) {
  struct stat info;
  if (::fstat(folder, &info) != 0) return false;
  const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == info.st_uid;
}

// The permissions of the owning group in a POSIX access ACL as stored in
// its attribute (a version word, then entries of tag, permissions and id),
// or -1 when there is no such entry.
int OwningGroupBits(const std::vector<char>& acl) {
  constexpr std::size_t kHeader = 4, kEntry = 8;
  constexpr std::uint16_t kGroupObject = 0x04;
  for (std::size_t at = kHeader; at + kEntry <= acl.size(); at += kEntry) {
    std::uint16_t tag, bits;
    std::memcpy(&tag, &acl[at], sizeof tag);
    std::memcpy(&bits, &acl[at + 2], sizeof bits);
    if (tag == kGroupObject) return bits & 07;
  }
  return -1;
}

// Gives `made` the access ACL of the old file `old` (an O_PATH handle, read
// through /proc), or none when the old file has none. Where the ACL cannot
// be set, the group bits (the ACL's mask) are cut to the owning group's, so
// no one reads the new file who could not read the old one.
void CopyAccessAcl(int old, int made, unsigned long mode) {
  const std::string oldPath = "/proc/self/fd/" + std::to_string(old);
  std::vector<char> acl(256);
  ssize_t size;
  while ((size = ::getxattr(oldPath.c_str(), kAccessAcl, acl.data(), acl.size())) < 0 && errno == ERANGE)
    acl.resize(acl.size() * 4);
  if (size < 0) {
    // No ACL (or none this file system keeps): none inherited from the
    // folder's default either.
    if (errno == ENODATA) ::fremovexattr(made, kAccessAcl);
    return;
  }
  acl.resize(static_cast<std::size_t>(size));
  if (::fsetxattr(made, kAccessAcl, acl.data(), acl.size(), 0) == 0) return;
  const int group = OwningGroupBits(acl);
  if (group >= 0)
    ::fchmod(made, static_cast<mode_t>((mode & ~070ul) | (static_cast<unsigned long>(group) << 3)));
}

// A folder of a run, held open: the folder part of the paths written
// (`key`, as given) and where its walk ended, or, with an empty key, a
// folder a link led to, held only to be synced.
struct HeldFolder {
  std::string key;
  int fd = -1;
  ShownPath shown;
  int links = 0;
  bool throughLink = false;
  std::string shownFolder;  // its path in messages, "" for the working folder
  bool moved = false;       // a file was moved into it since the last sync
};

// At most this many folders are held; the oldest is synced and closed to
// make room.
constexpr std::size_t kMaxHeldFolders = 64;

// Syncs the folder `fd` (an O_PATH handle: it is opened again for reading).
// A folder that cannot be opened for reading (write and search permission
// only) or a file system that does not sync folders is left as it is.
bool SyncFolder(int fd, std::string& reason) {
  const Descriptor readable(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!readable.valid()) return true;
  if (::fsync(readable.get()) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP ||
      errno == ENOSYS)
    return true;
  reason = ErrorText(errno);
  return false;
}

}  // namespace

struct HeldFolders::State {
  std::vector<HeldFolder> folders;
  std::string failure;  // the first sync that failed when a folder made room

  // Syncs the folder at `index` if a file was moved into it; notes the first
  // failure.
  void SyncOne(HeldFolder& folder) {
    std::string reason;
    if (folder.moved && !SyncFolder(folder.fd, reason) && failure.empty())
      failure =
          (folder.shownFolder.empty() ? "." : folder.shownFolder) + ": cannot sync the folder: " + reason;
    folder.moved = false;
  }
  void Close(std::size_t index) {
    SyncOne(folders[index]);
    ::close(folders[index].fd);
    folders.erase(folders.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // Holds `fd` (now owned here); the oldest folder makes room.
  int Add(HeldFolder folder) {
    if (folders.size() >= kMaxHeldFolders) Close(0);
    folders.push_back(std::move(folder));
    return static_cast<int>(folders.size() - 1);
  }
};

HeldFolders::HeldFolders() : state_(new State) {}

HeldFolders::~HeldFolders() {
  for (const HeldFolder& folder : state_->folders) ::close(folder.fd);
  delete state_;
}

bool HeldFolders::Sync(std::string& reason) {
  for (HeldFolder& folder : state_->folders) state_->SyncOne(folder);
  reason = state_->failure;
  state_->failure.clear();
  return reason.empty();
}

void FileMovedInto(HeldFolders& held, TargetFile& target) {
  HeldFolders::State& state = held.state();
  if (target.held >= 0) {
    state.folders[static_cast<std::size_t>(target.held)].moved = true;
  } else if (target.folder >= 0 && target.ownsFolder) {
    // A folder a link led to: held, and synced with the others.
    HeldFolder folder;
    folder.fd = std::exchange(target.folder, -1);
    folder.shownFolder = target.path.substr(0, target.path.size() - target.name.size());
    folder.moved = true;
    state.Add(std::move(folder));
  }
}

void ForgetFolder(HeldFolders& held, const TargetFile& target) {
  if (target.held >= 0) held.state().Close(static_cast<std::size_t>(target.held));
}

TargetFile::~TargetFile() {
  if (folder >= 0 && ownsFolder) ::close(folder);
  if (file >= 0) ::close(file);
}

TargetFile& TargetFile::operator=(TargetFile&& other) noexcept {
  if (this == &other) return *this;
  if (folder >= 0 && ownsFolder) ::close(folder);
  if (file >= 0) ::close(file);
  path = std::move(other.path);
  throughLink = other.throughLink;
  nameTaken = other.nameTaken;
  exists = other.exists;
  mode = other.mode;
  owner = other.owner;
  group = other.group;
  folder = std::exchange(other.folder, -1);
  ownsFolder = other.ownsFolder;
  held = std::exchange(other.held, -1);
  file = std::exchange(other.file, -1);
  name = std::move(other.name);
  return *this;
}

// Walks the path one name at a time from a folder held open, the way the
// kernel does: each name is opened without following links, a link's text
// takes its place, and nothing is ever looked up by the whole path again.
// Link texts are walked rather than joined, so a chain of relative links
// never grows into a path that is too long. With `held`, the walk of the
// path's folder part is kept and the next path in the same folder starts
// where it ended.
bool ResolveTarget(const char* path, TargetFile& target, std::string& reason, HeldFolders* held) {
  target = TargetFile();
  const std::string given = path;
  if (given.empty()) {
    reason = ErrorText(ENOENT);
    return false;
  }
  // The folder part is held only for a path that ends in a name.
  const std::size_t slash = given.rfind('/');
  const std::string lastName = given.substr(slash == std::string::npos ? 0 : slash + 1);
  HeldFolders::State* state =
      held != nullptr && !lastName.empty() && lastName != "." && lastName != ".." ? &held->state() : nullptr;
  const std::string key = state != nullptr ? given.substr(0, given.size() - lastName.size()) : std::string();
  std::vector<std::string> pending;
  ShownPath shown;
  WalkFolder folder;
  int links = 0;
  int heldIndex = -1;
  if (state != nullptr) {
    for (std::size_t i = 0; i < state->folders.size() && heldIndex < 0; ++i)
      if (!state->folders[i].key.empty() && state->folders[i].key == key) heldIndex = static_cast<int>(i);
  }
  if (heldIndex >= 0) {
    const HeldFolder& start = state->folders[static_cast<std::size_t>(heldIndex)];
    folder.Borrow(start.fd);
    shown = start.shown;
    links = start.links;
    target.throughLink = start.throughLink;
    pending.push_back(lastName);
  } else {
    PushParts(given, pending);
    shown.Start(given[0] == '/');
    folder.Own(::open(given[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
      reason = ErrorText(errno);
      return false;
    }
  }
  bool givenName = true;  // the next name alone left is the path's own
  while (!pending.empty()) {
    const bool ownName = pending.size() == 1 && givenName;
    if (ownName) {
      givenName = false;
      // The folder part is walked: hold it for the next paths.
      if (state != nullptr && heldIndex < 0) {
        HeldFolder start;
        start.key = key;
        start.fd = folder.Release();
        start.shown = shown;
        start.links = links;
        start.throughLink = target.throughLink;
        start.shownFolder = shown.With("");
        heldIndex = state->Add(std::move(start));
        folder.Borrow(state->folders[static_cast<std::size_t>(heldIndex)].fd);
      }
    }
    const std::string name = pending.back();
    pending.pop_back();
    const bool last = pending.empty();
    if (name == "." || name == "..") {
      if (last) {
        target.path = shown.With(name);
        reason = ErrorText(EISDIR);
        return false;
      }
      if (name == "..") {
        folder.Own(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder.valid()) {
          reason = ErrorText(errno);
          return false;
        }
        shown.Enter(name);
      }
      continue;
    }
    Descriptor node(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info;
    if (!node.valid() || ::fstat(node.get(), &info) != 0) {
      const int error = errno;
      if (error == ENOENT && last) {
        // Nothing there (or a dangling link's destination): a new file.
        target.path = shown.With(name);
        target.name = name;
        target.ownsFolder = folder.owned();
        target.held = folder.owned() ? -1 : heldIndex;
        target.folder = folder.Release();
        return true;
      }
      // A missing folder shows as the temporary file that cannot be made.
      reason = error == ENOENT ? "cannot create a file in its folder: " + ErrorText(error) : ErrorText(error);
      return false;
    }
    if (ownName) target.nameTaken = true;
    if (S_ISLNK(info.st_mode)) {
      target.throughLink = true;
      if (++links > kMaxLinks) {
        reason = ErrorText(ELOOP);
        return false;
      }
      if (!MayFollow(folder.get(), info)) {
        reason = "not following the link " + shown.With(name) +
                 ": it is in a world-writable sticky folder and belongs to neither this user nor the "
                 "folder's owner";
        return false;
      }
      std::string text;
      if (!ReadLink(node.get(), static_cast<std::size_t>(info.st_size), text, reason)) return false;
      if (text.empty()) {
        reason = ErrorText(ENOENT);
        return false;
      }
      if (text[0] == '/') {
        folder.Own(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        shown.Start(true);
      }
      PushParts(text, pending);
      continue;
    }
    if (!last) {
      if (!S_ISDIR(info.st_mode)) {
        reason = ErrorText(ENOTDIR);
        return false;
      }
      folder.Own(node.Release());
      shown.Enter(name);
      continue;
    }
    target.path = shown.With(name);
    if (S_ISDIR(info.st_mode)) {
      reason = ErrorText(EISDIR);
      return false;
    }
    if (!S_ISREG(info.st_mode)) {
      reason = "not a regular file";
      return false;
    }
    // A file without any write permission bit is read-only, as it would be
    // on Windows; refuse it even where rename() (or root) would not.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      reason = "the file is read-only";
      return false;
    }
    // rename() needs only a writable folder: ask about the file itself.
    if (::faccessat(folder.get(), name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
      reason = ErrorText(errno);
      return false;
    }
    target.exists = true;
    target.mode = info.st_mode & 07777;
    target.owner = info.st_uid;
    target.group = info.st_gid;
    target.name = name;
    target.ownsFolder = folder.owned();
    target.held = folder.owned() ? -1 : heldIndex;
    target.folder = folder.Release();
    target.file = node.Release();
    return true;
  }
  // Only "/" or names that lead nowhere else ("a/..") end here.
  target.path = shown.With("");
  reason = ErrorText(EISDIR);
  return false;
}

int CreateNewFile(const TargetFile& target, const std::string& path, bool& nameTaken, bool& folderGone,
                  std::string& reason) {
  nameTaken = false;
  folderGone = false;
  const char* name = NameOf(path.c_str());
  // Readable only by its owner until it has the old file's permissions.
  const int fd = ::openat(target.folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          target.exists ? 0600 : 0666);
  if (fd < 0) {
    nameTaken = errno == EEXIST;
    folderGone = errno == ENOENT;
    reason = ErrorText(errno);
    return -1;
  }
  if (target.exists) {
    // Owner and group where the process may set them (root; a group the
    // user is in), then the permission bits, which fchown may have cut.
    // The set-user and set-group bits only stay with the old owner.
    const auto owner = static_cast<uid_t>(target.owner);
    const auto group = static_cast<gid_t>(target.group);
    bool sameOwner = ::fchown(fd, owner, group) == 0;
    if (!sameOwner) {
      ::fchown(fd, static_cast<uid_t>(-1), group);
      struct stat made;
      sameOwner = ::fstat(fd, &made) == 0 && made.st_uid == owner && made.st_gid == group;
    }
    const unsigned long mode = target.mode & (sameOwner ? 07777 : 01777);
    // Best effort: some file systems (FAT) keep no permission bits.
    ::fchmod(fd, static_cast<mode_t>(mode));
    if (target.file >= 0) CopyAccessAcl(target.file, fd, mode);
  }
  return fd;
}

bool WriteAll(int file, const char* data, std::size_t size, std::string& reason) {
  while (size > 0) {
    const ssize_t wrote = ::write(file, data, size);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      reason = ErrorText(errno);
      return false;
    }
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

bool SyncFile(int file, std::string& reason) {
  if (::fsync(file) == 0) return true;
  reason = ErrorText(errno);
  return false;
}

bool CloseFile(int file, std::string& reason) {
  if (::close(file) == 0 || errno == EINTR) return true;
  reason = ErrorText(errno);
  return false;
}

bool MoveFileOver(const TargetFile& target, const std::string& from, bool replace, bool& taken,
                  std::string& reason) {
  taken = false;
  const char* temporary = NameOf(from.c_str());
  const char* name = target.name.c_str();
  if (!replace) {
    // One step that fails on a name already there; where the system has no
    // such rename, a hard link (which fails the same way) and the
    // temporary name removed; where neither is, a look and a rename.
    int moved = ::renameat2(target.folder, temporary, target.folder, name, RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
      moved = ::linkat(target.folder, temporary, target.folder, name, 0);
      if (moved == 0) {
        ::unlinkat(target.folder, temporary, 0);
        return true;
      }
      struct stat info;
      if (errno != EEXIST && ::fstatat(target.folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 &&
          errno == ENOENT)
        moved = ::renameat(target.folder, temporary, target.folder, name);
      else if (errno != EEXIST)
        errno = EEXIST;
    }
    if (moved == 0) return true;
    taken = errno == EEXIST;
    reason = "cannot replace the file: " + ErrorText(errno);
    return false;
  }
  if (::renameat(target.folder, temporary, target.folder, name) == 0) return true;
  reason = "cannot replace the file: " + ErrorText(errno);
  return false;
}

void RemoveFile(int folder, const char* path) {
  if (folder >= 0)
    ::unlinkat(folder, NameOf(path), 0);
  else
    ::unlink(path);
}

bool FindFileId(const char* path, FileId& id) {
  struct stat info;
  if (::stat(path, &info) != 0) return false;
  id.volume = static_cast<std::uint64_t>(info.st_dev);
  id.index = static_cast<std::uint64_t>(info.st_ino);
  return true;
}

bool SomethingIsAt(const char* path) {
  struct stat info;
  return ::lstat(path, &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool FindStandardOutputId(FileId& id) {
  struct stat info;
  if (::fstat(STDOUT_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  id.volume = static_cast<std::uint64_t>(info.st_dev);
  id.index = static_cast<std::uint64_t>(info.st_ino);
  return true;
}
