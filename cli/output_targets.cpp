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

}  // namespace

OutputTargets::OutputTargets(const std::string& output, const std::vector<std::string>& inputs,
                             FileNames names)
    : output_(output), names_(names) {
  for (const std::string& input : inputs) {
    inputKeys_.push_back(FileNameKey(input, names_));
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

std::string OutputTargets::Problem(std::size_t inputs, std::size_t formats) const {
  if ((kind_ == Kind::kFile || kind_ == Kind::kStandardOutput) && (inputs > 1 || formats > 1))
    return std::string("-o ") + (kind_ == Kind::kFile ? "names one file" : "- writes one file") +
           ": several inputs or formats need -o with a folder (DIR/)";
  return std::string();
}

bool OutputTargets::Taken(const std::string& path) const {
  const std::string key = FileNameKey(path, names_);
  if (written_.count(key) != 0) return true;
  for (const std::string& input : inputKeys_)
    if (input == key) return true;
  FileId id;
  if (!inputIds_.empty() && FindFileId(path.c_str(), id))
    for (const FileId& input : inputIds_)
      if (input == id) return true;
  return false;
}

bool OutputTargets::Target(const std::string& stem, const FormatRow& format, std::string& path,
                           std::string& gaveWay, std::string& reason) {
  gaveWay.clear();
  if (kind_ == Kind::kFile || kind_ == Kind::kStandardOutput) {
    path = output_;
    return true;
  }
  const std::string folder =
      kind_ == Kind::kCurrentFolder ? std::string() : output_ + (EndsInSeparator(output_) ? "" : "/");
  path = folder + OutputFileName(stem, format);
  for (int n = 2; Taken(path) && n < 10000; ++n) {
    if (gaveWay.empty()) gaveWay = path;
    path = folder + DefaultOutputFileName(stem + format.fileNameSuffix + " (" + std::to_string(n) + ")",
                                          format.defaultExtension);
  }
  if (path.size() > kOutputPathMaxBytes) {
    reason = "the path is longer than " + std::to_string(kOutputPathMaxBytes) + " bytes";
    return false;
  }
  return true;
}

void OutputTargets::Written(const std::string& path) { written_.insert(FileNameKey(path, names_)); }
