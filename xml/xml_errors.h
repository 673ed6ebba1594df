#pragma once
// Errors of the XML toolkit.
#include <string>
#include <string_view>

#include "base/exceptions.h"

namespace mv {

// A syntax error carries the message "Error %s in line %d col %d" with the reason and the position
// (line and column counted from 1). Other XML errors ("Recursion detected") carry a plain message
// and line and column 0.
class EOWXMLException : public EOWToolsException {
 public:
  explicit EOWXMLException(const std::string& message);
  EOWXMLException(std::string_view reason, int line, int col);

  // The reason alone ("Unterminated element"); the whole message for a plain error.
  const std::string& Reason() const { return m_reason; }
  int Line() const { return m_line; }
  int Col() const { return m_col; }

 private:
  std::string m_reason;
  int m_line = 0;
  int m_col = 0;
};

}  // namespace mv
