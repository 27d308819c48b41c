// The order and voucher print dialog: the page is drawn once into a page
// buffer when the dialog opens; zooming and dragging only scale that bitmap
// into the view buffer, and painting copies the view buffer to the window.
#include "reports/print_order_dlg.h"

#include <cstdlib>

#include "app/startup_data.h"
#include "controls/buffer_dc.h"
#include "platform/afx/afx_commdlg.h"
#include "platform/gdi/printer_dc.h"
#include "platform/gdiplus/gdiplus.h"

namespace {

const char kTitleVoucher[] = "打印凭证";
const char kTitleOrder[] = "打印订单";
const char kDocumentNameFormat[] = "%s Print";
const char kDocumentNameStudio[] = "Lumora-Velvetline";
const char kMsgPrintFailed[] = "打印失败!";
const char* const kZoomChoices[] = {"25%", "50%", "75%", "100%"};
const int kDefaultZoomChoice = 2;
const DWORD kPrintDlgSize = 66;
const int kDocInfoSize = 20;

// The page: 210 x 288 mm at the screen's resolution (the form's own
// millimetre constant kept, 2.54000508).
const double kCentimetresPerInch = 2.54000508;
const int kPageWidthMm = 210;
const int kPageHeightMm = 288;

const DWORD kFont0Color = 0xFF000000u;
const float kFont0Points = 11;
const DWORD kFont1Color = 0xFFFF0000u;
const float kFont1Points = 20;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_print_dingdan, CDialog)
ON_BN_CLICKED(IDOK, OnPrint)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_CBN_SELCHANGE(IDC_DINGDAN_ZOOM, OnZoomChange)
END_MESSAGE_MAP()

dlg_print_dingdan::dlg_print_dingdan(CWnd* pParent) : CDialog(IDD, pParent) {
  // The map keys are the font numbers a format file gives as its fifth value. FontOf falls back to
  // entry 0, so that one has to exist for as long as the dialog does.
  m_fonts[0] = new CPrintFont(kFont0Color, kFont0Points);
  m_fonts[1] = new CPrintFont(kFont1Color, kFont1Points);
}

dlg_print_dingdan::~dlg_print_dingdan() {
  delete m_pView;
  delete m_pPage;
  for (auto& entry : m_fonts) delete entry.second;
}

void dlg_print_dingdan::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DINGDAN_ZOOM, m_zoom);
}

BOOL dlg_print_dingdan::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < static_cast<int>(sizeof kZoomChoices / sizeof kZoomChoices[0]); ++i)
    m_zoom.InsertString(i, kZoomChoices[i]);
  m_zoom.SetCurSel(kDefaultZoomChoice);
  // OnSize ignores sizes that arrive before this point, when the zoom box is not yet filled and
  // there is no page to render.
  m_bInitialised = 1;
  // DrawPage needs the page buffer, the page size set along with it and the positions from
  // LoadFormat, so all three come before it.
  CreatePageBuffer();
  CreateViewBuffer();
  SetWindowText(m_nMode == kModeVoucher ? kTitleVoucher : kTitleOrder);
  LoadFormat();
  {
    // The braces end the Graphics before RenderView reads the same bitmap.
    Gdiplus::Graphics g(m_pPage->GetSafeHdc());
    DrawPage(&g);
  }
  RenderView();
  // Maximising reaches OnSize, which makes the view buffer again at the new size.
  SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  SetActiveWindow();
  return TRUE;
}

void dlg_print_dingdan::CreatePageBuffer() {
  CClientDC dc(this);
  double dpiX = 96, dpiY = 96;
  {
    Gdiplus::Graphics g(dc.GetSafeHdc());
    dpiX = g.GetDpiX();
    dpiY = g.GetDpiY();
  }
  // At 96 dpi the width is 96 / 25.4000508 * 210 = 793.7, cut to 793, and the height 1088.5, cut
  // to 1088.
  m_nPageWidth = static_cast<int>(dpiX / kCentimetresPerInch / 10 * kPageWidthMm);
  m_nPageHeight = static_cast<int>(dpiY / kCentimetresPerInch / 10 * kPageHeightMm);
  // A voucher takes half the sheet's height: 1088 becomes 544.
  if (m_nMode == kModeVoucher) m_nPageHeight /= 2;
  delete m_pPage;
  m_pPage = new CBufferDC(&dc, m_nPageWidth, m_nPageHeight);
}

void dlg_print_dingdan::CreateViewBuffer() {
  CClientDC dc(this);
  CRect client;
  GetClientRect(&client);
  delete m_pView;
  m_pView = new CBufferDC(&dc, client.Width(), client.Height() - kStripHeight);
}

double dlg_print_dingdan::Zoom() {
  CString text;
  m_zoom.GetWindowText(text);
  if (text.IsEmpty() && m_zoom.GetCurSel() >= 0) m_zoom.GetLBText(m_zoom.GetCurSel(), text);
  // The last character, the percent sign, is cut off before reading: "75%" gives 0.75.
  return std::atoi(text.Left(text.GetLength() - 1).GetString()) / 100.0;
}

void dlg_print_dingdan::RenderView() {
  if (!m_pView || !m_pPage) return;
  Gdiplus::Graphics g(m_pView->GetSafeHdc());
  // The view is cleared each time because the page may cover only part of it, and a drag would
  // otherwise leave traces of its former place.
  g.Clear(Gdiplus::Color(0xFF000000u));
  double zoom = Zoom();
  Gdiplus::Bitmap page(static_cast<HBITMAP>(m_pPage->Bitmap().GetSafeHandle()), nullptr);
  // At 75% a page of 793 x 1088 is drawn 594 x 816. The page buffer itself is never redrawn for a
  // zoom or a drag.
  g.DrawImage(&page,
              Gdiplus::Rect(m_nOffsetX, m_nOffsetY, static_cast<INT>(zoom * m_nPageWidth),
                            static_cast<INT>(zoom * m_nPageHeight)),
              0, 0, m_nPageWidth, m_nPageHeight, Gdiplus::UnitPixel);
}

void dlg_print_dingdan::OnPaint() {
  CPaintDC dc(this);
  if (!m_pView) return;
  CRect client;
  GetClientRect(&client);
  dc.BitBlt(0, kStripHeight, client.Width(), client.Height() - kStripHeight, m_pView, 0, 0, SRCCOPY);
}

void dlg_print_dingdan::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (m_bInitialised != 1) return;
  CreateViewBuffer();
  RenderView();
}

void dlg_print_dingdan::OnLButtonDown(UINT nFlags, CPoint point) {
  if (point.y > kStripHeight) {
    m_dragMouse = point;
    // Offset and mouse position are both kept from the start of the drag, so OnTimer computes from
    // fixed values and no error adds up over the ticks.
    m_dragOffset = CPoint(m_nOffsetX, m_nOffsetY);
    SetTimer(kDragTimer, kDragPeriodMs, nullptr);
  }
  CDialog::OnLButtonDown(nFlags, point);
}

void dlg_print_dingdan::OnMouseMove(UINT nFlags, CPoint point) {
  if (point.y > kStripHeight) ::SetCursor(g_hHandCursor);
  CDialog::OnMouseMove(nFlags, point);
}

void dlg_print_dingdan::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kDragTimer) {
    // Guards against a tick that arrives while an earlier one is still being handled.
    if (m_bInTimer) return;
    m_bInTimer = 1;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The cursor is polled rather than taken from mouse messages, so the drag goes on when it
    // leaves the window.
    ScreenToClient(&cursor);
    // With offset 20, a press at 100 and the cursor now at 130, the new offset is 20 + 30 = 50.
    m_nOffsetX = m_dragOffset.x + (cursor.x - m_dragMouse.x);
    m_nOffsetY = m_dragOffset.y + (cursor.y - m_dragMouse.y);
    RenderView();
    Invalidate(FALSE);
    // GetKeyState is negative while the button is down. Testing it after the drawing lets the
    // place of release still count.
    if (::GetKeyState(VK_LBUTTON) >= 0) KillTimer(kDragTimer);
    m_bInTimer = 0;
  }
  CDialog::OnTimer(nIDEvent);
}

void dlg_print_dingdan::OnZoomChange() {
  // A new zoom starts with the page's top left corner in the view's corner, so a page dragged out
  // of sight comes back.
  m_nOffsetX = 0;
  m_nOffsetY = 0;
  RenderView();
  Invalidate(FALSE);
}

void dlg_print_dingdan::OnPrint() {
  CString docName;
  docName.Format(kDocumentNameFormat, kDocumentNameStudio);
  PRINTDLGA pd{};
  pd.lStructSize = kPrintDlgSize;
  pd.Flags = PD_RETURNDC;
  // Cancelling the printer choice leaves the dialog open.
  if (!::PrintDlgA(&pd)) return;
  HDC printer = pd.hDC;
  DOCINFOA info{};
  info.cbSize = kDocInfoSize;
  info.lpszDocName = docName.GetString();
  // A printer that refuses the document is reported, and the dialog stays
  // open for another try.
  bool started = ::StartDocA(printer, &info) > 0;
  if (started) {
    ::StartPage(printer);
    {
      // The Graphics has to end before EndPage, so that its buffered output reaches the page.
      Gdiplus::Graphics g(printer);
      DrawPage(&g);
    }
    ::EndPage(printer);
    ::EndDoc(printer);
  }
  ::DeleteDC(printer);
  // PrintDlg allocates these two handles and the caller has to free them, whether or not the
  // document started.
  if (pd.hDevMode) ::GlobalFree(pd.hDevMode);
  if (pd.hDevNames) ::GlobalFree(pd.hDevNames);
  if (!started) {
    MessageBox(kMsgPrintFailed, nullptr, MB_OK);
    return;
  }
  EndDialog(IDOK);
}
