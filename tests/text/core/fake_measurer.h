/*
 * Gives wrapping tests exact, repeatable widths. TextWidth walks the UTF-8 text one code point at
 * a time and adds either the width set for that character through SetWidth or the default unit. It
 * also counts calls and bytes so tests can put a bound on measuring work. Copies of the measured
 * strings are kept only after RecordStrings(true), and ResetCounts clears the counters and those
 * copies together.
 */
#pragma once
// A deterministic measurer for wrapping tests: every character is one unit wide unless the table
// says otherwise; every call is recorded.
#include <glib.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "text/core/text_wrapper.h"

namespace mv::test {

class TFakeMeasurer : public ITextMeasurer {
 public:
  explicit TFakeMeasurer(double unit = 1.0) : m_unit(unit) {}

  void SetWidth(char32_t c, double width) { m_widths[c] = width; }

  double TextWidth(std::string_view text) override {
    ++m_calls;
    m_measuredBytes += text.size();
    if (m_recordStrings) m_measured.emplace_back(text);
    double w = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
      // glib returns one of two error values for an invalid or truncated sequence. Such a byte
      // counts one unit and the loop steps a single byte, so malformed text still ends the loop
      // with a finite width.
      const gunichar c = g_utf8_get_char_validated(p, end - p);
      if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
        w += m_unit;
        ++p;
        continue;
      }
      const auto it = m_widths.find(static_cast<char32_t>(c));
      w += it == m_widths.end() ? m_unit : it->second;
      p = g_utf8_next_char(p);
    }
    return w;
  }

  void RecordStrings(bool on) { m_recordStrings = on; }
  const std::vector<std::string>& Measured() const { return m_measured; }
  std::size_t Calls() const { return m_calls; }
  std::size_t MeasuredBytes() const { return m_measuredBytes; }
  void ResetCounts() {
    m_calls = 0;
    m_measuredBytes = 0;
    m_measured.clear();
  }

 private:
  double m_unit;
  std::map<char32_t, double> m_widths;
  bool m_recordStrings = false;
  std::vector<std::string> m_measured;
  std::size_t m_calls = 0;
  std::size_t m_measuredBytes = 0;
};

}  // namespace mv::test
