// A small, strict XML reader for the files drummap-export reads: drum maps,
// MIDI name documents and pitch lists. It builds a tree of elements with
// their attributes and text. It reads no DTD (a DOCTYPE is skipped, one with
// declarations inside is refused), expands no entity other than the five
// predefined ones and character references, opens no other file and goes to
// no network. Nesting deeper than kXmlMaxDepth and more than
// kXmlMaxElements elements are refused, so a hostile file costs bounded time
// and memory. It is our own rather than libxml2 so that the Windows build of
// drummap-export, which has no libxml2, reads the same files the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int kXmlMaxDepth = 64;
constexpr std::size_t kXmlMaxElements = 200000;

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<XmlElement> children;
  std::string text;  // the character data directly inside, pieces joined
  int line = 0;      // where the start tag begins, 1 for the first line

  // The value of the attribute `name`, or null.
  const std::string* Attribute(std::string_view attributeName) const;
  // The first child element called `childName`, or null.
  const XmlElement* Child(std::string_view childName) const;
};

enum class XmlText {
  kUtf8,   // the document must be valid UTF-8 (a UTF-8 byte-order mark is skipped)
  kBytes,  // bytes above 0x7F are taken as they are (the 8-bit drum map); character
           // references are Windows-1252 bytes unless the document is UTF-8
};

// Parses `bytes` into `root`. On failure returns false with a one-line
// reason in `reason` that names the line.
bool ParseXml(std::string_view bytes, XmlText text, XmlElement& root, std::string& reason);

// The note number 0-127 that `element`'s attribute `attribute` gives, blanks
// around it allowed. False when it has none or another value; the reason
// then names the element's line and `what` ("a pitch", "a note").
bool NoteNumberAttribute(const XmlElement& element, std::string_view attribute, const char* what, int& note,
                         std::string& reason);

// True when `root` is the element `name`; else false with a reason that
// names both.
bool RootElementIs(const XmlElement& root, std::string_view name, std::string& reason);

// An integer written in decimal with an optional '-', within [low, high].
bool ParseBoundedInt(std::string_view text, int low, int high, int& value);
