// The column layout of popup bars (CalcPopupSize). Controls stand one
// under the other from the top-left border; a control with flag 0x80, or
// one that would pass the maximum height, starts a new column (a group
// start there leaves a separator's width before it, elsewhere a
// separator's height above it). A column is as wide as its widest control,
// and no control wider than a third of the work area's right edge unless
// the popup has a resize gripper. Every control's row rectangle spans the
// tallest column.
//
// Measuring a row (the theme's popup-row measure, text extents included) is
// most of a pass, and a popup opened again measures the same rows again. A
// row's size is therefore kept with everything the measure reads: the
// theme (its class and metrics), the layout DC's font and text settings, the
// bar's image box, gripper and keyboard cues, and the row's class, type,
// style, fixed size, caption, shortcut, label image and font. It is reused
// only while all of them are equal, and only for the plain menu rows of the
// toolkit's own themes, whose measure reads nothing else; other controls
// and themes are measured at every pass.
#include <algorithm>
#include <cstring>

#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/controls_internal.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/themes/default_theme.h"
#include "toolkit/themes/native_xp_theme.h"
#include "toolkit/themes/office2003_theme.h"
#include "toolkit/themes/office2007_theme.h"
#include "toolkit/themes/office_theme.h"
#include "toolkit/themes/paint_manager.h"
#include "toolkit/themes/ribbon_theme.h"
#include "toolkit/themes/whidbey_theme.h"

namespace {

// The themes whose popup-row measure reads only what a row's measure keeps.
bool IsOwnTheme(const std::type_info& theme) {
  static const std::type_info* const kThemes[] = {
      &typeid(CKTDefaultTheme),         &typeid(CKTVisualStudio6Theme),    &typeid(CKTNativeXPTheme),
      &typeid(CKTOfficeTheme),          &typeid(CKTOffice2003Theme),       &typeid(CKTOffice2007Theme),
      &typeid(CKTRibbonTheme),          &typeid(CKTWhidbeyTheme),          &typeid(CKTVisualStudio2008Theme),
      &typeid(CKTVisualStudio2010Theme)};
  for (const std::type_info* pTheme : kThemes)
    if (*pTheme == theme) return true;
  return false;
}

// Rows measured by the theme alone: the plain button and popup classes
// (others measure themselves), without a description (measured in fonts a
// row's measure does not keep).
bool IsPlainRow(CKTControl* pControl) {
  const std::type_info& cls = typeid(*pControl);
  return (cls == typeid(CKTControlButton) || cls == typeid(CKTControlPopup)) &&
         pControl->GetStyle() != ktButtonCaptionAndDescription;
}

BOOL FontOf(HGDIOBJ hFont, LOGFONT& lf) {
  std::memset(&lf, 0, sizeof(lf));
  return hFont && ::GetObject(hFont, sizeof(lf), &lf) == static_cast<int>(sizeof(lf));
}

BOOL SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

BOOL SameContext(const KTPopupMeasureContext& a, const KTPopupMeasureContext& b) {
  return a.pPaintManager == b.pPaintManager && a.pTheme == b.pTheme && SameFont(a.lfBar, b.lfBar) &&
         a.nMapMode == b.nMapMode && a.nCharExtra == b.nCharExtra && a.nBarType == b.nBarType &&
         a.bCues == b.bCues && a.szImageBox == b.szImageBox && a.nGripper == b.nGripper &&
         a.nTextHeight == b.nTextHeight && a.nTextGap == b.nTextGap;
}

// What this pass's measure reads for every row; false when the rows are not
// to be kept (no bar, a theme of another kind, a font that cannot be read).
BOOL ReadMeasureContext(CKTCommandBar* pBar, CKTPaintManager* pPaintManager, CDC* pDC,
                        KTPopupMeasureContext& context) {
  if (!pBar || !pPaintManager || !pDC || !IsOwnTheme(typeid(*pPaintManager))) return FALSE;
  context.pPaintManager = pPaintManager;
  context.pTheme = &typeid(*pPaintManager);
  if (!FontOf(::GetCurrentObject(pDC->m_hDC, OBJ_FONT), context.lfBar)) return FALSE;
  context.nMapMode = ::GetMapMode(pDC->m_hDC);
  context.nCharExtra = ::GetTextCharacterExtra(pDC->m_hDC);
  context.nBarType = pBar->GetType();
  context.bCues = pBar->IsKeyboardCuesVisible();
  context.szImageBox = pPaintManager->GetPopupBarImageSize(pBar);
  context.nGripper = pPaintManager->GetPopupBarGripperWidth(pBar);
  context.nTextHeight = pPaintManager->GetTextHeight();
  context.nTextGap = pPaintManager->GetPopupTextGap();
  return TRUE;
}

// The fonts of one pass, each read once: rows share a font or two, and a
// font's handle names one font for the length of a pass.
class PassFonts {
 public:
  BOOL Read(HGDIOBJ hFont, LOGFONT& lf) {
    for (int i = 0; i < m_nCount; ++i)
      if (m_fonts[i].hFont == hFont) {
        lf = m_fonts[i].lf;
        return TRUE;
      }
    if (!FontOf(hFont, lf)) return FALSE;
    m_fonts[m_nNext] = {hFont, lf};
    m_nNext = (m_nNext + 1) % kKept;
    m_nCount = std::min(m_nCount + 1, kKept);
    return TRUE;
  }

 private:
  static constexpr int kKept = 4;
  struct Entry {
    HGDIOBJ hFont;
    LOGFONT lf;
  };
  Entry m_fonts[kKept] = {};
  int m_nCount = 0;
  int m_nNext = 0;
};

// What the measure reads of one row; false when the row is not to be kept.
BOOL ReadRowMeasure(CKTControl* pControl, CKTPaintManager* pPaintManager, PassFonts& fonts,
                    KTPopupRowMeasure& row) {
  if (!IsPlainRow(pControl)) return FALSE;
  CFont* pFont = pPaintManager->GetControlFont(pControl);
  if (!pFont || !fonts.Read(pFont->GetSafeHandle(), row.lfRow)) return FALSE;
  row.pClass = &typeid(*pControl);
  row.nType = pControl->GetType();
  row.nStyle = pControl->GetStyle();
  row.nWidth = pControl->GetWidth();
  row.nHeight = pControl->GetHeight();
  row.bLabelImage = row.nType == ktControlLabel && pControl->GetImage(pControl->GetIconSize().cx) != nullptr;
  row.strCaption = pControl->GetCaption();
  row.strShortcut = row.nType == ktControlButton ? pControl->GetShortcutText() : CString();
  return TRUE;
}

// Byte for byte: texts that differ in any byte are measured again.
BOOL SameText(const CString& a, const CString& b) {
  return a.GetLength() == b.GetLength() &&
         std::memcmp(a.GetString(), b.GetString(), static_cast<size_t>(a.GetLength())) == 0;
}

BOOL SameRow(const KTPopupRowMeasure& a, const KTPopupRowMeasure& b) {
  return a.pClass == b.pClass && a.nType == b.nType && a.nStyle == b.nStyle && a.nWidth == b.nWidth &&
         a.nHeight == b.nHeight && a.bLabelImage == b.bLabelImage && SameFont(a.lfRow, b.lfRow) &&
         SameText(a.strCaption, b.strCaption) && SameText(a.strShortcut, b.strShortcut);
}

// A row's size: the one measured before when nothing it was measured from
// changed, else measured now and kept. Without a paint manager to keep
// rows for, measured.
CSize MeasureRow(CKTControl* pControl, CDC* pDC, int nRow, CKTPaintManager* pPaintManager, PassFonts& fonts,
                 std::vector<KTPopupRowMeasure>& measures) {
  KTPopupRowMeasure row;
  if (!pPaintManager || !ReadRowMeasure(pControl, pPaintManager, fonts, row)) return pControl->GetSize(pDC);
  if (nRow < static_cast<int>(measures.size()) && measures[nRow].pClass && SameRow(measures[nRow], row))
    return measures[nRow].size;
  row.size = pControl->GetSize(pDC);
  if (nRow >= static_cast<int>(measures.size())) measures.resize(nRow + 1);
  measures[nRow] = row;
  return row.size;
}

// Widens the controls of one column, [nFirst, nEnd), to its width.
void WidenColumn(const std::vector<CKTControl*>& column, int nWidth) {
  for (CKTControl* pControl : column) {
    CRect rc = pControl->GetRect();
    rc.right = rc.left + nWidth;
    pControl->SetRect(rc);
  }
}

}  // namespace

void CKTControls::CalcPopupSize(CSize& szResult, CDC* pDC, int nMaxHeight, int nWidth, const CRect& rcBorder) {
  CRect rcWork(0, 0, 0, 0);
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0);
  CKTPaintManager* pPaintManager = m_pParent ? m_pParent->GetPaintManager() : CKTPaintManager::GetCurrent();
  CKTFontDC font(pDC, pPaintManager->GetCommandBarFont(m_pParent));
  const CSize szSeparator = pPaintManager->DrawCommandBarSeparator(nullptr, m_pParent, nullptr, FALSE);
  const BOOL bLimitWidth = !m_pParent || m_pParent->GetResizeMode() == 0;
  const int nWidestControl = rcWork.right / kKTPopupWorkAreaFraction;
  if (m_pParent) m_pParent->SetMultiColumn(FALSE);
  KTPopupMeasureContext context;
  const BOOL bKeep = ReadMeasureContext(m_pParent, pPaintManager, pDC, context);
  if (!bKeep || !SameContext(context, m_popupMeasureContext)) m_popupMeasures.clear();
  if (bKeep) m_popupMeasureContext = context;
  PassFonts fonts;

  int x = rcBorder.left, y = rcBorder.top;
  int nColumnWidth = 0, nTallest = 0;
  std::vector<CKTControl*> column, placed;
  BOOL bFirst = TRUE;
  for (int i = 0; i < GetCount(); ++i) {
    CKTControl* pControl = GetAt(i);
    if (m_pParent && pControl->GetParent() != m_pParent) continue;
    pControl->SetHideFlags(pControl->GetHideFlags() & ~static_cast<DWORD>(KT_HIDE_SCROLL));
    if (!pControl->IsVisible()) continue;
    CSize size = MeasureRow(pControl, pDC, i, bKeep ? pPaintManager : nullptr, fonts, m_popupMeasures);
    pControl->SetWrap(FALSE);
    const BOOL bNewColumn = !bFirst && ((pControl->GetFlags() & KT_CONTROLFLAG_WRAP) ||
                                        (nMaxHeight > 0 && y + size.cy > nMaxHeight - rcBorder.bottom));
    if (bNewColumn) {
      WidenColumn(column, nColumnWidth);
      column.clear();
      nTallest = std::max(nTallest, y - static_cast<int>(rcBorder.top));
      y = rcBorder.top;
      x += nColumnWidth + (pControl->GetBeginGroup() ? szSeparator.cx : 0);
      nColumnWidth = 0;
      pControl->SetWrap(TRUE);
      if (m_pParent) m_pParent->SetMultiColumn(TRUE);
    } else if (pControl->GetBeginGroup() && !bFirst) {
      y += szSeparator.cy;
    }
    if (bLimitWidth) size.cx = std::min(static_cast<int>(size.cx), nWidestControl);
    pControl->SetRect(CRect(x, y, x + size.cx, y + size.cy));
    y += size.cy;
    nColumnWidth = std::max(nColumnWidth, static_cast<int>(size.cx));
    column.push_back(pControl);
    placed.push_back(pControl);
    bFirst = FALSE;
  }
  if (nWidth > 0 && nWidth <= kKTMaxFixedPopupWidth) nColumnWidth = nWidth - rcBorder.left - rcBorder.right;
  WidenColumn(column, nColumnWidth);
  nTallest = std::max(nTallest, y - static_cast<int>(rcBorder.top));
  for (CKTControl* pControl : placed) {
    const CRect rc = pControl->GetRect();
    pControl->SetRowRect(CRect(rc.left, rcBorder.top, rc.right, rcBorder.top + nTallest));
  }
  szResult.cx = std::max(static_cast<int>(kKTEmptyPopupSize.cx), x - static_cast<int>(rcBorder.left) + nColumnWidth) +
                rcBorder.left + rcBorder.right;
  szResult.cy = (nTallest ? nTallest : static_cast<int>(kKTEmptyPopupSize.cy)) + rcBorder.top + rcBorder.bottom;
}
