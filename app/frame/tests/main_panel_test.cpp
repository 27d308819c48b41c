// The main panel in the program's frame and view over a database the test
// fills: its tabs and pages, layout, status texts and controls, the banner,
// the tray icon, the start-up points check, its destruction, the print
// hand-off and the frame's menu.
#include "app/frame/main_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/frame/main_panel_internal.h"
#include "app/frame/print_hand_off.h"
#include "app/frame/tests/main_panel_fixture.h"
#include "app/res/contact_ids.h"
#include "app/res/frame_ids.h"
#include "cards/card_page.h"
#include "contact/follow_up_coverage.h"
#include "contact/follow_up_page.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "controls/progress_dlg.h"
#include "controls/tests/page_test_support.h"
#include "platform/gdi/surface.h"
#include "platform/umf/umf.h"
#include "platform/user/display_port.h"
#include "platform/user/taskbar.h"
#include "platform/user/tests/frame_grabber.h"
#include "records/customer_page.h"
#include "records/customer_search.h"
#include "records/daily_reminders.h"
#include "reports/print_list.h"

namespace paneltest {
BEGIN_MESSAGE_MAP(PanelTestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_MENU_COLUMNS, OnColumns)
END_MESSAGE_MAP()
}  // namespace paneltest

namespace {

using paneltest::MainPanelTest;
using paneltest::Pump;

CRect RectIn(CWnd* wnd, CWnd* parent) {
  CRect r;
  wnd->GetWindowRect(&r);
  parent->ScreenToClient(&r);
  return r;
}

std::string TabCaption(CTabCtrl& tabs, int i) {
  char text[64] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  tabs.GetItem(i, &item);
  return text;
}

// The pages that are visible, by tab.
std::vector<int> VisiblePages(dlg_main* panel) {
  std::vector<int> shown;
  for (int t = 0; t < dlg_main::kTabCount; ++t)
    if (panel->PageOfTab(t)->IsWindowVisible()) shown.push_back(t);
  return shown;
}

TEST_F(MainPanelTest, SevenTabsOverTheirPagesAndTheCustomerPageFirst) {
  OpenFrame();
  const char* captions[] = {"客户资料", "会员卡", "电话回访记录", "准顾客", "员工比拼", "个人业绩", "客户来源分析"};
  ASSERT_EQ(panel_->m_tabs.GetItemCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(TabCaption(panel_->m_tabs, i), captions[i]) << i;
  EXPECT_EQ(VisiblePages(panel_), std::vector<int>{0});
  // The side windows exist, hidden; the progress window has the panel.
  ASSERT_NE(panel_->m_pQueueWindow, nullptr);
  EXPECT_FALSE(panel_->m_pQueueWindow->IsWindowVisible());
  ASSERT_NE(panel_->m_pPrintList, nullptr);
  EXPECT_FALSE(panel_->m_pPrintList->IsWindowVisible());
  ASSERT_NE(panel_->m_pComposePage, nullptr);
  EXPECT_EQ(g_pSmsComposePage, panel_->m_pComposePage);
  ASSERT_NE(g_pProgressDlg, nullptr);
  // A pop-up's owner is a top-level window: the panel's frame.
  EXPECT_EQ(::GetWindow(g_pProgressDlg->m_hWnd, GW_OWNER), ::GetAncestor(panel_->m_hWnd, GA_ROOT));
  EXPECT_EQ(ZV_Common::Singleton<dlg_main>::InstancePtr(), panel_);

  for (int tab : {3, 6, 1, 0}) {
    panel_->SelectTab(tab);
    EXPECT_EQ(panel_->m_tabs.GetCurSel(), tab);
    EXPECT_EQ(g_nCurrentTab, tab);
    EXPECT_EQ(VisiblePages(panel_), std::vector<int>{tab});
  }
  // The user's tab change goes the same way.
  panel_->m_tabs.SetCurSel(2);
  NMHDR nm{panel_->m_tabs.m_hWnd, IDC_MAIN_TABS, static_cast<UINT>(TCN_SELCHANGE)};
  EXPECT_EQ(panel_->SendMessage(WM_NOTIFY, IDC_MAIN_TABS, reinterpret_cast<LPARAM>(&nm)), 0);
  EXPECT_EQ(VisiblePages(panel_), std::vector<int>{2});
  panel_->ShowPage(7);
  EXPECT_TRUE(VisiblePages(panel_).empty());
  EXPECT_EQ(g_nCurrentTab, 7);
}

// Records the card flag whenever the loader pumps a message.
class FlagWatcher {
 public:
  FlagWatcher() {
    hwnd_ = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
  }
  ~FlagWatcher() { ::DestroyWindow(hwnd_); }
  void Arm() { ::PostMessageA(hwnd_, WM_APP, 0, 0); }
  static std::vector<int>& Seen() {
    static std::vector<int> seen;
    return seen;
  }

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_APP) {
      Seen().push_back(g_bReloadCards);
      return 0;
    }
    return ::DefWindowProcA(h, m, w, l);
  }
  HWND hwnd_;
};

// The login makes what it shows: the card page and the statistics pages get
// their windows when their tab is first shown, laid out and loaded then,
// and keep them; the other pages have theirs from the start.
TEST_F(MainPanelTest, TheCardAndStatisticsPagesAreMadeWhenTheirTabIsFirstShown) {
  OpenFrame(1000, 600);
  Pump();
  const int madeLater[] = {dlg_main::kTabCards, dlg_main::kTabStaffComparison, dlg_main::kTabIndividualResults,
                           dlg_main::kTabSourceAnalysis};
  for (int tab = 0; tab < dlg_main::kTabCount; ++tab) {
    ASSERT_NE(panel_->PageOfTab(tab), nullptr) << tab;
    const bool later = std::find(std::begin(madeLater), std::end(madeLater), tab) != std::end(madeLater);
    EXPECT_EQ(panel_->PageOfTab(tab)->GetSafeHwnd() == nullptr, later) << tab;
  }
  EXPECT_EQ(g_pCardList, nullptr);
  for (int tab : madeLater) {
    panel_->SelectTab(tab);
    Pump();
    CWnd* page = panel_->PageOfTab(tab);
    ASSERT_NE(page->GetSafeHwnd(), nullptr) << tab;
    EXPECT_EQ(::GetParent(page->m_hWnd), panel_->m_hWnd) << tab;
    EXPECT_EQ(VisiblePages(panel_), std::vector<int>{tab});
    EXPECT_EQ(RectIn(page, panel_), CRect(0, 95, 1000, 600)) << tab;
  }
  EXPECT_EQ(g_pCardList, &panel_->m_pCards->m_list);
  // Shown again, each keeps its window.
  std::vector<HWND> windows;
  for (int tab : madeLater) windows.push_back(panel_->PageOfTab(tab)->m_hWnd);
  for (int tab : {0, 1, 4, 5, 6}) panel_->SelectTab(tab);
  for (size_t i = 0; i < std::size(madeLater); ++i)
    EXPECT_EQ(panel_->PageOfTab(madeLater[i])->m_hWnd, windows[i]) << madeLater[i];
}

TEST_F(MainPanelTest, AListPageReloadsOnlyWhenFlaggedAndTheFlagIsClearFirst) {
  Sql("insert into 会员卡 (卡号,卡名,先生姓名) values ('000000001','金卡','王一')");
  Sql("insert into 会员卡 (卡号,卡名,先生姓名) values ('000000002','金卡','王二')");
  OpenFrame();
  Pump();
  FlagWatcher watcher;
  FlagWatcher::Seen().clear();
  watcher.Arm();
  panel_->SelectTab(1);
  CListCtrl* cards = g_pCardList;
  ASSERT_NE(cards, nullptr);
  EXPECT_EQ(cards->GetItemCount(), 2);
  EXPECT_EQ(g_bReloadCards, 0);
  ASSERT_FALSE(FlagWatcher::Seen().empty());
  EXPECT_EQ(FlagWatcher::Seen()[0], 0);  // seen while the loader ran

  // Shown again: no reload.
  Sql("insert into 会员卡 (卡号,卡名,先生姓名) values ('000000003','金卡','王三')");
  panel_->SelectTab(0);
  panel_->SelectTab(1);
  EXPECT_EQ(cards->GetItemCount(), 2);
  // Flagged by a change: reloaded on the next show.
  g_bReloadCards = 1;
  panel_->SelectTab(0);
  EXPECT_EQ(g_bReloadCards, 1);
  panel_->SelectTab(1);
  EXPECT_EQ(cards->GetItemCount(), 3);
  EXPECT_EQ(g_bReloadCards, 0);
}

// A panel that counts the statistics pages' recomputations.
class CountingPanel : public dlg_main {
 public:
  std::vector<int> refreshed;

 protected:
  void RefreshStatistics(int tab) override {
    refreshed.push_back(tab);
    dlg_main::RefreshStatistics(tab);
  }
};

TEST_F(MainPanelTest, StatisticsTabsRecomputeOnEveryShow) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr,
                            nullptr));
  auto* panel = new CountingPanel;
  ASSERT_TRUE(panel->Create(dlg_main::IDD, &host));
  for (int tab : {4, 5, 6, 4, 0, 1, 2, 3, 4}) panel->SelectTab(tab);
  EXPECT_EQ(panel->refreshed, (std::vector<int>{4, 5, 6, 4, 4}));
  delete panel;
  host.DestroyWindow();
}

TEST_F(MainPanelTest, PagesAreLaidOutFromTheFirstPaintAndFollowTheFrame) {
  OpenFrame(1000, 600);
  CRect tabsBefore = RectIn(&panel_->m_tabs, panel_);
  EXPECT_NE(tabsBefore, CRect(0, 70, 1005, 600));
  EXPECT_EQ(panel_->m_bLaidOut, 0);
  Pump();
  EXPECT_EQ(panel_->m_bLaidOut, 1);
  EXPECT_EQ(RectIn(panel_, view_), CRect(0, 0, 1000, 600));
  EXPECT_EQ(RectIn(&panel_->m_tabs, panel_), CRect(0, 70, 1005, 600));
  // A page whose window is made at its tab's first showing is laid out then.
  for (int t = 0; t < 7; ++t) {
    panel_->SelectTab(t);
    EXPECT_EQ(RectIn(panel_->PageOfTab(t), panel_), CRect(0, 95, 1000, 600)) << t;
  }

  SizeView(800, 500);
  Pump();
  EXPECT_EQ(RectIn(panel_, view_), CRect(0, 0, 800, 500));
  EXPECT_EQ(RectIn(&panel_->m_tabs, panel_), CRect(0, 70, 805, 500));
  EXPECT_EQ(RectIn(panel_->PageOfTab(6), panel_), CRect(0, 95, 800, 500));
}

TEST_F(MainPanelTest, StatusTextsNameTheUserAndMarkHisRights) {
  auto texts = dlg_main::StatusTexts("admin", kRightEditCustomers | kRightEditCards | kRightManageLogins);
  struct Want {
    int x, y;
    const char* text;
  } want[] = {
      {800, 4, "当前用户:admin"}, {800, 19, "客户资料编辑:√"}, {800, 34, "客户资料导出:×"},
      {910, 4, "会员卡编辑:√"},   {910, 19, "会员卡导出:×"},   {910, 34, "登陆管理:√"},
  };
  ASSERT_EQ(texts.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(texts[i].x, want[i].x) << i;
    EXPECT_EQ(texts[i].y, want[i].y) << i;
    EXPECT_EQ(texts[i].text, want[i].text) << i;
  }

  struct Name {
    const char* name;
    const char* shown;
  } names[] = {
      {"", ""},
      {"abcdefgh", "abcdefgh"},        // 8 bytes: whole
      {"abcdefghi", "abcdefgh.."},     // 9 bytes: 8 and ".."
      {"abcdefg中", "abcdefg.."},      // the character across byte 8 is left out
      {"abcdef中文", "abcdef中.."},    // a character ending at byte 8 stays
      {"中文中文中", "中文中文.."},
      {"管理员", "管理员"},
  };
  for (const Name& n : names) EXPECT_EQ(dlg_main::ShortUserName(n.name), n.shown) << n.name;
}

TEST_F(MainPanelTest, AStatusColumnStartsClearOfTheWidestTextBeforeIt) {
  struct Case {
    const char* what;
    std::vector<int> widths;  // the six texts' widths, in order
    int second;               // where the second column starts
  } cases[] = {
      {"texts that fit keep their places", {90, 100, 100, 70, 70, 60}, 910},
      {"a long user name pushes the column right", {125, 100, 100, 70, 70, 60}, 933},
      {"so does any wide text of the first column", {80, 108, 100, 70, 70, 60}, 916},
  };
  for (const Case& c : cases) {
    auto texts = dlg_main::StatusTexts("前台小李", kRightEditCards);
    dlg_main::KeepColumnsApart(texts, c.widths);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(texts[i].x, 800) << c.what;
    for (size_t i = 3; i < 6; ++i) EXPECT_EQ(texts[i].x, c.second) << c.what;
  }
}

// The number of dark pixels of the screen in a rectangle.
int DarkPixels(const CRect& screen) {
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  auto s = platform::ScreenSurface();
  int dark = 0;
  for (int y = screen.top; y < screen.bottom; ++y)
    for (int x = screen.left; x < screen.right; ++x) {
      COLORREF c = s->ToColor(s->Get(x, y));
      if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) ++dark;
    }
  return dark;
}

// A left click on the customer page's bottom tab `tab`, as the user's, and
// what it brings.
void ClickBottomTab(DownTab& strip, int tab) {
  CRect band;
  strip.GetWindowRect(&band);
  CPoint at(strip.TabLeft(tab) + 30, band.Height() / 2);
  strip.ClientToScreen(&at);
  using platform::display::MouseButton;
  platform::display::InjectMouseMove(at.x, at.y);
  platform::display::InjectMouseButton(MouseButton::Left, true, at.x, at.y);
  platform::display::InjectMouseButton(MouseButton::Left, false, at.x, at.y);
  Pump();
}

// The customer page's bottom tabs in the frame.
class BottomTabsTest : public MainPanelTest {
 protected:
  // The frame opened at the screen's top left with the customer page's
  // first load and fade-in over; its customer page, null where none was
  // made.
  dlg_clientdata* OpenCustomerPageAtTopLeft() {
    OpenFrame(1000, 600);
    frame_->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE);
    paneltest::RunClock(600);
    return ZV_Common::Singleton<dlg_clientdata>::Instance();
  }
};

// The program folder of these tests has no skin package: the customer
// page's bottom tabs are drawn all the same (not a dark band) and a click
// on each shows its pane.
TEST_F(BottomTabsTest, WithoutTheSkinPackageTheCustomerPagesBottomTabsShowAndAnswer) {
  ASSERT_FALSE(std::filesystem::exists(root_ + "/prog/skins/DownTabFace.png"));
  dlg_clientdata* page = OpenCustomerPageAtTopLeft();
  ASSERT_NE(page, nullptr);
  DownTab& strip = page->m_tabs;
  ASSERT_EQ(strip.GetItemCount(), 3);
  CRect band;
  strip.GetWindowRect(&band);
  ASSERT_GT(band.Height(), 0);
  EXPECT_LT(DarkPixels(band), band.Width() * band.Height() / 4) << "a dark band";

  struct Case {
    int tab;
    CWnd* pane;
  };
  const Case cases[] = {{1, page->m_pSearchPane}, {2, page->m_pFollowUpPane}, {0, page->m_pRemindersPane}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tab " + std::to_string(c.tab));
    ClickBottomTab(strip, c.tab);
    EXPECT_EQ(strip.m_nCurrent, c.tab);
    ASSERT_NE(c.pane, nullptr);
    EXPECT_TRUE(c.pane->IsWindowVisible());
    if (c.tab == 1) {
      platform::display::ComposeScreen();
      EXPECT_TRUE(platform::SaveScreenForInspection("customer_page_unskinned_tabs.png"));
    }
  }
}

TEST_F(MainPanelTest, TheStatusTextsAreDrawnBesideTheBanner) {
  OpenFrame(1100, 600);
  frame_->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE);
  Pump();
  CPoint origin(0, 0);
  panel_->ClientToScreen(&origin);
  // Each text's first glyph lies right of its position.
  for (auto& t : dlg_main::StatusTexts(g_szUserName, g_dwRights))
    EXPECT_GT(DarkPixels(CRect(origin.x + t.x, origin.y + t.y, origin.x + t.x + 12, origin.y + t.y + 12)), 0)
        << t.text;
  // The first row keeps clear of the menu bar above the panel.
  EXPECT_EQ(DarkPixels(CRect(origin.x + 800, origin.y, origin.x + 1090, origin.y + 3)), 0);
  platform::SaveScreenForInspection("main_panel_status.png");
}

TEST_F(MainPanelTest, BalanceReaderBoxGatewayBoxAndBanner) {
  OpenFrame();
  CString text;
  panel_->m_balance.GetWindowText(text);
  EXPECT_STREQ(text, "剩余短信:获取中...");
  panel_->SetSmsBalance(-900);
  panel_->m_balance.GetWindowText(text);
  EXPECT_STREQ(text, "剩余短信:未激活");
  panel_->SetSmsBalance(57);
  panel_->m_balance.GetWindowText(text);
  EXPECT_STREQ(text, "剩余短信:57");
  panel_->SetSmsBalance(0);
  panel_->m_balance.GetWindowText(text);
  EXPECT_STREQ(text, "剩余短信:0");
  panel_->ShowSmsBalanceFailed();
  panel_->m_balance.GetWindowText(text);
  EXPECT_STREQ(text, "剩余短信:获取失败");

  // The reader was open: the box is ticked. Unticked, it closes the reader.
  EXPECT_EQ(panel_->m_chkReader.GetCheck(), BST_CHECKED);
  panel_->m_chkReader.SetCheck(BST_UNCHECKED);
  panel_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_READER, BN_CLICKED),
                      reinterpret_cast<LPARAM>(panel_->m_chkReader.m_hWnd));
  EXPECT_EQ(g_CardReader.m_hDevice, -1);
  // Ticked with no reader attached: the message, and the tick goes.
  platform::umf::SetReaderPlugged(false);
  panel_->m_chkReader.SetCheck(BST_CHECKED);
  panel_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_READER, BN_CLICKED),
                      reinterpret_cast<LPARAM>(panel_->m_chkReader.m_hWnd));
  platform::umf::SetReaderPlugged(true);
  EXPECT_EQ(panel_->m_chkReader.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"连接读卡器失败！"});
  EXPECT_EQ(boxes_->Calls()[0].owner, panel_->m_hWnd);
  // Ticked with the reader there: open again.
  panel_->m_chkReader.SetCheck(BST_CHECKED);
  panel_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_READER, BN_CLICKED),
                      reinterpret_cast<LPARAM>(panel_->m_chkReader.m_hWnd));
  EXPECT_GT(g_CardReader.m_hDevice, 0);
  EXPECT_EQ(panel_->m_chkReader.GetCheck(), BST_CHECKED);

  // The gateway box is hidden; ticked, the gateway connects (it always
  // answers success) and the box stays ticked.
  EXPECT_FALSE(panel_->m_chkGateway.IsWindowVisible());
  g_pSmsGateway = new CSmsHttpClient;
  panel_->m_chkGateway.SetCheck(BST_CHECKED);
  panel_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_GATEWAY, BN_CLICKED),
                      reinterpret_cast<LPARAM>(panel_->m_chkGateway.m_hWnd));
  EXPECT_EQ(panel_->m_chkGateway.GetCheck(), BST_CHECKED);
  EXPECT_EQ(boxes_->Calls().size(), 1u);

  // The banner movie: beside the banner picture, given its movie, played,
  // then hidden.
  CRect banner;
  panel_->m_banner.GetWindowRect(&banner);
  EXPECT_EQ(banner.Width(), 780);
  EXPECT_EQ(RectIn(&panel_->m_movie, panel_), CRect(780, 0, 780 + 371, 69));
  std::string movie = panel_->m_movie.GetMovie().GetString();
  const std::string tail = "\\help\\top.swf?g=Lumora";
  ASSERT_GE(movie.size(), tail.size());
  EXPECT_EQ(movie.substr(movie.size() - tail.size()), tail);
  BOOL playing = FALSE;
  panel_->m_movie.GetProperty(125, VT_BOOL, &playing);
  EXPECT_TRUE(playing);
  EXPECT_FALSE(panel_->m_movie.IsWindowVisible());

  // Enter, Esc and the new-SMS button leave the panel as it is.
  for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDC_MAIN_NEW_SMS)})
    panel_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  Pump();
  EXPECT_TRUE(::IsWindow(panel_->m_hWnd));
  EXPECT_TRUE(panel_->IsWindowVisible());
}

TEST_F(MainPanelTest, TheBannerSwallowsTheRightButton) {
  OpenFrame();
  panel_->m_movie.ShowWindow(SW_SHOW);
  // The control's own window procedure would count the clicks it receives;
  // the swallowed ones never reach it, the left button does.
  EXPECT_EQ(panel_->m_movie.SendMessage(WM_RBUTTONDOWN, 0, 0), 0);
  EXPECT_EQ(panel_->m_movie.SendMessage(WM_RBUTTONUP, 0, 0), 0);
  panel_->m_movie.SendMessage(WM_LBUTTONDOWN, 0, 0);

  // ReplaceDlgItem puts a movie control in place of another item.
  WFlahCtrl replacement;
  CRect before = RectIn(&panel_->m_balance, panel_);
  panel_->m_balance.UnsubclassWindow();
  ASSERT_TRUE(replacement.ReplaceDlgItem(IDC_MAIN_BALANCE, panel_));
  EXPECT_EQ(RectIn(&replacement, panel_), before);
  EXPECT_EQ(panel_->GetDlgItem(IDC_MAIN_BALANCE)->m_hWnd, replacement.m_hWnd);
  EXPECT_TRUE(replacement.IsWindowVisible());
  replacement.SetMovie("x.swf");
  EXPECT_STREQ(replacement.GetMovie(), "x.swf");
  replacement.DestroyWindow();
}

TEST_F(MainPanelTest, TheTrayIconBringsTheFrameBackAndOffersItsMenu) {
  OpenFrame();
  const NOTIFYICONDATAA& nid = panel_->m_nid;
  EXPECT_EQ(nid.cbSize, 508u);
  EXPECT_EQ(nid.hWnd, panel_->m_hWnd);
  EXPECT_EQ(nid.uID, 128u);
  EXPECT_EQ(nid.uFlags, 7u);
  EXPECT_EQ(nid.uCallbackMessage, 1034u);
  EXPECT_NE(nid.hIcon, nullptr);
  // The version the frame's caption shows.
  EXPECT_STREQ(nid.szTip, "Lumora-VelvetlineV7.0.2.2");
  EXPECT_STREQ(nid.szTip, (CString("Lumora-VelvetlineV") + g_strVersion).GetString());
  platform::display::InstallTaskbar();
  RECT cell = platform::display::NotifyIconRect(panel_->m_hWnd, 128);
  EXPECT_FALSE(::IsRectEmpty(&cell));

  // A double click: maximised and in front.
  frame_->ShowWindow(SW_MINIMIZE);
  Pump();
  EXPECT_EQ(panel_->SendMessage(1034, 128, WM_LBUTTONDBLCLK), 1);
  Pump();
  EXPECT_TRUE(frame_->IsZoomed());
  EXPECT_EQ(::GetForegroundWindow(), frame_->m_hWnd);

  // The right button: menu 152 with exit and maximise; maximise acts as a
  // double click.
  frame_->ShowWindow(SW_MINIMIZE);
  Pump();
  {
    pagetest::MenuScript answer(panel_->m_hWnd, ID_TRAY_MAXIMIZE);
    EXPECT_EQ(panel_->SendMessage(1034, 128, WM_RBUTTONUP), 1);
    EXPECT_EQ(answer.Shown(), 1);
    ASSERT_EQ(answer.Items().size(), 2u);
    EXPECT_EQ(answer.Items().at(ID_TRAY_EXIT).text, "(&X)退出程序");
    EXPECT_EQ(answer.Items().at(ID_TRAY_MAXIMIZE).text, "(&M)最大化显示窗口");
  }
  Pump();
  EXPECT_TRUE(frame_->IsZoomed());
  // Other notifications change nothing.
  EXPECT_EQ(panel_->SendMessage(1034, 128, WM_MOUSEMOVE), 1);

  // Exit reaches the frame's close: the frame, view and panel go, and the
  // panel's window took its tray icon with it.
  HWND panelWnd = panel_->m_hWnd;
  {
    pagetest::MenuScript answer(panel_->m_hWnd, ID_TRAY_EXIT);
    panel_->SendMessage(1034, 128, WM_RBUTTONUP);
  }
  Pump();
  EXPECT_FALSE(::IsWindow(panelWnd));
  EXPECT_EQ(ZV_Common::Singleton<dlg_main>::InstancePtr(), nullptr);
  cell = platform::display::NotifyIconRect(panelWnd, 128);
  EXPECT_TRUE(::IsRectEmpty(&cell));
  app_.m_pMainWnd = nullptr;
  platform::display::RemoveTaskbar();
}

TEST_F(MainPanelTest, AnUnfinishedPointsRecomputationRunsBeforeThePanelShows) {
  struct Case {
    const char* name;
    const char* setup;  // null: the key is missing
    bool runs;
  } cases[] = {
      {"done", "update dbset set 值='0' where 变量名='重新计算积分'", false},
      {"interrupted", "update dbset set 值='1' where 变量名='重新计算积分'", true},
      {"missing", "delete from dbset where 变量名='重新计算积分'", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sql(c.setup);
    g_bReloadCards = 0;  // the recomputation flags the card page
    OpenFrame();
    EXPECT_EQ(g_bReloadCards, c.runs ? 1 : 0);
    EXPECT_EQ(Value("select * from dbset where 变量名='重新计算积分'", "值"), "0");
    CloseFrame();
  }
}

// Records the order in which windows are destroyed.
std::vector<HWND> g_destroyed;
LRESULT CALLBACK RecordDestroy(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND) g_destroyed.push_back(reinterpret_cast<HWND>(wParam));
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MainPanelTest, TheQueueWindowGoesFirstAndTheGatewayWithThePanel) {
  g_pSmsGateway = new CSmsHttpClient;
  OpenFrame();
  // Every page's window made: each tab shown once.
  for (int tab : {1, 4, 5, 6, 0}) panel_->SelectTab(tab);
  std::vector<HWND> pages = {panel_->m_pQueueWindow->m_hWnd,
                             panel_->PageOfTab(0)->m_hWnd,
                             panel_->PageOfTab(1)->m_hWnd,
                             panel_->PageOfTab(4)->m_hWnd,
                             panel_->PageOfTab(5)->m_hWnd,
                             panel_->PageOfTab(3)->m_hWnd,
                             panel_->PageOfTab(6)->m_hWnd,
                             panel_->PageOfTab(2)->m_hWnd,
                             reinterpret_cast<CWnd*>(panel_->m_pPrintList)->m_hWnd,
                             reinterpret_cast<CWnd*>(panel_->m_pComposePage)->m_hWnd};
  EXPECT_NE(Q(*panel_->m_pQueueWindow).db(), nullptr);
  g_destroyed.clear();
  HHOOK hook = ::SetWindowsHookExA(WH_CBT, RecordDestroy, nullptr, ::GetCurrentThreadId());
  // The panel goes as the view deletes it, its windows still there.
  view_->m_pPanel = nullptr;
  delete panel_;
  panel_ = nullptr;
  ::UnhookWindowsHookEx(hook);
  std::vector<HWND> order;
  for (HWND h : g_destroyed)
    if (std::find(pages.begin(), pages.end(), h) != pages.end()) order.push_back(h);
  EXPECT_EQ(order, pages);
  EXPECT_EQ(g_pSmsGateway, nullptr);
  EXPECT_EQ(ZV_Common::Singleton<dlg_main>::InstancePtr(), nullptr);
  EXPECT_EQ(g_pCustomerList, nullptr);
}

TEST_F(MainPanelTest, FollowUpRowsGoToThePrintList) {
  Sql("insert into 电话回访 (客户id,先生姓名,回访内容) values (1,'张一','满意')");
  Sql("insert into 电话回访 (客户id,先生姓名,回访内容) values (2,'张二','再联系')");
  OpenFrame();
  Pump();
  panel_->SelectTab(2);
  auto* page = static_cast<dlg_dianhuahuifang*>(panel_->PageOfTab(2));
  ASSERT_EQ(page->m_list.GetItemCount(), 2);
  page->m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  {
    pagetest::MenuScript answer(page->m_hWnd, ID_FOLLOW_UP_ADD_TO_PRINT);
    NMITEMACTIVATE nm{};
    nm.hdr = {page->m_list.m_hWnd, static_cast<UINT_PTR>(page->m_list.GetDlgCtrlID()), static_cast<UINT>(NM_RCLICK)};
    page->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  }
  Pump();
  dlg_printdata* printList = panel_->m_pPrintList;
  EXPECT_TRUE(printList->IsWindowVisible());
  ASSERT_EQ(printList->m_list.GetItemCount(), 1);
  EXPECT_EQ(printList->m_pColumns, g_ColFollowUp);

  // Without the panel the hand-off does nothing.
  CloseFrame();
  CListCtrl none;
  AddSelectionToPrintList(&none, g_ColFollowUp, kColFollowUpCount);
}

TEST_F(MainPanelTest, PrintCommandsReachTheView) {
  OpenFrame();
  // Printing and its preview reach the view, whose handlers do nothing.
  for (UINT id : {static_cast<UINT>(ID_FILE_PRINT), static_cast<UINT>(ID_FILE_PRINT_DIRECT),
                  static_cast<UINT>(ID_FILE_PRINT_PREVIEW)}) {
    AFX_CMDHANDLERINFO info{};
    EXPECT_TRUE(view_->OnCmdMsg(id, CN_COMMAND, nullptr, &info)) << id;
    EXPECT_EQ(info.pTarget, view_) << id;
  }
}

}  // namespace

namespace {

// The panel in its frame over a few sample records, for a person to look
// at (TAMS_SCREENSHOT_DIR): banner, status texts, reader box, balance, the
// seven tabs and the customer page with its newest records.
TEST_F(MainPanelTest, ScreenshotWithSampleRecords) {
  const char* couples[][4] = {
      {"001", "张伟", "李娜", "000000101"},  {"002", "王强", "刘芳", "000000102"},
      {"003", "赵磊", "陈静", ""},           {"004", "孙杰", "周敏", "000000104"},
      {"005", "吴昊", "郑丽", ""},
  };
  for (auto& c : couples)
    Sql(std::string("insert into list (客户编号,先生姓名,小姐姓名,卡号,套系金额,订金,咨询日期) values ('") + c[0] +
        "','" + c[1] + "','" + c[2] + "','" + c[3] + "',3999,1000,'2026-05-01')");
  Sql("insert into 会员卡 (卡号,卡名,先生姓名,小姐姓名) values ('000000101','金卡','张伟','李娜')");
  Sql("insert into 电话回访 (客户id,先生姓名,小姐姓名,回访内容) values (1,'张伟','李娜','满意')");
  Sql("insert into 准顾客 (先生姓名,小姐姓名) values ('钱程','冯雪')");
  OpenFrame(1180, 620);
  frame_->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE);
  paneltest::RunClock(1200);  // the customer page's first load and fade-in
  ASSERT_EQ(g_pCustomerList->GetItemCount(), 5);
  panel_->SetSmsBalance(57);
  Pump();
  CPoint origin(0, 0);
  panel_->ClientToScreen(&origin);
  EXPECT_GT(DarkPixels(CRect(origin.x + 800, origin.y, origin.x + 1100, origin.y + 45)), 0);
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  EXPECT_TRUE(platform::SaveScreenForInspection("main_panel.png"));

}

// Pixels of a rectangle of the screen that are not the panel's grey.
int BannerPixels(const CRect& screen) {
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  auto s = platform::ScreenSurface();
  int red = 0;
  for (int y = screen.top; y < screen.bottom; ++y)
    for (int x = screen.left; x < screen.right; ++x) {
      COLORREF c = s->ToColor(s->Get(x, y));
      const COLORREF face = ::GetSysColor(COLOR_3DFACE);
      if (std::abs(GetRValue(c) - GetRValue(face)) + std::abs(GetGValue(c) - GetGValue(face)) +
              std::abs(GetBValue(c) - GetBValue(face)) > 30)
        ++red;
    }
  return red;
}

// The customer page lies over the banner until the first layout moves it
// down; the banner shows whole afterwards, as the program's start shows the
// frame maximised at once.
TEST_F(MainPanelTest, TheBannerShowsWholeOnceThePagesMovedOffIt) {
  MakeFrame(SW_HIDE);
  ASSERT_NE(frame_, nullptr);
  frame_->ShowWindow(SW_SHOWMAXIMIZED);
  frame_->UpdateWindow();
  paneltest::RunClock(1000);
  panel_ = ZV_Common::Singleton<dlg_main>::InstancePtr();
  ASSERT_NE(panel_, nullptr);
  CRect banner;
  panel_->m_banner.GetWindowRect(&banner);
  const int quarter = banner.Width() / 4;
  for (int i = 0; i < 4; ++i)
    EXPECT_GT(BannerPixels(CRect(banner.left + i * quarter, banner.top, banner.left + (i + 1) * quarter,
                                 banner.bottom)),
              quarter * banner.Height() / 2)
        << "quarter " << i;
  EXPECT_TRUE(platform::SaveScreenForInspection("main_panel_maximised.png"));
}

// ---- first frames ----

// The screen's pixels of a rectangle as last composed.
std::vector<DWORD> ShownPixels(const CRect& r) {
  auto s = platform::ScreenSurface();
  std::vector<DWORD> pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.push_back(s->Get(x, y) & 0xFFFFFF);
  return pixels;
}

// Dark pixels (text) of a rectangle as last composed.
int ShownInk(const CRect& r) {
  auto s = platform::ScreenSurface();
  int ink = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = s->ToColor(s->Get(x, y));
      if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) ++ink;
    }
  return ink;
}

// The main window made hidden and shown maximised as the start does, on a
// clock that stands still: its first frame on the screen (a display that
// composes after every drawing call) shows the customer page whole, its
// list with columns and records and its totals line, not an empty list
// that fills a moment later.
TEST_F(MainPanelTest, TheMainWindowsFirstFrameShowsTheCustomerPageWhole) {
  for (const char* name : {"张伟", "王强", "赵磊"})
    Sql(std::string("insert into list (客户编号,先生姓名,小姐姓名) values ('K1','") + name + "','李娜')");
  MakeFrame(SW_HIDE);
  ASSERT_NE(frame_, nullptr);
  dlg_clientdata* page = ZV_Common::Singleton<dlg_clientdata>::Instance();
  ASSERT_NE(page, nullptr);
  // The screen as the windows on it are now: what an earlier window left
  // on its surface is not taken for the main window's caption.
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  int frames = 0;
  bool seen = false;
  std::string first;
  {
    wmtest::FrameGrabber grabber([&](const RECT&) {
      ++frames;
      if (seen || !frame_->IsWindowVisible()) return;
      // The main window is on the screen once its caption is.
      CRect outer;
      frame_->GetWindowRect(&outer);
      auto screen = platform::ScreenSurface();
      const POINT caption{std::max<LONG>(0, outer.left) + 40, std::max<LONG>(0, outer.top) + 1};
      if ((screen->ToColor(screen->Get(caption.x, caption.y)) & 0xFFFFFF) == ::GetSysColor(COLOR_BACKGROUND))
        return;
      seen = true;
      CRect list, totals;
      page->m_list.GetWindowRect(&list);
      page->m_totals.GetWindowRect(&totals);
      // Inside the list's border: the header's captions, the first rows.
      const CRect header(list.left + 4, list.top + 4, list.left + 300, list.top + 16);
      const CRect rows(list.left + 4, list.top + 20, list.left + 300, list.top + 60);
      // Past where the template's placeholder text ends.
      totals.DeflateRect(60, 2, 2, 2);
      first = "header " + std::to_string(ShownInk(header)) + ", rows " + std::to_string(ShownInk(rows)) +
              ", totals " + std::to_string(ShownInk(totals));
      EXPECT_GT(ShownInk(header), 0) << "the list's columns";
      EXPECT_GT(ShownInk(rows), 0) << "the list's records";
      EXPECT_GT(ShownInk(totals), 0) << "the totals line";
      EXPECT_TRUE(platform::SaveScreenForInspection("main_window_first_frame.png"));
    });
    // A display composes what was committed whenever a window's
    // commit tells it so; here after each step as well.
    frame_->ShowWindow(SW_SHOWMAXIMIZED);
    platform::display::ComposeCommitted();
    frame_->UpdateWindow();
    platform::display::ComposeCommitted();
    Pump();
    platform::display::ComposeCommitted();
  }
  EXPECT_GT(frames, 0);
  EXPECT_TRUE(seen) << first;
  EXPECT_EQ(page->m_list.GetItemCount(), 3);
}

// A click on a bottom tab of the customer page shows the new tab and its
// pane in one frame: none shows the new tab over the old pane or the new
// pane under the old tab. The strip is drawn from its skin images, as the
// program's folder holds them.
TEST_F(BottomTabsTest, ABottomTabsSwitchShowsTheNewTabAndItsPaneInOneFrame) {
  for (const char* f : {"DownTabFace.png", "IcoList.png"})
    std::filesystem::copy_file(std::string(TAMS_DATA_DIR) + "/skins/" + f, root_ + "/prog/skins/" + f);
  dlg_clientdata* page = OpenCustomerPageAtTopLeft();
  ASSERT_TRUE(page->m_tabs.IsSkinned());
  ASSERT_NE(page, nullptr);
  DownTab& strip = page->m_tabs;
  CRect band, pane;
  strip.GetWindowRect(&band);
  page->m_pSearchPane->GetWindowRect(&pane);
  auto click = [&](int tab) {
    ClickBottomTab(strip, tab);
    platform::display::ComposeCommitted();
  };
  struct Switch {
    int from, to;
  };
  for (const Switch sw : {Switch{0, 1}, Switch{1, 2}, Switch{2, 0}}) {
    SCOPED_TRACE("tab " + std::to_string(sw.from) + " to " + std::to_string(sw.to));
    // Each look as it settles: the one before and the one after.
    click(sw.to);
    ASSERT_EQ(strip.m_nCurrent, sw.to);
    const std::vector<DWORD> stripAfter = ShownPixels(band), paneAfter = ShownPixels(pane);
    click(sw.from);
    ASSERT_EQ(strip.m_nCurrent, sw.from);
    int frames = 0, halves = 0;
    {
      wmtest::FrameGrabber grabber([&](const RECT&) {
        ++frames;
        if ((ShownPixels(band) == stripAfter) != (ShownPixels(pane) == paneAfter) && halves++ == 0) {
          EXPECT_TRUE(platform::SaveScreenForInspection("bottom_tab_half_switched.png"));
        }
      });
      click(sw.to);
    }
    EXPECT_GT(frames, 0);
    EXPECT_EQ(halves, 0) << "frames with the tab and the pane of different switches";
    EXPECT_EQ(ShownPixels(band), stripAfter);
    EXPECT_EQ(ShownPixels(pane), paneAfter);
  }
}

}  // namespace
