// The base drawing of the status bar and the message bar, which the default
// family inherits and the other themes partly override. With the "STATUS"
// visual style open and the application themed, the bar, its panes and its
// gripper are the style's parts; otherwise classic: button-face fills,
// sunken frames (palette 16 over 20) and the gripper's diagonal lines.
// Colours given as numbers are palette indexes; lines drawn with MoveTo and
// LineTo leave out their end.
#include "toolkit/commandbars/message_bar.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/status_bar_panes.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/themes/paint_manager_internal.h"

namespace {

// "STATUS" parts.
constexpr int kStatusPartBar = 0;
constexpr int kStatusPartGripperPane = 2;
constexpr int kStatusPartGripper = 3;
// The gripper strip at the right of the client area.
constexpr int kGripperStrip = 18;
// Classic gripper: three pairs of dark lines and a light one, 4 apart.
constexpr int kGripperSteps[] = {0, 4, 8};
// A switch of the base drawing.
constexpr int kSwitchWidth = 18;
// A status-bar button is drawn as a toolbar control at the bottom.
constexpr int kToolBarType = 1;
constexpr int kStatusPosition = 1;
// DrawStatusBarSwitches passes this position as well, so a change here alters the switches of the
// status bar along with the message bar's buttons.
constexpr int kMessagePosition = 0;
// Between a pane's icon and its text.
constexpr int kIconTextGap = 2;
// Markup measured without a limit.
constexpr int kUnlimited = 0x7FFFFFFF;

}  // namespace

// The three conditions are tested anew on each call, so the drawing methods below follow a theme
// change at their next paint without any cached state.
BOOL CKTPaintManager::IsStatusBarThemed() {
  return m_bStatusBarVisualStyles && m_statusStyle.HasTheme() && m_statusStyle.IsAppThemed();
}

// ---- The status bar

void CKTPaintManager::FillStatusBar(CDC* pDC, CKTStatusBar* pBar) {
  const CRect rc = KTClientRectOf(pBar);
  if (IsStatusBarThemed())
    m_statusStyle.DrawThemeBackground(pDC->GetSafeHdc(), kStatusPartBar, 0, &rc, nullptr);
  else
    pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteButtonFace));
}

// The themed branch does not read pPane, so a null pane still gets its part there. In the classic
// branch a null pane gets no frame, and neither does a button, whose face comes from
// DrawStatusBarButtonFace.
void CKTPaintManager::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKTStatusBarPane* pPane, BOOL bGripperPane) {
  if (IsStatusBarThemed()) {
    m_statusStyle.DrawThemeBackground(pDC->GetSafeHdc(), bGripperPane ? kStatusPartGripperPane : kKTStatusPartPane, 0,
                                      &rc, nullptr);
    return;
  }
  if (pPane && !pPane->IsButton()) Draw3dRectByIndex(pDC, rc, ktPaletteButtonShadow, ktPaletteButtonHighlight);
}

// The separator lies outside rc, in the two pixels to its left: with rc.left = 100 it is a shadow
// column at 98 and a highlight column at 99. It looks the same with and without the visual style.
void CKTPaintManager::DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKTStatusBarPane*) {
  Draw3dRectByIndex(pDC, CRect(rc.left - 2, rc.top, rc.left, rc.bottom), ktPaletteButtonShadow,
                    ktPaletteButtonHighlight);
}

void CKTPaintManager::DrawStatusBarGripper(CDC* pDC, CRect rcClient) {
  // The right and bottom edges serve as width and height, which holds only for a rectangle that
  // starts at 0, 0, as a client rectangle does.
  const int w = rcClient.right, h = rcClient.bottom;
  if (IsStatusBarThemed()) {
    const CRect rc(w - kGripperStrip, 0, w, h);
    m_statusStyle.DrawThemeBackground(pDC->GetSafeHdc(), kStatusPartGripper, 0, &rc, nullptr);
    return;
  }
  {
    CKTPenDC pen(pDC->GetSafeHdc(), GetPaletteColor(ktPaletteButtonShadow));
    // Each line climbs at 45 degrees from the row h - 2 towards the right edge. For k = 0 the
    // first covers (w - 3, h - 2) and (w - 2, h - 3), and the second starts one pixel further
    // left; k = 4 and k = 8 repeat the pair with longer lines.
    for (int k : kGripperSteps) {
      LineStatic(pDC, w - k - 3, h - 2, w - 1, h - k - 4);
      LineStatic(pDC, w - k - 4, h - 2, w - 1, h - k - 5);
    }
  }
  CKTPenDC pen(pDC->GetSafeHdc(), GetPaletteColor(ktPaletteButtonHighlight));
  // The light line starts one pixel left of each dark pair. With a step of 4, that leaves one
  // column of background between the groups.
  for (int k : kGripperSteps) LineStatic(pDC, w - k - 5, h - 2, w - 1, h - k - 6);
}

// A button that is neither hot, pressed nor checked draws nothing, so the bar's background or the
// pane's own colour stays visible. A pane without a bar cannot be hot.
void CKTPaintManager::DrawStatusBarButtonFace(CDC* pDC, CRect rc, CKTStatusBarPane* pPane) {
  CKTStatusBar* pBar = pPane->GetStatusBar();
  const BOOL bHot = pBar && pBar->GetHotPane() == pPane;
  if (!bHot && !pPane->IsPressed() && !pPane->IsChecked()) return;
  DrawRectangle(pDC, rc, bHot, pPane->IsPressed(), TRUE, pPane->IsChecked(), FALSE, kToolBarType, kStatusPosition);
}

// Paints from back to front: background, button face, icon, text. rc is a local copy that shrinks
// on the way, first by the padding, then by the alignment and the icon, so each step depends on
// the ones before it.
void CKTPaintManager::DrawStatusBarPaneEntry(CDC* pDC, CRect rc, CKTStatusBarPane* pPane) {
  CKTStatusBar* pBar = pPane->GetStatusBar();
  const BOOL bEnabled = pPane->IsEnabled();
  const BOOL bDrawText = bEnabled || (pBar && pBar->GetDrawDisabledText());
  // The value -1 means the pane has no background colour of its own. The fill stays one pixel
  // inside unless the pane is borderless, or it would cover the frame.
  if (pPane->GetBackgroundColor() != (COLORREF)-1) {
    CRect rcFill = rc;
    if (!(pPane->GetStyle() & SBPS_NOBORDERS)) rcFill.DeflateRect(1, 1);
    pDC->FillSolidRect(rcFill, pPane->GetBackgroundColor());
  }
  const BOOL bHot = pBar && pBar->GetHotPane() == pPane;
  if (pPane->IsButton()) DrawStatusBarButtonFace(pDC, rc, pPane);

  // The font has to be selected before GetTextExtent below, since the alignment relies on widths
  // measured in the font that draws the text.
  CKTFontDC font(pDC, pPane->GetTextFont());
  const CRect rcPadding = pPane->GetPadding();
  rc.DeflateRect(rcPadding.left, rcPadding.top, rcPadding.right, rcPadding.bottom);

  // Later choices win: the bar's text colour, then the colour of a hot or pressed button, then the
  // pane's own colour. A disabled pane is grey whatever the others say.
  COLORREF clrText = m_clrStatusText;
  if (pPane->IsButton() && (bHot || pPane->IsPressed()))
    clrText = GetRectangleTextColor(bHot, pPane->IsPressed(), bEnabled, FALSE, FALSE, kToolBarType, kStatusPosition);
  if (!bEnabled)
    clrText = GetPaletteColor(ktPaletteGrayText);
  else if (pPane->GetTextColor() != (COLORREF)-1)
    clrText = pPane->GetTextColor();
  CKTMarkupUIElement* pMarkup = pPane->GetMarkupUIElement();
  CKTMarkupContext* pContext = pBar ? pBar->GetMarkupContext() : nullptr;
  // Font and colour are handed to the markup context before the element is measured, so that
  // measuring and rendering use the same ones.
  if (pMarkup && pContext)
    KTMarkupSetDefaultFont(pContext, static_cast<HFONT>(pPane->GetTextFont()->GetSafeHandle()), clrText);

  const CString& strText = pPane->GetText();
  CKTImageManagerIcon* pIcon = pPane->GetIcon();
  int nContent = 0;
  if (!strText.IsEmpty())
    nContent = pMarkup ? KTMarkupMeasureElement(pMarkup, kUnlimited, kUnlimited).cx
                       : pDC->GetTextExtent(strText).cx;
  if (pIcon) nContent += pIcon->GetWidth() + (strText.IsEmpty() ? 0 : kIconTextGap);
  // Content that does not fit stays at the left, so its beginning remains visible. With rc from
  // 100 to 200 and 58 pixels of content, right alignment starts at 142 and centring at 121.
  if (nContent <= rc.Width()) {
    if (pPane->GetTextAlignment() == ktPaneAlignRight)
      rc.left = rc.right - nContent;
    else if (pPane->GetTextAlignment() == ktPaneAlignCenter)
      rc.left = (rc.left + rc.right - nContent) / 2;
  }
  // An icon wider than the remaining room is dropped whole, and the text then starts in its place.
  if (pIcon && rc.Width() >= pIcon->GetWidth()) {
    CKTImageManagerIconImage& image = bEnabled ? pIcon->GetNormalImage() : pIcon->GetDisabledImage();
    pIcon->Draw(pDC, CPoint(rc.left, (rc.top + rc.bottom - pIcon->GetHeight()) / 2), image);
    rc.left += pIcon->GetWidth() + kIconTextGap;
  }
  if (!bDrawText || strText.IsEmpty()) return;
  if (pMarkup) {
    KTMarkupRenderElement(pMarkup, pDC->GetSafeHdc(), rc);
    return;
  }
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->SetTextColor(clrText);
  pDC->DrawText(strText, rc, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
}

// Without a DC this only measures: it stores a width in each switch and returns the total, 54 for
// three switches. Drawing reads those stored widths and returns 0, so the widths must be set
// before the first paint.
int CKTPaintManager::DrawStatusBarSwitches(CDC* pDC, CRect rc, CKTStatusBarSwitchPane* pPane) {
  if (!pDC) {
    for (int i = 0; i < pPane->GetSwitchCount(); ++i) pPane->GetSwitch(i)->nWidth = kSwitchWidth;
    return pPane->GetSwitchCount() * kSwitchWidth;
  }
  CKTStatusBar* pBar = pPane->GetStatusBar();
  CKTImageManager* pImages = pBar ? pBar->GetImageManager() : nullptr;
  int x = rc.left;
  for (int i = 0; i < pPane->GetSwitchCount(); ++i) {
    CKTStatusBarSwitchPane::SWITCH* pSwitch = pPane->GetSwitch(i);
    const CRect rcSwitch(x, rc.top, x + pSwitch->nWidth, rc.bottom);
    // The position advances before the icon is looked up, so a switch without an image still keeps
    // its place in the row.
    x = rcSwitch.right;
    const BOOL bEnabled = pPane->IsEnabled() && pSwitch->bEnabled;
    DrawRectangle(pDC, rcSwitch, pSwitch->bHot, pSwitch->bPressed, bEnabled, pSwitch->bChecked, FALSE, kToolBarType,
                  kMessagePosition);
    CKTImageManagerIcon* pIcon = pImages ? pImages->GetImage(pSwitch->nID, 0) : nullptr;
    if (!pIcon) continue;
    CKTImageManagerIconImage& image =
        !bEnabled ? pIcon->GetDisabledImage() : pSwitch->bChecked ? pIcon->GetCheckedImage() : pIcon->GetNormalImage();
    pIcon->Draw(pDC,
                CPoint((rcSwitch.left + rcSwitch.right - pIcon->GetWidth()) / 2,
                       (rcSwitch.top + rcSwitch.bottom - pIcon->GetHeight()) / 2),
                image);
  }
  return 0;
}

// ---- The message bar

void CKTPaintManager::FillMessageBar(CDC* pDC, CKTMessageBar* pBar) {
  // The layers go from large to small: the whole bar, a one-pixel frame round the message, then
  // the info colour inside that frame.
  pDC->FillSolidRect(KTClientRectOf(pBar), GetPaletteColor(ktPaletteButtonFace));
  CRect rc = pBar->GetMessageRect();
  Draw3dRectByIndex(pDC, rc, ktPaletteButtonShadow, ktPaletteButtonShadow);
  rc.DeflateRect(1, 1);
  pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteInfoBackground));
}

// An idle close button shows just its cross on the bar, while other idle buttons get a bordered
// face. A pressed button is filled first, so that its state is drawn over a plain face.
void CKTPaintManager::DrawMessageBarButton(CDC* pDC, CKTMessageBarButton* pButton) {
  const CRect rc = pButton->m_rc;
  const BOOL bClose = pButton->m_nID == SC_CLOSE;
  if (pButton->m_bPressed || pButton->m_bHot) {
    if (pButton->m_bPressed) pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteButtonFace));
    DrawRectangle(pDC, rc, pButton->m_bHot, pButton->m_bPressed, TRUE, FALSE, FALSE, kToolBarType, kMessagePosition);
  } else if (!bClose) {
    Rectangle(pDC, rc, ktPaletteButtonShadow, ktPaletteButtonFace);
  }
  if (!bClose) return;
  // Each diagonal is two lines side by side, to make it two pixels thick. As the end point is left
  // out, a line covers seven rows, cy - 3 to cy + 3, and the cross spans cx - 4 to cx + 3.
  const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
  CKTPenDC pen(pDC->GetSafeHdc(), RGB(0, 0, 0));
  LineStatic(pDC, cx - 4, cy - 3, cx + 3, cy + 4);
  LineStatic(pDC, cx - 3, cy - 3, cx + 4, cy + 4);
  LineStatic(pDC, cx - 4, cy + 3, cx + 3, cy - 4);
  LineStatic(pDC, cx - 3, cy + 3, cx + 4, cy - 4);
}
