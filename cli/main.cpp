#include <iostream>
#include <string>
#include <vector>

#include "cli/dropped_files.h"
#include "cli/drummap_export.h"
#include "cli/interrupt_cleanup.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <cstdio>
#else
#include <csignal>
#endif

#ifdef _WIN32
namespace {

// The command line as the system holds it, in UTF-16, made UTF-8: names
// outside the ANSI code page arrive whole.
std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 0; i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, &arg[0], size, nullptr, nullptr);
    args.push_back(arg);
  }
  LocalFree(wide);
  return args;
}

// While it lives, a console shows what is printed as UTF-8.
class Utf8Console {
 public:
  Utf8Console() : previous_(GetConsoleOutputCP()) {
    if (previous_ != 0) SetConsoleOutputCP(CP_UTF8);
  }
  ~Utf8Console() {
    if (previous_ != 0) SetConsoleOutputCP(previous_);
  }
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  const UINT previous_;
};

// Whether this program is alone on a console of its own: a file manager
// started it (files dropped on it), not a command prompt.
bool AloneOnItsConsole() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

// Waits until a key is pressed in the console, so that its window, which
// closes with the program, can be read.
void WaitForAKey() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  INPUT_RECORD record;
  DWORD read = 0;
  while (ReadConsoleInputW(input, &record, 1, &read) && read == 1)
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
}

}  // namespace
#endif

int main(int argc, char** argv) {
  InstallInterruptCleanup();
#ifdef _WIN32
  // "-o -" puts the drum map's exact bytes on standard output.
  _setmode(_fileno(stdout), _O_BINARY);
  const Utf8Console console;
  const std::vector<std::string> args = Utf8Arguments();
  std::vector<const char*> pointers;
  for (const std::string& arg : args) pointers.push_back(arg.c_str());
  pointers.push_back(nullptr);
  const std::vector<std::string> files(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (AloneOnItsConsole() && LooksLikeDroppedFiles(files)) {
    const int status = ConvertDroppedFiles(files, std::cout, std::cerr);
    std::cout << "\nPress a key to close this window." << std::flush;
    WaitForAKey();
    return status;
  }
  if (!args.empty())
    return RunDrumMapExport(static_cast<int>(args.size()), pointers.data(), std::cout, std::cerr);
#else
  // A reader that closes the pipe (| head) is a failed write with its
  // reason, "Broken pipe", not the end of the run: the other inputs are
  // still converted.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  return RunDrumMapExport(argc, argv, std::cout, std::cerr);
}
