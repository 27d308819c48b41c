#include "app/frame/main_panel.h"

#include "app/card_levels.h"
#include "app/db_manager.h"
#include "app/frame/main_panel_internal.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "cards/card_page.h"
#include "cards/card_reader.h"
#include "contact/follow_up_page.h"
#include "contact/lead_page.h"
#include "contact/sms_compose_page.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_window.h"
#include "controls/progress_dlg.h"
#include "controls/running_work.h"
#include "platform/kernel/cmdline.h"
#include "records/customer_page.h"
#include "records/daily_reminders.h"
#include "reports/individual_results_page.h"
#include "reports/print_list.h"
#include "reports/source_analysis_page.h"
#include "reports/staff_comparison_page.h"

using namespace main_panel;

namespace {

constexpr const char* kOpeningPage = "正在打开页面";

// The tabs' captions, in tab order.
constexpr const char* kTabCaptions[dlg_main::kTabCount] = {
    "客户资料", "会员卡", "电话回访记录", "准顾客", "员工比拼", "个人业绩", "客户来源分析",
};

// Creates a page without parent, then modeless on the panel; hidden unless
// `visible`. A page that cannot be created is still kept: its window is
// simply missing, as every user of the pages allows.
template <class Page>
Page* CreatePage(CWnd* panel, bool visible) {
  Page* page = new Page(nullptr);
  if (page->Create(Page::IDD, panel) && !visible) page->ShowWindow(SW_HIDE);
  return page;
}

// Makes the window of a page made without one, hidden.
template <class Page>
void MakeWindowOf(Page* page, CWnd* panel) {
  if (page && !page->GetSafeHwnd() && page->Create(Page::IDD, panel)) page->ShowWindow(SW_HIDE);
}

template <class Page>
void DeletePage(Page*& page) {
  delete page;
  page = nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(dlg_main, CDialog)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_MESSAGE(kTrayCallback, OnTrayNotify)
ON_WM_TIMER()
ON_NOTIFY(TCN_SELCHANGE, IDC_MAIN_TABS, OnTabSelChange)
ON_BN_CLICKED(IDC_MAIN_READER, OnReaderCheck)
ON_BN_CLICKED(IDC_MAIN_GATEWAY, OnGatewayCheck)
// Enter, Esc and the new-SMS button leave the panel alone.
ON_BN_CLICKED(IDOK, OnNothing)
ON_BN_CLICKED(IDCANCEL, OnNothing)
ON_BN_CLICKED(IDC_MAIN_NEW_SMS, OnNothing)
ON_COMMAND(kUnusedCommand, OnNothing)
END_MESSAGE_MAP()

dlg_main::dlg_main(CWnd* pParent) : CDialog(IDD, pParent) {
  m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(kAppIconId) : ::LoadIconA(AfxGetResourceHandle(),
                                                                           MAKEINTRESOURCEA(kAppIconId));
}

dlg_main::~dlg_main() {
  DeletePages();
  delete g_pSmsGateway;
  g_pSmsGateway = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

// The queue window goes first: its worker thread and its own connection
// stop before anything else goes.
void dlg_main::DeletePages() {
  DeletePage(m_pQueueWindow);
  DeletePage(m_pCustomers);
  DeletePage(m_pCards);
  DeletePage(m_pStaffComparison);
  DeletePage(m_pIndividualResults);
  DeletePage(m_pProspects);
  DeletePage(m_pSourceAnalysis);
  DeletePage(m_pFollowUps);
  DeletePage(m_pPrintList);
  DeletePage(m_pComposePage);
}

void dlg_main::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MAIN_NEW_SMS, m_btnNewSms);
  DDX_Control(pDX, IDC_MAIN_BANNER, m_banner);
  DDX_Control(pDX, IDC_MAIN_FLASH, m_movie);
  DDX_Control(pDX, IDC_MAIN_TABS, m_tabs);
  DDX_Control(pDX, IDC_MAIN_READER, m_chkReader);
  DDX_Control(pDX, IDC_MAIN_GATEWAY, m_chkGateway);
  DDX_Control(pDX, IDC_MAIN_BALANCE, m_balance);
}

BOOL dlg_main::OnInitDialog() {
  CDialog::OnInitDialog();
  // The panel's own painting (its background, the status texts) stays off
  // the banner and the controls.
  ModifyStyle(0, WS_CLIPCHILDREN);
  m_chkGateway.ShowWindow(SW_HIDE);
  m_chkReader.SetCheck(g_CardReader.m_hDevice > 0 ? BST_CHECKED : BST_UNCHECKED);
  CreateProgressWindow(this);
  CreatePages();
  InsertTabs();
  AddTrayIcon();
  CheckCardPoints();
  // The customer page's first frame on screen shows its records.
  if (m_pCustomers && m_pCustomers->GetSafeHwnd()) m_pCustomers->LoadFirstRecords();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  StartBanner();
  SetTimer(kCardTimerId, kCardTimerMs, nullptr);
  return TRUE;
}

void dlg_main::CreatePages() {
  m_pCustomers = CreatePage<dlg_clientdata>(this, true);
  m_pFollowUps = CreatePage<dlg_dianhuahuifang>(this, false);
  // The card page and the statistics pages are the costly ones to make
  // (their controls, charts and search strip, laid out again at every
  // size): only their objects now, their windows when their tab is first
  // shown (MakePageWindow), so that the login makes what it shows.
  m_pStaffComparison = new Dlg_YuanGongYeJi(nullptr);
  m_pIndividualResults = new dlg_YingLouYeJi(nullptr);
  m_pSourceAnalysis = new dlg_laiyuanfenxi(nullptr);
  m_pProspects = CreatePage<dlg_zhun_gu_ke>(this, false);
  m_pCards = new dlg_kawnd(nullptr);
  m_pComposePage = CreatePage<dlg_msgsend>(this, false);
  m_pPrintList = CreatePage<dlg_printdata>(this, false);
  // The queue window takes no parent at construction; the panel owns it. It
  // stays hidden: its lists are filled when first needed.
  m_pQueueWindow = new dlg_ShortMsgDengDai;
  m_pQueueWindow->m_bFillListsWhenNeeded = true;
  if (m_pQueueWindow->Create(dlg_ShortMsgDengDai::IDD, this)) m_pQueueWindow->ShowWindow(SW_HIDE);
}

const char* dlg_main::TabCaption(int tab) { return tab >= 0 && tab < kTabCount ? kTabCaptions[tab] : ""; }

void dlg_main::InsertTabs() {
  for (int tab = 0; tab < kTabCount; ++tab) m_tabs.InsertItem(TCIF_TEXT | TCIF_IMAGE, tab, kTabCaptions[tab], 0, 0);
}

// An interrupted or never finished recomputation of the cards' points
// (重新计算积分 not "0") is done again before the panel shows.
void dlg_main::CheckCardPoints() {
  if (!g_pDb) return;
  g_pDb->Query("select * from dbset where 变量名='重新计算积分' and 值='0'");
  if (g_pDb->GetRecordCount() > 0) return;
  // A missing key is added, so that the finished recomputation can mark it
  // done and the next start does not run it again.
  g_pDb->Query("select * from dbset where 变量名='重新计算积分'");
  if (g_pDb->GetRecordCount() <= 0) g_pDb->Execute("insert into dbset (变量名,值) values ('重新计算积分','1')");
  RecalculateAllCardPoints();
}

// The movie plays nothing visible: it is given its address, started and
// hidden at once.
void dlg_main::StartBanner() {
  char folder[kProgramFolderBytes] = {};
  CDbManager::FolderOfCommandLine(::GetCommandLineA(), folder, sizeof folder);
  CString address;
  address.Format("%s%s%s%s", folder, kBannerMovieFile, kBannerMovieQuery, kBannerMovieVendor);
  if (!m_movie.GetSafeHwnd()) return;
  CRect banner;
  m_banner.GetWindowRect(&banner);
  m_movie.MoveWindow(banner.Width(), 0, kBannerMovieWidth, kBannerMovieHeight);
  try {
    m_movie.SetMovie(address);
    m_movie.Play();
  } catch (CException* e) {
    // A control that refuses its movie shows nothing; the banner is hidden
    // all the same.
    e->Delete();
  }
  m_movie.ShowWindow(SW_HIDE);
}

// ---- pages and tabs ----

CWnd* dlg_main::PageOfTab(int tab) const {
  switch (tab) {
    case kTabCustomers: return m_pCustomers;
    case kTabCards: return m_pCards;
    case kTabFollowUps: return m_pFollowUps;
    case kTabProspects: return m_pProspects;
    case kTabStaffComparison: return m_pStaffComparison;
    case kTabIndividualResults: return m_pIndividualResults;
    case kTabSourceAnalysis: return m_pSourceAnalysis;
    default: return nullptr;
  }
}

void dlg_main::SelectTab(int tab) {
  m_tabs.SetCurSel(tab);
  ShowPage(tab);
}

void dlg_main::MakePageWindow(int tab) {
  switch (tab) {
    case kTabCards: MakeWindowOf(m_pCards, this); break;
    case kTabStaffComparison: MakeWindowOf(m_pStaffComparison, this); break;
    case kTabIndividualResults: MakeWindowOf(m_pIndividualResults, this); break;
    case kTabSourceAnalysis: MakeWindowOf(m_pSourceAnalysis, this); break;
    default: return;
  }
  // Laid out as the pages made with the panel were.
  CWnd* page = PageOfTab(tab);
  if (m_bLaidOut && page && page->GetSafeHwnd()) page->MoveWindow(PageRect());
}

void dlg_main::ShowPage(int tab) {
  // The page's reload or counts are one work with the switch. A switch
  // that comes through a running work's pump waits: the tabs stay on the
  // page that works.
  RunningWork work(kOpeningPage);
  if (!work.Admitted()) {
    if (m_tabs.GetSafeHwnd() && m_tabs.GetCurSel() != g_nCurrentTab) m_tabs.SetCurSel(g_nCurrentTab);
    return;
  }
  g_nCurrentTab = tab;
  MakePageWindow(tab);
  // The page shows under its tab before its reload or counts: what a pump
  // of theirs paints is the new tab over its own page (the progress window
  // over it when they run long), never over the page it leaves. A short
  // work lets no paint through: the switch is painted once it has ended.
  for (int t = 0; t < kTabCount; ++t) {
    CWnd* page = PageOfTab(t);
    if (page && page->GetSafeHwnd()) page->ShowWindow(t == tab ? SW_SHOW : SW_HIDE);
  }
  struct Reload {
    BYTE* flag;
    void (*load)();
  };
  static const Reload kReloads[] = {
      {&g_bReloadCustomers, ReloadCustomerPage},
      {&g_bReloadCards, ReloadCardPage},
      {&g_bReloadFollowUps, ReloadFollowUpPage},
      {&g_bReloadProspects, ReloadProspectPage},
  };
  if (tab >= kTabCustomers && tab <= kTabProspects) {
    const Reload& r = kReloads[tab];
    if (*r.flag) {
      *r.flag = 0;
      r.load();
    }
  } else if (tab >= kTabStaffComparison && tab <= kTabSourceAnalysis) {
    RefreshStatistics(tab);
  }
  RefreshShownCounts();
}

void dlg_main::RefreshShownCounts() {
  if (g_nCurrentTab == kTabCustomers)
    RefreshShownReminders();
  else if (g_nCurrentTab == kTabCards && m_pCards && m_pCards->GetSafeHwnd())
    m_pCards->UpdateFindSummary();
}

void dlg_main::RefreshStatistics(int tab) {
  switch (tab) {
    case kTabStaffComparison:
      if (m_pStaffComparison) {
        m_pStaffComparison->CountStaffOrders();
        m_pStaffComparison->UpdateCharts();
      }
      break;
    case kTabIndividualResults:
      if (m_pIndividualResults) {
        m_pIndividualResults->FillStaffSelector();
        m_pIndividualResults->CountOrders();
        m_pIndividualResults->UpdateChart();
      }
      break;
    case kTabSourceAnalysis:
      if (m_pSourceAnalysis) {
        m_pSourceAnalysis->CountSources();
        m_pSourceAnalysis->UpdateCharts();
      }
      break;
    default:
      break;
  }
}

void dlg_main::OnTabSelChange(NMHDR*, LRESULT* pResult) {
  ShowPage(m_tabs.GetCurSel());
  *pResult = 0;
}

// ---- check boxes and balance ----

void dlg_main::OnReaderCheck() {
  if (m_chkReader.GetCheck() == BST_CHECKED) {
    if (!g_CardReader.Open()) {
      m_chkReader.SetCheck(BST_UNCHECKED);
      MessageBox("连接读卡器失败！");
    }
  } else {
    g_CardReader.Close();
  }
}

void dlg_main::OnGatewayCheck() {
  if (m_chkGateway.GetCheck() == BST_CHECKED && g_pSmsGateway) {
    CString failure = g_pSmsGateway->Connect(g_nSmsModemPort);
    if (!failure.IsEmpty()) {
      m_chkGateway.SetCheck(BST_UNCHECKED);
      MessageBox(failure);
      return;
    }
  }
  m_chkGateway.SetCheck(BST_CHECKED);
}

void dlg_main::SetSmsBalance(int count) {
  if (!m_balance.GetSafeHwnd()) return;
  CString text;
  if (count == kSmsBalanceNotActivated)
    text = "剩余短信:未激活";
  else
    text.Format("剩余短信:%d", count);
  m_balance.SetWindowText(text);
}

void dlg_main::ShowSmsBalanceFailed() {
  if (m_balance.GetSafeHwnd()) m_balance.SetWindowText("剩余短信:获取失败");
}

void dlg_main::OnOK() {}

void dlg_main::OnNothing() {}

void dlg_main::OnDestroy() {
  CDialog::OnDestroy();
  RemoveTrayIcon();
}
