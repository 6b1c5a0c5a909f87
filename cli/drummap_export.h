// The command-line exporter: kit files, drum maps or note-name files in,
// drum maps and note-name files out.
#pragma once

#include <ostream>

struct Options;

// Exit codes: 0 all written, 1 an input unreadable or a file not written
// (the other inputs are still written), 2 usage.
int RunDrumMapExport(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The same for options already parsed: one run over all of their inputs,
// whose outputs never replace one another nor an input.
int RunExport(const Options& options, std::ostream& out, std::ostream& err);
