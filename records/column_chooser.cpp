/*
 * Builds one check box per offered entry of g_ColCustomer at run time and keeps the user's choice
 * in the boxes alone until OK. The three buttons only change ticks; OnOK copies them into the
 * bShown flags and then makes the print list drop its columns. Closing the dialog any other way
 * therefore leaves the shared table as it was.
 */
#include "records/column_chooser.h"

#include "app/frame/main_panel.h"
#include "app/list_loaders.h"
#include "reports/print_list.h"

namespace {

constexpr int kBoxLeft = 10;
constexpr int kBoxTop = 10;
constexpr int kBoxWidth = 100;
constexpr int kBoxHeight = 15;
constexpr int kBoxStepX = 110;
constexpr int kBoxStepY = 25;
constexpr int kBoxesPerRow = 4;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_showset, CDialog)
ON_BN_CLICKED(IDC_SHOWSET_EARLY, OnEarlyOnly)
ON_BN_CLICKED(IDC_SHOWSET_LATER, OnLaterOnly)
ON_BN_CLICKED(IDC_SHOWSET_ALL, OnAll)
END_MESSAGE_MAP()

dlg_showset::dlg_showset(CWnd* pParent) : CDialog(IDD, pParent) {}

// The dialog owns the buttons it allocated; entries never created are null, which delete accepts.
dlg_showset::~dlg_showset() {
  for (CButton*& box : m_pBoxes) {
    delete box;
    box = nullptr;
  }
}

// Entry 9 is the sixth box (n = 5): column 1, row 1, so left is 10 + 110 = 120 and top is 10 + 25
// = 35.
CRect dlg_showset::BoxRect(int entry) {
  const int n = entry - kShowSetFirstEntry;
  const int left = kBoxLeft + (n % kBoxesPerRow) * kBoxStepX;
  const int top = kBoxTop + (n / kBoxesPerRow) * kBoxStepY;
  return CRect(left, top, left + kBoxWidth, top + kBoxHeight);
}

BOOL dlg_showset::OnInitDialog() {
  CDialog::OnInitDialog();
  CFont* font = GetFont();
  for (int i = kShowSetFirstEntry; i < kColCustomerCount; ++i) {
    auto* box = new CButton;
    m_pBoxes[i] = box;
    // A box whose window could not be created stays in the array for the destructor. The
    // GetSafeHwnd tests elsewhere skip it, so its column keeps its flag.
    if (!box->Create(g_ColCustomer[i].szCaption, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, BoxRect(i), this,
                     kShowSetBoxIdBase + i))
      continue;
    if (font) box->SetFont(font);
    box->SetCheck(g_ColCustomer[i].bShown ? BST_CHECKED : BST_UNCHECKED);
  }
  return TRUE;
}

template <typename Rule>
void dlg_showset::TickBoxes(Rule tick) {
  for (int i = kShowSetFirstEntry; i < kColCustomerCount; ++i)
    if (m_pBoxes[i] && m_pBoxes[i]->GetSafeHwnd()) m_pBoxes[i]->SetCheck(tick(i) ? BST_CHECKED : BST_UNCHECKED);
}

void dlg_showset::OnEarlyOnly() {
  // OnLaterOnly uses the opposite test, so each box is ticked by exactly one of the two buttons.
  TickBoxes([](int i) { return g_ColCustomer[i].bEarlyStage != 0; });
}

void dlg_showset::OnLaterOnly() {
  TickBoxes([](int i) { return g_ColCustomer[i].bEarlyStage == 0; });
}

void dlg_showset::OnAll() {
  TickBoxes([](int) { return true; });
}

void dlg_showset::OnOK() {
  // The flags are stored before DetachColumns, so a rebuild can only see the new choice.
  for (int i = kShowSetFirstEntry; i < kColCustomerCount; ++i)
    if (m_pBoxes[i] && m_pBoxes[i]->GetSafeHwnd())
      g_ColCustomer[i].bShown = m_pBoxes[i]->GetCheck() == BST_CHECKED ? 1 : 0;
  // The print list rebuilds its columns from the new flags at its next use.
  if (dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr())
    if (panel->m_pPrintList && panel->m_pPrintList->GetSafeHwnd()) panel->m_pPrintList->DetachColumns();
  CDialog::OnOK();
}

bool RunColumnChooser() {
  dlg_showset dlg;
  return dlg.DoModal() == IDOK;
}

void ChooseCustomerColumns() {
  RunColumnChooser();
  ReloadCustomerPage();
}
