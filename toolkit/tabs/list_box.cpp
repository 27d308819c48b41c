// The owner-drawn list box: its styles, buffered painting, hot tracking and
// the drawing of one item in each of the three looks.
#include "toolkit/tabs/list_box.h"

#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/foundation/shared_fonts.h"

IMPLEMENT_DYNAMIC(CKTListBox, CListBox)

namespace {

// Toolkit colours of the flat selection.
constexpr UINT kFlatSelectionText = 45;
// These are indexes for ToolkitColor, not colour values.
constexpr UINT kFlatSelectionBack = 31;
constexpr UINT kFlatSelectionFrame = 32;
// The image look: four stacked states and the sizing margins.
constexpr int kImageStates = 4;
// The state numbers are positions in the stacked image, counted from 0, so they have to follow the
// order of its frames.
constexpr int kImageStateHot = 0;
constexpr int kImageStateFocused = 1;
constexpr int kImageStateSelectedHot = 2;
constexpr int kImageStateSelected = 3;
constexpr int kImageMargin = 4;
// DT_VCENTER only takes effect together with DT_SINGLELINE.
constexpr UINT kItemTextFormat = DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;
constexpr int kThemeImage = 6;
constexpr int kThemeFlat = 4;

}  // namespace

BEGIN_MESSAGE_MAP(CKTListBox, CListBox)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CKTListBox::CKTListBox() = default;

// Repaints before returning when there is a window; before creation it only stores the style,
// which the first painting then uses.
void CKTListBox::SetListStyle(int nStyle) {
  m_nListStyle = nStyle;
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Theme 6 selects the image look and 4 the flat one; any other number falls back to the standard
// look.
void CKTListBox::SetTheme(int nTheme) {
  SetListStyle(nTheme == kThemeImage ? ktListStyleImage : nTheme == kThemeFlat ? ktListStyleFlat
                                                                               : ktListStyleStandard);
}

// Returns FALSE and changes nothing when not asked to set the font or when there is no window yet.
// Without the shared data a null font is sent, which selects the system font.
BOOL CKTListBox::SetDefaultFont(BOOL bSet) {
  if (!bSet || !m_hWnd) return FALSE;
  CKTAuxData* pData = GetAuxData();
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pData ? pData->fontNormal.GetSafeHandle() : nullptr), TRUE);
  return TRUE;
}

COLORREF CKTListBox::GetBackColor() { return ToolkitColor(COLOR_WINDOW); }

// Adds the owner-draw styles if either of the two is missing, so a repeated call changes nothing.
void CKTListBox::Init() {
  const DWORD kOwnerDraw = LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;
  if ((GetStyle() & kOwnerDraw) != kOwnerDraw) ModifyStyle(0, kOwnerDraw);
}

void CKTListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  // A height of 0 or less means the default, two pixels less than a menu row: a row of 20 gives
  // items of 18.
  lpMIS->itemHeight = m_nItemHeight > 0 ? (UINT)m_nItemHeight : (UINT)(::GetSystemMetrics(SM_CYMENU) - 2);
}

BOOL CKTListBox::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CListBox::PreCreateWindow(cs)) return FALSE;
  // This runs only when the window is created through the class. Clearing the flag makes
  // PreSubclassWindow, which comes later, leave the styles to OnCreate.
  m_bStylesPending = FALSE;
  return TRUE;
}

void CKTListBox::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  // A list box attached to an existing window never gets OnCreate, so with the flag still set the
  // styles are added here.
  if (m_bStylesPending) Init();
}

int CKTListBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CListBox::OnCreate(lpCreateStruct) == -1) return -1;
  Init();
  return 0;
}

// Reports the background as erased without drawing; OnPaint fills the whole client area in its
// buffer, which avoids flicker.
BOOL CKTListBox::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTListBox::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(rcClient);
  // Declared after the paint DC and therefore destroyed before it, while that DC is still valid.
  CKTBufferDC buffer(dc.m_hDC, rcClient);
  buffer.FillSolidRect(rcClient, GetBackColor());
  // The default painting may move the window origin of the DC it is given, so the origin is saved
  // here and restored before the buffer is destroyed.
  const CPoint ptOrigin = buffer.GetWindowOrg();
  // With a DC in wParam the control paints into the buffer, and each item comes back through
  // DrawItem.
  DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(buffer.m_hDC), 0);
  buffer.SetWindowOrg(ptOrigin);
}

LRESULT CKTListBox::OnPrintClient(WPARAM wParam, LPARAM lParam) {
  // Goes straight to the default procedure, because OnEraseBkgnd would leave the caller's DC
  // without a background.
  DefWindowProc(WM_ERASEBKGND, wParam, 0);
  return DefWindowProc(WM_PRINTCLIENT, wParam, lParam);
}

void CKTListBox::OnMouseMove(UINT nFlags, CPoint point) {
  CListBox::OnMouseMove(nFlags, point);
  if (m_nListStyle != ktListStyleImage) return;
  int nItem = -1;
  // The point (-1, -1) stands for the mouse having left, as OnMouseLeave passes it, and leaves no
  // item hot.
  if (point.x != -1 || point.y != -1) {
    BOOL bOutside = TRUE;
    const UINT nHit = ItemFromPoint(point, bOutside);
    // ItemFromPoint also names the nearest item for a point beyond the items, so its result counts
    // only when the point is not outside.
    if (!bOutside) nItem = (int)nHit;
  }
  if (nItem == m_nHotItem) return;
  m_nHotItem = nItem;
  Invalidate(FALSE);
  if (nItem != -1) {
    // A leave request is used up once WM_MOUSELEAVE arrives, so it is made again whenever another
    // item turns hot.
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&tme);
  }
}

void CKTListBox::OnMouseLeave() { OnMouseMove(0, CPoint(-1, -1)); }

void CKTListBox::OnSetFocus(CWnd* pOldWnd) {
  CListBox::OnSetFocus(pOldWnd);
  // In the image look the selected item's picture depends on the focus, and no focus rectangle is
  // drawn there, so a change of focus needs a repaint.
  if (m_nListStyle == ktListStyleImage) Invalidate(FALSE);
}

void CKTListBox::OnKillFocus(CWnd* pNewWnd) {
  CListBox::OnKillFocus(pNewWnd);
  if (m_nListStyle == ktListStyleImage) Invalidate(FALSE);
}

void CKTListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const CRect rcItem = lpDIS->rcItem;
  // An empty list that has the focus asks for item -1, which has no text to draw. A pure focus
  // change also skips this block and only reaches the rectangle at the end.
  if ((int)lpDIS->itemID != -1 && (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
    const BOOL bEnabled = IsWindowEnabled();
    const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const BOOL bHot = (int)lpDIS->itemID == m_nHotItem;
    COLORREF clrBack = GetBackColor();
    COLORREF clrText = ToolkitColor(bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    CRect rcFill = rcItem;
    CRect rcText = rcItem;
    rcText.DeflateRect(m_nTextIndent, 0);
    if (bSelected) {
      clrBack = ToolkitColor(bEnabled ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT);
      clrText = ToolkitColor(COLOR_HIGHLIGHTTEXT);
    }
    if (m_nListStyle == ktListStyleFlat && bSelected && bEnabled) {
      clrText = ToolkitColor(kFlatSelectionText);
      clrBack = ToolkitColor(kFlatSelectionBack);
      pDC->Draw3dRect(rcFill, ToolkitColor(kFlatSelectionFrame), ToolkitColor(kFlatSelectionFrame));
      // The fill shrinks by one pixel on each side so as not to cover the frame just drawn: an
      // item of 100 by 18 is filled over 98 by 16.
      rcFill.DeflateRect(1, 1);
    }
    if (m_nListStyle == ktListStyleImage) {
      // Only an enabled item that is selected or hot needs the image. If it cannot be loaded, the
      // item keeps the plain colours chosen above.
      CKTResourceImage* pImage =
          (bSelected || bHot) && bEnabled ? GetResourceImages()->LoadImage("LISTBOX") : nullptr;
      if (pImage) {
        // Hot wins over focus: a selected item under the mouse takes state 2 even when the list
        // has the focus, and an unselected hot one takes state 0.
        const int nState = !bSelected                  ? kImageStateHot
                           : bHot                      ? kImageStateSelectedHot
                           : ::GetFocus() == m_hWnd    ? kImageStateFocused
                                                       : kImageStateSelected;
        pImage->DrawImage(pDC, rcFill, pImage->GetSource(nState, kImageStates),
                          CRect(kImageMargin, kImageMargin, kImageMargin, kImageMargin));
        // Marks the background as done; filling it below would paint over the image.
        clrBack = (COLORREF)-1;
      }
      pDC->SetBkMode(TRANSPARENT);
      // Without a colour from the images the text keeps the one above.
      const COLORREF clrImageText = GetResourceImages()->GetImageColor("LISTBOX", "NormalText");
      if (clrImageText != (COLORREF)-1) clrText = clrImageText;
    }
    if (clrBack != (COLORREF)-1) pDC->SetBkColor(clrBack);
    pDC->SetTextColor(clrText);
    if (clrBack != (COLORREF)-1) pDC->FillSolidRect(rcFill, clrBack);
    CString strText;
    GetText((int)lpDIS->itemID, strText);
    pDC->DrawText(strText, rcText, kItemTextFormat);
  }
  // DrawFocusRect inverts pixels, so a second call at the same place removes the rectangle. It
  // therefore runs once for each focus change, whether gained or lost.
  if ((lpDIS->itemAction & ODA_FOCUS) && m_nListStyle != ktListStyleImage) pDC->DrawFocusRect(rcItem);
}
