// Compiled alone: file-local names it shares with another file of its folder.
#include "contact/sms_templates.h"

#include <cstring>
#include <string>

#include "app/db_manager.h"
#include "app/user_rights.h"
#include "controls/fit_to_text.h"
#include "controls/list_marks.h"
#include "controls/text_loss.h"
#include "platform/afx/afx_ddx.h"
#include "platform/data/sqlquote.h"
#include "records/catalogue_writes.h"

namespace {

constexpr const char* kPlaceholder = "$K";
// The template group's caption (a label without an id of its own).
constexpr const char* kTemplateGroup = "短信模板";
constexpr const char* kTitleSend = "发送短信";
constexpr const char* kTitleManage = "短信模板";

constexpr const char* kMsgNoRights = "你无权执行该操作";
constexpr const char* kMsgNoSelection = "请选择一个短信模版!";
constexpr const char* kMsgConfirmDelete = "是否删除选定短信模版?";
constexpr const char* kCaptionConfirmDelete = "确认删除";
constexpr const char* kMsgDeleteFailed = "删除失败!";
constexpr const char* kMsgTooLong = "短信内容过长!";
// The template editor's labels, as its fields are named in a question.
constexpr const char* kLabelTitle = "名称";
constexpr const char* kLabelBody = "内容";
constexpr const char* kMsgTooShort = "短信内容过短!";

constexpr const char* kSqlLoadTemplates = "SELECT * FROM 短信模版";
constexpr const char* kSqlDeleteTemplate = "DELETE FROM 短信模版 WHERE ID=%d";

std::string Escaped(const CString& value) { return platform::data::SqlEscape(value.GetString()); }

}  // namespace

// Lengths are in bytes and two bytes count as one character, so 5 bytes show as 2.5. Parts are
// rounded up: an empty text gives 0, exactly kSmsPartBytes gives 1, one byte more gives 2. A text
// holding the placeholder shows its part count as unknown.
CString SmsCounterText(const CString& text) {
  const int bytes = text.GetLength();
  CString parts;
  if (std::strstr(text.GetString(), kPlaceholder))
    parts = "未知";
  else
    parts.Format("%d", (bytes + kSmsPartBytes - 1) / kSmsPartBytes);
  CString label;
  if (bytes % 2 == 0)
    label.Format("字数:%d 条数:%s", bytes / 2, parts.GetString());
  else
    label.Format("字数:%.1f 条数:%s", bytes * 0.5, parts.GetString());
  return label;
}

// ---- dlg_msg_m ----

BEGIN_MESSAGE_MAP(dlg_msg_m, CDialog)
ON_BN_CLICKED(IDC_MSG_ADD, OnAddClicked)
ON_BN_CLICKED(IDC_MSG_EDIT, OnEditClicked)
ON_BN_CLICKED(IDC_MSG_DELETE, OnDeleteClicked)
ON_LBN_SELCHANGE(IDC_MSG_TEMPLATES, OnTemplatePicked)
ON_LBN_DBLCLK(IDC_MSG_TEMPLATES, OnEditClicked)
ON_EN_CHANGE(IDC_MSG_CONTENT, OnContentChanged)
END_MESSAGE_MAP()

dlg_msg_m::dlg_msg_m(CWnd* pParent) : CDialog(IDD, pParent) {}

// m_templates owns its templates through plain pointers, so whatever takes one out of it must
// delete it as well, as ShowTemplatesAgain, EditSelected and DeleteSelected do.
dlg_msg_m::~dlg_msg_m() {
  for (SmsTemplate* t : m_templates) delete t;
}

void dlg_msg_m::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MSG_TEMPLATES, m_listTemplates);
  DDX_Control(pDX, IDC_MSG_CONTENT, m_editContent);
  DDX_Control(pDX, IDOK, m_btnSend);
  DDX_Control(pDX, IDC_MSG_COUNTER, m_labelCounter);
  DDX_Text(pDX, IDC_MSG_CONTENT, m_strContentText);
  // This member serves the exchange only: OnOK reads the box itself into m_strContent, and the
  // checks there run on that text.
  DDV_MaxChars(pDX, m_strContentText, kSmsMaxBytes);
}

// Returns by how many pixels the window grew, 0 when nothing had to. If the group's right edge
// goes from 200 to 230, a control starting at 210 moves to 240, one starting at 190 stays, and the
// list and the window each grow by 30.
int dlg_msg_m::FitTemplateButtons() {
  // The three template buttons share their row, each wide enough for its
  // caption with room around it; where the row outgrows the template
  // group, the group and its list widen along, and what lies right of the
  // group moves over as the window widens.
  HWND group = ChildWithText(m_hWnd, kTemplateGroup);
  if (!group) return 0;
  CRect before;
  ::GetWindowRect(group, &before);
  ScreenToClient(&before);
  FitRowInGroup(group,
                {{{::GetDlgItem(m_hWnd, IDC_MSG_ADD)}},
                 {{::GetDlgItem(m_hWnd, IDC_MSG_EDIT)}},
                 {{::GetDlgItem(m_hWnd, IDC_MSG_DELETE)}}},
                kButtonCaptionRoom);
  CRect after;
  ::GetWindowRect(group, &after);
  ScreenToClient(&after);
  const int widening = after.right - before.right;
  if (widening <= 0) return 0;
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  // SWP_NOZORDER matters inside this loop: GetWindow walks the siblings in Z order, and a move
  // that changed the order could skip a control or meet it twice.
  for (CWnd* w = GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    // Compared with the group's old right edge, since these controls still stand where they were
    // before the group grew.
    if (r.left >= before.right) w->SetWindowPos(nullptr, r.left + widening, r.top, 0, 0, flags | SWP_NOSIZE);
  }
  CRect list;
  m_listTemplates.GetWindowRect(&list);
  m_listTemplates.SetWindowPos(nullptr, 0, 0, list.Width() + widening, list.Height(), flags | SWP_NOMOVE);
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(nullptr, 0, 0, window.Width() + widening, window.Height(), flags | SWP_NOMOVE);
  return widening;
}

BOOL dlg_msg_m::OnInitDialog() {
  CDialog::OnInitDialog();
  // Runs before the manager's width is set below: that width replaces the one set here, and so
  // must add the widening again.
  const int widening = FitTemplateButtons();
  if (m_bSendMode) {
    SetWindowText(kTitleSend);
  } else {
    SetWindowText(kTitleManage);
    m_btnSend.ShowWindow(SW_HIDE);
    m_editContent.ShowWindow(SW_HIDE);
    CRect r;
    GetWindowRect(&r);
    SetWindowPos(nullptr, 0, 0, kTemplateManagerWidth + widening, r.Height(), SWP_NOMOVE | SWP_NOZORDER);
  }
  if (!LoadTemplates()) {
    MessageBox(ReadFailedMessage().GetString());
    // The manager shows nothing but the templates; the composer still
    // takes a message typed without one.
    if (!m_bSendMode) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
  }
  return TRUE;
}

// Appends to m_templates and the list without clearing them; ShowTemplatesAgain empties both
// first. A failed query returns before anything is added. Without a database the list stays empty
// and that is no failure.
bool dlg_msg_m::LoadTemplates() {
  if (!g_pDb) return true;
  g_pDb->Query(kSqlLoadTemplates);
  if (!g_pDb->LastSucceeded()) return false;
  for (int n = g_pDb->GetRecordCount(); n > 0; --n) {
    auto* t = new SmsTemplate;
    g_pDb->GetFieldString("名称", &t->name);
    g_pDb->GetFieldString("内容", &t->content);
    t->ID = g_pDb->GetFieldInt("ID");
    m_templates.push_back(t);
    // Inserting at the top shows the rows in reverse: A, B, C read from the table appear as C, B,
    // A. A list index is therefore no index into m_templates, and the two are matched by name.
    m_listTemplates.InsertString(0, t->name.GetString());
    g_pDb->MoveNext();
  }
  return true;
}

void dlg_msg_m::ShowTemplatesAgain() {
  for (SmsTemplate* t : m_templates) delete t;
  m_templates.clear();
  // The chosen template stays chosen (by its title), and in view.
  const ListBoxMarks marks = ListBoxMarks::Read(m_listTemplates);
  // The marks are read before this, because emptying the list loses the selection. If the reload
  // fails, the list stays empty after the message.
  m_listTemplates.ResetContent();
  if (!LoadTemplates()) MessageBox(ReadFailedMessage().GetString());
  marks.PutBack(m_listTemplates);
}

void dlg_msg_m::Recount() {
  CString text;
  m_editContent.GetWindowText(text);
  m_labelCounter.SetWindowText(SmsCounterText(text));
}

void dlg_msg_m::OnContentChanged() { Recount(); }

// Compares the exact bytes and returns the first match, or null. The pointer still belongs to
// m_templates and dies with its entry.
SmsTemplate* dlg_msg_m::FindByName(const CString& name) {
  for (SmsTemplate* t : m_templates)
    if (std::strcmp(t->name.GetString(), name.GetString()) == 0) return t;
  return nullptr;
}

// On false, index is negative and name is left as the caller had it.
bool dlg_msg_m::SelectedName(int* index, CString* name) {
  *index = m_listTemplates.GetCurSel();
  if (*index < 0) return false;
  m_listTemplates.GetText(*index, *name);
  return true;
}

// Tells the user itself, so callers just return. Adding, editing and deleting ask it; picking a
// template and sending do not.
bool dlg_msg_m::MayEdit() {
  if (CanEditCards(&g_dwRights)) return true;
  MessageBox(kMsgNoRights);
  return false;
}

void dlg_msg_m::OnTemplatePicked() {
  int index = -1;
  CString name;
  if (!SelectedName(&index, &name)) return;
  // The template replaces whatever the box held, typed text included.
  if (SmsTemplate* t = FindByName(name)) m_editContent.SetWindowText(t->content);
  Recount();
}

void dlg_msg_m::AddTemplate() {
  if (!MayEdit()) return;
  Dlg_MsgEdit editor(this);
  // A negative ID puts the editor into adding; after IDOK it holds the new row's ID, which the
  // entry below keeps for later edits and deletions.
  editor.m_nID = -1;
  if (editor.DoModal() != IDOK) return;
  auto* t = new SmsTemplate{editor.m_strName, editor.m_strContent, editor.m_nID};
  m_templates.push_back(t);
  m_listTemplates.AddString(t->name.GetString());
}

void dlg_msg_m::EditSelected() {
  if (!MayEdit()) return;
  int index = -1;
  CString name;
  if (!SelectedName(&index, &name)) {
    MessageBox(kMsgNoSelection);
    return;
  }
  SmsTemplate* t = FindByName(name);
  if (!t) return;
  Dlg_MsgEdit editor(this);
  editor.m_nID = t->ID;
  editor.m_strName = t->name;
  editor.m_strContent = t->content;
  // The result is not looked at: an editor closed without saving may still have found the row
  // deleted or loaded other texts, which m_bGone and m_rowAsRead tell.
  editor.DoModal();
  if (editor.m_bGone) {
    // Another program deleted it: it leaves the list.
    for (auto it = m_templates.begin(); it != m_templates.end(); ++it) {
      if (*it != t) continue;
      delete t;
      m_templates.erase(it);
      break;
    }
    m_listTemplates.DeleteString(index);
    return;
  }
  // The template as the editor last read or wrote it (the other program's
  // texts when the user loaded them and then closed the editor).
  if (editor.m_rowAsRead.Count() == 2) {
    t->name = editor.m_rowAsRead.Field(0).strValue;
    t->content = editor.m_rowAsRead.Field(1).strValue;
  }
  // The new name takes the old one's place, and stays chosen.
  m_listTemplates.InsertString(index, t->name.GetString());
  // The insertion pushed the old name down by one: with index 2, the new name stands at 2 and the
  // old one, now at 3, goes.
  m_listTemplates.DeleteString(index + 1);
  m_listTemplates.SetCurSel(index);
}

void dlg_msg_m::DeleteSelected() {
  if (!MayEdit()) return;
  int index = -1;
  CString name;
  if (!SelectedName(&index, &name)) {
    MessageBox(kMsgNoSelection);
    return;
  }
  if (MessageBox(kMsgConfirmDelete, kCaptionConfirmDelete, MB_OKCANCEL) != IDOK) return;
  for (auto it = m_templates.begin(); it != m_templates.end(); ++it) {
    if (std::strcmp((*it)->name.GetString(), name.GetString()) != 0) continue;
    if (!g_pDb) return;
    // The template as the manager read it: one the other desk changed since
    // is asked about first, one it deleted is told.
    const int id = (*it)->ID;
    // The texts come from memory, not from a fresh read, so that the deletion can compare them
    // with what the table holds now.
    RowAsRead read;
    read.Add("名称", kLabelTitle, (*it)->name);
    read.Add("内容", kLabelBody, (*it)->content);
    CString key;
    key.Format("ID=%d", id);
    DeletionAsRead deletion;
    deletion.Add(read, "短信模版", key, "短信模版“" + name + "”");
    // False means the deletion failed: the list and m_templates stay as they are, and the user may
    // try again.
    const bool stored = deletion.Run(this, [id](int) {
      if (!FormatSql(kSqlDeleteTemplate, id)) return false;
      g_pDb->Execute(g_szSql);
      return g_pDb->LastSucceeded();
    });
    if (!stored) {
      MessageBox(DbFailureMessage(g_pDb, kMsgDeleteFailed).GetString());
      return;
    }
    if (deletion.Outcome(0) != DeleteOutcome::Deleted) {
      // This frees every template and refills m_templates, so the iterator is dead afterwards and
      // the function must return at once.
      ShowTemplatesAgain();
      return;
    }
    delete *it;
    // Erasing ends the iterator's use, hence the return below instead of another turn of the loop.
    m_templates.erase(it);
    m_listTemplates.DeleteString(index);
    return;
  }
}

void dlg_msg_m::OnAddClicked() { AddTemplate(); }
void dlg_msg_m::OnEditClicked() { EditSelected(); }
void dlg_msg_m::OnDeleteClicked() { DeleteSelected(); }

// Both limits are inclusive and apply to the trimmed text. The question about lost characters
// comes last, so it is put only for a text that could otherwise go out. m_strContent is left for
// the caller.
void dlg_msg_m::OnOK() {
  m_editContent.GetWindowText(m_strContent);
  m_strContent.Trim();
  const int bytes = m_strContent.GetLength();
  if (bytes > kSmsMaxBytes) {
    MessageBox(kMsgTooLong);
    return;
  }
  if (bytes < kSmsMinBytes) {
    MessageBox(kMsgTooShort);
    return;
  }
  if (!ConfirmTextLoss(this, {{m_editContent.GetSafeHwnd(), kLabelBody}})) return;
  CDialog::OnOK();
}

void dlg_msg_m::OnCancel() { CDialog::OnCancel(); }

// ---- Dlg_MsgEdit ----

namespace {

constexpr int kTitleMaxBytes = 50;
// Holds for title and content alike, in bytes after trimming: "ab" is refused, "abc" passes, and
// two characters of two bytes each pass with 4.
constexpr int kTemplateMinBytes = 3;

constexpr const char* kMsgTitleTooShort = "模板标题过短!";
constexpr const char* kMsgBodyTooShort = "模板内容过短!";
constexpr const char* kMsgTitleTaken = "模板标题重复!";
constexpr const char* kMsgSaveFailed = "保存失败!";

constexpr const char* kSqlOpenForAdd = "select top 1 * from 短信模版";
constexpr const char* kSqlUpdate = "UPDATE 短信模版 SET 名称='%s',内容='%s' WHERE ID=%d";
// The template as the questions about another program's change name it.
constexpr const char* kWhatTemplate = "这个短信模版";

}  // namespace

// Empty because OK and Cancel reach the overrides OnOK and OnCancel through CDialog.
BEGIN_MESSAGE_MAP(Dlg_MsgEdit, CDialog)
END_MESSAGE_MAP()

Dlg_MsgEdit::Dlg_MsgEdit(CWnd* pParent) : CDialog(IDD, pParent) {}

void Dlg_MsgEdit::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btnOk);
  DDX_Control(pDX, IDC_MSGEDIT_CONTENT, m_editContent);
  DDX_Control(pDX, IDC_MSGEDIT_TITLE, m_editTitle);
  DDX_Text(pDX, IDC_MSGEDIT_TITLE, m_strTitleText);
  DDV_MaxChars(pDX, m_strTitleText, kTitleMaxBytes);
  DDX_Text(pDX, IDC_MSGEDIT_CONTENT, m_strBodyText);
  DDV_MaxChars(pDX, m_strBodyText, kSmsMaxBytes);
}

BOOL Dlg_MsgEdit::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_nID < 0) {
    m_btnOk.SetWindowText("添加");
    SetWindowText("添加短信模版");
  } else {
    m_btnOk.SetWindowText("确定");
    SetWindowText("编辑短信模版");
    m_editTitle.SetWindowText(m_strName);
    m_editContent.SetWindowText(m_strContent);
    m_rowAsRead.Clear();
    // The order is relied on elsewhere: 0 is the title and 1 the content in Store's comparison, in
    // OnOK's reload of changed fields and in EditSelected.
    m_rowAsRead.Add("名称", kLabelTitle, m_strName);
    m_rowAsRead.Add("内容", kLabelBody, m_strContent);
  }
  return TRUE;
}

// True only after a successful Commit. On false, check tells whether the row was changed or
// deleted meanwhile, m_bTitleTaken tells of a duplicate title, and what remains is a database
// failure.
bool Dlg_MsgEdit::Store(RowCheck* check) {
  // The title is checked against the stored templates under the write lock
  // that the add or the change holds: another program adding or renaming a
  // template to the same title meanwhile either comes first (and this one
  // is told the title is taken) or waits until this one is stored.
  m_bTitleTaken = false;
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen()) return false;
  CString others;
  if (m_nID >= 0) {
    CString key;
    key.Format("ID=%d", m_nID);
    const CString* written[] = {&m_strName, &m_strContent};
    *check = m_rowAsRead.ReadAndCompare(g_pDb, "短信模版", key, [&written](int index) { return written[index]; });
    if (check->state != RowState::AsRead) return false;
    // For the template with ID 7 this gives "ID<>7". Without it the template's own row would
    // count, and saving with an unchanged title would be refused as a duplicate.
    others.Format("ID<>%d", m_nID);
  }
  bool taken = false;
  if (!ReadNameTaken("短信模版", "名称", m_strName, others, &taken)) return false;
  if (taken) {
    m_bTitleTaken = true;
    return false;
  }
  if (m_nID < 0) {
    // Field names and values are paired by their position in these shared arrays, and the 2 passed
    // to AddNewRow must match the number filled here.
    std::strncpy(g_SqlFieldNames[0], "名称", kSqlFieldNameSize - 1);
    std::strncpy(g_SqlFieldNames[1], "内容", kSqlFieldNameSize - 1);
    g_SqlValues[0] = m_strName;
    g_SqlValues[1] = m_strContent;
    int id = 0;
    if (!AddNewRow(kSqlOpenForAdd, 2, &id) || id <= 0 || !transaction.Commit()) return false;
    // Set only after the commit: after a failed add the ID is still negative, so another try adds
    // the row instead of updating one that was not stored.
    m_nID = id;
    return true;
  }
  // The texts stand between quotes in the statement, so a quote within them must be escaped.
  // FormatSql leaves the statement in the shared g_szSql, so nothing may format another before it
  // runs.
  if (!FormatSql(kSqlUpdate, Escaped(m_strName).c_str(), Escaped(m_strContent).c_str(), m_nID)) return false;
  g_pDb->Execute(g_szSql);
  if (!g_pDb->LastSucceeded() || !transaction.Commit()) return false;
  // The stored texts become the new basis for comparison, and EditSelected takes them from here
  // into its list; hence only after the commit.
  m_rowAsRead.SetValue(0, m_strName);
  m_rowAsRead.SetValue(1, m_strContent);
  return true;
}

void Dlg_MsgEdit::OnOK() {
  // These members take the typed text before anything is stored, so after a refused save and a
  // cancel they hold unsaved text; EditSelected therefore relies on m_rowAsRead.
  m_editTitle.GetWindowText(m_strName);
  m_editContent.GetWindowText(m_strContent);
  // Only spaces are trimmed here, so a content may keep a line break at its end; the composer's
  // OnOK trims all white space.
  m_strName.Trim(' ');
  m_strContent.Trim(' ');
  if (m_strName.GetLength() < kTemplateMinBytes) {
    MessageBox(kMsgTitleTooShort);
    return;
  }
  if (m_strContent.GetLength() < kTemplateMinBytes) {
    MessageBox(kMsgBodyTooShort);
    return;
  }
  // Checked before the question and the save, because Store uses the connection without testing
  // it.
  if (!g_pDb) {
    MessageBox(kMsgSaveFailed);
    return;
  }
  if (!ConfirmTextLoss(this, {{m_editTitle.GetSafeHwnd(), kLabelTitle}, {m_editContent.GetSafeHwnd(), kLabelBody}}))
    return;
  const GuardedSave stored = SaveAskingAboutOthers(
      this, m_rowAsRead, kWhatTemplate, true, [this](RowCheck* check) { return Store(check); },
      [this](const RowCheck& check) {
        // Only the boxes of fields that differ are overwritten; what the user typed in the other
        // one stays.
        for (int i : check.changed) (i == 0 ? m_editTitle : m_editContent).SetWindowText(check.stored[i]);
      });
  if (stored == GuardedSave::Failed) {
    // A title check that could not run lets nothing through either.
    const CString text = m_bTitleTaken ? CString(kMsgTitleTaken) : DbFailureMessage(g_pDb, kMsgSaveFailed);
    MessageBox(text.GetString());
  }
  // Set anew at every attempt, so EditSelected sees the outcome of the last one. Unless the save
  // succeeded, this handler does not go on to close the editor.
  m_bGone = stored == GuardedSave::Deleted;
  if (stored != GuardedSave::Saved) return;
  CDialog::OnOK();
}

void Dlg_MsgEdit::OnCancel() { CDialog::OnCancel(); }
