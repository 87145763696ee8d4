// The Alt+letters the platform gives texts that have none: one per text,
// none twice among the texts of one menu level or dialog, the texts as they
// were written but for the marker.

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/ui/window/mnemonics_p.h"

namespace platform {
namespace {

// Checks how texts get their Alt+letters: a table pairs the texts of one menu level or dialog with
// what each should show. ChooseMnemonics returns one position per text and WithMnemonic puts the
// marker there. The second test covers letters taken beforehand and the reading of a marker a text
// already has.
struct Case {
  const char* Why;
  QStringList Texts;
  QStringList Marked;  // what each shows, with its marker
};

TEST(Mnemonics, EachTextALetterOfItsOwn) {
  const Case cases[] = {
      {"word starts first, in order",
       {"Verschieben", "Schließen", "Einstellung"},
       {"&Verschieben", "&Schließen", "&Einstellung"}},
      {"a taken first letter gives way to the next word's",
       {"Hinzufügen", "Hintergrund löschen"},
       {"&Hinzufügen", "Hintergrund &löschen"}},
      {"an ASCII letter before an umlaut, as German programs mark them",
       {"Übernehmen", "Ändern", "Über Deroziri", "Ölwechsel"},
       {"Ü&bernehmen", "Ä&ndern", "Über &Deroziri", "Ö&lwechsel"}},
      {"an umlaut where no ASCII letter is free", {"ab", "ba", "äb"}, {"&ab", "&ba", "&äb"}},
      {"then any free letter of the text",
       {"Stundenzeiger", "Minutenzeiger", "Sekundenzeiger"},
       {"&Stundenzeiger", "&Minutenzeiger", "S&ekundenzeiger"}},
      {"case does not count: m and M clash", {"minute", "Monat"}, {"&minute", "M&onat"}},
      {"a text with a marker of its own keeps it, and its letter is taken first",
       {"Beschreibung", "&Befehl"},
       {"B&eschreibung", "&Befehl"}},
      {"a literal & stays one, written double",
       {"Salz && Pfeffer", "Öl & Essig"},
       {"&Salz && Pfeffer", "Öl && &Essig"}},
      {"no free letter: the text stays as it is", {"ab", "ba", "a"}, {"&ab", "&ba", "a"}},
      {"digits and blanks are no letters", {"12 Uhr"}, {"12 &Uhr"}},
  };
  for (const Case& c : cases) {
    // Starts empty for each case, since the call adds the letters it gives out; shared between
    // cases, it would block letters of the next one.
    QString taken;
    const std::vector<int> letters = ChooseMnemonics(c.Texts, taken);
    ASSERT_EQ(letters.size(), static_cast<size_t>(c.Texts.size())) << c.Why;
    QStringList marked;
    // The position refers to the text as written, so text and letter are paired by the same index.
    for (qsizetype i = 0; i < c.Texts.size(); ++i)
      marked << WithMnemonic(c.Texts[i], letters[static_cast<size_t>(i)]);
    EXPECT_EQ(marked, c.Marked) << c.Why;
  }
}

TEST(Mnemonics, TakenLettersStayTaken) {
  QString taken = QStringLiteral("a");
  // The A is taken, compared without case, so the b at index 1 is chosen and added to the taken
  // letters in lower case.
  EXPECT_EQ(ChooseMnemonics({QStringLiteral("Abbrechen")}, taken), std::vector<int>{1});
  EXPECT_EQ(taken, QStringLiteral("ab"));
  // The position is that of the letter after the &, counted with the marker: N 0, a 1, & 2, c 3. A
  // doubled & or one at the very end marks no letter and gives -1.
  EXPECT_EQ(OwnMnemonic(QStringLiteral("Na&chricht")), 3);
  EXPECT_EQ(OwnMnemonic(QStringLiteral("Salz && Pfeffer")), -1);
  EXPECT_EQ(OwnMnemonic(QStringLiteral("Ende&")), -1);
}

}  // namespace
}  // namespace platform
