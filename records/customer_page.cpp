#include "records/customer_page.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "app/app_api.h"
#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/package_store.h"
#include "app/page_globals.h"
#include "controls/list_helpers.h"
#include "records/staff_lists.h"

namespace {

constexpr UINT_PTR kFirstLoadTimer = 0;
constexpr UINT kFirstLoadMs = 500;
constexpr UINT_PTR kFadeTimer = 1;
constexpr UINT kFadeMs = 100;
constexpr BYTE kOpaque = 255;

// Heights of the lower pane, the totals line and the tab strip.
constexpr int kPaneHeight = 100;
constexpr int kBarHeight = 20;

// The totals line's colours.
constexpr Gdiplus::ARGB kTotalsLeft = 0xFFE8DFD0;
constexpr Gdiplus::ARGB kTotalsRight = 0xFFE8E8E8;
constexpr COLORREF kTotalsText = RGB(56, 0, 0);

// The money columns the totals line sums, in the order it shows them.
struct MoneyColumn {
  const char* field;
  const char* piece;
};
constexpr MoneyColumn kMoneyColumns[] = {
    {"订金", "      已付款总额:%d"},
    {"套系金额", "      套系金总额:%d"},
    {"后期经额", "      后期总额:%d"},
    {"前后期总额", "      前后期总额:%d"},
};

// atoi's value, kept within 32 bits.
int LeadingNumber(const char* text) {
  long v = std::strtol(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

BEGIN_MESSAGE_MAP(dlg_clientdata, CDialog)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SHOWWINDOW()
ON_WM_TIMER()
ON_NOTIFY(LVN_COLUMNCLICK, IDC_CLIENTDATA_LIST, OnColumnClick)
END_MESSAGE_MAP()

dlg_clientdata::dlg_clientdata(CWnd* pParent) : CDialog(IDD, pParent) {
  g_pPackageStore = new CPackageStore;
}

dlg_clientdata::~dlg_clientdata() {
  delete g_pPackageStore;
  g_pPackageStore = nullptr;
  // The lower panes are deleted here once they are created.
  if (g_pCustomerList == &m_list) g_pCustomerList = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

void dlg_clientdata::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CLIENTDATA_LIST, m_list);
  DDX_Control(pDX, IDC_CLIENTDATA_TABS, m_tabs);
  DDX_Control(pDX, IDC_CLIENTDATA_TOTALS, m_totals);
}

BOOL dlg_clientdata::OnInitDialog() {
  CDialog::OnInitDialog();

  // The staff and lookup lists and the packages, which the record dialogs
  // and the list editors read from now on.
  if (g_pStaffLists)
    for (int i = 0; i < kStaffListCount; ++i) LoadStaffList(&g_pStaffLists[i], i);
  if (g_pPackageStore) g_pPackageStore->Load();

  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  SetTimer(kFirstLoadTimer, kFirstLoadMs, nullptr);
  g_pCustomerList = &m_list;
  // The fade-in needs a layered window; the template leaves the style clear.
  ModifyStyleEx(0, WS_EX_LAYERED);
  m_list.SetFont(&g_Font12);

  m_totals.SetColors(kTotalsLeft, kTotalsRight, kTotalsText);
  m_totals.SetFont(&g_Font12);
  return TRUE;
}

void dlg_clientdata::OnOK() {}
void dlg_clientdata::OnCancel() {}

// ---- layout and painting ----

void dlg_clientdata::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  LayoutControls();
}

// The page itself shows nothing: its controls cover it. The first paint
// tells that the page has its final size.
void dlg_clientdata::OnPaint() {
  CPaintDC dc(this);
  if (m_nPainted) return;
  m_nPainted = 1;
  LayoutControls();
}

void dlg_clientdata::LayoutControls() {
  if (!m_nPainted || !m_list.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  const int b = client.bottom;
  m_list.MoveWindow(client.left, client.top, w, b - kPaneHeight - kBarHeight - client.top);
  m_totals.MoveWindow(client.left, b - kPaneHeight - kBarHeight, w, kBarHeight);
  m_tabs.MoveWindow(client.left, b - kBarHeight, w, kBarHeight);
  // The lower panes go to (left + 10, b - 98), w - 20 by 73, once they exist.
}

// ---- first load and fade-in ----

void dlg_clientdata::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  m_nFadeAlpha = 0;
  SetTimer(kFadeTimer, kFadeMs, nullptr);
}

void dlg_clientdata::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kFirstLoadTimer) {
    KillTimer(kFirstLoadTimer);
    ReloadCustomerPage();
  } else if (nIDEvent == kFadeTimer) {
    const BYTE before = m_nFadeAlpha;
    FadeInStep(m_hWnd, &m_nFadeAlpha);
    // Without layered windows the step changes nothing: stop as well.
    if (m_nFadeAlpha >= kOpaque || m_nFadeAlpha == before) KillTimer(kFadeTimer);
  }
  CDialog::OnTimer(nIDEvent);
}

// ---- the list ----

void dlg_clientdata::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* click = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  SortListByColumn(&m_list, &m_bSortAscending, &m_nLastSortColumn, click->iSubItem, true);
  *pResult = 0;
}

int dlg_clientdata::SumColumn(int column) {
  unsigned sum = 0;  // wraps like the 32-bit sum it is
  for (int r = 0, n = m_list.GetItemCount(); r < n; ++r)
    sum += static_cast<unsigned>(LeadingNumber(m_list.GetItemText(r, column).GetString()));
  return static_cast<int>(sum);
}

void dlg_clientdata::UpdateTotals() {
  if (!m_totals.GetSafeHwnd()) return;
  CString text;
  text.Format("记录总数:%d", m_list.GetItemCount());

  // The list's columns are the shown entries in table order, the key first.
  int columnOf[std::size(kMoneyColumns)];
  for (int& c : columnOf) c = -1;
  int column = 0;
  for (int i = 0; i < kColCustomerCount; ++i) {
    if (!g_ColCustomer[i].bShown) continue;
    for (size_t k = 0; k < std::size(kMoneyColumns); ++k)
      if (std::strcmp(g_ColCustomer[i].szField, kMoneyColumns[k].field) == 0) columnOf[k] = column;
    ++column;
  }
  for (size_t k = 0; k < std::size(kMoneyColumns); ++k) {
    if (columnOf[k] < 0) continue;
    CString piece;
    piece.Format(kMoneyColumns[k].piece, SumColumn(columnOf[k]));
    text += piece;
  }
  m_totals.SetText(text);
}
