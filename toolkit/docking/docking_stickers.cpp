// The stickers of a drag: where they go, their images from the sticker
// bitmaps (green is transparent), their window shapes built from the
// non-black pixels of a drawing (once per code and drag), their hit test,
// and the context's hit handling after each move.
#include "toolkit/docking/docking_context.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_sticker_wnd.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/docking_stickers.h"
#include "toolkit/foundation/resource_manager.h"

namespace {

// The sticker bitmaps: the first style's cross background, its arrows in
// three colourings (by the system theme), and the second style's sheet.
constexpr UINT kStickerBackground = 9451;
constexpr UINT kStickerArrows = 9452;
constexpr UINT kStickerArrowsOlive = 9453;
constexpr UINT kStickerArrowsSilver = 9454;
constexpr UINT kStickerSheet = 9455;
const COLORREF kStickerTransparent = RGB(0, 255, 0);
// The single stickers lie this far inside the docking area's edges.
constexpr int kStickerEdgeGap = 16;

// Entries of the sprite tables. The parts in drawing order: top, left,
// bottom, right, centre.
constexpr int kPartCodes[] = {KTStickerTop, KTStickerLeft, KTStickerBottom, KTStickerRight, KTStickerCentre};
// The index of a side in kPartCodes selects its sprite: left is 1, so its normal image is entry 1
// and its lit one entry 5.
constexpr int kHighlightOffset = 4;  // the lit sides follow the normal ones
constexpr int kCentre = 8;
constexpr int kCentreLit = 9;                 // first style
constexpr int kBackground = 10;               // first style; the second's normal one
constexpr int kBackgroundLit = 9;             // second style, while the centre is lit
// The side's index is added here too: bottom, with index 2, is entry 13 normally and entry 17 when
// lit. Right would be entry 18, which is why it has a sprite of its own.
constexpr int kSingleNormal = 11;             // second style's single arrows
constexpr int kSingleLit = 15;
// The second style's lit right arrow, which its table does not hold.
const KTDockingStickerSprite kSingleRightLit = {{0, 0}, {0, 61, 32, 90}};

const char kStickerWndClass[] = "KTDockingPaneContextStickerWnd";

void RegisterStickerClass() {
  WNDCLASSA wc{};
  HINSTANCE hInstance = AfxGetInstanceHandle();
  // The class is registered once; later calls find it and return. Its plain window procedure is
  // enough, since MFC subclasses the window as CreateEx makes it.
  if (::GetClassInfoA(hInstance, kStickerWndClass, &wc)) return;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = hInstance;
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kStickerWndClass;
  AfxRegisterClass(&wc);
}

// Draws the source rectangle of a bitmap at a point, green left out.
void DrawSprite(CDC* pDC, UINT nBitmap, const RECT& rcSource, POINT ptAt) {
  CBitmap bmpSheet;
  if (!GetResourceManager()->LoadBitmap(&bmpSheet, nBitmap)) return;
  const int cx = rcSource.right - rcSource.left, cy = rcSource.bottom - rcSource.top;
  if (cx <= 0 || cy <= 0) return;
  CDC dcSheet, dcPart;
  if (!dcSheet.CreateCompatibleDC(pDC) || !dcPart.CreateCompatibleDC(pDC)) return;
  CBitmap bmpPart;
  if (!bmpPart.CreateCompatibleBitmap(pDC, cx, cy)) return;
  CBitmap* pOldSheet = dcSheet.SelectObject(&bmpSheet);
  CBitmap* pOldPart = dcPart.SelectObject(&bmpPart);
  dcPart.BitBlt(0, 0, cx, cy, &dcSheet, rcSource.left, rcSource.top, SRCCOPY);
  // Both bitmaps leave their device contexts before the image list is used, as a bitmap that is
  // still selected cannot be added to one.
  dcPart.SelectObject(pOldPart);
  dcSheet.SelectObject(pOldSheet);
  CImageList images;
  if (!images.Create(cx, cy, ILC_COLOR24 | ILC_MASK, 0, 1)) return;
  images.Add(&bmpPart, kStickerTransparent);
  images.Draw(pDC, 0, ptAt, ILD_NORMAL);
}

int PartIndex(int nPart) {
  for (int i = 0; i < 5; ++i)
    if (kPartCodes[i] == nPart) return i;
  return -1;
}

}  // namespace

// ---- The context's side ----

int CKTDockingPaneContext::GetStickerStyle() const {
  // Any value but 0, and a context without a manager, gives the second style.
  return m_pManager && m_pManager->m_nStickerStyle == 0 ? 0 : 1;
}

CSize CKTDockingPaneContext::GetStickerSize(int nCode) const {
  const BOOL bFirst = GetStickerStyle() == 0;
  // The cross bit is tested first because a cross's code holds the bits of its sides too.
  if (nCode & KTStickerCross) return bFirst ? CSize(93, 93) : CSize(89, 89);
  if (nCode & (KTStickerLeft | KTStickerRight)) return bFirst ? CSize(30, 43) : CSize(32, 29);
  return bFirst ? CSize(43, 30) : CSize(29, 32);
}

void CKTDockingPaneContext::DestroyStickers() {
  for (CKTDockingPaneContextStickerWnd* pWnd : m_stickers) {
    // The context owns the stickers: their PostNcDestroy does nothing, so the object outlives its
    // window and is deleted here.
    if (pWnd->GetSafeHwnd()) pWnd->DestroyWindow();
    delete pWnd;
  }
  m_stickers.clear();
}

CRgn* CKTDockingPaneContext::GetStickerRegion(int nCode) {
  // The slot is taken by reference, so the region made here is kept for the next sticker with the
  // same code.
  CRgn*& pRegion = m_regions[nCode];
  if (!pRegion) pRegion = new CRgn;
  if (pRegion->GetSafeHandle()) return pRegion;
  // The sticker drawn onto black; each row's runs of other pixels.
  const CSize size = GetStickerSize(nCode);
  // This painter has no window; DrawSticker needs only its code and the style. Its highlight is
  // still 0, so the shape comes from the unlit images.
  CKTDockingPaneContextStickerWnd painter(this, nCode);
  CClientDC dcScreen(nullptr);
  CDC dc;
  CBitmap bmp;
  pRegion->CreateRectRgn(0, 0, 0, 0);
  if (!dc.CreateCompatibleDC(&dcScreen) || !bmp.CreateCompatibleBitmap(&dcScreen, size.cx, size.cy)) return pRegion;
  CBitmap* pOld = dc.SelectObject(&bmp);
  dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(0, 0, 0));
  painter.DrawSticker(&dc);
  for (int y = 0; y < size.cy; ++y) {
    int x = 0;
    while (x < size.cx) {
      while (x < size.cx && (dc.GetPixel(x, y) & 0xFFFFFF) == 0) ++x;
      const int nStart = x;
      while (x < size.cx && (dc.GetPixel(x, y) & 0xFFFFFF) != 0) ++x;
      // With three black pixels and then five others, the run is 3 to 8, the end not included.
      // Black pixels inside the artwork are left out of the shape as well.
      if (x > nStart) {
        CRgn run;
        run.CreateRectRgn(nStart, y, x, y + 1);
        pRegion->CombineRgn(pRegion, &run, RGN_OR);
      }
    }
  }
  dc.SelectObject(pOld);
  return pRegion;
}

CKTDockingPaneContextStickerWnd* CKTDockingPaneContext::CreateStickerWnd(CRect rc, int nCode) {
  // A cross without any side or centre offers no choice, so no window is made for it.
  if (nCode == 0 || nCode == KTStickerCross) return nullptr;
  auto* pWnd = new CKTDockingPaneContextStickerWnd(this, nCode);
  m_stickers.push_back(pWnd);
  // A sticker whose window could not be made stays in m_stickers for DestroyStickers to delete;
  // HitTestStickers passes it over by its missing handle.
  if (!pWnd->CreateSticker(GetSiteFrame(), rc)) return pWnd;
  CRgn* pRegion = GetStickerRegion(nCode);
  // SetWindowRgn hands the region to the system, so the window gets a copy and the cached one
  // stays usable for the next sticker.
  HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
  ::CombineRgn(hCopy, static_cast<HRGN>(pRegion->GetSafeHandle()), nullptr, RGN_COPY);
  pWnd->SetWindowRgn(hCopy, FALSE);
  pWnd->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
  return pWnd;
}

void CKTDockingPaneContext::UpdateStickers() {
  if (m_rcStickerTarget.IsRectEmpty()) {
    m_pLastStickerTarget = nullptr;
    DestroyStickers();
    return;
  }
  const CSize szCross = GetStickerSize(KTStickerCross);
  CRect rcCross(CPoint((m_rcStickerTarget.left + m_rcStickerTarget.right) / 2,
                       (m_rcStickerTarget.top + m_rcStickerTarget.bottom) / 2),
                szCross);
  // Centres the cross: a target from 100 to 500 with a cross 93 wide gives 300 - 46 = 254 to 347.
  rcCross.OffsetRect(-szCross.cx / 2, -szCross.cy / 2);
  // While the target group stays the same, the windows are kept, which avoids making them anew at
  // every mouse move.
  if (m_pStickerTarget == m_pLastStickerTarget && !m_stickers.empty()) return;
  DestroyStickers();
  if (m_pStickerTarget) {
    int nCode = KTStickerCross;
    if (CanDock(m_pStickerTarget, KTDockLeft)) nCode |= KTStickerLeft;
    if (CanDock(m_pStickerTarget, KTDockRight)) nCode |= KTStickerRight;
    if (CanDock(m_pStickerTarget, KTDockBottom)) nCode |= KTStickerBottom;
    if (CanDock(m_pStickerTarget, KTDockTop)) nCode |= KTStickerTop;
    // The client pane gets no centre, whatever CanAttach would answer for it.
    if (m_pStickerTarget != m_pManager->GetClientPane() && CanAttach(m_pStickerTarget)) nCode |= KTStickerCentre;
    CreateStickerWnd(rcCross, nCode);
  }
  if (CKTDockingPaneBase* pTop = m_pManager->GetTopPane()) {
    const CRect r = pTop->GetWindowRect();
    const CPoint ptMiddle((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    struct Single {
      int nDirection, nCode;
    };
    for (Single s : {Single{KTDockTop, KTStickerTop}, Single{KTDockLeft, KTStickerLeft},
                     Single{KTDockBottom, KTStickerBottom}, Single{KTDockRight, KTStickerRight}}) {
      if (!CanDock(pTop, s.nDirection)) continue;
      const CSize sz = GetStickerSize(s.nCode);
      CPoint pt;
      switch (s.nDirection) {
        case KTDockTop: pt = CPoint(ptMiddle.x - sz.cx / 2, r.top + kStickerEdgeGap); break;
        case KTDockLeft: pt = CPoint(r.left + kStickerEdgeGap, ptMiddle.y - sz.cy / 2); break;
        // With the area's bottom at 600 and a sticker 30 high, the top is 600 - 16 - 30 = 554.
        case KTDockBottom: pt = CPoint(ptMiddle.x - sz.cx / 2, r.bottom - kStickerEdgeGap - sz.cy); break;
        default: pt = CPoint(r.right - kStickerEdgeGap - sz.cx, ptMiddle.y - sz.cy / 2); break;
      }
      CreateStickerWnd(CRect(pt, sz), s.nCode);
    }
  }
  m_pLastStickerTarget = m_pStickerTarget;
}

void CKTDockingPaneContext::HitTestStickers(CPoint pt) {
  UpdateStickers();
  BOOL bHit = FALSE;
  // Walked from the last made to the first, so the single arrows are tested before the cross.
  // After a hit the loop goes on without further tests, to put out the highlights of the others.
  for (auto it = m_stickers.rbegin(); it != m_stickers.rend(); ++it) {
    CKTDockingPaneContextStickerWnd* pWnd = *it;
    int nLit = 0;
    const int nPart = bHit || !pWnd->GetSafeHwnd() ? 0 : pWnd->StickerHitTest(pt);
    if (nPart) {
      bHit = TRUE;
      if (pWnd->GetCode() & KTStickerCross) {
        m_pTarget = m_pStickerTarget;
        m_rcPreview = m_rcStickerTarget;
      } else {
        m_pTarget = m_pManager->GetTopPane();
      }
      m_bAttach = FALSE;
      switch (nPart) {
        case KTStickerLeft: m_nDirection = KTDockLeft; break;
        case KTStickerRight: m_nDirection = KTDockRight; break;
        case KTStickerTop: m_nDirection = KTDockTop; break;
        case KTStickerBottom: m_nDirection = KTDockBottom; break;
        default: m_bAttach = TRUE; break;
      }
      if (m_bAttach) {
        if (m_pTarget && CanAttach(m_pTarget)) {
          nLit = nPart;
        } else {
          // A part that may not be used clears the target and stays unlit, so the drag has nowhere
          // to dock there. With no hit at all, the target found before is left as it was.
          m_pTarget = nullptr;
          m_bAttach = FALSE;
        }
      } else if (m_pTarget && CanDock(m_pTarget, m_nDirection)) {
        m_rcPreview = m_pManager->GetDockingRect(m_pNode, m_nDirection, m_pTarget);
        nLit = nPart;
      } else {
        m_pTarget = nullptr;
      }
    }
    pWnd->SetHighlight(nLit);
  }
}

// ---- The sticker window ----

BEGIN_MESSAGE_MAP(CKTDockingPaneContextStickerWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CKTDockingPaneContextStickerWnd::CreateSticker(CWnd* pParent, const CRect& rc) {
  RegisterStickerClass();
  return CreateEx(WS_EX_TOOLWINDOW, kStickerWndClass, "", WS_POPUP, rc, pParent, 0);
}

void CKTDockingPaneContextStickerWnd::SetHighlight(int nPart) {
  // An unchanged part repaints nothing. A changed one is painted at once below instead of waiting
  // for the message queue to run dry during the drag.
  if (m_nHighlight == nPart) return;
  m_nHighlight = nPart;
  if (GetSafeHwnd()) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

void CKTDockingPaneContextStickerWnd::DrawPart(CDC* pDC, int nPart, BOOL bLit, BOOL bHitImages) {
  const BOOL bFirst = m_pContext->GetStickerStyle() == 0;
  const BOOL bCross = (m_nCode & KTStickerCross) != 0;
  const int i = PartIndex(nPart);
  if (i < 0) return;
  UINT nBitmap = kStickerSheet;
  KTDockingStickerSprite sprite;
  if (bFirst) {
    nBitmap = kStickerArrows;
    if (!bHitImages) {
      const int nTheme = GetColorManager()->GetCurrentSystemTheme();
      if (nTheme == 2) nBitmap = kStickerArrowsOlive;
      if (nTheme == 3) nBitmap = kStickerArrowsSilver;
    }
    if (nPart == KTStickerCentre)
      sprite = bHitImages ? g_ktStickerSprites[kBackground] : g_ktStickerSprites[bLit ? kCentreLit : kCentre];
    else
      sprite = g_ktStickerSprites[i + (bLit ? kHighlightOffset : 0)];
    // For the hit test the centre is the cross's whole background, so the space between the arrows
    // counts as centre too. The arrows still win, because kPartCodes lists the centre last.
    if (bHitImages && nPart == KTStickerCentre) nBitmap = kStickerBackground;
  } else if (nPart == KTStickerCentre) {
    // The centre's own sprite does not change when lit; DrawSticker shows it by another
    // background.
    sprite = bHitImages ? g_ktStickerSprites2[kBackground] : g_ktStickerSprites2[kCentre];
  } else if (bCross || bHitImages) {
    sprite = g_ktStickerSprites2[i + (bLit ? kHighlightOffset : 0)];
  } else if (bLit && nPart == KTStickerRight) {
    sprite = kSingleRightLit;
  } else {
    sprite = g_ktStickerSprites2[(bLit ? kSingleLit : kSingleNormal) + i];
  }
  // A single sticker's window is just for its arrow, so the sprite goes to the corner; the offsets
  // are places within the cross.
  const POINT ptAt = bCross ? sprite.ptOffset : POINT{0, 0};
  DrawSprite(pDC, nBitmap, sprite.rcSource, ptAt);
}

void CKTDockingPaneContextStickerWnd::DrawSticker(CDC* pDC) {
  if (m_nCode & KTStickerCross) {
    if (m_pContext->GetStickerStyle() == 0) {
      const KTDockingStickerSprite& bg = g_ktStickerSprites[kBackground];
      DrawSprite(pDC, kStickerBackground, bg.rcSource, bg.ptOffset);
    } else {
      const KTDockingStickerSprite& bg =
          g_ktStickerSprites2[m_nHighlight == KTStickerCentre ? kBackgroundLit : kBackground];
      DrawSprite(pDC, kStickerSheet, bg.rcSource, bg.ptOffset);
    }
  }
  for (int nPart : kPartCodes)
    if (m_nCode & nPart) DrawPart(pDC, nPart, m_nHighlight == nPart, FALSE);
}

int CKTDockingPaneContextStickerWnd::StickerHitTest(CPoint ptScreen) {
  CPoint pt = ptScreen;
  ScreenToClient(&pt);
  CRect rc;
  GetClientRect(&rc);
  if (!rc.PtInRect(pt)) return 0;
  CClientDC dcWnd(this);
  CDC dc;
  CBitmap bmp;
  if (!dc.CreateCompatibleDC(&dcWnd) || !bmp.CreateCompatibleBitmap(&dcWnd, rc.Width(), rc.Height())) return 0;
  CBitmap* pOld = dc.SelectObject(&bmp);
  dc.FillSolidRect(rc, RGB(0, 0, 0));
  int nHit = 0;
  for (int nPart : kPartCodes) {
    if (!(m_nCode & nPart)) continue;
    // The parts are drawn one after another on the same black bitmap, and the first to colour the
    // pixel under the cursor is the hit. A transparent corner of an arrow therefore does not count
    // as that arrow.
    DrawPart(&dc, nPart, FALSE, TRUE);
    if ((dc.GetPixel(pt) & 0xFFFFFF) != 0) {
      nHit = nPart;
      break;
    }
  }
  dc.SelectObject(pOld);
  return nHit;
}

// OnPaint covers the whole client area from a memory bitmap, so erasing first would only add
// flicker.
BOOL CKTDockingPaneContextStickerWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTDockingPaneContextStickerWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CDC dcMem;
  CBitmap bmp;
  // An early return still leaves the paint request answered, because CPaintDC has begun the
  // painting and ends it on leaving.
  if (!dcMem.CreateCompatibleDC(&dc) || !bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height())) return;
  CBitmap* pOld = dcMem.SelectObject(&bmp);
  dcMem.FillSolidRect(rc, RGB(0, 0, 0));
  DrawSticker(&dcMem);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &dcMem, 0, 0, SRCCOPY);
  dcMem.SelectObject(pOld);
}
