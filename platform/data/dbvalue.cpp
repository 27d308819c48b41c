// Value conversion to column types and the text form of values.
#include "platform/data/dbvalue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/data/jetdate.h"

namespace platform::data {
namespace {

// Turns a field value into the form a column type stores, and renders values as text.
// ConvertForColumn switches on the column type, takes its number from the value's own field or
// from parsed text, then rounds and checks it. It writes `*out` just before returning true, so a
// refused value leaves `*out` as it was and the reason in `err`. Text columns borrow
// AppendValueText, which passes doubles on to AppendGeneralFormat. No state is kept between calls.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be a number: "12abc" stops from_chars early and fails, though `*v`
// may already be written. from_chars accepts no leading '+', hence its removal, and it reads "inf"
// and "nan", which the isfinite test refuses.
bool ParseNumber(std::string_view text, double* v) {
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), *v);
  return ec == std::errc() && p == t.data() + t.size() && std::isfinite(*v);
}

// Folds only `a`, and only A to Z, so `b` must be given in lower case.
bool EqualsNoCase(std::string_view a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != b[i]) return false;
  }
  return true;
}

// Words are tried before numbers; any nonzero number is true, so "-1" gives true and "0.0" false.
// Empty text matches neither and fails, leaving `*v` unset.
bool ParseBool(std::string_view text, bool* v) {
  std::string_view t = Trim(text);
  // GBK texts for yes/true and no/false.
  static const char* kTrue[] = {"true", "t", "yes", "on", "是", "真"};
  static const char* kFalse[] = {"false", "f", "no", "off", "否", "假"};
  for (const char* s : kTrue)
    if (EqualsNoCase(t, s)) return *v = true, true;
  for (const char* s : kFalse)
    if (EqualsNoCase(t, s)) return *v = false, true;
  double d;
  if (ParseNumber(t, &d)) return *v = d != 0, true;
  return false;
}

std::string Quoted(std::string_view column) { return "'" + std::string(column) + "'"; }

// Returns false so that a caller can set the error and leave in one statement.
bool Mismatch(std::string_view column, DbError* err) {
  err->Set(DbErrorKind::TypeMismatch, kDbErrTypeMismatch,
           "Data type mismatch: the value does not convert to the type of field " +
               Quoted(column) + ".");
  return false;
}

}  // namespace

size_t GbkCharCount(std::string_view gbk) {
  size_t n = 0;
  for (size_t i = 0; i < gbk.size(); ++n) {
    unsigned char c = static_cast<unsigned char>(gbk[i]);
    // A lead byte takes the next byte with it, whatever that is. One at the very end counts alone,
    // which keeps `i` within the text: D6 D0 41 counts as 2.
    i += (c >= 0x81 && c <= 0xFE && i + 1 < gbk.size()) ? 2 : 1;
  }
  return n;
}

bool ConvertForColumn(const Value& in, const JetColumnType& type, std::string_view column,
                      Value* out, DbError* err) {
  if (in.kind == ValueKind::Null) {
    *out = Value::Null();
    return true;
  }
  switch (type.type) {
    case JetType::Text:
    case JetType::Memo: {
      Value v = Value::Text("");
      if (in.kind == ValueKind::Text || in.kind == ValueKind::Binary) v.s = in.s;
      else if (in.kind == ValueKind::Bool) v.s = in.i ? "True" : "False";
      else AppendValueText(in, &v.s, 15);
      // A whole number loses the point the general format leaves: 100 arrives as "100." and is
      // stored as "100".
      if (in.kind == ValueKind::Double && !v.s.empty() && v.s.back() == '.') v.s.pop_back();
      // The limit counts characters, not bytes, so a size of 2 admits two double-byte characters
      // in four bytes. Memo has no limit.
      if (type.type == JetType::Text && GbkCharCount(v.s) > static_cast<size_t>(type.size)) {
        err->Set(DbErrorKind::TextTooLong, kDbErrDataOverflow,
                 "The field " + Quoted(column) +
                     " is too small to accept the amount of data you attempted to add.");
        return false;
      }
      *out = std::move(v);
      return true;
    }
    case JetType::Byte:
    case JetType::Short:
    case JetType::Long:
    case JetType::Counter: {
      double d;
      if (in.kind == ValueKind::Integer || in.kind == ValueKind::Bool) {
        d = static_cast<double>(in.i);
        // True becomes -1 in number columns, whereas a Bool value itself holds 1.
        if (in.kind == ValueKind::Bool && in.i) d = -1;
      } else if (in.kind == ValueKind::Double || in.kind == ValueKind::Date) {
        d = in.d;
      } else if (!ParseNumber(in.s, &d)) {
        // Text that is no number may still be a truth word: "yes" is stored as -1.
        bool b;
        if (!ParseBool(in.s, &b)) return Mismatch(column, err);
        d = b ? -1 : 0;
      }
      d = std::nearbyint(d);  // half to even, as the automation conversions round
      double lo = -2147483648.0, hi = 2147483647.0;
      if (type.type == JetType::Byte) lo = 0, hi = 255;
      if (type.type == JetType::Short) lo = -32768, hi = 32767;
      // Tested after rounding: for a Byte, 255.4 becomes 255 and fits, while 255.5 becomes 256 and
      // is refused.
      if (d < lo || d > hi) {
        err->Set(DbErrorKind::Overflow, kDbErrDataOverflow,
                 "The value is out of range for field " + Quoted(column) + ".");
        return false;
      }
      *out = Value::Int(static_cast<int64_t>(d));
      return true;
    }
    case JetType::Single:
    case JetType::Double:
    case JetType::Currency: {
      double d;
      if (in.kind == ValueKind::Integer) d = static_cast<double>(in.i);
      else if (in.kind == ValueKind::Bool) d = in.i ? -1 : 0;
      else if (in.kind == ValueKind::Double || in.kind == ValueKind::Date) d = in.d;
      else if (!ParseNumber(in.s, &d)) return Mismatch(column, err);
      if (type.type == JetType::Single) {
        // Must precede the cast, since converting a double beyond float's range is undefined.
        if (std::fabs(d) > 3.402823466e38) {
          err->Set(DbErrorKind::Overflow, kDbErrDataOverflow,
                   "The value is out of range for field " + Quoted(column) + ".");
          return false;
        }
        d = static_cast<float>(d);
      }
      // Keeps four decimals: 1.23456 becomes 12345.6, rounds to 12346 and is stored as 1.2346.
      if (type.type == JetType::Currency) d = std::nearbyint(d * 10000.0) / 10000.0;
      *out = Value::Dbl(d);
      return true;
    }
    case JetType::DateTime: {
      double d;
      if (in.kind == ValueKind::Integer) d = static_cast<double>(in.i);
      else if (in.kind == ValueKind::Double || in.kind == ValueKind::Date) d = in.d;
      else if (in.kind == ValueKind::Bool) d = in.i ? -1 : 0;
      else if (!ParseDateText(in.s, &d)) return Mismatch(column, err);
      // A serial outside the range is reported as a type mismatch, not as an overflow.
      if (d < kMinSerialDate || d > kMaxSerialDate) return Mismatch(column, err);
      *out = Value::Date(d);
      return true;
    }
    case JetType::YesNo: {
      bool b;
      if (in.kind == ValueKind::Text) {
        if (!ParseBool(in.s, &b)) return Mismatch(column, err);
      } else if (in.kind == ValueKind::Double || in.kind == ValueKind::Date) {
        b = in.d != 0;
      } else if (in.kind == ValueKind::Binary) {
        return Mismatch(column, err);
      } else {
        b = in.i != 0;
      }
      *out = Value::Boolean(b);
      return true;
    }
    case JetType::Binary:
    case JetType::LongBinary: {
      if (in.kind != ValueKind::Text && in.kind != ValueKind::Binary) return Mismatch(column, err);
      Value v;
      v.kind = ValueKind::Binary;
      v.s = in.s;
      // Counted in bytes, unlike Text; LongBinary has no limit.
      if (type.type == JetType::Binary && v.s.size() > static_cast<size_t>(type.size)) {
        err->Set(DbErrorKind::TextTooLong, kDbErrDataOverflow,
                 "The field " + Quoted(column) +
                     " is too small to accept the amount of data you attempted to add.");
        return false;
      }
      *out = std::move(v);
      return true;
    }
  }
  return Mismatch(column, err);
}

void AppendGeneralFormat(double v, int digits, std::string* out) {
  if (!std::isfinite(v)) {
    *out += std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "Inf");
    return;
  }
  if (digits < 1) digits = 1;
  if (digits > 30) digits = 30;
  char buf[64];
  // Digits and exponent of the rounded value.
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
  char* e = std::strchr(buf, 'e');
  // Read from the printed text because rounding can raise the exponent: 9.99 at two digits prints
  // as 1.0e+01.
  int exp = std::atoi(e + 1);
  std::string mant;
  bool neg = buf[0] == '-';
  for (char* p = buf + (neg ? 1 : 0); p < e; ++p)
    if (*p != '.') mant += *p;
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  if (neg) *out += '-';
  if (v == 0) {
    *out += "0.";
    return;
  }
  // Plain notation runs from 0.1 up to `digits` integer digits; 0.05 has exponent -2 and becomes
  // "5.e-002".
  if (exp >= -1 && exp < digits) {
    if (exp < 0) {
      *out += "0.";
      *out += mant;
    } else {
      size_t intDigits = static_cast<size_t>(exp) + 1;
      if (mant.size() <= intDigits) {
        *out += mant;
        // Restores the zeros stripped from the mantissa: 1200 has "12" and four integer digits,
        // giving "1200.".
        out->append(intDigits - mant.size(), '0');
        *out += '.';
      } else {
        out->append(mant, 0, intDigits);
        *out += '.';
        out->append(mant, intDigits, std::string::npos);
      }
    }
    return;
  }
  *out += mant[0];
  *out += '.';
  out->append(mant, 1, std::string::npos);
  char ex[16];
  std::snprintf(ex, sizeof ex, "e%c%03d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
  *out += ex;
}

void AppendValueText(const Value& v, std::string* out, int digits) {
  switch (v.kind) {
    case ValueKind::Null: return;
    case ValueKind::Integer: {
      char buf[24];
      auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v.i);
      // to_chars writes no terminator, so the end pointer sets the length.
      out->append(buf, p);
      return;
    }
    case ValueKind::Double: AppendGeneralFormat(v.d, digits, out); return;
    case ValueKind::Bool: *out += v.i ? "T" : "F"; return;
    case ValueKind::Date: {
      char buf[32];
      int n = FormatSerialDate(v.d, buf);
      if (n == 0) *out += "Invalid DateTime";
      else out->append(buf, static_cast<size_t>(n));
      return;
    }
    case ValueKind::Text:
    case ValueKind::Binary: *out += v.s; return;
  }
}

}  // namespace platform::data
