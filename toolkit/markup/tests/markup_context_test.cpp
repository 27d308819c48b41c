// The markup context and the free functions: lifetime through elements, the
// default font and colour, the font cache, delegates and routed events,
// capture, repaint requests, the tooltip context and the neutral answers of
// what the later stages complete.
#include <cstring>

#include "platform/user/tests/wm_fixture.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_keyboard_navigation.h"
#include "toolkit/markup/markup_text_block.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/markup/tests/markup_fixture.h"

namespace markuptest {
namespace {

// A context that says when it goes.
class ObservedContext : public CKTMarkupContext {
 public:
  // Only the address is stored, so the flag must outlive the context.
  explicit ObservedContext(bool* pbGone) : m_pbGone(pbGone) {}
  // Runs when the last reference goes, whoever holds it, which lets a test see the moment the
  // context dies.
  ~ObservedContext() override { *m_pbGone = true; }

 private:
  bool* m_pbGone;
};

TEST(MarkupContext, ReleasingTheContextAfterParsingLeavesTheElementUsable) {
  bool bGone = false;
  CKTMarkupContext* pContext = new ObservedContext(&bGone);
  CKTMarkupUIElement* pElement = KTMarkupParseText(pContext, "<TextBlock>Hello</TextBlock>");
  ASSERT_TRUE(pElement);
  // Each element holds its own reference to the context, so the count shows how many objects the
  // parse left alive.
  EXPECT_EQ(pContext->GetRefCount(), 3);  // the creator, the text block and its run
  // Gives up the creator's reference and clears the pointer. The elements' two references keep the
  // context alive, so measuring and drawing below still find fonts.
  KTMarkupReleaseContext(&pContext);
  EXPECT_EQ(pContext, nullptr);
  EXPECT_FALSE(bGone);
  ASSERT_TRUE(KTMarkupElementContext(pElement));
  const SIZE size = KTMarkupMeasureElement(pElement, 100, 100);
  EXPECT_GT(size.cx, 0);
  EXPECT_GT(size.cy, 0);
  HDC hDC = ::CreateCompatibleDC(nullptr);
  const RECT rc = {0, 0, 100, 20};
  KTMarkupRenderElement(pElement, hDC, &rc);
  ::DeleteDC(hDC);
  // The text is collected from the run, since the markup used content and not the Text attribute.
  // The cast is unchecked because the markup fixes the root's type.
  EXPECT_EQ(U8(static_cast<CKTMarkupTextBlock*>(pElement)->GetText()), "Hello");
  KTMarkupReleaseElement(&pElement);
  EXPECT_EQ(pElement, nullptr);
  // Releasing the root frees the run too, and with them go the last two references.
  EXPECT_TRUE(bGone);
}

// The failures come at different depths: an unknown tag after a border was already created, a
// missing end tag, and text where the root should be.
TEST(MarkupContext, AFailedParseHoldsNoReferenceAndGivesNull) {
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  EXPECT_EQ(KTMarkupParseText(pContext, "<StackPanel><Border/><Nope/></StackPanel>"), nullptr);
  EXPECT_EQ(KTMarkupParseTextW(pContext, u"<StackPanel><Border/>"), nullptr);
  EXPECT_EQ(KTMarkupParseText(pContext, "plain text <b"), nullptr);
  // Back to the creator's reference alone: a border left over from a failed parse would still hold
  // one.
  EXPECT_EQ(pContext->GetRefCount(), 1);
  CKTMarkupUIElement* pElement = KTMarkupParseTextW(pContext, u"<Border><Grid/></Border>");
  ASSERT_TRUE(pElement);
  EXPECT_EQ(KTMarkupElementContext(pElement), pContext);
  KTMarkupReleaseElement(&pElement);
  // After a successful parse the references go with the element, so the context can be used again.
  EXPECT_EQ(pContext->GetRefCount(), 1);
  KTMarkupReleaseContext(&pContext);
}

TEST(MarkupContext, NullArgumentsGetNeutralAnswers) {
  KTMarkupAssignHandle(nullptr, nullptr);
  KTMarkupReleaseContext(nullptr);
  CKTMarkupContext* pNoContext = nullptr;
  KTMarkupReleaseContext(&pNoContext);
  KTMarkupReleaseElement(nullptr);
  CKTMarkupUIElement* pNoElement = nullptr;
  KTMarkupReleaseElement(&pNoElement);
  EXPECT_EQ(KTMarkupParseText(nullptr, "<Grid/>"), nullptr);
  EXPECT_EQ(KTMarkupParseTextW(nullptr, u"<Grid/>"), nullptr);
  EXPECT_EQ(KTMarkupElementContext(nullptr), nullptr);
  KTMarkupSetDefaultFont(nullptr, nullptr, 0);
  // The 7 is a marker: a message that is not handled must leave the caller's result untouched.
  LRESULT lResult = 7;
  EXPECT_FALSE(KTMarkupRelayMessage(nullptr, WM_MOUSEMOVE, 0, 0, &lResult));
  EXPECT_FALSE(KTMarkupContextRelayMessage(nullptr, WM_MOUSEMOVE, 0, 0, &lResult));
  EXPECT_EQ(lResult, 7);
  EXPECT_EQ(KTMarkupMeasureElement(nullptr, 10, 10).cx, 0);
  KTMarkupRenderElement(nullptr, nullptr, nullptr);
  EXPECT_EQ(KTMarkupDrawText(nullptr, nullptr, "x", nullptr, 0), 0);

  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  EXPECT_EQ(KTMarkupParseText(pContext, nullptr), nullptr);
  EXPECT_EQ(KTMarkupParseTextW(pContext, nullptr), nullptr);
  // Here the context exists but has no element or window, and the message is still reported as not
  // handled.
  EXPECT_FALSE(KTMarkupContextRelayMessage(pContext, WM_MOUSEMOVE, 0, 0, &lResult));
  EXPECT_EQ(pContext->GetFont(nullptr), nullptr);
  KTMarkupReleaseContext(&pContext);
}

// Follows the default through its states: taken from the system, left alone by neutral arguments,
// replaced by a real font, and kept when the handle is not a font.
TEST(MarkupContext, TheDefaultFontAndColour) {
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  NONCLIENTMETRICS ncm;
  memset(&ncm, 0, sizeof(ncm));
  ncm.cbSize = sizeof(ncm);
  // Windows checks cbSize, so the structure has to have a layout it knows. 340 is the ANSI form
  // without iPaddedBorderWidth: 4 for cbSize, 9 integers of 4 and 5 fonts of 60.
  ASSERT_EQ(sizeof(ncm), 340u);
  ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  const LOGFONT& lf = pContext->GetDefaultFont();
  EXPECT_EQ(lf.lfHeight, ncm.lfMessageFont.lfHeight);
  EXPECT_STREQ(lf.lfFaceName, ncm.lfMessageFont.lfFaceName);
  // Height and face come from the system's message font, but the character set comes from the
  // resource manager.
  EXPECT_EQ(lf.lfCharSet, GetResourceManager()->GetCharSet());
  EXPECT_EQ(pContext->GetDefaultTextColor(), 0u);
  EXPECT_TRUE(pContext->IsGdiPlusEnabled());
  ASSERT_NE(pContext->GetKeyboardNavigation(), nullptr);
  EXPECT_EQ(pContext->GetKeyboardNavigation()->GetContext(), pContext);

  // Null font and -1: nothing changes.
  LOGFONT before = lf;
  // Font and colour are independent: null leaves the font alone and -1 the colour, so either can
  // be set without the other.
  KTMarkupSetDefaultFont(pContext, nullptr, (COLORREF)-1);
  // Compares the raw structure, so the bytes behind the end of the face name count as well.
  EXPECT_EQ(memcmp(&before, &pContext->GetDefaultFont(), sizeof(LOGFONT)), 0);
  EXPECT_EQ(pContext->GetDefaultTextColor(), 0u);

  LOGFONT wanted;
  memset(&wanted, 0, sizeof(wanted));
  wanted.lfHeight = -20;
  wanted.lfWeight = FW_BOLD;
  strcpy(wanted.lfFaceName, "Tahoma");
  HFONT hFont = ::CreateFontIndirect(&wanted);
  KTMarkupSetDefaultFont(pContext, hFont, RGB(1, 2, 3));
  EXPECT_EQ(pContext->GetDefaultFont().lfHeight, -20);
  EXPECT_EQ(pContext->GetDefaultFont().lfWeight, FW_BOLD);
  EXPECT_EQ(pContext->GetDefaultTextColor(), RGB(1, 2, 3));
  // A handle that is no font keeps the previous default.
  KTMarkupSetDefaultFont(pContext, (HFONT)::GetStockObject(BLACK_BRUSH), (COLORREF)-1);
  EXPECT_EQ(pContext->GetDefaultFont().lfHeight, -20);
  EXPECT_EQ(pContext->GetDefaultTextColor(), RGB(1, 2, 3));
  ::DeleteObject(hFont);
  KTMarkupReleaseContext(&pContext);
}

TEST(MarkupContext, TheFontCacheSharesFontsAcrossUnderlineAndOutlivesNothing) {
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  LOGFONT lf = pContext->GetDefaultFont();
  // The reference that GetFont returns is taken over by the smart pointer, so it must not be
  // released by hand as well.
  CKTMarkupAutoPtr<CKTMarkupFont> plain(pContext->GetFont(&lf));
  // These three fields must not take part in the cache's comparison, so the lookup returns the
  // same font.
  lf.lfUnderline = 1;
  lf.lfStrikeOut = 1;
  lf.lfCharSet = 0;
  CKTMarkupAutoPtr<CKTMarkupFont> underlined(pContext->GetFont(&lf));
  EXPECT_EQ(plain.Get(), underlined.Get());
  // Two smart pointers, two references: the cache itself holds none, so a font dies with its last
  // user.
  EXPECT_EQ(plain->GetRefCount(), 2);
  EXPECT_TRUE(plain->GetFont());
  // Heights are part of the comparison, so a change of 3 must give another font.
  lf.lfHeight -= 3;
  CKTMarkupAutoPtr<CKTMarkupFont> larger(pContext->GetFont(&lf));
  EXPECT_NE(larger.Get(), plain.Get());
  strcpy(lf.lfFaceName, "tahoma");
  // Restores the height, so that of the compared fields only the face differs from the first font.
  lf.lfHeight += 3;
  CKTMarkupAutoPtr<CKTMarkupFont> otherFace(pContext->GetFont(&lf));
  EXPECT_NE(otherFace.Get(), plain.Get());
  // One font leaves the cache while others stay; the lookup after it must still find the remaining
  // entry.
  larger.Release();
  CKTMarkupAutoPtr<CKTMarkupFont> again(pContext->GetFont(&lf));
  EXPECT_EQ(again.Get(), otherFace.Get());
  // A font released after its context does not reach back into it.
  KTMarkupReleaseContext(&pContext);
  // With the context gone, these releases destroy the fonts, which must no longer try to remove
  // themselves from its cache.
  plain.Release();
  underlined.Release();
  again.Release();
  otherFace.Release();
}

TEST(MarkupContext, ADelegateIsFoundAfterTheCallersNameIsGone) {
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  int nCalls = 0;
  CKTMarkupObject* pSender = nullptr;
  {
    // "OnEnter" and "Garbage" both have seven characters, so the assignment overwrites the same
    // storage. A context that had kept only the pointer would now know the delegate under the
    // wrong name.
    std::u16string name = u"OnEnter";
    // The test keeps no reference to the new delegate, so from here on it belongs to the context.
    pContext->SetDelegate(name.data(),
                          new CKTMarkupDelegate([&](CKTMarkupObject* pFrom, CKTMarkupRoutedEventArgs*) {
                            ++nCalls;
                            pSender = pFrom;
                          }));
    name.assign(u"Garbage");
  }
  ASSERT_TRUE(pContext->LookupDelegate(u"OnEnter"));
  // Delegate names are case sensitive.
  EXPECT_EQ(pContext->LookupDelegate(u"onenter"), nullptr);
  // A second delegate of the name replaces the first; a null name takes
  // none.
  pContext->SetDelegate(u"Other", new CKTMarkupDelegate);
  pContext->SetDelegate(u"Other", new CKTMarkupDelegate);
  pContext->SetDelegate(nullptr, new CKTMarkupDelegate);

  // Event attributes are resolved during the parse, so the delegates have to be set before it. An
  // unknown name would make the parse fail.
  CKTMarkupUIElement* pElement =
      KTMarkupParseText(pContext, "<Border MouseEnter='OnEnter' MouseLeave='Other'/>");
  ASSERT_TRUE(pElement);
  CKTMarkupRoutedEventArgs enter(CKTMarkupInputElement::m_pMouseEnterEvent, pElement);
  pElement->RaiseEvent(&enter);
  EXPECT_EQ(nCalls, 1);
  EXPECT_EQ(pSender, pElement);
  // An event without a handler on the element: the count must stay at 1, which shows that handlers
  // are chosen by event.
  CKTMarkupRoutedEventArgs move(CKTMarkupInputElement::m_pMouseMoveEvent, pElement);
  pElement->RaiseEvent(&move);
  EXPECT_EQ(nCalls, 1);
  KTMarkupReleaseElement(&pElement);
  KTMarkupReleaseContext(&pContext);
}

TEST(MarkupContext, BubblingEventsClimbToTheContextUnlessHandled) {
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  std::vector<std::string> calls;
  // The name is captured as a bare pointer, which works because the callers pass string literals.
  // The list is captured by reference and must outlive the delegates.
  auto recorder = [&calls](const char* name, bool bHandle) {
    return new CKTMarkupDelegate([&calls, name, bHandle](CKTMarkupObject*, CKTMarkupRoutedEventArgs* pArgs) {
      calls.push_back(name);
      if (bHandle) pArgs->m_bHandled = TRUE;
    });
  };
  pContext->SetDelegate(u"Link", recorder("link", false));
  CKTMarkupUIElement* pElement =
      KTMarkupParseText(pContext, "<TextBlock><Hyperlink x:Name='a' Click='Link'>go</Hyperlink></TextBlock>");
  ASSERT_TRUE(pElement);
  // Unlike the delegate given to SetDelegate, these stay owned by the test, through smart pointers
  // that release them at its end.
  CKTMarkupAutoPtr<CKTMarkupDelegate> block(recorder("block", false)), context(recorder("context", false)),
      stop(recorder("stop", true));
  pElement->AddHandler(CKTMarkupHyperlink::m_pClickEvent, block);
  pContext->AddHandler(CKTMarkupHyperlink::m_pClickEvent, context);
  CKTMarkupInputElement* pLink = MarkupDynamicCast<CKTMarkupInputElement>(pElement->FindName(u"a"));
  CKTMarkupRoutedEventArgs click(CKTMarkupHyperlink::m_pClickEvent, pLink);
  pLink->RaiseEvent(&click);
  // The order is the path upward: the hyperlink's own handler, the text block around it, and the
  // context last.
  EXPECT_EQ(calls, (std::vector<std::string>{"link", "block", "context"}));
  calls.clear();
  pLink->AddHandler(CKTMarkupHyperlink::m_pClickEvent, stop);
  CKTMarkupRoutedEventArgs again(CKTMarkupHyperlink::m_pClickEvent, pLink);
  pLink->RaiseEvent(&again);
  // The handled flag stops the climb, so neither the text block nor the context is called.
  // Handlers on one element run in the order they were added, here the one from the markup first.
  EXPECT_EQ(calls, (std::vector<std::string>{"link", "stop"}));
  // Arguments without an event raise nothing.
  CKTMarkupRoutedEventArgs none;
  pLink->RaiseEvent(&none);
  pLink->RaiseEvent(nullptr);
  EXPECT_EQ(calls.size(), 2u);
  KTMarkupReleaseElement(&pElement);
  KTMarkupReleaseContext(&pContext);
}

TEST(MarkupContext, TheCursorQueryAnswersWhereACursorIsSet) {
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  CKTMarkupUIElement* pElement = KTMarkupParseText(pContext, "<Border Cursor='Hand'><Grid/></Border>");
  ASSERT_TRUE(pElement);
  // The query is called directly, without an event, because only the element's own answer is of
  // interest.
  CKTMarkupQueryCursorEventArgs query(nullptr, pElement);
  pElement->OnQueryCursor(&query);
  EXPECT_TRUE(query.m_bHandled);
  EXPECT_EQ(query.m_hCursor, ::LoadCursor(nullptr, IDC_HAND));
  CKTMarkupQueryCursorEventArgs inner(nullptr, pElement);
  static_cast<CKTMarkupBorder*>(pElement)->GetChild()->OnQueryCursor(&inner);
  // The grid has no cursor of its own and does not ask its parent, so the query stays open for the
  // next element on the way up.
  EXPECT_FALSE(inner.m_bHandled);
  KTMarkupReleaseElement(&pElement);
  KTMarkupReleaseContext(&pContext);
}

TEST(MarkupContext, TheTooltipContextIsOfTheMarkupKindAndFindsNoToolWithNothingHovered) {
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  CKTToolTipContext* pToolTips = pContext->GetToolTipContext();
  ASSERT_TRUE(pToolTips);
  EXPECT_EQ(pToolTips->GetStyle(), 7);
  TOOLINFO ti;
  memset(&ti, 0, sizeof(ti));
  // With nothing hovered there is no tool to report, and -1 is the tooltip code's answer for that.
  EXPECT_EQ(pToolTips->OnToolHitTest(nullptr, CPoint(1, 1), &ti), -1);
  KTMarkupReleaseContext(&pContext);
}

TEST(MarkupContext, DrawTextTakesThePlainPathWithTheCallersFormat) {
  HDC hDC = ::CreateCompatibleDC(nullptr);
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  // Text that is not markup with a context, and markup without one.
  for (const char* text : {"word <unfinished", "<TextBlock>x</TextBlock>"}) {
    // One rectangle for the plain GDI call and one for the call with a context, starting out
    // equal.
    RECT expected = {0, 0, 200, 40}, actual = expected;
    const UINT nFormat = DT_CALCRECT | DT_SINGLELINE;
    // GDI itself gives the reference values. DT_CALCRECT only measures and writes the size into
    // the rectangle, so both the returned height and the rectangle can be compared.
    const int nExpected = ::DrawTextA(hDC, text, (int)strlen(text), &expected, nFormat);
    EXPECT_GT(nExpected, 0);
    RECT noContext = {0, 0, 200, 40};
    EXPECT_EQ(KTMarkupDrawText(nullptr, hDC, text, &noContext, nFormat), nExpected) << text;
    EXPECT_EQ(memcmp(&expected, &noContext, sizeof(RECT)), 0) << text;
    // With a context the second text would be parsed as markup and not follow GDI's measure, so it
    // is only tried without one.
    if (text[0] == '<') continue;
    EXPECT_EQ(KTMarkupDrawText(pContext, hDC, text, &actual, nFormat), nExpected) << text;
    EXPECT_EQ(memcmp(&expected, &actual, sizeof(RECT)), 0) << text;
  }
  KTMarkupReleaseContext(&pContext);
  ::DeleteDC(hDC);
}

class MarkupContextWindow : public wmtest::WmTest {};

TEST_F(MarkupContextWindow, RepaintRequestsAndCaptureGoToTheOwnerWindow) {
  // A real window is needed, since repaint requests arrive as messages and the capture is checked
  // through GetCapture.
  HWND hWnd = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  ASSERT_TRUE(hWnd);
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  CKTMarkupUIElement* pElement = KTMarkupParseText(pContext, "<StackPanel><Border x:Name='b'/></StackPanel>");
  ASSERT_TRUE(pElement);
  pContext->OnInvalidateVisual(pElement);
  EXPECT_EQ(wmtest::Count(hWnd, WM_KT_MARKUPREPAINT), 0);  // no owner yet
  KTMarkupAssignHandle(pContext, hWnd);
  EXPECT_EQ(pContext->GetOwnerWindow(), hWnd);
  pContext->OnInvalidateVisual(pElement);
  EXPECT_EQ(wmtest::Count(hWnd, WM_KT_MARKUPREPAINT), 1);
  pContext->OnInvalidateArrange(pElement);
  // The count is cumulative: an arrange request posts a repaint just as a visual one does.
  EXPECT_EQ(wmtest::Count(hWnd, WM_KT_MARKUPREPAINT), 2);

  // Capture: taken for an element, forgotten by a new parse and by the
  // element's release.
  CKTMarkupInputElement* pBorder = MarkupDynamicCast<CKTMarkupInputElement>(pElement->FindName(u"b"));
  // The element has no window of its own, so Windows gives the capture to the owner window while
  // the context remembers which element asked for it.
  pBorder->CaptureMouse();
  EXPECT_EQ(pContext->GetCapturedElement(), pBorder);
  EXPECT_EQ(::GetCapture(), hWnd);
  CKTMarkupUIElement* pOther = KTMarkupParseText(pContext, "<Grid/>");
  // The border is still alive here, but a new parse on the same context ends its capture, in the
  // context and in Windows.
  EXPECT_EQ(pContext->GetCapturedElement(), nullptr);
  EXPECT_EQ(::GetCapture(), nullptr);
  pOther->CaptureMouse();
  EXPECT_EQ(pContext->GetCapturedElement(), pOther);
  // Released while it holds the capture: the context must forget the element, or it would keep a
  // pointer to a destroyed object.
  KTMarkupReleaseElement(&pOther);
  EXPECT_EQ(pContext->GetCapturedElement(), nullptr);
  EXPECT_EQ(::GetCapture(), nullptr);
  pBorder->CaptureMouse();
  pBorder->ReleaseMouseCapture();
  EXPECT_EQ(pContext->GetCapturedElement(), nullptr);
  // The elements go first, then the creator's reference, which by then is the last one.
  KTMarkupReleaseElement(&pElement);
  KTMarkupReleaseContext(&pContext);
}

}  // namespace
}  // namespace markuptest
