#include "files/pending_temporary_file.h"

#include <atomic>
#include <csignal>
#include <cstring>

#include "files/file_ops.h"

namespace {

// The path is complete before the flag is set and the flag is cleared before
// the path changes, so a signal handler only ever sees a whole path.
char pendingTemp[4096];
int pendingFolder = -1;  // the open folder it is in, or -1
volatile std::sig_atomic_t pendingTempSet = 0;

// Set under an InterruptsWait; the signal that came meanwhile, or 0. Lock
// free, so the handler may use them (on Windows it runs on a thread of its
// own): the handler notes its signal before it looks whether to wait, and
// the guard stops the wait before it looks for a signal, so one of the two
// always sees the other.
std::atomic<int> waiting{0};
std::atomic<int> waitingSignal{0};

}  // namespace

void SetPendingTemporaryFile(int folder, const std::string& path) {
  if (path.size() >= sizeof pendingTemp) return;
  std::memcpy(pendingTemp, path.c_str(), path.size() + 1);
  pendingFolder = folder;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  pendingTempSet = 1;
}

void ClearPendingTemporaryFile() {
  pendingTempSet = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

InterruptsWait::InterruptsWait() { waiting = 1; }

InterruptsWait::~InterruptsWait() {
  waiting = 0;
  if (const int signal = waitingSignal.exchange(0); signal != 0) std::raise(signal);
}

bool RemoveTemporaryFileNow(int signal) {
  int none = 0;
  waitingSignal.compare_exchange_strong(none, signal);
  if (waiting) return false;
  waitingSignal = 0;
  if (pendingTempSet) RemoveFile(pendingFolder, pendingTemp);
  return true;
}

bool InterruptWaits() { return waitingSignal != 0 && waiting; }
