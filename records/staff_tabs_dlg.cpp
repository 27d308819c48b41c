// The staff tabs: the ten editors made once at initialisation, switching
// only shows and hides them. Lists whose read failed are read again first;
// when one still cannot be read the dialog says so and closes.
#include "records/staff_tabs_dlg.h"

#include <algorithm>

#include "app/page_globals.h"
#include "records/catalogue_writes.h"

namespace {

// Insets of the editors' rectangle in the client area, in pixels.
constexpr int kInsetSide = 10;
constexpr int kInsetTop = 25;
constexpr int kInsetBottom = 35;
// Room kept right of the last tab.
constexpr int kTabsRoom = 4;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_bumenmain, CDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_BUMENMAIN_TABS, OnTabChanged)
END_MESSAGE_MAP()

dlg_bumenmain::dlg_bumenmain(CWnd* pParent) : CDialog(IDD, pParent) {}

dlg_bumenmain::~dlg_bumenmain() {
  for (dlg_menshi*& editor : m_pEditors) {
    delete editor;
    editor = nullptr;
  }
}

void dlg_bumenmain::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_BUMENMAIN_TABS, m_tabs);
}

BOOL dlg_bumenmain::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!FollowStaffLists(g_pStaffLists, 0, kStaffTabCount - 1)) {
    MessageBox(ReadFailedMessage().GetString());
    EndDialog(IDCANCEL);
    return TRUE;
  }
  for (int i = 0; i < kStaffTabCount; ++i) {
    auto* editor = new dlg_menshi(nullptr);
    editor->m_nList = i;
    m_pEditors[i] = editor;
    editor->Create(dlg_menshi::IDD, this);
    const char* caption = g_pStaffLists && g_pStaffLists[i].szCaption[0] ? g_pStaffLists[i].szCaption
                                                                         : kStaffListTables[i];
    m_tabs.InsertItem(i, caption);
  }
  const CRect area = EditorArea();
  for (dlg_menshi* editor : m_pEditors)
    if (editor->GetSafeHwnd()) editor->MoveWindow(&area);
  m_tabs.SetCurSel(m_nCurrentTab);
  ShowCurrentTab();
  return TRUE;
}

// The client area less its insets, kept below the tab rows and inside the
// tab control's frame so that the editor covers no caption and no edge; the
// dialog and its tab control grow first when the tabs' captions or an
// editor, as its template makes it, would not fit.
CRect dlg_bumenmain::EditorArea() {
  CRect editor(0, 0, 0, 0);
  if (m_pEditors[0] && m_pEditors[0]->GetSafeHwnd()) m_pEditors[0]->GetWindowRect(&editor);
  CRect lastTab(0, 0, 0, 0), tabs;
  if (m_tabs.GetItemCount() > 0) m_tabs.GetItemRect(m_tabs.GetItemCount() - 1, &lastTab);
  m_tabs.GetClientRect(&tabs);
  CRect area = InsetArea();
  const int wider = std::max<int>(editor.Width() - area.Width(), lastTab.right + kTabsRoom - tabs.Width());
  const int taller = editor.Height() - area.Height();
  if (wider > 0 || taller > 0) {
    const CSize grow(std::max(wider, 0), std::max(taller, 0));
    m_tabs.GetWindowRect(&tabs);
    m_tabs.SetWindowPos(nullptr, 0, 0, tabs.Width() + grow.cx, tabs.Height() + grow.cy,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width() + grow.cx, window.Height() + grow.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    area = InsetArea();
  }
  return area;
}

CRect dlg_bumenmain::InsetArea() {
  CRect area;
  GetClientRect(&area);
  area.left += kInsetSide;
  area.top += kInsetTop;
  area.right -= kInsetSide;
  area.bottom -= kInsetBottom;
  // Below the tab rows, whatever height the font gives them.
  CRect body;
  m_tabs.GetWindowRect(&body);
  ScreenToClient(&body);
  m_tabs.AdjustRect(FALSE, &body);
  if (body.top > area.top) {
    area.bottom += body.top - area.top;
    area.top = body.top;
  }
  // Inside the tab control's frame, which the editor would paint over.
  area.left = std::max(area.left, body.left);
  area.right = std::min(area.right, body.right);
  area.bottom = std::min(area.bottom, body.bottom);
  return area;
}

void dlg_bumenmain::ShowCurrentTab() {
  for (int i = 0; i < kStaffTabCount; ++i) {
    dlg_menshi* editor = m_pEditors[i];
    if (!editor || !editor->GetSafeHwnd()) continue;
    if (i != m_nCurrentTab) {
      editor->ShowWindow(SW_HIDE);
      continue;
    }
    editor->ShowWindow(SW_SHOW);
    editor->SetActiveWindow();
    editor->SetFocus();
  }
}

void dlg_bumenmain::OnTabChanged(NMHDR*, LRESULT* pResult) {
  m_nCurrentTab = m_tabs.GetCurSel();
  ShowCurrentTab();
  *pResult = 0;
}
