#include <gtest/gtest.h>

#include <QApplication>

#include "platform/core/program.h"

// Widget tests run without a display unless a test run asks for one.
int main(int argc, char** argv) {
  // The tests find the program's files where the program puts them.
  platform::SetProgramIdentity({"deroziri", "Deroziri", "Uhr im Symbol und Terminplaner", "1.0"});
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
