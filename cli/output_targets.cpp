#include "cli/output_targets.h"

#include <filesystem>
#include <system_error>

#include "formats/output_name.h"

namespace {

bool EndsInSeparator(const std::string& path) {
  if (path.empty()) return false;
#ifdef _WIN32
  if (path.back() == '\\') return true;
#endif
  return path.back() == '/';
}

// The folder part of `path`, up to its last separator ("" for a name).
std::string FolderOf(const std::string& path) {
#ifdef _WIN32
  const std::size_t separator = path.find_last_of("/\\");
#else
  const std::size_t separator = path.rfind('/');
#endif
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace

OutputTargets::OutputTargets(const std::string& output, const std::vector<std::string>& inputs,
                             FileNames names)
    : output_(output), names_(names) {
  for (const std::string& input : inputs) {
    inputKeys_.push_back(Key(input));
    FileId id;
    if (FindFileId(input.c_str(), id)) inputIds_.push_back(id);
  }
  std::error_code ignored;
  if (output.empty()) {
    kind_ = Kind::kCurrentFolder;
  } else if (output == "-") {
    kind_ = Kind::kStandardOutput;
  } else if (EndsInSeparator(output) ||
             std::filesystem::is_directory(std::filesystem::u8path(output), ignored)) {
    kind_ = Kind::kFolder;
  } else {
    kind_ = Kind::kFile;
  }
}

OutputTargets OutputTargets::BesideInputs(const std::vector<std::string>& inputs, FileNames names) {
  OutputTargets targets(std::string(), inputs, names);
  targets.kind_ = Kind::kBesideInputs;
  return targets;
}

std::string OutputTargets::Problem(std::size_t inputs, std::size_t formats) const {
  if ((kind_ == Kind::kFile || kind_ == Kind::kStandardOutput) && (inputs > 1 || formats > 1))
    return std::string("-o ") + (kind_ == Kind::kFile ? "names one file" : "- writes one file") +
           ": several inputs or formats need -o with a folder (DIR/)";
  return std::string();
}

bool OutputTargets::Taken(const std::string& path) const {
  const std::string key = Key(path);
  if (written_.count(key) != 0) return true;
  for (const std::string& input : inputKeys_)
    if (input == key) return true;
  FileId id;
  if (!inputIds_.empty() && FindFileId(path.c_str(), id))
    for (const FileId& input : inputIds_)
      if (input == id) return true;
  return false;
}

bool OutputTargets::Target(const std::string& input, const std::string& stem, const FormatRow& format,
                           std::string& path, std::string& note, std::string& reason) {
  return Target(input, stem, FileTypeOf(format), path, note, reason);
}

bool OutputTargets::Target(const std::string& input, const std::string& stem, const OutputFileType& type,
                           std::string& path, std::string& note, std::string& reason) {
  note.clear();
  numbered_ = false;
  if (kind_ == Kind::kFile || kind_ == Kind::kStandardOutput) {
    path = output_;
    return true;
  }
  const std::string folder = kind_ == Kind::kCurrentFolder  ? std::string()
                             : kind_ == Kind::kBesideInputs ? FolderOf(input)
                                                            : output_ + (EndsInSeparator(output_) ? "" : "/");
  const OutputNameChoice choice = ChooseOutputFileName(
      stem, type, [&](const std::string& name) { return Taken(folder + name); },
      [&](const std::string& name) { return SomethingIsAt((folder + name).c_str()); });
  if (choice.name.empty()) {
    path = folder + OutputFileName(stem, type);
    reason = "every numbered name up to \" (9999)\" is taken or there already";
    return false;
  }
  path = folder + choice.name;
  numbered_ = !choice.gaveWay.empty();
  if (!choice.gaveWay.empty()) {
    // What was passed over: one or two names, or the first and a count.
    const std::vector<std::string>& passed = choice.passed;
    note = folder + choice.gaveWay + " is another file of this run";
    if (passed.size() == 1)
      note += " and " + folder + passed[0] + " is there already";
    else if (passed.size() == 2)
      note += " and " + folder + passed[0] + " and " + folder + passed[1] + " are there already";
    else if (passed.size() > 2)
      note += ", and " + folder + passed[0] + " and " + std::to_string(passed.size() - 1) +
              " more numbered names are there already";
    note += passed.empty() ? "; nothing is written over it" : "; nothing is written over them";
  }
  if (path.size() > kOutputPathMaxBytes) {
    reason = "the path is longer than " + std::to_string(kOutputPathMaxBytes) + " bytes";
    return false;
  }
  return true;
}

void OutputTargets::Written(const std::string& path) { written_.insert(Key(path)); }
