// Files dropped on drummap-export in a file manager: each is converted into
// every other format that is written, next to it, as the command line
// would with --format and -o naming them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Whether the arguments are what a file manager passes: one or more paths
// of existing files, no option.
bool LooksLikeDroppedFiles(const std::vector<std::string>& args);

// Converts each file; the exit status as RunDrumMapExport gives it (the
// worst of the files).
int ConvertDroppedFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);
