#include <utility>

#include "platform/ui/window/mnemonics_p.h"

namespace platform {
namespace {

bool StartsWord(const QString& text, qsizetype i) {
  return i == 0 || !text[i - 1].isLetterOrNumber();
}

// The first letter of `text` not taken: at a word's start only, or
// anywhere; an ASCII letter only (a key on every keyboard), or any.
int FreeLetter(const QString& text, const QString& taken, bool wordStart, bool ascii) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!c.isLetter() || taken.contains(c.toLower())) continue;
    if (ascii && c.unicode() > 0x7F) continue;
    if (!wordStart || StartsWord(text, i)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int OwnMnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1].isLetterOrNumber()) return static_cast<int>(i + 1);
    if (text[i + 1] == QLatin1Char('&')) ++i;
  }
  return -1;
}

std::vector<int> ChooseMnemonics(const QStringList& texts, QString& taken) {
  for (const QString& text : texts) {
    if (const int own = OwnMnemonic(text); own >= 0) taken += text[own].toLower();
  }
  std::vector<int> positions;
  for (const QString& text : texts) {
    if (OwnMnemonic(text) >= 0) {
      positions.push_back(-1);
      continue;
    }
    // As German programs mark them: "Ü&bernehmen", "Ä&ndern".
    int at = -1;
    for (const auto& [wordStart, ascii] : {std::pair{true, true}, std::pair{false, true},
                                           std::pair{true, false}, std::pair{false, false}}) {
      if (at < 0) at = FreeLetter(text, taken, wordStart, ascii);
    }
    if (at >= 0) taken += text[at].toLower();
    positions.push_back(at);
  }
  return positions;
}

QString WithMnemonic(const QString& text, int position) {
  if (OwnMnemonic(text) >= 0) return text;
  QString marked;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (i == position) marked += QLatin1Char('&');
    if (text[i] == QLatin1Char('&')) {
      // "&&" is one '&' already; a single one becomes one.
      marked += QLatin1String("&&");
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) ++i;
      continue;
    }
    marked += text[i];
  }
  return marked;
}

}  // namespace platform
