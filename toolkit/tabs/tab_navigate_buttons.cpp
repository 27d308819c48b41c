// The navigate buttons: a strip's two scroll arrows and close button and the
// close button a tab may carry. Their visibility and placement, their
// glyphs, and the press loop that repeats an arrow's scroll while it is
// held.
#include "platform/kernel/clock.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/tabs/tab_internal.h"

namespace {

CString LoadToolkitString(UINT nId) {
  CString str;
  GetResourceManager()->LoadString(&str, nId);
  return str;
}

}  // namespace

// ---- The button ----

CKTTabManagerNavigateButton::CKTTabManagerNavigateButton(CKTTabManager* pManager, int nId, int nMode)
    : m_nId(nId), m_nDisplayMode(nMode), m_pManager(pManager) {}

CKTTabManagerNavigateButton::~CKTTabManagerNavigateButton() {
  if (m_pManager) m_pManager->ClearHighlightedButton(this);
}

void CKTTabManagerNavigateButton::AdjustWidth(int& nLength) {
  if (!m_pManager->IsNavigateButtonVisible(this)) return;
  CSize sz = GetSize();
  nLength -= m_pManager->IsHorizontal() ? sz.cx : sz.cy;
}

CSize CKTTabManagerNavigateButton::GetSize() const { return m_pManager->GetPaintManager()->m_szNavigateButton; }

void CKTTabManagerNavigateButton::Reposition(CRect& rcHeader) {
  if (!m_pManager->IsNavigateButtonVisible(this)) {
    m_rc.SetRectEmpty();
    return;
  }
  CSize sz = GetSize();
  if (!m_pManager->IsHorizontal()) {
    int x = (rcHeader.left + rcHeader.right) / 2 - sz.cx / 2;
    m_rc.SetRect(x, rcHeader.bottom - sz.cy, x + sz.cx, rcHeader.bottom);
    rcHeader.bottom -= sz.cy;
  } else {
    int y = (rcHeader.top + rcHeader.bottom) / 2 + sz.cy / 2;
    m_rc.SetRect(rcHeader.right - sz.cx, y - sz.cy, rcHeader.right, y);
    rcHeader.right -= sz.cx;
  }
}

void CKTTabManagerNavigateButton::OnExecute(BOOL bTick) {
  if (!bTick) m_pManager->OnNavigateButtonClick(this);
}

void CKTTabManagerNavigateButton::Draw(CDC* pDC) {
  if (m_rc.IsRectEmpty()) return;
  CRect rc = m_rc;
  m_pManager->GetPaintManager()->DrawNavigateButton(pDC, this, rc);
}

// The press loop. It waits for messages at most until the next repeat is
// due, so a held arrow scrolls every 20 ms wherever the pointer is.
void CKTTabManagerNavigateButton::PerformClick(HWND hWnd, CPoint pt) {
  if (::GetCapture() != nullptr || !m_bEnabled) return;
  ::SetCapture(hWnd);
  BOOL bResult = FALSE;
  DWORD dwStart = ::GetTickCount();
  for (;;) {
    DWORD dwNow = ::GetTickCount();
    if (m_bEnabled && dwNow - dwStart > kttabs::kRepeatInterval) {
      dwStart = dwNow;
      OnExecute(TRUE);
    }
    BOOL bPressed = m_rc.PtInRect(pt);
    if (bPressed != m_bPressed) {
      m_bPressed = bPressed;
      m_pManager->RedrawControl(m_rc, TRUE);
    }

    MSG msg;
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      DWORD dwElapsed = ::GetTickCount() - dwStart;
      DWORD dwWait = dwElapsed > kttabs::kRepeatInterval ? 0 : kttabs::kRepeatInterval + 1 - dwElapsed;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, dwWait, QS_ALLINPUT);
      continue;
    }
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage((int)msg.wParam);
      break;
    }
    if (::GetCapture() != hWnd) {
      ::DispatchMessage(&msg);
      break;
    }
    if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN) break;
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam == VK_ESCAPE) break;
      continue;
    }
    if (msg.message == WM_MOUSEMOVE) {
      pt = CPoint((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
      continue;
    }
    if (msg.message == WM_LBUTTONUP) {
      bResult = m_bPressed;
      break;
    }
    ::DispatchMessage(&msg);
  }
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  m_bPressed = FALSE;
  m_pManager->PerformMouseMove(hWnd, pt);
  m_pManager->RedrawControl(nullptr, FALSE);
  if (bResult) OnExecute(FALSE);
}

void CKTTabManagerNavigateButtons::RemoveAt(int nIndex) {
  delete m_arr[nIndex];
  m_arr.RemoveAt(nIndex);
}

void CKTTabManagerNavigateButtons::RemoveAll() {
  for (INT_PTR i = 0; i < m_arr.GetSize(); ++i) delete m_arr[i];
  m_arr.RemoveAll();
}

// ---- Visibility ----

BOOL CKTTabManager::IsNavigateButtonVisible(CKTTabManagerNavigateButton* pButton) const {
  switch (pButton->GetDisplayMode()) {
    case ktNavigateButtonAutomatic:
      return IsNavigateButtonAutoVisible(pButton);
    case ktNavigateButtonAlways:
      return pButton->GetItem() ? pButton->GetItem()->IsClosable() : TRUE;
    default:
      return FALSE;
  }
}

BOOL CKTTabManager::IsNavigateButtonAutoVisible(CKTTabManagerNavigateButton* pButton) const {
  if (pButton->GetID() != ktNavigateButtonClose) return TRUE;
  if (CKTTabManagerItem* pItem = pButton->GetItem()) return pItem == m_pSelected && pItem->IsClosable();
  return m_pSelected && m_pSelected->IsClosable();
}

// ---- Arrows ----

void CKTTabManager::CNavigateButtonArrow::AdjustWidth(int& nLength) {
  if (m_nDisplayMode == ktNavigateButtonAlways) CKTTabManagerNavigateButton::AdjustWidth(nLength);
}

void CKTTabManager::CNavigateButtonArrow::Reposition(CRect& rcHeader) {
  int nLayout = m_pManager->GetLayout();
  if (nLayout == ktTabLayoutMultiRow) {
    m_rc.SetRectEmpty();
    return;
  }
  if (m_nDisplayMode != ktNavigateButtonAutomatic) {
    CKTTabManagerNavigateButton::Reposition(rcHeader);
    return;
  }
  if (nLayout == ktTabLayoutSizeToFit) {
    m_rc.SetRectEmpty();
    return;
  }
  int nPosition = m_pManager->GetPosition();
  int nLength = kttabs::AlongLength(rcHeader, nPosition);
  CRect rcMargin = m_pManager->GetPaintManager()->GetAppearanceSet()->GetHeaderMargin();
  int nItems = m_pManager->GetItemsLength();
  int nOffset = m_pManager->GetScrollOffset();
  if (nItems + nOffset - 1 > nLength - rcMargin.right || nOffset < 0)
    CKTTabManagerNavigateButton::Reposition(rcHeader);
  else
    m_rc.SetRectEmpty();
}

void CKTTabManager::CNavigateButtonArrowLeft::Reposition(CRect& rcHeader) {
  m_strToolTip = LoadToolkitString(m_pManager->IsHorizontal() ? KT_IDS_TAB_SCROLL_LEFT : KT_IDS_TAB_SCROLL_UP);
  m_bEnabled = m_pManager->GetScrollOffset() < 0;
  CNavigateButtonArrow::Reposition(rcHeader);
}

void CKTTabManager::CNavigateButtonArrowRight::Reposition(CRect& rcHeader) {
  m_strToolTip =
      LoadToolkitString(m_pManager->IsHorizontal() ? KT_IDS_TAB_SCROLL_RIGHT : KT_IDS_TAB_SCROLL_DOWN);
  int nLength = kttabs::AlongLength(rcHeader, m_pManager->GetPosition());
  CRect rcMargin = m_pManager->GetPaintManager()->GetAppearanceSet()->GetHeaderMargin();
  m_bEnabled = m_pManager->GetItemsLength() + m_pManager->GetScrollOffset() >
               nLength - rcMargin.right - rcMargin.left - kttabs::kArrowsRoom;
  CNavigateButtonArrow::Reposition(rcHeader);
}

void CKTTabManager::CNavigateButtonArrowLeft::OnExecute(BOOL bTick) {
  if (bTick) m_pManager->OnScroll(FALSE);
}

void CKTTabManager::CNavigateButtonArrowRight::OnExecute(BOOL bTick) {
  if (bTick) m_pManager->OnScroll(TRUE);
}

// ---- Glyphs ----

void CKTTabManager::CNavigateButtonArrowLeft::DrawEntry(CDC* pDC, CRect rc) {
  int x0 = (rc.left + rc.right) / 2, y0 = (rc.top + rc.bottom) / 2;
  if (m_pManager->IsHorizontal())
    DrawTriangle(pDC, {x0 + 2, y0 - 5}, {x0 - 2, y0 - 1}, {x0 + 2, y0 + 3});
  else
    DrawTriangle(pDC, {x0 - 5, y0 + 2}, {x0 - 1, y0 - 2}, {x0 + 3, y0 + 2});
}

void CKTTabManager::CNavigateButtonArrowRight::DrawEntry(CDC* pDC, CRect rc) {
  int x0 = (rc.left + rc.right) / 2, y0 = (rc.top + rc.bottom) / 2;
  if (m_pManager->IsHorizontal())
    DrawTriangle(pDC, {x0 - 2, y0 - 5}, {x0 + 2, y0 - 1}, {x0 - 2, y0 + 3});
  else
    DrawTriangle(pDC, {x0 - 5, y0 - 2}, {x0 - 1, y0 + 2}, {x0 + 3, y0 - 2});
}

CKTTabManager::CNavigateButtonClose::CNavigateButtonClose(CKTTabManager* pManager, int nMode)
    : CKTTabManagerNavigateButton(pManager, ktNavigateButtonClose, nMode) {
  m_strToolTip = LoadToolkitString(KT_IDS_TAB_CLOSE);
}

// A cross two pixels thick.
void CKTTabManager::CNavigateButtonClose::DrawEntry(CDC* pDC, CRect rc) {
  int x0 = (rc.left + rc.right) / 2, y0 = (rc.top + rc.bottom) / 2;
  pDC->MoveTo(x0 - 4, y0 - 3);
  pDC->LineTo(x0 + 3, y0 + 4);
  pDC->MoveTo(x0 - 3, y0 - 3);
  pDC->LineTo(x0 + 4, y0 + 4);
  pDC->MoveTo(x0 - 4, y0 + 3);
  pDC->LineTo(x0 + 3, y0 - 4);
  pDC->MoveTo(x0 - 3, y0 + 3);
  pDC->LineTo(x0 + 4, y0 - 4);
}

CKTTabManager::CNavigateButtonTabClose::CNavigateButtonTabClose(CKTTabManagerItem* pItem, int nMode)
    : CNavigateButtonClose(pItem->GetTabManager(), nMode) {
  m_pItem = pItem;
}
