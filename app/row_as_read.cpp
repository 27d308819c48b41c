// The row as a dialog read it, the comparison in its save's transaction,
// and the question to the user when another program changed the row.
#include "app/row_as_read.h"

#include <cstring>

#include "app/db_manager.h"
#include "app/row_digest.h"
#include "platform/afx/afx_win.h"

namespace {

bool SameText(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) == 0; }

// The changed fields' names in the question: joined by the separator, on
// lines of at most that many bytes (GBK), each line indented.
constexpr char kFieldNameSeparator[] = "、";
constexpr int kFieldNamesLineBytes = 40;
constexpr char kFieldNamesIndent[] = "    ";

}  // namespace

int RowAsRead::Add(const char* field, const char* caption, const CString& value) {
  m_fields.push_back({field, caption, value});
  return Count() - 1;
}

int RowAsRead::AddDigest(const char* field, const char* caption, uint64_t digest) {
  ReadField f{field, caption, CString()};
  f.bDigestOnly = true;
  f.nDigest = digest;
  m_fields.push_back(std::move(f));
  return Count() - 1;
}

bool RowAsRead::StillAsRead(int index, const CString& stored) const {
  const ReadField& f = m_fields[index];
  return f.bDigestOnly ? TextDigest(stored) == f.nDigest : SameText(stored, f.strValue);
}

int RowAsRead::Find(const char* field) const {
  for (int i = 0; i < Count(); ++i)
    if (std::strcmp(m_fields[i].strField.GetString(), field) == 0) return i;
  return -1;
}

void RowAsRead::TakeFromRowSet(CDbManager* db) {
  for (ReadField& f : m_fields) {
    f.strValue.Empty();
    db->GetFieldString(f.strField, &f.strValue);
    f.bDigestOnly = false;
  }
}

RowCheck RowAsRead::CompareWithRowSet(CDbManager* db, const WrittenText& written) const {
  RowCheck check;
  if (!db || !db->LastSucceeded()) {
    check.state = RowState::Unreadable;
    return check;
  }
  if (db->GetRecordCount() <= 0) {
    check.state = RowState::Deleted;
    return check;
  }
  check.stored.resize(m_fields.size());
  for (int i = 0; i < Count(); ++i) {
    db->GetFieldString(m_fields[i].strField, &check.stored[i]);
    const CString* text = written ? written(i) : nullptr;
    if (written && !text) continue;  // not written: nothing of it is lost
    if (StillAsRead(i, check.stored[i])) continue;
    // Another program changed it; the save loses that only when it writes
    // something else.
    if (text && SameText(*text, check.stored[i])) continue;
    check.changed.push_back(i);
  }
  if (!check.changed.empty()) check.state = RowState::Changed;
  return check;
}

RowCheck RowAsRead::ReadAndCompare(CDbManager* db, const char* table, const CString& key,
                                   const WrittenText& written) const {
  CString sql = "select ";
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) sql += ",";
    sql += m_fields[i].strField;
  }
  if (m_fields.empty()) sql += "*";
  sql.AppendFormat(" from %s where %s", table, key.GetString());
  if (!db) return RowCheck{RowState::Unreadable, {}, {}};
  db->Query(sql);
  return CompareWithRowSet(db, written);
}

void RowAsRead::Accept(const RowCheck& check) {
  if (check.stored.size() != m_fields.size()) return;
  for (size_t i = 0; i < m_fields.size(); ++i) {
    m_fields[i].strValue = check.stored[i];
    m_fields[i].bDigestOnly = false;
  }
}

CString ChangedFieldLines(const RowAsRead& row, const RowCheck& check) {
  // The names go on lines of their own, each indented and short enough that
  // no box wraps it (a box on a screen 800 pixels wide holds some 70
  // half-width characters on a line), so that a long list keeps its indent.
  CString names, line;
  for (size_t n = 0; n < check.changed.size(); ++n) {
    CString name = row.Field(check.changed[n]).strCaption;
    if (n + 1 < check.changed.size()) name += kFieldNameSeparator;
    if (!line.IsEmpty() && line.GetLength() + name.GetLength() > kFieldNamesLineBytes) {
      names.AppendFormat("%s%s\n", kFieldNamesIndent, line.GetString());
      line.Empty();
    }
    line += name;
  }
  names.AppendFormat("%s%s", kFieldNamesIndent, line.GetString());
  return names;
}

CString OtherChangeText(const RowAsRead& row, const RowCheck& check, const char* what, bool offerBack) {
  const CString names = ChangedFieldLines(row, check);
  CString text;
  text.Format("在本程序读取%s之后，另一程序修改了其中的：\n%s\n\n", what, names.GetString());
  if (offerBack) {
    text.AppendFormat("是：载入另一程序保存的内容（%s中您的输入将被替换）\n"
                      "否：仍然保存，用您的内容覆盖另一程序的修改\n"
                      "取消：返回，暂不保存",
                      check.changed.size() == 1 ? "这一项" : "这几项");
  } else {
    text += "是：载入另一程序保存的内容，您的修改不保存\n"
            "否：仍然保存，用您的内容覆盖另一程序的修改";
  }
  return text;
}

OtherChangeChoice AskAboutOtherChange(CWnd* owner, const RowAsRead& row, const RowCheck& check, const char* what,
                                      bool offerBack) {
  const CString text = OtherChangeText(row, check, what, offerBack);
  const UINT buttons = offerBack ? (MB_YESNOCANCEL | MB_DEFBUTTON3) : (MB_YESNO | MB_DEFBUTTON1);
  const HWND hwnd = owner ? owner->GetSafeHwnd() : nullptr;
  switch (::MessageBoxA(hwnd, text.GetString(), kOtherChangeCaption, buttons | MB_ICONQUESTION)) {
    case IDYES: return OtherChangeChoice::LoadTheirs;
    case IDNO: return OtherChangeChoice::SaveOver;
    // A box without Cancel closed otherwise keeps what is stored, as its
    // default button does.
    default: return offerBack ? OtherChangeChoice::Back : OtherChangeChoice::LoadTheirs;
  }
}

GuardedSave SaveAskingAboutOthers(CWnd* owner, RowAsRead& row, const char* what, bool offerBack,
                                  const std::function<bool(RowCheck* check)>& save,
                                  const std::function<void(const RowCheck& check)>& load,
                                  const std::function<void(const RowCheck& check)>& accepted) {
  for (;;) {
    RowCheck check;
    if (save(&check)) return GuardedSave::Saved;
    if (check.state == RowState::Deleted) {
      TellDeletedElsewhere(owner, what);
      return GuardedSave::Deleted;
    }
    if (check.state != RowState::Changed) return GuardedSave::Failed;
    const OtherChangeChoice choice = AskAboutOtherChange(owner, row, check, what, offerBack);
    if (choice == OtherChangeChoice::Back) return GuardedSave::Back;
    row.Accept(check);
    if (accepted) accepted(check);
    if (choice == OtherChangeChoice::LoadTheirs) {
      if (load) load(check);
      return GuardedSave::Loaded;
    }
  }
}

CString DeletedElsewhereText(const char* what, bool inputLost) {
  CString text;
  text.Format("在本程序读取%s之后，另一程序已将它删除%s", what, inputLost ? "，您的输入没有保存。" : "。");
  return text;
}

void TellDeletedElsewhere(CWnd* owner, const char* what, bool inputLost) {
  const HWND hwnd = owner ? owner->GetSafeHwnd() : nullptr;
  ::MessageBoxA(hwnd, DeletedElsewhereText(what, inputLost).GetString(), kDeletedElsewhereCaption,
                MB_OK | MB_ICONWARNING);
}
