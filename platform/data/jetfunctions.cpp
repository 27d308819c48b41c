// SQLite implementations of the dialect's functions and the text collation.
#include "platform/data/jetfunctions.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/data/dbvalue.h"
#include "platform/data/jetdate.h"

namespace platform::data {
namespace {

// ---- UTF-8 and case ------------------------------------------------------

uint32_t Decode(const unsigned char*& p, const unsigned char* end) {
  // The caller must make sure p < end. One byte is consumed even from malformed text, so loops of
  // the form while (p < end) come to an end. A sequence cut short stops before the first byte that
  // does not continue it, and that byte starts the next character.
  uint32_t c = *p++;
  if (c < 0x80) return c;
  // The lead byte tells how many continuation bytes follow, and the mask below strips its length
  // bits. For E5 B9 B4, extra is 2 and c starts as 5; adding six bits twice gives 0x179, then
  // 0x5E74.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F;
  while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80) c = (c << 6) | (*p++ & 0x3F);
  return c;
}

void Encode(uint32_t c, std::string* out) {
  // The value picks the shortest form and the bytes are appended, so whatever out already holds
  // stays. 0xE9 falls in the two-byte range and becomes C3 A9.
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Lower case of the letters that have one in the scripts our users meet:
// Latin (incl. Latin-1 and full-width), Greek, Cyrillic.
uint32_t ToLower(uint32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  // In these ranges the lower case lies 32 above the upper. 0xD7 is the multiplication sign and
  // 0x3A2 is unassigned, so both are left out; without that, 0xD7 would turn into the division
  // sign 0xF7.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
      (c >= 0x410 && c <= 0x42F) || (c >= 0xFF21 && c <= 0xFF3A))
    return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  // The excluded code points have no lower-case partner directly after them and would break the
  // pairing. 0x100 is even and gives 0x101; in the shifted stretches the odd one is the capital,
  // so 0x139 gives 0x13A.
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178) {
    // Latin Extended-A pairs: even upper / odd lower, shifted after 0x138 / 0x149.
    bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (shifted ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
  }
  return c;
}

uint32_t ToUpper(uint32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  // This mirrors the ranges of ToLower. 0xF7 is the division sign, and 0x3C2 is the final sigma,
  // whose place 32 below is unassigned; both stay as they are.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
      (c >= 0x430 && c <= 0x44F) || (c >= 0xFF41 && c <= 0xFF5A))
    return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  // Asking ToLower whether the previous code point maps here keeps the pair rules and their
  // exceptions in one place. 0x101 becomes 0x100 because ToLower(0x100) is 0x101, while 0x131
  // stays since 0x130 is excluded there.
  if (c >= 0x100 && c <= 0x17F && ToLower(c - 1) == c && c - 1 != c) return c - 1;
  return c;
}

// ---- argument helpers ----------------------------------------------------

std::string_view TextArg(sqlite3_value* v) {
  // The text must be fetched before its byte count, because this call may convert the value and
  // the count has to describe the converted text. The view points into memory SQLite owns, so it
  // must not outlive the function call. NULL gives an empty view.
  const unsigned char* p = sqlite3_value_text(v);
  return p ? std::string_view(reinterpret_cast<const char*>(p),
                              static_cast<size_t>(sqlite3_value_bytes(v)))
           : std::string_view();
}

// Reads a number strictly: NULL, blobs and text with anything left over return false. *out may
// have been written even then ("12abc" stores 12 and fails), so callers use it only after true.
bool NumberArg(sqlite3_value* v, double* out) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: *out = static_cast<double>(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: *out = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
      std::string_view t = TextArg(v);
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      // from_chars accepts a minus sign but no plus sign, so the plus is removed first.
      if (!t.empty() && t.front() == '+') t.remove_prefix(1);
      auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), *out);
      // The whole text has to be used up; a number followed by other characters is no number here.
      // FnVal is the lenient counterpart that takes a leading number.
      return !t.empty() && ec == std::errc() && p == t.data() + t.size();
    }
    default: return false;
  }
}

bool DateArg(sqlite3_value* v, double* out) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    // A number already is a serial date and needs only the range check, which keeps later calendar
    // work within the years 100 to 9999.
    case SQLITE_FLOAT: *out = sqlite3_value_double(v); return *out >= kMinSerialDate && *out <= kMaxSerialDate;
    case SQLITE_TEXT: {
      std::string_view t = TextArg(v);
      return ParseDateText(t, out);
    }
    default: return false;
  }
}

// Callers run this before converting arguments, so a NULL makes the result NULL where the
// conversion helpers would otherwise fail and lead to a mismatch error.
bool AnyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

// This only records the error in the context; the calling function has to return at once, or a
// result set later would replace it.
void Mismatch(sqlite3_context* ctx) {
  sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
}

void ResultNumber(sqlite3_context* ctx, double d) {
  // A whole result is handed back as an integer, so 2.0 becomes 2. The bounds lie just inside the
  // 64-bit range, which keeps the cast defined; larger values, infinities and NaN fail the test
  // and stay doubles.
  if (d >= -9.2e18 && d <= 9.2e18 && d == std::floor(d)) sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
  else sqlite3_result_double(ctx, d);
}

void ResultText(sqlite3_context* ctx, const std::string& s) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes before this returns, which is needed because
  // callers pass local strings.
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// The text the dialect makes of a value in string contexts (CStr, &).
void ValueText(sqlite3_value* v, std::string* out) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
      // The longest 64-bit integer takes 20 characters with its sign. to_chars writes no
      // terminating zero, so the length comes from p.
      char buf[24];
      auto [p, ec] = std::to_chars(buf, buf + sizeof buf, sqlite3_value_int64(v));
      out->append(buf, p);
      break;
    }
    case SQLITE_FLOAT: {
      size_t start = out->size();
      AppendGeneralFormat(sqlite3_value_double(v), 15, out);
      // A decimal point left without digits is dropped. The comparison with start makes sure the
      // character removed was written here and was not already in the caller's string.
      if (out->size() > start && out->back() == '.') out->pop_back();
      break;
    }
    // NULL adds nothing, which is what FnConcat relies on to treat it as empty text. Functions
    // that answer NULL with NULL test for it before coming here.
    case SQLITE_NULL: break;
    default: *out += TextArg(v); break;
  }
}

// ---- dates ---------------------------------------------------------------

void FnCDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double d;
  // A text that is no date gives Null, so one bad row leaves a search to
  // the other rows instead of failing it.
  if (DateArg(argv[0], &d)) sqlite3_result_double(ctx, d);
  else sqlite3_result_null(ctx);
}

// is_whole_date(x): 1 when x is a stored whole date naming a real day (see
// IsWholeDateText), else 0. The translator's date conditions test the rows
// an index range found with it.
void FnIsWholeDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // The type is tested first because TextArg would turn a number into text. NULL and numbers
  // therefore give 0, and the result is never NULL.
  sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_TEXT && IsWholeDateText(TextArg(argv[0])));
}

void FnDateValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double d;
  DateParts p;
  if (!DateArg(argv[0], &d) || !SerialToParts(d, &p)) return sqlite3_result_null(ctx);
  // The time is cut off by way of the calendar parts and not with floor, so SerialToParts and
  // PartsToSerial alone decide how a serial before 1899-12-30 splits into day and time. Like
  // FnCDate, an unreadable value gives NULL and no error.
  p.hour = p.minute = p.second = 0;
  PartsToSerial(p, &d);
  sqlite3_result_double(ctx, d);
}

void FnTimeValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double d;
  DateParts p;
  if (!DateArg(argv[0], &d) || !SerialToParts(d, &p)) return sqlite3_result_null(ctx);
  // The result is the fraction of a day without its date: 06:00:00 is 21600 / 86400 = 0.25.
  sqlite3_result_double(ctx, (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0);
}

void FnNow(sqlite3_context* ctx, int, sqlite3_value**) {
  sqlite3_result_double(ctx, CurrentSerialDate());
}

void FnDate(sqlite3_context* ctx, int, sqlite3_value**) {
  DateParts p;
  // The same clock stands behind FnNow and FnTime, so replacing it with SetSerialDateClock moves
  // all three together.
  double d = CurrentSerialDate();
  SerialToParts(d, &p);
  p.hour = p.minute = p.second = 0;
  PartsToSerial(p, &d);
  sqlite3_result_double(ctx, d);
}

void FnTime(sqlite3_context* ctx, int, sqlite3_value**) {
  DateParts p;
  SerialToParts(CurrentSerialDate(), &p);
  sqlite3_result_double(ctx, (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0);
}

// Field indexes the array in the body, so the order there and the numbers 0 to 5 in the table of
// RegisterJetFunctions must change together.
template <int Field>
void FnDateField(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double d;
  DateParts p;
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // Unlike FnCDate, a value that is no date is an error here and stops the statement; only NULL
  // passes through as NULL.
  if (!DateArg(argv[0], &d) || !SerialToParts(d, &p)) return Mismatch(ctx);
  const int fields[] = {p.year, p.month, p.day, p.hour, p.minute, p.second};
  sqlite3_result_int(ctx, fields[Field]);
}

void FnWeekday(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double d;
  long long r;
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // The code "w" numbers the days from Sunday = 1, so the result runs from 1 to 7.
  if (!DateArg(argv[0], &d) || !SerialDatePart("w", d, &r)) return Mismatch(ctx);
  sqlite3_result_int64(ctx, r);
}

void FnDateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double n, d, r;
  // The arguments arrive as interval, number, date. Values of the wrong type are a mismatch, while
  // an unknown interval or a result outside the date range is reported below as an invalid call.
  if (!NumberArg(argv[1], &n) || !DateArg(argv[2], &d)) return Mismatch(ctx);
  if (!SerialDateAdd(TextArg(argv[0]), n, d, &r))
    return sqlite3_result_error(ctx, "Invalid procedure call: DateAdd.", -1);
  sqlite3_result_double(ctx, r);
}

void FnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double a, b;
  long long r;
  if (!DateArg(argv[1], &a) || !DateArg(argv[2], &b)) return Mismatch(ctx);
  if (!SerialDateDiff(TextArg(argv[0]), a, b, &r))
    return sqlite3_result_error(ctx, "Invalid procedure call: DateDiff.", -1);
  sqlite3_result_int64(ctx, r);
}

void FnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double d;
  long long r;
  // The interval comes first and the date second.
  if (!DateArg(argv[1], &d)) return Mismatch(ctx);
  if (!SerialDatePart(TextArg(argv[0]), d, &r))
    return sqlite3_result_error(ctx, "Invalid procedure call: DatePart.", -1);
  sqlite3_result_int64(ctx, r);
}

void FnDateSerial(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double y, m, d;
  if (!NumberArg(argv[0], &y) || !NumberArg(argv[1], &m) || !NumberArg(argv[2], &d))
    return Mismatch(ctx);
  long long yy = std::llround(y), mm = std::llround(m), dd = std::llround(d);
  // Two-digit years follow the same split as ParseDateText: 29 becomes 2029 and 30 becomes 1930.
  if (yy >= 0 && yy < 30) yy += 2000;
  else if (yy >= 30 && yy < 100) yy += 1900;
  // Counting in months since year 0 lets a month outside 1..12 roll into other years. Year 2024
  // with month 14 gives 24301 months, hence year 2025 and month 2; month 0 gives December 2023.
  long long months = yy * 12 + (mm - 1);
  DateParts p;
  // A negative count is given the year -1, which PartsToSerial refuses, so it ends in the error
  // below.
  p.year = static_cast<int>(months >= 0 ? months / 12 : -1);
  p.month = static_cast<int>(months - p.year * 12LL) + 1;
  // The date is built for the first of the month and dd - 1 days are then added, so a day outside
  // the month rolls over too: 2024, 3, 0 steps back one day from 1 March to 29 February.
  p.day = 1;
  double first, r;
  if (!PartsToSerial(p, &first) || !SerialDateAdd("d", static_cast<double>(dd - 1), first, &r))
    return sqlite3_result_error(ctx, "Invalid procedure call: DateSerial.", -1);
  sqlite3_result_double(ctx, r);
}

// ---- numbers -------------------------------------------------------------

void FnInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // Integers are returned untouched, since a trip through double would lose digits above 2^53.
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
  double d;
  // Date texts are tried only after a plain number fails. "2024-3-5 12:00" reads as 45356.5 and
  // gives 45356. FnFix has no such second attempt.
  if (!NumberArg(argv[0], &d) && !DateArg(argv[0], &d)) return Mismatch(ctx);
  ResultNumber(ctx, std::floor(d));
}

void FnFix(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
  double d;
  if (!NumberArg(argv[0], &d)) return Mismatch(ctx);
  // trunc moves toward zero where FnInt moves down: -2.5 gives -2 here and -3 there.
  ResultNumber(ctx, std::trunc(d));
}

void FnCLng(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  double d;
  if (!NumberArg(argv[0], &d)) return Mismatch(ctx);
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
  // range test comes after rounding, so 2147483647.4 still passes and 2147483647.5 overflows.
  d = std::nearbyint(d);
  if (d < -2147483648.0 || d > 2147483647.0) return sqlite3_result_error(ctx, "Overflow.", -1);
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
}

void FnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  double d;
  if (!NumberArg(argv[0], &d)) return Mismatch(ctx);
  sqlite3_result_double(ctx, d);
}

void FnCBool(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  double d;
  std::string_view t = TextArg(argv[0]);
  // True is -1 in this dialect, not 1, and any nonzero number counts as true. Only text that is no
  // number goes on to the Yes/No column conversion below.
  if (NumberArg(argv[0], &d)) return sqlite3_result_int(ctx, d != 0 ? -1 : 0);
  Value out;
  DbError err;
  if (!ConvertForColumn(Value::Text(t), {JetType::YesNo, 0}, "", &out, &err)) return Mismatch(ctx);
  sqlite3_result_int(ctx, out.i ? -1 : 0);
}

void FnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // Blanks and tabs are removed everywhere, also between digits, so "12 34abc" is read as 1234.
  std::string digits;
  for (char c : TextArg(argv[0]))
    if (c != ' ' && c != '\t') digits += c;
  // The starting 0 is the answer when the text begins with no number, because from_chars then
  // leaves d alone. Its status is not needed, as trailing characters are allowed.
  double d = 0;
  const char* b = digits.data();
  if (!digits.empty() && digits[0] == '+') ++b;
  std::from_chars(b, digits.data() + digits.size(), d);
  ResultNumber(ctx, d);
}

void FnStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  double d;
  if (!NumberArg(argv[0], &d)) return Mismatch(ctx);
  // A number that is not negative gets a blank where the minus sign would stand: 5 gives " 5" and
  // -5 gives "-5".
  std::string s = d < 0 ? "" : " ";
  ValueText(argv[0], &s);
  ResultText(ctx, s);
}

void FnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string s;
  ValueText(argv[0], &s);
  ResultText(ctx, s);
}

void FnSgn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  double d;
  if (!NumberArg(argv[0], &d)) return Mismatch(ctx);
  sqlite3_result_int(ctx, d > 0 ? 1 : d < 0 ? -1 : 0);
}

void FnIDiv(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double a, b;
  if (!NumberArg(argv[0], &a) || !NumberArg(argv[1], &b)) return Mismatch(ctx);
  // Both operands are rounded before the division, so 7.5 and 2 become 8 and 2 and give 4. The
  // zero test must follow the rounding, since a divisor of 0.4 becomes 0. The quotient is cut
  // toward zero: -7 and 2 give -3.
  a = std::nearbyint(a);
  b = std::nearbyint(b);
  if (b == 0) return sqlite3_result_error(ctx, "Division by zero.", -1);
  ResultNumber(ctx, std::trunc(a / b));
}

void FnPow(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  double a, b;
  if (!NumberArg(argv[0], &a) || !NumberArg(argv[1], &b)) return Mismatch(ctx);
  sqlite3_result_double(ctx, std::pow(a, b));
}

// ---- text ----------------------------------------------------------------

// Byte offset of the character `index` (0-based) in a UTF-8 text.
size_t CharOffset(std::string_view s, long long index) {
  size_t i = 0;
  // Each step passes one lead byte and its continuation bytes, so the offset never falls inside a
  // character of well-formed text. An index past the end gives s.size(), which substr accepts.
  while (index > 0 && i < s.size()) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --index;
  }
  return i;
}

long long CharCount(std::string_view s) {
  // Every byte that is not a continuation byte starts a character, the same rule CharOffset steps
  // by, so FnRight can subtract one count from the other.
  long long n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

bool CountArg(sqlite3_context* ctx, sqlite3_value* v, long long* n) {
  double d;
  // False means the error has already been set, so callers just return. The sign is tested before
  // rounding, which refuses -0.4 although it would round to 0.
  if (!NumberArg(v, &d)) return Mismatch(ctx), false;
  if (d < 0) return sqlite3_result_error(ctx, "Invalid procedure call.", -1), false;
  *n = std::llround(d);
  return true;
}

void FnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  long long n;
  if (!CountArg(ctx, argv[1], &n)) return;
  std::string s;
  // The value goes through ValueText, so numbers are cut as their text: 12345 with a count of 2
  // gives "12". A count beyond the length returns the whole text.
  ValueText(argv[0], &s);
  ResultText(ctx, s.substr(0, CharOffset(s, n)));
}

void FnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  long long n;
  if (!CountArg(ctx, argv[1], &n)) return;
  std::string s;
  ValueText(argv[0], &s);
  long long total = CharCount(s);
  // The start is counted from the front: of 5 characters the last 2 begin at index 3. A count as
  // large as the text starts at 0 and so never goes negative.
  ResultText(ctx, s.substr(CharOffset(s, n >= total ? 0 : total - n)));
}

void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  // A length of -1 stands for "up to the end". It cannot come from an argument, because CountArg
  // refuses negative numbers.
  long long start, len = -1;
  if (!CountArg(ctx, argv[1], &start)) return;
  // CountArg lets 0 through, but positions count from 1.
  if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call.", -1);
  if (argc == 3 && !CountArg(ctx, argv[2], &len)) return;
  std::string s;
  ValueText(argv[0], &s);
  size_t b = CharOffset(s, start - 1);
  // The length is measured in characters from b onward. For "abcdef" with start 2 and length 3, b
  // is 1 and e is 4, giving "bcd". A start past the end makes both equal to the size and the
  // result empty.
  size_t e = len < 0 ? s.size() : b + CharOffset(std::string_view(s).substr(b), len);
  ResultText(ctx, s.substr(b, e - b));
}

template <bool Upper>
void FnCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string in, out;
  ValueText(argv[0], &in);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
  const unsigned char* end = p + in.size();
  while (p < end) {
    // Text is converted by whole characters, not bytes, so letters outside ASCII change case as
    // well. Decode moves p forward.
    uint32_t c = Decode(p, end);
    Encode(Upper ? ToUpper(c) : ToLower(c), &out);
  }
  ResultText(ctx, out);
}

std::u32string Fold(std::string_view s) {
  // One element per character makes an index into the folded text a character position, which
  // FnInStr needs for its result.
  std::u32string r;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  const unsigned char* end = p + s.size();
  while (p < end) r += ToLower(Decode(p, end));
  return r;
}

void FnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  long long start = 1;
  // With three arguments the start position comes first and moves the two texts one place along.
  int first = 0;
  if (argc == 3) {
    if (!CountArg(ctx, argv[0], &start)) return;
    if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call.", -1);
    first = 1;
  }
  std::string a, b;
  ValueText(argv[first], &a);
  ValueText(argv[first + 1], &b);
  std::u32string fa = Fold(a), fb = Fold(b);
  // A start just behind the last character is still allowed, and an empty search text is found
  // there; anything further on finds nothing.
  if (static_cast<size_t>(start - 1) > fa.size()) return sqlite3_result_int(ctx, 0);
  size_t pos = fa.find(fb, static_cast<size_t>(start - 1));
  // Positions count from 1 at the front of the text, whatever the start was, and 0 means not
  // found. Searching "Hello" for "L" gives 3, and from position 4 it gives 4.
  sqlite3_result_int64(ctx, pos == std::u32string::npos ? 0 : static_cast<long long>(pos) + 1);
}

void FnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  long long n;
  if (!CountArg(ctx, argv[0], &n)) return;
  // The cap keeps a single call in a query from asking for a huge string; FnString has the same
  // one.
  if (n > 65535) return sqlite3_result_error(ctx, "Invalid procedure call.", -1);
  ResultText(ctx, std::string(static_cast<size_t>(n), ' '));
}

void FnString(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  long long n;
  if (!CountArg(ctx, argv[0], &n)) return;
  if (n > 65535) return sqlite3_result_error(ctx, "Invalid procedure call.", -1);
  std::string ch;
  // An integer is taken as a code point, so 65 repeats "A". Any other value gives its first
  // character, and an empty text gives an empty result.
  if (sqlite3_value_type(argv[1]) == SQLITE_INTEGER) Encode(static_cast<uint32_t>(sqlite3_value_int(argv[1])), &ch);
  else ch = std::string(TextArg(argv[1]).substr(0, CharOffset(TextArg(argv[1]), 1)));
  std::string out;
  for (long long i = 0; i < n; ++i) out += ch;
  ResultText(ctx, out);
}

void FnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // NULL joins as empty text as long as one argument has a value: "a" with NULL gives "a". The
  // result is NULL only when no argument has one.
  bool allNull = true;
  std::string out;
  for (int i = 0; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) != SQLITE_NULL) allNull = false;
    ValueText(argv[i], &out);
  }
  if (allNull) return sqlite3_result_null(ctx);
  ResultText(ctx, out);
}

// Format(value[, pattern]) for the date and number patterns in common use.
void FnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string_view f = argc > 1 ? TextArg(argv[1]) : std::string_view();
  std::string out;
  // Only ASCII letters change, so the lowered pattern keeps its byte length and a position in lf
  // is the same position in f.
  auto lower = [](std::string_view s) {
    std::string r(s);
    for (char& c : r)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
  };
  std::string lf = lower(f);
  // A named format replaces lf by a pattern that no longer lines up with f. The flag records this
  // for the literal characters copied further down.
  bool named = false;
  if (lf == "general date" || lf == "short date" || lf == "long date" || lf == "long time" ||
      lf == "short time")
    named = true, lf = lf == "general date" ? "yyyy-m-d h:nn:ss" : lf == "short date" ? "yyyy-m-d"
         : lf == "long date"  ? "yyyy\xE5\xB9\xB4" "m\xE6\x9C\x88" "d\xE6\x97\xA5" : lf == "long time" ? "h:nn:ss" : "hh:nn";
  bool dateFormat = lf.find_first_of("ymdhns") != std::string::npos && lf.find('0') == std::string::npos;
  double d;
  // Without a pattern, or with a NULL or empty one, the value gets its ordinary text.
  if (f.empty()) {
    ValueText(argv[0], &out);
  } else if (dateFormat) {
    DateParts p;
    // A value that is no date is returned as its text and raises no error, unlike in FnDateField.
    if (!DateArg(argv[0], &d) || !SerialToParts(d, &p)) {
      ValueText(argv[0], &out);
      return ResultText(ctx, out);
    }
    for (size_t i = 0; i < lf.size();) {
      char c = lf[i];
      // The pattern is read as runs of the same character, and the run length selects the form.
      // With "yyyy-mm-dd" the runs are 4, 1, 2, 1 and 2 long, and 5 March 2024 becomes
      // "2024-03-05".
      size_t n = 1;
      while (i + n < lf.size() && lf[i + n] == c) ++n;
      char buf[16];
      auto put2 = [&](int v, bool pad) {
        std::snprintf(buf, sizeof buf, pad ? "%02d" : "%d", v);
        out += buf;
      };
      if (c == 'y') {
        // Four or more letters give the full year, fewer give its last two digits with a leading
        // zero, so 2005 becomes "05".
        if (n >= 4) put2(p.year, false);
        else put2(p.year % 100, true);
      } else if (c == 'm') {
        put2(p.month, n >= 2);
      } else if (c == 'd') {
        put2(p.day, n >= 2);
      } else if (c == 'h') {
        // Hours run from 0 to 23. Minutes have the letter n, because m is taken by the month.
        put2(p.hour, n >= 2);
      } else if (c == 'n') {
        put2(p.minute, n >= 2);
      } else if (c == 's') {
        put2(p.second, n >= 2);
      } else {
        // Literal characters come from f to keep the case the caller wrote. For a named format f
        // holds only the name, so they come from lf.
        out.append(named ? std::string_view(lf).substr(i, n) : f.substr(i, n));
      }
      i += n;
    }
  } else {
    if (!NumberArg(argv[0], &d)) {
      ValueText(argv[0], &out);
      return ResultText(ctx, out);
    }
    if (lf == "fixed") lf = "0.00";
    else if (lf == "standard") lf = "#,##0.00";
    else if (lf == "percent") lf = "0.00%";
    else if (lf == "general number") lf = "";
    if (lf.empty()) {
      ValueText(argv[0], &out);
    } else {
      // The value is scaled before it is rounded to the decimals of the pattern: 0.256 with "0.0%"
      // becomes 25.6 and then "25.6%".
      bool percent = lf.find('%') != std::string::npos;
      if (percent) d *= 100;
      // Only zeros after the point set the number of decimals; a '#' is passed over without adding
      // one, so "0.0#" prints one decimal.
      size_t dot = lf.find('.');
      int decimals = 0;
      if (dot != std::string::npos)
        for (size_t i = dot + 1; i < lf.size() && (lf[i] == '0' || lf[i] == '#'); ++i)
          decimals += lf[i] == '0';
      bool grouping = lf.find(',') != std::string::npos;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*f", decimals, d);
      std::string num = buf;
      if (grouping) {
        // Separators go in from the right, so an insertion does not move the places still to come:
        // "1234567.89" gets one at 4, then at 1, and becomes "1,234,567.89". Starting behind the
        // minus sign keeps "-123" from becoming "-,123".
        size_t start = num[0] == '-' ? 1 : 0;
        size_t intEnd = num.find('.');
        if (intEnd == std::string::npos) intEnd = num.size();
        for (long long k = static_cast<long long>(intEnd) - 3; k > static_cast<long long>(start); k -= 3)
          num.insert(static_cast<size_t>(k), ",");
      }
      out = num + (percent ? "%" : "");
    }
  }
  ResultText(ctx, out);
}

// ---- collation -----------------------------------------------------------

int Collate(void*, int na, const void* a, int nb, const void* b) {
  // SQLite passes each length before its text, the comparison takes it after.
  return CompareTextNoCase(a, na, b, nb);
}

// A function told to the engine as deterministic with constant arguments
// is evaluated once per run of a statement where it stands in a condition,
// instead of once per row. The clock's functions (now(), date(), time())
// are told so too: a condition over many rows reads the clock once and
// tests every row against the same moment. The schema uses the clock only
// in column defaults, which are taken per insert.
struct Fn {
  const char* name;
  // The exact argument count; -1 lets SQLite accept any number, as jet_concat needs.
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool deterministic;
};

}  // namespace

// Orders texts by the code points of their lower-case letters, and a text that is the beginning of
// another comes first. Indexes using the collation are stored in this order, so changing the
// result for any pair would make existing indexes inconsistent.
int CompareTextNoCase(const void* a, int na, const void* b, int nb) {
  const unsigned char* p = static_cast<const unsigned char*>(a);
  const unsigned char* q = static_cast<const unsigned char*>(b);
  const unsigned char* pe = p + na;
  const unsigned char* qe = q + nb;
  while (p < pe && q < qe) {
    // The short path needs both characters to be ASCII. A mixed pair is decoded on both sides, so
    // each pointer moves by one whole character.
    if (*p < 0x80 && *q < 0x80) {
      unsigned char x = *p++, y = *q++;
      if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
      if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
      if (x != y) return x < y ? -1 : 1;
      continue;
    }
    uint32_t x = ToLower(Decode(p, pe)), y = ToLower(Decode(q, qe));
    if (x != y) return x < y ? -1 : 1;
  }
  // Up to here all characters were equal, so the text with something left is the greater one.
  if (p < pe) return 1;
  if (q < qe) return -1;
  return 0;
}

bool RegisterJetFunctions(sqlite3* db) {
  // The same name with different argument counts makes separate entries, as for jet_mid with 2 and
  // 3; SQLite picks the one that fits the call.
  static const Fn kFns[] = {
      {"is_whole_date", 1, FnIsWholeDate, true},
      {"jet_cdate", 1, FnCDate, true},        {"jet_datevalue", 1, FnDateValue, true},
      {"jet_timevalue", 1, FnTimeValue, true}, {"jet_now", 0, FnNow, true},
      {"jet_date", 0, FnDate, true},         {"jet_time", 0, FnTime, true},
      {"jet_year", 1, FnDateField<0>, true},  {"jet_month", 1, FnDateField<1>, true},
      {"jet_day", 1, FnDateField<2>, true},   {"jet_hour", 1, FnDateField<3>, true},
      {"jet_minute", 1, FnDateField<4>, true}, {"jet_second", 1, FnDateField<5>, true},
      {"jet_weekday", 1, FnWeekday, true},    {"jet_dateadd", 3, FnDateAdd, true},
      {"jet_datediff", 3, FnDateDiff, true},  {"jet_datepart", 2, FnDatePart, true},
      {"jet_dateserial", 3, FnDateSerial, true}, {"jet_int", 1, FnInt, true},
      {"jet_fix", 1, FnFix, true},            {"jet_left", 2, FnLeft, true},
      {"jet_right", 2, FnRight, true},        {"jet_mid", 2, FnMid, true},
      {"jet_mid", 3, FnMid, true},            {"jet_ucase", 1, FnCase<true>, true},
      {"jet_lcase", 1, FnCase<false>, true},  {"jet_format", 1, FnFormat, true},
      {"jet_format", 2, FnFormat, true},      {"jet_cstr", 1, FnCStr, true},
      {"jet_clng", 1, FnCLng, true},          {"jet_cdbl", 1, FnCDbl, true},
      {"jet_cbool", 1, FnCBool, true},        {"jet_val", 1, FnVal, true},
      {"jet_str", 1, FnStr, true},            {"jet_instr", 2, FnInStr, true},
      {"jet_instr", 3, FnInStr, true},        {"jet_space", 1, FnSpace, true},
      {"jet_string", 2, FnString, true},      {"jet_sgn", 1, FnSgn, true},
      {"jet_concat", -1, FnConcat, true},     {"jet_idiv", 2, FnIDiv, true},
      {"jet_pow", 2, FnPow, true},
  };
  // Functions belong to one connection, so this has to run for each connection that is opened. The
  // first failure ends it with false, and functions registered before that remain.
  for (const Fn& f : kFns) {
    int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    if (sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
      return false;
  }
  // This takes the place of SQLite's own NOCASE, which folds only ASCII letters. Connections
  // sharing a database must all register it, or they would disagree about the order in its
  // indexes.
  return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, Collate, nullptr) ==
         SQLITE_OK;
}

}  // namespace platform::data
