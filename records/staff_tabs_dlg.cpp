// The staff tabs: the ten editors made once at initialisation, switching
// only shows and hides them.
#include "records/staff_tabs_dlg.h"

#include "app/page_globals.h"

namespace {

// Insets of the editors' rectangle in the client area, in pixels.
constexpr int kInsetSide = 10;
constexpr int kInsetTop = 25;
constexpr int kInsetBottom = 35;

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
  CRect area;
  GetClientRect(&area);
  area.left += kInsetSide;
  area.top += kInsetTop;
  area.right -= kInsetSide;
  area.bottom -= kInsetBottom;
  for (int i = 0; i < kStaffTabCount; ++i) {
    auto* editor = new dlg_menshi(nullptr);
    editor->m_nList = i;
    m_pEditors[i] = editor;
    editor->Create(dlg_menshi::IDD, this);
    editor->MoveWindow(&area);
    const char* caption = g_pStaffLists && g_pStaffLists[i].szCaption[0] ? g_pStaffLists[i].szCaption
                                                                         : kStaffListTables[i];
    m_tabs.InsertItem(i, caption);
  }
  m_tabs.SetCurSel(m_nCurrentTab);
  ShowCurrentTab();
  return TRUE;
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
