// The temporary file an AtomicFile is writing, for a handler of a fatal
// signal that must remove it before the process ends.
#pragma once

#include <string>

// Records the file at `path` (relative to the open folder `folder`, or -1)
// as the one to remove; a path too long for the record is left to the
// writer's own clean-up.
void SetPendingTemporaryFile(int folder, const std::string& path);
// Forgets it: it was moved over the target or removed.
void ClearPendingTemporaryFile();

// While it lives, an interrupt waits: a temporary file is created and
// registered for clean-up under it, so that no interrupt falls between the
// two. The handler only notes the signal (RemoveTemporaryFileNow returns
// false) and it is raised again when the guard ends, the file registered by
// then. Nothing is asked of the system, unlike blocking the signals.
class InterruptsWait {
 public:
  InterruptsWait();
  ~InterruptsWait();
  InterruptsWait(const InterruptsWait&) = delete;
  InterruptsWait& operator=(const InterruptsWait&) = delete;
};

// For the interrupt handler: removes the recorded temporary file, if any, and
// returns true; under an InterruptsWait only notes `signal` and returns
// false, and the handler returns at once. Async-signal-safe.
bool RemoveTemporaryFileNow(int signal);

// Whether an interrupt waits for an InterruptsWait to end.
bool InterruptWaits();
