/*
 * Carries the tab tests' working parts: a strip that counts and logs the calls it receives, a DC
 * that logs text, and the fixture that owns both. A test makes a strip on a paint manager and may
 * host it in a child window, whose messages are passed to the strip as paints, presses, moves and
 * keys. The strip hands layout and drawing to its paint manager, then invalidates the window if it
 * has one. Strips keep plain pointers to paint managers and windows keep plain pointers to strips,
 * so teardown goes windows, strips, paint managers.
 */
#include "toolkit/tabs/tests/tabs_fixture.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/resource_images.h"

namespace tabtest {

// The default height is negative, which GDI takes as character height without internal leading.
LOGFONT TestFont(int nHeight) {
  LOGFONT lf{};
  lf.lfHeight = nHeight;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  strcpy(lf.lfFaceName, "TamsTest");
  return lf;
}

// The metrics are refreshed after the font change because they depend on the font.
void UseTestFont(CKTTabPaintManager* pPaintManager, int nHeight) {
  LOGFONT lf = TestFont(nHeight);
  pPaintManager->SetFontIndirect(&lf, FALSE);
  pPaintManager->RefreshMetrics();
}

int RecordingDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  std::string text(lpszString, nCount < 0 ? strlen(lpszString) : (size_t)nCount);
  // Logged before the base call, since a DT_CALCRECT call rewrites lpRect: the log keeps the
  // rectangle as the caller passed it. A negative nCount means the text ends at its terminator.
  texts.push_back({text, CRect(lpRect), nFormat});
  return CDC::DrawText(lpszString, nCount, lpRect, nFormat);
}

std::vector<std::string> RecordingDC::Drawn() const {
  std::vector<std::string> out;
  for (const Text& t : texts)
    if (!(t.format & DT_CALCRECT)) out.push_back(t.text);
  return out;
}

// ---- The strip ----

TestStrip::TestStrip(CKTTabPaintManager* pPaintManager, CRect rc) : paintManager(pPaintManager), rcControl(rc) {
  // A new memory DC holds a 1 by 1 monochrome bitmap, so a small 32-bit one is selected for
  // layout. The strip has no window yet; hwnd stays null until Host sets it.
  m_dcLayout.CreateCompatibleDC(nullptr);
  LPBYTE bits = nullptr;
  m_hLayoutBitmap = CreateBitmap32(nullptr, 8, 8, &bits);
  m_hOldBitmap = ::SelectObject(m_dcLayout.m_hDC, m_hLayoutBitmap);
}

// The old bitmap goes back first, because GDI does not delete a bitmap that is still selected into
// a DC.
TestStrip::~TestStrip() {
  ::SelectObject(m_dcLayout.m_hDC, m_hOldBitmap);
  m_dcLayout.DeleteDC();
  ::DeleteObject(m_hLayoutBitmap);
}

void TestStrip::Reposition() {
  repositions++;
  // Layout runs at once on the private DC, so tab rectangles can be read without a paint. A hosted
  // strip then has its whole window marked for repainting.
  paintManager->RepositionTabControl(this, &m_dcLayout, rcControl);
  if (hwnd) ::InvalidateRect(hwnd, nullptr, FALSE);
}

void TestStrip::RedrawControl(LPCRECT lpRect, BOOL bAnimate) {
  redraws++;
  // The callback runs before the invalidation and after the count, so a test acting from it
  // already sees this redraw in redraws.
  if (onRedraw) onRedraw(bAnimate);
  if (hwnd) ::InvalidateRect(hwnd, lpRect, FALSE);
}

BOOL TestStrip::DrawIcon(CDC* pDC, CPoint pt, CKTTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const {
  // A null item asks whether the strip shows icons at all; with an item the answer also depends on
  // its image index. With bDraw FALSE nothing is painted, otherwise a green block stands for the
  // icon.
  if (!pItem) return showIcons;
  if (!showIcons || pItem->GetImageIndex() < 0) return FALSE;
  if (bDraw) pDC->FillSolidRect(pt.x, pt.y, szIcon.cx, szIcon.cy, RGB(0, 128, 0));
  return TRUE;
}

void TestStrip::OnItemsSwapped(CKTTabManagerItem* pItem, CKTTabManagerItem* pOther) {
  swaps.push_back(std::string(pItem->GetCaption()) + "<->" + std::string(pOther->GetCaption()));
}

void TestStrip::OnItemMoved(CKTTabManagerItem* pItem, int nOldIndex, int nNewIndex) {
  moves.push_back(std::string(pItem->GetCaption()) + ":" + std::to_string(nOldIndex) + "->" +
                  std::to_string(nNewIndex));
}

// The host closes a tab whose close button was clicked.
void TestStrip::OnNavigateButtonClick(CKTTabManagerNavigateButton* pButton) {
  // The ID is logged before the tab is deleted, so the button is not touched afterwards. A button
  // without an item, or on a tab that is not closable, is only logged.
  navigateClicks.push_back(pButton->GetID());
  CKTTabManagerItem* pItem = pButton->GetItem();
  if (pItem && pItem->IsClosable()) DeleteItem(pItem->GetIndex());
}

void TestStrip::OnScroll(BOOL bTowardEnd) {
  // The base scrolls first and the count follows, so the callback sees the new offset and a
  // scrolls value that includes this step.
  CKTTabManager::OnScroll(bTowardEnd);
  scrolls++;
  if (onScroll) onScroll();
}

void TestStrip::SetSelectedItem(CKTTabManagerItem* pItem) {
  // Counts calls, not changes: selecting the current tab again raises it too.
  selections++;
  CKTTabManager::SetSelectedItem(pItem);
}

void TestStrip::Add(std::initializer_list<const char*> captions) {
  for (const char* caption : captions) AddItem(-1)->SetCaption(caption);
}

std::vector<std::string> TestStrip::Captions() const {
  std::vector<std::string> out;
  for (int i = 0; i < GetItemCount(); ++i) out.push_back(std::string(GetItem(i)->GetCaption()));
  return out;
}

// A caption that does not start with a number gives length 0.
int NumberedTabs::GetButtonLength(CDC*, CKTTabManagerItem* pItem) { return atoi(pItem->GetCaption()); }

// ---- The fixture ----

void TabFixture::SetUp() {
  // The base fixture comes first and is torn down last, as the application object and the parent
  // window are built on it.
  BarFixture::SetUp();
  // The executable carries the picture package, which the resource images
  // find on their own: every test starts without it.
  UnloadPicturePackage();
  app = std::make_unique<CWinApp>("标签测试");
  MakeParent(true, 0, 0, 1280, 760);
  pm = MakePaintManager();
  dc.CreateCompatibleDC(nullptr);
  LPBYTE bits = nullptr;
  bitmap = CreateBitmap32(nullptr, kWidth, kHeight, &bits);
  oldBitmap = ::SelectObject(dc.m_hDC, bitmap);
  // The new bitmap's pixels are made white here, so At has a known background before the first
  // drawing.
  Clear();
}

void TabFixture::LoadPicturePackage() {
  // A failed assertion leaves only this function; the calling test records the failure and runs
  // on.
  ASSERT_TRUE(GetResourceImages()->SetHandle(::AfxGetInstanceHandle(), "OFFICE2007BLUE_INI", FALSE));
}

void TabFixture::UnloadPicturePackage() {
  // The validity check lets SetUp and TearDown both call this, whether or not a test loaded the
  // package.
  if (GetResourceImages()->IsValid()) GetResourceImages()->SetHandle(static_cast<HMODULE>(nullptr), nullptr, FALSE);
}

void TabFixture::TearDown() {
  UnloadPicturePackage();
  for (TestStrip* pStrip : strips) {
    // The window procedure holds the strip's pointer, so the window goes before the strip.
    // IsWindow covers a test that has already destroyed it.
    if (pStrip->hwnd && ::IsWindow(pStrip->hwnd)) ::DestroyWindow(pStrip->hwnd);
    delete pStrip;
  }
  strips.clear();
  // Released only after the strips that point at them are gone; each drops the reference it was
  // created with.
  for (CKTTabPaintManager* p : paintManagers) p->InternalRelease();
  paintManagers.clear();
  ::SelectObject(dc.m_hDC, oldBitmap);
  dc.DeleteDC();
  ::DeleteObject(bitmap);
  app.reset();
  BarFixture::TearDown();
}

CKTTabPaintManager* TabFixture::MakePaintManager() {
  CKTTabPaintManager* p = new CKTTabPaintManager;
  UseTestFont(p);
  paintManagers.push_back(p);
  return p;
}

TestStrip* TabFixture::MakeStrip(CKTTabPaintManager* pPaintManager, CRect rc) {
  TestStrip* pStrip = new TestStrip(pPaintManager ? pPaintManager : pm, rc);
  strips.push_back(pStrip);
  return pStrip;
}

HWND TabFixture::Host(TestStrip* pStrip, CRect rcWindow) {
  // The handler returns true when it has dealt with a message and put the result in *r, and false
  // to leave the message to default handling.
  HWND hwnd = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, rcWindow.left, rcWindow.top, rcWindow.Width(),
                   rcWindow.Height(), parent, [pStrip](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
                     // The casts to short keep the sign: a low word of 0xFFFF becomes -1, not
                     // 65535, as happens when the mouse is left of the window. Only the mouse
                     // messages use pt.
                     CPoint pt((short)LOWORD(l), (short)HIWORD(l));
                     switch (m) {
                       case WM_PAINT: {
                         PAINTSTRUCT ps;
                         HDC hdc = ::BeginPaint(h, &ps);
                         CDC* pDC = CDC::FromHandle(hdc);
                         pStrip->Draw(pDC);
                         ::EndPaint(h, &ps);
                         *r = 0;
                         return true;
                       }
                       // Claiming the erase leaves the pixels to WM_PAINT, which draws the whole
                       // strip.
                       case WM_ERASEBKGND:
                         *r = 1;
                         return true;
                       case WM_LBUTTONDOWN:
                         pStrip->PerformClick(h, pt);
                         *r = 0;
                         return true;
                       case WM_MOUSEMOVE:
                         pStrip->PerformMouseMove(h, pt);
                         *r = 0;
                         return true;
                       // The message carries no position, so a point outside the client area
                       // stands for the mouse having left.
                       case WM_MOUSELEAVE:
                         pStrip->PerformMouseMove(h, CPoint(-1, -1));
                         *r = 0;
                         return true;
                       // The result is 0 when the strip used the key and 1 when it did not.
                       case WM_KEYDOWN:
                         *r = pStrip->PerformKeyDown(h, (UINT)w) ? 0 : 1;
                         return true;
                       default:
                         return false;
                     }
                   });
  // Set before Reposition, so that the layout also invalidates the new window. The rectangle
  // starts at 0, 0 because the strip draws in client coordinates: a window of 300 by 180 at 10, 10
  // gives 0, 0, 300, 180.
  pStrip->hwnd = hwnd;
  pStrip->rcControl = CRect(0, 0, rcWindow.Width(), rcWindow.Height());
  pStrip->Reposition();
  return hwnd;
}

void TabFixture::Clear(COLORREF clr) {
  dc.FillSolidRect(0, 0, kWidth, kHeight, clr);
  // The log is emptied with the pixels, so after a Clear and one Draw it holds that drawing's
  // texts alone.
  dc.texts.clear();
}

}  // namespace tabtest
