#include "cli/interrupt_cleanup.h"

#include <csignal>

#include "files/pending_temporary_file.h"

namespace {

const int kSignals[] = {
    SIGINT,   SIGTERM,
#ifdef SIGHUP
    SIGHUP,
#endif
#ifdef SIGQUIT
    SIGQUIT,
#endif
#ifdef SIGBREAK
    SIGBREAK,
#endif
};

// Only async-signal-safe calls: unlink, signal, raise. The raised signal is
// held until the handler returns, then ends the process as if never caught.
// While a temporary file is being made the signal waits: it is raised again
// once the file is registered, and finds the handler in place (Windows puts
// back the default before it calls a handler).
void OnInterrupt(int signal) {
  if (!RemoveTemporaryFileNow(signal)) {
    std::signal(signal, OnInterrupt);
    return;
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void InstallInterruptCleanup() {
  for (const int signal : kSignals) {
    if (std::signal(signal, OnInterrupt) == SIG_IGN) std::signal(signal, SIG_IGN);
  }
#ifdef SIGXFSZ
  // A write over the file-size limit then fails with EFBIG ("File too
  // large") like any other failed write, instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}
