// Compiled alone: file-local names it shares with another file of its folder.
// The printer output class: conversion from points, the printer's choice,
// the document and its pages, fonts, lines and text.
#include "reports/print_rx.h"

#include <cstring>

#include "platform/afx/afx_commdlg_classes.h"
#include "platform/gdi/printer_dc.h"
#include "platform/kernel/mathapi.h"

namespace {

const int kPointsPerInch = 72;
// The application title's string; the document is named after it.
const UINT kAppTitleString = 57344;
const int kDocInfoSize = 20;
// The default font set: 13-point fixed-pitch Arial; large fonts are 25 points.
const int kDefaultFontPoints = 13;
const int kLargeFontPoints = 25;
const LONG kWeightNormal = 400;
const LONG kWeightBold = 900;
const LONG kAddFontWeight = 10;
const BYTE kFixedPitch = 1;
const COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

CPrintRX::CPrintRX() {
  // Only the CFont objects are made here. They get a GDI font in AddFontSet or AddFont, so an
  // unused slot holds an object without a handle.
  for (auto& set : m_fonts)
    for (CFont*& font : set) font = new CFont;
}

CPrintRX::~CPrintRX() {
  // Our fonts are taken out of the preview and printer contexts first, while both are still
  // attached; a font cannot be deleted while it is selected.
  SetPreviewSurface(nullptr);
  if (m_dcPrinter.GetSafeHdc()) ReleaseFont(&m_dcPrinter, &m_hPrinterFont);
  for (auto& set : m_fonts)
    for (CFont*& font : set) {
      delete font;
      font = nullptr;
    }
  delete m_pPrintDlg;
  // The created DC is deleted by its own member; a DC the dialog made goes
  // with the printer DC when it still holds it, else here.
  HDC held = m_dcPrinter.GetSafeHdc();
  // Both members hold the same handle here, so one lets go and it is deleted once.
  if (held && held == m_dcCreated.GetSafeHdc()) m_dcPrinter.Detach();
  // After EndDocument has detached the printer, held is null and the dialog's context is deleted
  // here.
  if (m_hDialogDC && held != m_hDialogDC) ::DeleteDC(m_hDialogDC);
}

// ---- conversion ----

int CPrintRX::DpiX() const {
  // Without a printer the resolution counts as 72, so points and device units are the same.
  return m_dcPrinter.GetSafeHdc() ? ::GetDeviceCaps(m_dcPrinter.GetSafeHdc(), LOGPIXELSX) : kPointsPerInch;
}

int CPrintRX::DpiY() const {
  return m_dcPrinter.GetSafeHdc() ? ::GetDeviceCaps(m_dcPrinter.GetSafeHdc(), LOGPIXELSY) : kPointsPerInch;
}

// MulDiv rounds to the nearest unit: 13 points at 600 dpi are 108.33, so 108.
int CPrintRX::DevX(int points) const { return ::MulDiv(points, DpiX(), kPointsPerInch); }
int CPrintRX::DevY(int points) const { return ::MulDiv(points, DpiY(), kPointsPerInch); }

// Null means there is nothing to draw on, and the drawing methods then do nothing. Preview output
// is scaled by the printer's resolution as well, so the surface works in the printer's device
// units.
CDC* CPrintRX::Target(bool toPreview) {
  if (toPreview) return m_pPreview && m_pPreview->GetSafeHdc() ? m_pPreview : nullptr;
  return m_dcPrinter.GetSafeHdc() ? &m_dcPrinter : nullptr;
}

void CPrintRX::MoveToMargins() {
  // Margins are kept in points, the current position in device units.
  m_nCurX = DevX(m_nMarginLeft);
  m_nCurY = DevY(m_nMarginTop);
}

// ---- the printer and the document ----

int CPrintRX::SelectPrinter(LPCSTR name, int copies) {
  if (!m_pPrintDlg) m_pPrintDlg = new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                                              PD_HIDEPRINTTOFILE | PD_NOSELECTION |
                                                              PD_DISABLEPRINTTOFILE);
  HDC dc = nullptr;
  // A printer chosen before is let go of first.
  if (m_dcPrinter.GetSafeHdc()) {
    // The font is released while the context is still attached. Detach only gives up the handle,
    // which m_hDialogDC or m_dcCreated owns and the lines below delete.
    ReleaseFont(&m_dcPrinter, &m_hPrinterFont);
    m_dcPrinter.Detach();
  }
  if (m_hDialogDC) {
    ::DeleteDC(m_hDialogDC);
    m_hDialogDC = nullptr;
  }
  if (m_dcCreated.GetSafeHdc()) m_dcCreated.DeleteDC();
  // Without a name the user picks printer and copies in the dialog; with one, the context is
  // created directly and the caller's copies are kept.
  if (!name) {
    if (m_pPrintDlg->DoModal() != IDOK) return -1;  // the dialog stays for the next call
    dc = m_pPrintDlg->GetPrinterDC();
    m_hDialogDC = dc;
    m_nCopies = m_pPrintDlg->GetCopies();
  } else {
    if (!m_dcCreated.CreateDC(nullptr, name, nullptr, nullptr)) {
      m_nError = kErrorCreateDC;
      return -1;
    }
    dc = m_dcCreated.GetSafeHdc();
    m_nCopies = copies;
  }
  if (!dc || !m_dcPrinter.Attach(dc)) return -1;
  m_hPrinterDC = dc;
  m_dcPrinter.m_bPrinting = TRUE;
  delete m_pPrintDlg;
  m_pPrintDlg = nullptr;

  LOGFONTA lf{};
  // Needs the attached printer, as DevY uses its resolution. A negative height asks for character
  // height rather than cell height: at 600 dpi, -108.
  lf.lfHeight = -DevY(kDefaultFontPoints);
  lf.lfWeight = kWeightNormal;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = kFixedPitch;
  std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
  AddFontSet(&lf);
  m_nCurrentFontSet = 0;
  return 0;
}

int CPrintRX::StartDocument() {
  CString title;
  if (!title.LoadString(kAppTitleString)) title.Empty();
  DOCINFOA info{};
  info.cbSize = kDocInfoSize;
  info.lpszDocName = title;
  if (HDC dc = m_dcPrinter.GetSafeHdc()) {
    ::StartDocA(dc, &info);
    // The page size is known only from here on; GetPageWidth, GetPageHeight and ClearPreview
    // depend on it.
    m_nPageWidth = ::GetDeviceCaps(dc, HORZRES);
    m_nPageHeight = ::GetDeviceCaps(dc, VERTRES);
  }
  return 0;
}

int CPrintRX::EndDocument() {
  if (HDC dc = m_dcPrinter.GetSafeHdc()) {
    ::EndDoc(dc);
    // Afterwards no printer is attached, so another document needs SelectPrinter first. The
    // context itself lives on with its owner until then.
    ReleaseFont(&m_dcPrinter, &m_hPrinterFont);
    m_dcPrinter.Detach();
  }
  return 0;
}

int CPrintRX::StartPage() {
  if (!m_dcPrinter.GetSafeHdc() || ::StartPage(m_dcPrinter.GetSafeHdc()) < 0) {
    m_nError = kErrorStartPage;
    return -1;
  }
  // Each page starts at the margins, with the preview painted white.
  MoveToMargins();
  ClearPreview();
  return 0;
}

int CPrintRX::EndPage() { return m_dcPrinter.GetSafeHdc() ? ::EndPage(m_dcPrinter.GetSafeHdc()) : SP_ERROR; }

void CPrintRX::NewPage() {
  if (HDC dc = m_dcPrinter.GetSafeHdc()) {
    ::EndPage(dc);
    ::StartPage(dc);
  }
  // Goes on within the same document; unlike StartPage, it leaves the preview as it was.
  MoveToMargins();
}

int CPrintRX::ClearPreview() {
  if (CDC* dc = Target(true)) {
    RECT page{0, 0, m_nPageWidth, m_nPageHeight};
    CBrush white(kWhite);
    dc->FillRect(&page, &white);
  }
  return 0;
}

int CPrintRX::GetPageWidth(bool deviceUnits) const {
  // Converts back to points: 5100 units at 600 dpi give 612.
  return deviceUnits ? m_nPageWidth : ::MulDiv(m_nPageWidth, kPointsPerInch, DpiX());
}

int CPrintRX::GetPageHeight(bool deviceUnits) const {
  return deviceUnits ? m_nPageHeight : ::MulDiv(m_nPageHeight, kPointsPerInch, DpiY());
}

int CPrintRX::SetMargins(int top, int bottom, int left, int right) {
  // A value of 0 or less keeps the margin as it was, so a caller can change one side alone. The
  // current position is then reset to the margins.
  if (top > 0) m_nMarginTop = top;
  if (bottom > 0) m_nMarginBottom = bottom;
  if (left > 0) m_nMarginLeft = left;
  if (right > 0) m_nMarginRight = right;
  MoveToMargins();
  return 0;
}

void CPrintRX::MoveTo(int x, int y) {
  // Coordinates count from the margins, so (0, 0) is where MoveToMargins goes.
  m_nCurX = DevX(x + m_nMarginLeft);
  m_nCurY = DevY(y + m_nMarginTop);
}

void CPrintRX::SetPreviewSurface(CDC* surface) {
  // The old surface must still be valid here, because our font has to be selected out of it before
  // it is dropped.
  if (m_pPreview && m_pPreview != surface && m_pPreview->GetSafeHdc()) ReleaseFont(m_pPreview, &m_hPreviewFont);
  m_hPreviewFont = nullptr;
  m_pPreview = surface;
}

// ---- fonts ----

void CPrintRX::ReleaseFont(CDC* dc, HFONT* font) {
  if (!*font) return;
  // Selecting a stock font tells which font was in use and frees ours for deletion.
  HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), ::GetStockObject(SYSTEM_FONT));
  if (old && old != *font) ::SelectObject(dc->GetSafeHdc(), old);  // someone else's font: leave it
  ::DeleteObject(*font);
  *font = nullptr;
}

int CPrintRX::SetFont(int size, LPCSTR face, bool toPreview) {
  CDC* dc = Target(toPreview);
  if (!dc) return 0;
  // The size is positive, so it is the cell height, unlike the negative heights of the font sets.
  HFONT font = ::CreateFontA(DevY(size), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  // The new font is selected before the old one is deleted, as GDI does not delete a font in use.
  HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), font);
  HFONT& mine = toPreview ? m_hPreviewFont : m_hPrinterFont;
  // The font selected before goes: the stock font (which stays) or ours.
  if (old && old == mine) ::DeleteObject(old);
  mine = font;
  return 0;
}

int CPrintRX::AddFontSet(LOGFONTA* description) {
  if (m_nFontSets >= kMaxFontSets) return -1;
  CFont** set = m_fonts[m_nFontSets];
  // The body font takes the caller's height and weight; the other three replace the weight, the
  // large ones also the height. The description is changed on the way and comes back with the
  // large bold values.
  set[kFontBody]->CreateFontIndirect(description);
  description->lfWeight = kWeightBold;
  set[kFontBodyBold]->CreateFontIndirect(description);
  description->lfWeight = kWeightNormal;
  description->lfHeight = -DevY(kLargeFontPoints);
  set[kFontLarge]->CreateFontIndirect(description);
  description->lfWeight = kWeightBold;
  set[kFontLargeBold]->CreateFontIndirect(description);
  ++m_nFontSets;
  return 0;
}

int CPrintRX::AddFont(int height, LPCSTR face) {
  if (m_nFontSets >= kMaxFontSets) return -1;
  // Makes only the body font of the set. The height is passed on in device units without
  // conversion, and serves as the character width too.
  m_fonts[m_nFontSets][kFontBody]->CreateFont(height, height, 0, 0, kAddFontWeight, FALSE, FALSE, FALSE,
                                              ANSI_CHARSET, 0, 0, 0, 0, face);
  ++m_nFontSets;
  return 0;
}

CFont* CPrintRX::GetFontOfSet(int set, int which) const {
  // Checks the array's bounds, not the number of sets filled, so a set not yet added returns a
  // CFont without a GDI font.
  if (set < 0 || set >= kMaxFontSets || which < 0 || which >= kFontsPerSet) return nullptr;
  return m_fonts[set][which];
}

// ---- drawing ----

int CPrintRX::DrawLine(int x1, int y1, int x2, int y2, bool toPreview) {
  if (CDC* dc = Target(toPreview)) {
    dc->MoveTo(DevX(x1 + m_nMarginLeft), DevY(y1 + m_nMarginTop));
    dc->LineTo(DevX(x2 + m_nMarginLeft), DevY(y2 + m_nMarginTop));
  }
  return 0;
}

int CPrintRX::DrawLineWithPen(int x1, int y1, int x2, int y2, CPen* pen, bool toPreview) {
  CDC* dc = Target(toPreview);
  if (!dc) return 0;
  // The former pen is put back, so the caller may delete its own afterwards. A null pen draws with
  // the one already selected.
  CPen* old = pen ? dc->SelectObject(pen) : nullptr;
  DrawLine(x1, y1, x2, y2, toPreview);
  if (old) dc->SelectObject(old);
  return 0;
}

int CPrintRX::DrawTextInRect(LPCSTR text, const RECT& rect, int, int, int flags, bool toPreview) {
  CDC* dc = Target(toPreview);
  if (!dc || !text) return 1;
  SIZE extent{};
  ::GetTextExtentPoint32A(dc->GetSafeHdc(), text, static_cast<int>(std::strlen(text)), &extent);
  // The rectangle counts from the page's corner: the margins are not added, as they are for lines.
  const int left = DevX(rect.left), width = DevX(rect.right - rect.left);
  const int top = DevY(rect.top), height = DevY(rect.bottom - rect.top);
  int x = left, y = top;
  // With left 100, width 400 and a text 120 wide, x is 200 - 60 + 100 = 240.
  if (flags & kAlignCentre) x = width / 2 - extent.cx / 2 + left;
  else if (flags & kAlignRight) x = left + width - extent.cx;
  // A text wider than the rectangle starts at its left edge and runs over the right one: 500 wide
  // would give x = 50, raised to 100.
  if (x < left) x = left;
  if (flags & kAlignMiddle) y = height / 2 - extent.cy / 2 + top;
  if (y < top) y = top;
  ::TextOutA(dc->GetSafeHdc(), x, y, text, static_cast<int>(std::strlen(text)));
  return 1;
}

int CPrintRX::TextOutAtCurrent(LPCSTR text, bool toPreview) {
  CDC* dc = Target(toPreview);
  // The current position does not advance, so a second text needs a MoveTo first or lands on the
  // same spot.
  if (dc && text) ::TextOutA(dc->GetSafeHdc(), m_nCurX, m_nCurY, text, static_cast<int>(std::strlen(text)));
  return 1;
}

int CPrintRX::GetTextExtentPoints(LPCSTR text, SIZE* size) {
  SIZE extent{};
  // Measured with the font selected in the printer context, so SetFont comes first. Without a
  // printer or a text the size is 0.
  if (HDC dc = m_dcPrinter.GetSafeHdc(); dc && text)
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
  if (size) {
    size->cx = ::MulDiv(extent.cx, kPointsPerInch, DpiX());
    size->cy = ::MulDiv(extent.cy, kPointsPerInch, DpiY());
  }
  return 0;
}
