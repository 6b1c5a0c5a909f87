#include "readers/midnam_document.h"

#include <set>
#include <vector>

#include "codec/lines.h"

namespace {

std::string Text(const XmlElement& element) { return std::string(TrimBlanks(element.text)); }

// The first element called `name` anywhere below `parent`, depth first, whose
// attribute Name is `listName` (any, when `listName` is null).
const XmlElement* Find(const XmlElement& parent, const char* name, const std::string* listName) {
  for (const XmlElement& child : parent.children) {
    if (child.name == name) {
      const std::string* childName = child.Attribute("Name");
      if (listName == nullptr || (childName != nullptr && *childName == *listName)) return &child;
    }
    if (const XmlElement* found = Find(child, name, listName)) return found;
  }
  return nullptr;
}

// The name of the channel name set the device uses for drums.
const std::string* DrumChannelNameSet(const XmlElement& device) {
  const XmlElement* mode = Find(device, "CustomDeviceMode", nullptr);
  const XmlElement* assignments = mode ? mode->Child("ChannelNameSetAssignments") : nullptr;
  if (assignments == nullptr) return nullptr;
  const std::string* first = nullptr;
  for (const XmlElement& assign : assignments->children) {
    if (assign.name != "ChannelNameSetAssign") continue;
    const std::string* channel = assign.Attribute("Channel");
    const std::string* set = assign.Attribute("NameSet");
    if (set == nullptr) continue;
    if (channel != nullptr && TrimBlanks(*channel) == "10") return set;
    if (first == nullptr) first = set;
  }
  return first;
}

const XmlElement* NoteList(const XmlElement& root, const XmlElement& device) {
  const XmlElement* set = Find(device, "ChannelNameSet", DrumChannelNameSet(device));
  if (set == nullptr) set = Find(device, "ChannelNameSet", nullptr);
  const XmlElement* uses = set ? Find(*set, "UsesNoteNameList", nullptr) : nullptr;
  const std::string* listName = uses ? uses->Attribute("Name") : nullptr;
  if (listName != nullptr) {
    if (const XmlElement* list = Find(device, "NoteNameList", listName)) return list;
    if (const XmlElement* list = Find(root, "NoteNameList", listName)) return list;
  }
  if (const XmlElement* list = Find(device, "NoteNameList", nullptr)) return list;
  return Find(root, "NoteNameList", nullptr);
}

bool ReadNotes(const XmlElement& list, DrumMapInput& map, std::string& reason) {
  for (const XmlElement& child : list.children) {
    if (child.name == "NoteGroup") {
      if (!ReadNotes(child, map, reason)) return false;
      continue;
    }
    if (child.name != "Note") continue;
    int note;
    if (!NoteNumberAttribute(child, "Number", "a note", note, reason)) return false;
    const std::string* name = child.Attribute("Name");
    if (name != nullptr && !name->empty()) map.AddBuilt({note, {}, {}, std::nullopt}, *name);
  }
  return true;
}

// Names in the order first met, each once; `seen` keeps the lookup
// logarithmic for documents of very many lists.
void AddOnce(std::vector<std::string>& names, std::set<std::string>& seen, const std::string& name) {
  if (seen.insert(name).second) names.push_back(name);
}

// Every note-name list's name, in document order, each once.
void CollectLists(const XmlElement& parent, std::vector<std::string>& lists, std::set<std::string>& seen) {
  for (const XmlElement& child : parent.children) {
    if (child.name == "NoteNameList")
      if (const std::string* name = child.Attribute("Name")) AddOnce(lists, seen, *name);
    CollectLists(child, lists, seen);
  }
}

}  // namespace

bool ReadMidiNameDocument(const XmlElement& root, const ReadOptions& options, DrumMapInput& map,
                          std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBracketed;
  if (!RootElementIs(root, "MIDINameDocument", reason)) return false;
  // Devices: each master device, and each device that extends one, with its
  // models.
  const XmlElement* device = nullptr;
  std::set<std::string> modelsSeen, listsSeen;
  for (const XmlElement& candidate : root.children) {
    if (candidate.name != "MasterDeviceNames" && candidate.name != "ExtendingDeviceNames") continue;
    for (const XmlElement& model : candidate.children) {
      if (model.name != "Model") continue;
      const std::string text = Text(model);
      if (device == nullptr && (options.model.empty() || text == options.model)) {
        device = &candidate;
        map.mapName = map.Keep(text);
      }
      AddOnce(map.source.models, modelsSeen, text);
    }
    if (device == nullptr && options.model.empty()) device = &candidate;
  }
  CollectLists(root, map.source.lists, listsSeen);
  if (device == nullptr && !options.model.empty()) {
    reason = "no model '" + options.model + "' in the document" +
             (map.source.models.empty() ? std::string(" (it names none)")
                                        : " (models: " + JoinedNames(map.source.models) + ")");
    return false;
  }
  if (device == nullptr) device = &root;
  const XmlElement* list = nullptr;
  if (!options.list.empty()) {
    list = Find(*device, "NoteNameList", &options.list);
    if (list == nullptr) list = Find(root, "NoteNameList", &options.list);
    if (list == nullptr) {
      reason = "no note-name list '" + options.list + "' in the document" +
               (map.source.lists.empty() ? std::string(" (it has none)")
                                         : " (lists: " + JoinedNames(map.source.lists) + ")");
      return false;
    }
    map.mapName = map.Keep(options.list);
  } else {
    list = NoteList(root, *device);
  }
  if (list == nullptr) return true;
  if (const std::string* name = list->Attribute("Name")) map.source.list = *name;
  if (options.list.empty() && map.source.lists.size() > 1)
    map.warnings.push_back(std::to_string(map.source.lists.size()) + " note-name lists; \"" +
                           map.source.list + "\" is read (--show lists them, --list NAME reads another)");
  return ReadNotes(*list, map, reason);
}

bool ReadMidiNameDocument(std::string_view bytes, const ReadOptions& options, DrumMapInput& map,
                          std::string& reason) {
  XmlElement root;
  return ParseXml(bytes, XmlText::kUtf8, root, reason) && ReadMidiNameDocument(root, options, map, reason);
}
