// The HTML view: navigating (dispatch id 104) to a local page and drawing
// it, following a link, and the page-missing notice.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/afx/afx_win.h"
#include "platform/afx/afx_olectl.h"
#include "platform/base/codepage.h"
#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"

namespace {

class CBrowserWnd : public CWnd {
 public:
  AFX_CWND_CONTROL_CONTAINER_MEMBERS
  void Navigate(LPCSTR url) {
    static BYTE parms[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    VARIANT none;
    ::VariantInit(&none);
    InvokeHelper(104, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, url, &none, &none, &none, &none);
  }
  CString Location() {
    CString s;
    GetProperty(211, VT_BSTR, &s);
    return s;
  }
};

void Pump() {
  MSG m;
  while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
  ::UpdateWindow(nullptr);
}

// Pixels of the composed screen inside a rectangle that are far from white.
int DarkPixels(const RECT& r) {
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  auto s = platform::ScreenSurface();
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = s->ToColor(s->Get(x, y));
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++n;
    }
  return n;
}

COLORREF Pixel(int x, int y) {
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(x, y));
}

class HtmlViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(TAMS_HAVE_LITEHTML)
    GTEST_SKIP() << "built without the HTML layout library";
#endif
    m_dir = std::filesystem::temp_directory_path() / ("afxole_html_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir / "help");
    // The page is in the system's code page, as the program's help pages are.
    std::ofstream(m_dir / "help" / "readme.htm")
        << "<html><head><title>t</title></head><body style=\"margin:0\">"
        << "<h1 style=\"margin:0;height:40px;background:#ffffff\">" << "帮助主题" << "</h1>"
        << "<div style=\"background:#ff0000;width:50px;height:20px\"></div>"
        << "<p><a href=\"two.htm\" style=\"display:block;height:30px;background:#0000ff\">next</a></p>"
        << "<ul><li>one</li><li>two</li></ul>"
        << "<table border=1><tr><td>a</td><td>b</td></tr></table>"
        << "<div style=\"height:2000px\"></div></body></html>";
    std::ofstream(m_dir / "help" / "two.htm")
        << "<html><body style=\"margin:0;background:#00ff00\"><p>second</p></body></html>";
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "help", WS_POPUP | WS_VISIBLE, 0, 0, 429, 300,
                                  nullptr, nullptr));
    ASSERT_TRUE(m_browser.CreateControl("Shell.Explorer.2", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 429, 300),
                                        &m_parent, 1135));
  }
  void TearDown() override {
    if (m_parent.m_hWnd) m_parent.DestroyWindow();
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
  }
  std::string WindowsPath(const char* rel) {
    std::string linux = (m_dir / rel).string();
    std::string out = "Z:";
    for (char c : linux) out.push_back(c == '/' ? '\\' : c);
    return out;
  }
  std::filesystem::path m_dir;
  CWnd m_parent;
  CBrowserWnd m_browser;
};

TEST_F(HtmlViewTest, ShowsLocalPageAndFollowsLinks) {
  std::string path = WindowsPath("help/readme.htm");
  m_browser.Navigate(path.c_str());
  EXPECT_STREQ(m_browser.Location(), path.c_str());
  LONG ready = 0;
  m_browser.GetProperty(-525, VT_I4, &ready);
  EXPECT_EQ(ready, 4);
  Pump();
  EXPECT_GT(DarkPixels(RECT{0, 0, 200, 40}), 50);  // the heading's text
  EXPECT_EQ(Pixel(20, 50), RGB(255, 0, 0));        // the red block under it
  EXPECT_EQ(Pixel(100, 50), RGB(255, 255, 255));
  platform::SaveScreenForInspection("htmlview.png");

  // The page is taller than the window: the view scrolls.
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(::GetScrollInfo(m_browser.m_hWnd, SB_VERT, &si));
  EXPECT_GT(si.nMax, 2000);
  ::SendMessageW(m_browser.m_hWnd, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_GT(::GetScrollPos(m_browser.m_hWnd, SB_VERT), 0);
  ::SendMessageW(m_browser.m_hWnd, WM_VSCROLL, SB_TOP, 0);
  Pump();

  // A click on the link opens the page it names, relative to this one.
  ::SendMessageW(m_browser.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 90));
  ::SendMessageW(m_browser.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 90));
  Pump();
  EXPECT_EQ(DarkPixels(RECT{0, 0, 1, 1}), 0);
  platform::display::ComposeScreen();
  EXPECT_EQ(Pixel(300, 200), RGB(0, 255, 0));
}

TEST_F(HtmlViewTest, RelativeAndFileUrlsAndMissingPage) {
  // file: URLs name the same page.
  std::string url = "file:///" + (m_dir / "help/two.htm").string().substr(1);
  m_browser.Navigate(url.c_str());
  Pump();
  EXPECT_EQ(DarkPixels(RECT{0, 0, 1, 1}), 0);
  EXPECT_EQ(Pixel(300, 200), RGB(0, 255, 0));
  // A missing page shows the notice, not the previous page.
  m_browser.Navigate(WindowsPath("help/none.htm").c_str());
  Pump();
  platform::display::ComposeScreen();
  EXPECT_EQ(Pixel(300, 200), RGB(255, 255, 255));
}

}  // namespace
