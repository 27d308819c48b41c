// The common control wrappers: creation and the members that fill records.
#include "platform/afx/afx_ctrl_common.h"

#include "platform/afx/afx_ctrl_bars.h"
#include "platform/afx/afx_ctrl_std.h"

// Creates the common control windows and carries out the members whose messages need a record
// filled in or a packed reply taken apart. Creation goes through CreateCommon, which registers the
// window class before CWnd makes the window. Data mostly travels in a zeroed structure on the
// stack: it is filled from the arguments, handed over by SendMessage and read back before the
// member returns. Dates pass through ToSystemTime and the range helpers shared by the picker and
// the calendar. Draw requests pass through OwnerDrawChildNotify to a virtual DrawItem. The
// controls hold the state, so nothing is cached between calls.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

namespace {

// The common controls register their classes on first use.
BOOL CreateCommon(CWnd* pWnd, DWORD icc, LPCSTR lpszClass, DWORD dwExStyle, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID) {
  // Creation fails for a class name that Windows does not know, so the family named by icc has to
  // be registered before the window is made. Repeating the call for a registered family does no
  // harm, which is why it can run on each creation.
  INITCOMMONCONTROLSEX init = {sizeof(INITCOMMONCONTROLSEX), icc};
  ::InitCommonControlsEx(&init);
  // The qualified name skips virtual dispatch, so creation goes straight to CWnd even if the class
  // of pWnd overrides CreateEx. No style bits are added here: the caller's dwStyle has to bring
  // WS_CHILD, WS_VISIBLE and the control's own styles.
  return pWnd->CWnd::CreateEx(dwExStyle, lpszClass, nullptr, dwStyle, rect, pParentWnd, nID);
}

bool ToSystemTime(const COleDateTime& t, SYSTEMTIME* st) {
  // The status is tested first, so a null or invalid date is refused before a conversion is tried.
  // After false, st must not be used.
  return t.GetStatus() == COleDateTime::valid && t.GetAsSystemTime(*st);
}
// Gives CTime the same call form as COleDateTime, so that the SetRangeMsg template compiles for
// both.
bool ToSystemTime(const CTime& t, SYSTEMTIME* st) { return t.GetAsSystemTime(*st) != FALSE; }

// Shared body of the OnChildNotify overrides. draw is a plain function pointer, so the lambdas
// passed in capture nothing and get the object through pWnd. Their static_cast down from CWnd
// holds because an override passes its own this.
BOOL OwnerDrawChildNotify(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult,
                          void (*draw)(CWnd*, LPDRAWITEMSTRUCT)) {
  // An unqualified call would dispatch back to the override that called here and recurse without
  // end.
  if (message != WM_DRAWITEM) return pWnd->CWnd::OnChildNotify(message, wParam, lParam, pResult);
  draw(pWnd, reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  // Both the message result and the return value report the drawing as handled. pResult may be
  // null.
  if (pResult) *pResult = TRUE;
  return TRUE;
}

}  // namespace

// ---- CListCtrl ----

CListCtrl::~CListCtrl() { DestroyWindow(); }

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The extended style is 0 here. A caller who wants one, such as WS_EX_CLIENTEDGE, uses CreateEx.
  return CreateCommon(this, ICC_LISTVIEW_CLASSES, WC_LISTVIEWA, 0, dwStyle, rect, pParentWnd, nID);
}
BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateCommon(this, ICC_LISTVIEW_CLASSES, WC_LISTVIEWA, dwExStyle, dwStyle, rect, pParentWnd, nID);
}

// Returns the list that was in place before for the same nImageListType. It is not freed here, so
// whoever owned it still does. A null pImageList sends a null handle, which takes the image list
// away from the control.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  return CImageList::FromHandle((HIMAGELIST)SendMessage(LVM_SETIMAGELIST, nImageListType,
                                                        (LPARAM)(pImageList ? pImageList->GetSafeHandle() : nullptr)));
}

// nMask decides which of the other arguments the control reads, so the rest can be 0 or null.
// SetItemData, for example, passes LVIF_PARAM and its null text has no effect. In a state change,
// bits outside nStateMask stay as they are.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  LVITEM lvi{};
  lvi.mask = nMask;
  lvi.iItem = nItem;
  lvi.iSubItem = nSubItem;
  lvi.stateMask = nStateMask;
  lvi.state = nState;
  // The same structure is used for reading and writing, so its text pointer is not const. The cast
  // is sound here because LVM_SETITEM reads the text and does not write to it.
  lvi.pszText = const_cast<LPSTR>(lpszItem);
  lvi.iImage = nImage;
  lvi.lParam = lParam;
  return (BOOL)SendMessage(LVM_SETITEM, 0, (LPARAM)&lvi);
}

// A POSITION is the item index plus one. Index 0 becomes 1, and the -1 of an empty search becomes
// 0, a null position, so the usual test for null ends a loop.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  return reinterpret_cast<POSITION>((INT_PTR)(1 + GetNextItem(-1, LVNI_SELECTED)));
}

// Returns the item that pos stands for and moves pos to the next one. With items 0 and 3 selected,
// pos starts as 1. The first call returns 0 and sets pos to 4, the second returns 3 and sets pos
// to null. Do not call it with a null pos: that decodes to -1 and starts the search again from the
// top.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int nOldPos = (int)reinterpret_cast<INT_PTR>(pos) - 1;
  // The next item is looked up before the caller acts on the returned one. Deselecting the
  // returned item therefore does not break the walk, but deleting it shifts the later indexes and
  // leaves pos stale.
  pos = reinterpret_cast<POSITION>((INT_PTR)(1 + GetNextItem(nOldPos, LVNI_SELECTED)));
  return nOldPos;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  // The message takes the part to measure, such as the icon or the label, from the left member of
  // the rectangle it then fills. The code must be stored before the send, and lpRect must not be
  // null.
  lpRect->left = (LONG)nCode;
  return (BOOL)SendMessage(LVM_GETITEMRECT, nItem, (LPARAM)lpRect);
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
  RECT rc{};
  // Two inputs travel in the output rectangle: the column index in top and the part to measure in
  // left.
  rc.top = iSubItem;
  rc.left = nArea;
  BOOL b = (BOOL)SendMessage(LVM_GETSUBITEMRECT, iItem, (LPARAM)&rc);
  // The copy is made even on failure, when rc may still hold the two inputs and not a rectangle.
  // Check the result before using ref.
  ref = rc;
  return b;
}

// The edit box exists only while a label is being edited, so fetch it when needed and do not keep
// the pointer. The cast relabels the CWnd from FromHandle without a check of its dynamic type.
CEdit* CListCtrl::GetEditControl() const {
  return reinterpret_cast<CEdit*>(CWnd::FromHandle((HWND)SendMessage(LVM_GETEDITCONTROL)));
}

// piArray must have room for iCount entries. A negative iCount, the default, asks for all columns:
// the count then comes from the header, and a list without one gives FALSE. The caller must have
// sized the array by that same count.
BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) {
  if (iCount < 0) {
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    if (!pHeader) return FALSE;
    iCount = pHeader->GetItemCount();
  }
  return (BOOL)SendMessage(LVM_GETCOLUMNORDERARRAY, iCount, (LPARAM)piArray);
}

// The item index goes in wParam and the message deals with state alone, so neither iItem nor mask
// is filled in. An index of -1 applies the change to all items. State 0 with mask LVIS_SELECTED
// clears the selection and leaves the focus as it was.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM lvi{};
  lvi.stateMask = nMask;
  lvi.state = nState;
  return (BOOL)SendMessage(LVM_SETITEMSTATE, nItem, (LPARAM)&lvi);
}

// The message reports how many characters it copied, not how long the text is, so a full buffer
// may mean a cut text. The buffer is doubled until the answer leaves room to spare.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  LVITEM lvi{};
  lvi.iSubItem = nSubItem;
  CString str;
  // Grow until the text fits.
  for (int nLen = 256;; nLen *= 2) {
    lvi.cchTextMax = nLen;
    lvi.pszText = str.GetBuffer(nLen);
    int nRes = (int)SendMessage(LVM_GETITEMTEXT, nItem, (LPARAM)&lvi);
    // A text of 255 characters fills the 256-byte buffer and cannot be told from a longer one that
    // was cut. It is read again with 512 bytes, where 255 is below 511 and the loop ends. At
    // 1048576 bytes the loop stops regardless and keeps what fitted.
    if (nRes < nLen - 1 || nLen >= 1 << 20) {
      str.ReleaseBuffer(nRes > 0 ? nRes : 0);
      break;
    }
    // Sets the string to empty before the next round, as the partial text is read again from its
    // start.
    str.ReleaseBuffer(0);
  }
  return str;
}

// nLen is the size of the buffer with its terminator. Longer text is cut, so a result of nLen - 1
// may mean that some is missing; the CString overload grows its buffer instead.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
  LVITEM lvi{};
  lvi.iSubItem = nSubItem;
  lvi.cchTextMax = nLen;
  lvi.pszText = lpszText;
  return (int)SendMessage(LVM_GETITEMTEXT, nItem, (LPARAM)&lvi);
}

// The item goes in wParam, and the message reads just the sub-item and the text from the record,
// so no mask is set.
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
  LVITEM lvi{};
  lvi.iSubItem = nSubItem;
  lvi.pszText = const_cast<LPSTR>(lpszText);
  return (BOOL)SendMessage(LVM_SETITEMTEXT, nItem, (LPARAM)&lvi);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  // Sub-item 0 is used because the data value belongs to the row, not to a column.
  return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, (LPARAM)dwData);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM lvi{};
  lvi.iItem = nItem;
  lvi.mask = LVIF_PARAM;
  // A result of 0 means a stored 0 or a failed query. A caller who must tell them apart calls
  // GetItem and tests its result.
  return GetItem(&lvi) ? (DWORD_PTR)lvi.lParam : 0;
}

// GetColumnOrderArray depends on a null result here to notice that there is no header to ask for a
// count.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  return reinterpret_cast<CHeaderCtrl*>(CWnd::FromHandle((HWND)SendMessage(LVM_GETHEADER)));
}

CToolTipCtrl* CListCtrl::GetToolTips() const {
  return reinterpret_cast<CToolTipCtrl*>(CWnd::FromHandle((HWND)SendMessage(LVM_GETTOOLTIPS)));
}

// The return value is the tooltip control that was in use before, looked up by its handle.
CToolTipCtrl* CListCtrl::SetToolTips(CToolTipCtrl* pTip) {
  return reinterpret_cast<CToolTipCtrl*>(
      CWnd::FromHandle((HWND)SendMessage(LVM_SETTOOLTIPS, (WPARAM)platform::AfxHwndOf(pTip))));
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
  return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
// The row goes in at nItem, or at the end if nItem is past it; a list with a sort style picks its
// own place. Use the returned index from then on, as it may differ from nItem, and -1 means
// failure. The sub-item stays 0: the other columns are filled afterwards with SetItemText.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
  LVITEM item{};
  item.mask = nMask;
  item.iItem = nItem;
  item.state = nState;
  item.stateMask = nStateMask;
  item.pszText = const_cast<LPSTR>(lpszItem);
  item.iImage = nImage;
  item.lParam = lParam;
  return InsertItem(&item);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO hti{};
  hti.pt = pt;
  int nRes = (int)SendMessage(LVM_HITTEST, 0, (LPARAM)&hti);
  // The flags are written even when the result is -1, since they tell where the point lies when it
  // misses the items. pt is in client coordinates.
  if (pFlags) *pFlags = hti.flags;
  return nRes;
}

CEdit* CListCtrl::EditLabel(int nItem) {
  return reinterpret_cast<CEdit*>(CWnd::FromHandle((HWND)SendMessage(LVM_EDITLABEL, nItem)));
}

// For nWidth and nSubItem, -1 means not given: the mask bit is left out, and the control does not
// read the field. Width 0 is a real value and is sent.
int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = const_cast<LPSTR>(lpszColumnHeading);
  column.fmt = nFormat;
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &column);
}

CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint) {
  HIMAGELIST hImageList = (HIMAGELIST)SendMessage(LVM_CREATEDRAGIMAGE, nItem, (LPARAM)lpPoint);
  if (!hImageList) return nullptr;
  // The message creates a new image list that belongs to the caller, so it is attached to a heap
  // object and not looked up with FromHandle. The caller deletes the object. A null handle returns
  // early, so no empty wrapper is handed out.
  auto* pImageList = new CImageList;
  pImageList->Attach(hImageList);
  return pImageList;  // the caller owns it
}

// Does nothing, so a list that is not owner-drawn needs no override. An owner-drawn one puts its
// painting in a derived class.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // DrawItem is virtual, so the call inside the lambda reaches the override of a derived class.
  return OwnerDrawChildNotify(this, message, wParam, lParam, pResult,
                              [](CWnd* p, LPDRAWITEMSTRUCT d) { static_cast<CListCtrl*>(p)->DrawItem(d); });
}

// ---- CTreeCtrl ----

CTreeCtrl::~CTreeCtrl() { DestroyWindow(); }

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateCommon(this, ICC_TREEVIEW_CLASSES, WC_TREEVIEWA, 0, dwStyle, rect, pParentWnd, nID);
}

// The message reads the item handle from the first bytes of the rectangle that it then fills, so
// lpRect must not be null. On a 64-bit build the handle covers left and top. After a FALSE result
// the rectangle may still hold the handle and not coordinates.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
  *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
  return (BOOL)SendMessage(TVM_GETITEMRECT, bTextOnly, (LPARAM)lpRect);
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  return CImageList::FromHandle((HIMAGELIST)SendMessage(TVM_SETIMAGELIST, nImageListType,
                                                        (LPARAM)(pImageList ? pImageList->GetSafeHandle() : nullptr)));
}

// TVM_GETITEM reports success but no length, so the text is measured in the buffer afterwards. The
// doubling and the 1048576-byte limit work as in the list view's version.
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  TVITEM item{};
  item.hItem = hItem;
  item.mask = TVIF_TEXT;
  CString str;
  for (int nLen = 256;; nLen *= 2) {
    item.pszText = str.GetBuffer(nLen);
    item.cchTextMax = nLen;
    SendMessage(TVM_GETITEM, 0, (LPARAM)&item);
    // strnlen bounds the scan to nLen bytes, so a missing terminator cannot lead it past the
    // buffer.
    int nRes = (int)strnlen(item.pszText, (size_t)nLen);
    if (nRes < nLen - 1 || nLen >= 1 << 20) {
      // The control may answer with its own buffer.
      if (item.pszText != str.GetString()) {
        // The text is copied out of the control's own memory up to its terminator, since that
        // memory is not ours to keep. The unused buffer of str is then released empty.
        CString copy(item.pszText);
        str.ReleaseBuffer(0);
        return copy;
      }
      str.ReleaseBuffer(nRes);
      break;
    }
    str.ReleaseBuffer(0);
  }
  return str;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEM item{};
  item.hItem = hItem;
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  BOOL bRes = GetItem(&item);
  // The outputs are written on success alone, so the caller's values survive a failure.
  if (bRes) {
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
  }
  return bRes;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEM item{};
  item.hItem = hItem;
  item.mask = TVIF_PARAM;
  return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}

// The four one-purpose setters in the class are this call with a single kind of mask. Arguments
// that nMask does not name are not read, so they can be 0 or null.
BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  TVITEM item{};
  item.hItem = hItem;
  item.mask = nMask;
  item.pszText = const_cast<LPSTR>(lpszItem);
  item.iImage = nImage;
  item.iSelectedImage = nSelectedImage;
  item.state = nState;
  item.stateMask = nStateMask;
  item.lParam = lParam;
  return (BOOL)SendMessage(TVM_SETITEM, 0, (LPARAM)&item);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TVITEM item{};
  item.hItem = hItem;
  item.mask = TVIF_CHILDREN;
  // The result is not tested because the record starts zeroed: a failed query reads as no
  // children. The count is returned as the control gives it, so compare it with 0 and not with
  // TRUE.
  GetItem(&item);
  return item.cChildren;
}

CEdit* CTreeCtrl::GetEditControl() const {
  return reinterpret_cast<CEdit*>(CWnd::FromHandle((HWND)SendMessage(TVM_GETEDITCONTROL)));
}
CToolTipCtrl* CTreeCtrl::GetToolTips() const {
  return reinterpret_cast<CToolTipCtrl*>(CWnd::FromHandle((HWND)SendMessage(TVM_GETTOOLTIPS)));
}
CToolTipCtrl* CTreeCtrl::SetToolTips(CToolTipCtrl* pWndTip) {
  return reinterpret_cast<CToolTipCtrl*>(
      CWnd::FromHandle((HWND)SendMessage(TVM_SETTOOLTIPS, (WPARAM)platform::AfxHwndOf(pWndTip))));
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  TVINSERTSTRUCT tvis{};
  // The parent and the position sit outside the item part, so they are read whatever nMask says.
  // hInsertAfter is a sibling or a marker such as TVI_FIRST, TVI_LAST or TVI_SORT.
  tvis.hParent = hParent;
  tvis.hInsertAfter = hInsertAfter;
  tvis.item.mask = nMask;
  tvis.item.pszText = const_cast<LPSTR>(lpszItem);
  tvis.item.iImage = nImage;
  tvis.item.iSelectedImage = nSelectedImage;
  tvis.item.state = nState;
  tvis.item.stateMask = nStateMask;
  tvis.item.lParam = lParam;
  return InsertItem(&tvis);
}
HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}
// Both image numbers are named in the mask. Pass the same number twice for an item that should
// look alike when selected.
HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                    hInsertAfter);
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
  return reinterpret_cast<CEdit*>(CWnd::FromHandle((HWND)SendMessage(TVM_EDITLABEL, 0, (LPARAM)hItem)));
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  TVHITTESTINFO hti{};
  hti.pt = pt;
  HTREEITEM h = (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)&hti);
  // A miss returns a null item, and the flags then tell on which side or in which part the point
  // lies.
  if (pFlags) *pFlags = hti.flags;
  return h;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem) {
  HIMAGELIST hImageList = (HIMAGELIST)SendMessage(TVM_CREATEDRAGIMAGE, 0, (LPARAM)hItem);
  if (!hImageList) return nullptr;
  // As with the list view, the image list is new and passes to the caller, who deletes the object.
  auto* pImageList = new CImageList;
  pImageList->Attach(hImageList);
  return pImageList;
}

// ---- CTabCtrl ----

CTabCtrl::~CTabCtrl() { DestroyWindow(); }

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateCommon(this, ICC_TAB_CLASSES, WC_TABCONTROLA, 0, dwStyle, rect, pParentWnd, nID);
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
  return CImageList::FromHandle(
      (HIMAGELIST)SendMessage(TCM_SETIMAGELIST, 0, (LPARAM)(pImageList ? pImageList->GetSafeHandle() : nullptr)));
}

// Width and height share one 32-bit value, 16 bits each, both on the way in and in the reply. A
// size of 80 by 20 is sent as 0x00140050. The result is the size that was in force before.
CSize CTabCtrl::SetItemSize(CSize size) {
  DWORD dw = (DWORD)SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
  return CSize(LOWORD(dw), HIWORD(dw));
}

CToolTipCtrl* CTabCtrl::GetToolTips() const {
  return reinterpret_cast<CToolTipCtrl*>(CWnd::FromHandle((HWND)SendMessage(TCM_GETTOOLTIPS)));
}
// The tab control's message gives nothing back, so there is no earlier tooltip control to return,
// unlike in the list and tree views.
void CTabCtrl::SetToolTips(CToolTipCtrl* pWndTip) {
  SendMessage(TCM_SETTOOLTIPS, (WPARAM)platform::AfxHwndOf(pWndTip));
}

LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0); }
LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
  return InsertItem(TCIF_TEXT | TCIF_IMAGE, nItem, lpszItem, nImage, 0);
}
// The position is not part of TCITEM and goes beside it in wParam. The result is the index of the
// new tab, or -1.
LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, int nImage, LPARAM lParam) {
  TCITEM item{};
  item.mask = nMask;
  item.iImage = nImage;
  item.lParam = lParam;
  item.pszText = const_cast<LPSTR>(lpszItem);
  return InsertItem(nItem, &item);
}

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return OwnerDrawChildNotify(this, message, wParam, lParam, pResult,
                              [](CWnd* p, LPDRAWITEMSTRUCT d) { static_cast<CTabCtrl*>(p)->DrawItem(d); });
}

// ---- CHeaderCtrl ----

CHeaderCtrl::~CHeaderCtrl() { DestroyWindow(); }

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The header has no flag of its own; the list view family registers its class too.
  return CreateCommon(this, ICC_LISTVIEW_CLASSES, WC_HEADERA, 0, dwStyle, rect, pParentWnd, nID);
}

CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList) {
  return CImageList::FromHandle(
      (HIMAGELIST)SendMessage(HDM_SETIMAGELIST, 0, (LPARAM)(pImageList ? pImageList->GetSafeHandle() : nullptr)));
}

// A negative count is replaced by the real number of items, so piArray must have room for that
// many. Entry 0 receives the index of the leftmost item.
BOOL CHeaderCtrl::GetOrderArray(LPINT piArray, int iCount) {
  if (iCount < 0) iCount = GetItemCount();
  return (BOOL)SendMessage(HDM_GETORDERARRAY, iCount, (LPARAM)piArray);
}

CImageList* CHeaderCtrl::CreateDragImage(int nIndex) {
  HIMAGELIST hImageList = (HIMAGELIST)SendMessage(HDM_CREATEDRAGIMAGE, nIndex);
  if (!hImageList) return nullptr;
  auto* pImageList = new CImageList;
  pImageList->Attach(hImageList);
  return pImageList;
}

void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return OwnerDrawChildNotify(this, message, wParam, lParam, pResult,
                              [](CWnd* p, LPDRAWITEMSTRUCT d) { static_cast<CHeaderCtrl*>(p)->DrawItem(d); });
}

// ---- CDateTimeCtrl ----

CDateTimeCtrl::~CDateTimeCtrl() { DestroyWindow(); }

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateCommon(this, ICC_DATE_CLASSES, DATETIMEPICK_CLASSA, 0, dwStyle, rect, pParentWnd, nID);
}

// The calendar is a child that exists only while the picker is dropped down. At other times the
// handle is null, so fetch it again for each use.
CMonthCalCtrl* CDateTimeCtrl::GetMonthCalCtrl() const {
  return reinterpret_cast<CMonthCalCtrl*>(CWnd::FromHandle((HWND)SendMessage(DTM_GETMONTHCAL)));
}

namespace {
// T is COleDateTime or CTime here, and overloading picks the matching ToSystemTime. The picker and
// the calendar can share this because their range messages take the same flags and the same pair
// of times, minimum first.
template <class T>
BOOL SetRangeMsg(CWnd* pWnd, UINT msg, const T* pMin, const T* pMax) {
  SYSTEMTIME st[2] = {};
  WPARAM flags = 0;
  // A bound counts if it is given and can be converted. Otherwise its flag stays clear and the
  // control does not read that element, so an invalid minimum with a valid maximum sends GDTR_MAX
  // alone and reports no error for the minimum.
  if (pMin && ToSystemTime(*pMin, &st[0])) flags |= GDTR_MIN;
  if (pMax && ToSystemTime(*pMax, &st[1])) flags |= GDTR_MAX;
  return (BOOL)pWnd->SendMessage(msg, flags, (LPARAM)st);
}
// The reply flags tell which bounds exist. A missing one is marked null in the caller's object, so
// that an old value is not taken for a limit. Either pointer may be null.
DWORD GetRangeMsg(const CWnd* pWnd, UINT msg, COleDateTime* pMin, COleDateTime* pMax) {
  SYSTEMTIME st[2] = {};
  DWORD flags = (DWORD)pWnd->SendMessage(msg, 0, (LPARAM)st);
  if (pMin) {
    if (flags & GDTR_MIN) *pMin = COleDateTime(st[0]);
    else pMin->SetStatus(COleDateTime::null);
  }
  if (pMax) {
    if (flags & GDTR_MAX) *pMax = COleDateTime(st[1]);
    else pMax->SetStatus(COleDateTime::null);
  }
  return flags;
}
// CTime has no status to mark, so CTime(0) stands for a missing bound. The returned flags are the
// sure way to tell.
DWORD GetRangeMsg(const CWnd* pWnd, UINT msg, CTime* pMin, CTime* pMax) {
  SYSTEMTIME st[2] = {};
  DWORD flags = (DWORD)pWnd->SendMessage(msg, 0, (LPARAM)st);
  if (pMin) *pMin = (flags & GDTR_MIN) ? CTime(st[0]) : CTime(0);
  if (pMax) *pMax = (flags & GDTR_MAX) ? CTime(st[1]) : CTime(0);
  return flags;
}
}  // namespace

BOOL CDateTimeCtrl::SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange) {
  return SetRangeMsg(this, DTM_SETRANGE, pMinRange, pMaxRange);
}
DWORD CDateTimeCtrl::GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const {
  return GetRangeMsg(this, DTM_GETRANGE, pMinRange, pMaxRange);
}
BOOL CDateTimeCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange) {
  return SetRangeMsg(this, DTM_SETRANGE, pMinRange, pMaxRange);
}
DWORD CDateTimeCtrl::GetRange(CTime* pMinRange, CTime* pMaxRange) const {
  return GetRangeMsg(this, DTM_GETRANGE, pMinRange, pMaxRange);
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& timeNew) {
  SYSTEMTIME st{};
  // Null has to be tested before the conversion, which refuses null and invalid alike. A null date
  // clears the control, while an invalid one returns FALSE and leaves the control as it was.
  if (timeNew.GetStatus() == COleDateTime::null) return (BOOL)SendMessage(DTM_SETSYSTEMTIME, GDT_NONE, 0);
  if (!ToSystemTime(timeNew, &st)) return FALSE;
  return (BOOL)SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& timeDest) const {
  SYSTEMTIME st{};
  LRESULT r = SendMessage(DTM_GETSYSTEMTIME, 0, (LPARAM)&st);
  if (r == GDT_VALID) {
    timeDest = COleDateTime(st);
    return TRUE;
  }
  // Both cases return FALSE, so the status carries the difference: null when the control shows no
  // date, invalid when the query failed.
  timeDest.SetStatus(r == GDT_NONE ? COleDateTime::null : COleDateTime::invalid);
  return FALSE;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew) {
  SYSTEMTIME st{};
  // CTime has no null state, so a null pointer takes that role and clears the date.
  if (!pTimeNew) return (BOOL)SendMessage(DTM_SETSYSTEMTIME, GDT_NONE, 0);
  if (!ToSystemTime(*pTimeNew, &st)) return FALSE;
  return (BOOL)SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const {
  SYSTEMTIME st{};
  DWORD r = (DWORD)SendMessage(DTM_GETSYSTEMTIME, 0, (LPARAM)&st);
  // timeDest keeps its old value unless the reply is GDT_VALID, so look at the returned code
  // before using it.
  if (r == GDT_VALID) timeDest = CTime(st);
  return r;
}

// ---- CMonthCalCtrl ----

CMonthCalCtrl::~CMonthCalCtrl() { DestroyWindow(); }

BOOL CMonthCalCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateCommon(this, ICC_DATE_CLASSES, MONTHCAL_CLASSA, 0, dwStyle, rect, pParentWnd, nID);
}

BOOL CMonthCalCtrl::Create(DWORD dwStyle, const POINT& pt, CWnd* pParentWnd, UINT nID) {
  // The smallest size can be asked for only once the control exists, so it is created at 1 by 1
  // pixel first. A point of (10, 20) gives {10, 20, 11, 21}.
  RECT rect = {pt.x, pt.y, pt.x + 1, pt.y + 1};
  if (!Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
  // Sized to the smallest rectangle that shows a month.
  RECT rc;
  // SWP_NOMOVE makes the two zeros count for nothing, so the window stays at pt. If the query
  // fails, the window keeps its 1 by 1 size and creation still counts as done.
  if (GetMinReqRect(&rc))
    SetWindowPos(nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

// The low word of the reply is the earlier first day, from 0 for Monday to 6 for Sunday. The high
// word, which is returned, is nonzero if that day did not follow the locale.
BOOL CMonthCalCtrl::SetFirstDayOfWeek(int iDay, int* lpnOld) {
  DWORD dw = (DWORD)SendMessage(MCM_SETFIRSTDAYOFWEEK, 0, iDay);
  if (lpnOld) *lpnOld = (int)LOWORD(dw);
  return (BOOL)HIWORD(dw);
}

int CMonthCalCtrl::GetFirstDayOfWeek(BOOL* pbLocal) const {
  DWORD dw = (DWORD)SendMessage(MCM_GETFIRSTDAYOFWEEK);
  // Nonzero here means that the first day differs from the locale's setting.
  if (pbLocal) *pbLocal = HIWORD(dw);
  return (int)LOWORD(dw);
}

BOOL CMonthCalCtrl::SetToday(const COleDateTime& refDateTime) {
  SYSTEMTIME st{};
  // A null date is refused like an invalid one. To return to the system's date, use an overload
  // that takes a pointer and pass null.
  if (!ToSystemTime(refDateTime, &st)) return FALSE;
  return SetToday(&st);
}
BOOL CMonthCalCtrl::SetToday(const CTime* pDateTime) {
  SYSTEMTIME st{};
  // The cast picks the SYSTEMTIME overload. A bare nullptr would fit the CTime pointer as well and
  // be ambiguous.
  if (!pDateTime) return SetToday(static_cast<LPSYSTEMTIME>(nullptr));
  if (!ToSystemTime(*pDateTime, &st)) return FALSE;
  return SetToday(&st);
}
BOOL CMonthCalCtrl::GetToday(CTime& refTime) const {
  SYSTEMTIME st{};
  // refTime is written on success alone.
  if (!GetToday(&st)) return FALSE;
  refTime = CTime(st);
  return TRUE;
}
BOOL CMonthCalCtrl::GetToday(COleDateTime& refDateTime) const {
  SYSTEMTIME st{};
  if (!GetToday(&st)) return FALSE;
  refDateTime = COleDateTime(st);
  return TRUE;
}
BOOL CMonthCalCtrl::SetCurSel(const COleDateTime& refDateTime) {
  SYSTEMTIME st{};
  if (!ToSystemTime(refDateTime, &st)) return FALSE;
  return SetCurSel(&st);
}
BOOL CMonthCalCtrl::SetCurSel(const CTime& refDateTime) {
  SYSTEMTIME st{};
  if (!ToSystemTime(refDateTime, &st)) return FALSE;
  return SetCurSel(&st);
}
BOOL CMonthCalCtrl::GetCurSel(COleDateTime& refDateTime) const {
  SYSTEMTIME st{};
  if (!GetCurSel(&st)) return FALSE;
  // A selection is a day. Clearing the time fields makes the result midnight, so it compares equal
  // to a plain date whatever the control left in them.
  st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  refDateTime = COleDateTime(st);
  return TRUE;
}
BOOL CMonthCalCtrl::GetCurSel(CTime& refDateTime) const {
  SYSTEMTIME st{};
  if (!GetCurSel(&st)) return FALSE;
  // The same clearing as for COleDateTime; leftover hours would upset comparisons by day.
  st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  refDateTime = CTime(st);
  return TRUE;
}
BOOL CMonthCalCtrl::SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange) {
  return SetRangeMsg(this, MCM_SETRANGE, pMinRange, pMaxRange);
}
BOOL CMonthCalCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange) {
  return SetRangeMsg(this, MCM_SETRANGE, pMinRange, pMaxRange);
}
DWORD CMonthCalCtrl::GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const {
  return GetRangeMsg(this, MCM_GETRANGE, pMinRange, pMaxRange);
}
DWORD CMonthCalCtrl::GetRange(CTime* pMinRange, CTime* pMaxRange) const {
  return GetRangeMsg(this, MCM_GETRANGE, pMinRange, pMaxRange);
}

// ---- CProgressCtrl ----

CProgressCtrl::~CProgressCtrl() { DestroyWindow(); }

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateCommon(this, ICC_PROGRESS_CLASS, PROGRESS_CLASSA, 0, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  PBRANGE range{};
  // The record receives both limits in full, so the message's own return value, which has room for
  // one, is ignored.
  SendMessage(PBM_GETRANGE, FALSE, (LPARAM)&range);
  nLower = range.iLow;
  nUpper = range.iHigh;
}

// ---- CSpinButtonCtrl ----

CSpinButtonCtrl::~CSpinButtonCtrl() { DestroyWindow(); }

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateCommon(this, ICC_UPDOWN_CLASS, UPDOWN_CLASSA, 0, dwStyle, rect, pParentWnd, nID);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  DWORD dw = GetRange();
  // The low word holds the upper limit and the high word the lower one. The casts to short restore
  // the sign: a lower limit of -10 arrives as 0xFFF6, which would otherwise read as 65526.
  lower = (short)HIWORD(dw);
  upper = (short)LOWORD(dw);
}

// ---- CSliderCtrl ----

CSliderCtrl::~CSliderCtrl() { DestroyWindow(); }

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // One flag covers the trackbar and the status bar, so the status bar's Create passes it too.
  return CreateCommon(this, ICC_BAR_CLASSES, TRACKBAR_CLASSA, 0, dwStyle, rect, pParentWnd, nID);
}

CToolTipCtrl* CSliderCtrl::GetToolTips() const {
  return reinterpret_cast<CToolTipCtrl*>(CWnd::FromHandle((HWND)SendMessage(TBM_GETTOOLTIPS)));
}
void CSliderCtrl::SetToolTips(CToolTipCtrl* pWndTip) {
  SendMessage(TBM_SETTOOLTIPS, (WPARAM)platform::AfxHwndOf(pWndTip));
}

// ---- CStatusBarCtrl ----

CStatusBarCtrl::~CStatusBarCtrl() { DestroyWindow(); }

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateCommon(this, ICC_BAR_CLASSES, STATUSCLASSNAMEA, 0, dwStyle, rect, pParentWnd, nID);
}

// The reply packs the length in the low word and the drawing type in the high word: 0x10000005 is
// 5 characters in an owner-drawn pane, type 0x1000.
int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const {
  DWORD dw = (DWORD)SendMessage(SB_GETTEXTLENGTH, nPane);
  if (pType) *pType = HIWORD(dw);
  return LOWORD(dw);
}

// The message is not told the size of the buffer, so lpszText needs room for GetTextLength plus
// the terminator.
int CStatusBarCtrl::GetText(LPSTR lpszText, int nPane, int* pType) const {
  DWORD dw = (DWORD)SendMessage(SB_GETTEXT, nPane, (LPARAM)lpszText);
  if (pType) *pType = HIWORD(dw);
  return LOWORD(dw);
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const {
  CString str;
  int nLen = GetTextLength(nPane, pType);
  // The length is asked first, so that the buffer fits: 5 characters get 6 bytes. The first byte
  // is cleared so that the buffer starts as an empty string.
  LPSTR p = str.GetBuffer(nLen + 1);
  p[0] = 0;
  int n = GetText(p, nPane, pType);
  // The length is held within nLen, so the string cannot claim more characters than were reserved.
  str.ReleaseBuffer(n < 0 ? 0 : (n > nLen ? nLen : n));
  return str;
}

BOOL CStatusBarCtrl::GetBorders(int& nHorz, int& nVert, int& nSpacing) const {
  // Zeroed so that the outputs are 0 if the message fills nothing in.
  int borders[3] = {};
  BOOL b = GetBorders(borders);
  nHorz = borders[0];
  nVert = borders[1];
  nSpacing = borders[2];
  return b;
}

CString CStatusBarCtrl::GetTipText(int nPane) const {
  char buf[256] = {};
  // The pane goes in the low word and the size limit in the high word. One byte less than the
  // buffer is offered, so the zero at the end stays as terminator and the tip is cut at 255
  // characters or earlier.
  SendMessage(SB_GETTIPTEXT, MAKEWPARAM(nPane, sizeof buf - 1), (LPARAM)buf);
  return CString(buf);
}

// Empty by default; a class with owner-drawn panes overrides it.
void CStatusBarCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CStatusBarCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return OwnerDrawChildNotify(this, message, wParam, lParam, pResult,
                              [](CWnd* p, LPDRAWITEMSTRUCT d) { static_cast<CStatusBarCtrl*>(p)->DrawItem(d); });
}
