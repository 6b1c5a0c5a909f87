// The file drummap-export (and the web page) names an output after its
// input or --name.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A file name in the current folder made from the drum map's name, never a
// path: every byte that cannot stand in a file name on Windows or POSIX
// (/ \ : * ? " < > |, control bytes) becomes '_'; leading dots and a
// leading '-' become '_', so the file is never hidden nor taken for an
// option; a Windows device name (CON, NUL, COM1, ...)
// gets a '_' after it; an empty name, or one of blanks only, is "Untitled".
// The name is UTF-8 first (8-bit text read as Windows-1252, as titles are),
// and its C1 control characters are '_' too. `extension` is added after a
// dot.
std::string DefaultOutputFileName(const std::string& mapName, const char* extension);

struct FormatRow;

// What follows an output's stem in its file name: a suffix where two kinds
// of file share an extension (the binary map's " (5.x)"), and the extension.
struct OutputFileType {
  const char* suffix = "";
  const char* extension = "";
};
OutputFileType FileTypeOf(const FormatRow& format);

// A MIDI part moved to another kit is named after the part and the kit's
// map, so that the two sit side by side: "groove (General MIDI)", then
// ".mid", or ".rmi" for a RIFF MIDI file (`riff`), which the moved part
// still is. `partStem` is the part's file name without its extension,
// `mapName` the kit map's name (formats/part_conversion.h: PartMapName).
std::string MovedPartStem(const std::string& partStem, const std::string& mapName);
OutputFileType MovedPartFileType(bool riff);

// The file name of `stem`'s map in `format`: the format's suffix where two
// formats share an extension (the binary map's " (5.x)"), then as above.
std::string OutputFileName(const std::string& stem, const FormatRow& format);
std::string OutputFileName(const std::string& stem, const OutputFileType& type);

// The name an output takes when another file of the run has its name (an
// input, or an output written before it): OutputFileName's when `taken`
// does not hold it, else the first numbered name, " (2)", " (3)", ...
// before the extension and after the format's suffix ("kit (5.x) (2).drm"),
// that is neither `taken` nor `there` (a file that exists: a name we made
// up never replaces one). `gaveWay` gets the name given way to and `passed`
// the numbered names passed over because they were there; empty `name`
// when every number up to 9999 is used. drummap-export and the web page
// (for its ZIP) name their files by this rule.
struct OutputNameChoice {
  std::string name;
  std::string gaveWay;
  std::vector<std::string> passed;
};
OutputNameChoice ChooseOutputFileName(const std::string& stem, const FormatRow& format,
                                      const std::function<bool(const std::string& name)>& taken,
                                      const std::function<bool(const std::string& name)>& there);
OutputNameChoice ChooseOutputFileName(const std::string& stem, const OutputFileType& type,
                                      const std::function<bool(const std::string& name)>& taken,
                                      const std::function<bool(const std::string& name)>& there);
