// Wrappers of the common controls (list view, tree view, tab, header, date
// picker, month calendar, progress, up-down, trackbar, status bar): thin
// members over each control's messages, and Create with the control's class.
#pragma once

#include "platform/afx/afx_imagelist.h"
#include "platform/afx/afx_templ.h"
#include "platform/afx/afx_oledatetime.h"
#include "platform/afx/afx_time.h"
#include "platform/afx/afx_wnd.h"
#include "platform/comctl/commctrl.h"

// Turns typed calls on an object into window messages for a common control, packing the arguments
// into wParam and lParam and casting the reply back. The classes add no data members: the control
// holds the state, so a window must be created or attached before the other members are of use.
// Short members are inline, and those that fill records or unpack replies are defined in the
// source file. A draw request reaches OnChildNotify and ends in DrawItem. Pointers found through
// FromHandle bring no ownership, while CreateDragImage hands over a new object.
class CEdit;
class CHeaderCtrl;
class CToolTipCtrl;

// ---- List view ----
class CListCtrl : public CWnd {
  // Declares the run-time class data that the matching IMPLEMENT_DYNAMIC in the source file
  // defines. The two must stay paired.
  DECLARE_DYNAMIC(CListCtrl)
 public:
  // Makes the object without a window. Creation is a second step, so its failure can be returned
  // as FALSE.
  CListCtrl() = default;
  // Destroys the window while this part of the object still exists, so that messages sent during
  // destruction can reach this class's overrides. Left to the base destructor, they would find
  // only CWnd. The other controls do the same.
  ~CListCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Declaring this name hides the CreateEx overloads of CWnd, which is why a using-declaration
  // brings them back.
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::CreateEx;

  COLORREF GetBkColor() const { return (COLORREF)SendMessage(LVM_GETBKCOLOR); }
  BOOL SetBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETBKCOLOR, 0, cr); }
  COLORREF GetTextColor() const { return (COLORREF)SendMessage(LVM_GETTEXTCOLOR); }
  BOOL SetTextColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTCOLOR, 0, cr); }
  COLORREF GetTextBkColor() const { return (COLORREF)SendMessage(LVM_GETTEXTBKCOLOR); }
  // CLR_NONE makes the text background transparent, which is needed if a background image should
  // show behind the labels.
  BOOL SetTextBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTBKCOLOR, 0, cr); }
  // nImageList is one of the LVSIL values, for large, small or state images. The result is for
  // use, not for deletion.
  CImageList* GetImageList(int nImageList) const {
    return CImageList::FromHandle((HIMAGELIST)SendMessage(LVM_GETIMAGELIST, nImageList));
  }
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  int GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
  // In an ordinary list this reserves memory ahead of a large insertion and adds no rows. In a
  // list with LVS_OWNERDATA it sets the real number of items.
  void SetItemCount(int nItems) { SendMessage(LVM_SETITEMCOUNT, nItems); }
  // The same message with flags, which matter for LVS_OWNERDATA lists: they can keep the control
  // from repainting or scrolling when the count changes.
  BOOL SetItemCountEx(int iCount, DWORD dwFlags = 0) { return (BOOL)SendMessage(LVM_SETITEMCOUNT, iCount, dwFlags); }
  // pItem is input and output: mask, iItem and iSubItem say what to fetch, and text needs pszText
  // and cchTextMax as well. The control may point pszText at its own memory, so read the text
  // through the record and not through your buffer.
  BOOL GetItem(LVITEM* pItem) const { return (BOOL)SendMessage(LVM_GETITEM, 0, (LPARAM)pItem); }
  BOOL SetItem(const LVITEM* pItem) { return (BOOL)SendMessage(LVM_SETITEM, 0, (LPARAM)pItem); }
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam);
  UINT GetCallbackMask() const { return (UINT)SendMessage(LVM_GETCALLBACKMASK); }
  // State bits in nMask are kept by the program, and the control asks the parent for them instead
  // of storing them.
  BOOL SetCallbackMask(UINT nMask) { return (BOOL)SendMessage(LVM_SETCALLBACKMASK, nMask); }
  // The search starts after nItem, which is not itself considered, so -1 begins at the first item.
  // -1 is also the answer when nothing matches; the selection walk builds on both.
  int GetNextItem(int nItem, int nFlags) const { return (int)SendMessage(LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0)); }
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
  // This form passes the point by address with full 32-bit coordinates, where the older message
  // packs them into 16 bits each.
  BOOL SetItemPosition(int nItem, POINT pt) { return (BOOL)SendMessage(LVM_SETITEMPOSITION32, nItem, (LPARAM)&pt); }
  BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const {
    return (BOOL)SendMessage(LVM_GETITEMPOSITION, nItem, (LPARAM)lpPoint);
  }
  // Measures the text alone. A column made exactly this wide would cut it, as the control adds
  // padding.
  int GetStringWidth(LPCSTR lpsz) const { return (int)SendMessage(LVM_GETSTRINGWIDTH, 0, (LPARAM)lpsz); }
  CEdit* GetEditControl() const;
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const { return (BOOL)SendMessage(LVM_GETCOLUMN, nCol, (LPARAM)pColumn); }
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn) {
    return (BOOL)SendMessage(LVM_SETCOLUMN, nCol, (LPARAM)pColumn);
  }
  int GetColumnWidth(int nCol) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, nCol); }
  // The width goes in the low word, so it is limited to 16 bits. The automatic sizes
  // LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER are passed in the same argument.
  BOOL SetColumnWidth(int nCol, int cx) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0)); }
  BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1);
  // Entry 0 names the column shown leftmost: {2, 0, 1} shows column 2 first, then 0 and 1. Column
  // indexes used elsewhere do not change.
  BOOL SetColumnOrderArray(int iCount, LPINT piArray) {
    return (BOOL)SendMessage(LVM_SETCOLUMNORDERARRAY, iCount, (LPARAM)piArray);
  }
  BOOL GetViewRect(LPRECT lpRect) const { return (BOOL)SendMessage(LVM_GETVIEWRECT, 0, (LPARAM)lpRect); }
  int GetTopIndex() const { return (int)SendMessage(LVM_GETTOPINDEX); }
  int GetCountPerPage() const { return (int)SendMessage(LVM_GETCOUNTPERPAGE); }
  BOOL GetOrigin(LPPOINT lpPoint) const { return (BOOL)SendMessage(LVM_GETORIGIN, 0, (LPARAM)lpPoint); }
  // Only state and stateMask of the record count. The item comes from nItem, whatever iItem says.
  BOOL SetItemState(int nItem, LVITEM* pItem) { return (BOOL)SendMessage(LVM_SETITEMSTATE, nItem, (LPARAM)pItem); }
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  UINT GetItemState(int nItem, UINT nMask) const { return (UINT)SendMessage(LVM_GETITEMSTATE, nItem, nMask); }
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  UINT GetSelectedCount() const { return (UINT)SendMessage(LVM_GETSELECTEDCOUNT); }
  int GetSelectionMark() const { return (int)SendMessage(LVM_GETSELECTIONMARK); }
  int SetSelectionMark(int iIndex) { return (int)SendMessage(LVM_SETSELECTIONMARK, 0, iIndex); }
  DWORD GetExtendedStyle() const { return (DWORD)SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
  // The mask in wParam is 0, which means that the whole set of extended styles is replaced. To add
  // one, combine it with GetExtendedStyle first, or the others are switched off. The result is the
  // earlier set.
  DWORD SetExtendedStyle(DWORD dwNewStyle) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle); }
  int GetHotItem() const { return (int)SendMessage(LVM_GETHOTITEM); }
  int SetHotItem(int iIndex) { return (int)SendMessage(LVM_SETHOTITEM, iIndex); }
  CHeaderCtrl* GetHeaderCtrl() const;
  CToolTipCtrl* GetToolTips() const;
  CToolTipCtrl* SetToolTips(CToolTipCtrl* pTip);
  // The state image number sits in bits 12 to 15, with 1 for an empty box and 2 for a ticked one.
  // 0x2000 shifted by 12 is 2, less 1 is 1, so TRUE; 0x1000 ends at 0, so FALSE.
  BOOL GetCheck(int nItem) const { return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) > 0; }
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE) {
    // Image 2 becomes 0x2000 and image 1 becomes 0x1000. The mask keeps the change to those bits,
    // so selection and focus survive. The list needs LVS_EX_CHECKBOXES for the boxes to show.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
  }
  // Returns 1 on success and -1 on failure, not the earlier view. As a DWORD the -1 is nonzero, so
  // compare the result with 1.
  DWORD SetView(int iView) { return (DWORD)SendMessage(LVM_SETVIEW, iView); }
  DWORD GetView() const { return (DWORD)SendMessage(LVM_GETVIEW); }
  void SetSelectedColumn(int iCol) { SendMessage(LVM_SETSELECTEDCOLUMN, iCol); }

  // iSubItem must be 0, since this adds a row. The other columns of the row are set afterwards.
  int InsertItem(const LVITEM* pItem) { return (int)SendMessage(LVM_INSERTITEM, 0, (LPARAM)pItem); }
  int InsertItem(int nItem, LPCSTR lpszItem);
  int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
  // Later rows move up by one, so a loop that deletes several should run from the last index to
  // the first.
  BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(LVM_DELETEITEM, nItem); }
  BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
  // The search begins after nStart, so -1 covers the list from its first item. To find the next
  // match, pass the index of the last one.
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const {
    return (int)SendMessage(LVM_FINDITEM, nStart, (LPARAM)pFindInfo);
  }
  int HitTest(LVHITTESTINFO* pHitTestInfo) const { return (int)SendMessage(LVM_HITTEST, 0, (LPARAM)pHitTestInfo); }
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  // Also fills in iSubItem, so it can tell which column a click fell in.
  int SubItemHitTest(LPLVHITTESTINFO pInfo) { return (int)SendMessage(LVM_SUBITEMHITTEST, 0, (LPARAM)pInfo); }
  // With bPartialOK nonzero, an item that is partly visible counts as visible and the list does
  // not scroll.
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return (BOOL)SendMessage(LVM_ENSUREVISIBLE, nItem, bPartialOK); }
  // size is a distance from the present place, not a target position.
  BOOL Scroll(CSize size) { return (BOOL)SendMessage(LVM_SCROLL, size.cx, size.cy); }
  // Marks the range from nFirst to nLast, both included, for repainting. The painting waits for
  // the next WM_PAINT, so call UpdateWindow if it must show at once.
  BOOL RedrawItems(int nFirst, int nLast) { return (BOOL)SendMessage(LVM_REDRAWITEMS, nFirst, nLast); }
  BOOL Arrange(UINT nCode) { return (BOOL)SendMessage(LVM_ARRANGE, nCode); }
  CEdit* EditLabel(int nItem);
  int InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    return (int)SendMessage(LVM_INSERTCOLUMN, nCol, (LPARAM)pColumn);
  }
  int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol) { return (BOOL)SendMessage(LVM_DELETECOLUMN, nCol); }
  CImageList* CreateDragImage(int nItem, LPPOINT lpPoint);
  BOOL Update(int nItem) { return (BOOL)SendMessage(LVM_UPDATE, nItem); }
  // The comparison function receives the item data of two rows, not their indexes, so rows need
  // useful data set before the sort. dwData is passed through to it as the third argument.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return (BOOL)SendMessage(LVM_SORTITEMS, dwData, (LPARAM)pfnCompare);
  }
  // Here the function receives the current indexes of the two rows, so it can read their text even
  // when the item data is not set. The indexes hold during that one comparison, as the sort moves
  // rows.
  BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return (BOOL)SendMessage(LVM_SORTITEMSEX, dwData, (LPARAM)pfnCompare);
  }

  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  // Receives messages that the parent passes back to the control. WM_DRAWITEM goes to DrawItem,
  // and others go to CWnd.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---- Tree view ----
class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)
 public:
  CTreeCtrl() = default;
  ~CTreeCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
  UINT GetCount() const { return (UINT)SendMessage(TVM_GETCOUNT); }
  UINT GetIndent() const { return (UINT)SendMessage(TVM_GETINDENT); }
  void SetIndent(UINT nIndent) { SendMessage(TVM_SETINDENT, nIndent); }
  CImageList* GetImageList(int nImageList) const {
    return CImageList::FromHandle((HIMAGELIST)SendMessage(TVM_GETIMAGELIST, nImageList));
  }
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  // The navigation members below are this call with a fixed relation in nCode. A null result means
  // that there is no such item, which ends a walk over siblings or parents.
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const {
    return (HTREEITEM)SendMessage(TVM_GETNEXTITEM, nCode, (LPARAM)hItem);
  }
  // Gives the first child; go on from there with GetNextSiblingItem until it returns null.
  HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
  // The item is null because this relation concerns the tree as a whole. The selected, drop-target
  // and root lookups work the same way.
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
  HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  // hItem and mask in the record are inputs. For text, the control may replace pszText with a
  // pointer to its own memory, which GetItemText checks for.
  BOOL GetItem(TVITEM* pItem) const { return (BOOL)SendMessage(TVM_GETITEM, 0, (LPARAM)pItem); }
  CString GetItemText(HTREEITEM hItem) const;
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    return (UINT)SendMessage(TVM_GETITEMSTATE, (WPARAM)hItem, nStateMask);
  }
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItem(TVITEM* pItem) { return (BOOL)SendMessage(TVM_SETITEM, 0, (LPARAM)pItem); }
  BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
               UINT nStateMask, LPARAM lParam);
  // The mask names the text alone, so the zeros after it do not touch images, state or item data.
  BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem) {
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
  }
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
  }
  // Bits outside nStateMask are ignored. To clear a bit, name it in nStateMask and leave it out of
  // nState.
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
  }
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, (LPARAM)dwData);
  }
  BOOL ItemHasChildren(HTREEITEM hItem) const;
  CEdit* GetEditControl() const;
  UINT GetVisibleCount() const { return (UINT)SendMessage(TVM_GETVISIBLECOUNT); }
  CToolTipCtrl* GetToolTips() const;
  CToolTipCtrl* SetToolTips(CToolTipCtrl* pWndTip);
  COLORREF GetBkColor() const { return (COLORREF)SendMessage(TVM_GETBKCOLOR); }
  // Returns the earlier colour. Passing -1 goes back to the system's window colour.
  COLORREF SetBkColor(COLORREF clr) { return (COLORREF)SendMessage(TVM_SETBKCOLOR, 0, clr); }
  SHORT GetItemHeight() const { return (SHORT)SendMessage(TVM_GETITEMHEIGHT); }
  // Returns the earlier height in pixels. Passing -1 restores the default height.
  SHORT SetItemHeight(SHORT cyHeight) { return (SHORT)SendMessage(TVM_SETITEMHEIGHT, cyHeight); }
  COLORREF GetTextColor() const { return (COLORREF)SendMessage(TVM_GETTEXTCOLOR); }
  COLORREF SetTextColor(COLORREF clr) { return (COLORREF)SendMessage(TVM_SETTEXTCOLOR, 0, clr); }
  // Shows the mark after the item, or before it if fAfter is FALSE. A null item removes the mark.
  BOOL SetInsertMark(HTREEITEM hItem, BOOL fAfter = TRUE) {
    return (BOOL)SendMessage(TVM_SETINSERTMARK, fAfter, (LPARAM)hItem);
  }
  // Uses the same bits and the same two image numbers as the list view: 2 is ticked, 1 is not.
  BOOL GetCheck(HTREEITEM hItem) const { return ((GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) - 1) > 0; }
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE) {
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
  }
  COLORREF GetLineColor() const { return (COLORREF)SendMessage(TVM_GETLINECOLOR); }
  COLORREF SetLineColor(COLORREF clrNew) { return (COLORREF)SendMessage(TVM_SETLINECOLOR, 0, clrNew); }

  HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
    return (HTREEITEM)SendMessage(TVM_INSERTITEM, 0, (LPARAM)lpInsertStruct);
  }
  HTREEITEM InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                       LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  // With the defaults a new item becomes the last one at the top level.
  HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  // The whole branch goes with the item, so handles to its descendants are no longer usable
  // either.
  BOOL DeleteItem(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)hItem); }
  // There is no separate message for this: deleting TVI_ROOT removes the whole tree.
  BOOL DeleteAllItems() { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT); }
  BOOL Expand(HTREEITEM hItem, UINT nCode) { return (BOOL)SendMessage(TVM_EXPAND, nCode, (LPARAM)hItem); }
  // One message serves three purposes, and nCode picks between selecting, marking a drop target
  // and scrolling an item to the top.
  BOOL Select(HTREEITEM hItem, UINT nCode) { return (BOOL)SendMessage(TVM_SELECTITEM, nCode, (LPARAM)hItem); }
  // A null item leaves the tree with no selection.
  BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
  // Pass null when a drag ends, or the item keeps its highlight.
  BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
  BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
  CEdit* EditLabel(HTREEITEM hItem);
  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const {
    return (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)pHitTestInfo);
  }
  CImageList* CreateDragImage(HTREEITEM hItem);
  // Sorts the direct children of hItem by their text; deeper levels keep their order.
  BOOL SortChildren(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_SORTCHILDREN, 0, (LPARAM)hItem); }
  // Expands closed parents where needed, besides scrolling, so it can change which branches are
  // open.
  BOOL EnsureVisible(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)hItem); }
  // pSort names the parent, the comparison function and a value passed through to it. The function
  // receives the data values of the items, not their handles.
  BOOL SortChildrenCB(LPTVSORTCB pSort) { return (BOOL)SendMessage(TVM_SORTCHILDRENCB, 0, (LPARAM)pSort); }
};

// ---- Tab control ----
class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  CTabCtrl() = default;
  ~CTabCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  CImageList* GetImageList() const { return CImageList::FromHandle((HIMAGELIST)SendMessage(TCM_GETIMAGELIST)); }
  CImageList* SetImageList(CImageList* pImageList);
  int GetItemCount() const { return (int)SendMessage(TCM_GETITEMCOUNT); }
  // The mask in the record must be set before the call, along with pszText and cchTextMax if the
  // text is wanted.
  BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const {
    return (BOOL)SendMessage(TCM_GETITEM, nItem, (LPARAM)pTabCtrlItem);
  }
  BOOL SetItem(int nItem, TCITEM* pTabCtrlItem) { return (BOOL)SendMessage(TCM_SETITEM, nItem, (LPARAM)pTabCtrlItem); }
  // Must come before the first tab is added. Once the data is larger than an LPARAM, items are
  // passed in a structure of the program's own that starts with TCITEMHEADER.
  BOOL SetItemExtra(int nBytes) { return (BOOL)SendMessage(TCM_SETITEMEXTRA, nBytes); }
  BOOL GetItemRect(int nItem, LPRECT lpRect) const { return (BOOL)SendMessage(TCM_GETITEMRECT, nItem, (LPARAM)lpRect); }
  int GetCurSel() const { return (int)SendMessage(TCM_GETCURSEL); }
  // Returns the index selected before, or -1. The parent gets no TCN_SELCHANGE from this call, so
  // the code that changes the tab must switch the page itself.
  int SetCurSel(int nItem) { return (int)SendMessage(TCM_SETCURSEL, nItem); }
  // Unless the control uses the button style, moving the focus also selects the tab and sends the
  // notifications that SetCurSel leaves out.
  void SetCurFocus(int nItem) { SendMessage(TCM_SETCURFOCUS, nItem); }
  int GetCurFocus() const { return (int)SendMessage(TCM_GETCURFOCUS); }
  CSize SetItemSize(CSize size);
  // Horizontal and vertical padding share one value, 16 bits each.
  void SetPadding(CSize size) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
  int GetRowCount() const { return (int)SendMessage(TCM_GETROWCOUNT); }
  CToolTipCtrl* GetToolTips() const;
  void SetToolTips(CToolTipCtrl* pWndTip);
  // Returns the earlier minimum width. Passing -1 restores the default.
  int SetMinTabWidth(int cx) { return (int)SendMessage(TCM_SETMINTABWIDTH, 0, cx); }
  DWORD GetExtendedStyle() const { return (DWORD)SendMessage(TCM_GETEXTENDEDSTYLE); }
  // The default mask of 0 replaces the whole set of extended styles. Name the bits in dwExMask to
  // leave the others alone.
  DWORD SetExtendedStyle(DWORD dwNewStyle, DWORD dwExMask = 0) {
    return (DWORD)SendMessage(TCM_SETEXTENDEDSTYLE, dwExMask, dwNewStyle);
  }
  LONG InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    return (LONG)SendMessage(TCM_INSERTITEM, nItem, (LPARAM)pTabCtrlItem);
  }
  LONG InsertItem(int nItem, LPCSTR lpszItem);
  LONG InsertItem(int nItem, LPCSTR lpszItem, int nImage);
  LONG InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(TCM_DELETEITEM, nItem); }
  BOOL DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
  // Changes the rectangle in place. With bLarger FALSE a window rectangle becomes the page area
  // below the tabs; with TRUE a page area becomes the window size needed around it.
  void AdjustRect(BOOL bLarger, LPRECT lpRect) { SendMessage(TCM_ADJUSTRECT, bLarger, (LPARAM)lpRect); }
  // The control corrects the image numbers of the tabs, so those after nImage still show the same
  // picture.
  void RemoveImage(int nImage) { SendMessage(TCM_REMOVEIMAGE, nImage); }
  int HitTest(TCHITTESTINFO* pHitTestInfo) const { return (int)SendMessage(TCM_HITTEST, 0, (LPARAM)pHitTestInfo); }
  void DeselectAll(BOOL fExcludeFocus) { SendMessage(TCM_DESELECTALL, fExcludeFocus); }
  BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE) {
    return (BOOL)SendMessage(TCM_HIGHLIGHTITEM, idItem, MAKELPARAM(fHighlight, 0));
  }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  // Sends draw requests for tabs with the owner-draw style to DrawItem.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---- Header ----
class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)
 public:
  CHeaderCtrl() = default;
  ~CHeaderCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetItemCount() const { return (int)SendMessage(HDM_GETITEMCOUNT); }
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const { return (BOOL)SendMessage(HDM_GETITEM, nPos, (LPARAM)pHeaderItem); }
  BOOL SetItem(int nPos, HDITEM* pHeaderItem) { return (BOOL)SendMessage(HDM_SETITEM, nPos, (LPARAM)pHeaderItem); }
  CImageList* GetImageList() const { return CImageList::FromHandle((HIMAGELIST)SendMessage(HDM_GETIMAGELIST)); }
  CImageList* SetImageList(CImageList* pImageList);
  // The rectangle is in the header's client coordinates, not those of the list that may contain
  // it.
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const { return (BOOL)SendMessage(HDM_GETITEMRECT, nIndex, (LPARAM)lpRect); }
  BOOL GetOrderArray(LPINT piArray, int iCount = -1);
  // Takes the item indexes from left to right, as GetOrderArray returns them; iCount should match
  // the number of items.
  BOOL SetOrderArray(int iCount, LPINT piArray) { return (BOOL)SendMessage(HDM_SETORDERARRAY, iCount, (LPARAM)piArray); }
  // Turns a place counted from the left into an item index. With the order {2, 0, 1}, place 0
  // gives item 2.
  int OrderToIndex(int nOrder) const { return (int)SendMessage(HDM_ORDERTOINDEX, nOrder); }
  // TRUE tells the control that lParam is a packed point, from which it works out the divider.
  // This suits drag code.
  int SetHotDivider(CPoint pt) { return (int)SendMessage(HDM_SETHOTDIVIDER, TRUE, MAKELPARAM(pt.x, pt.y)); }
  // FALSE tells the control that lParam is the divider's index and not a point.
  int SetHotDivider(int nIndex) { return (int)SendMessage(HDM_SETHOTDIVIDER, FALSE, nIndex); }
  int InsertItem(int nPos, HDITEM* phdi) { return (int)SendMessage(HDM_INSERTITEM, nPos, (LPARAM)phdi); }
  BOOL DeleteItem(int nPos) { return (BOOL)SendMessage(HDM_DELETEITEM, nPos); }
  // Works out size and position for the rectangle given in the record and writes them to its
  // WINDOWPOS. The window does not move: the caller applies the result with SetWindowPos.
  BOOL Layout(HDLAYOUT* pHeaderLayout) { return (BOOL)SendMessage(HDM_LAYOUT, 0, (LPARAM)pHeaderLayout); }
  int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo) {
    return (int)SendMessage(HDM_HITTEST, 0, (LPARAM)pHeaderHitTestInfo);
  }
  CImageList* CreateDragImage(int nIndex);
  int GetBitmapMargin() const { return (int)SendMessage(HDM_GETBITMAPMARGIN); }
  int SetBitmapMargin(int nWidth) { return (int)SendMessage(HDM_SETBITMAPMARGIN, nWidth); }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---- Date and time picker ----
class CMonthCalCtrl;
// Offers three kinds of time that differ in how they say that no date is set: COleDateTime by its
// null status, CTime and SYSTEMTIME by a null pointer when setting. Having no date is possible
// only in a picker with the DTS_SHOWNONE style.
class CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)
 public:
  CDateTimeCtrl() = default;
  ~CDateTimeCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  COLORREF GetMonthCalColor(int iColor) const { return (COLORREF)SendMessage(DTM_GETMCCOLOR, iColor); }
  COLORREF SetMonthCalColor(int iColor, COLORREF ref) { return (COLORREF)SendMessage(DTM_SETMCCOLOR, iColor, ref); }
  // A null string returns to the format given by the control's style.
  BOOL SetFormat(LPCSTR pstrFormat) { return (BOOL)SendMessage(DTM_SETFORMAT, 0, (LPARAM)pstrFormat); }
  CMonthCalCtrl* GetMonthCalCtrl() const;
  CFont* GetMonthCalFont() const { return CFont::FromHandle((HFONT)SendMessage(DTM_GETMCFONT)); }
  // Takes the raw handle and does not take over the font, so the font must live as long as the
  // control uses it.
  void SetMonthCalFont(HFONT hFont, BOOL bRedraw = TRUE) { SendMessage(DTM_SETMCFONT, (WPARAM)hFont, bRedraw); }
  BOOL SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange);
  DWORD GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const;
  BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
  DWORD GetRange(CTime* pMinRange, CTime* pMaxRange) const;
  BOOL SetTime(const COleDateTime& timeNew);
  // TRUE means that a date was read. The other GetTime overloads return a code instead, so their
  // results must not be tested in the same way.
  BOOL GetTime(COleDateTime& timeDest) const;
  BOOL SetTime(const CTime* pTimeNew);
  // Returns the GDT code. GDT_VALID is 0, so success is false in a plain condition: compare the
  // result with GDT_VALID.
  DWORD GetTime(CTime& timeDest) const;
  // Calling SetTime without an argument clears the date, as only this overload has a default. The
  // flag follows from the pointer, so the two cannot disagree.
  BOOL SetTime(LPSYSTEMTIME pTimeNew = nullptr) {
    return (BOOL)SendMessage(DTM_SETSYSTEMTIME, pTimeNew ? GDT_VALID : GDT_NONE, (LPARAM)pTimeNew);
  }
  DWORD GetTime(LPSYSTEMTIME pTimeDest) const { return (DWORD)SendMessage(DTM_GETSYSTEMTIME, 0, (LPARAM)pTimeDest); }
};

// ---- Month calendar ----
class CMonthCalCtrl : public CWnd {
  DECLARE_DYNAMIC(CMonthCalCtrl)
 public:
  CMonthCalCtrl() = default;
  ~CMonthCalCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL Create(DWORD dwStyle, const POINT& pt, CWnd* pParentWnd, UINT nID);

  // Gives the size needed for one whole month. It depends on the font, so ask again after a font
  // change.
  BOOL GetMinReqRect(RECT* pRect) const { return (BOOL)SendMessage(MCM_GETMINREQRECT, 0, (LPARAM)pRect); }
  // Sets how many months one click on an arrow moves and returns the earlier number. 0 restores
  // the default.
  int SetMonthDelta(int iDelta) { return (int)SendMessage(MCM_SETMONTHDELTA, iDelta); }
  int GetMonthDelta() const { return (int)SendMessage(MCM_GETMONTHDELTA); }
  BOOL SetFirstDayOfWeek(int iDay, int* lpnOld = nullptr);
  int GetFirstDayOfWeek(BOOL* pbLocal = nullptr) const;
  COLORREF GetColor(int nRegion) const { return (COLORREF)SendMessage(MCM_GETCOLOR, nRegion); }
  COLORREF SetColor(int nRegion, COLORREF ref) { return (COLORREF)SendMessage(MCM_SETCOLOR, nRegion, ref); }
  DWORD HitTest(PMCHITTESTINFO pMCHitTest) { return (DWORD)SendMessage(MCM_HITTEST, 0, (LPARAM)pMCHitTest); }
  BOOL SetToday(const COleDateTime& refDateTime);
  BOOL SetToday(const CTime* pDateTime);
  // const applies to the pointer, not to the time it points to. Null makes the control follow the
  // system's date again. The other two overloads end here after converting.
  BOOL SetToday(const LPSYSTEMTIME pDateTime) { return (BOOL)SendMessage(MCM_SETTODAY, 0, (LPARAM)pDateTime); }
  BOOL GetToday(CTime& refTime) const;
  BOOL GetToday(COleDateTime& refDateTime) const;
  BOOL GetToday(LPSYSTEMTIME pDateTime) const { return (BOOL)SendMessage(MCM_GETTODAY, 0, (LPARAM)pDateTime); }
  // Meant for calendars with a single selection; with MCS_MULTISELECT the message fails. The
  // overloads for the other time classes call this one and then clear the time of day.
  BOOL GetCurSel(LPSYSTEMTIME pDateTime) const { return (BOOL)SendMessage(MCM_GETCURSEL, 0, (LPARAM)pDateTime); }
  BOOL SetCurSel(const LPSYSTEMTIME pDateTime) { return (BOOL)SendMessage(MCM_SETCURSEL, 0, (LPARAM)pDateTime); }
  BOOL SetCurSel(const COleDateTime& refDateTime);
  BOOL SetCurSel(const CTime& refDateTime);
  BOOL GetCurSel(COleDateTime& refDateTime) const;
  BOOL GetCurSel(CTime& refDateTime) const;
  int GetMaxSelCount() const { return (int)SendMessage(MCM_GETMAXSELCOUNT); }
  // Takes effect only in a calendar with the MCS_MULTISELECT style; otherwise it returns FALSE.
  BOOL SetMaxSelCount(int nMax) { return (BOOL)SendMessage(MCM_SETMAXSELCOUNT, nMax); }
  BOOL SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange);
  BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
  // The returned flags GDTR_MIN and GDTR_MAX tell which of the two bounds is set.
  DWORD GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const;
  DWORD GetRange(CTime* pMinRange, CTime* pMaxRange) const;
  // The minimum rectangle does not allow for the line with today's date. Use the larger of the two
  // widths so that the line is not cut.
  int GetMaxTodayWidth() const { return (int)SendMessage(MCM_GETMAXTODAYWIDTH); }
};

// ---- Progress bar ----
class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  CProgressCtrl() = default;
  ~CProgressCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // The limits are 16 bits each, lower in the low word: 0 to 100 is sent as 0x00640000. Use
  // SetRange32 for an upper limit above 32767.
  void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
  void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, nLower, nUpper); }
  void GetRange(int& nLower, int& nUpper) const;
  int GetPos() const { return (int)SendMessage(PBM_GETPOS); }
  // Returns the earlier position, read as a signed 16-bit number. With a range set by SetRange32,
  // use GetPos to read positions above 32767.
  int SetPos(int nPos) { return (int)(short)SendMessage(PBM_SETPOS, nPos); }
  // Moves by nPos from the present position, which may be negative. Like SetPos, it returns the
  // position before the move.
  int OffsetPos(int nPos) { return (int)(short)SendMessage(PBM_DELTAPOS, nPos); }
  int SetStep(int nStep) { return (int)(short)SendMessage(PBM_SETSTEP, nStep); }
  // Advances by the amount from SetStep. Past the upper limit the bar starts again from the lower
  // one and does not stop there.
  int StepIt() { return (int)(short)SendMessage(PBM_STEPIT); }
  COLORREF SetBkColor(COLORREF clrNew) { return (COLORREF)SendMessage(PBM_SETBKCOLOR, 0, clrNew); }
  COLORREF SetBarColor(COLORREF clrBar) { return (COLORREF)SendMessage(PBM_SETBARCOLOR, 0, clrBar); }
  // The bar needs the PBS_MARQUEE style. nInterval is the time between animation steps in
  // milliseconds.
  BOOL SetMarquee(BOOL fMarqueeMode, int nInterval) {
    return (BOOL)SendMessage(PBM_SETMARQUEE, fMarqueeMode, nInterval);
  }
};

// ---- Up-down ----
class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  CSpinButtonCtrl() = default;
  ~CSpinButtonCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // pAccel points to nAccel entries, each a delay in seconds and a step, sorted by rising delay so
  // that the steps grow as the button is held.
  BOOL SetAccel(int nAccel, UDACCEL* pAccel) { return (BOOL)SendMessage(UDM_SETACCEL, nAccel, (LPARAM)pAccel); }
  // Copies at most nAccel entries and returns a count.
  UINT GetAccel(int nAccel, UDACCEL* pAccel) const { return (UINT)SendMessage(UDM_GETACCEL, nAccel, (LPARAM)pAccel); }
  // The base is 10 or 16 and returns the earlier one; another value gives 0 and changes nothing.
  int SetBase(int nBase) { return (int)SendMessage(UDM_SETBASE, nBase); }
  UINT GetBase() const { return (UINT)SendMessage(UDM_GETBASE); }
  CWnd* SetBuddy(CWnd* pWndBuddy) {
    // The result is the earlier buddy, found by its handle.
    return CWnd::FromHandle((HWND)SendMessage(UDM_SETBUDDY, (WPARAM)pWndBuddy->GetSafeHwnd()));
  }
  CWnd* GetBuddy() const { return CWnd::FromHandle((HWND)SendMessage(UDM_GETBUDDY)); }
  // Sends 16 bits and returns the earlier position with its sign restored. Use SetPos32 with a
  // range set by SetRange32.
  int SetPos(int nPos) { return (int)(short)SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0)); }
  // Returns the whole reply: the position is in the low word, and a nonzero high word reports an
  // error. Take the low word for the position.
  int GetPos() const { return (int)SendMessage(UDM_GETPOS); }
  int SetPos32(int nPos) { return (int)SendMessage(UDM_SETPOS32, 0, nPos); }
  // lpbError, if given, receives TRUE when the position could not be read, for instance because
  // the buddy's text is not a number.
  int GetPos32(LPBOOL lpbError = nullptr) const { return (int)SendMessage(UDM_GETPOS32, 0, (LPARAM)lpbError); }
  // The upper limit goes in the low word, the reverse of the progress bar. A range of 0 to 100 is
  // sent as 0x00000064. An upper limit below the lower one turns the direction of the arrows
  // round.
  void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
  void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, nLower, nUpper); }
  DWORD GetRange() const { return (DWORD)SendMessage(UDM_GETRANGE); }
  void GetRange(int& lower, int& upper) const;
  // The control writes straight through both addresses, so no record is needed and the values keep
  // all 32 bits.
  void GetRange32(int& lower, int& upper) const { SendMessage(UDM_GETRANGE32, (WPARAM)&lower, (LPARAM)&upper); }
};

// ---- Trackbar ----
class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  CSliderCtrl() = default;
  ~CSliderCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetLineSize() const { return (int)SendMessage(TBM_GETLINESIZE); }
  int SetLineSize(int nSize) { return (int)SendMessage(TBM_SETLINESIZE, 0, nSize); }
  int GetPageSize() const { return (int)SendMessage(TBM_GETPAGESIZE); }
  int SetPageSize(int nSize) { return (int)SendMessage(TBM_SETPAGESIZE, 0, nSize); }
  int GetRangeMax() const { return (int)SendMessage(TBM_GETRANGEMAX); }
  int GetRangeMin() const { return (int)SendMessage(TBM_GETRANGEMIN); }
  // Asks for the two limits in separate messages, since the trackbar has none that returns both.
  void GetRange(int& nMin, int& nMax) const {
    nMin = GetRangeMin();
    nMax = GetRangeMax();
  }
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMIN, bRedraw, nMin); }
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMAX, bRedraw, nMax); }
  // The first call does not redraw, so the control repaints at most once, when both limits are in
  // place.
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE) {
    SetRangeMin(nMin, FALSE);
    SetRangeMax(nMax, bRedraw);
  }
  void GetSelection(int& nMin, int& nMax) const {
    nMin = (int)SendMessage(TBM_GETSELSTART);
    nMax = (int)SendMessage(TBM_GETSELEND);
  }
  // Both ends are packed into 16 bits each: 20 to 60 is sent as 0x003C0014. The trackbar needs
  // TBS_ENABLESELRANGE to show a selection.
  void SetSelection(int nMin, int nMax) { SendMessage(TBM_SETSEL, TRUE, MAKELPARAM(nMin, nMax)); }
  void GetChannelRect(LPRECT lprc) const { SendMessage(TBM_GETCHANNELRECT, 0, (LPARAM)lprc); }
  void GetThumbRect(LPRECT lprc) const { SendMessage(TBM_GETTHUMBRECT, 0, (LPARAM)lprc); }
  int GetPos() const { return (int)SendMessage(TBM_GETPOS); }
  // Redraws at once. The parent gets no scroll message for a move made by code, so update
  // dependent values yourself.
  void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
  UINT GetNumTics() const { return (UINT)SendMessage(TBM_GETNUMTICS); }
  // The array belongs to the control and can change with the tics: read it at once and do not free
  // it. It leaves out the first and last tic, which the control draws by itself.
  DWORD* GetTicArray() const { return (DWORD*)SendMessage(TBM_GETPTICS); }
  // Gives the logical position of a tic, while GetTicPos gives its client coordinate in pixels.
  // Both return -1 for an index without a tic.
  int GetTic(int nTic) const { return (int)SendMessage(TBM_GETTIC, nTic); }
  int GetTicPos(int nTic) const { return (int)SendMessage(TBM_GETTICPOS, nTic); }
  BOOL SetTic(int nTic) { return (BOOL)SendMessage(TBM_SETTIC, 0, nTic); }
  // Needs the TBS_AUTOTICKS style. A frequency of 5 draws a tic at each fifth step of the range.
  void SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, nFreq); }
  CWnd* GetBuddy(BOOL fLocation = TRUE) const { return CWnd::FromHandle((HWND)SendMessage(TBM_GETBUDDY, fLocation)); }
  // fLocation TRUE places the buddy left of a horizontal trackbar or above a vertical one, and
  // FALSE on the opposite side. The earlier buddy on that side is returned.
  CWnd* SetBuddy(CWnd* pWndBuddy, BOOL fLocation = TRUE) {
    return CWnd::FromHandle((HWND)SendMessage(TBM_SETBUDDY, fLocation, (LPARAM)pWndBuddy->GetSafeHwnd()));
  }
  CToolTipCtrl* GetToolTips() const;
  void SetToolTips(CToolTipCtrl* pWndTip);
  int SetTipSide(int nLocation) { return (int)SendMessage(TBM_SETTIPSIDE, nLocation); }
  void ClearSel(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARSEL, bRedraw); }
  void ClearTics(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARTICS, bRedraw); }
};

// ---- Status bar ----
class CStatusBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CStatusBarCtrl)
 public:
  CStatusBarCtrl() = default;
  ~CStatusBarCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  BOOL SetText(LPCSTR lpszText, int nPane, int nType) {
    // Pane and drawing type share wParam, the pane in the low byte: pane 2 with SBT_OWNERDRAW is
    // 0x1002. For an owner-drawn pane, lpszText is passed on as a plain value for DrawItem to
    // read.
    return (BOOL)SendMessage(SB_SETTEXT, (nPane | nType), (LPARAM)lpszText);
  }
  CString GetText(int nPane, int* pType = nullptr) const;
  int GetText(LPSTR lpszText, int nPane, int* pType = nullptr) const;
  int GetTextLength(int nPane, int* pType = nullptr) const;
  // pWidths holds right edges in client coordinates, not widths. {100, 250, -1} makes panes of 100
  // and 150 pixels and a last one that runs to the end of the bar.
  BOOL SetParts(int nParts, int* pWidths) { return (BOOL)SendMessage(SB_SETPARTS, nParts, (LPARAM)pWidths); }
  // nParts is the room in the array, while the result is the number of panes the bar has, which
  // can be larger.
  int GetParts(int nParts, int* pParts) const { return (int)SendMessage(SB_GETPARTS, nParts, (LPARAM)pParts); }
  // Needs room for three integers: the horizontal border, the vertical border and the gap between
  // panes.
  BOOL GetBorders(int* pBorders) const { return (BOOL)SendMessage(SB_GETBORDERS, 0, (LPARAM)pBorders); }
  BOOL GetBorders(int& nHorz, int& nVert, int& nSpacing) const;
  // The new height shows once the bar has been sent WM_SIZE, which makes it lay itself out again.
  void SetMinHeight(int nMin) { SendMessage(SB_SETMINHEIGHT, nMin); }
  // Simple mode shows a single text in place of the panes. The panes and their texts are kept and
  // come back with FALSE.
  BOOL SetSimple(BOOL bSimple = TRUE) { return (BOOL)SendMessage(SB_SIMPLE, bSimple); }
  BOOL IsSimple() const { return (BOOL)SendMessage(SB_ISSIMPLE); }
  BOOL GetRect(int nPane, LPRECT lpRect) const { return (BOOL)SendMessage(SB_GETRECT, nPane, (LPARAM)lpRect); }
  // A null icon removes the present one. The bar does not take over the icon, so the caller keeps
  // it alive and destroys it.
  BOOL SetIcon(int nPane, HICON hIcon) { return (BOOL)SendMessage(SB_SETICON, nPane, (LPARAM)hIcon); }
  HICON GetIcon(int nPane) const { return (HICON)SendMessage(SB_GETICON, nPane); }
  // Needs a bar with SBT_TOOLTIPS. The tip appears when the pane shows just an icon or its text
  // does not fit.
  void SetTipText(int nPane, LPCSTR pszTipText) { SendMessage(SB_SETTIPTEXT, nPane, (LPARAM)pszTipText); }
  CString GetTipText(int nPane) const;
  COLORREF SetBkColor(COLORREF cr) { return (COLORREF)SendMessage(SB_SETBKCOLOR, 0, cr); }
  // Called for panes whose text was set with SBT_OWNERDRAW; the record's itemID is the pane and
  // itemData the value given to SetText.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
