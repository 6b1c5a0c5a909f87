#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winioctl.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "files/file_ops.h"

namespace {

// As many links as Windows itself follows in one path.
constexpr int kMaxLinks = 63;

// The attributes a replaced file passes on to the new one.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Paths are UTF-8 here and UTF-16 for the system's wide calls, which reach
// every file name, not only those of the ANSI code page.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], size);
  return wide;
}

std::string Utf8(const wchar_t* text, std::size_t length) {
  if (length == 0) return std::string();
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), &utf8[0], size, nullptr, nullptr);
  return utf8;
}

// The system's text for a Windows error, on one line, without the full stop.
std::string ErrorText(DWORD error) {
  wchar_t text[512];
  DWORD size = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                              text, sizeof text / sizeof text[0], nullptr);
  while (size > 0 && (text[size - 1] == L'\r' || text[size - 1] == L'\n' || text[size - 1] == L' ' ||
                      text[size - 1] == L'.'))
    --size;
  if (size == 0) return "Windows error " + std::to_string(error);
  std::string line = Utf8(text, size);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The path of an opened file, in the usual form ("C:\...", "\\server\...").
bool FinalPath(HANDLE file, std::string& path) {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD size = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return false;
    if (size < buffer.size()) {
      path = Utf8(buffer.data(), size);
      break;
    }
    buffer.resize(size + 1);
  }
  if (path.compare(0, 8, "\\\\?\\UNC\\") == 0)
    path = "\\\\" + path.substr(8);
  else if (path.compare(0, 4, "\\\\?\\") == 0)
    path = path.substr(4);
  return true;
}

// The folder part of `path` including its last separator, or "" for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// Where the symbolic link at `path` points (a link whose destination is
// missing cannot be opened through). False if `path` is no such link.
bool ReadSymbolicLink(const std::string& path, std::string& destination) {
  const Handle link(CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!link.valid()) return false;
  // The symbolic-link form of the reparse data: tag, sizes, the two names'
  // offsets and lengths in bytes, the flags, then the names in UTF-16.
  struct SymbolicLinkData {
    ULONG tag;
    USHORT dataLength;
    USHORT reserved;
    USHORT substituteOffset;
    USHORT substituteLength;
    USHORT printOffset;
    USHORT printLength;
    ULONG flags;
  };
  std::vector<unsigned char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  if (!DeviceIoControl(link.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                       static_cast<DWORD>(data.size()), &got, nullptr) ||
      got < sizeof(SymbolicLinkData))
    return false;
  SymbolicLinkData header;
  std::memcpy(&header, data.data(), sizeof header);
  if (header.tag != IO_REPARSE_TAG_SYMLINK) return false;
  // The printed name is the path as the user gave it; the substitute name
  // is the same in the form "\??\C:\...".
  USHORT offset = header.printOffset, length = header.printLength;
  if (length == 0) {
    offset = header.substituteOffset;
    length = header.substituteLength;
  }
  if (sizeof header + offset + length > got) return false;
  std::vector<wchar_t> name(length / sizeof(wchar_t));
  std::memcpy(name.data(), data.data() + sizeof header + offset, name.size() * sizeof(wchar_t));
  std::wstring wide(name.begin(), name.end());
  if (wide.compare(0, 4, L"\\??\\") == 0) wide = wide.substr(4);
  const std::string text = Utf8(wide.data(), wide.size());
  if (text.empty()) return false;
  destination = (header.flags & SYMLINK_FLAG_RELATIVE) != 0 ? FolderOf(path) + text : text;
  return true;
}

}  // namespace

// Windows holds no folders: each path is looked up as it is written, and a
// move writes through.
struct HeldFolders::State {};

HeldFolders::HeldFolders() : state_(new State) {}

HeldFolders::~HeldFolders() { delete state_; }

bool HeldFolders::Sync(std::string&) { return true; }

void FileMovedInto(HeldFolders&, TargetFile&) {}

void ForgetFolder(HeldFolders&, const TargetFile&) {}

bool ResolveTarget(const char* path, TargetFile& target, std::string& reason, HeldFolders*) {
  target = TargetFile();
  std::string current = path;
  // Under Wine a Unix symbolic link looks like the file it names: only the
  // opened file's final path shows where it leads.
  const DWORD given = GetFileAttributesW(Wide(path).c_str());
  target.nameTaken = given != INVALID_FILE_ATTRIBUTES;
  target.throughLink = given != INVALID_FILE_ATTRIBUTES && (given & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  for (int links = 0;; ++links) {
    // Opening follows every symbolic link to the file at the end.
    const Handle file(CreateFileW(Wide(current).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.valid()) {
      if (GetFileType(file.get()) != FILE_TYPE_DISK) {  // NUL, CON, COM1, pipes
        reason = "not a regular file";
        return false;
      }
      BY_HANDLE_FILE_INFORMATION info;
      if (!GetFileInformationByHandle(file.get(), &info)) {
        reason = ErrorText(GetLastError());
        return false;
      }
      if (!FinalPath(file.get(), target.path)) target.path = current;
      if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = "Is a directory";
        return false;
      }
      if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        reason = "the file is read-only";
        return false;
      }
      target.exists = true;
      target.mode = info.dwFileAttributes & kKeptAttributes;
      break;
    }
    // A missing folder shows when the temporary file cannot be created.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
      reason = ErrorText(error);
      return false;
    }
    // Nothing there, or a symbolic link whose destination is missing: that
    // destination is the new file.
    const DWORD attributes = GetFileAttributesW(Wide(current).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      target.path = current;
      return true;
    }
    target.throughLink = true;
    if (links == kMaxLinks || !ReadSymbolicLink(current, current)) {
      reason = "a link that cannot be followed";
      return false;
    }
  }
  // Replacing takes the right to write the file (and nobody holding it open
  // against that): ask before anything is made.
  const Handle writable(
      CreateFileW(Wide(target.path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!writable.valid()) {
    reason = ErrorText(GetLastError());
    return false;
  }
  return true;
}

TargetFile::~TargetFile() = default;

// No handle is held on Windows: every member moves as it is.
TargetFile& TargetFile::operator=(TargetFile&& other) noexcept = default;

int CreateNewFile(const TargetFile& like, const std::string& name, bool& nameTaken, bool& folderGone,
                  std::string& reason) {
  nameTaken = false;
  folderGone = false;
  const std::wstring path = Wide(name);
  // Shared for deletion so that an interrupted run can remove it while open.
  const DWORD attributes = like.exists && like.mode != 0 ? like.mode : FILE_ATTRIBUTE_NORMAL;
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, attributes, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    nameTaken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    reason = ErrorText(error);
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    reason = std::strerror(errno);
    CloseHandle(handle);
    DeleteFileW(path.c_str());
  }
  return fd;
}

bool WriteAll(int file, const char* data, std::size_t size, std::string& reason) {
  while (size > 0) {
    const unsigned chunk = size < 0x40000000u ? static_cast<unsigned>(size) : 0x40000000u;
    const int wrote = _write(file, data, chunk);
    if (wrote < 0) {
      reason = std::strerror(errno);
      return false;
    }
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

bool SyncFile(int file, std::string& reason) {
  if (_commit(file) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

bool CloseFile(int file, std::string& reason) {
  if (_close(file) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

bool MoveFileOver(const TargetFile& target, const std::string& temporary, bool replace, bool& taken,
                  std::string& reason) {
  taken = false;
  const std::wstring from = Wide(temporary);
  const std::wstring to = Wide(target.path);
  // Windows refuses to replace a read-only file; say so explicitly, since
  // Wine lets an administrator do it.
  const DWORD attributes = GetFileAttributesW(to.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    reason = "the file is read-only";
    return false;
  }
  // One rename; fails on a target held open without sharing, and without
  // `replace` on any file there.
  if (MoveFileExW(from.c_str(), to.c_str(),
                  MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0)) != 0)
    return true;
  const DWORD error = GetLastError();
  taken = !replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS);
  reason = "cannot replace the file: " + ErrorText(error);
  return false;
}

void RemoveFile(int, const char* path) { DeleteFileW(Wide(path).c_str()); }

bool FindFileId(const char* path, FileId& id) {
  const Handle file(CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.valid() || !GetFileInformationByHandle(file.get(), &info)) return false;
  id.volume = info.dwVolumeSerialNumber;
  id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

bool SomethingIsAt(const char* path) {
  if (GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool FindStandardOutputId(FileId& id) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  BY_HANDLE_FILE_INFORMATION info;
  if (output == nullptr || output == INVALID_HANDLE_VALUE || GetFileType(output) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(output, &info))
    return false;
  id.volume = info.dwVolumeSerialNumber;
  id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}
