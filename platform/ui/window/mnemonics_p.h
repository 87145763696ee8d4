#pragma once

// Alt+letter keys for texts the templates and menus give without them: the
// platform chooses a letter per text, so that the texts stay as they are
// written and a line added to a menu or a dialog takes a free letter of its
// own. Only the underline shows.

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// Texts follow the old convention: "&x" marks the letter x, "&&" is one '&'.

// The position of the letter that an '&' in `text` marks, -1 for none.
int OwnMnemonic(const QString& text);

// The position of the letter to mark in each text: the first letter not yet
// taken that starts a word, else any; an ASCII letter before an umlaut;
// letters compare without regard to case. -1 where the text marks its own letter
// (which is taken first) or where none is free. `taken` holds letters
// already used (lower case) and receives the new ones.
std::vector<int> ChooseMnemonics(const QStringList& texts, QString& taken);

// `text` with a marker before the letter at `position` (-1: none) and any
// other '&' shown as one; a text that marks its own letter stays as it is.
QString WithMnemonic(const QString& text, int position);

}  // namespace platform
