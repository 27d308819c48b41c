// The digests of stored rows as lists read them, and the digests each list
// keeps of its rows.
#include "app/row_digest.h"

#include <iterator>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "app/ado_recordset.h"
#include "app/db_manager.h"
#include "app/row_as_read.h"
#include "platform/afx/afx_wnd.h"

namespace {

// FNV-1a over 64 bits, with the text's length folded in last, so that no
// text is the digest of another text followed by bytes that cancel out.
constexpr uint64_t kDigestOffset = 14695981039346656037ull;
constexpr uint64_t kDigestPrime = 1099511628211ull;

// The rows a list keeps, by the row's ID.
using ListDigests = std::unordered_map<std::string, RowDigest>;

// A list's digests live exactly as long as its window: the first digest a
// list keeps puts the keeper's window procedure in front of the list's
// own, and the list's WM_NCDESTROY takes its digests away with it. The
// window is marked with a property too, so that the digests are never
// taken for those of another window that got the same handle (should the
// list's end not have come here, a procedure put in front of the keeper's
// not passing its messages on): such digests are dropped when found.
constexpr char kKeptDigestsProperty[] = "ListRowDigests";

struct KeptList {
  WNDPROC previous = nullptr;
  HANDLE mark = nullptr;  // the window's property while it is this list's
  ListDigests rows;
};

std::map<HWND, KeptList>& KeptDigests() {
  static auto* kept = new std::map<HWND, KeptList>;
  return *kept;
}

bool StillTheList(HWND hwnd, const KeptList& entry) {
  return ::IsWindow(hwnd) && ::GetPropA(hwnd, kKeptDigestsProperty) == entry.mark;
}

LRESULT CALLBACK KeeperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& kept = KeptDigests();
  auto it = kept.find(hwnd);
  if (it == kept.end()) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  const WNDPROC previous = it->second.previous;
  if (message == WM_NCDESTROY) {
    kept.erase(it);
    ::RemovePropA(hwnd, kKeptDigestsProperty);
    // The list's own procedure takes its last message in its place.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == &KeeperProc)
      ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  }
  return ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

ListDigests* DigestsOf(const CListCtrl* list, bool create) {
  const HWND hwnd = list ? list->GetSafeHwnd() : nullptr;
  if (!hwnd || !::IsWindow(hwnd)) return nullptr;
  auto& kept = KeptDigests();
  auto it = kept.find(hwnd);
  if (it != kept.end() && StillTheList(hwnd, it->second)) return &it->second.rows;
  if (!create) return nullptr;
  // Those of lists gone without word go now, this handle's among them.
  for (auto gone = kept.begin(); gone != kept.end();)
    gone = StillTheList(gone->first, gone->second) ? std::next(gone) : kept.erase(gone);
  static uintptr_t lastMark = 0;
  const HANDLE mark = reinterpret_cast<HANDLE>(++lastMark);
  if (!::SetPropA(hwnd, kKeptDigestsProperty, mark)) return nullptr;
  const WNDPROC previous =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeeperProc)));
  if (!previous) {
    ::RemovePropA(hwnd, kKeptDigestsProperty);
    return nullptr;
  }
  KeptList& entry = kept[hwnd];
  entry.previous = previous;
  entry.mark = mark;
  return &entry.rows;
}

}  // namespace

bool SameColumnName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + ('a' - 'A'));
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + ('a' - 'A'));
    if (x != y) return false;
    if (!x) return true;
  }
}

int RowDigest::Find(const char* field) const {
  if (!fields) return -1;
  for (size_t i = 0; i < fields->size(); ++i)
    if (SameColumnName((*fields)[i].GetString(), field)) return static_cast<int>(i);
  return -1;
}

uint64_t TextDigest(const CString& text) {
  uint64_t h = kDigestOffset;
  const int n = text.GetLength();
  const char* p = text.GetString();
  for (int i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(p[i]);
    h *= kDigestPrime;
  }
  for (int shift = 0; shift < 32; shift += 8) {
    h ^= (static_cast<uint32_t>(n) >> shift) & 0xFF;
    h *= kDigestPrime;
  }
  return h;
}

RowFields RowSetFields(CDbManager* db) {
  if (!db || !db->m_pRecordset) return nullptr;
  // The names are read off the row set itself, not through one of the
  // manager's calls: the manager is held meanwhile.
  CDbManager::Held held(*db);
  auto names = std::make_shared<std::vector<CString>>();
  try {
    CADORecordset* rs = db->m_pRecordset;
    if (!rs->IsOpen()) return nullptr;
    FieldsPtr fields = rs->m_rowset->GetFields();
    const long n = fields->GetCount();
    for (long i = 0; i < n; ++i) {
      const _bstr_t name = fields->GetItem(_variant_t(static_cast<short>(i)))->GetName();
      const char* text = static_cast<const char*>(name);
      names->push_back(text ? text : "");
    }
  } catch (...) {
    return nullptr;
  }
  return names;
}

RowDigest DigestCurrentRow(CDbManager* db, const RowFields& fields, const std::vector<const CString*>& known) {
  RowDigest digest;
  if (!db || !fields) return digest;
  digest.fields = fields;
  digest.digests.reserve(fields->size());
  CString text;
  for (size_t i = 0; i < fields->size(); ++i) {
    if (i < known.size() && known[i]) {
      digest.digests.push_back(TextDigest(*known[i]));
      continue;
    }
    text.Empty();
    db->GetFieldString((*fields)[i], &text);
    digest.digests.push_back(TextDigest(text));
  }
  return digest;
}

bool DigestStoredRow(CDbManager* db, const char* table, const CString& key, RowDigest* out) {
  if (!db || !out) return false;
  CString sql;
  sql.Format("select * from %s where %s", table, key.GetString());
  db->Query(sql);
  if (!db->LastSucceeded() || db->GetRecordCount() <= 0) return false;
  RowDigest digest = DigestCurrentRow(db, RowSetFields(db));
  if (digest.IsEmpty()) return false;
  *out = std::move(digest);
  return true;
}

RowDigest DigestOfTexts(const RowAsRead& row) {
  auto names = std::make_shared<std::vector<CString>>();
  RowDigest digest;
  for (int i = 0; i < row.Count(); ++i) {
    names->push_back(row.Field(i).strField);
    digest.digests.push_back(TextDigest(row.Field(i).strValue));
  }
  digest.fields = std::move(names);
  return digest;
}

// ---- the digests a list keeps ----

void KeepListedDigest(const CListCtrl* list, const CString& id, RowDigest digest) {
  ListDigests* kept = DigestsOf(list, true);
  if (!kept || id.IsEmpty() || digest.IsEmpty()) return;
  (*kept)[id.GetString()] = std::move(digest);
}

const RowDigest* FindListedDigest(const CListCtrl* list, const CString& id) {
  ListDigests* kept = DigestsOf(list, false);
  if (!kept) return nullptr;
  auto it = kept->find(id.GetString());
  return it == kept->end() ? nullptr : &it->second;
}

void ForgetListedDigest(const CListCtrl* list, const CString& id) {
  if (ListDigests* kept = DigestsOf(list, false)) kept->erase(id.GetString());
}

void ForgetListedDigests(const CListCtrl* list) {
  if (ListDigests* kept = DigestsOf(list, false)) kept->clear();
}

void NoteListedRowWritten(const CListCtrl* list, const CString& id, const char* field, const CString& text) {
  ListDigests* kept = DigestsOf(list, false);
  if (!kept) return;
  auto it = kept->find(id.GetString());
  if (it == kept->end()) return;
  const int f = it->second.Find(field);
  if (f >= 0) it->second.digests[f] = TextDigest(text);
}

bool KeepStoredRowDigest(const CListCtrl* list, const char* table, const CString& id) {
  bool digits = !id.IsEmpty();
  for (const char* p = id.GetString(); *p && digits; ++p) digits = *p >= '0' && *p <= '9';
  RowDigest stored;
  if (!digits || !DigestStoredRow(g_pDb, table, "ID=" + id, &stored)) {
    ForgetListedDigest(list, id);
    return false;
  }
  KeepListedDigest(list, id, std::move(stored));
  return true;
}

int ListsKeepingDigests() { return static_cast<int>(KeptDigests().size()); }

void NoteListedFieldWritten(const CListCtrl* list, const char* matchField, const CString& matchText,
                            const char* field, const CString& text) {
  ListDigests* kept = DigestsOf(list, false);
  if (!kept) return;
  const uint64_t match = TextDigest(matchText);
  const uint64_t written = TextDigest(text);
  for (auto& entry : *kept) {
    RowDigest& row = entry.second;
    const int m = row.Find(matchField);
    const int f = row.Find(field);
    if (m >= 0 && f >= 0 && row.digests[m] == match) row.digests[f] = written;
  }
}
