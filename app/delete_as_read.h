// A delete of rows that a list or a dialog read earlier, when two programs
// (two desks) share the database file. A delete by key alone would take
// whatever the other desk stored in the row since this desk read it, and
// tell nobody; here each row is kept as this desk showed it (a RowAsRead:
// the fields by the names the desk sees them, their texts as read, or the
// digests of those a list read without showing them), and in the delete's
// transaction the stored row is read again and compared with it, every
// field, since a delete loses them all:
//   - unchanged: deleted;
//   - changed: nothing of the action is deleted yet; the transaction ends
//     and the user is asked about that row (caption 记录已被修改, naming the
//     fields the other desk changed), outside of any transaction so that
//     the question never holds the other desk up:
//       是 (delete anyway)  the stored row becomes the row as read and the
//                           deletion runs again (asking again should the
//                           row change once more);
//       否 (keep)           the row stays, and the caller shows it as
//                           stored (its texts in the row's check);
//   - gone (the other desk deleted it): nothing to delete; the user is told
//     once for all such rows (记录已被删除) and the caller drops them.
// The rows still to be deleted then go in one transaction with what the
// caller adds to it (the cards recomputed after customer records).
#pragma once

#include <functional>
#include <vector>

#include "app/row_as_read.h"
#include "platform/base/cstring.h"

struct ColumnDef;
class CListCtrl;
class CWnd;

// What became of one row of a deletion.
enum class DeleteOutcome {
  Pending,  // not decided yet (only while Run runs)
  Deleted,  // deleted as this desk showed it, or as stored after 是
  Kept,     // the other desk changed it and the user kept it (否)
  Gone,     // the other desk had deleted it
  Refused,  // the database refused its statements: it stays as it is
};

class DeletionAsRead {
 public:
  // Reads the stored row in the delete's transaction and compares it with
  // the row as read (RowAsRead::ReadAndCompare or CompareStoredTexts).
  using Compare = std::function<RowCheck(const RowAsRead& asRead)>;

  // A row of `table` selected by `key` (a condition built with the quoting
  // helper); `what` names it in the question ("会员卡 1001").
  int Add(const RowAsRead& row, const char* table, const CString& key, const CString& what);
  // A row whose stored texts are read otherwise (a package with its lines).
  int Add(const RowAsRead& row, Compare compare, const CString& what);
  int Count() const { return static_cast<int>(m_rows.size()); }

  // Runs the deletion: `remove(i)` deletes row i inside the action's
  // transaction (false: the database refused it; a caller that runs it in
  // a nested transaction of its own keeps the other rows going), then
  // `after` (may be empty) adds its writes; false from it, or a refused
  // commit, stores nothing, every row Refused. Asks and tells in boxes of
  // `owner`. False when anything was refused.
  bool Run(CWnd* owner, const std::function<bool(int index)>& remove, const std::function<bool()>& after = nullptr);

  DeleteOutcome Outcome(int index) const { return m_rows[index].outcome; }
  // The row as the desk read it (after 是 or 否: as stored when asked).
  const RowAsRead& Row(int index) const { return m_rows[index].row; }
  // How many rows came to `outcome`.
  int CountOf(DeleteOutcome outcome) const;

 private:
  struct Entry {
    RowAsRead row;
    Compare compare;
    CString what;
    DeleteOutcome outcome = DeleteOutcome::Pending;
  };
  // One pass: compares every pending row in one transaction and deletes
  // them when none changed. False with *changed the rows to ask about.
  bool TryOnce(const std::function<bool(int)>& remove, const std::function<bool()>& after, std::vector<int>* changed,
               std::vector<RowCheck>* checks, bool* refused);

  std::vector<Entry> m_rows;
};

// A check made from texts read otherwise than by RowAsRead (one per field
// of the row as read, in its order): Changed naming each field whose
// stored text differs. `found` false: Deleted.
RowCheck CompareStoredTexts(const RowAsRead& asRead, bool found, const std::vector<CString>& stored);

// The question's text for a row the other desk changed, naming the fields.
CString ChangedBeforeDeleteText(const RowAsRead& row, const RowCheck& check, const char* what);
// Whether to delete it anyway (是); anything but 是 keeps it.
bool AskDeleteAnyway(CWnd* owner, const RowAsRead& row, const RowCheck& check, const char* what);
// The text telling that the other desk deleted `count` of the rows (the
// one named `what` when count is 1).
CString GoneBeforeDeleteText(int count, const char* what);

// ---- rows of the pages' lists ----

// A list row as the list shows it: for each column whose header caption is
// a caption of `columns`, the field and the cell's text as stored (a date
// shown as not entered is its stored 1940-01-01), with its list column.
// The columns the list keeps only a digest of (row_digest.h) the deletion
// adds to the row, after these.
struct ListedRow {
  RowAsRead row;
  std::vector<int> listColumns;  // per field of the row
  std::vector<bool> dates;       // per field: shown as a date
};
ListedRow RowAsListed(CListCtrl* list, int row, const ColumnDef* columns, int count);
// Writes the texts of `stored` (the row the user kept, as stored) into the
// list row, as the list shows them.
void ShowStoredRow(CListCtrl* list, int row, const ListedRow& listed, const RowAsRead& stored);

// The selected rows of a page's list (the row's ID, digits, in column 0),
// each deleted as the list read it from `table` (by its column ID): the
// columns it shows by their texts, the others by the digests it keeps:
// `remove(row, id)` runs one row's statements inside the action's
// transaction, `after` (may be empty) adds its writes. The rows deleted,
// or deleted by the other desk, leave the list; the rows the user kept
// show as stored (and are kept as stored, every column); the others stay,
// unselected. False when the database
// refused anything (a row without an ID among it).
struct ListDeletion {
  CListCtrl* list = nullptr;
  const ColumnDef* columns = nullptr;
  int count = 0;
  const char* table = "";
  std::function<CString(int row)> what;
  std::function<bool(int row, const CString& id)> remove;
  std::function<bool()> after;
  // The rows go together or not at all: a row without an ID keeps them
  // all (a refused statement fails the action's transaction anyway).
  bool allOrNone = false;
};
bool DeleteSelectedAsListed(CWnd* owner, const ListDeletion& deletion);
