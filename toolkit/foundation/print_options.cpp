// Print options: margins in the user's units and their conversions, the
// owned header and footer; the default printer's names; the title of a
// printed window.
#include "toolkit/foundation/print_options.h"

#include <cstdlib>

#include "platform/afx/afx_commdlg.h"
#include "platform/kernel/globalmem.h"
#include "platform/locale/locale.h"

IMPLEMENT_DYNAMIC(CKTPrintOptions, CCmdTarget)
IMPLEMENT_DYNAMIC(CKTPrinterInfo, CCmdTarget)

namespace {

// Half an inch in thousandths of an inch, 10 mm in hundredths of a millimetre.
const int kDefaultMarginInches = 500;
const int kDefaultMarginMetric = 1000;
// Thousandths of an inch to hundredths of a millimetre: x 254 / 100.
const int kHimetricPerInchNumerator = 254;
const int kHimetricPerInchDenominator = 100;
const LCID kUserDefaultLcid = 1024;
const int kMeasureChars = 4;

}  // namespace

CKTPrintOptions::CKTPrintOptions() {
  // The header and footer only store this pointer while the options are still being built;
  // FormatTexts later asks it for the locale.
  m_pPageHeader = new CKTPrintPageHeaderFooter(this, TRUE);
  m_pPageFooter = new CKTPrintPageHeaderFooter(this, FALSE);
  // A virtual call in a constructor runs this class's version, so a derived class's own choice of
  // units does not affect the default margins.
  const int margin = IsMarginsMeasureInches() ? kDefaultMarginInches : kDefaultMarginMetric;
  m_rcMargins.SetRect(margin, margin, margin, margin);
}

// Gives up the references from the constructor instead of deleting, since these are
// reference-counted command targets.
CKTPrintOptions::~CKTPrintOptions() {
  m_pPageHeader->InternalRelease();
  m_pPageFooter->InternalRelease();
}

LCID CKTPrintOptions::GetActiveLCID() { return kUserDefaultLcid; }

BOOL CKTPrintOptions::IsMarginsMeasureInches() {
  // The locale answers "0" for metric and "1" for inches. If the call fails the zeroed buffer
  // reads as 0, hence metric.
  char measure[kMeasureChars] = {};
  ::GetLocaleInfoA(GetActiveLCID(), LOCALE_IMEASURE, measure, kMeasureChars);
  return std::atoi(measure) != 0;
}

CRect CKTPrintOptions::GetMarginsHimetric() {
  if (!IsMarginsMeasureInches()) return m_rcMargins;
  // Multiplying before dividing keeps the precision: 500 thousandths of an inch give 500 * 254 /
  // 100 = 1270, that is 12.7 mm. The division drops any fraction.
  auto himetric = [](int v) { return v * kHimetricPerInchNumerator / kHimetricPerInchDenominator; };
  return CRect(himetric(m_rcMargins.left), himetric(m_rcMargins.top), himetric(m_rcMargins.right),
               himetric(m_rcMargins.bottom));
}

CRect CKTPrintOptions::GetMarginsLP(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return CRect(0, 0, 0, 0);
  CRect himetric = GetMarginsHimetric();
  // HIMETRICtoLP converts a size, so the margins travel in pairs, horizontal in cx and vertical in
  // cy, and each is scaled along its own axis.
  CSize leftTop(himetric.left, himetric.top), rightBottom(himetric.right, himetric.bottom);
  pDC->HIMETRICtoLP(&leftTop);
  pDC->HIMETRICtoLP(&rightBottom);
  return CRect(leftTop.cx, leftTop.cy, rightBottom.cx, rightBottom.cy);
}

void CKTPrintOptions::Set(const CKTPrintOptions* pSrc) {
  if (!pSrc) return;
  m_rcMargins = pSrc->m_rcMargins;
  m_bFirstFlag = pSrc->m_bFirstFlag;
  m_bSecondFlag = pSrc->m_bSecondFlag;
  // Copies into the header and footer this object already owns; the pointers are not shared, so
  // both options can be destroyed independently.
  m_pPageHeader->Set(pSrc->m_pPageHeader);
  m_pPageFooter->Set(pSrc->m_pPageFooter);
}

// ---- the default printer ----

CString CKTPrinterInfo::GetName(int nPart) {
  if (nPart != kDriver && nPart != kDevice && nPart != kPort) return CString();
  CWinApp* app = AfxGetApp();
  PRINTDLGA pd{};
  pd.lStructSize = 66;
  if (!app || !app->GetPrinterDeviceDefaults(&pd) || !pd.hDevNames) return CString();
  auto* names = static_cast<const DEVNAMES*>(::GlobalLock(pd.hDevNames));
  if (!names) return CString();
  WORD offset = nPart == kDriver ? names->wDriverOffset : nPart == kDevice ? names->wDeviceOffset : names->wOutputOffset;
  // The offsets count from the start of the DEVNAMES block. The name is copied out before the
  // unlock, after which the pointer may no longer be used.
  CString part(reinterpret_cast<const char*>(names) + offset);
  ::GlobalUnlock(pd.hDevNames);
  return part;
}

// ---- the printed window's title ----

CString GetPrintWindowTitle(CWnd* pWnd) {
  CString title;
  if (!pWnd || !pWnd->GetSafeHwnd()) return title;
  pWnd->GetWindowText(title);
  if (!title.IsEmpty() && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return title;
  // Drops the text of a window that is not a frame, such as a control's content, so that it cannot
  // pass for a title if no frame or owner has one.
  title.Empty();
  if (CFrameWnd* frame = pWnd->GetParentFrame()) frame->GetWindowText(title);
  if (title.IsEmpty())
    if (CWnd* owner = pWnd->GetTopLevelOwner()) owner->GetWindowText(title);
  return title;
}
