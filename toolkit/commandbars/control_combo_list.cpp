// The combo box's drop-down: the popup-bar shape every combo-style
// drop-down shares, and the list whose window is a list box.
//
// The list's window is created with the combo and lives as long as the
// list: it is shown only between Popup and the end of tracking, hidden
// otherwise. Owner-drawn lists are made children of the site first, so that
// measuring reaches them, then turned into owned popups.
#include <algorithm>

#include "platform/controls/listbox.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/exchange_section.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/themes/paint_manager.h"

// Runs a Windows list box as a popup bar on behalf of a combo box. Popup ties the bar to its
// combo, makes sure the window exists, starts tracking, then measures and shows the list; ending
// the tracking hides the window and drops the tie. Keys and the pointer move the list box's own
// selection, and OnListSelectionMoved carries it to the combo's field, with OnExecute following
// when an entry is chosen. The entries live only in the list box window, so loading and copying
// create that window before they add anything.
KT_IMPLEMENT_SERIAL(CKTControlComboBoxPopupBar, CKTPopupBar)
KT_IMPLEMENT_SERIAL(CKTControlComboBoxList, CKTControlComboBoxPopupBar)

namespace {

// The list box's window: a client-edged tool window.
constexpr DWORD kListExStyle = WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE;
constexpr DWORD kChildListStyle = WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | LBS_NOTIFY;
constexpr DWORD kPopupListStyle = WS_POPUP | WS_CLIPCHILDREN | WS_VSCROLL;
constexpr DWORD kOwnerDrawStyles = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE;
// Masked out when the window is created; m_dwListStyle itself keeps the bit.
constexpr DWORD kStyleBitNotTaken = 0x00400000;
const CRect kInitialListRect(0, 0, 0, 50);
// Rows of per-entry icons are this much taller than the icon.
constexpr int kIconRowExtra = 4;
// The list's height beyond its rows.
constexpr int kListFrameHeight = 4;
// The frame colour of the open list (palette).
constexpr int kListFrameColor = 43;
constexpr UINT kRightToLeftStyles = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;

}  // namespace

// ---- The shared shape

CKTControlComboBoxPopupBar::CKTControlComboBoxPopupBar() {
  m_bMouseLockExempt = TRUE;  // a focused combo locks the mouse manager
  m_bHideCaret = FALSE;       // the combo's edit keeps its caret
}

// Null when no control opened the bar or when the opener is not a combo box. For the list that is
// also the state between two popups, so callers must test the answer.
CKTControlComboBox* CKTControlComboBoxPopupBar::GetComboBox() const {
  return m_pControlPopup ? DYNAMIC_DOWNCAST(CKTControlComboBox, m_pControlPopup) : nullptr;
}

// With an edit window, only Page Up, Page Down, Up and Down without Alt go to the bar; FALSE
// leaves the rest, letters and Left or Right included, for the edit. Without one, the bar gets
// everything except Alt+Up, Alt+Down and plain F4.
BOOL CKTControlComboBoxPopupBar::ProcessHookKeyDown(CKTControlComboBox* pComboBox, UINT nChar, LPARAM lParam) {
  const BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
  if (pComboBox && pComboBox->HasEditCtrl()) {
    if (bAlt) return FALSE;
    if (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_UP && nChar != VK_DOWN) return FALSE;
  } else if (((nChar == VK_UP || nChar == VK_DOWN) && bAlt) || (nChar == VK_F4 && !bAlt)) {
    return FALSE;
  }
  return CKTPopupBar::OnKeyboardHookKeyDown(nChar, lParam) != 0;
}

int CKTControlComboBoxPopupBar::OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) {
  CKTControlComboBox* pComboBox = GetComboBox();
  if (!pComboBox) return CKTPopupBar::OnKeyboardHookKeyDown(nChar, lParam);
  // While the combo has the focus, 0 leaves Escape to it, since the combo keeps the text and
  // selection to restore. Without the focus, the popup bar handles the key.
  if (nChar == VK_ESCAPE) return pComboBox->IsFocused() ? 0 : CKTPopupBar::OnKeyboardHookKeyDown(nChar, lParam);
  if (nChar == VK_TAB) return 0;
  return ProcessHookKeyDown(pComboBox, nChar, lParam);
}

CKTCommandBar* CKTControlComboBoxPopupBar::Clone(BOOL bRecursive) {
  // Creating through the runtime class gives a derived bar a clone of its own class, and the
  // virtual Copy then fills it. The caller receives the new object.
  CKTCommandBar* pClone = static_cast<CKTCommandBar*>(GetRuntimeClass()->CreateObject());
  pClone->Copy(this, bRecursive);
  return pClone;
}

// ---- The list

BEGIN_MESSAGE_MAP(CKTControlComboBoxList, CKTControlComboBoxPopupBar)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_NCPAINT()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CKTControlComboBoxList::CKTControlComboBoxList() {
  m_bHideCaret = FALSE;
  m_nPosition = ktBarListBox;
}

// Can be called repeatedly: an existing window is kept along with its entries.
BOOL CKTControlComboBoxList::Create() { return m_hWnd ? TRUE : CreateListBox(); }

BOOL CKTControlComboBoxList::CreateListBox() {
  if (m_hWnd) return TRUE;
  const DWORD dwStyle = m_dwListStyle & ~kStyleBitNotTaken;
  CKTCommandBars* pCommandBars = GetCommandBars();
  CWnd* pSite = pCommandBars ? pCommandBars->GetSite() : nullptr;
  BOOL bCreated = FALSE;
  // The child route needs a site window as parent and an owner-draw style. Otherwise the list
  // starts directly as a popup without an owner.
  if (pSite && pSite->GetSafeHwnd() && (dwStyle & kOwnerDrawStyles)) {
    bCreated = CreateEx(kListExStyle, "LISTBOX", "", dwStyle | kChildListStyle, kInitialListRect, pSite, 0);
    if (bCreated) {
      ::SetParent(m_hWnd, nullptr);
      // SetParent does not change the style bits, so they are switched by hand. This must come
      // before the next call, because GWLP_HWNDPARENT sets an owner only for a window that is no
      // longer a child.
      ModifyStyle(WS_CHILD, WS_POPUP);
      ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pSite->m_hWnd));
    }
  } else {
    bCreated = CreateEx(kListExStyle, "LISTBOX", "", dwStyle | kPopupListStyle, kInitialListRect, nullptr, 0);
  }
  if (!bCreated) return FALSE;
  CKTImageManager* pImages = pCommandBars ? GetImageManager() : nullptr;
  // -1 stands for no list icon, and without command bars there is no image manager to ask; in both
  // cases the row height stays as it was.
  if (pImages && m_nListIconId != -1) {
    if (CKTImageManagerIcon* pIcon = pImages->GetImage(static_cast<UINT>(m_nListIconId)))
      SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(-1), pIcon->GetHeight() + kIconRowExtra);
  }
  return TRUE;
}

int CKTControlComboBoxList::GetCount() const {
  return m_hWnd ? static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)) : 0;
}

int CKTControlComboBoxList::GetCurSel() const {
  return m_hWnd ? static_cast<int>(::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0)) : -1;
}

// Matches the beginning of an entry, without regard to case. The search starts after nStartAfter
// and wraps round; -1 searches from the top. No match and no window both answer -1.
int CKTControlComboBoxList::FindString(int nStartAfter, LPCTSTR lpszText) const {
  if (!m_hWnd) return -1;
  return static_cast<int>(::SendMessageA(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter),
                                         reinterpret_cast<LPARAM>(lpszText)));
}

// Like FindString, but the whole entry must match: "Ari" finds "Arial" there and not here.
int CKTControlComboBoxList::FindStringExact(int nStartAfter, LPCTSTR lpszText) const {
  if (!m_hWnd) return -1;
  return static_cast<int>(::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nStartAfter),
                                         reinterpret_cast<LPARAM>(lpszText)));
}

int CKTControlComboBoxList::SetTopIndex(int nIndex) {
  return m_hWnd ? static_cast<int>(::SendMessageA(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0)) : -1;
}

// -1 clears the selection. The list box sends no notification for a selection set by message, so a
// caller that wants the field to follow must call the combo's OnListSelectionMoved itself.
void CKTControlComboBoxList::SetCurSel(int nIndex) {
  if (m_hWnd) ::SendMessageA(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
}

void CKTControlComboBoxList::GetText(int nIndex, CString& strText) const {
  strText.Empty();
  if (!m_hWnd) return;
  const int nLength = static_cast<int>(::SendMessageA(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0));
  // An invalid index gives -1 (LB_ERR) and an empty entry gives 0; both leave strText empty. The
  // length excludes the terminating null, hence the extra character in the buffer.
  if (nLength <= 0) return;
  ::SendMessageA(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex),
                 reinterpret_cast<LPARAM>(strText.GetBuffer(nLength + 1)));
  strText.ReleaseBuffer();
}

int CKTControlComboBoxList::GetVisibleRows() const {
  CKTControlComboBox* pComboBox = GetComboBox();
  const int nMost = pComboBox ? pComboBox->GetDropDownItemCount() : 12;
  // Limited by the combo's item count but never below one row: with a limit of 12, 30 entries give
  // 12 rows, 5 give 5, and an empty list still opens one row high.
  return std::max(1, std::min(nMost, GetCount()));
}

// The height of the first row stands for all rows. With 16-pixel rows and 5 entries the height is
// 16 * 5 + 4 = 84. The width is the fixed one if set, else that of the combo's rectangle, else 0.
CSize CKTControlComboBoxList::GetDropDownSize() const {
  const int nItemHeight = m_hWnd ? static_cast<int>(::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, 0, 0)) : 0;
  CKTControlComboBox* pComboBox = GetComboBox();
  const int nWidth = m_nFixedWidth > 0 ? m_nFixedWidth : pComboBox ? pComboBox->GetRect().Width() : 0;
  return CSize(nWidth, nItemHeight * GetVisibleRows() + kListFrameHeight);
}

BOOL CKTControlComboBoxList::Popup(CKTControlPopup* pControlPopup, BOOL) {
  CKTSelfReference hold(this);
  // Set before anything else, because GetComboBox depends on it, and through it the measuring, the
  // row limit and the notifications below.
  m_pControlPopup = pControlPopup;
  if (!Create()) return FALSE;
  // A plain list box takes its row height from its font, so the font has to be set before
  // GetDropDownSize reads that height.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetPaintManager()->GetIconFont()->GetSafeHandle()), TRUE);
  CWnd* pOwnerSite = GetOwnerSite();
  // The site hears of the popup before the list is measured, so entries it adds or removes in
  // answer are counted in the size.
  if (pOwnerSite && pOwnerSite->GetSafeHwnd())
    pOwnerSite->SendMessage(WM_KT_POPUPBARSHOWING, 0, reinterpret_cast<LPARAM>(this));
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && pCommandBars->IsLayoutRTL())
    ModifyStyleEx(WS_EX_LAYOUTRTL, kRightToLeftStyles);
  else
    ModifyStyleEx(kRightToLeftStyles, 0);
  // Tracking starts before the size is taken as well: it sends CBN_DROPDOWN, and a handler that
  // fills the list at that point still gets a window of the right height.
  SetTrackingMode(TRUE, FALSE, FALSE);
  UpdatePopupDirection();
  const CSize size = GetDropDownSize();
  const CRect rc = FitPopupRect(m_ptPopup, size);
  // Shown without activation, so the focus stays where it was and the user can go on typing in the
  // edit.
  SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  EnableWindow(TRUE);
  return TRUE;
}

BOOL CKTControlComboBoxList::SetTrackingMode(int bMode, BOOL bSelection, BOOL bKeyboard) {
  CKTSelfReference hold(this);
  // The list keeps its window: the popup bar's own ending would destroy it.
  if (!CKTCommandBar::SetTrackingMode(bMode, bSelection, bKeyboard)) return FALSE;
  CKTControlComboBox* pComboBox = GetComboBox();
  CKTMouseManager* pMouseManager = CKTCommandBars::GetMouseManager(GetCommandBars());
  // The lock taken here is released in the closing branch, so each start needs its matching end.
  // The selection is matched to the field before CBN_DROPDOWN, so a handler finds the list already
  // on the right entry.
  if (bMode) {
    pMouseManager->LockMouseMove();
    if (pComboBox) {
      pComboBox->UpdateListSelection();
      pComboBox->NotifyCode(CBN_DROPDOWN);
    }
  } else {
    if (pComboBox) pComboBox->NotifyCode(CBN_CLOSEUP);
    pMouseManager->UnlockMouseMove();
    if (m_hWnd) ShowWindow(SW_HIDE);
    if (CKTCommandBar* pParent = GetParentCommandBar()) pParent->SetPopupControl(-1, FALSE);
    // From here GetComboBox answers null, so clicks and item drawing reach no combo until the next
    // Popup sets it again.
    m_pControlPopup = nullptr;
  }
  return TRUE;
}

int CKTControlComboBoxList::OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) {
  CKTControlComboBox* pComboBox = GetComboBox();
  if (!pComboBox) return CKTPopupBar::OnKeyboardHookKeyDown(nChar, lParam);
  CKTControlComboBoxEditCtrl* pEdit = pComboBox->GetEditCtrl();
  // During an input-method composition, Escape, Tab and Return belong to the composition. This
  // test must come before those keys are handled, or Return would execute the combo in the middle
  // of a word; ProcessHookKeyDown answers FALSE for all three when there is an edit.
  if (pEdit && pEdit->IsImeComposing()) return ProcessHookKeyDown(pComboBox, nChar, lParam);
  if (nChar == VK_ESCAPE) return pComboBox->IsFocused() ? 0 : CKTPopupBar::OnKeyboardHookKeyDown(nChar, lParam);
  if (nChar == VK_TAB) return 0;
  if (nChar == VK_RETURN) {
    pComboBox->OnExecute();
    return 1;
  }
  return ProcessHookKeyDown(pComboBox, nChar, lParam);
}

// Lets the list box handle the key, then compares the selection before and after to decide whether
// the combo must be told. TRUE means the key was taken, even if nothing moved.
BOOL CKTControlComboBoxList::ProcessHookKeyDown(CKTControlComboBox* pComboBox, UINT nChar, LPARAM lParam) {
  if (!m_hWnd || !pComboBox) return FALSE;
  CKTSelfReference hold(this);
  const int nBefore = GetCurSel();
  const BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
  if (pComboBox->HasEditCtrl()) {
    if (bAlt) return FALSE;
    if (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_UP && nChar != VK_DOWN) return FALSE;
    // Goes straight to the list box's own procedure, so the list moves although the focus is in
    // the edit.
    DefWindowProc(WM_KEYDOWN, nChar, lParam);
  } else {
    if (((nChar == VK_UP || nChar == VK_DOWN) && bAlt) || (nChar == VK_F4 && !bAlt)) return FALSE;
    MSG msg{m_hWnd, WM_KEYDOWN, nChar, lParam, 0, {}};
    ::IsDialogMessageA(m_hWnd, &msg);
    MSG chr;
    // IsDialogMessage translates the key, which posts a WM_CHAR for a character. Taking it from
    // the queue at once lets the list box's type-to-find move the selection before the comparison
    // below; left in the queue, it would move the selection without the combo hearing of it.
    if (::PeekMessageA(&chr, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE)) DefWindowProc(WM_CHAR, chr.wParam, chr.lParam);
  }
  // For example, Down on the last entry: the key is used up, but no CBN_SELCHANGE goes out.
  if (GetCurSel() == nBefore) return TRUE;
  // The notification runs the site's code, which may let go of the combo; the reference keeps it
  // alive until the call returns.
  CKTSelfReference holdCombo(pComboBox);
  pComboBox->OnListSelectionMoved();
  return TRUE;
}

// ---- Mouse

int CKTControlComboBoxList::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam,
                                          LRESULT& lResult) {
  // Taken only while the list is visible; a hidden list still has its window and must not use up
  // the wheel.
  if (!hWnd && nMessage == WM_MOUSEWHEEL && m_hWnd && IsWindowVisible()) {
    DefWindowProc(WM_MOUSEWHEEL, wParam, lParam);
    return 1;
  }
  return CKTControlComboBoxPopupBar::OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
}

// The selection follows the pointer, but the combo is not told: the field changes only on the
// button's release. Comparing with the current selection first avoids setting it again on every
// move within a row.
void CKTControlComboBoxList::OnMouseMove(UINT nFlags, CPoint point) {
  CRect rcClient;
  GetClientRect(&rcClient);
  if (rcClient.PtInRect(point)) {
    const DWORD dwHit = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
    const int nItem = static_cast<int>(LOWORD(dwHit));
    // The low word is the row's index; a nonzero high word means the point lies outside the client
    // area.
    if (HIWORD(dwHit) == 0 && nItem != GetCurSel()) SetCurSel(nItem);
  }
  CKTControlComboBoxPopupBar::OnMouseMove(nFlags, point);
}

// Left empty on purpose of behaviour: the list box's own handling would take the focus and the
// mouse capture. The choice is made on release.
void CKTControlComboBoxList::OnLButtonDown(UINT, CPoint) {}

// The field must take the entry before OnExecute, so that the command runs with the new selection.
// The reference covers both calls, since either may run site code.
void CKTControlComboBoxList::OnLButtonUp(UINT, CPoint) {
  CKTControlComboBox* pComboBox = GetComboBox();
  if (!pComboBox) return;
  CKTSelfReference hold(pComboBox);
  pComboBox->OnListSelectionMoved();
  pComboBox->OnExecute();
}

// The click still arrives, but the list does not become the active window and the edit keeps the
// focus.
int CKTControlComboBoxList::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

// ---- Painting

void CKTControlComboBoxList::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  CRect rcClient;
  GetClientRect(&rcClient);
  pDC->FillSolidRect(rcClient, ::GetSysColor(COLOR_WINDOW));
  (void)rcClipBox;
  // An owner-drawn list asks its owner row by row; a plain one has its rows
  // drawn here the same way, so that the selected row takes the paint
  // theme's selection and not the list box's own highlight.
  CKTControlComboBox* pComboBox = GetComboBox();
  if (!pComboBox || (GetStyle() & kOwnerDrawStyles)) {
    // The list box paints into the device context passed in wParam, so its output lands in the
    // same buffer as the background above.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), 0);
    return;
  }
  DrawRows(pDC, pComboBox, rcClient);
}

void CKTControlComboBoxList::DrawRows(CDC* pDC, CKTControlComboBox* pComboBox, CRect rcClient) {
  const int nCount = GetCount();
  const int nSelected = GetCurSel();
  // Starts at the first row scrolled into view and stops at the first one below the client area.
  // With top row 10, 16-pixel rows and a client height of 192, rows 10 to 21 are drawn; row 22
  // would start at 192.
  for (int i = std::max(0, static_cast<int>(SendMessage(LB_GETTOPINDEX))); i < nCount; ++i) {
    CRect rcItem;
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rcItem)) == LB_ERR)
      break;
    if (rcItem.top >= rcClient.bottom) break;
    // Filled in as Windows does for an owner-drawn row, so the combo's DrawItem serves both kinds
    // of list.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = i == nSelected ? ODS_SELECTED : 0;
    dis.hwndItem = m_hWnd;
    dis.hDC = pDC->GetSafeHdc();
    dis.rcItem = rcItem;
    dis.itemData = static_cast<ULONG_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(i)));
    pComboBox->DrawItem(&dis);
  }
}

void CKTControlComboBoxList::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  CKTBufferDC buffer(dc.GetSafeHdc(), rcClient);
  DrawCommandBar(&buffer, rcClient);
}

BOOL CKTControlComboBoxList::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

void CKTControlComboBoxList::OnNcPaint() {
  // The default painting comes first, as it draws the scroll bar and the client edge; the two
  // one-pixel rings below then go over the edge.
  Default();
  CWindowDC dc(this);
  CRect rc;
  GetWindowRect(&rc);
  // A window device context has its origin at the window's corner, so the screen rectangle is
  // moved to 0, 0.
  rc.OffsetRect(-rc.TopLeft());
  const COLORREF clrFrame = GetPaintManager()->GetPaletteColor(kListFrameColor);
  dc.Draw3dRect(rc, clrFrame, clrFrame);
  rc.DeflateRect(1, 1);
  dc.Draw3dRect(rc, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOW));
}

void CKTControlComboBoxList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (CKTControlComboBox* pComboBox = GetComboBox()) pComboBox->DrawItem(lpDrawItemStruct);
}

void CKTControlComboBoxList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (CKTControlComboBox* pComboBox = GetComboBox()) pComboBox->MeasureItem(lpMeasureItemStruct);
}

// ---- Persistence and copies

void CKTControlComboBoxList::DoPropExchange(CKTPropExchange* pPX) {
  CKTControlComboBoxPopupBar::DoPropExchange(pPX);
  const UINT nSchema = pPX->GetSchema();
  // Stored only from schema 24 on, and the entries' data from schema 37 on. Loading and saving
  // must use the same limits, or older states would be read wrongly.
  if (nSchema > 23) PX_Int(pPX, "ListIconId", m_nListIconId, -1);
  KTSectionPtr pSectionHolder(pPX->GetSection("Items"));
  CKTPropExchange* pSection = pSectionHolder.get();
  if (!pSection) return;
  if (pPX->IsLoading()) {
    // The entries need a window to go into. It takes the list style held at this moment, so the
    // style should be set before loading.
    if (!m_hWnd) CreateListBox();
    DWORD nCount = pSection->ReadCount();
    // A count beyond what a list holds is damaged state.
    if (nCount > kKTMaxStoredItems) nCount = 0;
    for (DWORD i = 0; i < nCount && m_hWnd; ++i) {
      CString strKey;
      strKey.Format("Item%u", i);
      CString strItem;
      PX_String(pSection, strKey, strItem, "");
      // A sorted list may insert the entry at another place than i, so the data below is attached
      // at the index returned. A negative index means the entry was not added.
      const LRESULT nIndex = SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strItem)));
      if (nSchema > 36) {
        strKey.Format("ItemData%u", i);
        LONG nData = 0;
        PX_Long(pSection, strKey, nData, 0);
        if (nIndex >= 0) SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), nData);
      }
    }
  } else {
    const DWORD nCount = static_cast<DWORD>(GetCount());
    pSection->WriteCount(nCount);
    for (DWORD i = 0; i < nCount; ++i) {
      CString strKey;
      strKey.Format("Item%u", i);
      CString strItem;
      GetText(static_cast<int>(i), strItem);
      PX_String(pSection, strKey, strItem, "");
      if (nSchema > 36) {
        strKey.Format("ItemData%u", i);
        LONG nData = static_cast<LONG>(SendMessage(LB_GETITEMDATA, i, 0));
        PX_Long(pSection, strKey, nData, 0);
      }
    }
  }
}

// Takes over the settings, then appends the source's entries to those already here without
// clearing them. A bar of another class gives only what the base copies.
void CKTControlComboBoxList::Copy(CKTCommandBar* pCommandBar, BOOL bRecursive) {
  CKTControlComboBoxPopupBar::Copy(pCommandBar, bRecursive);
  CKTControlComboBoxList* pSource = DYNAMIC_DOWNCAST(CKTControlComboBoxList, pCommandBar);
  if (!pSource) return;
  m_nListIconId = pSource->m_nListIconId;
  m_dwListStyle = pSource->m_dwListStyle;
  m_nFixedWidth = pSource->m_nFixedWidth;
  // Must follow the style assignment, because the window takes its style on creation; an existing
  // window keeps the one it has.
  if (!m_hWnd) CreateListBox();
  if (!m_hWnd) return;
  for (int i = 0; i < pSource->GetCount(); ++i) {
    CString strItem;
    pSource->GetText(i, strItem);
    const LRESULT nIndex = SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strItem)));
    // The value is copied as it stands, so if it is a pointer, both lists refer to the same
    // object.
    if (nIndex >= 0) SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), ::SendMessageA(pSource->m_hWnd, LB_GETITEMDATA, i, 0));
  }
}

CKTCommandBar* CKTControlComboBoxList::Clone(BOOL bRecursive) {
  CKTCommandBar* pClone = static_cast<CKTCommandBar*>(GetRuntimeClass()->CreateObject());
  pClone->Copy(this, bRecursive);
  return pClone;
}
