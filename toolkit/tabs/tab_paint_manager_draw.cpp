// Drawing a laid-out strip: the control frame and background, the rows of
// tabs in their overlap order, the strip buttons, and the measuring and
// drawing of one tab's content (icon, caption, own buttons, focus). The
// shapes belong to the appearance set, the colours to the colour set.
//
// Captions are GBK: they are cut and searched by characters, never inside a
// double-byte character, and only a single-byte 0x5C is a backslash.
#include <algorithm>

#include "platform/base/mbcs.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/tabs/tab_internal.h"

using kttabs::IsVertical;

namespace kttabs {

// KT_COLOR_NONE means no fill at all, so whatever is already on the surface stays. A real fill
// also leaves clr as the DC's background colour, because FillSolidRect sets it.
void FillSolid(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (clr == KT_COLOR_NONE) return;
  pDC->FillSolidRect(rc, clr);
}

// Draws one pixel just inside rc and leaves the interior alone, so nested frames can be made by
// deflating rc between calls.
void FrameRect(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (clr == KT_COLOR_NONE) return;
  pDC->Draw3dRect(rc, clr, clr);
}

// Fills starts with the byte offset of each character and then the total length as an end mark.
// Character i thus covers the bytes from starts[i] up to starts[i + 1], and the character count is
// the array size less one. A single-byte character followed by a double-byte one gives 0, 1, 3; an
// empty string gives the single entry 0.
void CharacterStarts(const CString& strText, CArray<int, int>& starts) {
  starts.RemoveAll();
  int nLength = strText.GetLength();
  LPCSTR p = strText;
  for (int i = 0; i < nLength;) {
    starts.Add(i);
    // A lead byte takes its trail byte along, when there is one.
    i += (IsDBCSLeadByte((BYTE)p[i]) && i + 1 < nLength) ? 2 : 1;
  }
  starts.Add(nLength);
}

// The trail byte of a GBK character may itself be 0x5C, so a plain byte search could find a
// backslash that is not there. Comparing neighbouring starts lets only one-byte characters count.
BOOL HasPathSeparator(const CString& strText) {
  CArray<int, int> starts;
  CharacterStarts(strText, starts);
  LPCSTR p = strText;
  for (INT_PTR i = 0; i + 1 < starts.GetSize(); ++i) {
    if (starts[i + 1] - starts[i] == 1 && p[starts[i]] == '\\') return TRUE;
  }
  return FALSE;
}

}  // namespace kttabs

namespace {

// The text-drawing flags this file passes beside the caller's.
constexpr UINT kSingleLine = DT_SINGLELINE;             // 0x20
constexpr UINT kVerticalCaption = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE;  // 0x920
const char kEllipsis[] = "...";

// Whether captions run down the strip: on side strips, and across top and
// bottom strips in the rotated layout.
BOOL IsVerticalCaption(CKTTabPaintManager* pPaintManager) {
  // A side strip gives TRUE in the ordinary layouts and FALSE when rotated; a top or bottom strip
  // gives the opposite.
  BOOL bVertical = IsVertical(pPaintManager->GetPosition());
  return pPaintManager->GetLayout() == ktTabLayoutRotated ? !bVertical : bVertical;
}

}  // namespace

void CKTTabPaintManager::DrawTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) {
  m_pAppearanceSet->DrawTabControl(pManager, pDC, rcControl);
}

// Paints from the outside in: frame, background, tabs, then strip buttons. Each DeflateRectEx
// shrinks the local rc, so the later steps work inside what the earlier ones drew, and the order
// cannot be changed freely.
void CKTTabPaintManager::DrawTabControlFrame(CKTTabManager* pManager, CDC* pDC, CRect rc) {
  int nPosition = GetPosition();
  if (m_bStaticFrame) {
    kttabs::FrameRect(pDC, rc, m_pColorSet->m_clrFrameBorder);
    CAppearanceSet::DeflateRectEx(rc, CRect(1, 1, 1, 1), nPosition);
    kttabs::FrameRect(pDC, rc, m_pColorSet->m_clrControlFace);
    // With the ring above, this takes 2, 1, 2 and 2 pixels in all, the same room that
    // kStaticFrameMargin reserves when the strip is laid out.
    CAppearanceSet::DeflateRectEx(rc, CRect(1, 0, 1, 1), nPosition);
  }
  if (m_bFillBackground) kttabs::FillSolid(pDC, rc, m_pColorSet->m_clrControlFace);
  CAppearanceSet::DeflateRectEx(rc, m_rcControlMargin, nPosition);
  // Captions are drawn over the finished background, so text must not paint its own background
  // box.
  pDC->SetBkMode(TRANSPARENT);
  if (m_bFillBackground) m_pAppearanceSet->FillTabControl(pManager, pDC, rc);

  CRect rcClip;
  pDC->GetClipBox(rcClip);
  if (m_bClipHeader) rcClip = m_pAppearanceSet->GetHeaderClipBox(pDC, pManager);
  // An empty clip box skips the tabs, but the strip buttons after this block are still drawn.
  if (!rcClip.IsRectEmpty()) {
    int nSaved = 0;
    if (m_bClipHeader) {
      nSaved = pDC->SaveDC();
      CRect rcDevice = rcClip;
      // SelectClipRgn takes device units while the clip box is in logical ones. rcClip itself
      // stays logical, because DrawRow compares it with tab rectangles.
      pDC->LPtoDP(rcDevice);
      CRgn rgn;
      rgn.CreateRectRgnIndirect(rcDevice);
      pDC->SelectClipRgn(&rgn);
      // Runs after the header region is selected and before the first tab is drawn, so the colour
      // set can change the clip that the tabs will meet.
      m_pColorSet->AdjustHeaderClip(pDC, rc, pManager);
    }
    // Counts down so that row 0, which lies next to the client, is painted last and covers the
    // edges of the rows behind it.
    for (int nRow = pManager->GetRowCount() - 1; nRow >= 0; --nRow) DrawRow(pManager, pDC, rcClip, nRow);
    // Lifts the header clip before the strip buttons are drawn, since they may lie outside it.
    if (m_bClipHeader) pDC->RestoreDC(nSaved);
  }
  for (int i = pManager->GetNavigateButtonCount() - 1; i >= 0; --i) pManager->GetNavigateButton(i)->Draw(pDC);
}

// Draws one row so that overlapping tabs cover each other in the right order, with the selected
// tab on top of its neighbours. Both ends from the row table are clamped to the existing tabs, and
// an unknown row number draws nothing.
void CKTTabPaintManager::DrawRow(CKTTabManager* pManager, CDC* pDC, CRect rcClip, int nRow) {
  CKTTabRowTable& rows = pManager->GetRows();
  if (nRow < 0 || nRow >= rows.GetRowCount()) return;
  int nFirst = std::max(rows[nRow].nFirst, 0);
  int nLast = std::min(rows[nRow].nLast, pManager->GetItemCount() - 1);
  CKTTabManagerItem* pSelected = pManager->GetSelectedItem();

  // Hidden tabs and tabs whose drawing rectangle misses the clip are skipped. The test uses
  // GetButtonDrawRect rather than the layout rectangle, as the appearance set decides how far a
  // tab's shape reaches.
  auto draw = [&](CKTTabManagerItem* pItem) {
    if (!pItem->IsVisible()) return;
    CRect rcDraw = m_pAppearanceSet->GetButtonDrawRect(pItem), rcMeet;
    if (!rcMeet.IntersectRect(rcDraw, rcClip)) return;
    m_pAppearanceSet->DrawSingleButton(pDC, pItem);
  };
  // The loops stop at the first tab that belongs to another row, so m_nRow and the row table have
  // to agree.
  auto inRow = [&](int i) { return pManager->GetItem(i)->GetRow() == nRow; };
  BOOL bSelectedHere = pSelected && pSelected->GetIndex() >= nFirst && pSelected->GetIndex() <= nLast &&
                       pSelected->GetRow() == nRow;

  // Both sides are painted from the ends inward. With tabs 0 to 4 and tab 2 selected the order is
  // 0, 1, 4, 3, 2, so each tab is overlapped by its neighbour on the selected side.
  if (m_pAppearanceSet->IsStackTowardSelected() && bSelectedHere) {
    int nSelected = pSelected->GetIndex();
    for (int i = nFirst; i < nSelected && inRow(i); ++i) draw(pManager->GetItem(i));
    for (int i = nLast; i > nSelected && inRow(i); --i) draw(pManager->GetItem(i));
    draw(pSelected);
    return;
  }
  // Without stacking toward the selection, painting from last to first lets each tab overlap the
  // one after it. The selected tab is held back and painted at the end.
  for (int i = nLast; i >= nFirst && inRow(i); --i) {
    if (pManager->GetItem(i) != pSelected) draw(pManager->GetItem(i));
  }
  if (bSelectedHere) draw(pSelected);
}

// Serves both layout and painting. With bDraw FALSE it returns the tab's content length for the
// current layout and paints no caption; with bDraw TRUE it draws into rcItem and returns 0.
// Margins, icon and buttons are counted in the first half and spent in the second, so a change to
// one half usually needs its match in the other.
int CKTTabPaintManager::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem, CRect rcItem, BOOL bDraw) {
  CKTTabManager* pManager = pItem->GetTabManager();
  ASSERT(pManager);
  BOOL bVertical = IsVerticalCaption(this);
  BOOL bSelected = pManager->GetSelectedItem() == pItem;
  BOOL bBoldPair = m_bBoldSelected && pManager->IsActive();
  CFont* pFont = (bBoldPair && bSelected) ? GetBoldFont(bVertical) : GetFont(bVertical);
  CFont* pOldFont = pDC->SelectObject(pFont);

  CSize szIcon = m_szIcon;
  // With FALSE the call serves to learn whether the tab has an icon, which matters to measuring
  // and drawing alike. The drawing calls further down pass TRUE and a real position.
  BOOL bHasIcon = pManager->DrawIcon(pDC, CPoint(0, 0), pItem, FALSE, szIcon);
  // Picks the extent that runs with the caption: the height when it runs down, otherwise the
  // width.
  auto along = [bVertical](CSize sz) { return bVertical ? sz.cy : sz.cx; };
  int nLayout = GetLayout();
  // In the compressed layout an unselected tab shows its icon alone, without caption or own
  // buttons.
  BOOL bShowText = !(nLayout == ktTabLayoutCompressed && !bSelected);

  int nButtons = 0;
  CKTTabManagerNavigateButtons& buttons = pItem->GetNavigateButtons();
  if (bShowText && buttons.GetSize() > 0) {
    for (int i = 0; i < buttons.GetSize(); ++i) {
      if (pManager->IsNavigateButtonVisible(buttons[i])) nButtons += along(buttons[i]->GetSize());
    }
    // The gap is added once for the whole group, not for each button, and not at all when no
    // button is visible.
    if (nButtons > 0) nButtons += kttabs::kTabButtonGap;
  }
  UINT nMeasure = (m_bNoPrefix ? DT_NOPREFIX : 0) | KT_TAB_DT_MEASURE;

  if (!bDraw) {
    CSize szFixed, szMin, szMax;
    pManager->GetItemMetrics(&szFixed, &szMin, &szMax);
    int nResult;
    if (nLayout == ktTabLayoutFixed) {
      // Fixed tabs take their length from the item metrics and never look at the caption.
      nResult = ClampItemLength(szFixed.cx, szMin.cx, szMax.cx);
    } else if (nLayout == ktTabLayoutCompressed && !bSelected) {
      nResult = ClampItemLength(along(szIcon) + 8, szMin.cx, szMax.cx);
    } else {
      int nWidth = 0;
      if (nLayout == ktTabLayoutCompressed) {
        // The selected tab is as long as the longest caption needs.
        pDC->SelectObject(bBoldPair ? GetBoldFont(bVertical) : GetFont(bVertical));
        // The longest caption sets the length, so the selected tab's room for text stays the same
        // when the selection moves.
        for (int i = 0; i < pManager->GetItemCount(); ++i) {
          CRect rcText(0, 0, 0, 0);
          m_pAppearanceSet->DrawText(pDC, pManager, pManager->GetItemCaption(pManager->GetItem(i)), rcText, nMeasure);
          nWidth = std::max(nWidth, rcText.Width());
        }
      } else if (pItem->GetMarkupElement()) {
        // Markup that names no font or colour of its own falls back on these, so they must be set
        // before measuring just as before rendering.
        KTMarkupSetDefaultFont(pManager->GetMarkupContext(), (HFONT)pFont->GetSafeHandle(), pDC->GetTextColor());
        nWidth = KTMarkupMeasureElement(pItem->GetMarkupElement(), INT_MAX, INT_MAX).cx;
      } else {
        CRect rcText(0, 0, 0, 0);
        m_pAppearanceSet->DrawText(pDC, pManager, pManager->GetItemCaption(pItem), rcText, nMeasure);
        nWidth = rcText.Width();
      }
      // With margins of 5 and 5, a caption of 60, an icon of 16 and no buttons, this gives 86,
      // which is then held between the minimum and the maximum.
      nResult = ClampItemLength(
          m_rcItemContentMargin.left + m_rcItemContentMargin.right + nWidth + (bHasIcon ? along(szIcon) : 0) + nButtons,
          szMin.cx, szMax.cx);
    }
    // The caller's font goes back on this exit as well as at the end of drawing; a new early
    // return would have to do the same.
    pDC->SelectObject(pOldFont);
    return nResult;
  }

  // ---- Drawing ----
  CRect rc = rcItem;
  if (nButtons > 0) {
    m_pColorSet->SetTextColor(pDC, pItem);
    if (bVertical)
      rc.bottom -= kttabs::kTabButtonGap;
    else
      rc.right -= kttabs::kTabButtonGap;
    // Works backward from the far end, so the last button lies outermost. Every visible button
    // shortens rc, and the caption gets what is left. SetRect comes before Draw because the button
    // is drawn where it was just placed.
    for (int i = buttons.GetSize() - 1; i >= 0; --i) {
      CKTTabManagerNavigateButton* pButton = buttons[i];
      if (!pManager->IsNavigateButtonVisible(pButton)) continue;
      CSize sz = pButton->GetSize();
      if (bVertical) {
        int x = (rc.left + rc.right) / 2 - sz.cx / 2;
        pButton->SetRect(CRect(x, rc.bottom - sz.cy, x + sz.cx, rc.bottom));
        rc.bottom -= sz.cy;
      } else {
        int yMid = (rc.top + rc.bottom) / 2;
        // Splits the height around the middle without losing a pixel: a button 15 high reaches
        // from yMid - 8 to yMid + 7.
        pButton->SetRect(CRect(rc.right - sz.cx, yMid - sz.cy + sz.cy / 2, rc.right, yMid + sz.cy / 2));
        rc.right -= sz.cx;
      }
      pButton->Draw(pDC);
    }
  }
  // Set again because the buttons were drawn on the same DC and may have changed the colour the
  // caption needs.
  m_pColorSet->SetTextColor(pDC, pItem);
  // Taken here so that the focus rectangle leaves out the buttons but still covers the margins and
  // any extra length.
  CRect rcFocus = rc;

  // Tabs can be allotted more than their content needs, by the extra item length or by justified
  // rows. Half goes to each end, so 90 allotted for a content of 70 moves the content in by 10. A
  // tab shortened by SizeToFit has a negative excess and keeps its whole rectangle.
  int nExcess = pItem->GetButtonLength() - pItem->GetContentLength();
  if (nExcess > 0) {
    if (bVertical)
      rc.DeflateRect(0, nExcess / 2);
    else
      rc.DeflateRect(nExcess / 2, 0);
  }

  int nPosition = GetPosition();
  CString strCaption = pManager->GetItemCaption(pItem);
  if (!bVertical) {
    // A bottom strip is a top strip turned over, so the top and bottom insets change places.
    BOOL bBottom = nPosition == ktTabPositionBottom;
    rc.left += m_rcItemContentMargin.left + m_rcItemInset.left;
    rc.top += bBottom ? m_rcItemInset.bottom : m_rcItemInset.top;
    rc.bottom -= bBottom ? m_rcItemInset.top : m_rcItemInset.bottom;
    if (bHasIcon) {
      CPoint pt(rc.left - 1, (rc.top + rc.bottom) / 2 - szIcon.cy / 2);
      if (szIcon.cx < rc.Width()) pManager->DrawIcon(pDC, pt, pItem, TRUE, szIcon);
      // The icon's room is taken even if the icon was too wide to draw, which may leave nothing
      // for the caption; the next test catches that.
      rc.left += szIcon.cx + 2;
    }
    if (bShowText && rc.left < rc.right) {
      // Measuring counted the bare icon width, while drawing put 2 more pixels after it. They are
      // given back here so that a fully measured caption still fits.
      rc.right += (bHasIcon ? 2 : 0) - m_rcItemContentMargin.right - m_rcItemInset.right;
      if (pItem->GetMarkupElement()) {
        KTMarkupSetDefaultFont(pManager->GetMarkupContext(), (HFONT)pFont->GetSafeHandle(), pDC->GetTextColor());
        CRect rcText = rc;
        // The markup block is centred by its own measured height: in a band from 0 to 24, a block
        // 14 high runs from 5 to 19.
        if (m_nTextFormat & DT_VCENTER) {
          CSize sz = KTMarkupMeasureElement(pItem->GetMarkupElement(), rc.Width(), INT_MAX);
          rcText.top = (rc.top + rc.bottom - sz.cy) / 2;
          rcText.bottom = rcText.top + sz.cy;
        }
        KTMarkupRenderElement(pItem->GetMarkupElement(), pDC->GetSafeHdc(), rcText);
      } else if (!m_bCentreEllipsis) {
        UINT nPrefix = 0;
        // The first setting that applies wins: strip, then no prefix, then hide. Stripped text
        // also needs DT_NOPREFIX, or an ampersand left in it would be read as a prefix again.
        if (m_bStripMnemonics) {
          StripMnemonics(strCaption);
          nPrefix = DT_NOPREFIX;
        } else if (m_bNoPrefix) {
          nPrefix = DT_NOPREFIX;
        } else if (m_bHidePrefix) {
          nPrefix = DT_HIDEPREFIX;
        }
        UINT nFormat = (m_bEndEllipsis ? DT_END_ELLIPSIS : 0) | m_nTextFormat | nPrefix | kSingleLine;
        m_pAppearanceSet->DrawText(pDC, pManager, strCaption, rc, nFormat);
      } else {
        DrawTextCentreEllipsis(pDC, pManager, strCaption, rc,
                               (m_bNoPrefix ? DT_NOPREFIX : 0) | m_nTextFormat | kSingleLine);
      }
    }
  } else {
    BOOL bRight = nPosition == ktTabPositionRight;
    // The caption runs downward here, so the content margin's left side applies at the top and its
    // right side at the bottom.
    rc.top += m_rcItemContentMargin.left + m_rcItemInset.left;
    rc.left += bRight ? m_rcItemInset.bottom : m_rcItemInset.top;
    rc.right -= bRight ? m_rcItemInset.top : m_rcItemInset.bottom;
    if (bHasIcon) {
      CPoint pt((rc.left + rc.right) / 2 - szIcon.cx / 2, rc.top - 1);
      if (szIcon.cy < rc.Height()) pManager->DrawIcon(pDC, pt, pItem, TRUE, szIcon);
      rc.top += szIcon.cy + 2;
    }
    if (bShowText && rc.top + 8 < rc.bottom) {
      int t = pDC->GetTextExtent(strCaption).cy;
      // Text that runs down extends leftward from its starting edge, so rc.left becomes that edge.
      // On a left strip with rc from 0 to 24 and a line height of 14 it is 24 - 5 = 19, and the
      // line covers 5 to 19.
      rc.left = rc.right - (rc.Width() - (bRight ? 1 : 0) - t) / 2;
      // Drawing and the ellipsis cut measure text along the rectangle's width, so the width is
      // made from the tab's height.
      rc.right = rc.left + rc.Height();
      rc.bottom -= m_rcItemInset.right + std::max((int)m_rcItemContentMargin.right - 4, 0);
      // The vertical flags include DT_NOPREFIX, so mnemonic marks have to be removed from the text
      // itself. With m_bNoPrefix set an ampersand is ordinary text and stays.
      if (!m_bNoPrefix) StripMnemonics(strCaption);
      if (m_bCentreEllipsis)
        DrawTextCentreEllipsis(pDC, pManager, strCaption, rc, kVerticalCaption);
      else
        m_pAppearanceSet->DrawText(pDC, pManager, strCaption, rc, (m_bEndEllipsis ? DT_END_ELLIPSIS : 0) | kVerticalCaption);
    }
  }

  // Comes last, because DrawFocusRect changes the DC's text and background colours.
  if (bSelected && pManager->HasFocus()) DrawFocusRect(pDC, pItem, rcFocus);
  pDC->SelectObject(pOldFont);
  return 0;
}

// Shortens a caption in the middle so that its beginning and end both stay readable. Paths are
// left to DT_PATH_ELLIPSIS, which tries to keep the part after the last backslash.
void CKTTabPaintManager::DrawTextCentreEllipsis(CDC* pDC, CKTTabManager* pManager, const CString& strText, CRect rc,
                                                UINT nFormat) {
  if (kttabs::HasPathSeparator(strText)) {
    m_pAppearanceSet->DrawText(pDC, pManager, strText, rc, nFormat | DT_PATH_ELLIPSIS);
    return;
  }
  int d = GetTextWidth(pDC, kEllipsis, nFormat);
  int w = GetTextWidth(pDC, strText, nFormat);
  int a = rc.Width();
  if (a >= w) {
    m_pAppearanceSet->DrawText(pDC, pManager, strText, rc, nFormat);
    return;
  }
  // When the dots alone fill the room there is no space for a character, and they are drawn by
  // themselves.
  if (d >= a) {
    m_pAppearanceSet->DrawText(pDC, pManager, kEllipsis, rc, nFormat);
    return;
  }

  // Cut by characters: f characters are kept, f - f/2 from the start and
  // f/2 from the end.
  CArray<int, int> starts;
  kttabs::CharacterStarts(strText, starts);
  int n = (int)starts.GetSize() - 1;
  int nRoom = a - d;
  // For f = 5 this keeps 3 characters in front and 2 behind. f must not exceed the character count
  // n, or the two parts would overlap; f = 0 gives two empty strings.
  auto parts = [&](int f, CString& strHead, CString& strTail) {
    int nHead = f - f / 2, nTail = f / 2;
    strHead = strText.Left(starts[nHead]);
    strTail = strText.Mid(starts[n - nTail]);
  };
  auto width = [&](int f) {
    CString strHead, strTail;
    parts(f, strHead, strTail);
    return GetTextWidth(pDC, strHead + strTail, nFormat);
  };
  // A first guess from the average character width: 20 characters 200 wide in a room of 100 give
  // 10. The product is formed in 64 bits so that a long caption cannot overflow it.
  int f = w > 0 ? (int)((long long)nRoom * n / w) : 0;
  // From the guess, f grows until the kept text fills the room, then shrinks until it fits. The
  // growing loop may overshoot by one character, so the shrinking loop must come second.
  f = std::min(std::max(f, 0), n);
  while (f < n && width(f) < nRoom) f++;
  while (f > 0 && width(f) > nRoom) f--;
  CString strHead, strTail;
  parts(f, strHead, strTail);
  m_pAppearanceSet->DrawText(pDC, pManager, strHead + kEllipsis + strTail, rc, nFormat);
}

void CKTTabPaintManager::DrawNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton, CRect& rc) {
  m_pColorSet->FillNavigateButton(pDC, pButton, rc);
  // Read after the fill, so a text colour set by FillNavigateButton also colours the symbol.
  COLORREF clr = pDC->GetTextColor();
  CPen pen(PS_SOLID, 1, clr);
  CBrush brush(clr);
  CPen* pOldPen = pDC->SelectObject(&pen);
  // An enabled button gets a filled symbol, a disabled one just its outline.
  CBrush* pOldBrush = pButton->IsEnabled() ? pDC->SelectObject(&brush)
                                           : static_cast<CBrush*>(pDC->SelectStockObject(HOLLOW_BRUSH));
  pButton->DrawEntry(pDC, rc);
  // The pen and brush are locals and must leave the DC before they are destroyed.
  pDC->SelectObject(pOldPen);
  pDC->SelectObject(pOldBrush);
}

void CKTTabPaintManager::DrawFocusRect(CDC* pDC, CKTTabManagerItem*, CRect rc) {
  if (!m_bFocusRect) return;
  rc.DeflateRect(3, 3);
  // The pattern depends on the DC's text and background colours, so black on white keeps it
  // independent of the caption's colour. Neither is restored; DrawSingleButton sets the text
  // colour afresh for each tab.
  pDC->SetTextColor(RGB(0, 0, 0));
  pDC->SetBkColor(RGB(255, 255, 255));
  pDC->DrawFocusRect(rc);
}
