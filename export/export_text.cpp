#include "export/export_text.h"

namespace {

Utf8Conversion padNameConversion = nullptr;
Utf8Conversion userTextConversion = nullptr;

}  // namespace

ScopedUtf8Conversion::ScopedUtf8Conversion(Utf8Conversion padNames, Utf8Conversion userText)
    : previousPadNames_(padNameConversion), previousUserText_(userTextConversion) {
  padNameConversion = padNames;
  userTextConversion = userText != nullptr ? userText : padNames;
}

ScopedUtf8Conversion::~ScopedUtf8Conversion() {
  padNameConversion = previousPadNames_;
  userTextConversion = previousUserText_;
}

std::string ExportTextToUtf8(std::string_view text) {
  return padNameConversion != nullptr ? padNameConversion(text) : Windows1252ToUtf8(text);
}

std::string UserTextToUtf8(std::string_view text) {
  return userTextConversion != nullptr ? userTextConversion(text) : Windows1252ToUtf8(text);
}

bool ExportTextIsUtf8() { return padNameConversion == &Utf8AsIs; }
