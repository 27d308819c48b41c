// The gallery and the keyboard: the keys its bar hands over while it is
// focused, the wheel, the searches for the next item (in the list, in the
// row, in the column, a page away) and FindItem, the combo's text search.
// Every key taken ends in SetSelectedItem. Labels are never selected;
// disabled items are, from the keyboard.
#include "toolkit/commandbars/control_gallery_internal.h"
#include "platform/locale/locale.h"
#include "toolkit/foundation/draw_helpers.h"

namespace {

// The high bit of the state marks a key that is down and makes the SHORT negative. The low bit is
// only the toggle state, so a test for nonzero would be wrong.
BOOL IsShiftDown() { return ::GetKeyState(VK_SHIFT) < 0; }

}  // namespace

// ---- Keys

BOOL CKTControlGallery::OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) {
  if (IsShowAsButton()) return CKTControlPopup::OnKeyboardHookKeyDown(nChar, lParam);
  if (!IsFocused()) return 0;
  // Executing or selecting can run handlers that drop the control, so it is held until the key is
  // done.
  CKTSelfReference hold(this);
  // With a popup and nothing selected, the gallery acts like a button: Enter or Space opens the
  // popup, and other keys go back to the bar.
  if (m_nSelectedItem == -1 && HasPopup()) {
    if ((nChar == VK_RETURN || nChar == VK_SPACE) && m_pParent) {
      m_pParent->SetPopupControl(m_nIndex, TRUE);
      return 1;
    }
    return 0;
  }
  // This may change nChar, so it has to come before the switch that tells left from right.
  if (m_pParent) MirrorArrowKey(m_pParent, &nChar);
  const int nSel = m_nSelectedItem;
  int nNew = -1;
  switch (nChar) {
    case VK_TAB:
      if (IsShiftDown()) {
        nNew = GetNextItem(nSel, -1);
        // GetNextItem wraps, so a result that is not before the selection means the start was
        // passed. From item 0 of five it gives 4, and the key is left to the bar. The forward case
        // mirrors this: from item 4 it gives 0.
        if (nNew >= nSel) return 0;
      } else {
        nNew = GetNextItem(nSel, +1);
        if (nNew <= nSel) return 0;
      }
      break;
    case VK_RETURN:
      OnExecute();
      return 0;
    case VK_PRIOR:
    case VK_NEXT:
      nNew = GetNextItemPage(nSel, nChar == VK_PRIOR ? -1 : +1);
      break;
    case VK_HOME:
      // Starting from -1 searches from outside the list, so Home finds the first item that is not
      // a label; End does the same from the back.
      nNew = GetNextItem(-1, +1);
      break;
    case VK_END:
      nNew = GetNextItem(-1, -1);
      break;
    case VK_LEFT:
    case VK_RIGHT:
      nNew = GetNextItemInRow(nSel, nChar == VK_LEFT ? -1 : +1);
      break;
    case VK_UP:
    case VK_DOWN: {
      const int d = nChar == VK_UP ? -1 : +1;
      nNew = GetNextItemInColumn(nSel, d);
      if (nNew == -1) {
        // Off the last row: the bar moves on, unless this is its only stop.
        CKTControls* pControls = GetControls();
        if (pControls && pControls->GetNext(m_nIndex, d) != m_nIndex) return 0;
        // The search starts over at the far end: Down beyond the last row goes to the first item
        // that is not a label, Up beyond the first row to the last one.
        nNew = GetNextItem(-1, d);
        if (nNew == -1) return 0;
      }
      break;
    }
    default:
      return 0;
  }
  SetSelectedItem(nNew);
  return 1;
}

BOOL CKTControlGallery::OnHookMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (IsShowAsButton()) return CKTControlPopup::OnHookMouseWheel(nFlags, zDelta, pt);
  CKTControlGalleryItems* pItems = GetItems();
  if (!pItems || pItems->GetItemCount() == 0) return 0;
  // The step follows the collection's default size, not the sizes set on single items: a height of
  // 20 scrolls 60 pixels. Only the sign of zDelta counts, and ScrollTo keeps the offset within its
  // limits.
  const int nStep = kKTGalleryWheelItems * pItems->GetItemSize().cy;
  if (zDelta < 0)
    ScrollTo(m_nScrollPos + nStep);
  else if (zDelta > 0)
    ScrollTo(m_nScrollPos - nStep);
  return 1;
}

// ---- The next item

int CKTControlGallery::GetNextItem(int nFrom, int nDirection) const {
  const int nCount = GetItemCount();
  if (nCount == 0) return -1;
  // Going back from -1 has to begin at the last item; going forward, -1 + 1 is already the first.
  int n = nFrom == -1 && nDirection == -1 ? nCount - 1 : nFrom + nDirection;
  BOOL bWrapped = FALSE;
  while (n != nFrom) {
    if (n >= nCount) {
      // A search begun at -1 has seen the whole list when it reaches the end. Any other goes round
      // once, and bWrapped ends it even if nFrom lies outside the list and is never met again.
      if ((nFrom == -1 && nDirection == +1) || bWrapped) return -1;
      n = 0;
      bWrapped = TRUE;
      continue;
    }
    if (n < 0) {
      if ((nFrom == -1 && nDirection == -1) || bWrapped) return -1;
      n = nCount - 1;
      bWrapped = TRUE;
      continue;
    }
    if (!GetItem(n)->IsLabel()) return n;
    n += nDirection;
  }
  // Round once: the start is the only item.
  CKTControlGalleryItem* pFrom = GetItem(nFrom);
  return pFrom && !pFrom->IsLabel() ? nFrom : -1;
}

int CKTControlGallery::GetNextItemInRow(int nFrom, int nDirection) const {
  CKTControlGalleryItems* pItems = GetItems();
  const int nCount = static_cast<int>(m_arrPositions.GetSize());
  if (!pItems || pItems->GetItemCount() == 0 || nFrom < 0 || nFrom >= nCount) return -1;
  const int cxItem = pItems->GetItemSize().cx;
  // With room for fewer than two default items side by side, Left and Right stay on the item: at a
  // width of 20, an area of 39 is too narrow.
  if (cxItem == 0 || GetItemsRect().Width() < 2 * cxItem) return nFrom;
  int nRowStart = nFrom;
  while (nRowStart > 0 && !m_arrPositions[nRowStart].bBeginRow) --nRowStart;
  int nRowEnd = nFrom;
  while (nRowEnd + 1 < nCount && !m_arrPositions[nRowEnd + 1].bBeginRow) ++nRowEnd;
  // Hidden labels keep an entry with an empty rectangle inside the row around them, so the search
  // has to step over them.
  auto IsShown = [this](int i) { return !CRect(m_arrPositions[i].rcItem).IsRectEmpty(); };
  if (nDirection > 0) {
    for (int i = nFrom + 1; i <= nRowEnd; ++i)
      if (IsShown(i)) return i;
    return nRowStart;
  }
  // From the first item of a row the search goes on at the row's end, so Left wraps within the
  // row: in a row of items 4 to 7, Left goes from 6 to 5 and from 4 to 7.
  if (!m_arrPositions[nFrom].bBeginRow) {
    for (int i = nFrom - 1; i >= nRowStart; --i)
      if (IsShown(i)) return i;
  }
  for (int i = nRowEnd; i >= nRowStart; --i)
    if (IsShown(i)) return i;
  return nFrom;
}

int CKTControlGallery::GetNextItemInColumn(int nFrom, int nDirection) const {
  const int nCount = static_cast<int>(m_arrPositions.GetSize());
  if (GetItemCount() == 0) return -1;
  if (nFrom < 0 || nFrom >= nCount) return GetNextItem(-1, nDirection);
  // A column is made of items with exactly the same left edge. With three equal items to a row,
  // Down from item 1 finds item 4. If the last row holds only item 3, the result is -1 and the key
  // handler decides where to go.
  const LONG nLeft = m_arrPositions[nFrom].rcItem.left;
  for (int i = nFrom + nDirection; i >= 0 && i < nCount; i += nDirection) {
    const GALLERYITEM_POSITION& pos = m_arrPositions[i];
    if (pos.pItem && !pos.pItem->IsLabel() && pos.rcItem.left == nLeft) return i;
  }
  return -1;
}

int CKTControlGallery::GetNextItemPage(int nFrom, int nDirection) const {
  const int nCount = static_cast<int>(m_arrPositions.GetSize());
  if (GetItemCount() == 0) return -1;
  const int h = GetItemsRect().Height();
  if (nFrom < 0 || nFrom >= nCount) {
    nFrom = GetNextItem(-1, nDirection);
    if (nFrom < 0 || nFrom >= nCount) return -1;
  }
  const RECT& rcFrom = m_arrPositions[nFrom].rcItem;
  int nFound = nFrom;
  for (int i = nFrom + nDirection; i >= 0 && i < nCount; i += nDirection) {
    const GALLERYITEM_POSITION& pos = m_arrPositions[i];
    // Measured bottom to bottom going down and top to top going up. In an area 100 high with rows
    // of 20, a distance of 80 is taken and 100 is not, so a page moves four rows. The last match
    // wins, which going down is the last item of that row.
    const int nDistance = nDirection > 0 ? pos.rcItem.bottom - rcFrom.bottom : rcFrom.top - pos.rcItem.top;
    if (nDistance > h) break;
    if (pos.pItem && !pos.pItem->IsLabel() && nDistance < h) nFound = i;
  }
  return nFound;
}

// ---- Search by text

int CKTControlGallery::FindItem(int nStart, LPCTSTR lpszText, BOOL bExact) const {
  const int nCount = GetItemCount();
  if (nCount == 0 || !lpszText || !*lpszText) return -1;
  const int nTextLength = static_cast<int>(strlen(lpszText));
  // The search begins behind nStart and goes round, so nStart itself is tried last and repeated
  // calls walk through all matches. Starting at the last item continues at 0.
  int n = nStart + 1;
  if (n < 0 || n >= nCount) n = 0;
  for (int k = 0; k < nCount; ++k, n = (n + 1) % nCount) {
    CKTControlGalleryItem* pItem = GetItem(n);
    if (pItem->IsLabel()) continue;
    const CString strCaption = pItem->GetCaption();
    if (bExact) {
      if (::CompareString(LANG_SYSTEM_DEFAULT, NORM_IGNORECASE, strCaption, -1, lpszText, -1) == CSTR_EQUAL)
        return n;
    } else if (strCaption.GetLength() >= nTextLength &&
               ::CompareString(LANG_SYSTEM_DEFAULT, NORM_IGNORECASE, strCaption, nTextLength, lpszText,
                               nTextLength) == CSTR_EQUAL) {
      return n;
    }
  }
  return -1;
}
