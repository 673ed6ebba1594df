#pragma once
// Text widths depend on the fonts installed; tests that compare widths use a font they require.
#include <gtest/gtest.h>

#include "styles/manager/text_measure_context.h"

namespace mv::testing {

inline constexpr const char* kTestFont = "DejaVu Sans";

inline ::testing::AssertionResult TestFontInstalled() {
  if (TTextMeasureContext::Instance().IsFamilyInstalled(kTestFont)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the font \"" << kTestFont << "\" must be installed for this test";
}

}  // namespace mv::testing
