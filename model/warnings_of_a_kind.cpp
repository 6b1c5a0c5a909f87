#include "model/warnings_of_a_kind.h"

void WarningsOfAKind::Close(std::vector<std::string>& warnings) const {
  if (count_ > kWarningsOfAKind)
    warnings.push_back("... and " + std::to_string(count_ - kWarningsOfAKind) + " more " + more_);
}
