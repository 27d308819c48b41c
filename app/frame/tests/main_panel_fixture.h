// The program's frame, view and main panel as the document template makes
// them, over a program folder and database of the test's own, on the fake
// clock, with message boxes recorded and a card store of its own for the
// simulated reader; and the membership cards the tests lay on the reader.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_api.h"
#include "app/columns.h"
#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/frame/main_frame.h"
#include "app/frame/main_panel.h"
#include "app/page_globals.h"
#include "app/program_paths.h"
#include "app/res/resource.h"
#include "app/tests/db_test_support.h"
#include "app/user_rights.h"
#include "cards/card_layout.h"
#include "cards/card_reader.h"
#include "contact/sms_gateway_config.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "platform/afx/afx_win.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/registry.h"
#include "platform/umf/card_store.h"
#include "records/customer_page.h"
#include "records/staff_lists.h"
#include "records/tests/reminders_counted.h"

namespace paneltest {

// Runs the messages waiting; what they gave the SMS queue's writer and the
// reminders' counter is waited for (on its condition), and the message that
// tells it ended run.
inline void Pump() {
  for (int round = 0; round < 200; ++round) {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
    dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
    dlg_ShortMsgDengDai* queue = panel ? panel->m_pQueueWindow : nullptr;
    dlg_clientdata* page = ZV_Common::Singleton<dlg_clientdata>::InstancePtr();
    dlg_meiritixing* reminders = page ? page->m_pRemindersPane : nullptr;
    const bool writing = queue && !Q(*queue).WriterIdle();
    const bool counting = reminders && reminders->CountingReminders();
    if (!writing && !counting) return;
    if (writing) Q(*queue).WaitForWriter();
    if (counting) recordtest::CountEnded([reminders] { return reminders->CountingReminders(); });
    if (!::PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) return;
  }
}

// Lets the fake clock run `ms`, in the poll's steps, dispatching what falls due.
inline void RunClock(int ms) {
  for (int t = 0; t < ms; t += 10) {
    platform::FakeClock::Advance(10);
    Pump();
  }
}

// The application of the tests: the program's document template, and a
// handler for one menu command so that the tests see an item enabled.
class PanelTestApp : public CWinApp {
 public:
  PanelTestApp() : CWinApp("TAMS") {}
  void OnColumns() { ++columnsCommands; }
  int columnsCommands = 0;
  DECLARE_MESSAGE_MAP()
};

// A membership card as the supplier formats it, with the card block written.
inline platform::umf::Card MemberCard(DWORD serial, const char* number, bool referrer = false) {
  platform::umf::Card card = platform::umf::BlankCard(serial);
  BYTE key[kCardKeyLength];
  MakeCardSectorKey(serial, key);
  for (int s = 0; s < platform::umf::kSectors; ++s)
    for (int i = 0; i < kCardKeyLength; ++i) card.blocks[s * 4 + 3][i] = key[i];
  card.blocks[kCardFormatBlock][0] = 'T';
  std::memcpy(card.blocks[kCardFormatBlock].data() + 1, kCardFormatMarker, kCardMarkerLength);
  auto& b = card.blocks[kCardNumberBlock];
  b.fill(0);
  b[0] = referrer ? 1 : 0;
  std::memcpy(b.data() + 2, number, std::strlen(number));
  return card;
}

class MainPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tams-panel-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    const char* old = getenv("XDG_DATA_HOME");
    if (old) oldXdg_ = old;
    hadXdg_ = old != nullptr;
    setenv("XDG_DATA_HOME", (root_ + "/xdg").c_str(), 1);
    // Closing the frame saves into the profile: the test's own registry.
    const char* oldConfig = getenv("XDG_CONFIG_HOME");
    hadConfig_ = oldConfig != nullptr;
    if (oldConfig) oldConfig_ = oldConfig;
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    platform::ResetRegistryForTests();
    std::filesystem::create_directories(root_ + "/xdg");
    std::filesystem::create_directories(root_ + "/prog/data");
    std::filesystem::create_directories(root_ + "/prog/skins");
    std::filesystem::copy_file(std::string(TAMS_DATA_DIR) + "/skins/msg.png", root_ + "/prog/skins/msg.png");
    ASSERT_TRUE(apptest::CopyOfScriptDatabase("schema.jet.sql", root_ + "/prog/data/db.mdb"));
    SetProgramFolderForTesting((root_ + "/prog").c_str());

    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    AfxEnableControlContainer();
    platform::FakeClock::Enable({2026, 5, 0, 7, 9, 0, 0, 0});
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus_, &in, nullptr), Gdiplus::Ok);
    g_pDb = new CDbManager;
    ASSERT_EQ(g_pDb->Open((root_ + "/prog/data/db.mdb").c_str(), kDbPassword), 1);
    AllocateSqlBuffer();
    FillCustomerColumns();
    FillCardColumns();
    FillFollowUpColumns();
    FillProspectColumns();
    CreateSharedFonts();
    g_pStaffLists = AllocateStaffLists();
    std::strcpy(g_szUserName, "admin");
    g_dwRights = 0x3F;
    g_bReloadCustomers = 0;
    g_bReloadCards = g_bReloadFollowUps = g_bReloadProspects = 1;
    g_bCardIssuing = 0;
    g_bTimerBusy = 0;
    g_nCurrentTab = 0;
    g_CardReader.Open();
    g_CardReader.m_nLastSerial = 1;
    // The panel's queue window asks the gateway at once: never a real one
    // from a test. Nothing listens on this port, so a request fails at once.
    savedSmsHost_ = g_strSmsHost;
    savedSmsPort_ = g_nSmsPort;
    g_strSmsHost = "127.0.0.1";
    g_nSmsPort = 1;
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
  }

  void TearDown() override {
    CloseFrame();
    boxes_.reset();
    delete g_pSmsGateway;
    g_pSmsGateway = nullptr;
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    delete g_pDb;
    g_pDb = nullptr;
    FreeSqlBuffer();
    g_dwRights = 0;
    Gdiplus::GdiplusShutdown(gdiplus_);
    platform::FakeClock::Disable();
    SetProgramFolderForTesting(nullptr);
    g_strSmsHost = savedSmsHost_;
    g_nSmsPort = savedSmsPort_;
    if (hadXdg_)
      setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    if (hadConfig_)
      setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    platform::ResetRegistryForTests();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // The frame made through the program's document template, shown as
  // `show` says (the start makes it hidden); frame_ null when none was made.
  void MakeFrame(int show) {
    app_.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(TAMSDoc), RUNTIME_CLASS(CMainFrame),
                                               RUNTIME_CLASS(TAMSView)));
    app_.m_nCmdShow = show;
    app_.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    frame_ = static_cast<CMainFrame*>(app_.m_pMainWnd);
  }

  // The frame through the program's document template, its view's client
  // area `w` by `h`.
  void OpenFrame(int w = 1000, int h = 600) {
    MakeFrame(SW_SHOWNORMAL);
    ASSERT_NE(frame_, nullptr);
    SizeView(w, h);
    view_ = static_cast<TAMSView*>(frame_->GetActiveView());
    ASSERT_NE(view_, nullptr);
    panel_ = view_->m_pPanel;
    ASSERT_NE(panel_, nullptr);
    ASSERT_NE(panel_->GetSafeHwnd(), nullptr);
  }

  void SizeView(int w, int h) {
    CView* view = frame_->GetActiveView();
    for (int i = 0; i < 2 && view; ++i) {
      CRect outer, client;
      frame_->GetWindowRect(&outer);
      view->GetClientRect(&client);
      frame_->SetWindowPos(nullptr, 0, 0, outer.Width() + w - client.Width(),
                           outer.Height() + h - client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  void CloseFrame() {
    if (app_.m_pMainWnd && ::IsWindow(app_.m_pMainWnd->m_hWnd)) {
      CWnd* main = app_.m_pMainWnd;
      app_.m_pMainWnd = nullptr;
      main->DestroyWindow();
    }
    Pump();
    frame_ = nullptr;
    view_ = nullptr;
    panel_ = nullptr;
  }

  static void Sql(const std::string& sql) {
    g_pDb->Execute(sql.c_str());
    ASSERT_TRUE(g_pDb->LastSucceeded()) << sql << ": " << g_pDb->LastErrorText().GetString();
  }
  static std::string Value(const std::string& sql, const char* column) {
    g_pDb->Query(sql.c_str());
    if (g_pDb->GetRecordCount() <= 0) return "<no row>";
    CString v;
    g_pDb->GetFieldString(column, &v);
    return v.GetString();
  }

  // Lays a card on the reader (added to the store first).
  static void Present(const platform::umf::Card& card) {
    platform::umf::AddCard(card);
    ASSERT_TRUE(platform::umf::LayOn(card.serial));
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& c : boxes_->Calls()) texts.push_back(c.text);
    return texts;
  }

  std::string root_;
  std::string oldXdg_;
  bool hadXdg_ = false;
  std::string oldConfig_;
  bool hadConfig_ = false;
  CString savedSmsHost_;
  int savedSmsPort_ = 0;
  ULONG_PTR gdiplus_ = 0;
  PanelTestApp app_;
  CMainFrame* frame_ = nullptr;
  TAMSView* view_ = nullptr;
  dlg_main* panel_ = nullptr;
  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
};

}  // namespace paneltest
