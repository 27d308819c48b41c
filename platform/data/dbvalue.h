// A typed field value as the engine reads and writes it, and the conversion
// of a written value to a column's type (the engine's typing rules: text
// written to a number column is read as a number, a too-long text is
// refused, and so on).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/dberror.h"
#include "platform/data/jettypes.h"

namespace platform::data {

enum class ValueKind : uint8_t { Null, Integer, Double, Text, Bool, Date, Binary };

struct Value {
  ValueKind kind = ValueKind::Null;
  int64_t i = 0;   // Integer; Bool as 0/1
  double d = 0;    // Double; Date as serial date
  std::string s;   // Text (GBK) or Binary bytes

  static Value Null() { return {}; }
  static Value Int(int64_t v) { return {ValueKind::Integer, v, 0, {}}; }
  static Value Dbl(double v) { return {ValueKind::Double, 0, v, {}}; }
  static Value Text(std::string_view v) { return {ValueKind::Text, 0, 0, std::string(v)}; }
  static Value Boolean(bool v) { return {ValueKind::Bool, v ? 1 : 0, 0, {}}; }
  static Value Date(double serial) { return {ValueKind::Date, 0, serial, {}}; }
};

// Converts `in` to the representation stored for a column of type `type`:
// Text/Memo -> Text, integer types -> Integer (rounded half to even, range
// checked), float types -> Double, DateTime -> Date, YesNo -> Bool, binary ->
// Binary. Null stays Null. False with `err` set when the value is refused.
bool ConvertForColumn(const Value& in, const JetColumnType& type, std::string_view column,
                      Value* out, DbError* err);

// Number of characters of a GBK text (a double-byte character counts once).
size_t GbkCharCount(std::string_view gbk);

// The text form the data-access layer hands to callers: integers in decimal,
// doubles in the C run time's general format with `digits` significant
// digits (a whole number keeps its point: "100."), Bool as "T"/"F", Date as
// "%Y-%m-%d %H:%M:%S", Text unchanged, Null as "".
void AppendValueText(const Value& v, std::string* out, int digits = 20);
void AppendGeneralFormat(double v, int digits, std::string* out);

}  // namespace platform::data
