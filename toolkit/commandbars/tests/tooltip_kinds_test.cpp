// Sizes and looks of the owner-drawn tooltip kinds: the base window's size
// with title and icon, its background and the theme gradient by pixels,
// the rich-text and markup kinds' sizes, the HTML kind's browser child,
// site and width search, and tips over a toolbar-like host on the screen.
#include <algorithm>
#include <string>

#include "platform/gdi/surface.h"
#include "toolkit/commandbars/tests/tooltip_fixture.h"
#include "toolkit/commandbars/tooltip_kinds.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/markup/markup_api.h"

namespace tiptest {
namespace {

// A 32-bit memory DC for pixels.
class MemoryDC {
 public:
  // The bitmap starts in RGB(9, 9, 9), which none of the tests expects as a drawn colour, so a
  // pixel the tip failed to paint can't pass for a black frame.
  MemoryDC(int cx, int cy) {
    LPBYTE bits = nullptr;
    bitmap_ = CreateBitmap32(nullptr, cx, cy, &bits);
    dc_.CreateCompatibleDC(nullptr);
    old_ = ::SelectObject(dc_.m_hDC, bitmap_);
    dc_.FillSolidRect(0, 0, cx, cy, RGB(9, 9, 9));
  }
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back first.
  // The member dc_ is destroyed after this body and is still usable here.
  ~MemoryDC() {
    ::SelectObject(dc_.m_hDC, old_);
    ::DeleteObject(bitmap_);
  }
  CDC* get() { return &dc_; }
  COLORREF At(int x, int y) { return dc_.GetPixel(x, y); }

 private:
  CDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Makes tips by hand instead of by hovering, so a test can call CalcTipSize, DrawBackground and
// DrawEntry on them directly. MakeTip must run before Measure, which takes its DC from the tip.
class ToolTipKinds : public ToolTipFixture {
 protected:
  // A tip of the context's kind, made as the context makes it.
  CKTToolTipContextToolTip* MakeTip(int kind) {
    ctx->SetStyle(kind);
    host = &MakeHost();
    // MakeHost connects the host to the context. That link is cut here so later mouse messages of
    // the host can't make the context show a tip of its own beside the one under test.
    host->relayTo = nullptr;
    tip.reset(dynamic_cast<CKTToolTipContextToolTip*>(ctx->CreateToolTip(host)));
    EXPECT_NE(tip, nullptr);
    EXPECT_TRUE(tip->Create(host, ctx->GetToolTipStyle() | 3));
    return tip.get();
  }
  static CKTToolTipContextToolTip::TOOLITEM Tool(const char* text) {
    CKTToolTipContextToolTip::TOOLITEM item;
    item.text = text;
    item.id = 1;
    return item;
  }
  // Text measured as the window measures it, in the context's font.
  CSize Measure(const CString& text, CFont* font, UINT format, int wrap = 0) {
    // DT_CALCRECT draws nothing and only resizes rc. With DT_WORDBREAK the text breaks at `wrap`
    // and grows downwards; with DT_SINGLELINE the starting width of 0 doesn't matter and the
    // rectangle widens to the text.
    CClientDC dc(tip.get());
    CFont* old = dc.SelectObject(font);
    CRect rc(0, 0, wrap, 0);
    dc.DrawText(text, &rc, format | DT_CALCRECT);
    dc.SelectObject(old);
    return rc.Size();
  }
  void TearDown() override {
    // The tip goes before the base teardown, which destroys the context the tip was made from and
    // the host window that owns it.
    tip.reset();
    ToolTipFixture::TearDown();
  }

  ToolHost* host = nullptr;
  std::unique_ptr<CKTToolTipContextToolTip> tip;
};

// Body text wraps and titles stay on one line. DT_NOPREFIX keeps an ampersand as a character, so
// it counts towards the width.
constexpr UINT kWrap = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
constexpr UINT kLine = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;

TEST_F(ToolTipKinds, TipSizeFollowsTextTitleAndIcon) {
  MakeTip(CKTToolTipContext::kindOwnerDrawn);
  ctx->SetMaxTipWidth(300);
  CKTImageManagerIcon small(1, 16, 16), large(2, 32, 32);
  const CString text = "客户资料";
  const CString title = "打开";
  // The tip keeps 3 pixels on each side of its content, so at a maximum of 300 the text wraps at
  // 294.
  const CSize t = Measure(text, ctx->GetFont(), kWrap, 300 - 6);
  const CSize tt = Measure(title, ctx->GetBoldFont(), kLine);
  const int titleWidth = tt.cx + 4, titleExtra = tt.cy + 20;
  // Say the text is 48x13 and the title 24x13, so titleWidth is 28 and titleExtra 33. Text only
  // gives 54x19; a title gives max(73, 28) + 6 = 79 by 13 + 33 + 6 = 52. With a title, a small
  // icon widens the title line by 17, while a large one stays beside the text: max(110, 28) + 6 =
  // 116 by 32 + 33 + 6 = 71.
  struct Case {
    const char* what;
    const char* title;
    CKTImageManagerIcon* icon;
    CSize expected;
  } cases[] = {
      {"text only", "", nullptr, CSize(t.cx + 6, t.cy + 6)},
      {"title", "打开", nullptr,
       CSize(std::max(t.cx + 25, titleWidth) + 6, t.cy + titleExtra + 6)},
      {"small icon", "", &small, CSize(t.cx + 16 + 3 + 6, std::max(t.cy, 16) + 6)},
      {"small icon and title", "打开", &small,
       CSize(std::max(t.cx + 25, titleWidth + 16 + 1) + 6, std::max(t.cy, 16) + titleExtra + 6)},
      {"large icon", "", &large, CSize(t.cx + 32 + 5 + 6, std::max(t.cy, 32) + 6)},
      {"large icon and title", "打开", &large,
       CSize(std::max(t.cx + 32 + 5 + 25, titleWidth) + 6, std::max(t.cy, 32) + titleExtra + 6)},
  };
  // Title and image are state the tip window keeps between measurements, so each case sends both;
  // an empty title or a null icon clears what the case before left.
  for (const Case& c : cases) {
    ::SendMessage(tip->m_hWnd, TTM_SETTITLEA, 0, reinterpret_cast<LPARAM>(c.title));
    ::SendMessage(tip->m_hWnd, WM_KT_SETTOOLTIPIMAGE, 0, reinterpret_cast<LPARAM>(c.icon));
    auto item = Tool(text);
    EXPECT_EQ(tip->CalcTipSize(&item), c.expected) << c.what;
  }
  ::SendMessage(tip->m_hWnd, WM_KT_SETTOOLTIPIMAGE, 0, 0);

  // The wrap width: the maximum less the margins, and 25 less with a title.
  const CString longText = "婚纱摄影工作室的客户资料与拍摄安排，以及相册制作的进度和取件日期的提醒。";
  ctx->SetMaxTipWidth(120);
  ::SendMessage(tip->m_hWnd, TTM_SETTITLEA, 0, 0);
  auto item = Tool(longText);
  // Without a title the wrap width is 120 - 6 = 114.
  CSize wrapped = Measure(longText, ctx->GetFont(), kWrap, 120 - 6);
  EXPECT_EQ(tip->CalcTipSize(&item), CSize(wrapped.cx + 6, wrapped.cy + 6));
  EXPECT_LE(tip->CalcTipSize(&item).cx, 120);
  ::SendMessage(tip->m_hWnd, TTM_SETTITLEA, 0, reinterpret_cast<LPARAM>("打开"));
  // The title is not wrapped, so one wider than 114 raises the limit and the tip grows past the
  // maximum. With a titleWidth of 28 the text wraps at 114 - 25 = 89, and the 25 is added back to
  // the measured width.
  wrapped = Measure(longText, ctx->GetFont(), kWrap, std::max(120 - 6, titleWidth) - 25);
  EXPECT_EQ(tip->CalcTipSize(&item),
            CSize(std::max(wrapped.cx + 25, static_cast<LONG>(titleWidth)) + 6, wrapped.cy + titleExtra + 6));

  // No maximum: the screen's width.
  ::SendMessage(tip->m_hWnd, TTM_SETTITLEA, 0, 0);
  // A maximum of -1 means no limit was set; GetMaxTipWidth then answers with the screen's width,
  // and the text still wraps at that width less 6.
  ctx->SetMaxTipWidth(-1);
  EXPECT_EQ(tip->GetMaxTipWidth(), ::GetSystemMetrics(SM_CXSCREEN));
  CSize oneLine = Measure(longText, ctx->GetFont(), kWrap, ::GetSystemMetrics(SM_CXSCREEN) - 6);
  EXPECT_EQ(tip->CalcTipSize(&item), CSize(oneLine.cx + 6, oneLine.cy + 6));

  // Margins add on each side; empty text is nothing.
  CRect margin(1, 2, 3, 4);
  // These margins come on top of the fixed 3 pixels a side: left and right add 1 + 3 = 4 to the
  // width, top and bottom add 2 + 4 = 6 to the height.
  ctx->SetMargin(&margin);
  auto shortItem = Tool(text);
  ctx->SetMaxTipWidth(300);
  EXPECT_EQ(tip->CalcTipSize(&shortItem), CSize(t.cx + 6 + 4, t.cy + 6 + 6));
  auto empty = Tool("");
  // Empty text gives a zero size without even the margins, which tells it apart from a tip with
  // very little in it.
  EXPECT_EQ(tip->CalcTipSize(&empty), CSize(0, 0));
}

TEST_F(ToolTipKinds, EmptyTextShowsNoTip) {
  MakeTip(CKTToolTipContext::kindOwnerDrawn);
  TOOLINFOA ti{};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.hwnd = host->m_hWnd;
  ti.uId = 1;
  // The first tool covers (10, 10) to (60, 50) in client coordinates, so the cursor placed at (20,
  // 20) below is over it and the tip stays hidden because of its text, not for want of a tool.
  ti.rect = host->tools[0].rect;
  ti.lpszText = const_cast<LPSTR>("");
  ::SendMessage(tip->m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  tip->Activate(TRUE);
  MoveTo(host->m_hWnd, 20, 20);
  tip->ShowTool(tip->ToolFromCursor());
  EXPECT_FALSE(::IsWindowVisible(tip->m_hWnd));
  // The refused tool must not stay behind as the current one either.
  EXPECT_TRUE(tip->GetCurrentTool().IsEmpty());
}

TEST_F(ToolTipKinds, BackgroundsByKindAndTheme) {
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  const CRect rc(0, 0, 40, 24);
  // Kind 2: the tip colour, lit at the top and left.
  MakeTip(CKTToolTipContext::kindOwnerDrawn);
  {
    // In a 40x24 area the last column is 39 and the last row 23. Samples are taken away from the
    // corners, where edges of different colours meet.
    MemoryDC dc(40, 24);
    tip->DrawBackground(dc.get(), nullptr, rc);
    EXPECT_EQ(dc.At(10, 0), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(dc.At(0, 10), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(dc.At(10, 23), black);
    EXPECT_EQ(dc.At(39, 10), black);
    EXPECT_EQ(dc.At(10, 10), ctx->GetTipBkColor());
  }
  // Kind 5 without resource images: the default gradient in a grey frame.
  MakeTip(CKTToolTipContext::kindResourceLook);
  {
    MemoryDC dc(40, 24);
    tip->DrawBackground(dc.get(), nullptr, rc);
    EXPECT_EQ(dc.At(10, 0), RGB(118, 118, 118));
    COLORREF top = dc.At(10, 1);
    for (int shift : {0, 8, 16}) EXPECT_GE(static_cast<int>((top >> shift) & 0xFF), 250);
  }
  // Kind 4 by the system theme.
  MakeTip(CKTToolTipContext::kindThemeGradient);
  // The colour manager is shared with other tests, so the theme is saved here and put back at the
  // end.
  const int savedTheme = GetColorManager()->GetCurrentSystemTheme();
  struct Case {
    int theme;
    COLORREF from, to, frame;
  } cases[] = {
      {1, RGB(255, 212, 151), RGB(255, 242, 200), RGB(0, 0, 128)},
      {2, RGB(255, 212, 151), RGB(255, 242, 200), RGB(63, 93, 56)},
      {3, RGB(255, 212, 151), RGB(255, 242, 200), RGB(75, 75, 111)},
      {4, RGB(255, 212, 151), RGB(255, 242, 200), RGB(0, 0, 128)},
      {5, RGB(255, 212, 151), RGB(255, 242, 200), RGB(0, 0, 128)},
      {0, ctx->GetTipBkColor(), white, black},
  };
  // One tip serves all the themes, which also shows that DrawBackground looks up the theme when it
  // paints and not when the window is made.
  for (const Case& c : cases) {
    GetColorManager()->SetSystemTheme(c.theme);
    MemoryDC dc(40, 100);
    CRect tall(0, 0, 40, 100);
    tip->DrawBackground(dc.get(), nullptr, tall);
    for (POINT p : {POINT{20, 0}, POINT{0, 50}, POINT{20, 99}, POINT{39, 50}})
      EXPECT_EQ(dc.At(p.x, p.y), c.frame) << c.theme << " " << p.x << "," << p.y;
    // Rows 0 and 99 are frame, so 1 and 98 are the outermost gradient rows. They may already be a
    // step away from the end colours, hence the tolerance of 3: blue going from 151 to 200 over
    // some 98 rows changes by about half a level per row.
    COLORREF top = dc.At(20, 1), bottom = dc.At(20, 98);
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>((top >> shift) & 0xFF), static_cast<int>((c.from >> shift) & 0xFF), 3) << c.theme;
      EXPECT_NEAR(static_cast<int>((bottom >> shift) & 0xFF), static_cast<int>((c.to >> shift) & 0xFF), 3)
          << c.theme;
    }
  }
  GetColorManager()->SetSystemTheme(savedTheme);
}

TEST_F(ToolTipKinds, TitleAndIconsStandWhereTheEntrySaysBySize) {
  MakeTip(CKTToolTipContext::kindOwnerDrawn);
  ctx->SetMaxTipWidth(300);
  // A small icon draws at the content's top-left (3 in), a large one below
  // the title and 10 in; the icon's own pixels are solid red.
  const int titleHeight = Measure("标题", ctx->GetBoldFont(), kLine).cy;
  struct Case {
    int size;
    const char* title;
    CPoint at;  // where the icon's top-left pixel lands
  } cases[] = {
      {16, "标题", CPoint(3, 3)},
      {16, "", CPoint(3, 3)},
      {32, "", CPoint(3, 3)},
      {32, "标题", CPoint(3 + 10, 3 + titleHeight + 12)},
  };
  for (const Case& c : cases) {
    // The tip is handed the address of this local icon, so the null image sent at the end of the
    // pass has to come before the icon goes out of scope.
    CKTImageManagerIcon icon(1, c.size, c.size);
    CKTImageManagerIconImage image;
    HBITMAP hbm = nullptr;
    LPBYTE bits = nullptr;
    hbm = CreateBitmap32(nullptr, c.size, c.size, &bits);
    // The pixel is alpha, red, green, blue from the high byte down, while a COLORREF has red in
    // the low byte; GetPixel therefore reads it back as RGB(255, 0, 0).
    for (int i = 0; i < c.size * c.size; ++i) reinterpret_cast<DWORD*>(bits)[i] = 0xFFFF0000;  // opaque red
    image.SetAlphaBitmap(hbm);
    icon.SetIcon(image);
    ::SendMessage(tip->m_hWnd, TTM_SETTITLEA, 0, reinterpret_cast<LPARAM>(c.title));
    ::SendMessage(tip->m_hWnd, WM_KT_SETTOOLTIPIMAGE, 0, reinterpret_cast<LPARAM>(&icon));
    auto item = Tool("说明");
    CSize sz = tip->CalcTipSize(&item);
    // The DC is exactly as large as CalcTipSize says, so DrawEntry works in the same rectangle
    // that was measured.
    MemoryDC dc(sz.cx, sz.cy);
    dc.get()->SetBkMode(TRANSPARENT);
    tip->DrawEntry(dc.get(), &item, CRect(CPoint(0, 0), sz));
    // Both corners being red and the next column not being red fix the place and the unscaled
    // width together. A 16-pixel icon at (3, 3) is red at (3, 3) and (18, 18) but not at (19, 3).
    EXPECT_EQ(dc.At(c.at.x, c.at.y), RGB(255, 0, 0)) << c.size << c.title;
    EXPECT_EQ(dc.At(c.at.x + c.size - 1, c.at.y + c.size - 1), RGB(255, 0, 0)) << c.size << c.title;
    EXPECT_NE(dc.At(c.at.x + c.size, c.at.y), RGB(255, 0, 0)) << c.size << c.title;
    ::SendMessage(tip->m_hWnd, WM_KT_SETTOOLTIPIMAGE, 0, 0);
  }
}

// ---- Rich text, markup, HTML

TEST_F(ToolTipKinds, RichTextSizesByTheRendererAndGetsNoTitle) {
  MakeTip(CKTToolTipContext::kindRichText);
  auto empty = Tool("");
  EXPECT_EQ(tip->CalcTipSize(&empty), CSize(0, 0));
  auto item = Tool("{\\rtf1 {\\b 粗体} 正文}");
  CSize sz = tip->CalcTipSize(&item);
  // The renderer decides the exact size, so only bounds are checked: more than the 6 pixels of
  // margin, which shows that something was measured, and no wider than the maximum.
  EXPECT_GT(sz.cx, 6);
  EXPECT_GT(sz.cy, 6);
  EXPECT_LE(sz.cx, ctx->GetMaxTipWidth());
}

TEST_F(ToolTipKinds, MarkupThatDoesNotParseIsPlainText) {
  auto* pMarkup = dynamic_cast<CKTToolTipContext::CMarkupToolTip*>(MakeTip(CKTToolTipContext::kindMarkup));
  ASSERT_NE(pMarkup, nullptr);
  // A plain owner-drawn tip on the same context shares its font, margins and maximum width, so it
  // gives the reference size for text that falls back.
  CKTToolTipContextToolTip plain(ctx.get());
  ASSERT_TRUE(plain.Create(host, ctx->GetToolTipStyle() | 3));
  for (const char* text : {"普通文字", "<TextBlock>未闭合"}) {
    auto a = Tool(text), b = Tool(text);
    EXPECT_EQ(pMarkup->CalcTipSize(&a), plain.CalcTipSize(&b)) << text;
    // CalcTipSize does the parsing, so GetElement means something only after it: null here for
    // plain text and for the unclosed tag, non-null for the valid markup below.
    EXPECT_EQ(pMarkup->GetElement(), nullptr) << text;
  }
  // Markup is measured at the maximum width less the margins.
  const char* markup = "<TextBlock><Bold>粗体</Bold> 正文</TextBlock>";
  auto item = Tool(markup);
  CSize sz = pMarkup->CalcTipSize(&item);
  ASSERT_NE(pMarkup->GetElement(), nullptr);
  // The height limit is the largest int, so only the width constrains the layout.
  SIZE measured = KTMarkupMeasureElement(pMarkup->GetElement(), ctx->GetMaxTipWidth() - 6, 0x7FFFFFFF);
  EXPECT_EQ(sz, CSize(measured.cx + 6, measured.cy + 6));
  EXPECT_GT(measured.cx, 0);
}

// The browser child of an HTML tip and its body's extent at a width.
struct HtmlTipBrowser {
  // Expects a tip whose page is already loaded, so CalcTipSize is called before it. If a query
  // fails, body2 stays null and the caller must check it before HeightAt.
  explicit HtmlTipBrowser(CKTToolTipContext::CHTMLToolTip* pTip) {
    // GetControlUnknown returns a pointer without adding a reference, so `unknown` is not
    // released; the interfaces obtained through QueryInterface and the get_ calls are.
    IUnknown* unknown = pTip->GetBrowserWindow()->GetControlUnknown();
    if (!unknown || unknown->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&web)) != S_OK) return;
    IDispatch* disp = nullptr;
    IHTMLDocument2* doc = nullptr;
    IHTMLElement* body = nullptr;
    if (web->get_Document(&disp) == S_OK &&
        disp->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&doc)) == S_OK &&
        doc->get_body(&body) == S_OK)
      body->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(&body2));
    if (body) body->Release();
    if (doc) doc->Release();
    if (disp) disp->Release();
    hwnd = pTip->GetBrowserWindow()->GetSafeHwnd();
  }
  ~HtmlTipBrowser() {
    if (body2) body2->Release();
    if (web) web->Release();
  }
  // The body's scroll height with the browser at `width`.
  LONG HeightAt(int width) {
    ::SetWindowPos(hwnd, nullptr, 0, 0, width, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    LONG cy = -1;
    // The child keeps the last width it was given, so a caller takes the tip's own size before the
    // first call.
    body2->get_scrollHeight(&cy);
    return cy;
  }
  IWebBrowser2* web = nullptr;
  IHTMLElement2* body2 = nullptr;
  HWND hwnd = nullptr;
};

TEST_F(ToolTipKinds, HtmlTipSizesItsBrowserChildToTheText) {
  auto* pHtml = dynamic_cast<CKTToolTipContext::CHTMLToolTip*>(MakeTip(CKTToolTipContext::kindHtml));
  ASSERT_NE(pHtml, nullptr);
  ctx->SetMaxTipWidth(300);
  auto empty = Tool("");
  EXPECT_EQ(pHtml->CalcTipSize(&empty), CSize(0, 0)) << "no text, no tip";

  auto item = Tool("<b>保存</b> 客户资料");
  // Measuring is also what lays the text out in the browser child, so it comes before the child is
  // looked up and its rectangle read.
  const CSize sz = pHtml->CalcTipSize(&item);
  ASSERT_TRUE(pHtml->HasBrowserWindow());
  HWND hBrowser = ::GetDlgItem(pHtml->m_hWnd, CKTToolTipContext::CHTMLToolTip::kBrowserID);
  ASSERT_EQ(hBrowser, pHtml->GetBrowserWindow()->GetSafeHwnd());
  // The child stands inside the margins and the tip is the child plus them.
  CRect rcChild;
  ::GetWindowRect(hBrowser, &rcChild);
  // The window rectangle is in screen coordinates and has to be made relative to the tip before it
  // can be compared with the margins.
  pHtml->ScreenToClient(&rcChild);
  const CRect rcMargin = ctx->GetMargin();
  EXPECT_EQ(rcChild.TopLeft(), CPoint(rcMargin.left + 3, rcMargin.top + 3));
  EXPECT_EQ(sz, CSize(rcChild.Width() + rcMargin.left + rcMargin.right + 6,
                      rcChild.Height() + rcMargin.top + rcMargin.bottom + 6));
  // One short line: narrower than the maximum, one line of the tip's font.
  EXPECT_GT(rcChild.Width(), 0);
  EXPECT_LT(sz.cx, 300);
  TEXTMETRIC tm{};
  {
    CClientDC dc(pHtml);
    CFont* old = dc.SelectObject(ctx->GetFont());
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
  }
  EXPECT_GE(rcChild.Height(), tm.tmHeight);
  EXPECT_LT(rcChild.Height(), 2 * tm.tmHeight);

  // The tip's site asks its browser for a page without scroll bars.
  EXPECT_FALSE(::GetWindowLongW(hBrowser, GWL_STYLE) & WS_VSCROLL);
  // Made once: asked again, the same child.
  EXPECT_EQ(pHtml->CalcTipSize(&item), sz);
  EXPECT_EQ(pHtml->GetBrowserWindow()->GetSafeHwnd(), hBrowser);
}

TEST_F(ToolTipKinds, HtmlTipStartsFromAPageInItsFontAndBackground) {
  auto* pHtml = dynamic_cast<CKTToolTipContext::CHTMLToolTip*>(MakeTip(CKTToolTipContext::kindHtml));
  ASSERT_NE(pHtml, nullptr);
  LOGFONT lf{};
  ASSERT_TRUE(ctx->GetFont()->GetLogFont(&lf));
  const COLORREF back = ctx->GetTipBkColor();
  CString expected;
  // A negative lfHeight gives a character height, so the sign is dropped: -12 becomes 12. Colours
  // are two hex digits a channel, for example RGB(255, 255, 225) as #ffffe1. The body's own
  // margins are zero because the tip adds its margins outside the browser child.
  expected.Format(
      "about:<head><style> body {font-family:%s; font-size:%i;}table {font-family:%s; font-size:%i;}</style></head>"
      "<body topmargin=0 leftmargin=0 bottommargin=0 rightmargin=0 bgColor=#%02x%02x%02x></body>",
      lf.lfFaceName, static_cast<int>(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight), lf.lfFaceName,
      static_cast<int>(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight), GetRValue(back), GetGValue(back),
      GetBValue(back));
  EXPECT_EQ(CString(pHtml->GetStartPage()), expected);
}

TEST_F(ToolTipKinds, HtmlTipAnswersItsSiteAsAHostWithoutScrollBars) {
  auto* pHtml = dynamic_cast<CKTToolTipContext::CHTMLToolTip*>(MakeTip(CKTToolTipContext::kindHtml));
  ASSERT_NE(pHtml, nullptr);
  IOleClientSite* site = nullptr;
  ASSERT_EQ(pHtml->ExternalQueryInterface(&IID_IOleClientSite, reinterpret_cast<void**>(&site)),
            static_cast<DWORD>(S_OK));
  IDocHostUIHandler* handler = nullptr;
  ASSERT_EQ(site->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&handler)), S_OK);
  DOCHOSTUIINFO info{};
  info.cbSize = sizeof info;
  // DOCHOSTUIDBLCLK_DEFAULT is 0, which a cleared record would hold anyway; starting from 7 proves
  // that GetHostInfo writes the field.
  info.dwDoubleClick = 7;
  EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, 0x4000Du);
  EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
  // The calls run while the table is built, with null arguments that the host must not
  // dereference. S_OK from ShowContextMenu and ShowUI tells the browser the host has dealt with
  // it, so no menu or toolbar of its own appears; S_FALSE from TranslateAccelerator lets the key
  // go on.
  struct Case {
    const char* what;
    HRESULT got, expected;
  } cases[] = {
      {"SaveObject", site->SaveObject(), E_NOTIMPL},
      {"ShowObject", site->ShowObject(), E_NOTIMPL},
      {"ShowContextMenu", handler->ShowContextMenu(0, nullptr, nullptr, nullptr), S_OK},
      {"ShowUI", handler->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_OK},
      {"HideUI", handler->HideUI(), S_OK},
      {"UpdateUI", handler->UpdateUI(), S_OK},
      {"TranslateAccelerator", handler->TranslateAccelerator(nullptr, nullptr, 0), S_FALSE},
      {"EnableModeless", handler->EnableModeless(TRUE), E_NOTIMPL},
      {"GetExternal", handler->GetExternal(nullptr), E_NOTIMPL},
      {"TranslateUrl", handler->TranslateUrl(0, nullptr, nullptr), E_NOTIMPL},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  handler->Release();
  site->Release();
}

TEST_F(ToolTipKinds, HtmlParagraphWrapsToTheNarrowestWidthKeepingItsHeight) {
  auto* pHtml = dynamic_cast<CKTToolTipContext::CHTMLToolTip*>(MakeTip(CKTToolTipContext::kindHtml));
  ASSERT_NE(pHtml, nullptr);
  ctx->SetMaxTipWidth(400);
  CString text;
  for (int i = 0; i < 40; ++i) text += "word ";
  auto item = Tool(text);
  const CSize sz = pHtml->CalcTipSize(&item);
  // No margin is set, so taking off the fixed 6 leaves the size of the browser child.
  const int best = sz.cx - 6, h0 = sz.cy - 6;
  HtmlTipBrowser browser(pHtml);
  ASSERT_NE(browser.body2, nullptr);
  EXPECT_EQ(browser.HeightAt(650), h0) << "the height the text has at 650";
  EXPECT_EQ(browser.HeightAt(best), h0);
  // Together with the check before it, this shows `best` is the smallest width that keeps the
  // height, not just one that does.
  EXPECT_GT(browser.HeightAt(best - 1), h0) << "one pixel narrower wraps again";
  EXPECT_LT(best, 650);
  EXPECT_GT(h0, browser.HeightAt(2000)) << "more than one line";
}

TEST_F(ToolTipKinds, HtmlWidthSearchKeepsTheHeightAt650) {
  // A stand-in text: `area` pixels of text in lines of 20 px, and no word
  // wider than `word` (a narrower box scrolls sideways).
  auto paragraph = [](int area, int word) {
    return [area, word](int width) {
      // A box narrower than the longest word reports the word's width, more than was asked for.
      // For area and word 120, width 119 still gives one line of 20 but a width of 120, so the
      // search must look at the width as well as the height.
      int w = std::max(width, word);
      int lines = (area + w - 1) / w;
      return CSize(std::max(width, word), lines * 20);
    };
  };
  // Area 1500 takes 3 lines at 650, so h0 is 60. Width 500 still gives 3 lines and 499 gives 4, so
  // 500 is the answer although the maximum is 400: keeping the height takes precedence over the
  // maximum.
  struct Case {
    const char* what;
    int maxWidth;
    int area, word;
    int expected;
  } cases[] = {
      // One short line: the search narrows to the text's own width.
      {"short", 400, 120, 120, 120},
      // A paragraph of 3 lines at 650 narrows to the width keeping 3 lines.
      {"paragraph", 400, 1500, 40, 500},
      // No maximum: the screen stands in, the result is positive.
      {"no maximum", -1, 120, 120, 120},
  };
  for (const Case& c : cases) {
    auto measure = paragraph(c.area, c.word);
    int h0 = measure(650).cy;
    int best = CKTToolTipContext::CHTMLToolTip::SearchWidth(c.maxWidth, h0, measure);
    EXPECT_EQ(best, c.expected) << c.what;
    EXPECT_GT(best, 0) << c.what;
  }
}

// ---- On the screen

COLORREF ScreenPixel(int x, int y) {
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(x, y));
}

// Pixels inside a rectangle of the screen darker than mid-grey: the text on
// the light faces of the tips.
int DarkScreenPixels(const CRect& rc) {
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF c = ScreenPixel(x, y);
      // The channel sum is compared with 3 * 128 = 384. The face RGB(255, 212, 151) sums to 618
      // and is not counted, but the frames RGB(0, 0, 128) and RGB(118, 118, 118) are, so callers
      // keep the frame out of the rectangle.
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++n;
    }
  return n;
}

TEST_F(ToolTipKinds, ScreenshotsOfKindsOverAToolbar) {
  const int savedTheme = GetColorManager()->GetCurrentSystemTheme();
  GetColorManager()->SetSystemTheme(1);
  struct Case {
    int kind;
    const char* png;
    COLORREF frame;
  } cases[] = {
      {CKTToolTipContext::kindOwnerDrawn, "tooltip-kind2.png", RGB(0, 0, 0)},
      {CKTToolTipContext::kindThemeGradient, "tooltip-kind4.png", RGB(0, 0, 128)},
      {CKTToolTipContext::kindResourceLook, "tooltip-kind5.png", RGB(118, 118, 118)},
      {CKTToolTipContext::kindHtml, "tooltip-kind6.png", RGB(0, 0, 0)},
  };
  ToolHost& bar = MakeHost(100, 100, 200, 32);
  bar.tools = {{1, CRect(4, 4, 28, 28), "新建客户"}, {2, CRect(30, 4, 54, 28), "客户资料"}};
  for (const Case& c : cases) {
    // Each kind gets a fresh context, so no window or hover state carries over from the kind
    // before.
    auto context = std::make_unique<TestContext>();
    context->SetStyle(c.kind);
    bar.relayTo = context.get();
    // The bar is 200x32, so (300, 300) is outside it, and the move to (40, 16) then enters the
    // second tool afresh. The waits give the hover delay time to run out.
    MoveTo(bar.m_hWnd, 300, 300);
    Wait(1000);
    MoveTo(bar.m_hWnd, 40, 16);
    Wait(500);
    HWND hTip = context->TipHwnd();
    ASSERT_NE(hTip, nullptr);
    ASSERT_TRUE(::IsWindowVisible(hTip)) << c.kind;
    wmtest::Pump();
    // The whole screen is invalidated and composed after the pump has let the tip paint, so the
    // pixels read below show its finished state.
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    EXPECT_TRUE(platform::SaveScreenForInspection(c.png));
    CRect rc;
    ::GetWindowRect(hTip, &rc);
    POINT cursor;
    ::GetCursorPos(&cursor);
    EXPECT_EQ(rc.left, cursor.x) << c.kind;
    EXPECT_GT(rc.top, cursor.y) << c.kind;
    // The frame is sampled at the bottom and right because the owner-drawn kind has a lighter
    // colour at its top and left.
    EXPECT_EQ(ScreenPixel(rc.left + rc.Width() / 2, rc.bottom - 1), c.frame) << c.kind;
    EXPECT_EQ(ScreenPixel(rc.right - 1, rc.top + rc.Height() / 2), c.frame) << c.kind;
    // The text is written inside the frame.
    CRect rcInside = rc;
    // Without this the frame's own dark pixels could reach the count of 20 with no text drawn.
    rcInside.DeflateRect(2, 2);
    EXPECT_GT(DarkScreenPixels(rcInside), 20) << c.kind;
    if (c.kind == CKTToolTipContext::kindOwnerDrawn) {
      EXPECT_EQ(ScreenPixel(rc.left + 1, rc.top + 1), ctx->GetTipBkColor());
    }
    // The host relays every message through this pointer, so it is cleared before the context it
    // points to is destroyed.
    bar.relayTo = nullptr;
    context.reset();
  }
  GetColorManager()->SetSystemTheme(savedTheme);
}

}  // namespace
}  // namespace tiptest
