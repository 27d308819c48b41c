// The ribbon paint manager's tab row: each tab's picture by its state and
// context colour (the states of KTGetRibbonTabState, which the minimised
// ribbon and the backstage view change), the coloured background behind
// the tabs of each context, the separators, and the context headers above
// the context tabs.
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_paint_images.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

namespace {

// "RIBBONTAB": 5 selected and focused, 4 selected and hot, 3 selected,
// 2 pressed, 1 hot.
constexpr int kTabFrames = 6;
// Frame indices count from 0, so 5 is the last of the six; DrawRibbonTab picks frames 1 to 5 and
// leaves frame 0 unused.
constexpr int kTabSelectedFocused = 5;
constexpr int kTabSelectedHot = 4;
constexpr int kTabSelected = 3;
constexpr int kTabPressed = 2;
constexpr int kTabHot = 1;
// A context tab picture under this height has 3 frames (2 selected and
// focused, 1 selected, 0 hot), from it on 5 (3 selected, 1 hot).
constexpr int kTallContextImage = 70;
constexpr int kShortContextFrames = 3;
constexpr int kTallContextFrames = 5;
constexpr int kTallContextSelected = 3;
constexpr int kTallContextHot = 1;
constexpr int kTabMargin = 5;
constexpr int kContextBackgroundMargin = 2;
// The header picture's margins; its text starts this far in and this far
// above the band.
const CRect kHeaderMargins(2, 4, 2, 2);
constexpr int kHeaderTextIndent = 6;
constexpr int kHeaderTextRaise = 2;

}  // namespace

// Draws the picture behind one tab and then its separators; the caption text is not drawn here. A
// tab that is neither selected nor hot gets no picture but can still get separators.
void CKTRibbonPaintManager::DrawRibbonTab(CDC* pDC, CKTRibbonTab* pTab) {
  if (!pDC || !pTab) return;
  CKTTabManager* pManager = pTab->GetTabManager();
  CRect rc = pTab->GetRect();
  CKTTabPaintManager::CAppearanceSet::InflateRectEx(rc, CRect(0, 1, -1, -1),
                                                    pManager ? pManager->GetPosition() : ktTabPositionTop);
  const KTRibbonTabState state = KTGetRibbonTabState(pTab);
  const BOOL bPressed = pManager && pManager->GetPressedItem() == pTab;
  const int nColor = pTab->GetContextColor();

  if (state.bSelected || state.bHot) {
    KTRibbonImageDraw how;
    how.rcMargins = KTRibbonMargins(kTabMargin);
    // The pattern takes the colour's name, so colour 3 loads "CONTEXTTABGREEN". The result is null
    // for a plain tab and for a missing picture.
    CKTResourceImage* pContext = nColor ? LoadImage(FormatImageName("CONTEXTTAB%s", nColor)) : nullptr;
    // A missing context picture fails this test and falls to the next branch, where
    // KTDrawRibbonImage skips the null image.
    if (nColor && pContext && pContext->GetHeight() < kTallContextImage) {
      how.nFrames = kShortContextFrames;
      how.nFrame = state.bSelected && state.bFocused ? 2 : state.bSelected ? 1 : 0;
      KTDrawRibbonImage(pDC, pContext, rc, how);
    } else if (nColor) {
      // With a tall context picture, a selected tab that is also focused or hot takes the plain
      // tab's frame 5, keyed so that magenta stays undrawn. Selected alone takes context frame 3,
      // hot alone frame 1.
      if (state.bSelected && (state.bFocused || state.bHot)) {
        how.nFrames = kTabFrames;
        how.nFrame = kTabSelectedFocused;
        how.bColorKey = TRUE;
        KTDrawRibbonImage(pDC, LoadImage("RIBBONTAB"), rc, how);
      } else {
        how.nFrames = kTallContextFrames;
        how.nFrame = state.bSelected ? kTallContextSelected : kTallContextHot;
        KTDrawRibbonImage(pDC, pContext, rc, how);
      }
    } else {
      how.nFrames = kTabFrames;
      how.bColorKey = TRUE;
      // The first match wins, so focus outranks hot on a selected tab. The pressed frame is
      // reached only by an unselected tab, which the outer test has already found hot.
      how.nFrame = state.bSelected && state.bFocused ? kTabSelectedFocused
                   : state.bSelected && state.bHot   ? kTabSelectedHot
                   : state.bSelected                 ? kTabSelected
                   : bPressed                        ? kTabPressed
                                                     : kTabHot;
      KTDrawRibbonImage(pDC, LoadImage("RIBBONTAB"), rc, how);
    }
  }

  // A tab the layout gave less than it wanted shows a separator at its
  // right edge.
  if (pTab->GetButtonLength() < pTab->GetContentLength() + m_pTabPaintManager->m_nExtraItemLength) {
    // The null test comes first because the rectangle needs the picture's own width. It starts at
    // rc.right, just outside the tab's rectangle.
    if (CKTResourceImage* pSeparator = LoadImage("RIBBONTABSEPARATOR"))
      KTDrawRibbonImage(pDC, pSeparator,
                        CRect(rc.right, rc.top, rc.right + pSeparator->GetWidth(), rc.bottom - 1),
                        KTRibbonImageDraw());
  }
  CKTRibbonTabContextHeader* pHeader = nColor ? pTab->GetContextHeader() : nullptr;
  if (pHeader) {
    CKTResourceImage* pSeparator = LoadImage("CONTEXTTABSEPARATOR");
    // Only the outer edges of a context get a line: the first tab draws the left one, the last tab
    // the right one, and a context with a single tab draws both.
    if (pHeader->m_pFirstTab == pTab)
      KTDrawRibbonImage(pDC, pSeparator, CRect(rc.left, rc.top, rc.left + 1, rc.bottom - 1),
                        KTRibbonImageDraw());
    if (pHeader->m_pLastTab == pTab)
      KTDrawRibbonImage(pDC, pSeparator, CRect(rc.right, rc.top, rc.right + 1, rc.bottom - 1),
                        KTRibbonImageDraw());
  }
}

// Draws one background for each context, from its first tab's left edge to its last tab's right
// edge and from the top of the control to the last tab's bottom. A null bar gives null headers, so
// one test covers both.
void CKTRibbonPaintManager::FillContextTabs(CDC* pDC, CKTRibbonBar* pRibbonBar, CRect rcControl) {
  CKTRibbonTabContextHeaders* pHeaders = pRibbonBar ? pRibbonBar->GetContextHeaders() : nullptr;
  if (!pDC || !pHeaders) return;
  KTRibbonImageDraw how;
  how.rcMargins = KTRibbonMargins(kContextBackgroundMargin);
  for (int i = 0; i < pHeaders->GetCount(); ++i) {
    CKTRibbonTabContextHeader* pHeader = pHeaders->GetAt(i);
    // Both tabs are dereferenced below and the picture's name needs a colour, so a context lacking
    // any of these is skipped.
    if (!pHeader->m_pFirstTab || !pHeader->m_pLastTab || !pHeader->m_nColor) continue;
    CKTResourceImage* pImage = LoadImage(FormatImageName("CONTEXTTAB%sBACKGROUND", pHeader->m_nColor));
    const CRect rcLast = pHeader->m_pLastTab->GetRect();
    KTDrawRibbonImage(pDC, pImage,
                      CRect(pHeader->m_pFirstTab->GetRect().left, rcControl.top, rcLast.right, rcLast.bottom),
                      how);
  }
}

// Draws each header's picture and then its caption over it. The font, background mode and text
// colour are set once for all headers and restored after the loop, so the loop must not return
// early.
void CKTRibbonPaintManager::DrawContextHeaders(CDC* pDC, CKTRibbonBar* pRibbonBar,
                                               CKTRibbonTabContextHeaders* pHeaders) {
  if (!pDC || !pRibbonBar || !pHeaders) return;
  CFont* pOldFont = pDC->SelectObject(m_pTabPaintManager->GetFont());
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOldText = pDC->SetTextColor(m_pTabPaintManager->GetColorSet()->m_clrNormalText);
  KTRibbonImageDraw how;
  how.rcMargins = kHeaderMargins;
  const int nBorderTop = pRibbonBar->IsFrameThemeEnabled() ? pRibbonBar->GetFrameBorderTop() : 0;
  for (int i = 0; i < pHeaders->GetCount(); ++i) {
    CKTRibbonTabContextHeader* pHeader = pHeaders->GetAt(i);
    CKTResourceImage* pImage = LoadImage(FormatImageName("CONTEXTTAB%sHEADER", pHeader->m_nColor));
    if (!pImage) break;  // the headers after a missing picture stay undrawn
    KTDrawRibbonImage(pDC, pImage, pHeader->m_rcHeader, how);
    CRect rcText = pHeader->m_rcHeader;
    rcText.left += kHeaderTextIndent;
    // Only the top moves, so centred text shifts by half as much: a border of 8 lowers the top by
    // 6 and the text by 3, while no border raises them by 2 and 1.
    rcText.top += nBorderTop - kHeaderTextRaise;
    // On the composition frame the caption goes through DrawDwmCaptionText, and without a frame
    // hook the window counts as active. Otherwise plain DrawText uses the font and colour selected
    // above.
    if (pRibbonBar->IsDwmEnabled())
      DrawDwmCaptionText(pDC, rcText, pHeader->m_strCaption, pRibbonBar->GetSite(),
                         pRibbonBar->GetFrameHook() ? pRibbonBar->GetFrameHook()->IsActive() : TRUE);
    else
      pDC->DrawText(pHeader->m_strCaption, rcText,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  pDC->SetTextColor(clrOldText);
  pDC->SetBkMode(nOldMode);
  pDC->SelectObject(pOldFont);
}
