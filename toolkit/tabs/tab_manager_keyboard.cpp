// Keys on a tab strip: Home and End pick the first and last tab; the arrows
// along the strip (Left/Right on top and bottom strips, Up/Down on side
// strips) step to the previous or next visible, enabled tab. Those four
// keys count as handled even when nothing moves.
#include "toolkit/tabs/tab_internal.h"

BOOL CKTTabManager::PerformKeyDown(HWND hWnd, UINT nChar) {
  int nCount = GetItemCount();
  if (nCount == 0) return FALSE;
  if (hWnd && (::GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) {
    if (nChar == VK_LEFT)
      nChar = VK_RIGHT;
    else if (nChar == VK_RIGHT)
      nChar = VK_LEFT;
  }

  switch (nChar) {
    case VK_END:
      OnKeyboardSelect(FindNextVisibleItem(nCount, -1));
      return TRUE;
    case VK_HOME:
      OnKeyboardSelect(FindNextVisibleItem(-1, 1));
      return TRUE;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      BOOL bAlongStrip = IsHorizontal() ? (nChar == VK_LEFT || nChar == VK_RIGHT) : (nChar == VK_UP || nChar == VK_DOWN);
      if (!bAlongStrip || !m_pSelected) return TRUE;
      int nSelected = m_pSelected->GetIndex();
      BOOL bBack = nChar == VK_LEFT || nChar == VK_UP;
      if (bBack && nSelected > 0)
        OnKeyboardSelect(FindNextVisibleItem(nSelected, -1));
      else if (!bBack && nSelected < nCount - 1)
        OnKeyboardSelect(FindNextVisibleItem(nSelected, 1));
      return TRUE;
    }
    default:
      return FALSE;
  }
}
