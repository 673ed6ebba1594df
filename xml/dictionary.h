#pragma once
// TDictionary: an ordered list of name/value strings with case-insensitive lookup and typed
// accessors. It defines how booleans and numbers are written in XML attributes and settings:
// booleans "True"/"False", numbers with "." as decimal separator whatever the locale.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

namespace detail {
class TXMLArena;
}

// Value encodings shared by every XML format and the settings.
// Decimal text of a 32-bit integer.
std::string IntegerToText(std::int32_t value);
// General form: up to 15 significant digits, exponent form ("1E-5", "1.5E20") for very small or
// large values.
std::string FloatToText(double value);
// Fixed form with `digits` decimals after rounding to at most `precision` significant digits;
// FixedToText(123.456, 12, 2) is "123.46".
std::string FixedToText(double value, int precision, int digits);
// "True" or "False".
std::string_view BooleanToText(bool value);
// Decimal integer (optional sign, blanks around allowed); false when unreadable or out of range.
bool TextToInteger(std::string_view text, std::int32_t& value);
// Floating-point number with "." (blanks around allowed); false when unreadable or not finite.
bool TextToFloat(std::string_view text, double& value);
// "1", "True", "Yes", "Ja", "T", "-1" are true; "0", "False", "No", "Nee", "F" false (any case);
// false is returned for any other text.
bool TextToBoolean(std::string_view text, bool& value);

// Names and values are handed out as views. Those of an XML node's dictionary live as long as
// its document (until it is cleared); those of a stand-alone dictionary only until it is next
// changed: it compacts its storage from time to time when values are replaced.
class TDictionary {
 public:
  struct TEntry {
    std::string_view name;
    std::string_view value;
  };

  TDictionary();
  TDictionary(const TDictionary& other);
  TDictionary(TDictionary&& other) noexcept;
  TDictionary& operator=(const TDictionary& other);
  TDictionary& operator=(TDictionary&& other);
  ~TDictionary();

  int Count() const { return static_cast<int>(m_count); }
  int Capacity() const { return static_cast<int>(m_capacity); }
  bool IsEmpty() const { return m_count == 0; }
  // Name and value by index; a bad index raises "List index out of bounds (%d)".
  std::string_view Names(int index) const;
  std::string_view Values(int index) const;
  const TEntry* begin() const { return m_items; }
  const TEntry* end() const { return m_items + m_count; }

  // Appends without looking for an existing name; returns the index.
  int Add(std::string_view name, std::string_view value);
  // Appends only a non-empty value; returns -1 for an empty one.
  int AddString(std::string_view name, std::string_view value);
  int AddInteger(std::string_view name, std::int32_t value);
  int AddFloat(std::string_view name, double value);
  int AddFixed(std::string_view name, double value, int precision = 12, int digits = 2);
  int AddBoolean(std::string_view name, bool value);

  // Replaces the value of the first entry with this name, or appends one.
  void SetValue(std::string_view name, std::string_view value);
  // Replaces the value at `index`; a bad index raises "List index out of bounds (%d)".
  void SetValue(int index, std::string_view value);
  void SetInteger(std::string_view name, std::int32_t value);
  void SetFloat(std::string_view name, double value);
  void SetFixed(std::string_view name, double value, int precision = 12, int digits = 2);
  void SetBoolean(std::string_view name, bool value);

  // The value of the first entry with this name (any case), or empty.
  std::string_view GetString(std::string_view name) const;
  std::int32_t GetInteger(std::string_view name, std::int32_t defaultValue) const;
  double GetFloat(std::string_view name, double defaultValue) const;
  bool GetBoolean(std::string_view name, bool defaultValue) const;

  bool HasName(std::string_view name) const { return IndexOfName(name) >= 0; }
  int IndexOfName(std::string_view name) const;
  void Clear();

  // Every entry as "name=value" followed by CR LF.
  std::string AsText() const;
  // Replaces the content by the lines that contain "=" (name before the first "=", value after);
  // other lines are skipped.
  void AssignLines(const std::vector<std::string>& lines);
  // The same for a text whose lines end with CR, LF or CR LF.
  void AssignText(std::string_view text);

 private:
  friend class TXMLElement;
  friend class TXMLDocument;
  friend class TXMLReader;

  // A dictionary of an XML node: its strings live in the document's arena.
  explicit TDictionary(detail::TXMLArena* arena);
  detail::TXMLArena& Arena();
  void Grow();
  void CopyFrom(const TDictionary& other);
  // Takes over the entries and the own arena of a stand-alone dictionary, which is left empty.
  void TakeStorage(TDictionary& other) noexcept;
  // Takes `count` entries whose strings already live in this dictionary's arena.
  void AssignStored(const TEntry* entries, std::uint32_t count);
  void NoteWaste(std::size_t bytes);
  // Forgets the entries without touching their storage (the arena was reset).
  void ForgetStorage() {
    m_items = nullptr;
    m_count = m_capacity = 0;
  }

  TEntry* m_items = nullptr;
  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
  detail::TXMLArena* m_arena = nullptr;
  // Set for a stand-alone dictionary, which owns its storage.
  std::unique_ptr<detail::TXMLArena> m_ownArena;
  std::size_t m_waste = 0;
};

}  // namespace mv
