// The execution list's list box with the largest schedule: filling it with
// 16,380 descriptions as the dialog does (one sorted AddString each), and one
// add, change (delete, then add) and delete on the full list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/controls/controlwidgets_p.h"
#include "platform/ui/controls/dialogtemplate.h"

namespace {

constexpr int kFull = 16380;

// Descriptions as people write them, in no order: words, numbers, umlauts,
// mixed case.
std::vector<QString> Descriptions(int count) {
  const char* words[] = {"Backup", "zahnarzt", "Ärzte",       "Sicherung", "müll",
                         "Termin", "Kaffee",   "überweisung", "Post",      "Zeitung"};
  std::mt19937 random(1993);
  std::vector<QString> texts;
  texts.reserve(count);
  for (int i = 0; i < count; ++i) {
    texts.push_back(QString::fromUtf8(words[random() % std::size(words)]) + ' ' +
                    QString::number(random() % 100000));
  }
  return texts;
}

platform::ListBoxWidget* FullList(QWidget& parent, const std::vector<QString>& texts) {
  auto* list = new platform::ListBoxWidget(
      platform::LBS_NOTIFY | platform::LBS_SORT | platform::WS_VSCROLL, &parent);
  for (const QString& text : texts) list->AddString(text);
  return list;
}

void BM_FillSorted(benchmark::State& state) {
  const auto texts = Descriptions(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QWidget parent;
    benchmark::DoNotOptimize(FullList(parent, texts));
  }
}
BENCHMARK(BM_FillSorted)->Arg(1000)->Arg(kFull)->Unit(benchmark::kMillisecond);

void BM_AddChangeDeleteOnAFullList(benchmark::State& state) {
  const auto texts = Descriptions(kFull);
  QWidget parent;
  platform::ListBoxWidget* list = FullList(parent, texts);
  const QString added = QStringLiteral("Neuer Termin");
  for (auto _ : state) {
    const int at = list->AddString(added);           // add
    list->DeleteString(at);                          // change: the old line goes,
    const int again = list->AddString(added + 'x');  // the new one comes
    list->DeleteString(again);                       // delete
  }
}
BENCHMARK(BM_AddChangeDeleteOnAFullList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
