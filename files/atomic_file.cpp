#include "files/atomic_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "files/file_ops.h"
#include "files/pending_temporary_file.h"
#include "files/write_failure.h"
#include "files/write_seams.h"

namespace {

// How often a write starts again when something took the target's name
// between the look and the rename.
constexpr int kTries = 3;

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\' || c == ':';
#else
  return c == '/';
#endif
}

// ".NAME.drummap-XXXXXX.tmp" beside `path`. Names longer than a folder entry
// can hold with the additions are shortened.
std::string TemporaryName(const std::string& path, unsigned& seed) {
  std::size_t nameStart = path.size();
  while (nameStart > 0 && !IsSeparator(path[nameStart - 1])) --nameStart;
  const std::string name = path.substr(nameStart, 128);
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  char random[7];
  for (int i = 0; i < 6; ++i) {
    seed = seed * 1103515245u + 12345u;
    random[i] = kLetters[(seed >> 16) % 36];
  }
  random[6] = '\0';
  return path.substr(0, nameStart) + "." + name + ".drummap-" + random + ".tmp";
}

// The temporary file of one write, removed when it goes unless it was moved
// over the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const TargetFile& target) : target_(target) {}
  ~TemporaryFile() { Discard(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Makes it under a free random name. False with `reason`; `folderGone`
  // when the target's folder no longer exists.
  bool Create(bool& folderGone, std::string& reason) {
    // A short random suffix; a name that is already taken is passed over.
    unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this));
    bool nameTaken = true;
    for (int attempt = 0; attempt < 16 && fd_ < 0 && nameTaken; ++attempt) {
      const std::string candidate = TemporaryName(target_.path, seed);
      // Announced once it is ours: a taken name belongs to someone else. No
      // interrupt comes between the create and the announcement.
      const InterruptsWait wait;
      fd_ = CreateNewFile(target_, candidate, nameTaken, folderGone, reason);
      if (fd_ >= 0) {
        RunFileStep(FileStep::kCreated);
        path_ = candidate;
        SetPendingTemporaryFile(target_.folder, path_);
      }
    }
    return fd_ >= 0;
  }

  // Writes, syncs and closes it.
  bool Fill(const std::string& bytes, std::string& reason) {
    bool ok;
    if (WriteFaultStrikes(bytes.size())) {
      reason = std::strerror(errno);
      ok = false;
    } else {
      ok = WriteAll(fd_, bytes.data(), bytes.size(), reason) && SyncFile(fd_, reason);
    }
    std::string closeReason;
    const bool closed = CloseFile(fd_, closeReason);
    fd_ = -1;
    if (ok && !closed) reason = closeReason;
    return ok && closed;
  }

  // Moves it over the target; `taken` as MoveFileOver sets it.
  bool Move(bool replace, bool& taken, std::string& reason) {
    if (!MoveFileOver(target_, path_, replace, taken, reason)) return false;
    ClearPendingTemporaryFile();
    path_.clear();
    return true;
  }

 private:
  void Discard() {
    if (fd_ >= 0) {
      std::string ignored;
      CloseFile(fd_, ignored);
      fd_ = -1;
    }
    if (!path_.empty()) {
      RemoveFile(target_.folder, path_.c_str());
      ClearPendingTemporaryFile();
      path_.clear();
    }
  }

  const TargetFile& target_;
  int fd_ = -1;
  std::string path_;
};

}  // namespace

FileWriter::Outcome FileWriter::WriteOnce(const char* target, const std::string& bytes, Existing existing,
                                          bool lastTry) {
  TargetFile resolved;
  std::string reason;
  const bool replaceable = ResolveTarget(target, resolved, reason, &folders_);
  const std::string linkNote =
      resolved.throughLink && !resolved.path.empty() ? "link to " + resolved.path + ": " : std::string();
  const auto fail = [&](const std::string& why) {
    SetLastWriteFailure(linkNote + why);
    return Outcome::kFailed;
  };
  const std::string kTaken = "the name was taken meanwhile; nothing is written over it";
  // A free name that something took is refused whatever took it.
  if (existing == Existing::kKeep && resolved.nameTaken) {
    SetLastWriteFailure(kTaken);
    return Outcome::kFailed;
  }
  if (!replaceable) return fail(reason);
  RunFileStep(FileStep::kResolved);
  {
    TemporaryFile file(resolved);
    bool folderGone = false;
    if (!file.Create(folderGone, reason)) {
      if (folderGone && resolved.held >= 0 && !lastTry) {
        // The held folder was removed: the path is walked again.
        ForgetFolder(folders_, resolved);
        return Outcome::kTryAgain;
      }
      return fail("cannot create a file in its folder: " + reason);
    }
    if (!file.Fill(bytes, reason)) return fail(reason);
    RunFileStep(FileStep::kBeforeReplace);
    // A name that was free is taken only while it still is; a file that
    // came there meanwhile is looked at first, as any other.
    bool taken = false;
    if (!file.Move(resolved.exists, taken, reason)) {
      if (!taken) return fail(reason);
      if (existing == Existing::kKeep || lastTry) return fail(kTaken);
      return Outcome::kTryAgain;
    }
  }
  FileMovedInto(folders_, resolved);
  return Outcome::kWritten;
}

bool FileWriter::Write(const char* target, const std::string& bytes, Existing existing) {
  ClearLastWriteFailure();
  for (int attempt = 1;; ++attempt) {
    const Outcome outcome = WriteOnce(target, bytes, existing, attempt == kTries);
    if (outcome != Outcome::kTryAgain) return outcome == Outcome::kWritten;
  }
}

bool WriteWholeFile(const char* target, const std::string& bytes) {
  FileWriter writer;
  if (!writer.Write(target, bytes)) return false;
  std::string reason;
  if (writer.SyncFolders(reason)) return true;
  SetLastWriteFailure(reason);
  return false;
}
