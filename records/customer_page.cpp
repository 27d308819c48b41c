#include "records/customer_page.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "app/app_api.h"
#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/package_store.h"
#include "app/page_globals.h"
#include "app/program_paths.h"
#include "contact/follow_up_coverage.h"
#include "controls/list_helpers.h"
#include "platform/base/codepage.h"
#include "records/customer_search.h"
#include "records/daily_reminders.h"
#include "records/staff_lists.h"

namespace {

constexpr UINT_PTR kFirstLoadTimer = 0;
// The newest records come in at the first timer tick after the page is
// made, unless the owner loaded them before (LoadFirstRecords): not half a
// second later.
constexpr UINT kFirstLoadMs = USER_TIMER_MINIMUM;
constexpr UINT_PTR kFadeTimer = 1;
constexpr UINT kFadeMs = 100;
constexpr BYTE kOpaque = 255;

// Heights of the lower pane, the totals line and the tab strip. The pane
// shows the record search's two groups with both date radios stacked in
// them.
constexpr int kPaneHeight = 111;
constexpr int kBarHeight = 20;

// The strip's skin, beside the program, and where its pieces lie in the
// face image (x, y, width, height).
constexpr const char* kStripFace = "skins\\DownTabFace.png";
constexpr const char* kStripIcons = "skins\\IcoList.png";
DownTabLayout StripLayout() {
  DownTabLayout l;
  l.rcBackground = Gdiplus::Rect(60, 0, 1, 20);
  l.rcNormalLeft = Gdiplus::Rect(0, 0, 2, 18);
  l.rcNormalMiddle = Gdiplus::Rect(3, 0, 1, 18);
  l.rcNormalRight = Gdiplus::Rect(5, 0, 14, 18);
  l.rcCurrentLeft = Gdiplus::Rect(20, 0, 2, 18);
  l.rcCurrentMiddle = Gdiplus::Rect(23, 0, 1, 18);
  l.rcCurrentRight = Gdiplus::Rect(25, 0, 14, 18);
  l.rcHotLeft = Gdiplus::Rect(40, 0, 2, 18);
  l.rcHotMiddle = Gdiplus::Rect(43, 0, 1, 18);
  l.rcHotRight = Gdiplus::Rect(45, 0, 14, 18);
  l.nTextX = 10;
  l.nTextY = 2;
  l.nOverlap = 8;
  l.nIconWidth = 16;
  l.nIconHeight = 16;
  l.nFirstX = 5;
  return l;
}

// The strip's tabs, each over its lower pane.
enum StripTab { kTabReminders = 0, kTabSearch = 1, kTabFollowUpCoverage = 2 };
struct StripItem {
  const char16_t* caption;
  int width;
};
constexpr StripItem kStripItems[] = {
    {u"每日提醒", 90},
    {u"资料查询", 90},
    {u"电话回访情况查询", 140},
};

// The lower panes lie 10 pixels in from the sides, 2 below the totals line.
constexpr int kPaneInset = 10;
constexpr int kPaneTopGap = 2;
constexpr int kPaneShortfall = 27;

// The totals line's colours.
constexpr Gdiplus::ARGB kTotalsLeft = 0xFFE8DFD0;
constexpr Gdiplus::ARGB kTotalsRight = 0xFFE8E8E8;
constexpr COLORREF kTotalsText = RGB(56, 0, 0);

// The totals line: the number of rows, then the money columns it sums, in
// the order it shows them.
constexpr const char* kTotalsCount = "记录总数:%d";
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
ON_NOTIFY(NM_RCLICK, IDC_CLIENTDATA_LIST, OnListRightClick)
ON_WM_CONTEXTMENU()
ON_NOTIFY(NM_DBLCLK, IDC_CLIENTDATA_LIST, OnListDoubleClick)
ON_MESSAGE(kDownTabChanged, OnTabChanged)
END_MESSAGE_MAP()

dlg_clientdata::dlg_clientdata(CWnd* pParent) : CDialog(IDD, pParent) {
  g_pPackageStore = new CPackageStore;
}

dlg_clientdata::~dlg_clientdata() {
  delete g_pPackageStore;
  g_pPackageStore = nullptr;
  delete m_pSearchPane;
  m_pSearchPane = nullptr;
  delete m_pFollowUpPane;
  m_pFollowUpPane = nullptr;
  delete m_pRemindersPane;
  m_pRemindersPane = nullptr;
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
  SetUpStrip();
  CreatePanes();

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

void dlg_clientdata::SetUpStrip() {
  const CStringW face(ProgramPath(kStripFace));
  const CStringW icons(ProgramPath(kStripIcons));
  m_tabs.SetSkin(face.GetString(), StripLayout(), icons.GetString());
  for (int i = 0; i < static_cast<int>(std::size(kStripItems)); ++i)
    m_tabs.AddItem(kStripItems[i].caption, kStripItems[i].width, i, i);
}

// Each pane is a hidden child of the page until its tab shows it.
void dlg_clientdata::CreatePanes() {
  m_pSearchPane = new dlg_listfindok;
  m_pSearchPane->Create(dlg_listfindok::IDD, this);
  m_pFollowUpPane = new dlg_listcallfind;
  m_pFollowUpPane->Create(dlg_listcallfind::IDD, this);
  m_pRemindersPane = new dlg_meiritixing;
  m_pRemindersPane->Create(dlg_meiritixing::IDD, this);
  for (CWnd* pane : {static_cast<CWnd*>(m_pSearchPane), static_cast<CWnd*>(m_pFollowUpPane),
                     static_cast<CWnd*>(m_pRemindersPane)})
    if (pane->GetSafeHwnd()) pane->ShowWindow(SW_HIDE);
}

// ---- layout and painting ----

void dlg_clientdata::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  LayoutControls();
}

// The page itself shows nothing: its controls cover it. The first paint
// tells that the page has its final size; the controls are placed before
// it begins, so that what their moves invalidate is painted with it.
void dlg_clientdata::OnPaint() {
  if (!m_nPainted) {
    m_nPainted = 1;
    LayoutControls();
  }
  CPaintDC dc(this);
}

void dlg_clientdata::LayoutControls() {
  if (!m_nPainted || !m_list.GetSafeHwnd()) return;

  // The current tab's pane alone; the reminders recount when they show.
  const int tab = m_tabs.m_nCurrent;
  if (tab == kTabReminders && m_pRemindersPane) m_pRemindersPane->RefreshSummary();
  const std::pair<CWnd*, int> panes[] = {
      {m_pRemindersPane, kTabReminders}, {m_pSearchPane, kTabSearch}, {m_pFollowUpPane, kTabFollowUpCoverage}};
  for (const auto& [pane, paneTab] : panes)
    if (pane && pane->GetSafeHwnd()) pane->ShowWindow(paneTab == tab ? SW_SHOW : SW_HIDE);

  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  const int b = client.bottom;
  m_list.MoveWindow(client.left, client.top, w, b - kPaneHeight - kBarHeight - client.top);
  m_totals.MoveWindow(client.left, b - kPaneHeight - kBarHeight, w, kBarHeight);
  m_tabs.MoveWindow(client.left, b - kBarHeight, w, kBarHeight);
  for (const auto& pane : panes)
    if (pane.first && pane.first->GetSafeHwnd())
      pane.first->MoveWindow(client.left + kPaneInset, b - kPaneHeight + kPaneTopGap, w - 2 * kPaneInset,
                             kPaneHeight - kPaneShortfall);
}

LRESULT dlg_clientdata::OnTabChanged(WPARAM, LPARAM) {
  LayoutControls();
  return 1;
}

// ---- first load and fade-in ----

void dlg_clientdata::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow || m_bCannotFade) return;
  m_nFadeAlpha = 0;
  SetTimer(kFadeTimer, kFadeMs, nullptr);
}

void dlg_clientdata::LoadFirstRecords() {
  if (m_bFirstLoadDone) return;
  m_bFirstLoadDone = true;
  if (GetSafeHwnd()) KillTimer(kFirstLoadTimer);
  LoadCustomerPageFirstTime();
}

void dlg_clientdata::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kFirstLoadTimer) {
    LoadFirstRecords();
  } else if (nIDEvent == kFadeTimer) {
    m_bCannotFade = !FadeInStep(m_hWnd, &m_nFadeAlpha);
    // Without layered windows the step changes nothing: stop as well.
    if (m_nFadeAlpha >= kOpaque || m_bCannotFade) KillTimer(kFadeTimer);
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

std::vector<CString> dlg_clientdata::FixedTexts() {
  std::vector<CString> texts;
  for (const StripItem& item : kStripItems) texts.emplace_back(platform::Utf16ToGbk(item.caption).c_str());
  texts.emplace_back(kTotalsCount);
  for (const MoneyColumn& money : kMoneyColumns) texts.emplace_back(money.piece);
  return texts;
}

void dlg_clientdata::UpdateTotals() {
  if (!m_totals.GetSafeHwnd()) return;
  CString text;
  text.Format(kTotalsCount, m_list.GetItemCount());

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
