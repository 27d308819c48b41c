// The HTML view: navigating (dispatch id 104) to a local page and drawing
// it, following a link, and the page-missing notice; the automation
// interface with "about:" pages, the document's body with its content and
// extent, the body's old presentation attributes, and the client site whose
// document handler turns the scroll bar off.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/afx/afx_win.h"
#include "platform/afx/afx_olectl.h"
#include "platform/base/codepage.h"
#include "platform/com/object.h"
#include "platform/com/web_browser.h"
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

// ---- The automation interface and the document

// A BSTR of a string in the system's code page, for the length of a test.
class Bstr {
 public:
  explicit Bstr(const std::string& text) {
    std::u16string w = platform::Utf8ToUtf16(platform::GbkToUtf8(text));
    m_bstr = ::SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
  }
  ~Bstr() { ::SysFreeString(m_bstr); }
  operator BSTR() const { return m_bstr; }

 private:
  BSTR m_bstr;
};

// A BSTR's text in the system's code page; the BSTR is freed.
std::string TextOf(BSTR b) {
  std::string s = platform::Utf16ToGbk(std::u16string_view(b ? b : u"", b ? ::SysStringLen(b) : 0));
  ::SysFreeString(b);
  return s;
}

// A host's site: a client site that answers nothing, with a document handler
// that gives `flags`.
class TestSite : public platform::com::ComObject<IOleClientSite, IDocHostUIHandler> {
 public:
  explicit TestSite(DWORD flags) : m_flags(flags) {}
  ULONG Count() const { return RefCount(); }

  HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ShowObject() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override {
    info->dwFlags = m_flags;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                   IOleInPlaceUIWindow*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, const GUID*, DWORD) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetExternal(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPOLESTR, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject**) override { return E_NOTIMPL; }

 private:
  DWORD m_flags;
};

class BrowserInterfaces : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    IUnknown* unknown = m_browser.GetControlUnknown();
    ASSERT_NE(unknown, nullptr);
    ASSERT_EQ(unknown->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_web)), S_OK);
  }
  void TearDown() override {
    if (m_web) m_web->Release();
    HtmlViewTest::TearDown();
  }
  void Go(const std::string& url) { ASSERT_EQ(m_web->Navigate(Bstr(url), nullptr, nullptr, nullptr, nullptr), S_OK); }
  // The body of the shown page; the caller releases it.
  IHTMLElement* Body() {
    IDispatch* disp = nullptr;
    EXPECT_EQ(m_web->get_Document(&disp), S_OK);
    if (!disp) return nullptr;
    IHTMLDocument2* doc = nullptr;
    EXPECT_EQ(disp->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&doc)), S_OK);
    disp->Release();
    if (!doc) return nullptr;
    IHTMLElement* body = nullptr;
    EXPECT_EQ(doc->get_body(&body), S_OK);
    doc->Release();
    return body;
  }
  std::string InnerHtml() {
    IHTMLElement* body = Body();
    BSTR b = nullptr;
    if (body) {
      body->get_innerHTML(&b);
      body->Release();
    }
    return TextOf(b);
  }
  void SetInnerHtml(const std::string& html) {
    IHTMLElement* body = Body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->put_innerHTML(Bstr(html)), S_OK);
    body->Release();
  }
  // The body's scroll width and height.
  SIZE Extent() {
    IHTMLElement* body = Body();
    IHTMLElement2* body2 = nullptr;
    SIZE sz{-1, -1};
    if (body && body->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(&body2)) == S_OK) {
      LONG cx = -1, cy = -1;
      body2->get_scrollWidth(&cx);
      body2->get_scrollHeight(&cy);
      sz = SIZE{cx, cy};
      body2->Release();
    }
    if (body) body->Release();
    return sz;
  }
  IWebBrowser2* m_web = nullptr;
};

TEST_F(BrowserInterfaces, AboutPagesShowTheirHtmlAndTheBodyTakesNewContent) {
  const std::string page =
      "about:<html><head><style>p { margin: 0; height: 30px; }</style></head>"
      "<BODY class=\"tip\" style=\"margin:0\"><p>一</p></BODY></html>";
  Go(page);
  READYSTATE state = READYSTATE_UNINITIALIZED;
  EXPECT_EQ(m_web->get_ReadyState(&state), S_OK);
  EXPECT_EQ(state, READYSTATE_COMPLETE);
  VARIANT_BOOL busy = VARIANT_TRUE;
  EXPECT_EQ(m_web->get_Busy(&busy), S_OK);
  EXPECT_EQ(busy, VARIANT_FALSE);
  BSTR location = nullptr;
  EXPECT_EQ(m_web->get_LocationURL(&location), S_OK);
  EXPECT_EQ(TextOf(location), page);

  // The body's content is what stands between its tags; replaced, the page
  // keeps its head's style.
  EXPECT_EQ(InnerHtml(), "<p>一</p>");
  EXPECT_EQ(Extent().cy, 30);
  SetInnerHtml("<p>一</p><p>二</p><p>三</p>");
  EXPECT_EQ(InnerHtml(), "<p>一</p><p>二</p><p>三</p>");
  EXPECT_EQ(Extent().cy, 90);

  // about:blank is an empty page; a page without a body tag is all body.
  Go("about:blank");
  EXPECT_EQ(InnerHtml(), "");
  Go("about:<p style=\"margin:0\">x</p>");
  EXPECT_EQ(InnerHtml(), "<p style=\"margin:0\">x</p>");
}

TEST_F(BrowserInterfaces, ScrollWidthIsTheViewsOrTheWiderContents) {
  Go("about:<body style=\"margin:0\"></body>");
  RECT client;
  ::GetClientRect(m_browser.m_hWnd, &client);
  struct Case {
    const char* what;
    const char* html;
    LONG width, height;  // 0: the view's width
  } cases[] = {
      {"narrow content", "<div style=\"width:40px;height:25px\"></div>", 0, 25},
      {"wider content", "<div style=\"width:900px;height:10px\"></div>", 900, 10},
      {"no content", "", 0, 0},
  };
  for (const Case& c : cases) {
    SetInnerHtml(c.html);
    SIZE sz = Extent();
    EXPECT_EQ(sz.cx, c.width ? c.width : client.right) << c.what;
    EXPECT_EQ(sz.cy, c.height) << c.what;
  }
  // The extent follows the view's size.
  SetInnerHtml("<div style=\"height:5px\"></div>");
  ::SetWindowPos(m_browser.m_hWnd, nullptr, 0, 0, 123, 80, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Extent().cx, 123);
}

TEST_F(BrowserInterfaces, OldBodyAttributesGiveMarginsAndTheCanvasColour) {
  // Without the margins the red block would stand 8 pixels in; the green
  // of the body reaches past the content to the view's edges.
  Go("about:<head><style>div { background:#ff0000; width:20px; height:20px; }</style></head>"
     "<body topmargin=0 leftmargin=0 bottommargin=0 rightmargin=0 bgColor=#00ff00><div></div></body>");
  Pump();
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  EXPECT_EQ(Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(19, 19), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(25, 5), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(5, 250), RGB(0, 255, 0));
  // The element's own style wins over its old attributes.
  Go("about:<body leftmargin=0 topmargin=0 style=\"margin-left:30px\"><div style=\"background:#ff0000;"
     "width:20px;height:20px\"></div></body>");
  Pump();
  platform::display::ComposeScreen();
  EXPECT_EQ(Pixel(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(35, 5), RGB(255, 0, 0));
}

TEST_F(BrowserInterfaces, ASiteWithoutScrollBarsGetsTheWholeWidth) {
  IOleObject* object = nullptr;
  ASSERT_EQ(m_web->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)), S_OK);
  auto* site = new TestSite(DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO);
  EXPECT_EQ(object->SetClientSite(site), S_OK);
  IOleClientSite* back = nullptr;
  EXPECT_EQ(object->GetClientSite(&back), S_OK);
  EXPECT_EQ(back, static_cast<IOleClientSite*>(site));
  if (back) back->Release();
  EXPECT_EQ(site->Count(), 2u);  // ours and the browser's

  Go("about:<body style=\"margin:0\"><div style=\"background:#ff0000;height:400px\"></div></body>");
  Pump();
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  EXPECT_FALSE(::GetWindowLongW(m_browser.m_hWnd, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(Pixel(428, 100), RGB(255, 0, 0)) << "the block reaches the right edge";
  EXPECT_EQ(Extent().cx, 429);

  // Without the site, the bar is back and takes its width.
  EXPECT_EQ(object->SetClientSite(nullptr), S_OK);
  EXPECT_EQ(site->Count(), 1u);
  Pump();
  platform::display::ComposeScreen();
  EXPECT_TRUE(::GetWindowLongW(m_browser.m_hWnd, GWL_STYLE) & WS_VSCROLL);
  EXPECT_NE(Pixel(428, 100), RGB(255, 0, 0));

  // A site still held when the window goes is let go with it.
  object->SetClientSite(site);
  object->Release();
  m_web->Release();
  m_web = nullptr;
  m_browser.DestroyWindow();
  EXPECT_EQ(site->Count(), 1u);
  site->Release();
}

}  // namespace
