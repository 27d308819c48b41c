// The program's frame over the main panel: its style and title, the command
// bars with menu 134 in the Office 2003 theme, the hidden print commands,
// the empty docking manager and the small icon; hiding in the tray; the
// close confirmation, what is saved after it and when; and the greying of
// menu items whose command has no handler.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/frame/print_info.h"
#include "app/frame/tests/main_panel_fixture.h"
#include "app/res/frame_ids.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "platform/display/display.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/store_file.h"
#include "platform/user/notifyicon_store.h"
#include "platform/user/display_port.h"
#include "platform/user/taskbar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/themes/paint_manager.h"

namespace {

using paneltest::Pump;

constexpr char kTestRegistryKey[] = "Local AppWizard-Generated Applications";

class MainFrameTest : public paneltest::MainPanelTest {
 protected:
  void SetUp() override {
    MainPanelTest::SetUp();
    app_.SetRegistryKey(kTestRegistryKey);
  }
  void TearDown() override {
    MainPanelTest::TearDown();
    CKTPaintManager::ReleaseInstance();
  }

  CKTMenuBar* MenuBar() const { return frame_->GetCommandBars()->GetMenuBar(); }

  // The popup of the menu bar's title, when it is open.
  CKTPopupBar* OpenedPopup(int title) const {
    CKTControl* control = MenuBar()->GetControl(title);
    if (!control || !control->GetPopuped()) return nullptr;
    auto* popup = DYNAMIC_DOWNCAST(CKTPopupBar, control->GetCommandBar());
    return popup && popup->GetSafeHwnd() && popup->IsWindowVisible() ? popup : nullptr;
  }

  // Messages as the program's loop handles them: the frame's
  // pre-translation (the command bars' keys) before the dispatch.
  void PumpTranslated() {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (app_.PreTranslateMessage(&m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
  }

  // A left click on a control of a bar, by the mouse.
  void ClickControl(CKTCommandBar* bar, int index) {
    POINT p = bar->GetControl(index)->GetRect().CenterPoint();
    bar->ClientToScreen(&p);
    using platform::display::MouseButton;
    platform::display::InjectMouseMove(p.x, p.y);
    platform::display::InjectMouseButton(MouseButton::Left, true, p.x, p.y);
    platform::display::InjectMouseButton(MouseButton::Left, false, p.x, p.y);
    PumpTranslated();
  }

  bool SectionExists(const std::string& section) {
    HKEY key = nullptr;
    const std::string path = std::string("Software\\") + kTestRegistryKey + "\\TAMS\\" + section;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
  }
  // Whether the tray shows the panel's icon.
  static bool TrayIconShown(HWND panel) {
    for (const platform::display::NotifyIconEntry& icon : platform::display::NotifyIcons())
      if (icon.hwnd == panel) return true;
    return false;
  }
  // How many of the points the screen, composed now, shows in the
  // desktop's colour (no window there).
  static int DesktopPixels(const std::vector<CPoint>& points) {
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    auto screen = platform::ScreenSurface();
    const uint32_t desktop = screen->FromColor(::GetSysColor(COLOR_BACKGROUND));
    int count = 0;
    for (const CPoint& p : points) count += screen->Get(p.x, p.y) == desktop;
    return count;
  }
  bool SavedAnything() {
    return std::filesystem::exists(root_ + "/prog/" + kPrintInfoFile) || SectionExists("CommandBars-Summary") ||
           SectionExists("DockingPaneLayouts");
  }
};

TEST_F(MainFrameTest, CarriesTheBarsTheThemeAndAnEmptyPaneManager) {
  OpenFrame();
  // Exactly the eight styles (visibility and size state aside).
  EXPECT_EQ(frame_->GetStyle() & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE), kMainFrameStyle);
  // The document does not take over the title, idle processing or not.
  frame_->SetWindowText("Lumora-VelvetlineV7.0.2.2");
  frame_->DelayUpdateFrameTitle();
  frame_->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  frame_->OnUpdateFrameTitle(TRUE);
  CString title;
  frame_->GetWindowText(title);
  EXPECT_STREQ(title, "Lumora-VelvetlineV7.0.2.2");
  EXPECT_EQ(::FindWindowA(nullptr, "Lumora-VelvetlineV7.0.2.2"), frame_->m_hWnd);

  // The menu bar replaces the classic menu and holds menu 134 exactly.
  EXPECT_EQ(::GetMenu(frame_->m_hWnd), nullptr);
  CKTMenuBar* bar = MenuBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_STREQ(bar->GetTitle(), "Menu Bar");
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
  // Menu 134's nine titles, then the bar's own expand button.
  ASSERT_EQ(menu.GetMenuItemCount(), 9);
  ASSERT_EQ(bar->GetControlCount(), 10);
  EXPECT_EQ(bar->GetControl(9)->GetID(), KT_ID_TOOLBAR_EXPAND);
  for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
    CString text;
    menu.GetMenuString(i, text, MF_BYPOSITION);
    CKTControl* title = bar->GetControl(i);
    EXPECT_STREQ(title->GetCaption(), text) << i;
    CKTCommandBar* popup = title->GetCommandBar();
    CMenu* sub = menu.GetSubMenu(i);
    ASSERT_NE(popup, nullptr) << i;
    ASSERT_NE(sub, nullptr) << i;
    ASSERT_EQ(popup->GetControlCount(), sub->GetMenuItemCount()) << i;
    for (int k = 0; k < popup->GetControlCount(); ++k) {
      sub->GetMenuString(k, text, MF_BYPOSITION);
      EXPECT_STREQ(popup->GetControl(k)->GetCaption(), text) << i << "/" << k;
      EXPECT_EQ(static_cast<UINT>(popup->GetControl(k)->GetID()), sub->GetMenuItemID(k)) << i << "/" << k;
    }
  }

  // Print and its preview are hidden; printing direct is not.
  CKTCommandBars* bars = frame_->GetCommandBars();
  EXPECT_TRUE(bars->IsCommandHidden(ID_FILE_PRINT));
  EXPECT_TRUE(bars->IsCommandHidden(ID_FILE_PRINT_PREVIEW));
  EXPECT_FALSE(bars->IsCommandHidden(ID_FILE_PRINT_DIRECT));
  ASSERT_NE(CKTPaintManager::GetCurrentIfAny(), nullptr);
  EXPECT_EQ(CKTPaintManager::GetCurrent()->GetCurrentTheme(), ktThemeOffice2003);

  EXPECT_EQ(frame_->m_paneManager.GetSite(), frame_);
  EXPECT_TRUE(frame_->m_paneManager.GetPaneList().empty());
  const auto icon = reinterpret_cast<HICON>(frame_->SendMessage(WM_GETICON, ICON_SMALL, 0));
  EXPECT_NE(icon, nullptr);
  EXPECT_EQ(icon, ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_APPICON)));

  // The frame's idle command and the panes' notification do nothing.
  AFX_CMDHANDLERINFO info{};
  EXPECT_TRUE(frame_->OnCmdMsg(kIdleCommand, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, frame_);
  EXPECT_EQ(frame_->SendMessage(kDockingPaneNotify, 1, 0), 0);
}

// The bar's chevron stands for titles that did not fit: a frame of
// ordinary width shows every title and no chevron; at any width a title is
// either shown or reached through the chevron (a narrow frame wraps the
// titles into rows).
TEST_F(MainFrameTest, TheMenuBarShowsItsChevronOnlyWhenATitleDoesNotFit) {
  OpenFrame();
  for (const int width : {1000, 600, 260, 1000}) {
    SCOPED_TRACE(width);
    SizeView(width, 600);
    frame_->RecalcLayout();
    Pump();
    CKTControl* expand = MenuBar()->FindControlById(KT_ID_TOOLBAR_EXPAND);
    ASSERT_NE(expand, nullptr);
    int hidden = 0;
    for (int i = 0; i < 9; ++i) hidden += MenuBar()->GetControl(i)->GetHideFlags() != 0;
    EXPECT_EQ(expand->GetHideFlags() == 0, hidden > 0);
    if (width == 1000) {
      EXPECT_EQ(hidden, 0);
    }
  }
}

TEST_F(MainFrameTest, WithoutItsMenuTheFrameIsNotCreated) {
  // A resource set that lacks menu 134: the frame's creation fails.
  AFX_MODULE_STATE* state = AfxGetModuleState();
  const HINSTANCE program = AfxGetInstanceHandle();
  const HINSTANCE resources = state->m_hResources;
  const std::string empty = root_ + "/empty.res";
  {
    // A module file with no resource at all: the header record only.
    const unsigned char header[32] = {0, 0, 0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    FILE* f = std::fopen(empty.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(header, 1, sizeof header, f);
    std::fclose(f);
  }
  // With the program's resources the same creation succeeds.
  auto* frame = new CMainFrame;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault));
  frame->DestroyWindow();
  HMODULE module = ::LoadLibraryExA(empty.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  state->m_hProgramInstance = module;
  state->m_hResources = module;
  frame = new CMainFrame;
  const BOOL created = frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault);
  state->m_hProgramInstance = program;
  state->m_hResources = resources;
  ::FreeLibrary(module);
  EXPECT_FALSE(created);
  EXPECT_EQ(ZV_Common::Singleton<CMainFrame>::Instance(), nullptr);
}

TEST_F(MainFrameTest, MinimisingHidesInTheTrayAndMaximisingBringsItBack) {
  OpenFrame();
  platform::display::InstallTaskbar();
  frame_->ShowWindow(SW_SHOWNORMAL);
  Pump();
  RECT button = platform::display::TaskbarButtonRect(frame_->m_hWnd);
  EXPECT_FALSE(::IsRectEmpty(&button));

  frame_->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  EXPECT_FALSE(frame_->IsWindowVisible());
  EXPECT_FALSE(frame_->IsIconic());
  EXPECT_NE(frame_->GetExStyle() & WS_EX_TOOLWINDOW, 0u);
  button = platform::display::TaskbarButtonRect(frame_->m_hWnd);
  EXPECT_TRUE(::IsRectEmpty(&button));

  // The tray's double click: back, maximised, with its taskbar button.
  EXPECT_EQ(panel_->SendMessage(1034, 128, WM_LBUTTONDBLCLK), 1);
  Pump();
  EXPECT_TRUE(frame_->IsWindowVisible());
  EXPECT_TRUE(frame_->IsZoomed());
  EXPECT_EQ(frame_->GetExStyle() & WS_EX_TOOLWINDOW, 0u);
  button = platform::display::TaskbarButtonRect(frame_->m_hWnd);
  EXPECT_FALSE(::IsRectEmpty(&button));

  // A second start posts the same command.
  frame_->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  frame_->PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump();
  EXPECT_TRUE(frame_->IsWindowVisible());
  EXPECT_TRUE(frame_->IsZoomed());

  // Other system commands pass on: restore restores.
  frame_->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();
  EXPECT_FALSE(frame_->IsZoomed());
  EXPECT_TRUE(frame_->IsWindowVisible());

  // Resizing the frame keeps the panel over the whole view.
  SizeView(900, 500);
  CRect view, panel;
  view_->GetClientRect(&view);
  panel_->GetWindowRect(&panel);
  view_->ScreenToClient(&panel);
  EXPECT_EQ(panel, view);
  EXPECT_EQ(view.Width(), 900);
}

TEST_F(MainFrameTest, EveryWayOfClosingAsksAndCancelSavesNothing) {
  OpenFrame();
  struct Way {
    const char* name;
    void (*close)(CMainFrame*);
  } ways[] = {
      {"close box", [](CMainFrame* f) { f->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4", [](CMainFrame* f) { f->SendMessage(WM_SYSKEYDOWN, VK_F4, 1 << 29); }},
      {"exit command", [](CMainFrame* f) { f->OnClose(); }},
      {"tray exit", [](CMainFrame* f) { f->PostMessage(WM_CLOSE); }},
  };
  for (const Way& w : ways) {
    boxes_->Clear();
    boxes_->QueueAnswer(IDCANCEL);
    w.close(frame_);
    Pump();
    ASSERT_EQ(boxes_->Calls().size(), 1u) << w.name;
    EXPECT_EQ(boxes_->Calls()[0].text, "是否真想退出Rivo?") << w.name;
    EXPECT_EQ(boxes_->Calls()[0].caption, "确认退出") << w.name;
    EXPECT_EQ(boxes_->Calls()[0].type & 0xF, static_cast<UINT>(MB_OKCANCEL)) << w.name;
    EXPECT_EQ(boxes_->Calls()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION)) << w.name;
    ASSERT_TRUE(::IsWindow(frame_->m_hWnd)) << w.name;
    EXPECT_FALSE(SavedAnything()) << w.name;
  }
}

TEST_F(MainFrameTest, OkSavesThePrintLayoutTheBarsAndThePanesThenCloses) {
  OpenFrame();
  // The user moved the menu bar to the left edge.
  CKTCommandBars* bars = frame_->GetCommandBars();
  ASSERT_TRUE(bars->DockCommandBar(MenuBar(), ktBarLeft));
  ASSERT_EQ(MenuBar()->GetPosition(), ktBarLeft);
  HWND frame = frame_->m_hWnd;
  boxes_->Clear();
  frame_->SendMessage(WM_CLOSE);
  Pump();
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_FALSE(::IsWindow(frame));
  EXPECT_EQ(ZV_Common::Singleton<CMainFrame>::Instance(), nullptr);
  EXPECT_EQ(std::filesystem::file_size(root_ + "/prog/" + kPrintInfoFile),
            static_cast<uintmax_t>(kPrintInfoFileSize));
  EXPECT_TRUE(SectionExists("CommandBars-Summary"));
  EXPECT_TRUE(SectionExists("CommandBars-Bar0"));
  EXPECT_TRUE(SectionExists("DockingPaneLayouts"));
  app_.m_pMainWnd = nullptr;

  // The next frame starts from menu 134 at the top: the saved state is
  // not read back.
  OpenFrame();
  EXPECT_EQ(MenuBar()->GetPosition(), ktBarTop);
}

// What the close writes, and when. The frame (maximised), the SMS queue
// window the user had open and the tray icon leave the screen before any
// file is written; then the bars' state and the pane layout reach the
// registry in one write of its file, and the print layout its own; only
// then does the close wait for the queue's writer, which a job of the
// test's own holds here: seen from a second thread while it is held, the
// screen composed then shows neither window, and both files were written.
TEST_F(MainFrameTest, TheCloseLeavesTheScreenBeforeItWritesAndBeforeItWaits) {
  OpenFrame();
  frame_->ShowWindow(SW_SHOWMAXIMIZED);
  ShowSmsQueueWindow(dlg_ShortMsgDengDai::kTabSending);
  Pump();
  dlg_ShortMsgDengDai* queue = panel_->m_pQueueWindow;
  ASSERT_TRUE(queue->IsWindowVisible());
  const HWND frame = frame_->m_hWnd, panel = panel_->m_hWnd, queueWnd = queue->m_hWnd;
  ASSERT_TRUE(TrayIconShown(panel));
  CRect frameRect, queueRect;
  frame_->GetWindowRect(&frameRect);
  queue->GetWindowRect(&queueRect);
  const std::vector<CPoint> caption = {CPoint(frameRect.left + 40, frameRect.top + 8),
                                       CPoint(queueRect.left + 40, queueRect.top + 8)};
  ASSERT_EQ(DesktopPixels(caption), 0);

  // Every store written from the close on, and whether a window showed.
  static HWND s_shown[2];
  static std::atomic<int> s_whileShown, s_registry, s_stores;
  s_shown[0] = frame;
  s_shown[1] = queueWnd;
  s_whileShown = s_registry = s_stores = 0;
  platform::SetStoreCommitWatcher([](const std::string& path) {
    ++s_stores;
    if (path == platform::RegistryHostPath()) ++s_registry;
    if (::IsWindowVisible(s_shown[0]) || ::IsWindowVisible(s_shown[1])) ++s_whileShown;
  });

  // The writer held by a job until the second thread has looked.
  std::mutex lock;
  std::condition_variable changed;
  bool holding = false, release = false;
  Q(*queue).Submit(
      [&](CDbManager*) {
        std::unique_lock<std::mutex> g(lock);
        holding = true;
        changed.notify_all();
        changed.wait(g, [&] { return release; });
      },
      {});
  {
    std::unique_lock<std::mutex> g(lock);
    ASSERT_TRUE(changed.wait_for(g, std::chrono::seconds(20), [&] { return holding; }));
  }
  struct Seen {
    bool written = false;  // both files, while the writer is held
    int stores = 0, registry = 0, desktop = 0;
    bool frameShown = true, queueShown = true, trayShown = true, closed = true;
  } seen;
  std::thread looker([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both files written and the frame hidden: what comes before the wait.
    while (!(seen.written = s_stores >= 2 && s_registry >= 1 && !::IsWindowVisible(frame)) &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    seen.stores = s_stores;
    seen.registry = s_registry;
    seen.frameShown = ::IsWindowVisible(frame);
    seen.queueShown = ::IsWindowVisible(queueWnd);
    seen.trayShown = TrayIconShown(panel);
    seen.desktop = DesktopPixels(caption);
    seen.closed = ZV_Common::Singleton<CMainFrame>::Instance() == nullptr;
    std::lock_guard<std::mutex> g(lock);
    release = true;
    changed.notify_all();
  });
  boxes_->Clear();
  frame_->SendMessage(WM_CLOSE);
  looker.join();
  Pump();
  platform::SetStoreCommitWatcher(nullptr);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_FALSE(::IsWindow(frame));
  app_.m_pMainWnd = nullptr;

  EXPECT_TRUE(seen.written) << seen.stores << " stores, " << seen.registry << " of the registry, the frame "
                            << (seen.frameShown ? "shown" : "hidden");
  EXPECT_FALSE(seen.closed) << "the close did not wait for the writer";
  EXPECT_FALSE(seen.frameShown);
  EXPECT_FALSE(seen.queueShown);
  EXPECT_FALSE(seen.trayShown);
  EXPECT_EQ(seen.desktop, static_cast<int>(caption.size())) << "the screen still shows a window";
  EXPECT_EQ(s_whileShown, 0) << "written while a window showed";
  // The registry once, the print layout once.
  EXPECT_EQ(s_registry, 1);
  EXPECT_EQ(s_stores, 2);
  EXPECT_TRUE(SectionExists("CommandBars-Summary"));
  EXPECT_TRUE(SectionExists("DockingPaneLayouts"));
}

TEST_F(MainFrameTest, ItemsWithoutAHandlerAreGreyedAndTheOthersReachTheApplication) {
  OpenFrame();
  frame_->ShowWindow(SW_SHOWNORMAL);
  frame_->SetForegroundWindow();
  // The customer page's first load is done.
  paneltest::RunClock(500);
  // By mouse: "(&V)显示列" opens; its item has the application's handler.
  CKTMenuBar* bar = MenuBar();
  ClickControl(bar, 7);
  CKTPopupBar* columns = OpenedPopup(7);
  ASSERT_NE(columns, nullptr);
  EXPECT_TRUE(columns->GetControl(0)->GetEnabled());
  ClickControl(columns, 0);
  EXPECT_EQ(app_.columnsCommands, 1);
  EXPECT_EQ(OpenedPopup(7), nullptr);

  // By keyboard: Alt, S opens "(&S)开始", whose commands have no handler
  // in this application: all three are greyed.
  platform::display::InjectKey(VK_MENU, 0x38, true);
  platform::display::InjectKey('S', 0x1F, true);
  platform::display::InjectKey('S', 0x1F, false);
  platform::display::InjectKey(VK_MENU, 0x38, false);
  PumpTranslated();
  CKTPopupBar* start = OpenedPopup(0);
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(start->GetControlCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(start->GetControl(i)->GetEnabled()) << i;
  platform::display::InjectKey(VK_ESCAPE, 0x01, true);
  platform::display::InjectKey(VK_ESCAPE, 0x01, false);
  PumpTranslated();
  EXPECT_EQ(OpenedPopup(0), nullptr);
}

// The frame's idle command makes the bars offer a customise entry in their
// toolbars menu; the menu bar, the only bar, is not listed. The frame takes
// the entry out, so a right click on the menu bar shows no empty menu.
TEST_F(MainFrameTest, ARightClickOnTheMenuBarShowsNoEmptyMenu) {
  OpenFrame();
  frame_->ShowWindow(SW_SHOWNORMAL);
  CKTCommandBars* bars = frame_->GetCommandBars();
  ASSERT_TRUE(bars->IsCustomizeAvail());
  CKTPopupBar* popup = bars->GetToolbarsPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetControlCount(), 1);
  EXPECT_EQ(popup->GetControl(0)->GetID(), static_cast<int>(kIdleCommand));
  frame_->SendMessage(WM_KT_TOOLBARSCONTEXTMENU, reinterpret_cast<WPARAM>(MenuBar()),
                      reinterpret_cast<LPARAM>(popup));
  const int left = popup->GetControlCount();
  popup->InternalRelease();
  // With an entry left the click below would open the menu's own loop.
  ASSERT_EQ(left, 0);

  // Beyond the last title, and on the first one.
  CRect client;
  MenuBar()->GetClientRect(&client);
  for (CPoint at : {CPoint(client.right - 20, client.CenterPoint().y), CPoint(10, client.CenterPoint().y)}) {
    MenuBar()->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    MenuBar()->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Pump();
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
      char cls[64] = {};
      ::GetClassNameA(w, cls, sizeof cls);
      EXPECT_FALSE(::IsWindowVisible(w) && std::string(cls) == "KTPopupBar") << "at " << at.x;
    }
    for (int i = 0; i < MenuBar()->GetControlCount(); ++i) EXPECT_EQ(OpenedPopup(i), nullptr) << i;
  }
}

}  // namespace
