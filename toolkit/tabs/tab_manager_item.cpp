// One tab: its caption (plain or markup), colour, state, rectangle and own
// buttons, and the drawing of its icon for the tab's state.
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/tabs/tab_internal.h"

// Keeps the state of one tab and passes whatever concerns the whole strip to the manager that
// holds it. Setters store a value, then ask that manager for a new layout or a redraw; without a
// manager they only store. Caption, tooltip and colour are read back through the manager's virtual
// slots, so a host can substitute its own. Drawing picks an icon image by state and, on vertical
// strips, may turn it through two off-screen bitmaps.
IMPLEMENT_DYNAMIC(CKTTabManagerItem, CCmdTarget)

CKTTabManagerItem::CKTTabManagerItem() { EnableAutomation(); }

CKTTabManagerItem::~CKTTabManagerItem() {
  if (m_pMarkupElement) KTMarkupReleaseElement(&m_pMarkupElement);
}

void CKTTabManagerItem::SetVisible(BOOL bVisible) {
  if (m_bVisible == bVisible) return;
  m_bVisible = bVisible;
  OnChanged();
}

// The manager may still point at one of these buttons as the hot one, so that pointer is cleared
// before the list deletes them. The reverse order would leave it dangling.
void CKTTabManagerItem::OnRemoved() {
  if (m_pManager) {
    for (int i = 0; i < m_buttons.GetSize(); ++i) m_pManager->ClearHighlightedButton(m_buttons[i]);
  }
  m_buttons.RemoveAll();
}

void CKTTabManagerItem::Select() {
  if (m_pManager) m_pManager->OnItemClick(this);
}

// The manager drops its reference here, so a caller without its own must not touch the tab
// afterwards.
void CKTTabManagerItem::Remove() {
  if (m_pManager) m_pManager->DeleteItem(m_nIndex);
}

void CKTTabManagerItem::SetIndex(int nIndex) {
  if (m_pManager && nIndex != m_nIndex) m_pManager->MoveItem(this, nIndex);
}

void CKTTabManagerItem::SetCaption(LPCTSTR lpszCaption) {
  CString strCaption(lpszCaption ? lpszCaption : "");
  // An equal caption keeps the markup element already parsed and costs no layout.
  if (strCaption == m_strCaption) return;
  m_strCaption = strCaption;
  if (m_pMarkupElement) KTMarkupReleaseElement(&m_pMarkupElement);
  // Parsing needs the manager's markup context; a caption set before the tab has a manager gets no
  // element here.
  if (m_pManager && m_pManager->GetMarkupContext())
    m_pMarkupElement = KTMarkupParseText(m_pManager->GetMarkupContext(), m_strCaption);
  OnChanged();
}

CString CKTTabManagerItem::GetCaption() const { return m_pManager ? m_pManager->GetItemCaption(this) : m_strCaption; }

CString CKTTabManagerItem::GetTooltip() const { return m_pManager ? m_pManager->GetItemTooltip(this) : m_strToolTip; }

COLORREF CKTTabManagerItem::GetColor() const {
  return m_pManager ? m_pManager->GetItemColor(this) : GetPredefinedTabColor(m_clrItem);
}

void CKTTabManagerItem::SetColor(COLORREF clr) {
  if (m_clrItem == clr) return;
  m_clrItem = clr;
  // A colour does not change the tab's size, so redrawing its rectangle is enough.
  if (m_pManager) m_pManager->RedrawControl(m_rcItem, FALSE);
}

void CKTTabManagerItem::SetEnabled(BOOL bEnabled) {
  if (m_bEnabled == bEnabled) return;
  m_bEnabled = bEnabled;
  OnChanged();
}

void CKTTabManagerItem::SetRect(const CRect& rc) {
  m_rcItem = rc;
  // The tab's own buttons are placed again when the tab is drawn.
  for (int i = 0; i < m_buttons.GetSize(); ++i) m_buttons[i]->SetRect(CRect(0, 0, 0, 0));
}

void CKTTabManagerItem::OnChanged() {
  if (m_pManager) m_pManager->Reposition();
}

// ---- The icon ----

void CKTTabManagerItem::DrawImage(CDC* pDC, CRect rc, CKTImageManagerIcon* pIcon) {
  if (!pIcon || !m_pManager) return;
  CKTImageManagerIconImage* pImage;
  // The order sets the precedence: disabled beats hot, and hot beats selected.
  if (!m_bEnabled)
    pImage = &pIcon->GetDisabledImage();
  else if (m_pManager->GetHighlightedItem() == this)
    pImage = &pIcon->GetHotImage();
  else if (m_pManager->GetSelectedItem() == this)
    pImage = &pIcon->GetCheckedImage();
  else
    pImage = &pIcon->GetNormalImage();

  int nPosition = m_pManager->GetPosition();
  if (rc.Width() == rc.Height() && m_pManager->GetPaintManager()->m_bRotateVerticalIcons &&
      kttabs::IsVertical(nPosition)) {
    // On failure the icon is drawn upright below.
    if (DrawRotatedImage(pDC, rc, pIcon)) return;
  }
  pIcon->Draw(pDC, rc.TopLeft(), *pImage, rc.Size());
}

// Turns the destination's background a quarter turn, draws the icon on it
// and turns the result back, so the icon appears turned against an
// unchanged background.
BOOL CKTTabManagerItem::DrawRotatedImage(CDC* pDC, CRect rc, CKTImageManagerIcon* pIcon) {
  int n = rc.Width();
  if (n <= 0 || n != rc.Height()) return FALSE;
  LPBYTE pBitsFirst = nullptr, pBitsSecond = nullptr;
  HBITMAP hFirst = CreateBitmap32(nullptr, n, n, &pBitsFirst);
  HBITMAP hSecond = CreateBitmap32(nullptr, n, n, &pBitsSecond);
  if (!hFirst || !hSecond || !pBitsFirst || !pBitsSecond) {
    if (hFirst) ::DeleteObject(hFirst);
    if (hSecond) ::DeleteObject(hSecond);
    return FALSE;
  }
  CDC dcMem;
  dcMem.CreateCompatibleDC(pDC);
  HGDIOBJ hOld = ::SelectObject(dcMem.m_hDC, hFirst);
  dcMem.BitBlt(0, 0, n, n, pDC, rc.left, rc.top, SRCCOPY);
  ::GdiFlush();
  // The bitmaps are top-down: row y starts at y * n.
  DWORD* pFirst = reinterpret_cast<DWORD*>(pBitsFirst);
  DWORD* pSecond = reinterpret_cast<DWORD*>(pBitsSecond);
  // Clockwise turn: with n = 16, the top-left pixel (0, 0) lands at column 15, row 0. GDI calls
  // are batched, hence the flush before the bits are touched directly.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) pSecond[x * n + (n - 1 - y)] = pFirst[y * n + x];
  ::SelectObject(dcMem.m_hDC, hSecond);
  pIcon->Draw(&dcMem, CPoint(0, 0), m_bEnabled ? pIcon->GetNormalImage() : pIcon->GetDisabledImage(), CSize(n, n));
  ::GdiFlush();
  // The inverse mapping restores the background and leaves the icon turned counter-clockwise: its
  // top-left pixel ends at column 0, row 15.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) pFirst[y * n + x] = pSecond[x * n + (n - 1 - y)];
  ::SelectObject(dcMem.m_hDC, hOld);
  // The bitmap was deselected first, as GDI allows a bitmap in only one DC at a time.
  pDC->DrawState(rc.TopLeft(), rc.Size(), hFirst, DST_BITMAP);
  dcMem.DeleteDC();
  ::DeleteObject(hFirst);
  ::DeleteObject(hSecond);
  return TRUE;
}
