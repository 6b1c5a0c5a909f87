#include "server/module_state.h"

#include <atomic>

namespace {

std::atomic<HINSTANCE> moduleInstance{nullptr};
std::atomic<LONG> liveObjects{0};

}  // namespace

HINSTANCE ModuleInstance() { return moduleInstance.load(); }
void SetModuleInstance(HINSTANCE instance) { moduleInstance = instance; }

void CountObjectCreated() { ++liveObjects; }
void CountObjectDestroyed() { --liveObjects; }
LONG LiveObjectCount() { return liveObjects.load(); }
