#include "toolkit/foundation/dc_wrappers.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/bitmap_view.h"
#include "platform/gdi/solid_fill.h"
#include "toolkit/foundation/draw_helpers.h"

namespace {

// The off-screen bitmaps of one thread. A buffer DC borrows one that is at
// least as large as it needs (growing the largest free one when none is) and
// gets a view of exactly its size, so painting does not make, zero-fill and
// free a screen-sized bitmap every time. Views of the last few sizes stay
// with their bitmap for the next buffers of those sizes (windows repainted
// whole, a menu bar and its popup one after the other). Buffers
// opened while another is open (a painter painting a child) borrow another
// one.
class BufferBitmapPool {
 public:
  ~BufferBitmapPool() {
    for (Slot& slot : m_slots) {
      DropViews(slot);
      if (slot.hWhole) ::DeleteObject(slot.hWhole);
    }
  }

  // A bitmap for a buffer of cx x cy: the pool's view (*pSlot its slot,
  // the pool keeps it) or one of the buffer's own (*pSlot -1, the buffer
  // deletes it).
  HBITMAP Take(HDC hTarget, int cx, int cy, int* pSlot) {
    *pSlot = -1;
    // Zero sizes get the platform's stand-in bitmap; monochrome targets
    // their own kind: neither is kept.
    if (cx <= 0 || cy <= 0 || cx > kMaxSide || cy > kMaxSide || IsMonochrome(hTarget))
      return ::CreateCompatibleBitmap(hTarget, cx, cy);
    int nBest = -1;
    for (int i = 0; i < (int)m_slots.size(); ++i) {
      const Slot& slot = m_slots[i];
      if (slot.bBusy) continue;
      if (nBest < 0 || Covers(slot, cx, cy) > Covers(m_slots[nBest], cx, cy) ||
          (Covers(slot, cx, cy) == Covers(m_slots[nBest], cx, cy) &&
           (long long)slot.cx * slot.cy > (long long)m_slots[nBest].cx * m_slots[nBest].cy))
        nBest = i;
    }
    if (nBest < 0) {
      m_slots.push_back(Slot());
      nBest = (int)m_slots.size() - 1;
    }
    Slot& slot = m_slots[nBest];
    if (!Covers(slot, cx, cy)) {
      const int nWidth = std::max(slot.cx, cx), nHeight = std::max(slot.cy, cy);
      HBITMAP hWhole = ::CreateCompatibleBitmap(hTarget, nWidth, nHeight);
      if (!hWhole) return ::CreateCompatibleBitmap(hTarget, cx, cy);
      DropViews(slot);
      if (slot.hWhole) ::DeleteObject(slot.hWhole);
      slot.hWhole = hWhole;
      slot.cx = nWidth;
      slot.cy = nHeight;
    }
    HBITMAP hView = KeptView(slot, cx, cy);
    if (!hView) return ::CreateCompatibleBitmap(hTarget, cx, cy);
    slot.bBusy = true;
    *pSlot = nBest;
    return hView;
  }

  void GiveBack(int nSlot) {
    if (nSlot >= 0 && nSlot < (int)m_slots.size()) m_slots[nSlot].bBusy = false;
  }

 private:
  // Larger requests are rare (a whole print page): they get their own bits.
  static constexpr int kMaxSide = 4096;

  static constexpr int kKeptViews = 4;

  struct View {
    HBITMAP hView = nullptr;
    int cx = 0, cy = 0;
  };

  struct Slot {
    HBITMAP hWhole = nullptr;
    int cx = 0, cy = 0;
    View views[kKeptViews];  // the most recently used first
    bool bBusy = false;
  };

  // The slot's view of cx x cy, made when none is kept (the least recently
  // used one then goes), and moved to the front.
  static HBITMAP KeptView(Slot& slot, int cx, int cy) {
    int i = 0;
    while (i < kKeptViews - 1 && slot.views[i].hView && (slot.views[i].cx != cx || slot.views[i].cy != cy)) ++i;
    View found = slot.views[i];
    if (!found.hView || found.cx != cx || found.cy != cy) {
      HBITMAP hView = platform::CreateBitmapView(slot.hWhole, cx, cy);
      if (!hView) return nullptr;
      if (found.hView) ::DeleteObject(found.hView);
      found = View{hView, cx, cy};
    }
    for (; i > 0; --i) slot.views[i] = slot.views[i - 1];
    slot.views[0] = found;
    return found.hView;
  }

  static void DropViews(Slot& slot) {
    for (View& view : slot.views) {
      if (view.hView) ::DeleteObject(view.hView);
      view = View();
    }
  }

  static bool Covers(const Slot& slot, int cx, int cy) { return slot.hWhole && slot.cx >= cx && slot.cy >= cy; }

  static bool IsMonochrome(HDC hTarget) {
    if (::GetObjectType(hTarget) != OBJ_MEMDC) return false;
    BITMAP bm{};
    HGDIOBJ hBitmap = ::GetCurrentObject(hTarget, OBJ_BITMAP);
    return hBitmap && ::GetObjectA(hBitmap, sizeof(bm), &bm) && bm.bmBitsPixel == 1;
  }

  std::vector<Slot> m_slots;
};

BufferBitmapPool& ThreadBufferPool() {
  thread_local BufferBitmapPool pool;
  return pool;
}

HBITMAP TakeBufferBitmap(HDC hTarget, int cx, int cy, int* pSlot) {
  return ThreadBufferPool().Take(hTarget, cx, cy, pSlot);
}

void GiveBackBufferBitmap(int nSlot) {
  if (nSlot >= 0) ThreadBufferPool().GiveBack(nSlot);
}

// The part of a borrowed bitmap in `rc` starts black, as a fresh bitmap
// does. It is only owed: a painter that first fills it all with one colour
// (a bar's background) never has it cleared.
void ClearBufferArea(HDC hDC, const CRect& rc) { platform::OweClear(hDC, rc); }

}  // namespace

CKTBufferDC::CKTBufferDC(HDC hDestDC, const CRect& rcPaint) : m_hTargetDC(hDestDC), m_rect(rcPaint) {
  Create(rcPaint.right, rcPaint.bottom);
}

CKTBufferDC::CKTBufferDC(HDC hDestDC, const CRect& rcPaint, const CKTPaintManagerColorGradient& background,
                         BOOL bHorz)
    : m_hTargetDC(hDestDC), m_rect(rcPaint) {
  Create(rcPaint.right, rcPaint.bottom);
  if (!m_hDC || background.IsNull()) return;
  COLORREF from = background.clrStart, to = background.clrEnd;
  CRect rc(0, 0, m_rect.Width(), m_rect.Height());
  if (from == to) {
    ::SetBkColor(m_hDC, from);
    platform::FillSolidColor(m_hDC, rc, from);
  } else {
    GetDrawHelpers()->GradientFillColor(this, &rc, &background, bHorz, nullptr);
  }
}

CKTBufferDC::CKTBufferDC(CPaintDC& paintDC)
    : m_hTargetDC(paintDC.GetSafeHdc()), m_rect(paintDC.m_ps.rcPaint) {
  Create(std::max((int)m_rect.right, 1), std::max((int)m_rect.bottom, 1));
  if (m_hDC) {
    HRGN hRgn = ::CreateRectRgnIndirect(&m_rect);
    ::SelectClipRgn(m_hDC, hRgn);
    ::DeleteObject(hRgn);
  }
}

void CKTBufferDC::Create(int cx, int cy) {
  if (!Attach(::CreateCompatibleDC(m_hTargetDC))) return;
  m_hBitmap = TakeBufferBitmap(m_hTargetDC, cx, cy, &m_nPoolSlot);
  if (m_hBitmap) {
    m_hPrevBitmap = ::SelectObject(m_hDC, m_hBitmap);
    // A fresh bitmap is black; the part of the reused one that is copied
    // out starts black too.
    if (m_nPoolSlot >= 0) ClearBufferArea(m_hDC, m_rect);
  }
}

CKTBufferDC::~CKTBufferDC() {
  if (!m_hDC) return;
  if (m_hTargetDC && m_hBitmap)
    ::BitBlt(m_hTargetDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left,
             m_rect.top, SRCCOPY);
  if (m_hPrevBitmap) ::SelectObject(m_hDC, m_hPrevBitmap);
  if (m_nPoolSlot < 0 && m_hBitmap) ::DeleteObject(m_hBitmap);
  GiveBackBufferBitmap(m_nPoolSlot);
  DeleteDC();
}

void CKTBufferDC::TakeSnapshot() {
  if (m_hDC && m_hTargetDC)
    ::BitBlt(m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hTargetDC, m_rect.left,
             m_rect.top, SRCCOPY);
}

CKTBufferDCEx::CKTBufferDCEx(HDC hDestDC, const CRect& rcPaint) : m_hTargetDC(hDestDC), m_rect(rcPaint) {
  if (!Attach(::CreateCompatibleDC(hDestDC))) return;
  m_bitmap = TakeBufferBitmap(hDestDC, m_rect.Width(), m_rect.Height(), &m_nPoolSlot);
  m_hPrevBitmap = ::SelectObject(m_hDC, m_bitmap);
  if (m_nPoolSlot >= 0) ClearBufferArea(m_hDC, CRect(0, 0, m_rect.Width(), m_rect.Height()));
  SetViewportOrg(-m_rect.left, -m_rect.top);
}

CKTBufferDCEx::~CKTBufferDCEx() {
  if (!m_hDC) return;
  SetViewportOrg(0, 0);
  ::BitBlt(m_hTargetDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, 0, 0, SRCCOPY);
  ::SelectObject(m_hDC, m_hPrevBitmap);
  if (m_nPoolSlot < 0 && m_bitmap) ::DeleteObject(m_bitmap);
  GiveBackBufferBitmap(m_nPoolSlot);
  DeleteDC();
}

CKTBitmapDC::CKTBitmapDC(CDC* pDC, CBitmap* pBitmap)
    : CKTBitmapDC(pDC, pBitmap ? (HBITMAP)pBitmap->GetSafeHandle() : nullptr) {}

CKTBitmapDC::CKTBitmapDC(CDC* pDC, HBITMAP hBitmap) : m_hDC(pDC ? pDC->GetSafeHdc() : nullptr) {
  m_hPrevBitmap = m_hDC ? ::SelectObject(m_hDC, hBitmap) : nullptr;
}

CKTBitmapDC::~CKTBitmapDC() {
  if (m_hDC && m_hPrevBitmap) ::SelectObject(m_hDC, m_hPrevBitmap);
}

void CKTBitmapDC::SetBitmap(CBitmap* pBitmap) {
  if (!m_hDC) return;
  ::SelectObject(m_hDC, m_hPrevBitmap);
  m_hPrevBitmap = ::SelectObject(m_hDC, pBitmap ? pBitmap->GetSafeHandle() : nullptr);
}

CKTFontDC::CKTFontDC(CDC* pDC, CFont* pFont) : m_pDC(pDC) { SetFont(pFont); }

CKTFontDC::CKTFontDC(CDC* pDC, CFont* pFont, COLORREF clrTextColor) : m_pDC(pDC) {
  SetFont(pFont);
  SetColor(clrTextColor);
}

CKTFontDC::~CKTFontDC() {
  ReleaseFont();
  ReleaseColor();
}

CFont* CKTFontDC::SetFont(CFont* pFont) {
  if (!m_pDC || !m_pDC->GetSafeHdc() || !pFont) return nullptr;
  // The font a caller already selected (a bar's, for each of its rows) is
  // left as it is: nothing to select now, nothing to put back later.
  const HGDIOBJ hFont = pFont->GetSafeHandle();
  const HDC hAttrib = m_pDC->m_hAttribDC ? m_pDC->m_hAttribDC : m_pDC->m_hDC;
  if (hFont && ::GetCurrentObject(m_pDC->m_hDC, OBJ_FONT) == hFont &&
      (hAttrib == m_pDC->m_hDC || ::GetCurrentObject(hAttrib, OBJ_FONT) == hFont))
    return pFont;
  CFont* pOld = m_pDC->SelectObject(pFont);
  if (!m_pPrevFont) m_pPrevFont = pOld;
  return pOld;
}

void CKTFontDC::SetColor(COLORREF clrTextColor) {
  if (!m_pDC || !m_pDC->GetSafeHdc() || clrTextColor == (COLORREF)-1) return;
  COLORREF old = m_pDC->SetTextColor(clrTextColor);
  if (m_prevTextColor == (COLORREF)-1) m_prevTextColor = old;
}

void CKTFontDC::SetFontColor(CFont* pFont, COLORREF clrTextColor) {
  SetFont(pFont);
  SetColor(clrTextColor);
}

CFont* CKTFontDC::ReleaseFont() {
  CFont* pPrev = nullptr;
  if (m_pPrevFont && m_pDC && m_pDC->GetSafeHdc()) pPrev = m_pDC->SelectObject(m_pPrevFont);
  m_pPrevFont = nullptr;
  return pPrev;
}

void CKTFontDC::ReleaseColor() {
  if (m_prevTextColor != (COLORREF)-1 && m_pDC && m_pDC->GetSafeHdc()) m_pDC->SetTextColor(m_prevTextColor);
  m_prevTextColor = (COLORREF)-1;
}

CKTPenDC::CKTPenDC(HDC hDC, COLORREF crColor) : m_hDC(hDC) {
  m_pen.CreatePen(PS_SOLID, 1, crColor);
  m_hPrevPen = ::SelectObject(m_hDC, m_pen.GetSafeHandle());
}

CKTPenDC::CKTPenDC(CDC* pDC, CPen* pPen) : m_hDC(pDC ? pDC->GetSafeHdc() : nullptr) {
  m_hPrevPen = m_hDC && pPen ? ::SelectObject(m_hDC, pPen->GetSafeHandle()) : nullptr;
}

CKTPenDC::~CKTPenDC() {
  if (m_hDC && m_hPrevPen) ::SelectObject(m_hDC, m_hPrevPen);
  m_pen.DeleteObject();
}

void CKTPenDC::SetColor(COLORREF crColor) {
  if (m_hDC && m_hPrevPen) ::SelectObject(m_hDC, m_hPrevPen);
  m_pen.DeleteObject();
  m_pen.CreatePen(PS_SOLID, 1, crColor);
  HGDIOBJ old = ::SelectObject(m_hDC, m_pen.GetSafeHandle());
  if (!m_hPrevPen) m_hPrevPen = old;
}

COLORREF CKTPenDC::GetColor() {
  LOGPEN lp{};
  ::GetObjectA(m_pen.GetSafeHandle(), sizeof(lp), &lp);
  return lp.lopnColor;
}

CKTBrushDC::CKTBrushDC(HDC hDC, COLORREF crColor) : m_hDC(hDC) {
  m_brush.CreateSolidBrush(crColor);
  m_hPrevBrush = ::SelectObject(m_hDC, m_brush.GetSafeHandle());
}

CKTBrushDC::~CKTBrushDC() {
  if (m_hDC && m_hPrevBrush) ::SelectObject(m_hDC, m_hPrevBrush);
  m_brush.DeleteObject();
}

void CKTBrushDC::SetColor(COLORREF crColor) {
  if (m_hDC && m_hPrevBrush) ::SelectObject(m_hDC, m_hPrevBrush);
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(crColor);
  HGDIOBJ old = ::SelectObject(m_hDC, m_brush.GetSafeHandle());
  if (!m_hPrevBrush) m_hPrevBrush = old;
}

CKTCompatibleDC::CKTCompatibleDC(CDC* pDC, CBitmap* pBitmap)
    : CKTCompatibleDC(pDC, pBitmap ? (HBITMAP)pBitmap->GetSafeHandle() : nullptr) {}

CKTCompatibleDC::CKTCompatibleDC(CDC* pDC, HBITMAP hBitmap) {
  CreateCompatibleDC(pDC);
  if (m_hDC) m_hPrevBitmap = ::SelectObject(m_hDC, hBitmap);
}

CKTCompatibleDC::~CKTCompatibleDC() {
  if (m_hDC && m_hPrevBitmap) ::SelectObject(m_hDC, m_hPrevBitmap);
  DeleteDC();
}

CKTWndScreenRect::CKTWndScreenRect(HWND hWnd) : CRect(0, 0, 0, 0) {
  if (hWnd && ::IsWindow(hWnd)) ::GetWindowRect(hWnd, this);
}

CKTWndClientRect::CKTWndClientRect(HWND hWnd) : CRect(0, 0, 0, 0) {
  if (hWnd && ::IsWindow(hWnd)) ::GetClientRect(hWnd, this);
}

CKTRememberingBitmapDC::~CKTRememberingBitmapDC() {
  if (m_hPrevObject && m_hDC) ::SelectObject(m_hDC, m_hPrevObject);
  m_hPrevObject = nullptr;
}

void CKTRememberingBitmapDC::SelectBitmap(HBITMAP hBitmap) {
  if (!m_hDC) return;
  if (hBitmap) {
    HGDIOBJ prev = ::SelectObject(m_hDC, hBitmap);
    if (!m_hPrevObject) m_hPrevObject = prev;
  } else if (m_hPrevObject) {
    ::SelectObject(m_hDC, m_hPrevObject);
    m_hPrevObject = nullptr;
  }
}
