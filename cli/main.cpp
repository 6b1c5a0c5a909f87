#include <iostream>

#include "cli/drummap_export.h"
#include "cli/interrupt_cleanup.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#else
#include <csignal>
#endif

int main(int argc, char** argv) {
  InstallInterruptCleanup();
#ifndef _WIN32
  // A reader that closes the pipe (| head) is a failed write with its
  // reason, "Broken pipe", not the end of the run: the other inputs are
  // still converted.
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
  // "-o -" puts the drum map's exact bytes on standard output.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  return RunDrumMapExport(argc, argv, std::cout, std::cerr);
}
