// The few file operations that differ between Windows and POSIX. Everything
// else in the writers is standard C++. A call that fails puts into `reason`
// one line: the system's text for the error, or a reason of its own. Paths
// are the system's bytes on POSIX and UTF-8 on Windows, where the wide calls
// reach every file name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

class HeldFolders;

// The file that a write to a path replaces, as ResolveTarget finds it.
// POSIX: the final file's folder stays open from the resolution on, and
// every later step (create, set owner and mode, rename, remove) happens
// relative to it, so a folder swapped for a link on the way changes nothing.
struct TargetFile {
  std::string path;          // the path with every symbolic link followed
  bool throughLink = false;  // the path given was a symbolic link
  bool nameTaken = false;    // something (a file, a folder, a link) has the path's own name
  bool exists = false;
  // What the new file keeps of the old one. POSIX: the permission bits, the
  // owner and the group (and the access ACL, read from `file`). Windows: the
  // file attributes.
  unsigned long mode = 0;
  long long owner = -1;
  long long group = -1;
  int folder = -1;         // POSIX: the final file's folder, opened without following links
  bool ownsFolder = true;  // POSIX: false when `folder` is one of a HeldFolders'
  int held = -1;           // POSIX: which of the HeldFolders' folders it is, or -1
  int file = -1;           // POSIX: the old file, opened without following links
  std::string name;        // POSIX: the final file's name in `folder`

  TargetFile() = default;
  ~TargetFile();
  TargetFile(TargetFile&& other) noexcept { *this = std::move(other); }
  TargetFile& operator=(TargetFile&& other) noexcept;
  TargetFile(const TargetFile&) = delete;
  TargetFile& operator=(const TargetFile&) = delete;
};

// The folders of a run of writes (POSIX; nothing on Windows). The folder
// part of each path written (all but its last name) is walked once: its
// folder stays open until the run ends, and later files in it start from
// there, so that a file costs only its own name's look-up. Every folder a
// file was moved into is synced once, by Sync. The working folder must not
// change while it lives.
class HeldFolders {
 public:
  HeldFolders();
  ~HeldFolders();  // closes the folders, without syncing them
  HeldFolders(const HeldFolders&) = delete;
  HeldFolders& operator=(const HeldFolders&) = delete;

  // Syncs every folder a file was moved into since the last call, so that
  // the moves outlast a power cut. False with the first failure,
  // "FOLDER: cannot sync the folder: REASON"; a file system that cannot
  // sync a folder at all is no failure.
  bool Sync(std::string& reason);

  struct State;  // the file operations' own
  State& state() { return *state_; }

 private:
  State* state_;
};

// Follows `path` through symbolic links to the file that writing it replaces
// (a dangling link gives the path it names) and checks that it may be
// replaced: either nothing is there, or a regular file the user may write.
// Anything else (a folder, a device, a FIFO, a socket, a read-only file) is
// refused and left alone. POSIX: a link is followed only where the kernel
// would follow it with fs.protected_symlinks=1: in a world-writable sticky
// folder only a link of the caller or of the folder's owner. With `held`,
// the path's folder is walked only the first time and then kept there.
bool ResolveTarget(const char* path, TargetFile& target, std::string& reason, HeldFolders* held = nullptr);

// A file was moved into the target's folder: it is synced with the others
// at the next HeldFolders::Sync (a folder not held is taken over for it).
void FileMovedInto(HeldFolders& held, TargetFile& target);
// The target's held folder is gone (a file cannot be made in it): the next
// path through it is walked again.
void ForgetFolder(HeldFolders& held, const TargetFile& target);

// Creates the file `path` (beside the target, in its folder) for binary
// writing and returns its descriptor, or -1; fails if anything already
// exists there (and then sets `nameTaken`). When the target exists, the
// new file gets its permission bits (owner, group and access ACL where the
// process may set them) or its attributes before anything is written into
// it. `folderGone` is set when the folder itself no longer exists.
int CreateNewFile(const TargetFile& target, const std::string& path, bool& nameTaken, bool& folderGone,
                  std::string& reason);

// Writes all `size` bytes, in one call where the system takes them.
bool WriteAll(int file, const char* data, std::size_t size, std::string& reason);
// Pushes the file's written data to the storage device.
bool SyncFile(int file, std::string& reason);
// Closes the file; false when the close reports a failed write.
bool CloseFile(int file, std::string& reason);

// Moves the file `from` (beside the target) over the target in one step.
// Fails, leaving both untouched, when the target is read-only or cannot be
// replaced. Without `replace`, nothing that is at the target's name is
// replaced: the move fails and sets `taken` when something is there.
bool MoveFileOver(const TargetFile& target, const std::string& from, bool replace, bool& taken,
                  std::string& reason);

// Removes `path` (POSIX: the file of that name in the open folder `folder`,
// when it is not -1); failures are ignored (used only to clean up). Safe to
// call from a signal handler.
void RemoveFile(int folder, const char* path);

// What tells one existing file from every other: its device and inode, or on
// Windows its volume and file index.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileId& other) const { return volume == other.volume && index == other.index; }
};

// The identity of the existing file at `path` (links followed); false when
// there is none.
bool FindFileId(const char* path, FileId& id);

// Whether anything is at `path`: a file, a folder, a link (one that leads
// nowhere too); also true when the system cannot tell, so that a name
// that must replace nothing is never taken blindly.
bool SomethingIsAt(const char* path);
// The identity of the file standard output writes to; false when it is no
// file (a terminal, a pipe) or is closed.
bool FindStandardOutputId(FileId& id);
