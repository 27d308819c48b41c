// A stored row as a dialog read it, and what the dialog's save does with
// it when two programs (two desks) share the database file: in the save's
// transaction the row is read again and compared field by field with the
// row as read, so that a save never writes over another program's change
// without a word. The comparison takes only the fields the save writes, and
// a field counts only when the save would put another text there than the
// one stored: what the other program stored is what would be lost.
//
// A dialog keeps one RowAsRead for the row it edits: the fields its save
// writes, each with the name the dialog shows it by, and their stored texts
// as it read them. Its save compares (CompareWithRowSet or ReadAndCompare),
// and when the row changed meanwhile ends its transaction with nothing
// written and asks the user (AskAboutOtherChange) outside of it, so that
// the question never holds the other program up:
//   载入 (LoadTheirs)  the other program's texts of the changed fields go
//                      into the dialog; the stored row is the row as read
//                      from now on, and the user saves again when ready;
//   覆盖 (SaveOver)    the stored row is the row as read, and the save runs
//                      again (asking again should the row change once more);
//   返回 (Back)        back to the dialog as it was, nothing stored.
// A row another program deleted meanwhile is told (TellDeletedElsewhere)
// and never written again.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/cstring.h"

class CDbManager;
class CWnd;

// One field of the row as read.
struct ReadField {
  CString strField;    // the column
  CString strCaption;  // the name the dialog shows it by
  CString strValue;    // its stored text when the dialog read it
  // A field a list read without keeping its text (row_digest.h): compared
  // by the digest of its text until a check's stored text is accepted.
  bool bDigestOnly = false;
  uint64_t nDigest = 0;
};

enum class RowState {
  AsRead,      // nothing the save writes was changed by another program
  Changed,     // another program changed fields the save would write over
  Deleted,     // the row is gone
  Unreadable,  // the row could not be read: the database refused or was busy
};

// What a save's comparison found.
struct RowCheck {
  RowState state = RowState::AsRead;
  // The fields another program changed that the save would write over, in
  // the order of the row as read.
  std::vector<int> changed;
  // Every field's stored text as the comparison read it (state Changed).
  std::vector<CString> stored;
};

// What the save writes into field `index` of the row as read: null for a
// field it does not write (that field is not compared).
using WrittenText = std::function<const CString*(int index)>;

class RowAsRead {
 public:
  void Clear() { m_fields.clear(); }
  // Adds a field; its index.
  int Add(const char* field, const char* caption, const CString& value = CString());
  // Adds a field known by the digest of its stored text only.
  int AddDigest(const char* field, const char* caption, uint64_t digest);
  // Whether `stored` is field `index` as read (its text, or its digest).
  bool StillAsRead(int index, const CString& stored) const;
  int Count() const { return static_cast<int>(m_fields.size()); }
  bool IsEmpty() const { return m_fields.empty(); }
  const ReadField& Field(int index) const { return m_fields[index]; }
  void SetValue(int index, const CString& value) { m_fields[index].strValue = value; }
  // The index of a column, -1 when the row as read has none of that name.
  int Find(const char* field) const;
  // Takes every field's text from the current row of the manager's row set
  // (the dialog's own read of the row).
  void TakeFromRowSet(CDbManager* db);

  // Compares with the current row of the manager's row set, which the
  // caller selected inside its save's transaction (an empty row set:
  // Deleted). `written` tells what the save writes (every field, compared
  // whatever it writes, when empty).
  RowCheck CompareWithRowSet(CDbManager* db, const WrittenText& written = WrittenText()) const;
  // Selects the row itself ("select <the fields> from <table> where <key>",
  // the key a condition the caller built with the quoting helper) and
  // compares; Unreadable when the select failed.
  RowCheck ReadAndCompare(CDbManager* db, const char* table, const CString& key,
                          const WrittenText& written = WrittenText()) const;
  // The stored texts the check read become the row as read: the user chose
  // to load them or to save over them.
  void Accept(const RowCheck& check);

 private:
  std::vector<ReadField> m_fields;
};

enum class OtherChangeChoice { LoadTheirs, SaveOver, Back };

// The question's caption and its answers: Yes loads the other program's
// texts, No saves over them, Cancel (when offered) goes back. A dialog
// whose input has already closed (a name asked for in a box of its own)
// offers Yes and No only.
constexpr char kOtherChangeCaption[] = "记录已被修改";
constexpr char kDeletedElsewhereCaption[] = "记录已被删除";

// The captions of the changed fields, joined, on indented lines of their
// own that no box wraps (the lines end without a line break).
CString ChangedFieldLines(const RowAsRead& row, const RowCheck& check);
// The text of the question for a row that `what` names ("这条记录"), with
// the captions of the changed fields on indented lines of their own, and
// the answers' words for one field or several.
CString OtherChangeText(const RowAsRead& row, const RowCheck& check, const char* what, bool offerBack);
// Asks, in a message box of `owner`, what to do about another program's
// change (state Changed).
OtherChangeChoice AskAboutOtherChange(CWnd* owner, const RowAsRead& row, const RowCheck& check, const char* what,
                                      bool offerBack = true);
// What a save that asks about other programs' changes came to.
enum class GuardedSave {
  Saved,    // stored
  Failed,   // the save failed for a reason of its own: the caller tells
  Deleted,  // another program deleted the row: the user has been told
  Loaded,   // the user took the other program's texts: nothing stored
  Back,     // the user went back: nothing stored
};

// The whole of a guarded save: runs `save` (one transaction that compares
// the row as read, into *check, before it writes) until it stores (true),
// or fails: with check->state Changed the user is asked (as
// AskAboutOtherChange); LoadTheirs hands the check to `load` (which shows
// the other program's texts), SaveOver runs the save again; both make the
// stored row the row as read first, and tell `accepted` (may be empty)
// so that a dialog keeps in step what it derives from the row. Deleted is
// told here; any other failure is the caller's to tell.
GuardedSave SaveAskingAboutOthers(CWnd* owner, RowAsRead& row, const char* what, bool offerBack,
                                  const std::function<bool(RowCheck* check)>& save,
                                  const std::function<void(const RowCheck& check)>& load,
                                  const std::function<void(const RowCheck& check)>& accepted = nullptr);

// The text and the box telling that another program deleted the row: at
// a save, whose input is then not stored, or when a dialog opens a row a
// list read earlier (inputLost false).
CString DeletedElsewhereText(const char* what, bool inputLost = true);
void TellDeletedElsewhere(CWnd* owner, const char* what, bool inputLost = true);
