#pragma once
// TWordScanner splits one line of text into fields separated by delimiter characters, with
// optional quoting. Readers of resource lists, dates and point lists use it.
//
// Positions and lengths are byte offsets into the UTF-8 text; the scanner walks whole code points,
// so a delimiter or quote character above U+007F is recognised as a character, never as a byte.
#include <bitset>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// A set of characters below U+0100.
using TCharSet = std::bitset<256>;

// The set of the given characters; characters at or above U+0100 are ignored.
TCharSet MakeCharSet(std::u32string_view chars);
// The set of U+0000 to U+0020: the scanner's default delimiters.
TCharSet BlankCharSet();

struct TWordField {
  std::size_t start = 0;   // byte offset of the field's first character
  std::size_t length = 0;  // in bytes
};

class TWordScanner {
 public:
  TWordScanner();
  explicit TWordScanner(const TCharSet& delimiters, char32_t quoteChar = U'"', bool strictDelimiters = false);

  // Splits text into fields and returns their count. Earlier fields are forgotten.
  //  - a delimiter is skipped; with StrictDelimiters it first records an empty field;
  //  - two quote characters in a row are skipped together with the character behind them; with
  //    StrictDelimiters they record an empty field;
  //  - a quote character opens a field that runs to the next quote character (or the end); the
  //    closing quote and the character behind it are skipped;
  //  - any other character starts a field that runs to the next delimiter, which is skipped.
  // With StrictDelimiters a text that ends with a delimiter gets a last empty field.
  std::size_t Scan(std::string_view text);

  std::size_t Count() const { return m_fields.size(); }
  const std::vector<TWordField>& Fields() const { return m_fields; }
  // The field's text; empty for an empty field and for an index that is out of range.
  std::string_view Field(std::size_t index) const;
  std::string_view FirstField() const;
  std::string_view LastField() const;
  const std::string& Text() const { return m_text; }

  // Fields a..b (clamped to the fields there are) with separator between them; each field is
  // trimmed of characters at or below U+0020 first when trim is set. Empty when b < a.
  std::string Join(std::size_t a, std::size_t b, bool trim, std::string_view separator) const;

  const TCharSet& Delimiters() const { return m_delimiters; }
  void SetDelimiters(const TCharSet& value) { m_delimiters = value; }
  char32_t QuoteChar() const { return m_quoteChar; }
  void SetQuoteChar(char32_t value) { m_quoteChar = value; }
  bool StrictDelimiters() const { return m_strictDelimiters; }
  void SetStrictDelimiters(bool value) { m_strictDelimiters = value; }

 private:
  bool IsDelimiter(char32_t c) const { return c < 0x100 && m_delimiters.test(c); }
  void AddField(std::size_t start, std::size_t length) { m_fields.push_back({start, length}); }

  std::string m_text;
  std::vector<TWordField> m_fields;
  TCharSet m_delimiters;
  char32_t m_quoteChar = U'"';
  bool m_strictDelimiters = false;
};

// The scanner behind a shared, reference-counted interface, for callers that hand it around.
class IWordScanner {
 public:
  virtual ~IWordScanner() = default;
  virtual std::size_t Scan(std::string_view text) = 0;
  virtual std::size_t Count() const = 0;
  virtual std::string_view Field(std::size_t index) const = 0;
  virtual std::string_view FirstField() const = 0;
  virtual std::string_view LastField() const = 0;
  virtual const std::string& Text() const = 0;
  virtual std::string Join(std::size_t a, std::size_t b, bool trim, std::string_view separator) const = 0;
  virtual const TCharSet& Delimiters() const = 0;
  virtual void SetDelimiters(const TCharSet& value) = 0;
  virtual char32_t QuoteChar() const = 0;
  virtual void SetQuoteChar(char32_t value) = 0;
  virtual bool StrictDelimiters() const = 0;
  virtual void SetStrictDelimiters(bool value) = 0;
};

class TIWordScanner final : public IWordScanner {
 public:
  TIWordScanner() = default;
  explicit TIWordScanner(const TWordScanner& scanner) : m_scanner(scanner) {}

  std::size_t Scan(std::string_view text) override { return m_scanner.Scan(text); }
  std::size_t Count() const override { return m_scanner.Count(); }
  std::string_view Field(std::size_t index) const override { return m_scanner.Field(index); }
  std::string_view FirstField() const override { return m_scanner.FirstField(); }
  std::string_view LastField() const override { return m_scanner.LastField(); }
  const std::string& Text() const override { return m_scanner.Text(); }
  std::string Join(std::size_t a, std::size_t b, bool trim, std::string_view separator) const override {
    return m_scanner.Join(a, b, trim, separator);
  }
  const TCharSet& Delimiters() const override { return m_scanner.Delimiters(); }
  void SetDelimiters(const TCharSet& value) override { m_scanner.SetDelimiters(value); }
  char32_t QuoteChar() const override { return m_scanner.QuoteChar(); }
  void SetQuoteChar(char32_t value) override { m_scanner.SetQuoteChar(value); }
  bool StrictDelimiters() const override { return m_scanner.StrictDelimiters(); }
  void SetStrictDelimiters(bool value) override { m_scanner.SetStrictDelimiters(value); }

  TWordScanner& Scanner() { return m_scanner; }

 private:
  TWordScanner m_scanner;
};

// A new scanner with the default settings behind the shared interface.
std::shared_ptr<IWordScanner> NewWordScanner();
// A new scanner with the given settings behind the shared interface.
std::shared_ptr<IWordScanner> NewWordScanner(const TCharSet& delimiters, char32_t quoteChar = U'"',
                                             bool strictDelimiters = false);

}  // namespace mv
