// Compiled alone: file-local names it shares with another file of its folder.
// Row stores, value conversion, criteria, connection strings and error
// reporting for the data-access objects.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/data/ado_internal.h"
#include "platform/data/jetdate.h"

namespace platform::data {
namespace {

// Each thread keeps its own last failure. AdoFail and AdoFailDb write it and AdoLastError hands
// out a reference to it, so the next failure on the same thread changes what an earlier reference
// shows.
thread_local DbError t_lastError;

// Folds only A to Z and ignores the C locale. It serves keywords, connection string keys and the
// provider name; stored text is compared by CompareTextNoCaseGbk instead.
std::string LowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Succeeds only if the whole trimmed text is one number: " 12 " gives 12, while "12abc" and blank
// text fail. On failure *out is left as it was.
bool ParseNumber(std::string_view s, double* out) {
  s = Trim(s);
  if (s.empty()) return false;
  // strtod needs a terminating NUL, which a string_view does not promise.
  std::string t(s);
  char* end = nullptr;
  double d = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size()) return false;
  *out = d;
  return true;
}

// Dates count as numbers here, so CompareValues can order a date against a number by its serial
// value.
bool IsNumeric(ValueKind k) {
  return k == ValueKind::Integer || k == ValueKind::Double || k == ValueKind::Bool || k == ValueKind::Date;
}
// Call it only for kinds that IsNumeric accepts: Integer and Bool keep their number in i, Double
// and Date in d.
double NumberOf(const Value& v) {
  return v.kind == ValueKind::Integer || v.kind == ValueKind::Bool ? static_cast<double>(v.i) : v.d;
}

// Orders by byte value after folding ASCII letters, walking both strings in step. Bytes from 0x81
// up lead a two-byte character; since the loop goes on only while the strings agree, one lead test
// serves both.
int CompareTextNoCaseGbk(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return x < y ? -1 : 1;
    // A trail byte can fall in the range of ASCII letters. Folding it would make two different
    // characters equal, such as 0x81 0x41 and 0x81 0x61.
    if (x >= 0x81 && i + 1 < n) {  // trail byte compares as it is
      ++i;
      if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
  }
  // With the shared part equal, the shorter string sorts first: "ab" before "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// ---- errors ----

void AdoRaise(HRESULT hr) {
  // GetErrorInfo takes the thread's pending error object away and gives this function a reference.
  // Passing false to _com_error hands that reference over without another AddRef, so the exception
  // releases it. With no pending object the exception carries only the HRESULT.
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK) info = nullptr;
  throw _com_error(hr, info, false);
}

const DbError& AdoLastError() { return t_lastError; }

// For failures raised by the object layer itself: the kind stays None, which tells them apart from
// those AdoFailDb records.
HRESULT AdoFail(HRESULT hr, const char* source, const std::string& description) {
  t_lastError.Set(DbErrorKind::None, hr, description);
  return platform::com::ReportError(hr, source, description.c_str());
}

HRESULT AdoFailDb(const DbError& err, const char* source) {
  // An error without a code must not come back as zero, since the caller would read that as S_OK.
  HRESULT hr = err.code ? err.code : kDbErrFail;
  platform::com::ReportError(hr, source, err.description.c_str());
  t_lastError = err;
  // The stored copy gets the code actually returned and a kind other than None, so AdoLastError
  // agrees with the HRESULT the caller saw.
  t_lastError.code = hr;
  if (t_lastError.kind == DbErrorKind::None) t_lastError.kind = DbErrorKind::Other;
  return hr;
}

// ---- row stores ----

void RowStore::Attach(Cursor* c) { cursors_.push_back(c); }
// Removes each entry equal to c and does nothing if there is none. The cursor itself is not freed;
// the list holds plain pointers.
void RowStore::Detach(Cursor* c) { cursors_.erase(std::remove(cursors_.begin(), cursors_.end(), c), cursors_.end()); }

// Guards the three writes below. A session can outlive its db pointer, so both are tested before
// the engine row set is touched.
bool EngineRows::Connected(DbError* err) const {
  if (session_ && session_->db) return true;
  err->Set(DbErrorKind::Other, adErrObjectClosed,
           "Operation is not allowed when the object is closed.");
  return false;
}

long EngineRows::AddRow(const std::vector<std::pair<int, Value>>& values, DbError* err) {
  if (!Connected(err)) return -1;
  return rs_->AddRow(values, err);
}

bool EngineRows::UpdateRow(long row, const std::vector<std::pair<int, Value>>& values, DbError* err) {
  if (!Connected(err)) return false;
  return rs_->UpdateRow(row, values, err);
}

bool EngineRows::DeleteRow(long row, DbError* err) {
  if (!Connected(err)) return false;
  // Cursors are told only once the engine has deleted the row; after a failure their positions
  // must stay as they are.
  if (!rs_->DeleteRow(row, err)) return false;
  NotifyDeleted(row);
  return true;
}

MemoryRows::MemoryRows(std::vector<FieldInfo> fields, bool updatable)
    : fields_(std::move(fields)), updatable_(updatable) {}

// Returns the first match when names repeat, and -1 when none fits. Criteria::Parse relies on that
// negative result to report an unknown column.
int MemoryRows::FindColumn(std::string_view n) const {
  // Compared in place: a copy of every field's name on each look-up made
  // reading a row by names quadratic in its width.
  auto same = [n](std::string_view name) {
    // Equal length is checked first, so the loop can index both names with one counter.
    if (name.size() != n.size()) return false;
    for (size_t i = 0; i < n.size(); ++i) {
      char a = name[i], b = n[i];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
      if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
      if (a != b) return false;
    }
    return true;
  };
  for (size_t i = 0; i < fields_.size(); ++i)
    if (same(fields_[i].name)) return static_cast<int>(i);
  return -1;
}

void MemoryRows::AppendText(long row, int col, std::string* out) const {
  AppendValueText(Get(row, col), out, Field(col).type.type == JetType::Single ? 10 : 20);
}

// Shared gate for AddRow and UpdateRow: a read-only store is refused first, then a column out of
// range, and only then is the value converted to the column's type.
bool MemoryRows::ConvertValue(int col, const Value& in, Value* out, DbError* err) const {
  if (!updatable_) {
    err->Set(DbErrorKind::NotUpdatable, kDbErrReadOnly, "The result of this query cannot be updated.");
    return false;
  }
  if (col < 0 || col >= ColumnCount()) {
    err->Set(DbErrorKind::NotFound, kDbErrNoColumn, "Item cannot be found in the collection.");
    return false;
  }
  return ConvertForColumn(in, Field(col).type, Field(col).name, out, err);
}

long MemoryRows::AddRow(const std::vector<std::pair<int, Value>>& values, DbError* err) {
  // The row is built aside and appended only when each value has converted, so a failed add leaves
  // the store unchanged. Columns not listed keep a default Value; a column listed twice takes the
  // later one.
  std::vector<Value> row(fields_.size());
  for (auto& [col, v] : values)
    if (!ConvertValue(col, v, &row[static_cast<size_t>(col)], err)) return -1;
  // With no values the loop never reaches ConvertValue, so its read-only check has to be repeated
  // here.
  if (values.empty() && !updatable_) {
    err->Set(DbErrorKind::NotUpdatable, kDbErrReadOnly, "The result of this query cannot be updated.");
    return -1;
  }
  rows_.push_back(std::move(row));
  return RowCount() - 1;
}

bool MemoryRows::UpdateRow(long row, const std::vector<std::pair<int, Value>>& values, DbError* err) {
  // Changes go into a copy. If the third of four values fails to convert, the stored row still has
  // none of them. The row index must already exist.
  std::vector<Value> next = rows_[static_cast<size_t>(row)];
  for (auto& [col, v] : values)
    if (!ConvertValue(col, v, &next[static_cast<size_t>(col)], err)) return false;
  rows_[static_cast<size_t>(row)] = std::move(next);
  return true;
}

bool MemoryRows::DeleteRow(long row, DbError* err) {
  if (!updatable_) {
    err->Set(DbErrorKind::NotUpdatable, kDbErrReadOnly, "The result of this query cannot be updated.");
    return false;
  }
  // Later rows move down by one: after deleting row 3, the old row 5 is row 4. Cursors hold row
  // positions, hence the notice that follows.
  rows_.erase(rows_.begin() + row);
  NotifyDeleted(row);
  return true;
}

// ---- values ----

DataTypeEnum AdoTypeOf(const JetColumnType& t) {
  // There is no default case; the return after the switch covers a value outside the enumeration.
  switch (t.type) {
    case JetType::Text: return adVarWChar;
    case JetType::Memo: return adLongVarWChar;
    case JetType::Byte: return adUnsignedTinyInt;
    case JetType::Short: return adSmallInt;
    case JetType::Long:
    case JetType::Counter: return adInteger;
    case JetType::Single: return adSingle;
    case JetType::Double: return adDouble;
    case JetType::Currency: return adCurrency;
    case JetType::DateTime: return adDate;
    case JetType::YesNo: return adBoolean;
    case JetType::Binary: return adVarBinary;
    case JetType::LongBinary: return adLongVarBinary;
  }
  return adVariant;
}

long DefinedSizeOf(const JetColumnType& t) {
  // Text and Binary report their declared size, fixed types the byte width of the value handed
  // out. YesNo is 2 because a VARIANT_BOOL takes two bytes.
  switch (t.type) {
    case JetType::Text:
    case JetType::Binary: return t.size;
    case JetType::Memo:
    case JetType::LongBinary: return 536870910;
    case JetType::Byte: return 1;
    case JetType::Short:
    case JetType::YesNo: return 2;
    case JetType::Long:
    case JetType::Counter:
    case JetType::Single: return 4;
    case JetType::Double:
    case JetType::Currency:
    case JetType::DateTime: return 8;
  }
  return 0;
}

// Builds the flags from independent tests. A declared, auto-incremented Counter primary key in an
// updatable store gets adFldFixed and adFldKeyColumn: the key rules out the nullable flags and the
// auto-increment rules out adFldUpdatable.
long AttributesOf(const FieldInfo& f, bool updatable) {
  long a = 0;
  bool fixed = !(f.type.type == JetType::Text || f.type.type == JetType::Memo ||
                 f.type.type == JetType::Binary || f.type.type == JetType::LongBinary);
  if (fixed) a |= adFldFixed;
  if (f.type.type == JetType::Memo || f.type.type == JetType::LongBinary) a |= adFldLong | adFldMayDefer;
  // A primary key counts as not nullable even when notNull is not set.
  if (!f.notNull && !f.primaryKey) a |= adFldIsNullable | adFldMayBeNull;
  if (updatable && !f.autoIncrement) a |= adFldUpdatable;
  if (!f.typeDeclared) a |= adFldUnknownUpdatable;
  if (f.primaryKey) a |= adFldKeyColumn;
  return a;
}

// A null BSTR is a valid empty string. The length comes from SysStringLen, so embedded NULs do not
// cut the text short.
std::string GbkOf(BSTR b) { return b ? Utf16ToGbk(std::u16string_view(b, SysStringLen(b))) : std::string(); }

// The value's own kind decides first; the column type then picks the width or form of a number.
// The caller owns the result and must clear it, since it may hold a BSTR or a SAFEARRAY. Anything
// *out held before is overwritten, not released.
HRESULT ValueToVariant(const Value& v, const FieldInfo& f, VARIANT* out) {
  VariantInit(out);
  JetType t = f.type.type;
  auto asDouble = [&](double d) -> HRESULT {
    switch (t) {
      case JetType::Single: out->vt = VT_R4; out->fltVal = static_cast<float>(d); break;
      // CY is an integer count of ten-thousandths, so 12.34 becomes 123400. Rounding rather than
      // truncating absorbs products that land just under the whole number.
      case JetType::Currency: out->vt = VT_CY; out->cyVal.int64 = std::llround(d * 10000.0); break;
      case JetType::DateTime: out->vt = VT_DATE; out->date = d; break;
      default: out->vt = VT_R8; out->dblVal = d; break;
    }
    return S_OK;
  };
  switch (v.kind) {
    case ValueKind::Null: out->vt = VT_NULL; return S_OK;
    case ValueKind::Text: {
      std::u16string w = GbkToUtf16(v.s);
      out->bstrVal = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
      // vt is set only after the allocation succeeded, so on failure the caller gets VT_EMPTY and
      // not a BSTR tag with a null pointer.
      if (!out->bstrVal) return E_OUTOFMEMORY;
      out->vt = VT_BSTR;
      return S_OK;
    }
    case ValueKind::Binary: {
      SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(v.s.size()));
      if (!sa) return E_OUTOFMEMORY;
      void* data = nullptr;
      SafeArrayAccessData(sa, &data);
      if (!v.s.empty()) std::memcpy(data, v.s.data(), v.s.size());
      SafeArrayUnaccessData(sa);
      out->vt = VT_ARRAY | VT_UI1;
      out->parray = sa;
      return S_OK;
    }
    case ValueKind::Bool: out->vt = VT_BOOL; out->boolVal = v.i ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
    case ValueKind::Date: out->vt = VT_DATE; out->date = v.d; return S_OK;
    case ValueKind::Double: return asDouble(v.d);
    case ValueKind::Integer:
      // Without a declared type the column type says nothing about width, so the value decides:
      // 2147483647 goes out as VT_I4, 2147483648 as VT_R8.
      if (!f.typeDeclared) {
        if (v.i >= INT32_MIN && v.i <= INT32_MAX) {
          out->vt = VT_I4;
          out->lVal = static_cast<LONG>(v.i);
        } else {
          out->vt = VT_R8;
          out->dblVal = static_cast<double>(v.i);
        }
        return S_OK;
      }
      switch (t) {
        case JetType::Byte:
          // A value too large for its column type is widened, not cut: 300 in a Byte column leaves
          // this switch and goes out as VT_I4 below.
          if (v.i >= 0 && v.i <= 255) { out->vt = VT_UI1; out->bVal = static_cast<BYTE>(v.i); return S_OK; }
          break;
        case JetType::Short:
          if (v.i >= INT16_MIN && v.i <= INT16_MAX) { out->vt = VT_I2; out->iVal = static_cast<SHORT>(v.i); return S_OK; }
          break;
        // Any non-zero integer becomes VARIANT_TRUE, which is -1 and not 1.
        case JetType::YesNo: out->vt = VT_BOOL; out->boolVal = v.i ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
        case JetType::Single:
        case JetType::Double:
        case JetType::Currency:
        case JetType::DateTime: return asDouble(static_cast<double>(v.i));
        default: break;
      }
      if (v.i >= INT32_MIN && v.i <= INT32_MAX) {
        out->vt = VT_I4;
        out->lVal = static_cast<LONG>(v.i);
      } else {
        out->vt = VT_R8;
        out->dblVal = static_cast<double>(v.i);
      }
      return S_OK;
  }
  return E_UNEXPECTED;
}

// Reverse of ValueToVariant, without a column type. *out is written only on success; an
// unsupported type gives DISP_E_TYPEMISMATCH.
HRESULT VariantToValue(const VARIANT& inRaw, Value* out) {
  VARIANT in;
  VariantInit(&in);
  // VariantCopyInd follows VT_BYREF, so the switch needs no by-reference cases. The copy belongs
  // to this function: each case must break, not return, to reach VariantClear.
  HRESULT hr = VariantCopyInd(&in, &inRaw);
  if (FAILED(hr)) return hr;
  hr = S_OK;
  switch (in.vt) {
    case VT_EMPTY:
    // An empty variant and a database null both become Null.
    case VT_NULL: *out = Value::Null(); break;
    case VT_BSTR: *out = Value::Text(GbkOf(in.bstrVal)); break;
    case VT_I1: *out = Value::Int(in.cVal); break;
    case VT_UI1: *out = Value::Int(in.bVal); break;
    case VT_I2: *out = Value::Int(in.iVal); break;
    case VT_UI2: *out = Value::Int(in.uiVal); break;
    case VT_I4: *out = Value::Int(in.lVal); break;
    case VT_UI4: *out = Value::Int(in.ulVal); break;
    case VT_INT: *out = Value::Int(in.intVal); break;
    case VT_UINT: *out = Value::Int(in.uintVal); break;
    case VT_I8: *out = Value::Int(in.llVal); break;
    case VT_UI8: *out = Value::Int(static_cast<int64_t>(in.ullVal)); break;
    case VT_R4: *out = Value::Dbl(in.fltVal); break;
    case VT_R8: *out = Value::Dbl(in.dblVal); break;
    case VT_CY: *out = Value::Dbl(static_cast<double>(in.cyVal.int64) / 10000.0); break;
    case VT_DATE: *out = Value::Date(in.date); break;
    case VT_BOOL: *out = Value::Boolean(in.boolVal != VARIANT_FALSE); break;
    case VT_DECIMAL: {
      double d = 0;
      VarR8FromDec(&in.decVal, &d);
      *out = Value::Dbl(d);
      break;
    }
    case VT_ARRAY | VT_UI1: {
      // These bounds describe an empty array, so a failed query yields an empty Binary. The lower
      // bound need not be 0: bounds 1 to 4 give 4 - 1 + 1 = 4 bytes.
      LONG lo = 0, hi = -1;
      SafeArrayGetLBound(in.parray, 1, &lo);
      SafeArrayGetUBound(in.parray, 1, &hi);
      void* data = nullptr;
      Value v;
      v.kind = ValueKind::Binary;
      if (hi >= lo && SUCCEEDED(SafeArrayAccessData(in.parray, &data))) {
        v.s.assign(static_cast<const char*>(data), static_cast<size_t>(hi - lo + 1));
        SafeArrayUnaccessData(in.parray);
      }
      *out = std::move(v);
      break;
    }
    default: hr = DISP_E_TYPEMISMATCH; break;
  }
  VariantClear(&in);
  return hr;
}

// ---- comparison and criteria ----

int CompareValues(const Value& a, const Value& b) {
  // Null sorts before everything else and equals another Null. That suits ordering;
  // Criteria::Matches deals with Null itself before calling here.
  bool an = a.kind == ValueKind::Null, bn = b.kind == ValueKind::Null;
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  if (IsNumeric(a.kind) && IsNumeric(b.kind)) {
    double x = NumberOf(a), y = NumberOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // Text against a number is compared as a number when it parses, or as a date when the other side
  // is a Date. The result is worked out as number against text and negated if the text came first:
  // for "10" against 9, x = 9 and y = 10 give -1, returned as 1.
  if (IsNumeric(a.kind) || IsNumeric(b.kind)) {
    const Value& num = IsNumeric(a.kind) ? a : b;
    const Value& txt = IsNumeric(a.kind) ? b : a;
    double y;
    bool parsed = num.kind == ValueKind::Date ? ParseDateText(txt.s, &y) : ParseNumber(txt.s, &y);
    if (parsed) {
      double x = NumberOf(num);
      int r = x < y ? -1 : (x > y ? 1 : 0);
      return IsNumeric(a.kind) ? r : -r;
    }
    // Text that does not parse is compared with the number's written form, so mixed values still
    // get an order.
    std::string numText;
    AppendValueText(num, &numText);
    int r = CompareTextNoCaseGbk(numText, txt.s);
    return IsNumeric(a.kind) ? r : -r;
  }
  return CompareTextNoCaseGbk(a.s, b.s);
}

// The pattern must cover the whole text. '*' and '%' stand for any run, '?' and '_' for one
// character, and a GBK pair counts as one.
bool LikeMatch(std::string_view text, std::string_view pat) {
  // Iterative wildcard match with back-tracking to the last '*'.
  size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
  auto charLen = [](std::string_view s, size_t i) {
    return static_cast<unsigned char>(s[i]) >= 0x81 && i + 1 < s.size() ? size_t{2} : size_t{1};
  };
  auto same = [&](size_t ti, size_t pi, size_t n) {
    for (size_t k = 0; k < n; ++k) {
      char a = text[ti + k], b = pat[pi + k];
      // Only single bytes are folded; a trail byte that looks like a letter must match exactly.
      if (n == 1) {
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
      }
      if (a != b) return false;
    }
    return true;
  };
  while (t < text.size()) {
    if (p < pat.size() && (pat[p] == '*' || pat[p] == '%')) {
      // Records the star and first lets it match nothing; a later mismatch comes back here and
      // gives it one more character.
      starP = p++;
      starT = t;
      continue;
    }
    if (p < pat.size()) {
      size_t tn = charLen(text, t);
      if (pat[p] == '?' || pat[p] == '_') {
        t += tn;
        ++p;
        continue;
      }
      size_t pn = charLen(pat, p);
      if (tn == pn && t + tn <= text.size() && same(t, p, tn)) {
        t += tn;
        p += pn;
        continue;
      }
    }
    // Without an earlier star there is nothing to retry. With one, "abcb" against "*b" first
    // matches the b at 1, finds text left over, and retries from 2 and then 3, where it succeeds.
    if (starP == std::string_view::npos) return false;
    p = starP + 1;
    // Advances by a whole character so a retry cannot begin on a trail byte.
    starT += charLen(text, starT);
    t = starT;
  }
  while (p < pat.size() && (pat[p] == '*' || pat[p] == '%')) ++p;
  return p == pat.size();
}

// Reads column, operator, value, then AND or OR, and repeats. Parentheses are skipped like blanks
// and do not group; Matches gives AND the tighter binding. Blank input succeeds with no clauses.
// After a failure clauses_ may hold the part already read, so the result must be checked.
bool Criteria::Parse(std::string_view s, const RowStore& rows, std::string* error) {
  clauses_.clear();
  size_t i = 0;
  auto skip = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '(' || s[i] == ')')) ++i;
  };
  auto word = [&]() -> std::string {
    skip();
    std::string w;
    // Brackets allow names with blanks, such as [Unit Price]. A missing closing bracket gives an
    // empty word, which the caller reports as an error.
    if (i < s.size() && s[i] == '[') {
      size_t e = s.find(']', i);
      if (e == std::string_view::npos) return {};
      w = std::string(s.substr(i + 1, e - i - 1));
      i = e + 1;
      return w;
    }
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '=' && s[i] != '<' && s[i] != '>' &&
           s[i] != '(' && s[i] != ')') {
      if (static_cast<unsigned char>(s[i]) >= 0x81 && i + 1 < s.size()) w += s[i++];
      w += s[i++];
    }
    return w;
  };
  bool orNext = false;
  for (;;) {
    skip();
    if (i >= s.size()) break;
    Clause c;
    c.orWithPrevious = orNext;
    std::string name = word();
    c.col = rows.FindColumn(name);
    if (name.empty() || c.col < 0) {
      *error = "Unknown column '" + name + "' in the criteria.";
      return false;
    }
    skip();
    if (i < s.size() && (s[i] == '=' || s[i] == '<' || s[i] == '>')) {
      c.op = s[i++];
      // '<' and '>' may take a second character, as in "<=" or "<>"; '=' stands alone.
      if (i < s.size() && (s[i] == '=' || s[i] == '>') && c.op != "=") c.op += s[i++];
    } else {
      std::string op = LowerAscii(word());
      if (op == "like") c.op = "LIKE";
      else if (op == "is") {
        std::string n = LowerAscii(word());
        if (n == "not") {
          c.op = "<>";
          n = LowerAscii(word());
        } else {
          c.op = "=";
        }
        if (n != "null") {
          *error = "Criteria not understood.";
          return false;
        }
        c.value = Value::Null();
        clauses_.push_back(std::move(c));
        // IS NULL and IS NOT NULL are stored as "=" and "<>" with a Null value. There is no
        // literal left to read, so control jumps to the conjunction.
        goto next;
      } else {
        *error = "Criteria not understood: operator expected.";
        return false;
      }
    }
    skip();
    if (i >= s.size()) {
      *error = "Criteria not understood: value expected.";
      return false;
    }
    if (s[i] == '\'' || s[i] == '"' || s[i] == '#') {
      char q = s[i++];
      std::string v;
      while (i < s.size()) {
        if (s[i] == q) {
          // A doubled quote stands for one quote character: 'it''s' yields it's. Dates between '#'
          // marks have no such escape.
          if (q != '#' && i + 1 < s.size() && s[i + 1] == q) {
            v += q;
            i += 2;
            continue;
          }
          break;
        }
        v += s[i++];
      }
      if (i >= s.size()) {
        *error = "Criteria not understood: unterminated value.";
        return false;
      }
      ++i;
      double d;
      // Text between '#' marks that is not a date is kept as text, and may still be converted to
      // the column's type below.
      if (q == '#' && ParseDateText(v, &d)) c.value = Value::Date(d);
      else c.value = Value::Text(v);
    } else {
      // Only an unquoted null means Null; 'null' in quotes took the branch above and is text.
      std::string v = word();
      double d;
      if (LowerAscii(v) == "null") c.value = Value::Null();
      else if (ParseNumber(v, &d)) c.value = Value::Dbl(d);
      else c.value = Value::Text(v);
    }
    // A literal compares as the column's type when it converts.
    if (c.op != "LIKE" && c.value.kind == ValueKind::Text) {
      // For a declared numeric column '5' becomes a number once here instead of being parsed for
      // each row. If it does not convert, the text stays and CompareValues handles the mix. LIKE
      // is left out because it needs the pattern as text.
      const FieldInfo& f = rows.Field(c.col);
      if (f.typeDeclared && !IsTextType(f.type.type)) {
        Value conv;
        DbError ignored;
        if (ConvertForColumn(c.value, f.type, f.name, &conv, &ignored)) c.value = conv;
      }
    }
    clauses_.push_back(std::move(c));
  next : {
    skip();
    if (i >= s.size()) break;
    std::string conj = LowerAscii(word());
    // The conjunction belongs to the clause that follows and is stored there as orWithPrevious.
    if (conj == "and") orNext = false;
    else if (conj == "or") orNext = true;
    else {
      *error = "Criteria not understood: AND or OR expected.";
      return false;
    }
  }
  }
  return true;
}

// Evaluates OR over groups of AND. For a=1 AND b=2 OR c=3, group covers the first two clauses; at
// the OR it is folded into any and starts again as true for c=3.
bool Criteria::Matches(const RowStore& rows, long row) const {
  bool any = false, group = true;
  for (size_t k = 0; k < clauses_.size(); ++k) {
    const Clause& c = clauses_[k];
    if (k > 0 && c.orWithPrevious) {
      any = any || group;
      group = true;
    }
    // Once one clause of a group has failed, the rest are skipped without reading their fields, up
    // to the next OR.
    if (!group) continue;
    Value v = rows.Get(row, c.col);
    bool ok;
    if (c.op == "LIKE") {
      std::string text;
      AppendValueText(v, &text);
      // A Null field does not match LIKE, not even the pattern "*".
      ok = v.kind != ValueKind::Null && LikeMatch(text, c.value.s);
    } else if (c.value.kind == ValueKind::Null) {
      // Against a Null literal only "=" and "<>" can hold; other operators give false.
      bool isNull = v.kind == ValueKind::Null;
      ok = c.op == "=" ? isNull : (c.op == "<>" ? !isNull : false);
    } else if (v.kind == ValueKind::Null) {
      // A Null field fails each comparison with a real value, "<>" included. CompareValues would
      // rank it lowest and let it pass "<".
      ok = false;
    } else {
      int r = CompareValues(v, c.value);
      ok = c.op == "=" ? r == 0 : c.op == "<>" ? r != 0 : c.op == "<" ? r < 0 : c.op == ">" ? r > 0
           : c.op == "<=" ? r <= 0 : r >= 0;
    }
    group = group && ok;
  }
  // The last group has no OR after it, so it is added here. Without clauses no row matches.
  return any || (group && !clauses_.empty());
}

// ---- connection strings ----

bool ParseConnectionString(std::string_view s, ConnectionParts* out, std::string* error) {
  *out = ConnectionParts();
  // Reads key=value pairs separated by ';'. Keys ignore ASCII case and outer blanks, unknown keys
  // are passed over, and a repeated key keeps its last value.
  size_t i = 0;
  while (i < s.size()) {
    size_t eq = s.find('=', i);
    if (eq == std::string_view::npos) {
      // Blanks after the last ';' are fine; other text without '=' is an error.
      if (!Trim(s.substr(i)).empty()) {
        *error = "The connection string is not valid.";
        return false;
      }
      break;
    }
    std::string key = LowerAscii(Trim(s.substr(i, eq - i)));
    size_t j = eq + 1;
    while (j < s.size() && s[j] == ' ') ++j;
    std::string value;
    // Quotes let a value contain ';' or outer blanks, and a doubled quote gives one: "a;""b"
    // yields a;"b.
    if (j < s.size() && (s[j] == '"' || s[j] == '\'')) {
      char q = s[j++];
      while (j < s.size()) {
        if (s[j] == q) {
          if (j + 1 < s.size() && s[j + 1] == q) {
            value += q;
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        value += s[j++];
      }
      // Whatever stands between the closing quote and the next ';' is dropped.
      size_t semi = s.find(';', j);
      i = semi == std::string_view::npos ? s.size() : semi + 1;
    } else {
      size_t semi = s.find(';', j);
      size_t end = semi == std::string_view::npos ? s.size() : semi;
      value = std::string(Trim(s.substr(j, end - j)));
      i = semi == std::string_view::npos ? s.size() : semi + 1;
    }
    if (key == "provider") out->provider = value;
    else if (key == "data source") out->dataSource = value;
    else if (key == "jet oledb:database password") out->password = value;
    else if (key == "jet oledb:max buffer size") out->cacheKb = std::max(0L, std::atol(value.c_str()));
  }
  // Providers are recognised by a part of the name, so a version suffix does not matter. The
  // persistence provider only sets a flag for the caller; a missing or different provider fails,
  // though *out already holds the parsed parts.
  std::string p = LowerAscii(out->provider);
  if (p.find("jet.oledb") != std::string::npos || p.find("ace.oledb") != std::string::npos) return true;
  if (p.find("mspersist") != std::string::npos) {
    out->persistProvider = true;
    return true;
  }
  *error = "Provider cannot be found. It may not be properly installed.";
  return false;
}

}  // namespace platform::data
