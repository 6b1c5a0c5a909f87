// A file that is written in full beside its target and only then moved over
// it, so a failed export never destroys the file that was there before.
//
// The target is followed through symbolic links: the file at the end of the
// chain is replaced and the links stay. Only a regular file the user may
// write is replaced; a folder, device, FIFO, socket or read-only file is
// refused and left alone. On POSIX a link in a world-writable sticky folder
// is followed only when it belongs to the user or to the folder's owner, and
// once the target is found its folder is held open: the old file's
// permissions are read there and the new file is made, renamed and removed
// there, whatever happens to the path meanwhile (for the rest of the run:
// a folder moved away during a run still gets the run's later files). The new file keeps the old
// one's permission bits (owner, group and access ACL where the process may
// set them) or, on Windows, its attributes. A hard-linked file is replaced
// by a new file under that name; its other names keep the old content.
//
// The temporary file is ".NAME.drummap-XXXXXX.tmp" in the final file's
// folder (NAME the final file's name, XXXXXX random). Why a write failed is
// kept for LastWriteFailure() (files/write_failure.h); the tests' seams are
// in files/write_seams.h.
//
// A run writes its files through a FileWriter: each file's folder is walked
// once and held for the run's later files (files/file_ops.h, HeldFolders),
// every file is made, written in one call and synced under its temporary
// name, then renamed, and each folder written into is synced once, by
// SyncFolders, before the run says it is done. A crash at any moment leaves
// each name with its complete old or complete new file; after SyncFolders
// every new file is there for good.
#pragma once

#include <cstddef>
#include <string>

#include "files/file_ops.h"

// What a write does with a file that is already at its target's name.
enum class Existing {
  kReplace,  // replaces it, as the rules above allow (the user named it)
  kKeep,     // never: the name was chosen because nothing was there
};

class FileWriter {
 public:
  FileWriter() = default;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Writes `bytes` as the whole new content of `target`: true only when all
  // of it is there; otherwise the target is as it was, no temporary file is
  // left, and LastWriteFailure() says why. With Existing::kKeep a name that
  // something took meanwhile fails with "the name was taken meanwhile;
  // nothing is written over it".
  bool Write(const char* target, const std::string& bytes, Existing existing = Existing::kReplace);

  // Syncs the folders written into since the last call. False with
  // "FOLDER: cannot sync the folder: REASON": the files are in place, but
  // may not outlast a power cut.
  bool SyncFolders(std::string& reason) { return folders_.Sync(reason); }

 private:
  enum class Outcome { kWritten, kFailed, kTryAgain };
  Outcome WriteOnce(const char* target, const std::string& bytes, Existing existing, bool lastTry);

  HeldFolders folders_;
};

// Writes one file through a FileWriter of its own and syncs its folder: true
// only when all of it is there for good; otherwise LastWriteFailure() says
// why, and the target is as it was unless only the folder's sync failed.
bool WriteWholeFile(const char* target, const std::string& bytes);
