// Recordset, Fields and Field: a static client-side cursor over a row
// store, with optimistic writes back, filter, sort, find, bookmarks, clones,
// the persisted XML form and record binding.
#include <algorithm>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/data/ado_internal.h"
#include "platform/data/jetdate.h"

namespace platform::data {
namespace {

constexpr const char* kSource = "ADODB.Recordset";
constexpr const char* kFieldSource = "ADODB.Field";

HRESULT Fail(HRESULT hr, const char* what) { return AdoFail(hr, kSource, what); }
HRESULT Closed() { return Fail(adErrObjectClosed, "Operation is not allowed when the object is closed."); }
HRESULT NoCurrent() {
  return Fail(adErrNoCurrentRecord,
              "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires "
              "a current record.");
}
HRESULT NotFound() {
  return Fail(adErrItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
}
HRESULT NotUpdatable() {
  return Fail(adErrFeatureNotAvailable,
              "Current Recordset does not support updating. This may be a limitation of the provider, or of the "
              "selected locktype.");
}
// An argument left out of a COM call arrives either as VT_EMPTY or as an error variant holding
// DISP_E_PARAMNOTFOUND. Both count as absent here, while VT_NULL does not, so a caller that allows
// null has to test for it separately.
bool IsMissing(const VARIANT& v) {
  return v.vt == VT_EMPTY || (v.vt == VT_ERROR && v.scode == static_cast<SCODE>(DISP_E_PARAMNOTFOUND));
}
std::string LowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

// Whether a source text is a statement rather than a table name: a name is
// one word or one [bracketed] name.
bool LooksLikeStatement(std::string_view s) {
  // Surrounding blanks are cut first, so that a trailing newline after a plain table name does not
  // turn it into a statement.
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  // The first closing bracket must also be the last character. So [Order Details] is a name in
  // spite of its space, while "[a b], [c]" fails this test and is taken for a statement by the
  // loop below.
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']' && s.find(']') == s.size() - 1) return false;
  for (char c : s)
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ';' || c == '*') return true;
  return false;
}

}  // namespace

// The state of one recordset; Fields and Field objects share it.
class Cursor {
 public:
  // The store and the connection hold plain pointers to this object, so it must be detached from
  // both before its memory goes away.
  ~Cursor() { Close(); }

  bool open = false;
  std::shared_ptr<Session> session;
  IAdoSessionPtr conn;
  std::shared_ptr<RowStore> rows;
  // Holds row numbers of the store, not row copies. Filtering leaves numbers out and sorting
  // reorders them; the store itself is not touched by either.
  std::vector<long> view;  // store rows in cursor order
  long pos = 0;            // index into view; -1 before the first, size() after the last
  bool onDeleted = false;  // the current row was deleted and pos names the next one
  EditModeEnum edit = adEditNone;
  // Where CancelUpdate puts pos back to when a new record is given up.
  long posBeforeAdd = 0;
  // Column and converted value for each field changed since the edit began, with at most one entry
  // per column. It reaches the store in one call when Update runs.
  std::vector<std::pair<int, Value>> pending;
  CursorTypeEnum cursorType = adOpenForwardOnly;
  LockTypeEnum lockType = adLockReadOnly;
  CursorLocationEnum location = adUseServer;
  std::string source;  // GBK
  long options = adCmdUnknown;
  bool persisted = false;
  // The filter as the caller gave it, kept for reading back; criteria holds the parsed form that
  // RebuildView applies. put_Filter sets the two together.
  _variant_t filter{0};
  Criteria criteria;
  std::string sort;
  // Goes up on Close and again on Start. Field objects remember the number they were made under,
  // so one from an earlier opening is refused instead of reading a column of a different row
  // store.
  unsigned generation = 1;
  // Not owned. The bound object is written through on later moves and updates, so it must outlive
  // the binding, which ends when the recordset closes or another object is bound.
  CADORecordBinding* binding = nullptr;
  // GetChunk / AppendChunk progress: column, row and offset.
  int chunkCol = -1;
  // The value -1 means that no chunk sequence is under way. The chunk methods use -2 for a record
  // without a row, so a reset here can't be mistaken for a new record.
  long chunkRow = -1;
  size_t chunkOffset = 0;

  long Size() const { return static_cast<long>(view.size()); }
  // While a new record is being filled in, neither BOF nor EOF is reported, whatever pos says. An
  // empty view reports both, because pos alone can't express that.
  bool Bof() const { return edit != adEditAdd && (view.empty() || pos < 0); }
  bool Eof() const { return edit != adEditAdd && (view.empty() || pos >= Size()); }
  // Only says that pos names a live row. During AddNew pos still names the row that was current
  // before, so callers that care about the new record must look at edit as well.
  bool HasCurrent() const { return !onDeleted && pos >= 0 && pos < Size(); }

  void Close() {
    // Makes a second call harmless, which matters because the connection, raw_Close and both
    // destructors can each get here.
    if (!open) return;
    // Detaching and unregistering need the pointers that the following lines release, so they come
    // first.
    if (rows) rows->Detach(this);
    if (conn) conn->UnregisterCursor(this);
    conn = nullptr;
    rows.reset();
    session.reset();
    view.clear();
    pending.clear();
    edit = adEditNone;
    open = false;
    onDeleted = false;
    filter = _variant_t(0);
    criteria = Criteria();
    sort.clear();
    binding = nullptr;
    ++generation;
  }

  // Expects a closed cursor whose session, connection and lock type the caller has already set.
  // The view has to be built before FillBinding, which reads the row at pos through it.
  void Start(std::shared_ptr<RowStore> store) {
    rows = std::move(store);
    rows->Attach(this);
    open = true;
    ++generation;
    RebuildView();
    pos = 0;
    FillBinding();
  }

  // Applies the filter, then the sort, over the whole store. It leaves pos alone, and the old
  // index means nothing in the new view, so callers must set pos or call MoveTo afterwards.
  void RebuildView() {
    view.clear();
    long n = rows->RowCount();
    view.reserve(static_cast<size_t>(n));
    for (long r = 0; r < n; ++r)
      if (criteria.Empty() || criteria.Matches(*rows, r)) view.push_back(r);
    ApplySort();
    onDeleted = false;
  }

  // Turns a list such as "Price DESC, [Unit Name]" into pairs of column and descending flag. Blank
  // parts are skipped, and empty text gives no keys and succeeds, which is how a sort is removed.
  // An unknown column fails the whole list.
  HRESULT ParseSort(std::string_view text, std::vector<std::pair<int, bool>>* keys) const {
    size_t i = 0;
    while (i < text.size()) {
      size_t comma = text.find(',', i);
      std::string_view part = text.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
      i = comma == std::string_view::npos ? text.size() : comma + 1;
      while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
      while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
      if (part.empty()) continue;
      bool desc = false;
      // Only the last word can be a direction. In "Price DESC" it is cut off and sets the flag; in
      // "Unit Price" the last word is neither asc nor desc, so the whole part remains the column
      // name.
      size_t sp = part.rfind(' ');
      if (sp != std::string_view::npos) {
        std::string dir = LowerAscii(part.substr(sp + 1));
        if (dir == "desc" || dir == "asc") {
          desc = dir == "desc";
          part = part.substr(0, sp);
          while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        }
      }
      if (part.size() >= 2 && part.front() == '[' && part.back() == ']') part = part.substr(1, part.size() - 2);
      int col = rows->FindColumn(part);
      if (col < 0) return NotFound();
      keys->push_back({col, desc});
    }
    return S_OK;
  }

  void ApplySort() {
    if (sort.empty()) return;
    std::vector<std::pair<int, bool>> keys;
    // A sort text that no longer fits the columns is passed over and leaves the rows in store
    // order, as this method has no way to report an error. put_Sort checks the text beforehand for
    // that reason.
    if (FAILED(ParseSort(sort, &keys)) || keys.empty()) return;
    // RebuildView adds rows in ascending store order and the sort is stable, so rows with equal
    // keys stay in store order.
    std::stable_sort(view.begin(), view.end(), [&](long a, long b) {
      for (auto& [col, desc] : keys) {
        int r = CompareValues(rows->Get(a, col), rows->Get(b, col));
        // Descending order tests r > 0 and does not negate the ascending test. Equal values must
        // compare as false both ways, or the comparison would break the strict ordering that the
        // sort relies on.
        if (r != 0) return desc ? r > 0 : r < 0;
      }
      return false;
    });
  }

  // Keeps the view in step after the store has dropped a row and closed the gap. With view {5, 2,
  // 7}, pos 2 and row 2 deleted, the 2 is erased, pos becomes 1 and the later numbers move down,
  // giving {4, 6} with pos still on the same record.
  void OnRowDeleted(long row) {
    for (long i = 0; i < Size();) {
      if (view[static_cast<size_t>(i)] == row) {
        view.erase(view.begin() + i);
        // pos is not changed here: after the erase it already names the row that followed. The
        // flag keeps that row from being taken for the current one until the next move.
        if (i == pos) onDeleted = true;
        else if (i < pos) --pos;
        // The next entry has slid into index i, so i must not advance.
        continue;
      }
      if (view[static_cast<size_t>(i)] > row) --view[static_cast<size_t>(i)];
      ++i;
    }
    if (chunkRow == row) chunkRow = -1;
  }

  bool Writable() const { return lockType != adLockReadOnly && rows && rows->Updatable(); }

  // Resolves a column by name when the index is a string and by zero-based ordinal otherwise. A
  // string of digits is therefore a name. Negative and too large ordinals both end as NotFound.
  HRESULT Column(const VARIANT& index, int* col) const {
    VARIANT v;
    VariantInit(&v);
    // Follows a by-reference variant, as script callers often pass, and makes a copy that has to
    // be cleared below.
    if (FAILED(VariantCopyInd(&v, &index))) return NotFound();
    int c = -1;
    if (v.vt == VT_BSTR) {
      c = rows->FindColumn(GbkOf(v.bstrVal));
    } else {
      VARIANT n;
      VariantInit(&n);
      if (SUCCEEDED(VariantChangeType(&n, &v, 0, VT_I4))) c = n.lVal;
      if (c >= rows->ColumnCount()) c = -1;
    }
    VariantClear(&v);
    if (c < 0) return NotFound();
    *col = c;
    return S_OK;
  }

  const Value* PendingValue(int col) const {
    for (auto& [c, v] : pending)
      if (c == col) return &v;
    return nullptr;
  }

  // The current row's value (a pending one when edited).
  HRESULT Current(int col, Value* out) const {
    if (!open) return Closed();
    // The order of the lookups matters. Pending values win over stored ones, and an added record
    // answers Null for unset columns before the store is consulted, since pos would still lead to
    // the previously current row.
    if (edit != adEditNone) {
      if (const Value* p = PendingValue(col)) {
        *out = *p;
        return S_OK;
      }
      if (edit == adEditAdd) {
        *out = Value::Null();
        return S_OK;
      }
    }
    if (!HasCurrent()) return NoCurrent();
    *out = rows->Get(view[static_cast<size_t>(pos)], col);
    return S_OK;
  }

  HRESULT GetValue(int col, VARIANT* out) const {
    Value v;
    HRESULT hr = Current(col, &v);
    if (FAILED(hr)) return hr;
    return ValueToVariant(v, rows->Field(col), out);
  }

  // All field writes come through here. The first one on an existing row starts the edit; the
  // value is then converted to the column's type and queued, so a conversion error shows at the
  // assignment and not at Update.
  HRESULT SetValue(int col, const Value& in) {
    if (!open) return Closed();
    if (!Writable()) return NotUpdatable();
    if (edit == adEditNone) {
      if (!HasCurrent()) return NoCurrent();
      edit = adEditInProgress;
    }
    Value conv;
    DbError err;
    if (!rows->ConvertValue(col, in, &conv, &err)) return AdoFailDb(err, kFieldSource);
    // A second assignment to the same column replaces the queued value, so the store gets each
    // column once.
    for (auto& [c, v] : pending)
      if (c == col) {
        v = std::move(conv);
        return S_OK;
      }
    pending.emplace_back(col, std::move(conv));
    return S_OK;
  }

  HRESULT PutVariant(int col, const VARIANT& in) {
    Value v;
    if (FAILED(VariantToValue(in, &v)))
      return AdoFail(DISP_E_TYPEMISMATCH, kFieldSource, "Data type mismatch.");
    return SetValue(col, v);
  }

  // Sets columns from AddNew/Update arguments: one name or index and one
  // value, or arrays of each.
  HRESULT SetFromLists(const VARIANT& fields, const VARIANT& values) {
    if (IsMissing(fields)) return S_OK;
    if ((fields.vt & VT_ARRAY) && (values.vt & VT_ARRAY)) {
      LONG lo = 0, hi = -1, vlo = 0, vhi = -1;
      SafeArrayGetLBound(fields.parray, 1, &lo);
      SafeArrayGetUBound(fields.parray, 1, &hi);
      SafeArrayGetLBound(values.parray, 1, &vlo);
      SafeArrayGetUBound(values.parray, 1, &vhi);
      // Compares lengths, not bounds, because the arrays may start at different indexes. Fields 0
      // to 2 and values 1 to 3 both give a difference of 2 and are paired in order.
      if (hi - lo != vhi - vlo) return Fail(adErrInvalidArgument, "The field and value lists differ in length.");
      for (LONG i = 0; i <= hi - lo; ++i) {
        _variant_t f, v;
        LONG fi = lo + i, vi = vlo + i;
        if (fields.vt == (VT_ARRAY | VT_VARIANT)) SafeArrayGetElement(fields.parray, &fi, &f);
        else if (fields.vt == (VT_ARRAY | VT_BSTR)) {
          BSTR b = nullptr;
          SafeArrayGetElement(fields.parray, &fi, &b);
          // SafeArrayGetElement hands out a copy of the string that the caller must free. Passing
          // false lets the _bstr_t take over that copy, which frees it.
          f = _variant_t(_bstr_t(b, false));
        }
        SafeArrayGetElement(values.parray, &vi, &v);
        int col = 0;
        HRESULT hr = Column(f, &col);
        if (FAILED(hr)) return hr;
        hr = PutVariant(col, v);
        if (FAILED(hr)) return hr;
      }
      return S_OK;
    }
    int col = 0;
    HRESULT hr = Column(fields, &col);
    if (FAILED(hr)) return hr;
    return PutVariant(col, values);
  }

  // Writes the queued changes to the store. On failure edit and pending are left as they were, so
  // the caller can correct a value and try again or call CancelUpdate. With no edit under way it
  // succeeds and does nothing.
  HRESULT Update() {
    if (!open) return Closed();
    if (edit == adEditNone) return S_OK;
    DbError err;
    if (edit == adEditAdd) {
      long row = rows->AddRow(pending, &err);
      if (row < 0) return AdoFailDb(err, kSource);
      // The new row goes to the end of this view and becomes current, even if the filter or sort
      // would place it elsewhere; the next RebuildView applies them.
      view.push_back(row);
      pos = Size() - 1;
      onDeleted = false;
    } else {
      if (!HasCurrent()) return NoCurrent();
      if (!rows->UpdateRow(view[static_cast<size_t>(pos)], pending, &err)) return AdoFailDb(err, kSource);
    }
    edit = adEditNone;
    pending.clear();
    chunkRow = -1;
    // Reads the row back into the bound object, so that it shows the stored values after
    // conversion.
    FillBinding();
    return S_OK;
  }

  void CancelUpdate() {
    if (edit == adEditAdd) pos = posBeforeAdd;
    edit = adEditNone;
    pending.clear();
    chunkRow = -1;
    FillBinding();
  }

  // Moving leaves a pending change written first, as the cursor does.
  HRESULT BeforeMove() {
    if (!open) return Closed();
    // A failed write is returned to the caller, which must then give up its move so that the
    // pending change is not lost.
    if (edit != adEditNone) return Update();
    return S_OK;
  }

  HRESULT MoveTo(long p) {
    // Lands at most one step outside the rows. With three rows, a target of 10 becomes 3, which is
    // EOF, and a target of -5 becomes -1, which is BOF.
    pos = std::clamp<long>(p, -1, Size());
    onDeleted = false;
    FillBinding();
    return S_OK;
  }

  HRESULT AddNew() {
    if (!open) return Closed();
    if (!Writable()) return NotUpdatable();
    // A change still pending on the current row is written first; clearing pending below would
    // otherwise throw it away.
    HRESULT hr = BeforeMove();
    if (FAILED(hr)) return hr;
    posBeforeAdd = pos;
    edit = adEditAdd;
    pending.clear();
    chunkRow = -1;
    return S_OK;
  }

  HRESULT Delete() {
    if (!open) return Closed();
    if (!Writable()) return NotUpdatable();
    // Deleting a record that has not been written yet only drops it, since the store has no row
    // for it.
    if (edit == adEditAdd) {
      CancelUpdate();
      return S_OK;
    }
    if (!HasCurrent()) return NoCurrent();
    edit = adEditNone;
    pending.clear();
    DbError err;
    long row = view[static_cast<size_t>(pos)];
    // pos and view are not touched here. They are adjusted in OnRowDeleted, which
    // RowStore::NotifyDeleted calls for the cursors on the store's list, clones included.
    if (!rows->DeleteRow(row, &err)) return AdoFailDb(err, kSource);
    return S_OK;
  }

  // Searches row by row from the current row or the given bookmark and stops on the first match.
  // Without a match it ends past the last row when going forward and before the first when going
  // backward, so the caller tests EOF or BOF.
  HRESULT Find(std::string_view criteriaText, long skip, SearchDirectionEnum dir, const VARIANT& start) {
    if (!open) return Closed();
    Criteria c;
    std::string error;
    if (!c.Parse(criteriaText, *rows, &error)) return Fail(adErrInvalidArgument, error.c_str());
    // Taken before BeforeMove, which can write a new record and move pos to it. The search then
    // still starts where the caller stood.
    long from = pos;
    if (!IsMissing(start)) {
      long row;
      HRESULT hr = BookmarkRow(start, &from, &row);
      if (FAILED(hr)) return hr;
    } else if (!HasCurrent()) {
      return NoCurrent();
    }
    HRESULT hr = BeforeMove();
    if (FAILED(hr)) return hr;
    long step = dir == adSearchBackward ? -1 : 1;
    // Skip is counted in the search direction. From position 4 going forward, a skip of 0 tests
    // row 4 itself, while a skip of 1 starts at 5 and so avoids finding the same row again.
    for (long p = from + step * skip; p >= 0 && p < Size(); p += step)
      if (c.Matches(*rows, view[static_cast<size_t>(p)])) return MoveTo(p);
    return MoveTo(step > 0 ? Size() : -1);
  }

  // A bookmark is the store row number plus one, not a place in the view, so a new sort leaves it
  // unchanged and clones on the same store can exchange it. A row that the filter hides is
  // refused.
  HRESULT BookmarkRow(const VARIANT& mark, long* viewPos, long* row) const {
    VARIANT n;
    VariantInit(&n);
    if (FAILED(VariantChangeType(&n, &mark, 0, VT_R8))) return Fail(adErrInvalidArgument, "Invalid bookmark.");
    long r = static_cast<long>(n.dblVal) - 1;
    auto it = std::find(view.begin(), view.end(), r);
    if (it == view.end()) return Fail(adErrInvalidArgument, "The bookmark does not name a row of the recordset.");
    *viewPos = static_cast<long>(it - view.begin());
    *row = r;
    return S_OK;
  }

  // ---- record binding ----
  void FillBinding() {
    // Called after each move or write, so most calls end here when nothing is bound.
    if (!binding) return;
    char* base = reinterpret_cast<char*>(binding);
    for (const ADO_BINDING_ENTRY& e : binding->GetADOBindingEntries()) {
      // An entry with ordinal 0 ends the table. Bound ordinals count from 1, while columns count
      // from 0.
      if (e.ulOrdinal == 0) break;
      int col = static_cast<int>(e.ulOrdinal) - 1;
      // Offsets are measured in bytes from the CADORecordBinding part of the bound object. An
      // offset of 0 means that the entry has no status member.
      ULONG* status = e.ulStatusOffset ? reinterpret_cast<ULONG*>(base + e.ulStatusOffset) : nullptr;
      Value v;
      // With no current row, as at EOF, the status says unavailable and the buffer keeps its
      // former content. A Null field does the same with its own status, so callers must check the
      // status before they use the buffer.
      if (col >= rows->ColumnCount() || FAILED(Current(col, &v))) {
        if (status) *status = adFldUnavailable;
        continue;
      }
      if (v.kind == ValueKind::Null) {
        if (status) *status = adFldNull;
        continue;
      }
      _variant_t var;
      ValueToVariant(v, rows->Field(col), &var);
      ULONG st = StoreBound(e, var, base);
      if (status) *status = st;
    }
  }

  // Converts the value to the type that the entry asks for and copies it into the member. The
  // return value is the field status; a failed conversion leaves the buffer as it was.
  static ULONG StoreBound(const ADO_BINDING_ENTRY& e, const _variant_t& var, char* base) {
    void* buf = base + e.ulBufferOffset;
    auto as = [&](VARTYPE vt, VARIANT* out) {
      VariantInit(out);
      return SUCCEEDED(VariantChangeType(out, &var, VARIANT_ALPHABOOL, vt));
    };
    VARIANT o;
    switch (e.wDataType) {
      case adInteger: if (!as(VT_I4, &o)) return adFldCantConvertValue; *static_cast<LONG*>(buf) = o.lVal; break;
      case adSmallInt: if (!as(VT_I2, &o)) return adFldCantConvertValue; *static_cast<SHORT*>(buf) = o.iVal; break;
      case adTinyInt:
      case adUnsignedTinyInt: if (!as(VT_UI1, &o)) return adFldCantConvertValue; *static_cast<BYTE*>(buf) = o.bVal; break;
      case adBigInt: if (!as(VT_I8, &o)) return adFldCantConvertValue; *static_cast<LONGLONG*>(buf) = o.llVal; break;
      case adSingle: if (!as(VT_R4, &o)) return adFldCantConvertValue; *static_cast<float*>(buf) = o.fltVal; break;
      case adDouble: if (!as(VT_R8, &o)) return adFldCantConvertValue; *static_cast<double*>(buf) = o.dblVal; break;
      case adCurrency: if (!as(VT_CY, &o)) return adFldCantConvertValue; *static_cast<CY*>(buf) = o.cyVal; break;
      case adDate: if (!as(VT_DATE, &o)) return adFldCantConvertValue; *static_cast<DATE*>(buf) = o.date; break;
      case adBoolean: if (!as(VT_BOOL, &o)) return adFldCantConvertValue; *static_cast<VARIANT_BOOL*>(buf) = o.boolVal; break;
      case adChar:
      case adVarChar:
      case adWChar:
      case adVarWChar: {
        if (!as(VT_BSTR, &o)) return adFldCantConvertValue;
        bool wide = e.wDataType == adWChar || e.wDataType == adVarWChar;
        ULONG status = adFldOK;
        if (wide) {
          size_t cap = e.ulSize / sizeof(WCHAR);
          size_t n = SysStringLen(o.bstrVal);
          if (cap == 0) { VariantClear(&o); return adFldTruncated; }
          // One place is kept for the terminator. ulSize counts bytes, so a 20-byte member holds
          // 10 characters: a text of 10 is cut to 9 and reported as truncated, and one of 9 fits
          // whole.
          if (n >= cap) { n = cap - 1; status = adFldTruncated; }
          std::memcpy(buf, o.bstrVal, n * sizeof(WCHAR));
          static_cast<WCHAR*>(buf)[n] = 0;
        } else {
          std::string g = GbkOf(o.bstrVal);
          size_t cap = e.ulSize;
          if (cap == 0) { VariantClear(&o); return adFldTruncated; }
          size_t n = g.size();
          if (n >= cap) { n = cap - 1; status = adFldTruncated; }
          std::memcpy(buf, g.data(), n);
          static_cast<char*>(buf)[n] = 0;
        }
        // Of the types handled here only the string conversion allocates memory, so the numeric
        // cases return without clearing their result.
        VariantClear(&o);
        return status;
      }
      default: return adFldBadAccessor;
    }
    return adFldOK;
  }

  // The reverse of FillBinding: queues the members marked as modifiable through SetValue. It does
  // not write to the store, and it can stop halfway with some columns queued, so callers follow it
  // with Update or, on failure, with CancelUpdate.
  HRESULT WriteBound(CADORecordBinding* b) {
    char* base = reinterpret_cast<char*>(b);
    for (const ADO_BINDING_ENTRY& e : b->GetADOBindingEntries()) {
      if (e.ulOrdinal == 0) break;
      if (!e.fModify) continue;
      int col = static_cast<int>(e.ulOrdinal) - 1;
      if (col >= rows->ColumnCount()) return NotFound();
      ULONG* status = e.ulStatusOffset ? reinterpret_cast<ULONG*>(base + e.ulStatusOffset) : nullptr;
      // A Null status overrides whatever the buffer holds, as a plain C++ member has no Null value
      // of its own.
      if (status && *status == adFldNull) {
        HRESULT hr = SetValue(col, Value::Null());
        if (FAILED(hr)) return hr;
        continue;
      }
      // Counter columns are passed over, so the member's content is not sent to the store as a
      // value for them.
      if (rows->Field(col).autoIncrement) continue;
      void* buf = base + e.ulBufferOffset;
      Value v;
      switch (e.wDataType) {
        case adInteger: v = Value::Int(*static_cast<LONG*>(buf)); break;
        case adSmallInt: v = Value::Int(*static_cast<SHORT*>(buf)); break;
        case adTinyInt:
        case adUnsignedTinyInt: v = Value::Int(*static_cast<BYTE*>(buf)); break;
        case adBigInt: v = Value::Int(*static_cast<LONGLONG*>(buf)); break;
        case adSingle: v = Value::Dbl(*static_cast<float*>(buf)); break;
        case adDouble: v = Value::Dbl(*static_cast<double*>(buf)); break;
        // CY is an integer count of ten-thousandths, so 123400 becomes 12.34.
        case adCurrency: v = Value::Dbl(static_cast<double>(static_cast<CY*>(buf)->int64) / 10000.0); break;
        case adDate: v = Value::Date(*static_cast<DATE*>(buf)); break;
        case adBoolean: v = Value::Boolean(*static_cast<VARIANT_BOOL*>(buf) != 0); break;
        case adChar:
        // The length is limited to the member's size, so a buffer that is filled to the end
        // without a terminator is still read within its bounds.
        case adVarChar: v = Value::Text(std::string(static_cast<const char*>(buf), strnlen(static_cast<const char*>(buf), e.ulSize))); break;
        case adWChar:
        case adVarWChar: {
          const WCHAR* w = static_cast<const WCHAR*>(buf);
          size_t n = 0;
          while (n < e.ulSize / sizeof(WCHAR) && w[n]) ++n;
          v = Value::Text(Utf16ToGbk(std::u16string_view(w, n)));
          break;
        }
        default: return Fail(adErrInvalidArgument, "A bound member has a type that cannot be written.");
      }
      HRESULT hr = SetValue(col, v);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }
};

void RowStore::NotifyDeleted(long row) {
  // Works on a copy, so the loop does not depend on the list staying unchanged while the cursors
  // are told.
  std::vector<Cursor*> copy = cursors_;
  for (Cursor* c : copy) c->OnRowDeleted(row);
}

void CloseCursorForConnection(Cursor* c) { c->Close(); }

namespace {

// One column of the shared cursor. It holds no value itself: each read goes to the current row at
// that moment, so the same object can be kept while the caller moves through the rows.
class FieldImpl final : public platform::com::ComObject<Field> {
 public:
  FieldImpl(std::shared_ptr<Cursor> c, int col) : c_(std::move(c)), col_(col), gen_(c_->generation) {}
  TAMS_NO_TYPEINFO_DISPATCH

  STDMETHODIMP get_ActualSize(long* pl) override {
    if (!pl) return E_POINTER;
    Value v;
    HRESULT hr = Check();
    if (SUCCEEDED(hr)) hr = c_->Current(col_, &v);
    if (FAILED(hr)) return hr;
    switch (v.kind) {
      case ValueKind::Null: *pl = 0; break;
      // Text is stored as GBK but counted in UTF-16 units, the form in which callers receive it.
      // Two Chinese characters take 4 bytes in the store and count as 2.
      case ValueKind::Text: *pl = static_cast<long>(GbkToUtf16(v.s).size()); break;
      case ValueKind::Binary: *pl = static_cast<long>(v.s.size()); break;
      default: *pl = DefinedSizeOf(Info().type); break;
    }
    return S_OK;
  }
  STDMETHODIMP get_Attributes(long* pl) override {
    if (!pl) return E_POINTER;
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    *pl = AttributesOf(Info(), c_->Writable());
    return S_OK;
  }
  STDMETHODIMP get_DefinedSize(long* pl) override {
    if (!pl) return E_POINTER;
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    *pl = DefinedSizeOf(Info().type);
    return S_OK;
  }
  STDMETHODIMP get_Name(BSTR* pb) override {
    if (!pb) return E_POINTER;
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    *pb = platform::com::BstrFromGbk(Info().name.c_str());
    return S_OK;
  }
  STDMETHODIMP get_Type(DataTypeEnum* pt) override {
    if (!pt) return E_POINTER;
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    *pt = AdoTypeOf(Info().type);
    return S_OK;
  }
  STDMETHODIMP get_Value(VARIANT* pv) override {
    if (!pv) return E_POINTER;
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    return c_->GetValue(col_, pv);
  }
  STDMETHODIMP put_Value(VARIANT v) override {
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    return c_->PutVariant(col_, v);
  }
  STDMETHODIMP get_Precision(BYTE* p) override {
    if (!p) return E_POINTER;
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    switch (Info().type.type) {
      case JetType::Byte: *p = 3; break;
      case JetType::Short: *p = 5; break;
      case JetType::Long:
      case JetType::Counter: *p = 10; break;
      case JetType::Single: *p = 7; break;
      case JetType::Double: *p = 15; break;
      case JetType::Currency: *p = 19; break;
      // Types without a numeric precision report 255, as get_NumericScale does for anything but
      // currency.
      default: *p = 255; break;
    }
    return S_OK;
  }
  STDMETHODIMP get_NumericScale(BYTE* p) override {
    if (!p) return E_POINTER;
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    *p = Info().type.type == JetType::Currency ? 4 : 255;
    return S_OK;
  }
  // The first chunk replaces the field's content and later ones are added to it. A call counts as
  // later only if the last chunk call was for the same column and row and an edit is still open;
  // Update, CancelUpdate and AddNew reset chunkRow and so end the sequence.
  STDMETHODIMP raw_AppendChunk(VARIANT data) override {
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    Value add;
    if (FAILED(VariantToValue(data, &add))) return AdoFail(DISP_E_TYPEMISMATCH, kFieldSource, "Data type mismatch.");
    // The value -2 stands for a new record with no row behind it. It differs from the reset value
    // -1, so the first chunk of such a record does not pass for a continuation.
    long row = c_->HasCurrent() ? c_->view[static_cast<size_t>(c_->pos)] : -2;
    Value now;
    bool continuing = c_->chunkCol == col_ && c_->chunkRow == row && c_->edit != adEditNone;
    if (continuing) {
      if (const Value* p = c_->PendingValue(col_)) now = *p;
    }
    bool binary = Info().type.type == JetType::Binary || Info().type.type == JetType::LongBinary;
    Value next;
    next.kind = binary ? ValueKind::Binary : ValueKind::Text;
    next.s = (now.kind == ValueKind::Text || now.kind == ValueKind::Binary ? now.s : std::string()) + add.s;
    hr = c_->SetValue(col_, next);
    if (FAILED(hr)) return hr;
    c_->chunkCol = col_;
    c_->chunkRow = row;
    return S_OK;
  }
  // Hands out the value piece by piece and remembers the offset in the cursor. A text of 10
  // characters read with length 4 gives 4, 4 and 2 characters, then Null, which tells the caller
  // to stop. Asking for another column or row starts from the beginning.
  STDMETHODIMP raw_GetChunk(long length, VARIANT* pv) override {
    if (!pv) return E_POINTER;
    VariantInit(pv);
    HRESULT hr = Check();
    if (FAILED(hr)) return hr;
    if (length < 0) return AdoFail(adErrInvalidArgument, kFieldSource, "The chunk length is negative.");
    Value v;
    hr = c_->Current(col_, &v);
    if (FAILED(hr)) return hr;
    long row = c_->HasCurrent() ? c_->view[static_cast<size_t>(c_->pos)] : -2;
    if (c_->chunkCol != col_ || c_->chunkRow != row) {
      c_->chunkCol = col_;
      c_->chunkRow = row;
      c_->chunkOffset = 0;
    }
    if (v.kind == ValueKind::Null) {
      pv->vt = VT_NULL;
      return S_OK;
    }
    if (v.kind == ValueKind::Binary) {
      // The min keeps the unsigned subtraction from wrapping when the offset lies past the end of
      // the value.
      size_t left = v.s.size() - std::min(v.s.size(), c_->chunkOffset);
      if (left == 0) {
        pv->vt = VT_NULL;
        return S_OK;
      }
      size_t n = std::min(left, static_cast<size_t>(length));
      Value part;
      part.kind = ValueKind::Binary;
      part.s = v.s.substr(c_->chunkOffset, n);
      c_->chunkOffset += n;
      return ValueToVariant(part, Info(), pv);
    }
    std::string text;
    AppendValueText(v, &text);
    // The offset for text counts UTF-16 units, so the conversion comes before the cut. Cutting the
    // GBK bytes could split a two-byte character.
    std::u16string w = GbkToUtf16(text);
    size_t left = w.size() - std::min(w.size(), c_->chunkOffset);
    if (left == 0) {
      pv->vt = VT_NULL;
      return S_OK;
    }
    size_t n = std::min(left, static_cast<size_t>(length));
    pv->bstrVal = SysAllocStringLen(w.data() + c_->chunkOffset, static_cast<UINT>(n));
    pv->vt = VT_BSTR;
    c_->chunkOffset += n;
    return S_OK;
  }

 private:
  HRESULT Check() const {
    // The open flag alone is not enough: after a close and a new open it is true again, but this
    // object's column number belongs to the earlier set of columns.
    if (!c_->open || c_->generation != gen_) return Closed();
    return S_OK;
  }
  const FieldInfo& Info() const { return c_->rows->Field(col_); }
  std::shared_ptr<Cursor> c_;
  int col_;
  unsigned gen_;
};

// Creates Field objects on demand and keeps them, so asking again for a column during one opening
// returns the same object.
class FieldsImpl final : public platform::com::ComObject<Fields> {
 public:
  explicit FieldsImpl(std::shared_ptr<Cursor> c) : c_(std::move(c)) {}
  TAMS_NO_TYPEINFO_DISPATCH

  STDMETHODIMP get_Count(long* c) override {
    if (!c) return E_POINTER;
    *c = c_->open ? c_->rows->ColumnCount() : 0;
    return S_OK;
  }
  STDMETHODIMP get_Item(VARIANT index, Field** pp) override {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    if (!c_->open) return NotFound();
    int col = 0;
    HRESULT hr = c_->Column(index, &col);
    if (FAILED(hr)) return hr;
    // Fields of an earlier opening would fail their own check from now on, so they are dropped and
    // made anew. The cursor's numbers start at 1, so the initial 0 here matches none.
    if (gen_ != c_->generation) {
      items_.clear();
      gen_ = c_->generation;
    }
    if (items_.size() < static_cast<size_t>(c_->rows->ColumnCount()))
      items_.resize(static_cast<size_t>(c_->rows->ColumnCount()));
    FieldPtr& f = items_[static_cast<size_t>(col)];
    // Attach takes over the reference that the new object starts with; the AddRef below is the
    // caller's own.
    if (!f) f.Attach(new FieldImpl(c_, col));
    *pp = f;
    (*pp)->AddRef();
    return S_OK;
  }

 private:
  std::shared_ptr<Cursor> c_;
  unsigned gen_ = 0;
  std::vector<FieldPtr> items_;
};

class RecordsetImpl final
    : public platform::com::ComObject<_Recordset, IRecordsetCells, IADORecordBinding, ISupportErrorInfo> {
 public:
  RecordsetImpl() : c_(std::make_shared<Cursor>()) {}
  // Fields and Field objects that callers still hold keep the cursor alive through their shared
  // pointers. Closing here releases the store and connection anyway, and those objects then report
  // a closed recordset.
  ~RecordsetImpl() override { c_->Close(); }
  TAMS_NO_TYPEINFO_DISPATCH

  std::shared_ptr<Cursor> cursor() { return c_; }

  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }

  // ---- properties ----
  STDMETHODIMP get_Bookmark(VARIANT* pv) override {
    if (!pv) return E_POINTER;
    VariantInit(pv);
    if (!c_->open) return Closed();
    // In add mode pos may still name the former row, whose bookmark would be wrong for the new
    // record.
    if (!c_->HasCurrent() || c_->edit == adEditAdd) return NoCurrent();
    pv->vt = VT_R8;
    pv->dblVal = static_cast<double>(c_->view[static_cast<size_t>(c_->pos)] + 1);
    return S_OK;
  }
  STDMETHODIMP put_Bookmark(VARIANT v) override {
    if (!c_->open) return Closed();
    long p = 0, row = 0;
    // Resolved before the pending change is written, so an invalid bookmark leaves the edit open.
    // The index stays right afterwards, because Update only appends to the view.
    HRESULT hr = c_->BookmarkRow(v, &p, &row);
    if (FAILED(hr)) return hr;
    hr = c_->BeforeMove();
    if (FAILED(hr)) return hr;
    return c_->MoveTo(p);
  }
  STDMETHODIMP get_BOF(VARIANT_BOOL* pb) override {
    if (!pb) return E_POINTER;
    if (!c_->open) return Closed();
    *pb = c_->Bof() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  STDMETHODIMP get_EOF(VARIANT_BOOL* pb) override {
    if (!pb) return E_POINTER;
    if (!c_->open) return Closed();
    *pb = c_->Eof() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  STDMETHODIMP get_AbsolutePosition(long* pl) override {
    if (!pl) return E_POINTER;
    if (!c_->open) return Closed();
    *pl = c_->view.empty() ? -1 : c_->pos < 0 ? -2 : c_->pos >= c_->Size() ? -3 : c_->pos + 1;
    return S_OK;
  }
  STDMETHODIMP get_CursorType(CursorTypeEnum* p) override {
    if (!p) return E_POINTER;
    *p = c_->cursorType;
    return S_OK;
  }
  STDMETHODIMP put_CursorType(CursorTypeEnum t) override {
    if (c_->open) return Fail(adErrObjectOpen, "Operation is not allowed when the object is open.");
    c_->cursorType = t;
    return S_OK;
  }
  STDMETHODIMP get_CursorLocation(CursorLocationEnum* p) override {
    if (!p) return E_POINTER;
    *p = c_->location;
    return S_OK;
  }
  STDMETHODIMP put_CursorLocation(CursorLocationEnum l) override {
    if (c_->open) return Fail(adErrObjectOpen, "Operation is not allowed when the object is open.");
    if (l != adUseClient && l != adUseServer && l != adUseNone)
      return Fail(adErrInvalidArgument, "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");
    c_->location = l;
    return S_OK;
  }
  STDMETHODIMP get_LockType(LockTypeEnum* p) override {
    if (!p) return E_POINTER;
    *p = c_->lockType;
    return S_OK;
  }
  STDMETHODIMP put_LockType(LockTypeEnum l) override {
    if (c_->open) return Fail(adErrObjectOpen, "Operation is not allowed when the object is open.");
    c_->lockType = l;
    return S_OK;
  }
  STDMETHODIMP get_EditMode(EditModeEnum* p) override {
    if (!p) return E_POINTER;
    if (!c_->open) return Closed();
    *p = c_->edit;
    return S_OK;
  }
  STDMETHODIMP get_Fields(Fields** pp) override {
    if (!pp) return E_POINTER;
    // Made on first use and kept for the life of the recordset, over closing and opening again.
    if (!fields_) fields_.Attach(new FieldsImpl(c_));
    *pp = fields_;
    (*pp)->AddRef();
    return S_OK;
  }
  STDMETHODIMP get_Filter(VARIANT* pv) override {
    if (!pv) return E_POINTER;
    VariantInit(pv);
    return VariantCopy(pv, &c_->filter);
  }
  // Accepts a criteria text, or the number adFilterNone to remove the filter; an empty text
  // removes it too. The old filter is replaced only after the new one has parsed, and the cursor
  // then goes to the first matching row.
  STDMETHODIMP put_Filter(VARIANT v) override {
    if (!c_->open) return Closed();
    HRESULT hr = c_->BeforeMove();
    if (FAILED(hr)) return hr;
    Criteria crit;
    _variant_t keep(v);
    if (v.vt == VT_BSTR) {
      std::string text = GbkOf(v.bstrVal);
      std::string error;
      if (!text.empty() && !crit.Parse(text, *c_->rows, &error)) return Fail(adErrInvalidArgument, error.c_str());
      if (text.empty()) keep = _variant_t(0);
    } else {
      VARIANT n;
      VariantInit(&n);
      if (FAILED(VariantChangeType(&n, &v, 0, VT_I4)) || n.lVal != adFilterNone)
        return Fail(adErrFeatureNotAvailable, "This kind of filter is not supported.");
      keep = _variant_t(0);
    }
    c_->criteria = std::move(crit);
    c_->filter = keep;
    c_->RebuildView();
    return c_->MoveTo(0);
  }
  STDMETHODIMP get_Sort(BSTR* pb) override {
    if (!pb) return E_POINTER;
    *pb = platform::com::BstrFromGbk(c_->sort.c_str());
    return S_OK;
  }
  STDMETHODIMP put_Sort(BSTR b) override {
    if (!c_->open) return Closed();
    std::string text = GbkOf(b);
    std::vector<std::pair<int, bool>> keys;
    // Checked before anything changes, so an unknown column leaves the old order, the position and
    // any pending edit as they were.
    HRESULT hr = c_->ParseSort(text, &keys);
    if (FAILED(hr)) return hr;
    hr = c_->BeforeMove();
    if (FAILED(hr)) return hr;
    c_->sort = text;
    c_->RebuildView();
    return c_->MoveTo(0);
  }
  STDMETHODIMP get_RecordCount(long* pl) override {
    if (!pl) return E_POINTER;
    if (!c_->open) return Closed();
    *pl = c_->Size();
    return S_OK;
  }
  STDMETHODIMP get_State(long* pl) override {
    if (!pl) return E_POINTER;
    *pl = c_->open ? adStateOpen : adStateClosed;
    return S_OK;
  }
  STDMETHODIMP get_Source(BSTR* pb) override {
    if (!pb) return E_POINTER;
    *pb = platform::com::BstrFromGbk(c_->source.c_str());
    return S_OK;
  }

  // ---- methods ----
  STDMETHODIMP raw_AddNew(VARIANT fieldList, VARIANT values) override {
    HRESULT hr = c_->AddNew();
    if (FAILED(hr)) return hr;
    // Without arguments the recordset stays in add mode, and the caller fills the fields and then
    // calls Update. With them the row is written in this same call.
    if (IsMissing(fieldList)) return S_OK;
    hr = c_->SetFromLists(fieldList, values);
    if (FAILED(hr)) return hr;
    return c_->Update();
  }
  STDMETHODIMP raw_CancelUpdate() override {
    if (!c_->open) return Closed();
    c_->CancelUpdate();
    return S_OK;
  }
  STDMETHODIMP raw_Close() override {
    if (!c_->open) return Closed();
    c_->Close();
    return S_OK;
  }
  STDMETHODIMP raw_Delete(AffectEnum a) override {
    if (a != adAffectCurrent) return Fail(adErrFeatureNotAvailable, "Only the current record can be deleted.");
    return c_->Delete();
  }
  STDMETHODIMP raw_Move(long n, VARIANT start) override {
    HRESULT hr = c_->BeforeMove();
    if (FAILED(hr)) return hr;
    long from = c_->pos;
    if (!IsMissing(start)) {
      long row;
      hr = c_->BookmarkRow(start, &from, &row);
      if (FAILED(hr)) return hr;
    } else if (c_->onDeleted && n > 0) {
      --from;
    }
    if (n != 0 && ((n > 0 && c_->Eof()) || (n < 0 && c_->Bof()))) return NoCurrent();
    return c_->MoveTo(from + n);
  }
  STDMETHODIMP raw_MoveNext() override {
    HRESULT hr = c_->BeforeMove();
    if (FAILED(hr)) return hr;
    if (c_->Eof()) return NoCurrent();
    // After a deletion the next row has already slid into pos, and adding one would skip it.
    // MoveTo is still needed to clear the flag and fill the binding.
    return c_->MoveTo(c_->onDeleted ? c_->pos : c_->pos + 1);
  }
  STDMETHODIMP raw_MovePrevious() override {
    HRESULT hr = c_->BeforeMove();
    if (FAILED(hr)) return hr;
    if (c_->Bof()) return NoCurrent();
    return c_->MoveTo(c_->pos - 1);
  }
  STDMETHODIMP raw_MoveFirst() override {
    HRESULT hr = c_->BeforeMove();
    if (FAILED(hr)) return hr;
    return c_->MoveTo(0);
  }
  STDMETHODIMP raw_MoveLast() override {
    HRESULT hr = c_->BeforeMove();
    if (FAILED(hr)) return hr;
    return c_->MoveTo(c_->view.empty() ? 0 : c_->Size() - 1);
  }
  STDMETHODIMP raw_Open(VARIANT source, VARIANT activeConnection, CursorTypeEnum cursorType, LockTypeEnum lockType,
                        long options) override;
  STDMETHODIMP raw_Requery(long) override {
    if (!c_->open) return Closed();
    // Rows loaded from a file have no statement or connection to run again, so they are left as
    // they are.
    if (c_->persisted) return S_OK;
    // Close clears the connection, filter, sort and binding, so what the new opening needs is set
    // aside first.
    std::string source = c_->source;
    long options = c_->options;
    auto conn = c_->conn;
    CursorTypeEnum ct = c_->cursorType;
    LockTypeEnum lt = c_->lockType;
    _variant_t filter = c_->filter;
    std::string sort = c_->sort;
    CADORecordBinding* binding = c_->binding;
    c_->Close();
    c_->cursorType = ct;
    c_->lockType = lt;
    HRESULT hr = OpenSource(source, conn, options);
    if (FAILED(hr) || !c_->open) return hr;
    c_->binding = binding;
    if (filter.vt == VT_BSTR) put_Filter(filter);
    if (!sort.empty()) {
      c_->sort = sort;
      c_->RebuildView();
      c_->MoveTo(0);
    }
    return S_OK;
  }
  STDMETHODIMP raw_Update(VARIANT fields, VARIANT values) override {
    if (!c_->open) return Closed();
    HRESULT hr = c_->SetFromLists(fields, values);
    if (FAILED(hr)) return hr;
    return c_->Update();
  }
  STDMETHODIMP raw_Find(BSTR criteria, long skip, SearchDirectionEnum dir, VARIANT start) override {
    return c_->Find(GbkOf(criteria), skip, dir, start);
  }
  STDMETHODIMP raw_GetString(StringFormatEnum format, long numRows, BSTR colDelim, BSTR rowDelim, BSTR nullExpr,
                             BSTR* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!c_->open) return Closed();
    if (format != adClipString) return Fail(adErrInvalidArgument, "Only the clip-string format is supported.");
    if (!c_->HasCurrent()) return NoCurrent();
    std::u16string col = colDelim && SysStringLen(colDelim) ? std::u16string(colDelim, SysStringLen(colDelim)) : u"\t";
    std::u16string row = rowDelim && SysStringLen(rowDelim) ? std::u16string(rowDelim, SysStringLen(rowDelim)) : u"\r";
    std::u16string null = nullExpr ? std::u16string(nullExpr, SysStringLen(nullExpr)) : u"";
    std::u16string text;
    long p = c_->pos;
    long taken = 0;
    int cols = c_->rows->ColumnCount();
    // Starts at the current row, not the first. A count of zero or less takes all the remaining
    // rows.
    for (; p < c_->Size() && (numRows <= 0 || taken < numRows); ++p, ++taken) {
      long r = c_->view[static_cast<size_t>(p)];
      for (int k = 0; k < cols; ++k) {
        if (k) text += col;
        Value v = c_->rows->Get(r, k);
        if (v.kind == ValueKind::Null) {
          text += null;
          continue;
        }
        _variant_t var;
        ValueToVariant(v, c_->rows->Field(k), &var);
        VARIANT s;
        VariantInit(&s);
        if (SUCCEEDED(VariantChangeTypeEx(&s, &var, LOCALE_USER_DEFAULT, VARIANT_ALPHABOOL, VT_BSTR)) && s.bstrVal)
          text.append(s.bstrVal, SysStringLen(s.bstrVal));
        VariantClear(&s);
      }
      // The row delimiter follows every row, the last included, while the column delimiter stands
      // only between columns. Two rows of two columns give a, tab, b, return, c, tab, d, return.
      text += row;
    }
    // Leaves the cursor on the first row not taken, so repeated calls with a count read the
    // recordset in blocks until EOF.
    c_->MoveTo(p);
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return S_OK;
  }
  // The clone shares the row store but has its own position, edit state and binding. Being
  // attached to the store as well, it learns of rows that are deleted through the other recordset.
  STDMETHODIMP raw_Clone(LockTypeEnum lockType, _Recordset** pp) override {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    if (!c_->open) return Closed();
    auto* clone = new RecordsetImpl;
    Cursor& d = *clone->c_;
    d.session = c_->session;
    d.conn = c_->conn;
    if (d.conn) d.conn->RegisterCursor(&d);
    d.cursorType = c_->cursorType;
    d.lockType = lockType == adLockUnspecified ? c_->lockType : lockType;
    d.location = c_->location;
    d.source = c_->source;
    d.options = c_->options;
    d.persisted = c_->persisted;
    d.rows = c_->rows;
    d.rows->Attach(&d);
    d.open = true;
    d.view = c_->view;
    d.pos = 0;
    *pp = clone;
    return S_OK;
  }
  STDMETHODIMP raw_Save(VARIANT destination, PersistFormatEnum format) override {
    if (!c_->open) return Closed();
    if (format != adPersistXML) return Fail(adErrFeatureNotAvailable, "Only the XML form can be saved.");
    if (destination.vt != VT_BSTR) return Fail(adErrInvalidArgument, "The destination must be a file name.");
    std::string file = DatabaseFilePath(GbkOf(destination.bstrVal));
    std::string error;
    // Passes the view, so the file gets the rows that the filter lets through, in their sorted
    // order.
    if (!SaveRowsXml(*c_->rows, c_->view, file, &error)) return Fail(kDbErrFail, error.c_str());
    return S_OK;
  }

  // ---- cells ----
  STDMETHODIMP GetCell(const char* name, long index, VARIANT* value, const char** text, long* length) override {
    VariantInit(value);
    *text = nullptr;
    *length = 0;
    if (!c_->open) return NotFound();
    const RowStore& rows = *c_->rows;
    int col = name ? rows.FindColumn(name) : static_cast<int>(index);
    if (col < 0 || (!name && col >= rows.ColumnCount())) return NotFound();
    // The direct path reads the store, which knows nothing of pending values, so during an edit
    // the field goes through GetValue.
    if (c_->edit != adEditNone || !c_->HasCurrent()) return c_->GetValue(col, value);
    long row = c_->view[static_cast<size_t>(c_->pos)];
    std::string_view t;
    if (rows.TextAt(row, col, &t)) {
      value->vt = VT_BSTR;
      value->bstrVal = nullptr;
      *text = t.data();
      *length = static_cast<long>(t.size());
      return S_OK;
    }
    return c_->GetValue(col, value);
  }

  // ---- record binding ----
  STDMETHODIMP BindToRecordset(CADORecordBinding* b) override {
    if (!c_->open) return Closed();
    c_->binding = b;
    c_->FillBinding();
    return S_OK;
  }
  STDMETHODIMP AddNew(CADORecordBinding* b) override {
    HRESULT hr = c_->AddNew();
    if (FAILED(hr)) return hr;
    hr = c_->WriteBound(b);
    if (SUCCEEDED(hr)) hr = c_->Update();
    // The values came from the bound object, which still has them, so on failure the half-filled
    // record is dropped and the recordset does not stay in add mode.
    if (FAILED(hr)) c_->CancelUpdate();
    return hr;
  }
  STDMETHODIMP Update(CADORecordBinding* b) override {
    if (!c_->open) return Closed();
    if (!c_->HasCurrent()) return NoCurrent();
    HRESULT hr = c_->WriteBound(b);
    if (SUCCEEDED(hr)) hr = c_->Update();
    if (FAILED(hr)) c_->CancelUpdate();
    return hr;
  }

  HRESULT OpenSource(const std::string& source, IAdoSession* conn, long options) {
    auto session = conn ? conn->GetSession() : nullptr;
    if (!session || !session->db) return AdoFail(adErrInvalidConnection, kSource,
                                                 "The connection cannot be used to perform this operation. It is "
                                                 "either closed or invalid in this context.");
    std::string sql;
    // The table options decide first, then the text option; only without either is the source text
    // itself examined. So "Orders" with no option becomes a SELECT over that table, while a text
    // containing spaces outside brackets runs as written.
    bool table = (options & (adCmdTable | adCmdTableDirect)) != 0 ||
                 ((options & adCmdText) == 0 && !LooksLikeStatement(source));
    if (table) {
      std::string name = source;
      while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
      // Brackets that are already there are removed, as the next line adds its own.
      if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
      sql = "SELECT * FROM [" + name + "]";
    } else {
      sql = source;
    }
    std::unique_ptr<ResultSet> rs;
    long affected = 0;
    DbError err;
    if (!session->db->Run(sql, &affected, &rs, &err)) return AdoFailDb(err, kSource);
    c_->source = source;
    c_->options = options;
    if (!rs) return S_OK;  // a statement without rows leaves the recordset closed
    c_->session = session;
    c_->conn = conn;
    conn->RegisterCursor(c_.get());
    c_->persisted = false;
    c_->Start(std::make_shared<EngineRows>(session, std::move(rs)));
    return S_OK;
  }

  // Opens the cursor over rows that already exist, such as a loaded file. Connection and session
  // may be null; the cursor is then registered with no connection.
  void OpenRows(std::shared_ptr<Session> session, IAdoSession* conn, std::unique_ptr<RowStore> rows,
                const std::string& source, LockTypeEnum lock) {
    c_->session = std::move(session);
    c_->conn = conn;
    if (conn) conn->RegisterCursor(c_.get());
    c_->source = source;
    c_->cursorType = adOpenStatic;
    c_->lockType = lock;
    c_->location = adUseClient;
    c_->Start(std::shared_ptr<RowStore>(std::move(rows)));
  }

 private:
  std::shared_ptr<Cursor> c_;
  FieldsPtr fields_;
};

STDMETHODIMP RecordsetImpl::raw_Open(VARIANT source, VARIANT activeConnection, CursorTypeEnum cursorType,
                                     LockTypeEnum lockType, long options) {
  if (c_->open) return Fail(adErrObjectOpen, "Operation is not allowed when the object is open.");
  VARIANT src;
  VariantInit(&src);
  // Resolves a by-reference argument. The holder below takes over this copy without making another
  // and clears it on each way out.
  VariantCopyInd(&src, &source);
  _variant_t srcHolder(src, false);
  if (srcHolder.vt != VT_BSTR)
    return Fail(adErrInvalidArgument,
                "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");
  std::string text = GbkOf(srcHolder.bstrVal);
  if (options == adOptionUnspecified) options = adCmdUnknown;
  c_->cursorType = adOpenStatic;  // every cursor of this layer is a static one
  // With no lock type in the call, the LockType property set earlier applies, and read-only if
  // that is unspecified too.
  c_->lockType = lockType == adLockUnspecified ? (c_->lockType == adLockUnspecified ? adLockReadOnly : c_->lockType)
                                               : lockType;
  (void)cursorType;

  // The connection: an object, a connection string, or the previous one.
  IAdoSessionPtr conn;
  bool persist = (options & adCmdFile) != 0;
  VARIANT ac;
  VariantInit(&ac);
  VariantCopyInd(&ac, &activeConnection);
  _variant_t acHolder(ac, false);
  if (acHolder.vt == VT_DISPATCH || acHolder.vt == VT_UNKNOWN) {
    IUnknown* u = acHolder.vt == VT_DISPATCH ? static_cast<IUnknown*>(acHolder.pdispVal) : acHolder.punkVal;
    if (u) u->QueryInterface(uuidof<IAdoSession>(), reinterpret_cast<void**>(&conn));
    if (!conn) return AdoFail(adErrInvalidConnection, kSource, "The connection is not one of this layer's.");
  } else if (acHolder.vt == VT_BSTR) {
    ConnectionParts parts;
    std::string error;
    if (!ParseConnectionString(GbkOf(acHolder.bstrVal), &parts, &error))
      return AdoFail(adErrProviderNotFound, kSource, error);
    if (parts.persistProvider) {
      persist = true;
    } else {
      _ConnectionPtr implicit;
      HRESULT hr = CreateConnection(IID__Connection, reinterpret_cast<void**>(&implicit));
      if (FAILED(hr)) return hr;
      hr = implicit->raw_Open(acHolder.bstrVal, nullptr, nullptr, adConnectUnspecified);
      if (FAILED(hr)) return hr;
      // The reference in conn, later kept by the cursor, is what holds this connection once
      // implicit goes out of scope. It is let go when the recordset closes.
      implicit->QueryInterface(uuidof<IAdoSession>(), reinterpret_cast<void**>(&conn));
    }
  } else if (!IsMissing(acHolder) && acHolder.vt != VT_NULL) {
    return AdoFail(adErrInvalidConnection, kSource, "The connection cannot be used to perform this operation.");
  }
  // Comes before the check for a connection, since a saved file is opened without one. The source
  // text is then a file name.
  if (persist) {
    std::string error;
    auto rows = LoadRowsXml(DatabaseFilePath(text), &error);
    if (!rows) return Fail(kDbErrFail, error.c_str());
    OpenRows(nullptr, nullptr, std::move(rows), text, c_->lockType);
    c_->persisted = true;
    c_->options = options;
    return S_OK;
  }
  if (!conn) {
    conn = c_->conn;
    if (!conn) return AdoFail(adErrInvalidConnection, kSource,
                              "The connection cannot be used to perform this operation. It is either closed or "
                              "invalid in this context.");
  }
  return OpenSource(text, conn, options);
}

}  // namespace

// The new object starts with one reference and QueryInterface adds the caller's. Releasing the
// first leaves the caller as sole owner, or destroys the object if the interface is not supported.
HRESULT CreateRecordset(REFIID riid, void** ppv) {
  auto* r = new RecordsetImpl;
  HRESULT hr = r->QueryInterface(riid, ppv);
  r->Release();
  return hr;
}

// Wraps a ready row store in an open recordset. The object's initial reference passes to the
// caller, who must release it.
HRESULT MakeRecordset(std::shared_ptr<Session> session, IAdoSession* connection, std::unique_ptr<RowStore> rows,
                      const std::string& source, LockTypeEnum lock, _Recordset** out) {
  auto* r = new RecordsetImpl;
  r->OpenRows(std::move(session), connection, std::move(rows), source, lock);
  *out = r;
  return S_OK;
}

HRESULT MakeClosedRecordset(_Recordset** out) {
  *out = new RecordsetImpl;
  return S_OK;
}

}  // namespace platform::data
