// The image editor's colour swatches and preview.
#include <algorithm>

#include "toolkit/commandbars/image_editor_dialog.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/dc_wrappers.h"

using namespace ktimageeditor;

namespace {

// Colour-manager indexes of the system colours drawn here.
constexpr UINT kFaceColor = COLOR_3DFACE;
constexpr UINT kShadowColor = COLOR_3DSHADOW;
constexpr UINT kDarkShadowColor = COLOR_3DDKSHADOW;
// The preview's image box: 10 pixels from the left, framed 3 pixels out.
constexpr int kPreviewLeft = 10;
constexpr int kPreviewFrameGap = 3;

}  // namespace

// ---- Swatches

BEGIN_MESSAGE_MAP(CKTImageEditorPicker, CStatic)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CKTImageEditorPicker::SetColor(COLORREF clr) {
  m_clr = clr;
  // Without a window the colour is just stored and shown by the first paint. The test matters
  // because InvalidateRect with a null handle repaints every window on the desktop.
  if (m_hWnd) Invalidate(FALSE);
}

void CKTImageEditorPicker::SetSelected(BOOL bSelected) {
  m_bSelected = bSelected;
  if (m_hWnd) Invalidate(FALSE);
}

void CKTImageEditorPicker::OnPaint() {
  CPaintDC dcPaint(this);
  CRect rc;
  GetClientRect(&rc);
  CKTBufferDC dc(dcPaint.GetSafeHdc(), rc);
  if (m_clr == kKTImageTransparent) {
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    // Two grey quarters on white stand for transparency. An odd size gives the spare pixel to the
    // lower right: 11 wide makes a 5 by 5 square at the top left and a 6 by 6 one opposite.
    const int cxHalf = rc.Width() / 2, cyHalf = rc.Height() / 2;
    dc.FillSolidRect(rc.left, rc.top, cxHalf, cyHalf, RGB(kCheckerGrey, kCheckerGrey, kCheckerGrey));
    dc.FillSolidRect(rc.left + cxHalf, rc.top + cyHalf, rc.Width() - cxHalf, rc.Height() - cyHalf,
                     RGB(kCheckerGrey, kCheckerGrey, kCheckerGrey));
  } else {
    dc.FillSolidRect(&rc, m_clr);
  }
  // Black, white and black rings stay visible on any swatch colour; on an 11 by 11 swatch they
  // leave 5 by 5 pixels of it.
  if (m_bSelected) {
    CRect rcFrame = rc;
    dc.Draw3dRect(&rcFrame, RGB(0, 0, 0), RGB(0, 0, 0));
    rcFrame.DeflateRect(1, 1);
    dc.Draw3dRect(&rcFrame, RGB(255, 255, 255), RGB(255, 255, 255));
    rcFrame.DeflateRect(1, 1);
    dc.Draw3dRect(&rcFrame, RGB(0, 0, 0), RGB(0, 0, 0));
  } else {
    dc.Draw3dRect(&rc, ToolkitColor(kDarkShadowColor), ToolkitColor(kDarkShadowColor));
  }
}

// The swatch does not change its own selection; that is left to the parent. The header may live on
// the stack because SendMessage returns after the parent has handled it.
void CKTImageEditorPicker::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) {
  NMHDR header{};
  header.hwndFrom = m_hWnd;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  header.code = static_cast<UINT>(NM_CLICK);
  if (CWnd* pParent = GetParent())
    pParent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// ---- Preview

BEGIN_MESSAGE_MAP(CKTImageEditorPreview, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CKTImageEditorPreview::Attach(UINT nID, CKTImageEditorDlg* pDlg) {
  if (!pDlg || !SubclassDlgItem(nID, pDlg)) return FALSE;
  m_pDlg = pDlg;
  // The size is copied once, so the dialog's image size has to be set before this call.
  m_nImageWidth = pDlg->GetImageSize().cx;
  m_nImageHeight = pDlg->GetImageSize().cy;
  ModifyStyleEx(WS_EX_STATICEDGE, 0, SWP_FRAMECHANGED);
  return TRUE;
}

void CKTImageEditorPreview::OnPaint() {
  CPaintDC dcPaint(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  CKTBufferDC dc(dcPaint.GetSafeHdc(), rcClient);
  const COLORREF clrFace = ToolkitColor(kFaceColor);
  dc.FillSolidRect(&rcClient, clrFace);
  const int y = (rcClient.Height() - m_nImageHeight) / 2;
  CRect rcImage(kPreviewLeft, y, kPreviewLeft + m_nImageWidth, y + m_nImageHeight);
  CRect rcFrame = rcImage;
  // A 16 pixel wide image spans x 10 to 26, so this ring spans 7 to 29 and the outer one 6 to 30.
  rcFrame.InflateRect(kPreviewFrameGap, kPreviewFrameGap);
  dc.Draw3dRect(&rcFrame, RGB(255, 255, 255), ToolkitColor(kShadowColor));
  rcFrame.InflateRect(1, 1);
  dc.Draw3dRect(&rcFrame, clrFace, ToolkitColor(kDarkShadowColor));

  CKTImageEditorPicture::CAlphaBitmap* pImage = m_pDlg ? m_pDlg->GetPicture().GetCurrentImage() : nullptr;
  if (!pImage || !pImage->GetSafeHandle()) return;
  // The editor keeps straight colour, while alpha blending needs premultiplied, so a temporary
  // converted copy is drawn.
  if (pImage->m_bAlpha) {
    HBITMAP hPremultiplied = CreatePremultipliedBitmap(static_cast<HBITMAP>(pImage->GetSafeHandle()));
    if (hPremultiplied) {
      DrawAlphaBitmap(dc.GetSafeHdc(), hPremultiplied, rcImage.left, rcImage.top, m_nImageWidth, m_nImageHeight);
      ::DeleteObject(hPremultiplied);
    }
    return;
  }
  // Without alpha, transparency is a marker colour, which a temporary copy replaces with the
  // button face.
  CKTImageEditorPicture::CAlphaBitmap* pFlat = nullptr;
  CKTImageEditorPicture::CopyImage(pFlat, pImage, m_nImageWidth, m_nImageHeight, 0, 0, kKTImageTransparent, clrFace);
  CDC dcImage;
  dcImage.CreateCompatibleDC(&dc);
  CBitmap* pOld = dcImage.SelectObject(pFlat);
  dc.BitBlt(rcImage.left, rcImage.top, m_nImageWidth, m_nImageHeight, &dcImage, 0, 0, SRCCOPY);
  // The bitmap must leave the DC before it is deleted, as GDI does not delete a selected bitmap.
  dcImage.SelectObject(pOld);
  delete pFlat;
}
