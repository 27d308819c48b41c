// Labels, check boxes, radio buttons, the hyperlink and the selector.
#include "toolkit/commandbars/control_extended.h"

#include <algorithm>

#include "platform/shell/shellapi.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/themes/paint_manager.h"

// Gives several simple bar controls their measuring, drawing and click behaviour on top of
// CKTControl and CKTControlButton. Each Clone goes through CloneOf, which relies on the runtime
// class to create the object and on the virtual Copy to fill it. The selector holds the most
// state: layout sets its grid at rest, mouse moves turn into a selection, and a button release
// stores that selection as the result and executes. Losing the hot state with the button down past
// its right or bottom edge can enlarge the grid, which runs the parent's layout again from inside
// SetSelected.
KT_IMPLEMENT_SERIAL(CKTControlLabel, CKTControl)
KT_IMPLEMENT_SERIAL(CKTControlBitmap, CKTControlLabel)
KT_IMPLEMENT_SERIAL(CKTControlMarkupLabel, CKTControlLabel)
KT_IMPLEMENT_SERIAL(CKTControlCheckBox, CKTControlButton)
KT_IMPLEMENT_SERIAL(CKTControlRadioButton, CKTControlButton)
KT_IMPLEMENT_SERIAL(CKTControlHyperlink, CKTControl)
KT_IMPLEMENT_SERIAL(CKTControlSelector, CKTControl)

namespace {

// A label is skipped by the keyboard, kept out of the update pass and not
// movable.
constexpr DWORD kLabelFlags = KT_CONTROLFLAG_SKIP_FOCUS | KT_CONTROLFLAG_MANUAL_UPDATE | KT_CONTROLFLAG_NO_MOVABLE;
// The markup label is measured without a limit.
constexpr int kUnlimited = 0x7FFFFFFF;
// The hyperlink's colours.
constexpr COLORREF kLinkColor = RGB(0, 0, 255);
constexpr COLORREF kLinkHotColor = RGB(255, 0, 0);
// The selector's cells.
const CSize kSelectorItemsCount(5, 4);
const CSize kSelectorItemsMax(12, 12);
const CSize kSelectorItemSize(28, 28);
constexpr int kSelectorGridLimit = 100;  // beyond it a stored maximum is damaged
constexpr int kSelectorCellFrame = 43;   // palette: the cells' frame
constexpr int kSelectorCellText = 46;    // palette: text of unselected cells

// A new control of the source's own class, copied from it.
CKTControl* CloneOf(CKTControl* pSource, BOOL bRecursive) {
  // GetRuntimeClass answers for the actual object, so a derived class gets a clone of its own type
  // only if it has its own serial declaration.
  CKTControl* pClone = static_cast<CKTControl*>(pSource->GetRuntimeClass()->CreateObject());
  pClone->Copy(pSource, bRecursive);
  return pClone;
}

}  // namespace

// ---- Labels

CKTControlLabel::CKTControlLabel() {
  m_nType = ktControlLabel;
  // Assigned, not added: flags set by the base constructor are replaced.
  m_dwFlags = kLabelFlags;
}

void CKTControlLabel::OnClick(BOOL bKeyboard, CPoint pt) {
  // IsCustomizeMovable is false while KT_CONTROLFLAG_NO_MOVABLE is set, so a label that keeps its
  // constructor's flags starts no drag.
  if (!bKeyboard && IsCustomizeMode() && IsCustomizeMovable()) CustomizeStartDrag(pt);
}

CKTControl* CKTControlLabel::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }

CSize CKTControlBitmap::GetSize(CDC*) {
  CKTImageManager* pImages = GetImageManager();
  CKTImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(m_nId), 1) : nullptr;
  return pIcon ? pIcon->GetExtent() : CSize(0, 0);
}

void CKTControlBitmap::Draw(CDC* pDC) {
  CKTImageManager* pImages = GetImageManager();
  CKTImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(m_nId), 1) : nullptr;
  // The normal image is drawn in every state, at the extent GetSize reports for the same lookup.
  if (pIcon) pIcon->Draw(pDC, m_rcControl.TopLeft(), pIcon->GetNormalImage(), pIcon->GetExtent());
}

CKTControl* CKTControlBitmap::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }

CKTControlMarkupLabel::~CKTControlMarkupLabel() { KTMarkupReleaseElement(&m_pMarkupElement); }

// The element mirrors the caption, so the old one is released before the new text is parsed. If no
// element results, GetSize and Draw fall back to the plain label.
void CKTControlMarkupLabel::OnCaptionChanged() {
  KTMarkupReleaseElement(&m_pMarkupElement);
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  m_pMarkupElement = KTMarkupParseText(pContext, GetCaption());
  KTMarkupReleaseContext(&pContext);
}

HFONT CKTControlMarkupLabel::GetLabelFont() const {
  CFont* pFont = CKTPaintManager::GetRegularFont(m_pParent ? GetPaintManager() : nullptr);
  return static_cast<HFONT>(pFont->GetSafeHandle());
}

CSize CKTControlMarkupLabel::GetSize(CDC* pDC) {
  if (!m_pMarkupElement) return CKTControlLabel::GetSize(pDC);
  // Only the font matters for measuring. It is the one Draw uses, so the rendered text fits the
  // measured size; Draw sets the real colour.
  KTMarkupSetDefaultFont(KTMarkupElementContext(m_pMarkupElement), GetLabelFont(), static_cast<COLORREF>(-1));
  return KTMarkupMeasureElement(m_pMarkupElement, kUnlimited, kUnlimited);
}

void CKTControlMarkupLabel::Draw(CDC* pDC) {
  if (!m_pMarkupElement) {
    CKTControlLabel::Draw(pDC);
    return;
  }
  const int nBarType = m_pParent ? m_pParent->GetType() : ktBarTypeNormal;
  const int nBarPosition = m_pParent ? m_pParent->GetPosition() : ktBarTop;
  const COLORREF clrText =
      GetPaintManager()->GetRectangleTextColor(FALSE, FALSE, GetEnabled(), 0, FALSE, nBarType, nBarPosition);
  KTMarkupSetDefaultFont(KTMarkupElementContext(m_pMarkupElement), GetLabelFont(), clrText);
  KTMarkupRenderElement(m_pMarkupElement, pDC->GetSafeHdc(), m_rcControl);
}

CKTControl* CKTControlMarkupLabel::Clone(BOOL bRecursive) {
  // The inherited Copy knows nothing of m_pMarkupElement, so the clone never shares the pointer;
  // with two owners the element would be released twice.
  return CloneOf(this, bRecursive);
}

// ---- Check boxes and radio buttons

namespace {

constexpr UINT kSpaceKey = 0x20;

}  // namespace

CKTControlCheckBox::CKTControlCheckBox() { m_nType = ktControlCheckBox; }

BOOL CKTControlCheckBox::OnKeyboardHookKeyDown(UINT nChar, LPARAM) {
  // Keys other than Space are answered FALSE here without asking CKTControlButton.
  if (nChar != kSpaceKey) return FALSE;
  OnClick(TRUE);
  return TRUE;
}

CKTControl* CKTControlCheckBox::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }

CKTControlRadioButton::CKTControlRadioButton() { m_nType = ktControlRadioButton; }

BOOL CKTControlRadioButton::OnKeyboardHookKeyDown(UINT nChar, LPARAM) {
  if (nChar != kSpaceKey) return FALSE;
  OnClick(TRUE);
  return TRUE;
}

CKTControl* CKTControlRadioButton::Clone(BOOL bRecursive) {
  return CloneOf(this, bRecursive);
}

// ---- Hyperlink

CKTControlHyperlink::CKTControlHyperlink() : m_hCursorHand(::LoadCursorA(nullptr, IDC_HAND)) {
  m_nType = ktControlNone;
}

namespace {

// Used by both GetSize and Draw, so that the caption is drawn in the font it was measured in.
CFont* RegularFontOf(const CKTControl* pControl) {
  return CKTPaintManager::GetRegularFont(pControl->GetParent() ? pControl->GetPaintManager() : nullptr);
}

}  // namespace

CSize CKTControlHyperlink::GetSize(CDC* pDC) {
  CFont* pOld = pDC->SelectObject(RegularFontOf(this));
  const CSize size = pDC->GetTextExtent(GetCaption());
  pDC->SelectObject(pOld);
  return size;
}

COLORREF CKTControlHyperlink::GetTextColor() const {
  // Tested first, so a disabled link stays grey even while it is hot.
  if (!GetEnabled()) return ToolkitColor(COLOR_GRAYTEXT);
  return GetSelected() ? kLinkHotColor : kLinkColor;
}

void CKTControlHyperlink::Draw(CDC* pDC) {
  CFont* pOld = pDC->SelectObject(RegularFontOf(this));
  const COLORREF clrOld = pDC->SetTextColor(GetTextColor());
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  // DT_NOPREFIX draws an ampersand as an ordinary character, which agrees with GetTextExtent in
  // GetSize: that counts it too.
  CKTPaintManager::DrawCompositedText(pDC, GetCaption(), m_rcControl, DT_SINGLELINE | DT_NOPREFIX,
                                      IsInRibbonCaption());
  // The DC belongs to the caller, so its mode, colour and font are put back.
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
  pDC->SelectObject(pOld);
}

void CKTControlHyperlink::OnMouseMove(CPoint point) {
  CKTControl::OnMouseMove(point);
  ::SetCursor(m_hCursorHand);
}

void CKTControlHyperlink::OnClick(BOOL bKeyboard, CPoint pt) {
  // While customizing, a click never opens the link, even when the control may not be moved.
  if (IsCustomizeMode()) {
    if (!bKeyboard && IsCustomizeMovable()) CustomizeStartDrag(pt);
    return;
  }
  OnExecute();
}

// Replaces the base operation completely: no command sound, no id noted as used, and popups are
// not ended here.
void CKTControlHyperlink::OnExecute() {
  const CString strTarget = GetTooltip();
  ::ShellExecuteA(nullptr, "open", strTarget, nullptr, nullptr, SW_SHOW);
}

CKTControl* CKTControlHyperlink::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }

// ---- Selector

CKTControlSelector::CKTControlSelector()
    : m_szItemsCount(kSelectorItemsCount),
      m_szItemsMax(kSelectorItemsMax),
      m_szSelection(0, 0),
      m_szItem(kSelectorItemSize),
      m_szResult(0, 0),
      m_szGrid(kSelectorItemsCount) {
  m_nType = ktControlNone;
}

// The setters store sizes unchecked, so this runs before layout and before SetSelected divides by
// the cell size. The maximum is repaired before the count, which is clamped to it: a maximum of 0
// x 5 with a count of 20 x 3 becomes 12 x 12 and 12 x 3. A bad cell or maximum is replaced as a
// pair, while the count is corrected on each axis separately.
void CKTControlSelector::Validate() {
  if (m_szItem.cx < 1 || m_szItem.cy < 1 || m_szItem.cx > kKTStoredCoordMax || m_szItem.cy > kKTStoredCoordMax)
    m_szItem = kSelectorItemSize;
  if (m_szItemsMax.cx < 1 || m_szItemsMax.cy < 1 || m_szItemsMax.cx > kSelectorGridLimit ||
      m_szItemsMax.cy > kSelectorGridLimit)
    m_szItemsMax = kSelectorItemsMax;
  m_szItemsCount.cx = std::clamp(static_cast<int>(m_szItemsCount.cx), 1, static_cast<int>(m_szItemsMax.cx));
  m_szItemsCount.cy = std::clamp(static_cast<int>(m_szItemsCount.cy), 1, static_cast<int>(m_szItemsMax.cy));
}

void CKTControlSelector::SetSelectedItem(int nColumns, int nRows, BOOL bForce) {
  // Mouse moves within one cell end here, so the site hears only of changes unless the call is
  // forced.
  if (!bForce && m_szSelection == CSize(nColumns, nRows)) return;
  m_szSelection = CSize(nColumns, nRows);
  RedrawParent(FALSE);
  NotifyCode(KT_SELECTOR_NOTIFY_SELCHANGE);
}

void CKTControlSelector::OnCalcDynamicSize(DWORD) {
  Validate();
  // During growth the enlarged grid and the selection must survive the layout; otherwise the grid
  // would fall back to its size at rest.
  if (!m_bGrowing) {
    m_szSelection = CSize(0, 0);
    m_szGrid = m_szItemsCount;
  }
  SetSelectedItem(m_szSelection.cx, m_szSelection.cy, TRUE);
}

CSize CKTControlSelector::GetSize(CDC*) { return CSize(m_szGrid.cx * m_szItem.cx, m_szGrid.cy * m_szItem.cy); }

void CKTControlSelector::Draw(CDC* pDC) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  for (int c = 0; c < m_szGrid.cx; ++c) {
    for (int r = 0; r < m_szGrid.cy; ++r) {
      CRect rcItem(m_rcControl.left + c * m_szItem.cx, m_rcControl.top + r * m_szItem.cy,
                   m_rcControl.left + (c + 1) * m_szItem.cx, m_rcControl.top + (r + 1) * m_szItem.cy);
      // Leaves one pixel free on each side, so a 28 x 28 cell is painted as 26 x 26.
      rcItem.DeflateRect(1, 1);
      // The selection is a count from the top left corner: 2 x 3 highlights columns 0 and 1 of
      // rows 0 to 2, six cells.
      const BOOL bSelected = c < m_szSelection.cx && r < m_szSelection.cy;
      pDC->FillSolidRect(rcItem, ToolkitColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      const COLORREF clrText =
          bSelected ? ToolkitColor(COLOR_HIGHLIGHTTEXT) : pPaintManager->GetPaletteColor(kSelectorCellText);
      // Follows the fill, which would cover the frame; the cell's contents come last, on top of
      // both.
      pPaintManager->Draw3dRectByIndex(pDC, rcItem, kSelectorCellFrame, kSelectorCellFrame);
      OnDrawItem(pDC, rcItem, clrText);
    }
  }
}

void CKTControlSelector::OnDrawItem(CDC*, CRect, COLORREF) {}

// Counts the cells whose left or top edge lies before the point. With the control at x = 100 and
// 28-pixel cells, x = 130 passes the edges 100 and 128 and gives 2 columns; x = 100 gives 0.
// Beyond the far edge the count stays at the grid's size.
void CKTControlSelector::OnMouseMove(CPoint point) {
  int nColumns = 0;
  int nRows = 0;
  for (int c = 0; c < m_szGrid.cx; ++c)
    if (m_rcControl.left + c * m_szItem.cx < point.x) ++nColumns;
  for (int r = 0; r < m_szGrid.cy; ++r)
    if (m_rcControl.top + r * m_szItem.cy < point.y) ++nRows;
  SetSelectedItem(nColumns, nRows, FALSE);
}

BOOL CKTControlSelector::SetSelected(int nSelected) {
  if (nSelected == ktSelectedNone && m_pParent && m_pParent->GetSafeHwnd()) {
    Validate();
    CPoint pt;
    ::GetCursorPos(&pt);
    m_pParent->ScreenToClient(&pt);
    CSize szGrid = m_szGrid;
    // A negative key state means the button is down; without it the grid keeps its size.
    if (::GetKeyState(VK_LBUTTON) < 0) {
      // Grows just far enough to reach the cursor. With the left edge at 100 and five 28-pixel
      // columns, the right edge is 240; x = 250 gives 150 / 28 + 1 = 6 columns, never more than
      // the maximum.
      if (pt.x > m_rcControl.right)
        szGrid.cx = std::min(static_cast<int>(m_szItemsMax.cx), (pt.x - m_rcControl.left) / m_szItem.cx + 1);
      if (pt.y > m_rcControl.bottom)
        szGrid.cy = std::min(static_cast<int>(m_szItemsMax.cy), (pt.y - m_rcControl.top) / m_szItem.cy + 1);
    }
    if (szGrid == m_szGrid) {
      // The cursor left without growth, also when the grid is already at its maximum; the empty
      // selection makes a later OnLButtonUp do nothing.
      SetSelectedItem(0, 0, FALSE);
    } else {
      // The notification and the layout below may release the last reference while this block
      // still uses the members.
      CKTSelfReference hold(this);
      m_szGrid = szGrid;
      SetSelectedItem(m_szSelection.cx, m_szSelection.cy, TRUE);
      m_bGrowing = TRUE;
      m_pParent->OnRecalcLayout();
      m_bGrowing = FALSE;
      // Selects again with the new rectangle and grid, so the added cells up to the cursor are
      // included.
      OnMouseMove(pt);
    }
  }
  return CKTControl::SetSelected(nSelected);
}

void CKTControlSelector::OnLButtonUp(CPoint) {
  if (m_szSelection == CSize(0, 0)) return;
  // Stored before executing, so the command's handler can read GetResult even if a layout has
  // cleared the selection meanwhile.
  m_szResult = m_szSelection;
  OnExecute();
}

void CKTControlSelector::DoPropExchange(CKTPropExchange* pPX) {
  CKTControl::DoPropExchange(pPX);
  const SIZE kNone = {0, 0};
  PX_Size(pPX, "ItemsCount", m_szItemsCount, kNone);
  PX_Size(pPX, "ItemsMax", m_szItemsMax, kNone);
  PX_Size(pPX, "ItemSize", m_szItem, kNone);
  // Waits until all three sizes are read, as the count depends on the maximum. A loaded 0 x 0
  // becomes 28 x 28 for the cell, 12 x 12 for the maximum and 1 x 1 for the count.
  if (pPX->IsLoading()) Validate();
}

void CKTControlSelector::Copy(CKTControl* pControl, BOOL bRecursive) {
  // Only the settings are copied. Selection and result stay the target's own, and its shown grid
  // follows the copied count at the next OnCalcDynamicSize.
  if (CKTControlSelector* pSource = DYNAMIC_DOWNCAST(CKTControlSelector, pControl)) {
    m_szItemsCount = pSource->m_szItemsCount;
    m_szItemsMax = pSource->m_szItemsMax;
    m_szItem = pSource->m_szItem;
  }
  CKTControl::Copy(pControl, bRecursive);
}

CKTControl* CKTControlSelector::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }
