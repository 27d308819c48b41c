// The help window over the pages the build copies into bin/help: the
// address it opens, its caption, the browser filling it, Enter and Esc,
// following a link of the contents page, and a missing page.
#include "app/frame/help_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/frame/tests/dialog_test_support.h"
#include "app/program_paths.h"

namespace {

// The pixel tests compare this exactly at 3,3 inside the browser: a page that loaded must show it
// there, and the missing page must not.
constexpr COLORREF kHeadingBand = RGB(0x8C, 0x1C, 0x2C);

// The help window, with a script run once its modal loop idles.
class ScriptedHelp : public dlg_help {
 public:
  using dlg_help::dlg_help;
  std::function<void(ScriptedHelp*)> script;
  // The modal loop sends WM_KICKIDLE again on later idles, so ran_ lets the script through only
  // once. FALSE tells the loop that no more idle work is wanted.
  LRESULT OnKickIdle(WPARAM, LPARAM) {
    if (!ran_) {
      // Set before the script runs, so messages the script causes cannot start it a second time.
      ran_ = true;
      if (script) script(this);
    }
    return FALSE;
  }

 private:
  bool ran_ = false;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ScriptedHelp, dlg_help)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

COLORREF Pixel(int x, int y) {
  auto s = dlgtest::Screen();
  return s->ToColor(s->Get(x, y));
}

// The first pixel of the browser, row by row, drawn in the links' blue.
bool FindLink(const CRect& r, CPoint* at) {
  auto s = dlgtest::Screen();
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = s->ToColor(s->Get(x, y));
      // Pure blue (0,0,255) passes. White fails on its red of 255, and the heading band
      // (140,28,44) fails on both red and blue.
      if (GetBValue(c) > 140 && GetRValue(c) < 90 && GetGValue(c) < 130) {
        *at = CPoint(x, y);
        return true;
      }
    }
  return false;
}

class HelpDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(TAMS_HAVE_LITEHTML)
    GTEST_SKIP() << "built without the HTML layout library";
#endif
    dlgtest::StartScreen();
    ASSERT_TRUE(std::filesystem::exists(std::string(TAMS_BIN_DIR) + "/help/readme.htm"))
        << "the build copies the help pages beside the program";
    SetProgramFolderForTesting(TAMS_BIN_DIR);
  }
  // googletest runs this even after a skipped or failed SetUp, so the folder override never
  // reaches the next test.
  void TearDown() override { SetProgramFolderForTesting(nullptr); }

  static void Show(dlg_help& dlg) {
    ASSERT_TRUE(dlg.Create(dlg_help::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    dlgtest::Pump();
    // Sends the browser any paint still pending, so its pixels are on the screen before a test
    // reads them.
    dlg.m_browser.UpdateWindow();
  }
};

TEST_F(HelpDlgTest, OpensThePageOfTheHelpFolderInABrowserFillingTheWindow) {
  dlg_help dlg("帮助主题", "readme.htm");
  Show(dlg);
  EXPECT_STREQ(dlg.m_browser.GetLocationURL(), ProgramFolder() + "\\help\\readme.htm");
  // With no "\help" in the program folder itself, finding it in an address means the page comes
  // from the help folder.
  EXPECT_EQ(ProgramFolder().Find("\\help"), -1);
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_STREQ(caption, "帮助主题");
  CRect client, browser;
  dlg.GetClientRect(&client);
  // GetWindowRect answers in screen coordinates, so the client area is mapped to them before the
  // two are compared.
  dlg.ClientToScreen(&client);
  dlg.m_browser.GetWindowRect(&browser);
  EXPECT_EQ(browser, client);

  dlgtest::SaveScreen("help_readme.png");
  // The heading: its band across the top, its title written on it.
  EXPECT_EQ(Pixel(browser.left + 3, browser.top + 3), kHeadingBand);
  CRect heading(browser.left, browser.top, browser.left + 200, browser.top + 30);
  auto s = dlgtest::Screen();
  int light = 0;
  for (int y = heading.top; y < heading.bottom; ++y)
    for (int x = heading.left; x < heading.right; ++x) {
      COLORREF c = s->ToColor(s->Get(x, y));
      // The band's strongest channel is red at 140, so only the light title can pass 200 in all
      // three. More than 20 such pixels are wanted out of 200 x 30 = 6000.
      if (GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200) ++light;
    }
  EXPECT_GT(light, 20);
  dlg.DestroyWindow();
}

TEST_F(HelpDlgTest, ALinkOfTheContentsOpensItsTopic) {
  dlg_help dlg("帮助主题", "readme.htm");
  Show(dlg);
  CRect browser;
  dlg.m_browser.GetWindowRect(&browser);
  CPoint at;
  ASSERT_TRUE(FindLink(browser, &at));
  CPoint local = at;
  // Mouse messages carry client coordinates, while FindLink answers in screen ones.
  dlg.m_browser.ScreenToClient(&local);
  dlg.m_browser.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y));
  dlg.m_browser.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
  dlgtest::Pump();
  CString url = dlg.m_browser.GetLocationURL();
  EXPECT_NE(url.Find("\\help"), -1) << url.GetString();
  EXPECT_EQ(url.Find("readme.htm"), -1) << url.GetString();
  EXPECT_EQ(url.Right(4), CString(".htm"));
  // The topic page has its heading too, and a way back to the contents.
  dlg.m_browser.UpdateWindow();
  EXPECT_EQ(Pixel(browser.left + 3, browser.top + 3), kHeadingBand);
  dlg.DestroyWindow();
}

TEST_F(HelpDlgTest, AMissingPageShowsTheNotice) {
  dlg_help dlg("帮助主题", "none.htm");
  Show(dlg);
  CRect browser;
  dlg.m_browser.GetWindowRect(&browser);
  EXPECT_NE(Pixel(browser.left + 3, browser.top + 3), kHeadingBand);
  // Dark pixels in the top 40 rows show that a notice is written there, not just a blank page.
  EXPECT_GT(dlgtest::DarkPixels(CRect(browser.left, browser.top, browser.right, browser.top + 40)), 20);
  dlg.DestroyWindow();
}

TEST_F(HelpDlgTest, EnterLeavesTheWindowOpenAndEscEndsIt) {
  ScriptedHelp dlg("群英荟萃", "qyhc.htm");
  bool openAfterEnter = false;
  std::string caption;
  dlg.script = [&](ScriptedHelp* d) {
    CString text;
    d->GetWindowText(text);
    caption = text.GetString();
    d->SendMessage(WM_COMMAND, IDOK, 0);
    // Ending a modal loop clears WF_CONTINUEMODAL while the window still exists, so IsWindow alone
    // would not show that Enter left the dialog running.
    openAfterEnter = ::IsWindow(d->m_hWnd) && (d->m_nFlags & WF_CONTINUEMODAL);
    // Ends the loop; without it DoModal would not return.
    d->SendMessage(WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(openAfterEnter);
  EXPECT_EQ(caption, "群英荟萃");
}

}  // namespace
