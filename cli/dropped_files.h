// Files dropped on drummap-export in a file manager: each is converted into
// every other format that is written, next to it, in one run, as the
// command line converts several inputs: no output replaces a dropped file
// or another output.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Whether the arguments are what a file manager passes: one or more paths
// of existing files, no option.
bool LooksLikeDroppedFiles(const std::vector<std::string>& args);

// Converts the files; the exit status as RunDrumMapExport gives it.
int ConvertDroppedFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);
