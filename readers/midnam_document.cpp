#include "readers/midnam_document.h"

#include <optional>
#include <set>
#include <vector>

#include "codec/lines.h"
#include "codec/xml_reader.h"
#include "readers/xml_text.h"

namespace {

// The elements that the choice of a list looks at, wherever they are, in
// document order. An element's index counts the elements before it in the
// document, the root's is 0; `last` is the index of the last element inside
// it (its own when it has none). Attribute values are views of the input or
// kept.
enum class Kind {
  kCustomDeviceMode,
  kAssignments,
  kAssign,
  kChannelNameSet,
  kUsesNoteNameList,
  kNoteNameList
};

struct Found {
  Kind kind;
  std::size_t index, last, parent;
  std::optional<std::string_view> name, channel, nameSet;
  XmlReader::Mark mark;
};

std::optional<Kind> KindOf(std::string_view element) {
  if (element == "CustomDeviceMode") return Kind::kCustomDeviceMode;
  if (element == "ChannelNameSetAssignments") return Kind::kAssignments;
  if (element == "ChannelNameSetAssign") return Kind::kAssign;
  if (element == "ChannelNameSet") return Kind::kChannelNameSet;
  if (element == "UsesNoteNameList") return Kind::kUsesNoteNameList;
  if (element == "NoteNameList") return Kind::kNoteNameList;
  return std::nullopt;
}

// A part of the document: the elements inside the one of index `index`.
struct Range {
  std::size_t index, last;
};

class Document {
 public:
  explicit Document(std::vector<Found> found) : found_(std::move(found)) {}

  // The first element of `kind` inside `range`, depth first, whose
  // attribute Name is `name` (any, when `name` is null).
  const Found* Find(Range range, Kind kind, const std::string_view* name) const {
    for (const Found& f : found_) {
      if (f.index <= range.index) continue;
      if (f.index > range.last) break;
      if (f.kind == kind && (name == nullptr || (f.name && *f.name == *name))) return &f;
    }
    return nullptr;
  }

  // The name of the channel name set the device uses for drums.
  const std::string_view* DrumChannelNameSet(Range device) const {
    const Found* mode = Find(device, Kind::kCustomDeviceMode, nullptr);
    const Found* assignments = nullptr;
    if (mode != nullptr)
      for (const Found& f : found_)
        if (f.kind == Kind::kAssignments && f.parent == mode->index) {
          assignments = &f;
          break;
        }
    if (assignments == nullptr) return nullptr;
    const std::string_view* first = nullptr;
    for (const Found& assign : found_) {
      if (assign.kind != Kind::kAssign || assign.parent != assignments->index) continue;
      if (!assign.nameSet) continue;
      if (assign.channel && TrimBlanks(*assign.channel) == "10") return &*assign.nameSet;
      if (first == nullptr) first = &*assign.nameSet;
    }
    return first;
  }

  const Found* NoteList(Range root, Range device) const {
    const Found* set = Find(device, Kind::kChannelNameSet, DrumChannelNameSet(device));
    if (set == nullptr) set = Find(device, Kind::kChannelNameSet, nullptr);
    const Found* uses = set ? Find({set->index, set->last}, Kind::kUsesNoteNameList, nullptr) : nullptr;
    const std::string_view* listName = uses && uses->name ? &*uses->name : nullptr;
    if (listName != nullptr) {
      if (const Found* list = Find(device, Kind::kNoteNameList, listName)) return list;
      if (const Found* list = Find(root, Kind::kNoteNameList, listName)) return list;
    }
    if (const Found* list = Find(device, Kind::kNoteNameList, nullptr)) return list;
    return Find(root, Kind::kNoteNameList, nullptr);
  }

 private:
  std::vector<Found> found_;
};

// The notes of the list read again from `mark`: its <Note> elements and
// those in its <NoteGroup> elements, however deep they nest.
bool ReadNotes(XmlReader& xml, XmlReader::Mark mark, DrumMapInput& map, std::string& reason) {
  xml.ReadAgain(mark);
  int groups = 1;  // the depth down to which each element is the list or a group in it
  for (XmlReader::Event event; (event = xml.Next()) != XmlReader::kDone;) {
    const int depth = xml.Depth();
    if (event == XmlReader::kEnd) {
      if (depth == groups && depth > 1) groups = depth - 1;
      continue;
    }
    if (event != XmlReader::kStart || depth != groups + 1) continue;
    if (xml.Name() == "NoteGroup") {
      groups = depth;
      continue;
    }
    if (xml.Name() != "Note") continue;
    int note;
    if (!NoteNumberAttribute(xml, "Number", "a note", note, reason)) return false;
    const std::string_view* name = xml.Attribute("Name");
    if (name != nullptr && !name->empty()) AddXmlNote(map, xml, {note, {}, {}, std::nullopt}, *name);
  }
  return true;
}

// Names in the order first met, each once; `seen` keeps the lookup
// logarithmic for documents of very many lists.
void AddOnce(std::vector<std::string>& names, std::set<std::string>& seen, const std::string& name) {
  if (seen.insert(name).second) names.push_back(name);
}

}  // namespace

bool ReadMidiNameDocument(std::string_view bytes, const ReadOptions& options, DrumMapInput& map,
                          std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBracketed;
  XmlReader xml(bytes, XmlText::kUtf8);
  XmlViews views(xml);
  const auto keep = [&](const std::string_view* value) {
    return value != nullptr ? std::optional<std::string_view>(views.Keep(*value)) : std::nullopt;
  };
  // Devices: each master device, and each device that extends one, with
  // its models; the device read is the first with the model asked, or the
  // first.
  std::optional<Range> device;
  bool deviceChosen = false;
  std::size_t candidate = 0;  // the index of the device being read, 0 for none
  std::set<std::string> modelsSeen, listsSeen;
  std::vector<Found> found;
  std::size_t index = 0;
  std::size_t elementAt[kXmlMaxDepth + 1] = {}, foundAt[kXmlMaxDepth + 1] = {};
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  for (XmlReader::Event event; (event = xml.Next()) != XmlReader::kDone;) {
    if (event == XmlReader::kError) {
      reason = xml.Reason();
      return false;
    }
    const int depth = xml.Depth();
    const std::string_view name = xml.Name();
    if (event == XmlReader::kEnd) {
      if (foundAt[depth] != kNone) found[foundAt[depth]].last = index;
      if (depth == 3 && candidate != 0 && name == "Model") {
        const std::string text(TrimBlanks(xml.Text()));
        if (!deviceChosen && (options.model.empty() || text == options.model)) {
          deviceChosen = true;
          device = Range{candidate, 0};
          map.mapName = map.Keep(text);
        }
        AddOnce(map.source.models, modelsSeen, text);
      } else if (depth == 2 && candidate != 0) {
        if (!deviceChosen && options.model.empty()) {
          deviceChosen = true;
          device = Range{candidate, 0};
        }
        if (device && device->index == candidate) device->last = index;
        candidate = 0;
      }
      continue;
    }
    if (depth == 1) {
      if (name != "MIDINameDocument")
        return RefuseAfterReading(xml, WrongRootReason(name, "MIDINameDocument"), reason);
      elementAt[1] = 0;
      foundAt[1] = kNone;
      continue;
    }
    elementAt[depth] = ++index;
    foundAt[depth] = kNone;
    if (depth == 2 && (name == "MasterDeviceNames" || name == "ExtendingDeviceNames")) candidate = index;
    const std::optional<Kind> kind = KindOf(name);
    if (!kind) continue;
    foundAt[depth] = found.size();
    found.push_back({*kind, index, index, elementAt[depth - 1], keep(xml.Attribute("Name")),
                     keep(xml.Attribute("Channel")), keep(xml.Attribute("NameSet")), xml.StartMark()});
    // Every note-name list's name, in document order, each once.
    if (*kind == Kind::kNoteNameList)
      if (const std::string_view* listName = xml.Attribute("Name"))
        AddOnce(map.source.lists, listsSeen, std::string(*listName));
  }
  const Range root{0, index};
  if (!deviceChosen && !options.model.empty()) {
    reason = "no model '" + options.model + "' in the document" +
             (map.source.models.empty() ? std::string(" (it names none)")
                                        : " (models: " + JoinedNames(map.source.models) + ")");
    return false;
  }
  if (!device) device = root;
  const Document document(std::move(found));
  const Found* list = nullptr;
  if (!options.list.empty()) {
    const std::string_view wanted = options.list;
    list = document.Find(*device, Kind::kNoteNameList, &wanted);
    if (list == nullptr) list = document.Find(root, Kind::kNoteNameList, &wanted);
    if (list == nullptr) {
      reason = "no note-name list '" + options.list + "' in the document" +
               (map.source.lists.empty() ? std::string(" (it has none)")
                                         : " (lists: " + JoinedNames(map.source.lists) + ")");
      return false;
    }
    map.mapName = map.Keep(options.list);
  } else {
    list = document.NoteList(root, *device);
  }
  if (list == nullptr) return true;
  if (list->name) map.source.list = std::string(*list->name);
  if (options.list.empty() && map.source.lists.size() > 1)
    map.warnings.push_back(std::to_string(map.source.lists.size()) + " note-name lists; \"" +
                           map.source.list + "\" is read (--show lists them, --list NAME reads another)");
  return ReadNotes(xml, list->mark, map, reason);
}
