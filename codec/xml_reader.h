// A small, strict XML reader for the files drummap-export reads: drum maps,
// MIDI name documents, pitch lists and MuseScore drumsets. It reads the
// document in one pass and hands out its elements one event at a time (a
// start tag with its name, attributes and line; an end tag with the text
// inside), building no tree: names, attribute values and text are views of
// the bytes read, or of a buffer of its own where a reference or a line
// break had to be replaced. It reads no DTD (a DOCTYPE is skipped, one
// with declarations inside is refused), expands no entity other than the
// five predefined ones and character references, opens no other file and
// goes to no network. Nesting deeper than kXmlMaxDepth and more than
// kXmlMaxElements elements are refused, so a hostile file costs bounded
// time and memory. It is our own rather than libxml2 so that the Windows
// build of drummap-export, which has no libxml2, reads the same files the
// same way.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

constexpr int kXmlMaxDepth = 64;
constexpr std::size_t kXmlMaxElements = 200000;

enum class XmlText {
  kUtf8,   // the document must be valid UTF-8 (a UTF-8 byte-order mark is skipped)
  kBytes,  // bytes above 0x7F are taken as they are (the 8-bit drum map); character
           // references are Windows-1252 bytes unless the document is UTF-8
};

// Reads a document event by event:
//
//   XmlReader xml(bytes, XmlText::kUtf8);
//   for (XmlReader::Event e; (e = xml.Next()) != XmlReader::kDone;)
//     if (e == XmlReader::kError) return Fail(xml.Reason());
//     else if (e == XmlReader::kStart && xml.Name() == "Note") ...
//
// A document that is not well-formed gives kError (once, then kDone) at the
// first fault; the faults of its characters (control characters, text that
// is not UTF-8) come before any element. Views handed out stay valid until
// the next call of Next() where they are not views of `bytes` (InInput()
// tells), as long as `bytes` where they are.
class XmlReader {
 public:
  enum Event {
    kStart,  // a start tag, or an empty-element tag (its kEnd follows at once)
    kEnd,    // an end tag
    kDone,   // after the root element's end and what may follow it
    kError,  // the document is not well-formed: Reason() says why
  };

  XmlReader(std::string_view bytes, XmlText text);

  Event Next();

  // kStart and kEnd: the element's name, its depth (1 for the root) and the
  // line its start tag begins on, 1 for the first line.
  std::string_view Name() const { return name_; }
  int Depth() const { return depth_; }
  int Line() const { return line_; }

  // kStart: the value of the attribute `name`, or null.
  const std::string_view* Attribute(std::string_view name) const;
  std::size_t AttributeCount() const { return attributes_.size(); }

  // kEnd: the character data directly inside the element, pieces joined;
  // an element with children keeps only what references, line breaks and
  // CDATA sections gave after its last child (the text between children is
  // layout).
  std::string_view Text() const { return text_; }

  // kError: a one-line reason that names the line.
  const std::string& Reason() const { return reason_; }

  // Reads on to the end of the document: true when it is well-formed, else
  // false with its reason. A reader that refuses what it read calls this
  // first, so that a fault of the document is named before its own.
  bool Finish(std::string& reason);

  // Where the element of the last kStart begins. After kDone, ReadAgain(mark)
  // reads that element once more (its kStart to its kEnd, then kDone), its
  // depth counted from 1.
  struct Mark {
    std::size_t offset = 0;
    int line = 0;
  };
  Mark StartMark() const { return {tagStart_, line_}; }
  void ReadAgain(Mark mark);

  // Whether `view` lies in the bytes read, and so outlives Next().
  bool InInput(std::string_view view) const {
    return view.data() >= bytes_.data() && view.data() + view.size() <= bytes_.data() + bytes_.size();
  }

 private:
  struct Attr {
    std::string_view name;
    std::string_view value;
    std::size_t scratch = 0;  // where the value begins in scratch_, or npos for a view of the input
    std::size_t length = 0;   // its length there
  };

  bool CheckCharacters();
  bool Fail(const std::string& reason);
  Event Error();
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  bool LooksAt(std::string_view s) const { return bytes_.compare(pos_, s.size(), s) == 0; }
  char Peek() const { return AtEnd() ? '\0' : bytes_[pos_]; }
  void Advance(std::size_t n = 1);
  void SkipSpace();
  bool SkipPast(std::string_view end);
  bool Comment();
  bool ProcessingInstruction();
  bool Doctype();
  bool Misc(bool doctypeAllowed);
  bool Name(std::string_view& name);
  bool Reference(std::string& out);
  bool AttributeValue(Attr& attribute);
  bool StartTag(bool& empty);
  bool NoAttributeTwice();
  Event StartElement();
  Event Content();
  Event NextEvent();
  void AppendText(std::string_view piece);
  std::string& TextBuffer();

  enum class State { kBegin, kAgain, kContent, kEmptyEnd, kAfterRoot, kDone, kFailed };

  std::string_view bytes_;
  XmlText kind_;
  bool referencesAs1252_ = false;
  State state_ = State::kBegin;
  std::size_t pos_ = 0;
  int lineAt_ = 1;  // the line at pos_
  std::size_t elements_ = 0;
  bool again_ = false;  // ReadAgain: the element's end is the last event
  Event lastEvent_ = kDone;

  // The open elements, innermost last.
  struct Open {
    std::string_view name;
    int line;
  };
  std::vector<Open> open_;

  // The event's element.
  std::string_view name_;
  int depth_ = 0;
  int line_ = 0;
  std::size_t tagStart_ = 0;
  std::vector<Attr> attributes_;
  std::string scratch_;  // attribute values that are not views of the input
  std::vector<std::string_view> sortedNames_;

  // The innermost open element's text: a view of the input while it is one
  // piece of it, else textBuffer_.
  std::string_view text_;
  bool textBuffered_ = false;
  bool hasChildren_ = false;
  std::string textBuffer_;

  std::string reason_;
};

// Keeps the views an XmlReader hands out that are not views of its input,
// so that they outlive Next(); a view of the input is kept as it is.
class XmlViews {
 public:
  explicit XmlViews(const XmlReader& xml) : xml_(xml) {}
  std::string_view Keep(std::string_view view) {
    if (xml_.InInput(view)) return view;
    kept_.emplace_back(view);
    return kept_.back();
  }

 private:
  const XmlReader& xml_;
  std::deque<std::string> kept_;
};

// A reader's own refusal `refusal`, given once the rest of the document is
// read: a fault of the document anywhere is named first, as it would be
// had the whole document been read before the reader looked at it. False.
bool RefuseAfterReading(XmlReader& xml, std::string refusal, std::string& reason);

// The note number 0-127 that the start tag's attribute `attribute` gives,
// blanks around it allowed. False when it has none or another value; the
// reason then names the element's line and `what` ("a pitch", "a note").
bool NoteNumberAttribute(const XmlReader& element, std::string_view attribute, const char* what, int& note,
                         std::string& reason);

// The reason given when the root element is `root`, not `name`.
std::string WrongRootReason(std::string_view root, std::string_view name);

// An integer written in decimal with an optional '-', within [low, high].
bool ParseBoundedInt(std::string_view text, int low, int high, int& value);
