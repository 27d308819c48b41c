// Compiled alone: file-local names it shares with another file of its folder.
// The print preview's window: the printer's choice and the document when it
// opens, the page and zoom surfaces, painting, the page and zoom boxes, the
// zoom buttons, the totals box, and dragging the page on a timer.
#include "reports/print_view.h"

#include <algorithm>
#include <cstdlib>

#include "app/startup_data.h"

namespace {

const char kStartZoomText[] = "070%";
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
// The totals box, at the right end of the strip.
const int kTotalsBoxWidth = 100;
const int kTotalsBoxHeight = 20;
const int kTotalsBoxTop = 1;
const double kPercent = 100.0;
// Zoom comparisons allow for the steps' rounding.
const double kZoomSlack = 1e-9;

}  // namespace

BEGIN_MESSAGE_MAP(PRINT_VIEW, CDialog)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_CBN_SELCHANGE(IDC_PRINTVIEW_PAGE, OnPageChange)
ON_CBN_SELCHANGE(IDC_PRINTVIEW_ZOOM, OnZoomChange)
ON_BN_CLICKED(IDC_PRINTVIEW_ZOOM_IN, OnZoomIn)
ON_BN_CLICKED(IDC_PRINTVIEW_ZOOM_OUT, OnZoomOut)
ON_BN_CLICKED(IDC_PRINTVIEW_TOTALS, OnTotalsClicked)
END_MESSAGE_MAP()

PRINT_VIEW::PRINT_VIEW(CWnd* pParent) : CDialog(IDD, pParent) {}

PRINT_VIEW::~PRINT_VIEW() {
  m_printer.SetPreviewSurface(nullptr);
  FreeSurface(m_dcPage, m_bmpPage);
  FreeSurface(m_dcZoom, m_bmpZoom);
}

void PRINT_VIEW::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PRINTVIEW_ZOOM, m_zoomBox);
  DDX_Control(pDX, IDC_PRINTVIEW_PAGE, m_pageBox);
  DDX_Control(pDX, IDC_PRINTVIEW_TOTALS, m_totalsBox);
}

BOOL PRINT_VIEW::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_printer.SelectPrinter(nullptr, 1) != 0) {
    m_bEnded = true;
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_printer.StartDocument();
  Paginate();
  MakePageSurface();
  MakeSurface(m_dcZoom, m_bmpZoom, 1, 1);
  m_zoomBox.SelectString(-1, kStartZoomText);
  ShowWindow(SW_MAXIMIZE);
  SetActiveWindow();
  return TRUE;
}

void PRINT_VIEW::OnCancel() {
  if (!m_bEnded) {
    m_printer.EndDocument();
    m_bEnded = true;
  }
  CDialog::OnCancel();
}

void PRINT_VIEW::OnDestroy() {
  // Closed some other way than Cancel: the document still ends without a page.
  if (!m_bEnded) {
    m_printer.EndDocument();
    m_bEnded = true;
  }
  KillTimer(kDragTimer);
  CDialog::OnDestroy();
}

// ---- surfaces ----

BOOL PRINT_VIEW::MakeSurface(CDC& dc, CBitmap& bitmap, int w, int h) {
  if (w <= 0 || h <= 0) return FALSE;
  CClientDC screen(nullptr);
  if (!dc.CreateCompatibleDC(&screen)) return FALSE;
  if (!bitmap.CreateCompatibleBitmap(&screen, w, h)) {
    dc.DeleteDC();
    return FALSE;
  }
  dc.SelectObject(&bitmap);
  dc.SetStretchBltMode(HALFTONE);
  return TRUE;
}

bool PRINT_VIEW::DrawsInBands(int w, int h) const {
  return static_cast<long long>(w) * h * sizeof(DWORD) > kWholePageMaxBytes;
}

void PRINT_VIEW::MakePageSurface() {
  const int w = m_printer.GetPageWidth(true), h = m_printer.GetPageHeight(true);
  m_bBanded = DrawsInBands(w, h);
  if (MakeSurface(m_dcPage, m_bmpPage, w, m_bBanded ? std::min(h, kBandRows) : h))
    m_printer.SetPreviewSurface(&m_dcPage);
}

void PRINT_VIEW::FreeSurface(CDC& dc, CBitmap& bitmap) {
  if (dc.GetSafeHdc()) dc.DeleteDC();
  if (bitmap.GetSafeHandle()) bitmap.DeleteObject();
}

void PRINT_VIEW::RebuildZoomSurface() {
  FreeSurface(m_dcZoom, m_bmpZoom);
  const int w = static_cast<int>(m_nPageWidth * m_dZoom), h = static_cast<int>(m_nPageHeight * m_dZoom);
  if (!MakeSurface(m_dcZoom, m_bmpZoom, w, h)) return;
  if (m_dcPage.GetSafeHdc() && m_bBanded)
    ZoomByBands(w, h);
  else if (m_dcPage.GetSafeHdc())
    m_dcZoom.StretchBlt(0, 0, w, h, &m_dcPage, 0, 0, m_printer.GetPageWidth(true), m_printer.GetPageHeight(true),
                        SRCCOPY);
  else
    m_dcZoom.FillSolidRect(0, 0, w, h, kWhite);  // no page surface: an empty page
}

// ---- painting ----

void PRINT_VIEW::LayOut() {
  CRect client;
  GetClientRect(&client);
  if (m_totalsBox.GetSafeHwnd())
    m_totalsBox.MoveWindow(client.Width() - kTotalsBoxWidth, kTotalsBoxTop, kTotalsBoxWidth, kTotalsBoxHeight);
  Invalidate(TRUE);
}

void PRINT_VIEW::OnPaint() {
  CPaintDC dc(this);
  if (!m_bLaidOut) {
    m_bLaidOut = 1;
    LayOut();
  }
  if (m_bDirty) RenderPage();
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height() - kStripHeight;
  if (w <= 0 || h <= 0) return;
  // The part of the zoomed page that falls below the strip, drawn straight
  // into the window once, then the black around it: no pixel is drawn
  // twice, so no half-painted picture can show.
  const int zoomW = static_cast<int>(m_nPageWidth * m_dZoom), zoomH = static_cast<int>(m_nPageHeight * m_dZoom);
  const int dx = m_nScrollX < 0 ? -m_nScrollX : 0, dy = m_nScrollY < 0 ? -m_nScrollY : 0;
  const int sx = m_nScrollX + dx, sy = m_nScrollY + dy;
  const int cw = std::min(w - dx, zoomW - sx), ch = std::min(h - dy, zoomH - sy);
  if (cw > 0 && ch > 0) {
    const int left = dx, top = kStripHeight + dy;
    if (m_dcZoom.GetSafeHdc())
      dc.BitBlt(left, top, cw, ch, &m_dcZoom, sx, sy, SRCCOPY);
    else
      dc.FillSolidRect(left, top, cw, ch, kWhite);  // no zoom surface: an empty page
    dc.ExcludeClipRect(left, top, left + cw, top + ch);
  }
  dc.FillSolidRect(0, kStripHeight, w, h, kBlack);
}

void PRINT_VIEW::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (m_bLaidOut) LayOut();
}

// ---- controls ----

void PRINT_VIEW::OnPageChange() {
  int sel = m_pageBox.GetCurSel();
  if (sel < 0) return;
  CString text;
  m_pageBox.GetLBText(sel, text);
  m_nPageIndex = std::max(0, std::atoi(text) - 1);
  m_bDirty = 1;
  Invalidate(TRUE);
}

void PRINT_VIEW::OnZoomChange() {
  int sel = m_zoomBox.GetCurSel();
  if (sel < 0) return;
  CString text;
  m_zoomBox.GetLBText(sel, text);
  // "050%": the number before the percent sign.
  m_dZoom = std::atoi(text.Left(text.GetLength() - 1)) / kPercent;
  RebuildZoomSurface();
  Invalidate(TRUE);
}

void PRINT_VIEW::OnZoomIn() {
  if (m_dZoom < kMaxZoom - kZoomSlack) m_dZoom += kZoomStep;
  RebuildZoomSurface();
  Invalidate(TRUE);
}

void PRINT_VIEW::OnZoomOut() {
  if (m_dZoom > kMinZoom + kZoomSlack) m_dZoom -= kZoomStep;
  RebuildZoomSurface();
  Invalidate(TRUE);
}

void PRINT_VIEW::OnTotalsClicked() {
  Paginate();
  Invalidate(FALSE);
}

bool PRINT_VIEW::TotalsTicked() const {
  return !m_bTotalsHidden && m_totalsBox.GetSafeHwnd() && m_totalsBox.GetCheck() == BST_CHECKED;
}

// ---- dragging ----

void PRINT_VIEW::OnLButtonDown(UINT nFlags, CPoint point) {
  if (point.y > kStripHeight) {
    m_nDragMouseX = point.x;
    m_nDragMouseY = point.y;
    m_nDragScrollX = m_nScrollX;
    m_nDragScrollY = m_nScrollY;
    SetTimer(kDragTimer, kDragPeriodMs, nullptr);
  }
  CDialog::OnLButtonDown(nFlags, point);
}

void PRINT_VIEW::OnMouseMove(UINT nFlags, CPoint point) {
  if (point.y > kStripHeight && g_hHandCursor) ::SetCursor(g_hHandCursor);
  CDialog::OnMouseMove(nFlags, point);
}

void PRINT_VIEW::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kDragTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  if (m_bInTimer) return;
  m_bInTimer = 1;
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  // The page follows the mouse.
  m_nScrollX = m_nDragScrollX + m_nDragMouseX - cursor.x;
  m_nScrollY = m_nDragScrollY + m_nDragMouseY - cursor.y;
  Invalidate(FALSE);
  if (::GetKeyState(VK_LBUTTON) >= 0) KillTimer(kDragTimer);
  m_bInTimer = 0;
}
