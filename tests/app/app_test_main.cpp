// The test programs of the desktop layer: one QApplication on the offscreen platform (unless the
// environment names another), the engine set up, then the GoogleTest cases.
#include <gtest/gtest.h>

#include <QApplication>

#include "engine/engine_setup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef MV_APP_TEST_SCALE
  // Every screen has this many device pixels per widget pixel.
  qputenv("QT_SCALE_FACTOR", MV_APP_TEST_SCALE);
#endif
  mv::InitializeEngine();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
