// What drummap-export tells the user: --show's text on a terminal, which
// list of a file was read and how to pick another, refusals bounded and
// with hints only where they help, options that a run does not use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/drummap_export.h"
#include "file_bytes.h"
#include "run_main.h"
#include "temp_dir.h"

namespace {

using Result = test::MainResult;

Result Export(std::vector<std::string> args) {
  return test::RunMain(RunDrumMapExport, "drummap-export", args);
}

// --show prints what the input holds; its control characters are escaped
// as the warnings escape them, so that a name cannot clear the screen or
// change the terminal's colours.
TEST(Messages, ShowEscapesControlCharacters) {
  const struct {
    const char* what;
    std::string input;
    std::vector<std::string> shown;
  } cases[] = {
      {"a kit name",
       "Kick\x1b[2J\x1b[31m\nSnare\xC2\x9B"
       "1m\n",
       {"Kick\\x1b[2J\\x1b[31m", "Snare\\xc2\\x9b1m"}},
      {"an .ins list name",
       ".Note Names\n[Drums\x1b[31mRed]\n36=Kick\n[Other]\n38=Snare\n",
       {"note-name lists: Drums\\x1b[31mRed (read), Other"}},
  };
  test::TempDir dir;
  const std::string input = dir.File("in.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(input, c.input);
    const Result r = Export({"--show", input});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& text : c.shown) EXPECT_NE(r.out.find(text), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x07'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\xC2\x9B"), std::string::npos) << r.out;
  }
}

}  // namespace
