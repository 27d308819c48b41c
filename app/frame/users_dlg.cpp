/*
 * Runs a dialog that shows the rows of the admin table and lets a user who may manage logins add
 * or delete accounts, change passwords and switch single rights on or off. Rows are read into
 * m_users, and the list control is filled from there; a selected row leads back to its entry
 * through the name in column 0. An entry holds its rights as separate flags for the screen, and
 * also the rights and password text exactly as read. Before an existing row is changed or deleted,
 * that text is compared with what is stored, so edits made elsewhere come to light. Once a write
 * has succeeded, the entry and the list are brought in line with it, so later comparisons start
 * from the new text.
 */
#include "app/frame/users_dlg.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/db_manager.h"
#include "app/delete_as_read.h"
#include "app/user_rights.h"
#include "controls/dlg_input.h"
#include "controls/list_marks.h"
#include "platform/data/sqlquote.h"

namespace {

// Bounds of names and passwords, in bytes of the GBK text (one Chinese
// character is two bytes).
constexpr int kMinNameBytes = 2;
constexpr int kMaxNameBytes = kMaxUserNameBytes;
// Lengths are compared with GetLength, so a single Chinese character, at two bytes, already meets
// the minimum, and ten of them fill the maximum of 20.
constexpr int kMinPasswordBytes = 2;
constexpr int kMaxPasswordBytes = 20;
// A new account may edit customer records, nothing more.
constexpr DWORD kNewUserRights = kRightEditCustomers;

constexpr const char* kSet = "√";
// What is said when the name of an account to add is taken.
constexpr char kNameTaken[] = "名字重复！";
// What is said when the accounts could not be read.
constexpr char kUsersReadFailed[] = "读取记录失败!";
constexpr const char* kClear = "×";
// The two fields of an account the dialog writes.
constexpr const char* kRightsCaption = "权限";
constexpr const char* kPasswordCaption = "密码";

// The list's columns: the name, then one per right.
struct ColumnSpec {
  const char* caption;
  int width;
};
// Room a column header needs besides its caption's width.
constexpr int kHeaderCaptionRoom = 16;

// The position in this array is the column number in the list. Column 0 must stay the name,
// because the handlers read the account's name from there.
constexpr ColumnSpec kColumns[] = {
    {"用户名", 50}, {"资编", 38}, {"资导", 38}, {"卡编", 38}, {"卡导", 38}, {"登管", 38},
};

// Each right: its check box, its list column, its bit, its flag.
struct RightSpec {
  UINT box;
  int column;
  DWORD bit;
  // A pointer to member lets one loop over the table read or set whichever flag belongs to the
  // right, with no code per right.
  int UserEntry::*flag;
};
// The column numbers must follow the order of kColumns: 资导 stands at index 2 there, so the
// export-customers right says 2 here. Loading, saving, drawing and enabling all loop over this
// table.
constexpr RightSpec kRights[] = {
    {IDC_USERM_EDIT_CUSTOMERS, 1, kRightEditCustomers, &UserEntry::bEditCustomers},
    {IDC_USERM_EXPORT_CUSTOMERS, 2, kRightExportCustomers, &UserEntry::bExportCustomers},
    {IDC_USERM_EDIT_CARDS, 3, kRightEditCards, &UserEntry::bEditCards},
    {IDC_USERM_EXPORT_CARDS, 4, kRightExportCards, &UserEntry::bExportCards},
    {IDC_USERM_MANAGE_LOGINS, 5, kRightManageLogins, &UserEntry::bManageLogins},
};

// Gives null for an id that is no right's box, which OnToggleRight relies on to ignore such
// commands.
const RightSpec* RightOfBox(UINT box) {
  for (const RightSpec& r : kRights)
    if (r.box == box) return &r;
  return nullptr;
}

// Asked afresh at each use rather than kept, so the handlers that write judge by the rights held
// at that moment and not only by whether a button was enabled.
bool MayManage() { return CanManageLogins(&g_dwRights) != 0; }

// Text placed between quotes in a statement has to pass through here first; the set and where
// clauses built below are then used as they are.
std::string Escaped(const CString& value) { return platform::data::SqlEscape(value.GetString()); }

// The account as the questions about it name it: 管理员“sales”.
CString AccountName(const CString& name) { return "管理员“" + name + "”"; }

}  // namespace

// Joins the bits of the set flags into the number that is stored. If two set flags had the bits 1
// and 4, the result would be 5; with no flag set it is 0.
DWORD RightsFromEntry(const UserEntry& entry) {
  DWORD rights = 0;
  for (const RightSpec& r : kRights)
    if (entry.*r.flag) rights |= r.bit;
  return rights;
}

// The reverse of RightsFromEntry. Only bits listed in kRights become flags, so only those survive
// a round trip. The as-read texts are not filled in here; the caller has to set them.
UserEntry EntryFromRights(const CString& name, DWORD rights) {
  UserEntry entry;
  entry.strName = name;
  for (const RightSpec& r : kRights) entry.*r.flag = (rights & r.bit) ? 1 : 0;
  return entry;
}

dlg_userm::dlg_userm(CWnd* pParent) : CDialog(IDD, pParent) {}

BEGIN_MESSAGE_MAP(dlg_userm, CDialog)
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_USERM_PASSWORD, OnChangePassword)
  ON_BN_CLICKED(IDC_USERM_DELETE, OnDeleteUser)
  ON_COMMAND_RANGE(IDC_USERM_EXPORT_CUSTOMERS, IDC_USERM_EDIT_CARDS, OnToggleRight)
  ON_NOTIFY(NM_CLICK, IDC_USERM_LIST, OnListNotify)
  ON_NOTIFY(NM_DBLCLK, IDC_USERM_LIST, OnListNotify)
  ON_NOTIFY(NM_RCLICK, IDC_USERM_LIST, OnListNotify)
  ON_NOTIFY(LVN_KEYDOWN, IDC_USERM_LIST, OnListNotify)
END_MESSAGE_MAP()

void dlg_userm::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_USERM_LIST, m_list);
}

BOOL dlg_userm::OnInitDialog() {
  CDialog::OnInitDialog();
  int i = 0;
  for (const ColumnSpec& c : kColumns) {
    // The skinned header keeps 9 pixels before a caption and 6 after it:
    // a column narrower than that shows only the caption's first character.
    const int fitting = m_list.GetStringWidth(c.caption) + kHeaderCaptionRoom;
    // The larger of the two widths wins. A caption 24 pixels wide needs 24 + 16 = 40, so a column
    // of 38 grows to 40; a caption of 20 needs only 36 and the column keeps its 38.
    m_list.InsertColumn(i++, c.caption, LVCFMT_LEFT, std::max(c.width, fitting));
  }
  if (!LoadUsers()) {
    MessageBox(DbFailureMessage(g_pDb, kUsersReadFailed).GetString());
    // Ending the dialog during initialisation closes it before it is shown, so a failed read does
    // not leave an empty list that looks like a table without accounts.
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // Until the first paint fills the list nothing may be changed.
  UpdateControls();
  return TRUE;
}

// Empties m_users before reading, so after a failure the entries are gone and not stale. Without a
// database the result is an empty list and still true; false means the query could not be built or
// did not succeed.
bool dlg_userm::LoadUsers() {
  m_users.clear();
  if (!g_pDb) return true;
  if (!FormatSql("select * from admin")) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  int rows = g_pDb->GetRecordCount();
  for (int i = 0; i < rows; ++i) {
    CString name;
    g_pDb->GetFieldString("user", &name);
    DWORD rights = static_cast<DWORD>(g_pDb->GetFieldInt("权限"));
    UserEntry entry = EntryFromRights(name, rights);
    // The same field is read a second time as text, because later saves compare the stored text
    // and not the number decoded from it.
    g_pDb->GetFieldString("权限", &entry.strRightsAsRead);
    g_pDb->GetFieldString("pass", &entry.strPasswordAsRead);
    m_users.push_back(entry);
    g_pDb->MoveNext();
  }
  return true;
}

void dlg_userm::OnPaint() {
  if (!m_bFilled) {
    // Set before the refill, so that a paint arriving while the list is being filled does not
    // start a second one.
    m_bFilled = true;
    RefreshList();
  }
  CDialog::OnPaint();
}

void dlg_userm::SetRowFlags(int row, const UserEntry& entry) {
  for (const RightSpec& r : kRights) m_list.SetItemText(row, r.column, entry.*r.flag ? kSet : kClear);
}

void dlg_userm::RefreshList() {
  {
    // The chosen account stays chosen (by its name), and in view.
    ReportListRefill refill(m_list, RefillView::kSameRows);
    m_list.DeleteAllItems();
    for (const UserEntry& entry : m_users) {
      // Inserting at 0 puts later entries above earlier ones, so a row number is no index into
      // m_users. The row returned by the control is the one whose flags are set.
      int row = m_list.InsertItem(0, entry.strName);
      if (row >= 0) SetRowFlags(row, entry);
    }
  }
  // Stands outside the block so that the refill object is already destroyed, and the selection
  // settled, when the buttons are set from it.
  UpdateControls();
}

// The selection mark can outlive the selection itself, so the count is checked too. The result is
// -1 when nothing is selected, and callers must test for that before using it as a row.
int dlg_userm::SelectedRow() const {
  int mark = m_list.GetSelectionMark();
  if (mark < 0 || m_list.GetSelectedCount() == 0) return -1;
  return mark;
}

// The pointer goes into m_users and is valid only until that vector is added to, erased from or
// reloaded. Null means that no entry has this name.
UserEntry* dlg_userm::FindEntry(const CString& name) {
  for (UserEntry& entry : m_users)
    if (entry.strName == name) return &entry;
  return nullptr;
}

// A null entry clears all the boxes, which is how the dialog looks with no row chosen.
void dlg_userm::ShowFlags(const UserEntry* entry) {
  for (const RightSpec& r : kRights) {
    if (CButton* box = static_cast<CButton*>(GetDlgItem(static_cast<int>(r.box))))
      box->SetCheck(entry && entry->*r.flag ? BST_CHECKED : BST_UNCHECKED);
  }
}

// Has to be called after anything that changes the selection or the rows, since the boxes and
// buttons are derived from the selected row here.
void dlg_userm::UpdateControls() {
  const bool mayManage = MayManage();
  const int row = SelectedRow();
  bool isSelf = false;
  const UserEntry* shown = nullptr;
  if (row >= 0 && mayManage) {
    CString name = m_list.GetItemText(row, 0);
    // The user's own account is shown, but its rights cannot be switched nor the account deleted
    // from here; only its password can be changed.
    isSelf = name == g_szUserName;
    shown = FindEntry(name);
  }
  ShowFlags(shown);
  const bool mayEditRow = mayManage && row >= 0 && !isSelf;
  for (const RightSpec& r : kRights)
    if (CWnd* box = GetDlgItem(static_cast<int>(r.box))) box->EnableWindow(mayEditRow);
  if (CWnd* w = GetDlgItem(IDC_USERM_DELETE)) w->EnableWindow(mayEditRow);
  if (CWnd* w = GetDlgItem(IDC_USERM_PASSWORD)) w->EnableWindow(mayManage && row >= 0);
  if (CWnd* w = GetDlgItem(IDOK)) w->EnableWindow(mayManage);
}

void dlg_userm::OnListNotify(NMHDR*, LRESULT* pResult) {
  UpdateControls();
  *pResult = 0;
}

// The texts of the request go in as captions and come back as what was typed, in the same slots.
// On cancel the caller's request is left untouched.
bool dlg_userm::RunInput(InputRequest& request) {
  dlg_input input(this);
  input.m_request = request;
  if (input.DoModal() != IDOK) return false;
  request = input.m_request;
  return true;
}

// IDOK is the add button here. The base class is not called, so the dialog stays open after adding
// and several accounts can be entered in a row.
void dlg_userm::OnOK() {
  if (!MayManage() || !g_pDb) return;
  InputRequest request;
  request.strTitle = "添加管理员";
  request.strText[0] = "管理员:";
  request.strText[1] = "密码:";
  request.strText[2] = "(&O)添加";
  if (!RunInput(request)) return;
  const CString name = request.strText[0];
  const CString password = request.strText[1];
  const char* refusal = nullptr;
  if (name.GetLength() > kMaxNameBytes)
    refusal = "名字过长！";
  else if (name.GetLength() < kMinNameBytes)
    refusal = "名字过短！";
  else if (password.GetLength() > kMaxPasswordBytes)
    refusal = "密码过长！";
  else if (password.GetLength() < kMinPasswordBytes)
    refusal = "密码过短！";
  else if (FindEntry(name))
    refusal = kNameTaken;
  // The tests above form a chain, so only the first reason that applies is told. These checks need
  // no database; the one that decides about duplicates follows in AddAccount.
  if (refusal) {
    MessageBox(refusal);
    return;
  }
  // The list was read when the dialog opened (and is empty when that read
  // failed): the table decides whether the name is taken, checked under
  // the write lock the add holds, so that another program adding the same
  // name meanwhile either comes first or waits. A check that could not run
  // lets nothing through.
  bool taken = false;
  if (!AddAccount(name, password, &taken)) {
    const CString text = taken ? CString(kNameTaken) : DbFailureMessage(g_pDb);
    MessageBox(text.GetString());
    return;
  }
  UserEntry added = EntryFromRights(name, kNewUserRights);
  // The text is formatted just as AddAccount stored it. Were it different, the next change to this
  // account would look like an edit by someone else.
  added.strRightsAsRead.Format("%u", static_cast<unsigned>(kNewUserRights));
  added.strPasswordAsRead = password;
  m_users.push_back(added);
  RefreshList();
}

// Returns false both for a taken name and for a database failure; taken is true only for the
// first, and the caller picks its message by it. Commit is reached only after the insert has
// succeeded.
bool dlg_userm::AddAccount(const CString& name, const CString& password, bool* taken) {
  *taken = false;
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen() || !FormatSql("select * from admin where user='%s'", Escaped(name).c_str())) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  if (g_pDb->GetRecordCount() > 0) {
    *taken = true;
    return false;
  }
  if (!FormatSql("select top 1 * from admin")) return false;
  g_pDb->Query(g_szSql);
  // Names and values are paired by index in two shared arrays, so slot 2 of one belongs to slot 2
  // of the other, and the count of 3 passed below must match.
  std::strcpy(g_SqlFieldNames[0], "user");
  std::strcpy(g_SqlFieldNames[1], "pass");
  std::strcpy(g_SqlFieldNames[2], "权限");
  g_SqlValues[0] = name;
  g_SqlValues[1] = password;
  g_SqlValues[2].Format("%u", static_cast<unsigned>(kNewUserRights));
  return g_pDb->InsertRecord(g_SqlFieldNames, g_SqlValues, 3) && g_pDb->LastSucceeded() && transaction.Commit();
}

void dlg_userm::OnChangePassword() {
  if (!MayManage() || !g_pDb) return;
  const int row = SelectedRow();
  if (row < 0) return;
  // The name is copied before the input dialog opens, and the entry is looked up by it only
  // afterwards, so no pointer into m_users is held while that dialog runs.
  const CString name = m_list.GetItemText(row, 0);
  // The account stays chosen, and visibly so, under the dialog.
  InputRequest request;
  request.strTitle = "更改密码";
  request.strText[0] = "新密码:";
  request.strText[1] = "重输密码:";
  request.strText[2] = "(&E)更改";
  if (!RunInput(request)) return;
  const CString password = request.strText[0];
  if (password.GetLength() < kMinPasswordBytes) {
    MessageBox("密码过短!");
    return;
  }
  if (password.GetLength() > kMaxPasswordBytes) {
    MessageBox("密码过长!");
    return;
  }
  if (password != request.strText[1]) {
    MessageBox("两次输入密码不一致!");
    return;
  }
  UserEntry* entry = FindEntry(name);
  if (!entry) return;
  CString set;
  set.Format("pass='%s'", Escaped(password).c_str());
  RowAsRead read;
  read.Add("pass", kPasswordCaption, entry->strPasswordAsRead);
  // The first callback does the write. The last one takes over the stored text as the new as-read
  // value, so a later comparison is made against what the table holds now.
  const GuardedSave saved = SaveAskingAboutOthers(
      this, read, AccountName(name), false,
      [&](RowCheck* check) { return WriteAccountField(name, read, password, set, check); }, nullptr,
      [entry](const RowCheck& check) { entry->strPasswordAsRead = check.stored[0]; });
  if (saved == GuardedSave::Saved) entry->strPasswordAsRead = password;
  if (saved == GuardedSave::Failed) MessageBox(DbFailureMessage(g_pDb).GetString());
  if (saved == GuardedSave::Deleted) RemoveEntry(name, row);
}

// Checks and writes one field within one transaction, so the row cannot pass the comparison and
// then be changed by others before the update. The caller learns from check why nothing was
// written; setClause must already be escaped.
bool dlg_userm::WriteAccountField(const CString& name, const RowAsRead& row, const CString& value,
                                  const CString& setClause, RowCheck* check) {
  if (!g_pDb) return false;
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen()) return false;
  CString key;
  key.Format("user='%s'", Escaped(name).c_str());
  *check = row.ReadAndCompare(g_pDb, "admin", key, [&value](int) { return &value; });
  // Anything but an unchanged row ends here without an update. The false result alone does not
  // tell this from a database failure; the state in check does.
  if (check->state != RowState::AsRead) return false;
  if (!FormatSql("update admin set %s where %s", setClause.GetString(), key.GetString())) return false;
  g_pDb->Execute(g_szSql);
  return g_pDb->LastSucceeded() && transaction.Commit();
}

// The name is taken by value on purpose: OnToggleRight passes the strName of the very entry erased
// here, and the name is still needed afterwards for the list.
void dlg_userm::RemoveEntry(CString name, int row) {
  for (auto it = m_users.begin(); it != m_users.end(); ++it) {
    if (it->strName == name) {
      m_users.erase(it);
      break;
    }
  }
  // The row number was taken before the save, so it is used only if it still exists and still
  // shows this account.
  if (row >= 0 && row < m_list.GetItemCount() && m_list.GetItemText(row, 0) == name) m_list.DeleteItem(row);
  UpdateControls();
}

void dlg_userm::OnDeleteUser() {
  if (MessageBox("是否删除选定管理员？", "确认删除", MB_OKCANCEL) != IDOK) return;
  if (!MayManage() || !g_pDb) return;
  const int row = SelectedRow();
  if (row < 0) return;
  const CString name = m_list.GetItemText(row, 0);
  const UserEntry* entry = FindEntry(name);
  if (!entry) return;
  // The account as the dialog read it: one whose rights or password the
  // other desk changed since is asked about first, one it deleted is told.
  RowAsRead read;
  read.Add("权限", kRightsCaption, entry->strRightsAsRead);
  read.Add("pass", kPasswordCaption, entry->strPasswordAsRead);
  CString key;
  key.Format("user='%s'", Escaped(name).c_str());
  DeletionAsRead deletion;
  deletion.Add(read, "admin", key, AccountName(name));
  // The key is built once and serves both the comparison and the delete, so the row that was
  // checked is the row that goes.
  const bool stored = deletion.Run(this, [&](int) {
    if (!FormatSql("delete from admin where %s", key.GetString())) return false;
    g_pDb->Execute(g_szSql);
    return g_pDb->LastSucceeded();
  });
  if (!stored) {
    MessageBox(DbFailureMessage(g_pDb).GetString());
    return;
  }
  // Index 0 is the only account handed to deletion. A successful run does not yet mean that the
  // row was deleted, so the outcome is asked separately.
  if (deletion.Outcome(0) != DeleteOutcome::Deleted) {
    // Kept as the other desk changed it, or deleted there: as stored.
    if (!LoadUsers()) MessageBox(DbFailureMessage(g_pDb, kUsersReadFailed).GetString());
    RefreshList();
    return;
  }
  for (auto it = m_users.begin(); it != m_users.end(); ++it) {
    if (it->strName == name) {
      m_users.erase(it);
      break;
    }
  }
  m_list.DeleteItem(row);
  UpdateControls();
}

void dlg_userm::OnToggleRight(UINT id) {
  const RightSpec* right = RightOfBox(id);
  if (!right || !MayManage()) return;
  const int row = SelectedRow();
  if (row < 0) return;
  UserEntry* entry = FindEntry(m_list.GetItemText(row, 0));
  if (!entry) return;
  CButton* box = static_cast<CButton*>(GetDlgItem(static_cast<int>(id)));
  const int checked = box && box->GetCheck() == BST_CHECKED ? 1 : 0;
  const int before = entry->*right->flag;
  // The flag is changed before saving because SaveRights computes the stored number from the whole
  // entry. If the save does not go through, putBack has to undo this.
  entry->*right->flag = checked;
  // Nothing changed: the flag and the box as they were.
  auto putBack = [&] {
    entry->*right->flag = before;
    if (box) box->SetCheck(before ? BST_CHECKED : BST_UNCHECKED);
  };
  RowAsRead read;
  read.Add("权限", kRightsCaption, entry->strRightsAsRead);
  const GuardedSave saved = SaveAskingAboutOthers(
      this, read, AccountName(entry->strName), false, [&](RowCheck* check) { return SaveRights(*entry, check); },
      [&](const RowCheck& check) {
        // The rights as the other program stored them, on screen.
        const CString password = entry->strPasswordAsRead;
        *entry = EntryFromRights(entry->strName,
                                 static_cast<DWORD>(std::strtoul(check.stored[0].GetString(), nullptr, 10)));
        // EntryFromRights builds a fresh entry without the as-read texts, so the rights text is
        // set anew and the password text, kept aside above, is put back. The entry is overwritten
        // in place, so the pointer stays valid.
        entry->strRightsAsRead = check.stored[0];
        entry->strPasswordAsRead = password;
        SetRowFlags(row, *entry);
        ShowFlags(entry);
      },
      [entry](const RowCheck& check) { entry->strRightsAsRead = check.stored[0]; });
  switch (saved) {
    case GuardedSave::Saved:
      m_list.SetItemText(row, right->column, checked ? kSet : kClear);
      break;
    case GuardedSave::Failed:
      putBack();
      MessageBox(DbFailureMessage(g_pDb).GetString());
      break;
    case GuardedSave::Deleted:
      // This erases the entry, so the pointer must not be used after this call.
      RemoveEntry(entry->strName, row);
      break;
    // The callback has already put the stored rights into the entry, the row and the boxes;
    // putBack would overwrite them with the older flag.
    case GuardedSave::Loaded:
      break;
    case GuardedSave::Back:
      putBack();
      break;
  }
}

// The text to compare with is taken from the entry on each call, so a repeated attempt sees an
// as-read value renewed in between. That value moves on to the new number only once the write has
// been committed.
bool dlg_userm::SaveRights(UserEntry& entry, RowCheck* check) {
  const CString value = [&entry] {
    CString text;
    text.Format("%u", static_cast<unsigned>(RightsFromEntry(entry)));
    return text;
  }();
  RowAsRead read;
  read.Add("权限", kRightsCaption, entry.strRightsAsRead);
  // The value consists of digits only, so it goes into the set clause without quotes or escaping.
  const bool written = WriteAccountField(entry.strName, read, value, CString("权限=") + value, check);
  if (written) entry.strRightsAsRead = value;
  return written;
}
