/*
 * Makes text harmless and readable on a UTF-8 terminal before a command prints it, with one path
 * for Windows-1252 and one for UTF-8, and builds the two-line answer to a wrong call from them.
 */
#include "app/terminal/terminalcall.h"

#include <cstdio>
#include <ostream>

#include "platform/core/codepage.h"

namespace app {

// The inserted name is not scanned again, so a %s inside it stays; a lone % at the end is copied
// as it is.
std::string FillName(std::string_view pattern, const std::string& name) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "%s") == 0) {
      text += name;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string TerminalText(std::string_view text) {
  std::string safe(text);
  // Replaced before the conversion, while each character is still one byte.
  for (char& c : safe) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
      c = '?';
    }
  }
  return platform::Cp1252ToUtf8(safe);
}

std::string TerminalUtf8(std::string_view text) {
  std::string safe;
  const auto escape = [&safe](unsigned char b) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    safe += hex;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // 0 after the last byte, so a C2 at the end is copied unchanged.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (b < 0x20 || b == 0x7F) {
      escape(b);
    } else if (b == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // Both bytes become one escape: C2 9B shows as \x9B.
      escape(next);  // U+0080..U+009F
      ++i;
    } else {
      safe += text[i];
    }
  }
  return safe;
}

int WrongCall(const std::string& message, const std::string& program, std::ostream& err) {
  err << program << ": " << TerminalText(message) << '\n'
      << platform::Cp1252ToUtf8(FillName("Hilfe: %s --hilfe\n", program));
  return 2;
}

}  // namespace app
