#include "cli/file_name_key.h"

#ifdef _WIN32
#include <windows.h>

#include "codec/utf8_conversion.h"
#endif

FileNames TargetFileNames() {
#if defined(_WIN32) || defined(__APPLE__)
  return FileNames::kFolded;
#else
  return FileNames::kExact;
#endif
}

#ifdef _WIN32
namespace {

// A run of valid UTF-8 in the system's upper case (the invariant locale's
// simple mapping: one UTF-16 unit for one).
std::string SystemUpperCase(std::string_view text) {
  if (text.empty()) return std::string();
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return std::string(text);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  std::wstring upper(wide.size(), L'\0');
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), length, &upper[0], length, nullptr,
                    nullptr, 0) != length)
    return std::string(text);
  const int size = WideCharToMultiByte(CP_UTF8, 0, upper.c_str(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string(text);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, upper.c_str(), length, &out[0], size, nullptr, nullptr);
  return out;
}

}  // namespace
#endif

std::string SystemFileNameKey(std::string_view path, FileNames names) {
#ifdef _WIN32
  if (names == FileNames::kFolded) {
    // The valid UTF-8 runs in upper case; a byte that begins no character
    // stays as it is.
    std::string upper;
    std::size_t run = 0;
    for (std::size_t i = 0; i < path.size();) {
      const std::size_t length = Utf8CharacterLength(path, i);
      if (length != 0) {
        i += length;
        continue;
      }
      upper += SystemUpperCase(path.substr(run, i - run));
      upper += path[i++];
      run = i;
    }
    upper += SystemUpperCase(path.substr(run));
    return FileNameKey(upper, names);
  }
#endif
  return FileNameKey(path, names);
}
