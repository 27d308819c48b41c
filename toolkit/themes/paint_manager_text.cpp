// Caption text of controls: beside or under an icon, centred, with the
// popup triangle, split over two lines under a large icon, with or without
// mnemonic underlines, embossed when disabled, and the single line of a
// popup row. Vertical bars run their text downwards in the vertical font
// (which never shows underlines).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/codepage.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/themes/paint_manager_internal.h"

namespace {

// A caption's width as drawn: without its mnemonic ampersands, a space for
// an empty one.
CSize StrippedExtent(CDC* pDC, const CString& strStripped) {
  // The space gives an empty caption the height of a text line, on which the sizes and the
  // vertical centring depend.
  return pDC->GetTextExtent(strStripped.IsEmpty() ? CString(" ") : strStripped);
}

}  // namespace

// Measures or draws with the same layout, szButton being the box kept for the icon. The returned
// size counts only with bDraw FALSE: when drawing, DrawControlCaption returns 0, 0 and just the
// box and the paddings remain in it.
CSize CKTPaintManager::DrawButtonCaption(CDC* pDC, CKTControl* pControl, CRect rcButton, BOOL bDraw,
                                         BOOL bTriangled, CSize szButton, BOOL bImage) {
  const BOOL bVertical = GetControlTextOrientation(pControl) == ktTextVertical;
  const int bw = szButton.cx, bh = szButton.cy;
  if (!bVertical) {
    if (bImage) {
      // The start of the caption and the returned width must shift together. With bw = 22 and a
      // text of 40, the spacing flag starts the caption at 22 and adds 1 to the width; without it
      // the caption starts at 21 and nothing is added.
      const int nLeft = rcButton.left + bw - (m_bTextBesideIconSpacing ? 0 : 1);
      const CSize szCaption = DrawControlCaption(
          pDC, pControl, CRect(nLeft, rcButton.top, rcButton.right, rcButton.bottom), bDraw, FALSE, FALSE, bTriangled);
      return CSize(szCaption.cx + bw + kKTButtonCaptionExtra + (m_bTextBesideIconSpacing ? 1 : 0),
                   std::max(bh, static_cast<int>(szCaption.cy) + kKTCaptionPadding));
    }
    const CSize szCaption = DrawControlCaption(pDC, pControl, rcButton, bDraw, FALSE, TRUE, bTriangled);
    return CSize(szCaption.cx + kKTCaptionOnlyPadding,
                 std::max(bh, static_cast<int>(szCaption.cy) + kKTCaptionPadding));
  }
  // On a vertical bar the icon stands above the caption. The measured size comes back already
  // turned, so cy is the length of the text and adds to the icon's height, while cx competes with
  // the icon's width.
  if (bImage) {
    const CSize szCaption =
        DrawControlCaption(pDC, pControl, CRect(rcButton.left, rcButton.top + bh, rcButton.right, rcButton.bottom),
                           bDraw, TRUE, FALSE, bTriangled);
    return CSize(std::max(static_cast<int>(szCaption.cx) + kKTCaptionPadding, bw),
                 szCaption.cy + bh + kKTButtonCaptionExtra);
  }
  const CSize szCaption = DrawControlCaption(pDC, pControl, rcButton, bDraw, TRUE, TRUE, bTriangled);
  return CSize(std::max(static_cast<int>(szCaption.cx) + kKTCaptionPadding, bw), szCaption.cy + kKTCaptionOnlyPadding);
}

// The font must already be selected in the DC, as both the measuring and the drawing rely on it.
// The result is the caption's size when measuring and 0, 0 when drawing.
CSize CKTPaintManager::DrawControlCaption(CDC* pDC, CKTControl* pControl, CRect rcCaption, BOOL bDraw,
                                          BOOL bVertical, BOOL bCentered, BOOL bTriangled) {
  const CString strCaption = pControl->GetCaption();
  CString strStripped = strCaption;
  StripMnemonics(strStripped);
  const CSize szText = StrippedExtent(pDC, strStripped);
  if (!bDraw) {
    CSize size = szText;
    // The room reserved for the triangle here and the kKTTriangleDrawWidth used for drawing below
    // are separate constants; a change to one calls for a look at the other.
    if (bTriangled) size.cx += kKTTriangleWidth + (m_bTextBesideIconSpacing ? 0 : kKTTriangleGap);
    return bVertical ? CSize(size.cy, size.cx) : size;
  }
  const int w = szText.cx + (bTriangled ? kKTTriangleDrawWidth : 0);
  if (!bVertical) {
    // The text and its triangle are centred as one run: in a rectangle from 10 to 110 a run of 60
    // starts at 30. A run wider than the rectangle sticks out equally on both sides.
    if (bCentered) rcCaption.left += (rcCaption.Width() - w) / 2;
    DrawTextWithMnemonic(pDC, pControl, strCaption, strStripped, rcCaption, FALSE, FALSE);
    if (bTriangled)
      DrawControlPopupGlyph(pDC, pControl, CPoint(rcCaption.left + w, (rcCaption.top + rcCaption.bottom) / 2),
                            pControl->GetSelected(), pControl->GetPopuped(), pControl->GetEnabled(), FALSE);
    return CSize(0, 0);
  }
  // The text column runs downwards, centred across the rectangle.
  CRect rcColumn = rcCaption;
  // Text running downwards extends to the left of its origin, so the origin is the column's right
  // edge. Between 0 and 22 with a line height of 14 it is 11 + 7 = 18, and the text fills 4 to 18.
  rcColumn.left = (rcCaption.left + rcCaption.right) / 2 + szText.cy / 2;
  if (bCentered) rcColumn.top += (rcCaption.Height() - w + 1) / 2;
  DrawTextWithMnemonic(pDC, pControl, strCaption, strStripped, rcColumn, TRUE, FALSE);
  if (bTriangled)
    DrawControlPopupGlyph(pDC, pControl, CPoint((rcCaption.left + rcCaption.right) / 2, rcColumn.top + w - 1),
                          pControl->GetSelected(), pControl->GetPopuped(), pControl->GetEnabled(), TRUE);
  return CSize(0, 0);
}

// Without a usable space the whole caption ends up in strLine1 and strLine2 is empty. strCaption
// must not be the same object as an output, because it is read again after strLine1 has been set.
void CKTPaintManager::SplitCaption(const CString& strCaption, CString& strLine1, CString& strLine2) {
  strLine1 = strCaption;
  strLine2.Empty();
  const int nLength = strCaption.GetLength();
  // Captions of fewer than four characters give a half of 0 or 1 and stay on one line.
  const int nHalf = nLength / 2;
  // A space never stands inside a double-byte character: bytes will do.
  if (nHalf <= 1 || !strchr(strCaption.GetString() + 1, ' ')) return;
  // The space nearest the middle, looking alternately before and after it.
  for (int i = 0; i < nHalf - 1; ++i) {
    // "Paste Special" has 13 characters, so nHalf is 6: indexes 6 and 7 are no spaces, then index
    // 5 is, giving "Paste" and "Special" with the space dropped. The search goes no lower than
    // index 2, so "A Title" stays whole.
    if (strCaption[nHalf - i] == ' ') {
      strLine1 = strCaption.Left(nHalf - i);
      strLine2 = strCaption.Mid(nHalf - i + 1);
      return;
    }
    if (nHalf + i + 1 < nLength && strCaption[nHalf + i + 1] == ' ') {
      strLine1 = strCaption.Left(nHalf + i + 1);
      strLine2 = strCaption.Mid(nHalf + i + 2);
      return;
    }
  }
}

CSize CKTPaintManager::DrawControlTextTwoLines(CDC* pDC, CKTControl* pControl, CRect rcCaption, BOOL bDraw,
                                               BOOL bVertical, BOOL bTriangled) {
  const CString strCaption = pControl->GetCaption();
  CString strLine1 = strCaption, strLine2;
  // The split works on the caption with its ampersands, and each part is stripped afterwards, so
  // the mnemonic stays with the line that holds it.
  if (m_bSplitTwoLineCaptions) SplitCaption(strCaption, strLine1, strLine2);
  CString strStripped1 = strLine1, strStripped2 = strLine2;
  StripMnemonics(strStripped1);
  StripMnemonics(strStripped2);
  const BOOL bEmpty = strCaption.IsEmpty();
  // Only a wholly empty caption is measured as a space. An empty second line beside a filled first
  // one has width 0.
  const int w1 = (bEmpty ? pDC->GetTextExtent(" ") : pDC->GetTextExtent(strStripped1)).cx;
  const int w2 = (bEmpty ? pDC->GetTextExtent(" ") : pDC->GetTextExtent(strStripped2)).cx;
  if (!bDraw) {
    // The triangle follows the second line, so it widens only that one. The height is a fixed
    // constant and does not depend on the font.
    const CSize size(std::max(w1, w2 + (bTriangled ? kKTTriangleWidth : 0)), kKTTwoLineHeight);
    return bVertical ? CSize(size.cy, size.cx) : size;
  }
  const int w2Drawn = w2 + (bTriangled ? kKTTwoLineTriangle : 0);
  const int nSelected = pControl->GetSelected();
  const BOOL bPopuped = pControl->GetPopuped(), bEnabled = pControl->GetEnabled();
  if (!bVertical) {
    const int nMiddle = (rcCaption.top + rcCaption.bottom) / 2;
    // The first line is centred by DT_CENTER. The second is placed by hand, because its triangle
    // must count in the centring.
    DrawTextWithMnemonic(pDC, pControl, strLine1, strStripped1,
                         CRect(rcCaption.left, rcCaption.top, rcCaption.right, nMiddle + 1), FALSE, TRUE);
    const int x2 = rcCaption.left + (rcCaption.Width() - w2Drawn) / 2;
    DrawTextWithMnemonic(pDC, pControl, strLine2, strStripped2, CRect(x2, nMiddle, rcCaption.right, rcCaption.bottom),
                         FALSE, FALSE);
    if (bTriangled) {
      // Without a second line the triangle stands alone near the middle; otherwise it sits 4
      // pixels before the end of the run of text and triangle.
      const int x = strLine2.IsEmpty() ? (rcCaption.left + rcCaption.right) / 2 - 1 : x2 + w2Drawn - 4;
      DrawControlPopupGlyph(pDC, pControl, CPoint(x, (nMiddle + rcCaption.bottom) / 2), nSelected, bPopuped, bEnabled,
                            FALSE);
    }
    return CSize(0, 0);
  }
  const int nMiddle = (rcCaption.left + rcCaption.right) / 2;
  const int nTextHeight = pDC->GetTextExtent(" ").cy;
  // For text running downwards the first line belongs in the right half and the second in the
  // left. With a caption from 0 to 40 and a text height of 14, the halves are 21 to 39 and 1 to
  // 21, and the origins become 37 and 18.
  CRect rcLine1(nMiddle + 1, rcCaption.top, rcCaption.right - 1, rcCaption.bottom);
  rcLine1.left = (rcLine1.left + rcLine1.right) / 2 + nTextHeight / 2;
  rcLine1.top += (rcCaption.Height() - w1) / 2;
  DrawTextWithMnemonic(pDC, pControl, strLine1, strStripped1, rcLine1, TRUE, FALSE);
  CRect rcLine2(rcCaption.left + 1, rcCaption.top, nMiddle + 1, rcCaption.bottom);
  rcLine2.left = (rcLine2.left + rcLine2.right) / 2 + nTextHeight / 2;
  rcLine2.top += (rcCaption.Height() - w2Drawn) / 2;
  DrawTextWithMnemonic(pDC, pControl, strLine2, strStripped2, rcLine2, TRUE, FALSE);
  if (bTriangled)
    DrawControlPopupGlyph(pDC, pControl, CPoint((rcCaption.left + nMiddle) / 2, rcLine2.top + w2Drawn - 4), nSelected,
                          bPopuped, bEnabled, TRUE);
  return CSize(0, 0);
}

// Takes the caption in both forms, since underlining needs the ampersands and the other ways of
// drawing need them gone. Font and text colour are those of the DC.
void CKTPaintManager::DrawTextWithMnemonic(CDC* pDC, CKTControl* pControl, const CString& strText,
                                           const CString& strStripped, CRect rcText, BOOL bVertical, BOOL bCentered) {
  const BOOL bEmbossed = !pControl->GetEnabled() && m_bEmbossedDisabledText;
  BOOL bUnderlines = pControl->GetParent() ? pControl->GetParent()->IsKeyboardCuesVisible() : TRUE;
  // An override of 0 or 1 replaces the parent's setting; other values leave it in force.
  if (m_nKeyboardCueOverride == 0 || m_nKeyboardCueOverride == 1) bUnderlines = m_nKeyboardCueOverride;
  const UINT nCentre = bCentered ? DT_CENTER : 0;
  // The highlight copy, one pixel down and right, must come first, so that the real text covers it
  // and only an edge shows.
  if (bEmbossed) {
    const COLORREF clrText = pDC->SetTextColor(GetPaletteColor(ktPaletteButtonHighlight));
    CRect rcEmbossed = rcText;
    rcEmbossed.OffsetRect(1, 1);
    const UINT nFormat =
        bVertical ? (DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX) : (DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->DrawText(strStripped, rcEmbossed, nFormat | nCentre);
    pDC->SetTextColor(clrText);
  }
  if (bVertical) {
    // DT_NOCLIP is needed because the glyphs lie to the left of rcText.left, outside the
    // rectangle.
    pDC->DrawText(strStripped, rcText, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX | nCentre);
    return;
  }
  // Without DT_NOPREFIX DrawText turns an ampersand into an underline. The stripped text is drawn
  // with it, so an ampersand still in there appears as a character.
  if (bUnderlines)
    DrawCompositedText(pDC, strText, rcText, DT_SINGLELINE | DT_VCENTER | nCentre, FALSE);
  else
    DrawCompositedText(pDC, strStripped, rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | nCentre, FALSE);
}

void CKTPaintManager::DrawCompositedText(CDC* pDC, const CString& strText, CRect rcText, UINT nFormat,
                                         BOOL bComposited) {
  if (!bComposited) {
    pDC->DrawText(strText, rcText, nFormat);
    return;
  }
  CKTWinThemeWrapper wrapper(FALSE);
  wrapper.OpenThemeData(nullptr, u"GLOBALS");
  HDC hBufferDC = nullptr;
  HANDLE hBuffer = nullptr;
  // The buffer needs both an open theme and a themed application; if either is missing, hBuffer
  // stays null and the plain text is drawn below.
  if (wrapper.HasTheme() && wrapper.IsAppThemed())
    hBuffer = wrapper.BeginBufferedPaint(pDC->GetSafeHdc(), &rcText, kKTBufferTopDownDib, nullptr, &hBufferDC);
  if (!hBuffer || !hBufferDC) {
    // Without visual styles: the plain text.
    if (hBuffer) wrapper.EndBufferedPaint(hBuffer, FALSE);
    pDC->DrawText(strText, rcText, nFormat);
    return;
  }
  ::BitBlt(hBufferDC, rcText.left, rcText.top, rcText.Width(), rcText.Height(), pDC->GetSafeHdc(), rcText.left,
           rcText.top, SRCCOPY);
  // The buffer's DC does not carry the target's font, so it is borrowed for the text and put back
  // before the buffer ends.
  HGDIOBJ hOldFont = ::SelectObject(hBufferDC, ::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT));
  // The length -1 makes the count include the closing zero, so "Save" gives 5. If the conversion
  // fails the count is 0, and the single zeroed element still forms an empty string.
  const int nWide = ::MultiByteToWideChar(CP_ACP, 0, strText, -1, nullptr, 0);
  std::vector<WCHAR> wide(static_cast<size_t>(std::max(nWide, 1)), 0);
  ::MultiByteToWideChar(CP_ACP, 0, strText, -1, wide.data(), nWide);
  KTThemeTextOptions options{};
  options.dwSize = sizeof(options);
  options.dwFlags = kKTThemeTextComposited | kKTThemeTextColor;
  // The colour travels in the options, under the kKTThemeTextColor flag, so the target's text
  // colour has to be copied here.
  options.crText = pDC->GetTextColor();
  wrapper.DrawThemeTextEx(hBufferDC, 0, 0, wide.data(), -1, nFormat, &rcText, &options);
  ::SelectObject(hBufferDC, hOldFont);
  // TRUE copies the buffer to the target, including the background brought in by BitBlt above.
  wrapper.EndBufferedPaint(hBuffer, TRUE);
}

// With bDraw FALSE nothing is painted: DT_CALCRECT fits rc to the text, and nFormat plays no part.
// Both modes return the text height from DrawText.
int CKTPaintManager::DrawControlText(CDC* pDC, const CString& strText, CRect& rc, UINT nFormat, BOOL bDraw,
                                     BOOL bSelected, BOOL bEnabled) {
  if (!bDraw) return pDC->DrawText(strText, rc, DT_CALCRECT | DT_VCENTER | DT_SINGLELINE);
  // A selected row is left out of the embossing even when disabled, so it gets only the plain
  // text.
  if (!bEnabled && !bSelected && m_bEmbossedDisabledText) {
    const COLORREF clrText = pDC->SetTextColor(GetPaletteColor(ktPaletteButtonHighlight));
    CRect rcEmbossed = rc;
    rcEmbossed.OffsetRect(1, 1);
    pDC->DrawText(strText, rcEmbossed, nFormat | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(clrText);
  }
  return pDC->DrawText(strText, rc, nFormat | DT_VCENTER | DT_SINGLELINE);
}
