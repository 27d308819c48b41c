// One staff or lookup list's editor: its captions from the list, adding a
// name after the rules and deleting the selected one, table first.
#include "records/staff_list_dlg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/page_globals.h"
#include "app/sql_fits.h"
#include "app/user_rights.h"
#include "controls/list_marks.h"
#include "platform/data/sqlquote.h"
#include "records/catalogue_writes.h"

namespace {

// Room on each side of a button's caption (inside its edge).
constexpr int kCaptionRoom = 8;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_menshi, CDialog)
ON_BN_CLICKED(IDC_MENSHI_DELETE, OnDelete)
END_MESSAGE_MAP()

dlg_menshi::dlg_menshi(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_menshi::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MENSHI_GROUP, m_group);
  DDX_Control(pDX, IDC_MENSHI_DELETE, m_delete);
  DDX_Control(pDX, IDC_MENSHI_NAMES, m_names);
  DDX_Control(pDX, IDOK, m_add);
}

StaffList* dlg_menshi::List() {
  if (!g_pStaffLists || m_nList < 0 || m_nList >= kStaffListCount) return nullptr;
  return &g_pStaffLists[m_nList];
}

BOOL dlg_menshi::OnInitDialog() {
  CDialog::OnInitDialog();
  const char* caption = m_nList >= 0 && m_nList < kStaffListCount ? kStaffListTables[m_nList] : "";
  if (StaffList* list = List(); list && list->szCaption[0]) caption = list->szCaption;
  CString text;
  text.Format("(&A)添加%s", caption);
  m_add.SetWindowText(text);
  text.Format("(&D)删除%s", caption);
  m_delete.SetWindowText(text);
  text.Format("%s列表", caption);
  m_group.SetWindowText(text);
  FitButtonsToCaptions();
  if (const StaffList* list = List())
    for (int i = 0; i < list->nCount; ++i) m_names.AddString(list->strNames[i].GetString());
  Activate();
  return TRUE;
}

void dlg_menshi::FitButtonsToCaptions() {
  CButton* buttons[] = {&m_add, &m_delete};
  int needed = 0;
  {
    CClientDC dc(this);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), reinterpret_cast<HFONT>(m_add.SendMessage(WM_GETFONT)));
    for (CButton* b : buttons) {
      CString caption;
      b->GetWindowText(caption);
      CRect r(0, 0, 0, 0);
      dc.DrawText(caption, &r, DT_CALCRECT | DT_SINGLELINE);
      needed = std::max<int>(needed, r.Width() + 2 * kCaptionRoom);
    }
    ::SelectObject(dc.GetSafeHdc(), old);
  }
  CRect client;
  GetClientRect(&client);
  int right = 0, margin = client.right;
  for (CButton* b : buttons) {
    CRect r;
    b->GetWindowRect(&r);
    ScreenToClient(&r);
    margin = std::min<int>(margin, client.right - r.right);
    if (r.Width() < needed)
      b->SetWindowPos(nullptr, 0, 0, needed, r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    right = std::max<int>(right, r.left + std::max<int>(r.Width(), needed));
  }
  // The template's margin right of the buttons is kept.
  const int grow = right + std::max(margin, 0) - client.right;
  if (grow > 0) {
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width() + grow, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void dlg_menshi::OnCancel() {
  // The editor's own Cancel is hidden, so its IDCANCEL comes from Esc in one
  // of its controls: the dialog holding the editor gets it as from its own.
  if (CWnd* host = GetParent()) host->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

void dlg_menshi::Activate() {
  SetActiveWindow();
  SetFocus();
}

const char* dlg_menshi::CheckName(const CString& name, const StaffList& list) {
  if (name.Find('|') >= 0) return "添加失败，名字不能包含 |";
  if (name.GetLength() > kMaxStaffNameBytes) return "添加失败，名字过长!";
  if (name.GetLength() < kMinStaffNameBytes) return "添加失败，名字过短!";
  for (int i = 0; i < list.nCount; ++i)
    if (std::strcmp(list.strNames[i].GetString(), name.GetString()) == 0) return "添加失败，名字重复!";
  return nullptr;
}

void dlg_menshi::OnAdd() {
  StaffList* list = List();
  if (!CanEditCustomers(&g_dwRights)) {
    MessageBox("添加失败，没有编辑权限!");
    Activate();
    return;
  }
  if (!list) return;
  if (list->nCount >= kStaffListCapacity) {
    MessageBox("添加失败，人员上限!");
    Activate();
    return;
  }
  CString title, prompt, name;
  title.Format("添加%s", list->szCaption);
  prompt.Format("%s:", list->szCaption);
  if (AskName(this, title, prompt, "(&A)添加", &name)) {
    if (const char* refusal = CheckName(name, *list)) {
      MessageBox(refusal);
    } else if (SqlFits(FormatSql("select top 1 * from %s", kStaffListTables[m_nList]))) {
      // The table from the fixed list, never from a text of the record.
      const CString selectTop = g_szSql;
      // Checked against the stored names and added under one write lock:
      // another program may have added the name, or the last name the
      // table has room for, since the list was read.
      bool taken = false, full = false, stored = false;
      {
        CDbTransaction transaction(g_pDb);
        int count = 0;
        const bool nameFree = transaction.IsOpen() &&
                              ReadNameTaken(kStaffListTables[m_nList], "名字", name, CString(), &taken) &&
                              !taken && ReadRowCount(kStaffListTables[m_nList], CString(), &count);
        full = nameFree && count >= kStaffListCapacity;
        if (nameFree && !full) {
          std::strcpy(g_SqlFieldNames[0], "名字");
          g_SqlValues[0] = name;
          int id = 0;
          stored = AddNewRow(selectTop, 1, &id) && transaction.Commit();
        }
      }
      if (taken || stored) {
        // Another program's name is stored too: the list shows it.
        list->strNames[list->nCount++] = name;
        m_names.AddString(name.GetString());
      }
      if (full) ShowListAgain();
      if (taken)
        MessageBox("添加失败，名字重复!");
      else if (full)
        MessageBox("添加失败，人员上限!");
      else if (!stored)
        MessageBox(WriteFailedMessage());
    }
  }
  Activate();
  Invalidate();
}

void dlg_menshi::ShowListAgain() {
  if (StaffList* list = List()) LoadStaffList(list, m_nList);
  // The chosen name stays chosen, the names in view in view.
  const ListBoxMarks marks = ListBoxMarks::Read(m_names);
  m_names.ResetContent();
  if (const StaffList* list = List())
    for (int i = 0; i < list->nCount; ++i) m_names.AddString(list->strNames[i].GetString());
  marks.PutBack(m_names);
}

void dlg_menshi::OnDelete() {
  StaffList* list = List();
  if (!CanEditCustomers(&g_dwRights)) {
    MessageBox("删除失败，没有编辑权限!");
  } else if (m_names.GetCurSel() < 0) {
    MessageBox("没有选择记录!");
  } else if (list && MessageBox("确认删除吗？", "等待您的确认", MB_YESNO) == IDYES) {
    const int item = m_names.GetCurSel();
    CString name;
    m_names.GetText(item, name);
    // Every row of the name goes; one the other desk deleted since the
    // list read it is told, and the list shows the names as stored.
    const CString table = kStaffListTables[m_nList];
    const CString key = "名字=" + CString(platform::data::SqlQuote(name.GetString()).c_str());
    // A statement that does not fit tells the user and deletes nothing.
    if (!SqlFits(FormatSql("delete from %s where %s", table.GetString(), key.GetString()))) {
      Activate();
      return;
    }
    RowAsRead asRead;
    asRead.Add("名字", "名字", name);
    const CatalogueDelete result = DeleteCatalogueRow(
        this, asRead, [table, key](const RowAsRead& row) { return row.ReadAndCompare(g_pDb, table.GetString(), key); },
        "“" + name + "”", [table, key] {
          if (!FormatSql("delete from %s where %s", table.GetString(), key.GetString())) return false;
          g_pDb->Execute(g_szSql);
          return LastWriteSucceeded();
        });
    if (result == CatalogueDelete::Failed) {
      MessageBox(WriteFailedMessage());
    } else if (result == CatalogueDelete::Elsewhere) {
      ShowListAgain();
    } else {
      for (int i = 0; i < list->nCount; ++i) {
        if (list->strNames[i] != name) continue;
        for (int k = i; k + 1 < list->nCount; ++k) list->strNames[k] = list->strNames[k + 1];
        list->strNames[--list->nCount].Empty();
        break;
      }
      m_names.DeleteString(item);
    }
  }
  Activate();
}
