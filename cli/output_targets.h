// Where drummap-export writes each file: what -o names (one file, standard
// output, a folder, or nothing: the current folder) and the file for each
// input and format.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "cli/file_name_key.h"
#include "files/file_ops.h"
#include "formats/format_table.h"
#include "formats/output_name.h"

// The longest output path, as the wizard's path field holds it.
constexpr std::size_t kOutputPathMaxBytes = 199;

class OutputTargets {
 public:
  // -o's value (empty when not given). A value that ends in / (or \ on
  // Windows) or names an existing folder is a folder. `inputs` are the
  // run's inputs: no default name is ever one of them.
  OutputTargets(const std::string& output, const std::vector<std::string>& inputs,
                FileNames names = TargetFileNames());

  // The files dropped on the program: each output goes beside its input.
  static OutputTargets BesideInputs(const std::vector<std::string>& inputs,
                                    FileNames names = TargetFileNames());

  // Why -o cannot take this many files (one file or standard output for
  // several inputs or formats), or empty.
  std::string Problem(std::size_t inputs, std::size_t formats) const;

  bool ToStandardOutput() const { return kind_ == Kind::kStandardOutput; }
  // Whether -o names one file (or standard output) rather than a folder.
  bool NamesOneFile() const { return kind_ == Kind::kFile || kind_ == Kind::kStandardOutput; }

  // The file to write the map of `input` (named `stem`) in `format` to:
  // -o's file, or the default name (DefaultOutputFileName, with the
  // format's suffix) in the folder. A default name that this run has
  // written already, or that is one of its inputs, gives way to a numbered
  // one that is neither and that is not there (ChooseOutputFileName):
  // `note` then says why. False with a reason when the path is too long or
  // no number is left.
  bool Target(const std::string& input, const std::string& stem, const FormatRow& format, std::string& path,
              std::string& note, std::string& reason);
  // The same for a file of another type: a moved MIDI part.
  bool Target(const std::string& input, const std::string& stem, const OutputFileType& type,
              std::string& path, std::string& note, std::string& reason);

  // Whether the last path Target gave is a numbered name, chosen because
  // nothing was there: its write must replace nothing that came meanwhile.
  bool GaveNumberedName() const { return numbered_; }

  // Records a file this run has written.
  void Written(const std::string& path);

 private:
  bool Taken(const std::string& path) const;
  std::string Key(const std::string& path) const { return SystemFileNameKey(path, names_); }

  enum class Kind { kCurrentFolder, kFile, kStandardOutput, kFolder, kBesideInputs };
  Kind kind_;
  std::string output_;
  FileNames names_;
  std::set<std::string> written_;  // FileNameKey of each
  std::vector<std::string> inputKeys_;
  std::vector<FileId> inputIds_;
  bool numbered_ = false;
};
