// Routing of the host window's messages to elements: hover chains, button
// presses, capture, cursors and tooltips, the hyperlink's press; and the
// free functions that measure, render and draw markup text.
#include <cstdlib>

#include "toolkit/markup/markup_api.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_text_block.h"
#include "toolkit/markup/tests/markup_layout_fixture.h"

namespace markuptest {
namespace {

// Repaint requests the host window received.
int g_nRepaintRequests = 0;

// Only counts the request. The count is global because a window procedure has no access to the
// fixture, so a test must reset it before the step it measures.
LRESULT CALLBACK HostProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KT_MARKUPREPAINT) ++g_nRepaintRequests;
  return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

class MarkupRouting : public MarkupLayoutTest {
 protected:
  void SetUp() override {
    MarkupLayoutTest::SetUp();
    // Set-up runs for every test, while a window class outlives its windows. A later registration
    // under the same name may fail, and the window is then created from the class already there.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = u"MarkupRoutingHost";
    ::RegisterClassW(&wc);
    m_hWnd = ::CreateWindowExW(0, u"MarkupRoutingHost", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
    m_pContext->SetOwnerWindow(m_hWnd);
    // Every event an attribute names 'Log' is written down as
    // "Event name"; 'Handle' also marks it handled.
    auto logger = [this](bool bHandle) {
      // The delegate writes to this fixture's log through the captured pointer, so it must not be
      // called once the fixture is gone. A sender without a name is logged as "?".
      return new CKTMarkupDelegate([this, bHandle](CKTMarkupObject* pSender, CKTMarkupRoutedEventArgs* pArgs) {
        const CKTMarkupString* pName =
            MarkupDynamicCast<CKTMarkupString>(pSender->GetValue(CKTMarkupObject::m_pNameProperty));
        m_log.push_back(U8(pArgs->m_pEvent->GetName()) + " " + (pName ? U8(pName->GetText()) : "?"));
        if (bHandle) pArgs->m_bHandled = TRUE;
      });
    };
    m_pContext->SetDelegate(u"Log", logger(false));
    m_pContext->SetDelegate(u"Handle", logger(true));
  }
  // The elements go first, then the context forgets the window, and only then is the window
  // destroyed, so the context never keeps a dead handle.
  void TearDown() override {
    m_root.Release();
    m_pContext->SetOwnerWindow(nullptr);
    ::DestroyWindow(m_hWnd);
    MarkupLayoutTest::TearDown();
  }
  // Sends a message to the root with x in the low word and y in the high word, as mouse messages
  // carry them. Each call also checks that the result is 1 when the message was handled and stays
  // 0 when it was not.
  BOOL Relay(UINT message, int x = 0, int y = 0, WPARAM wParam = 0) {
    LRESULT lResult = 0;
    const BOOL bHandled = KTMarkupRelayMessage(m_root, message, wParam, MAKELPARAM(x, y), &lResult);
    EXPECT_EQ(lResult, bHandled ? 1 : 0);
    return bHandled;
  }
  // Returns the log and leaves it empty, so each check sees only the events since the last call.
  // Tests also call it just to drop the events of their preparation.
  std::vector<std::string> Take() { return std::exchange(m_log, {}); }
  using Rows = std::vector<std::string>;

  HWND m_hWnd = nullptr;
  std::vector<std::string> m_log;
};

// A panel of two children, each logging hover and presses.
constexpr char kPanel[] =
    "<StackPanel x:Name='panel' Background='White' MouseEnter='Log' MouseLeave='Log' "
    "MouseLeftButtonDown='Log' MouseLeftButtonUp='Log' Cursor='32649' ToolTip='outer'>"
    "<Border x:Name='a' Height='10' Background='Red' MouseEnter='Log' MouseLeave='Log' "
    "MouseLeftButtonDown='Handle' MouseLeftButtonUp='Log' Cursor='32513' ToolTip='inner'/>"
    "<Border x:Name='b' Height='10' Background='Blue' MouseEnter='Log' MouseLeave='Log' "
    "MouseLeftButtonDown='Log' MouseLeftButtonUp='Log'><Border.ToolTip><Border/></Border.ToolTip></Border>"
    "</StackPanel>";

TEST_F(MarkupRouting, HoverEntersAndLeavesOnlyWhereTheChainsDiffer) {
  Load(kPanel);
  // In the 100 by 100 page, a covers y 0 to 10, b covers 10 to 20, and below that there is only
  // the panel. The y values 5, 15 and 50 in these tests pick one of the three.
  Layout(100, 100);
  Relay(WM_MOUSEMOVE, 5, 5);
  // Events are expected from the innermost element outwards.
  EXPECT_EQ(Take(), Rows({"MouseEnter a", "MouseEnter panel"}));
  EXPECT_TRUE(Find<CKTMarkupInputElement>(u"a")->IsMouseOver());
  Relay(WM_MOUSEMOVE, 5, 15);
  // The panel is in the old chain and in the new one, so it gets neither event.
  EXPECT_EQ(Take(), Rows({"MouseLeave a", "MouseEnter b"}));
  Relay(WM_MOUSEMOVE, 6, 15);
  EXPECT_EQ(Take(), Rows());
  Relay(WM_MOUSELEAVE);
  EXPECT_EQ(Take(), Rows({"MouseLeave b", "MouseLeave panel"}));
  EXPECT_EQ(m_pContext->GetHoveredElement(), nullptr);
  // A null root ends hovering as well.
  Relay(WM_MOUSEMOVE, 5, 50);
  EXPECT_EQ(Take(), Rows({"MouseEnter panel"}));
  LRESULT lResult = 0;
  // Relay always passes m_root, so the call that takes the context is used here to leave the root
  // null.
  EXPECT_FALSE(KTMarkupContextRelayMessage(m_pContext, WM_MOUSEMOVE, 0, 0, &lResult));
  EXPECT_EQ(Take(), Rows({"MouseLeave panel"}));
}

TEST_F(MarkupRouting, ButtonsGoToTheHoveredChainUntilHandled) {
  Load(kPanel);
  Layout(100, 100);
  // A press goes to the chain that the last move made hovered, so the move has to come first.
  Relay(WM_MOUSEMOVE, 5, 15);
  Take();
  // Both handlers only log, so the press climbs from b to the panel and is reported as not
  // handled.
  EXPECT_FALSE(Relay(WM_LBUTTONDOWN, 5, 15));
  EXPECT_EQ(Take(), Rows({"MouseLeftButtonDown b", "MouseLeftButtonDown panel"}));
  // A double click is a second press; a handled one stops at a.
  Relay(WM_MOUSEMOVE, 5, 5);
  Take();
  EXPECT_TRUE(Relay(WM_LBUTTONDBLCLK, 5, 5));
  EXPECT_EQ(Take(), Rows({"MouseLeftButtonDown a"}));
  // No owner window: nothing is routed.
  m_pContext->SetOwnerWindow(nullptr);
  EXPECT_FALSE(Relay(WM_LBUTTONDOWN, 5, 5));
  EXPECT_EQ(Take(), Rows());
}

TEST_F(MarkupRouting, TheCaptorKeepsTheMouse) {
  Load(kPanel);
  Layout(100, 100);
  Relay(WM_MOUSEMOVE, 5, 5);
  Find<CKTMarkupInputElement>(u"a")->CaptureMouse();
  Take();
  // The chain being left is a and the panel. The panel gets its leave event too, although the
  // point is still inside it.
  Relay(WM_MOUSEMOVE, 5, 15);  // over b: nothing hovers
  EXPECT_EQ(m_pContext->GetHoveredElement(), nullptr);
  EXPECT_EQ(Take(), Rows({"MouseLeave a", "MouseLeave panel"}));
  Relay(WM_LBUTTONUP, 5, 15);
  // The point is over b, but the release goes to the captor and climbs from there to the panel.
  EXPECT_EQ(Take(), Rows({"MouseLeftButtonUp a", "MouseLeftButtonUp panel"}));
  Relay(WM_MOUSEMOVE, 5, 5);  // back over the captor
  EXPECT_EQ(m_pContext->GetHoveredElement(), Find<CKTMarkupInputElement>(u"a"));
  Relay(WM_CAPTURECHANGED);
  EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);
}

TEST_F(MarkupRouting, TheInnermostCursorAndStringToolTipWin) {
  Load(kPanel);
  Layout(100, 100);
  Relay(WM_MOUSEMOVE, 5, 5);
  EXPECT_TRUE(Relay(WM_SETCURSOR));
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_IBEAM));
  TOOLINFO ti;
  memset(&ti, 0, sizeof(ti));
  ti.cbSize = sizeof(ti);
  // The point passed is (0, 0) while the mouse was last at (5, 5): the answer comes from the
  // hovered chain. The identifier returned is the element's address.
  EXPECT_EQ(m_pContext->GetToolTipContext()->OnToolHitTest(nullptr, CPoint(0, 0), &ti),
            (INT_PTR)Find<CKTMarkupInputElement>(u"a"));
  EXPECT_STREQ(ti.lpszText, "inner");
  EXPECT_EQ(RectText(ti.rect), "0,0,100,10");
  EXPECT_EQ(ti.hwnd, m_hWnd);
  // The hit test allocates the text and the caller must free it.
  free(ti.lpszText);

  // Over b, whose tooltip is no string and which has no cursor: the
  // panel's.
  Relay(WM_MOUSEMOVE, 5, 15);
  EXPECT_TRUE(Relay(WM_SETCURSOR));
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_HAND));
  // Cleared again because lpszText still holds the pointer just freed.
  memset(&ti, 0, sizeof(ti));
  ti.cbSize = sizeof(ti);
  EXPECT_EQ(m_pContext->OnToolHitTest({0, 0}, &ti), (INT_PTR)Find<CKTMarkupInputElement>(u"panel"));
  EXPECT_STREQ(ti.lpszText, "outer");
  free(ti.lpszText);
  Relay(WM_MOUSELEAVE);
  EXPECT_FALSE(Relay(WM_SETCURSOR));
  // With nothing hovered there is no tool, which is reported as -1.
  EXPECT_EQ(m_pContext->OnToolHitTest({0, 0}, &ti), -1);
}

TEST_F(MarkupRouting, AHyperlinkClicksOnlyForAPressAndReleaseOverIt) {
  Load("<TextBlock x:Name='t' MouseLeftButtonUp='Log'>ab<Hyperlink x:Name='link' Click='Log'>cd</Hyperlink>"
       "</TextBlock>");
  Layout(100, 16);
  auto* pLink = Find<CKTMarkupHyperlink>(u"link");
  // Press, leave, come back and release over it: a click.
  Relay(WM_MOUSEMOVE, 20, 5);
  EXPECT_TRUE(pLink->IsMouseOver());
  EXPECT_TRUE(Relay(WM_LBUTTONDOWN, 20, 5));
  Relay(WM_MOUSEMOVE, 4, 5);
  Relay(WM_MOUSEMOVE, 20, 5);
  EXPECT_TRUE(Relay(WM_LBUTTONUP, 20, 5));
  // The text block logs releases too, so its absence shows that the link handled this one.
  EXPECT_EQ(Take(), Rows({"Click link"}));
  // A press released over other text does not click a later release.
  Relay(WM_LBUTTONDOWN, 20, 5);
  Relay(WM_MOUSEMOVE, 4, 5);
  Relay(WM_LBUTTONUP, 4, 5);
  EXPECT_FALSE(pLink->IsPressed());
  Relay(WM_MOUSEMOVE, 20, 5);
  Relay(WM_LBUTTONUP, 20, 5);
  // One entry is from the release over "ab", the other from the later release over the link.
  // Without a press of its own the link lets that one pass to the text block.
  EXPECT_EQ(Take(), Rows({"MouseLeftButtonUp t", "MouseLeftButtonUp t"}));
  // Leaving the host window or losing capture forgets the press as well.
  for (UINT message : {(UINT)WM_MOUSELEAVE, (UINT)WM_CAPTURECHANGED}) {
    Relay(WM_MOUSEMOVE, 20, 5);
    Relay(WM_LBUTTONDOWN, 20, 5);
    Relay(message);
    EXPECT_FALSE(pLink->IsPressed());
    Relay(WM_MOUSEMOVE, 20, 5);
    Relay(WM_LBUTTONUP, 20, 5);
    EXPECT_EQ(Take(), Rows({"MouseLeftButtonUp t"}));
  }
}

TEST_F(MarkupRouting, ARootWhoseSizeChangesAsksTheHostToRepaint) {
  Load("<Border><Border x:Name='b' Width='10' Height='10'/></Border>");
  Layout(100, 100);
  // Loading and laying out may already have sent requests, so counting starts here.
  g_nRepaintRequests = 0;
  Find<CKTMarkupFrameworkElement>(u"b")->SetWidth(20);
  // Only the root is queued for arranging, not the child whose width was set. ASSERT guards the
  // index below.
  ASSERT_EQ(m_pContext->m_arrange.size(), 1u);
  EXPECT_EQ(m_pContext->m_arrange[0], m_root.Get());
  // The test runs no message loop, so the request has to reach the window procedure before
  // SetWidth returns.
  EXPECT_EQ(g_nRepaintRequests, 1);
}

TEST_F(MarkupRouting, TheFreeFunctionsMeasureAndDrawMarkupText) {
  CKTMarkupUIElement* pElement = KTMarkupParseText(m_pContext, "<TextBlock>Hello</TextBlock>");
  const SIZE size = KTMarkupMeasureElement(pElement, 100, 100);
  // Five characters of 8 pixels make 40.
  EXPECT_EQ(size.cx, 40);
  EXPECT_EQ(size.cy, 16);
  // Takes the address of the pointer, unlike the measuring call above.
  KTMarkupReleaseElement(&pElement);

  // Placement by the format's bits.
  struct Case {
    UINT nFormat;
    const char* rect;
  } cases[] = {
      {DT_CENTER | DT_VCENTER, "30,15,70,35"}, {DT_RIGHT | DT_BOTTOM, "61,31,101,51"},
      {DT_LEFT | DT_TOP, "0,0,40,20"},         {DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM, "30,15,70,35"},
  };
  // A 40 by 20 box in 101 by 51 leaves 61 and 31 pixels. Centred, it starts at 30 and 15, rounded
  // down; right and bottom start at 61 and 31. The last row sets both kinds of bits, and centring
  // wins.
  for (const Case& c : cases)
    EXPECT_EQ(RectText(KTMarkupAlignInRect({40, 20}, {0, 0, 101, 51}, c.nFormat)), c.rect) << c.nFormat;
  // The expected edge agrees with (left + right - width) / 2 truncated toward zero: (-101 + 0 -
  // 40) / 2 = -70. Halving the spare 61 pixels first and adding left would give -71. Without a
  // vertical bit the box stays at the top.
  EXPECT_EQ(RectText(KTMarkupAlignInRect({40, 20}, {-101, 0, 0, 51}, DT_CENTER)), "-70,0,-30,20");

  // The DC's font and colour become the context's defaults.
  HDC hDC = ::CreateCompatibleDC(nullptr);
  LOGFONT lf = TestFont(20);
  HFONT hFont = ::CreateFontIndirect(&lf);
  HGDIOBJ hOld = ::SelectObject(hDC, hFont);
  ::SetTextColor(hDC, RGB(1, 2, 3));
  RECT rc = {0, 0, 101, 51};
  KTMarkupDrawText(m_pContext, hDC, "<Border Width='40' Height='20'/>", &rc, DT_CENTER | DT_VCENTER);
  EXPECT_EQ(m_pContext->GetDefaultFont().lfHeight, -20);
  EXPECT_EQ(m_pContext->GetDefaultTextColor(), RGB(1, 2, 3));
  // Drawing must leave the DC's own text colour as it was.
  EXPECT_EQ(::GetTextColor(hDC), RGB(1, 2, 3));
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hFont);
  ::DeleteDC(hDC);
}

}  // namespace
}  // namespace markuptest
