/*
 * Builds the two kinds of EOWXMLException: a plain one whose reason is the whole message, and a
 * syntax one that also carries line and column.
 */
#include "xml/xml_errors.h"

namespace mv {

namespace {
std::string SyntaxMessage(std::string_view reason, int line, int col) {
  std::string m = "Error ";
  m.append(reason);
  m.append(" in line ");
  m.append(std::to_string(line));
  m.append(" col ");
  m.append(std::to_string(col));
  return m;
}
}  // namespace

EOWXMLException::EOWXMLException(const std::string& message) : EOWToolsException(message), m_reason(message) {}

EOWXMLException::EOWXMLException(std::string_view reason, int line, int col)
    : EOWToolsException(SyntaxMessage(reason, line, col)), m_reason(reason), m_line(line), m_col(col) {}

}  // namespace mv
