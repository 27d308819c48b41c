// Wrappers of the standard controls: each is a CWnd whose members send the
// control's messages. Owner-drawn buttons, list and combo boxes receive
// their drawing requests back from the parent through DrawItem,
// MeasureItem, CompareItem and DeleteItem.
#pragma once

#include "platform/afx/afx_wnd.h"

// Turns typed C++ calls into the messages of the static, button, edit, list box and combo box
// controls and casts the answers back. Contents, selection and text live in the control's window,
// so the inline wrappers hold no copy and are of use once a window is attached. List and combo box
// failures come back as negative codes such as LB_ERR and CB_ERR, not as exceptions. The scroll
// bar calls the Win32 functions with SB_CTL instead of sending messages. The check list box keeps
// state of its own, so it steps in at the drawing virtuals and at the LB_ messages too.
class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  CStatic() = default;
  ~CStatic() override;
  virtual BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);

  // STM_SETICON carries the handle in wParam, while STM_SETIMAGE below has the image type there
  // and the handle in lParam. The answer is the icon shown before, or null.
  HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(STM_SETICON, (WPARAM)hIcon, 0); }
  HICON GetIcon() const { return (HICON)SendMessage(STM_GETICON, 0, 0); }
  // The previous bitmap comes back and is the caller's to delete once nothing else uses it;
  // dropping the result can leak it.
  HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
  HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0); }
  HCURSOR SetCursor(HCURSOR hCursor) { return (HCURSOR)SendMessage(STM_SETIMAGE, IMAGE_CURSOR, (LPARAM)hCursor); }
  HCURSOR GetCursor() { return (HCURSOR)SendMessage(STM_GETIMAGE, IMAGE_CURSOR, 0); }
  HENHMETAFILE SetEnhMetaFile(HENHMETAFILE hMetaFile) {
    return (HENHMETAFILE)SendMessage(STM_SETIMAGE, IMAGE_ENHMETAFILE, (LPARAM)hMetaFile);
  }
  HENHMETAFILE GetEnhMetaFile() const { return (HENHMETAFILE)SendMessage(STM_GETIMAGE, IMAGE_ENHMETAFILE, 0); }

  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  CButton() = default;
  ~CButton() override;
  virtual BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // A bit set, not a plain check value: the low two bits hold the check state, and BST_PUSHED and
  // BST_FOCUS may be added. A checked button with the focus gives 1 | 8 = 9, so compare with
  // GetCheck() or mask first.
  UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE, 0, 0); }
  // Changes the pressed look alone; the check state stays and the parent gets no click.
  void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight, 0); }
  int GetCheck() const { return (int)SendMessage(BM_GETCHECK, 0, 0); }
  void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, nCheck, 0); }
  // The low 16 bits of a window style belong to the control class, the high ones to the WS_ flags.
  // A visible child check box with style 0x50000003 gives 0x0003, BS_AUTOCHECKBOX.
  UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
  HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
  HICON GetIcon() const { return (HICON)SendMessage(BM_GETIMAGE, IMAGE_ICON, 0); }
  HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
  HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(BM_GETIMAGE, IMAGE_BITMAP, 0); }
  HCURSOR SetCursor(HCURSOR hCursor) { return (HCURSOR)SendMessage(BM_SETIMAGE, IMAGE_CURSOR, (LPARAM)hCursor); }
  HCURSOR GetCursor() { return (HCURSOR)SendMessage(BM_GETIMAGE, IMAGE_CURSOR, 0); }
  // Simulates a press and release, so the parent is sent BN_CLICKED before this returns; a handler
  // that calls Click() on the same button would recurse.
  void Click() { SendMessage(BM_CLICK, 0, 0); }

  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  CEdit() = default;
  ~CEdit() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO, 0, 0); }
  int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT, 0, 0); }
  BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY, 0, 0); }
  void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified, 0); }
  void GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, (LPARAM)lpRect); }
  // Start in the low word, end (first character after the selection) in the high word: characters
  // 3 to 6 give 0x00070003. Positions above 65535 do not fit in this form.
  DWORD GetSel() const { return (DWORD)SendMessage(EM_GETSEL, 0, 0); }
  void GetSel(int& nStartChar, int& nEndChar) const;
  // The handle still belongs to the edit control, and this works for multiline controls only. Text
  // read through it is stale after the next change.
  HLOCAL GetHandle() const { return (HLOCAL)SendMessage(EM_GETHANDLE, 0, 0); }
  // The control does not free its former buffer: fetch it with GetHandle() and free it before the
  // call. The new handle must come from LocalAlloc as movable memory; setting it also clears the
  // undo buffer and the modify flag.
  void SetHandle(HLOCAL hBuffer) { SendMessage(EM_SETHANDLE, (WPARAM)hBuffer, 0); }
  // Both flags are sent, so neither margin can be left as it was. The widths share one LPARAM at
  // 16 bits each: 4 and 6 become 0x00060004.
  void SetMargins(UINT nLeft, UINT nRight) {
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
  }
  DWORD GetMargins() const { return (DWORD)SendMessage(EM_GETMARGINS, 0, 0); }
  // Bounds what the user types or pastes; text already there or set by the program may be longer.
  // 0 stands for the control's largest limit, not for "no text".
  void SetLimitText(UINT nMax) { SendMessage(EM_SETLIMITTEXT, nMax, 0); }
  UINT GetLimitText() const { return (UINT)SendMessage(EM_GETLIMITTEXT, 0, 0); }
  CPoint PosFromChar(UINT nChar) const;
  int CharFromPos(CPoint pt) const { return (int)SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)); }
  // The line's text into lpszBuffer (not terminated); its length.
  int GetLine(int nIndex, LPSTR lpszBuffer) const { return (int)SendMessage(EM_GETLINE, nIndex, (LPARAM)lpszBuffer); }
  // Takes the capacity as an argument. The overload above hands the buffer over untouched, and
  // EM_GETLINE reads the capacity from its first WORD, so there the caller must store it before
  // the call.
  int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
  void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER, 0, 0); }
  BOOL FmtLines(BOOL bAddEOL) { return (BOOL)SendMessage(EM_FMTLINES, bAddEOL, 0); }
  void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, nChars, 0); }
  // The default -1 asks for the line with the caret or, if text is selected, the line where the
  // selection starts. Lines count from 0.
  int LineFromChar(int nIndex = -1) const { return (int)SendMessage(EM_LINEFROMCHAR, nIndex, 0); }
  // Gives the index of the line's first character, -1 if there is no such line. With -1 it takes
  // the line of the caret.
  int LineIndex(int nLine = -1) const { return (int)SendMessage(EM_LINEINDEX, nLine, 0); }
  int LineLength(int nLine = -1) const { return (int)SendMessage(EM_LINELENGTH, nLine, 0); }
  // The message takes the horizontal amount in wParam and the vertical one in lParam, the reverse
  // of the parameters here.
  void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, nChars, nLines); }
  // With nothing selected the text goes in at the caret. By default the change cannot be undone;
  // pass TRUE to let Undo() take it back.
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) {
    SendMessage(EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText);
  }
  // The BYTE cast stops sign extension: where char is signed, 0xB7 would otherwise reach the
  // control as a huge WPARAM. 0 turns masking off and shows the typed text.
  void SetPasswordChar(char ch) { SendMessage(EM_SETPASSWORDCHAR, (BYTE)ch, 0); }
  char GetPasswordChar() const { return (char)SendMessage(EM_GETPASSWORDCHAR, 0, 0); }
  void SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, (LPARAM)lpRect); }
  // Same as SetRect but without a repaint, for callers that redraw the control themselves.
  void SetRectNP(LPCRECT lpRect) { SendMessage(EM_SETRECTNP, 0, (LPARAM)lpRect); }
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  // Positions are in dialog template units, not pixels, and in ascending order. The control is not
  // redrawn by this, so invalidate it if text is already shown.
  BOOL SetTabStops(int nTabStops, LPINT rgTabStops) {
    return (BOOL)SendMessage(EM_SETTABSTOPS, nTabStops, (LPARAM)rgTabStops);
  }
  void SetTabStops() { SendMessage(EM_SETTABSTOPS, 0, 0); }
  // A count of 1 means even spacing: 16 puts stops at 16, 32, 48 and so on. Passing the address of
  // the argument works because SendMessage returns only after the control has read it.
  BOOL SetTabStops(const int& cxEachStop) { return (BOOL)SendMessage(EM_SETTABSTOPS, 1, (LPARAM)&cxEachStop); }
  BOOL Undo() { return (BOOL)SendMessage(EM_UNDO, 0, 0); }
  // Deletes the selected text, not the whole contents.
  void Clear() { SendMessage(WM_CLEAR, 0, 0); }
  void Copy() { SendMessage(WM_COPY, 0, 0); }
  void Cut() { SendMessage(WM_CUT, 0, 0); }
  void Paste() { SendMessage(WM_PASTE, 0, 0); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, bReadOnly, 0); }
  int GetFirstVisibleLine() const { return (int)SendMessage(EM_GETFIRSTVISIBLELINE, 0, 0); }
  int GetThumb() const { return (int)SendMessage(EM_GETTHUMB, 0, 0); }
};

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  CListBox() = default;
  ~CListBox() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const { return (int)SendMessage(LB_GETCOUNT, 0, 0); }
  int GetHorizontalExtent() const { return (int)SendMessage(LB_GETHORIZONTALEXTENT, 0, 0); }
  // The list box does not work out this width from its strings: set it in pixels to at least the
  // widest item, or the horizontal bar of a WS_HSCROLL box does not appear.
  void SetHorizontalExtent(int cxExtent) { SendMessage(LB_SETHORIZONTALEXTENT, cxExtent, 0); }
  int GetTopIndex() const { return (int)SendMessage(LB_GETTOPINDEX, 0, 0); }
  int SetTopIndex(int nIndex) { return (int)SendMessage(LB_SETTOPINDEX, nIndex, 0); }
  LCID GetLocale() const { return (LCID)SendMessage(LB_GETLOCALE, 0, 0); }
  LCID SetLocale(LCID nNewLocale) { return (LCID)SendMessage(LB_SETLOCALE, nNewLocale, 0); }
  // Reserves memory ahead of a large fill and adds no items; nBytes is the estimated total for the
  // strings, not the size of one.
  int InitStorage(int nItems, UINT nBytes) { return (int)SendMessage(LB_INITSTORAGE, nItems, nBytes); }
  UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;

  // Meant for single selection, where LB_ERR means nothing is selected. In a multiple-selection
  // box it gives the focused item, selected or not; use GetSelItems there.
  int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL, 0, 0); }
  // -1 clears the selection and returns LB_ERR although nothing failed. The parent gets no
  // LBN_SELCHANGE, so update dependent state yourself.
  int SetCurSel(int nSelect) { return (int)SendMessage(LB_SETCURSEL, nSelect, 0); }
  int GetSel(int nIndex) const { return (int)SendMessage(LB_GETSEL, nIndex, 0); }
  // LB_SETSEL wants the flag in wParam and the index in lParam, hence the swapped order. Index -1
  // applies the flag to every item; the message is for multiple-selection boxes.
  int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)SendMessage(LB_SETSEL, bSelect, nIndex); }
  int GetCaretIndex() const { return (int)SendMessage(LB_GETCARETINDEX, 0, 0); }
  // bScroll TRUE is content with a partly visible item; FALSE scrolls until the item is fully
  // visible.
  int SetCaretIndex(int nIndex, BOOL bScroll = TRUE) {
    return (int)SendMessage(LB_SETCARETINDEX, nIndex, MAKELONG(bScroll, 0));
  }
  int GetSelCount() const { return (int)SendMessage(LB_GETSELCOUNT, 0, 0); }
  int GetSelItems(int nMaxItems, LPINT rgIndex) const {
    return (int)SendMessage(LB_GETSELITEMS, nMaxItems, (LPARAM)rgIndex);
  }
  void SetAnchorIndex(int nIndex) { SendMessage(LB_SETANCHORINDEX, nIndex, 0); }
  int GetAnchorIndex() const { return (int)SendMessage(LB_GETANCHORINDEX, 0, 0); }
  // Failure is LB_ERR, that is -1 widened to DWORD_PTR, so a stored value with all bits set cannot
  // be told from an error.
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, nIndex, 0); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return (int)SendMessage(LB_SETITEMDATA, nIndex, (LPARAM)dwItemData);
  }
  // A bad index gives (void*)-1, not null, so a null test does not catch it.
  void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
  int GetItemRect(int nIndex, LPRECT lpRect) const {
    return (int)SendMessage(LB_GETITEMRECT, nIndex, (LPARAM)lpRect);
  }
  // Needs room for GetTextLen(nIndex) + 1 characters; the message has no way to learn the buffer's
  // size. An owner-drawn box without LBS_HASSTRINGS copies the item's data value instead of text.
  int GetText(int nIndex, LPSTR lpszBuffer) const { return (int)SendMessage(LB_GETTEXT, nIndex, (LPARAM)lpszBuffer); }
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return (int)SendMessage(LB_GETTEXTLEN, nIndex, 0); }
  void SetColumnWidth(int cxWidth) { SendMessage(LB_SETCOLUMNWIDTH, cxWidth, 0); }
  BOOL SetTabStops(int nTabStops, LPINT rgTabStops) {
    return (BOOL)SendMessage(LB_SETTABSTOPS, nTabStops, (LPARAM)rgTabStops);
  }
  void SetTabStops() { SendMessage(LB_SETTABSTOPS, 0, 0); }
  BOOL SetTabStops(const int& cxEachStop) { return (BOOL)SendMessage(LB_SETTABSTOPS, 1, (LPARAM)&cxEachStop); }
  // The index counts only with LBS_OWNERDRAWVARIABLE; otherwise pass 0, and the height applies to
  // every item.
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return (int)SendMessage(LB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0));
  }
  int GetItemHeight(int nIndex) const { return (int)SendMessage(LB_GETITEMHEIGHT, nIndex, 0); }
  // Starts after nIndexStart and wraps round to the top; -1 searches from the first item. The
  // whole string must match, ignoring case, while FindString below accepts a prefix.
  int FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
    return (int)SendMessage(LB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind);
  }
  int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);

  // With LBS_SORT the item goes to its sorted place, so use the returned index for SetItemData,
  // not the count. A negative result is LB_ERR or LB_ERRSPACE.
  int AddString(LPCSTR lpszItem) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)lpszItem); }
  // Returns the number of items left, and later items move down by one. To delete several, go from
  // the highest index to the lowest.
  int DeleteString(UINT nIndex) { return (int)SendMessage(LB_DELETESTRING, nIndex, 0); }
  // -1 appends. The list is not sorted by this even with LBS_SORT.
  int InsertString(int nIndex, LPCSTR lpszItem) {
    return (int)SendMessage(LB_INSERTSTRING, nIndex, (LPARAM)lpszItem);
  }
  void ResetContent() { SendMessage(LB_RESETCONTENT, 0, 0); }
  int Dir(UINT attr, LPCSTR lpszWildCard) { return (int)SendMessage(LB_DIR, attr, (LPARAM)lpszWildCard); }
  int FindString(int nStartAfter, LPCSTR lpszItem) const {
    return (int)SendMessage(LB_FINDSTRING, nStartAfter, (LPARAM)lpszItem);
  }
  int SelectString(int nStartAfter, LPCSTR lpszItem) {
    return (int)SendMessage(LB_SELECTSTRING, nStartAfter, (LPARAM)lpszItem);
  }

  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  // For a fixed-height owner-drawn box the request comes while the window is being created; with
  // variable height it comes for each item added.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  // Gives the order of two items by sign: negative when the first sorts before the second, 0 when
  // equal, positive when after. It is asked for when a sorted owner-drawn box holds no strings.
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
  // Answers WM_VKEYTOITEM, where -2 means the key is fully dealt with, -1 asks for the default
  // action, and 0 or more asks for the default action on that item.
  virtual int VKeyToItem(UINT nKey, UINT nIndex);
  virtual int CharToItem(UINT nKey, UINT nIndex);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  CComboBox() = default;
  ~CComboBox() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const { return (int)SendMessage(CB_GETCOUNT, 0, 0); }
  // CB_ERR means no list item is selected, which is also the case when the user has typed free
  // text into the edit field.
  int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL, 0, 0); }
  // -1 clears the selection and the edit field. CBN_SELCHANGE is not sent for a change made by the
  // program.
  int SetCurSel(int nSelect) { return (int)SendMessage(CB_SETCURSEL, nSelect, 0); }
  LCID GetLocale() const { return (LCID)SendMessage(CB_GETLOCALE, 0, 0); }
  LCID SetLocale(LCID nNewLocale) { return (LCID)SendMessage(CB_SETLOCALE, nNewLocale, 0); }
  int GetTopIndex() const { return (int)SendMessage(CB_GETTOPINDEX, 0, 0); }
  int SetTopIndex(int nIndex) { return (int)SendMessage(CB_SETTOPINDEX, nIndex, 0); }
  int InitStorage(int nItems, UINT nBytes) { return (int)SendMessage(CB_INITSTORAGE, nItems, nBytes); }
  void SetHorizontalExtent(UINT nExtent) { SendMessage(CB_SETHORIZONTALEXTENT, nExtent, 0); }
  UINT GetHorizontalExtent() const { return (UINT)SendMessage(CB_GETHORIZONTALEXTENT, 0, 0); }
  int SetDroppedWidth(UINT nWidth) { return (int)SendMessage(CB_SETDROPPEDWIDTH, nWidth, 0); }
  int GetDroppedWidth() const { return (int)SendMessage(CB_GETDROPPEDWIDTH, 0, 0); }
  BOOL SetMinVisibleItems(int iMinVisible) { return (BOOL)SendMessage(CB_SETMINVISIBLE, iMinVisible, 0); }
  int GetMinVisible() const { return (int)SendMessage(CB_GETMINVISIBLE, 0, 0); }

  DWORD GetEditSel() const { return (DWORD)SendMessage(CB_GETEDITSEL, 0, 0); }
  BOOL LimitText(int nMaxChars) { return (BOOL)SendMessage(CB_LIMITTEXT, nMaxChars, 0); }
  // Each end is cut to 16 bits, where 0xFFFF still reads as -1. SetEditSel(0, -1) sends 0xFFFF0000
  // and selects all the text; a start of -1 removes the selection.
  BOOL SetEditSel(int nStartChar, int nEndChar) {
    return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar));
  }
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)SendMessage(CB_GETITEMDATA, nIndex, 0); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return (int)SendMessage(CB_SETITEMDATA, nIndex, (LPARAM)dwItemData);
  }
  void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
  // Same contract as the list box: room for GetLBTextLen(nIndex) + 1 characters.
  int GetLBText(int nIndex, LPSTR lpszText) const {
    return (int)SendMessage(CB_GETLBTEXT, nIndex, (LPARAM)lpszText);
  }
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const { return (int)SendMessage(CB_GETLBTEXTLEN, nIndex, 0); }
  // Index -1 sets the height of the selection field, not of a list item. For the list pass 0,
  // unless CBS_OWNERDRAWVARIABLE gives items their own heights.
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return (int)SendMessage(CB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0));
  }
  int GetItemHeight(int nIndex) const { return (int)SendMessage(CB_GETITEMHEIGHT, nIndex, 0); }
  int FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
    return (int)SendMessage(CB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind);
  }
  int SetExtendedUI(BOOL bExtended = TRUE) { return (int)SendMessage(CB_SETEXTENDEDUI, bExtended, 0); }
  BOOL GetExtendedUI() const { return (BOOL)SendMessage(CB_GETEXTENDEDUI, 0, 0); }
  // The rectangle is in screen coordinates; convert it before using it with the parent's client
  // area.
  void GetDroppedControlRect(LPRECT lprect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect); }
  BOOL GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE, 0, 0); }
  // The :: is needed, as the member's name hides the Win32 function. The caller must set
  // pcbi->cbSize first or the call fails.
  BOOL GetComboBoxInfo(PCOMBOBOXINFO pcbi) const { return ::GetComboBoxInfo(m_hWnd, pcbi); }

  void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt, 0); }
  int AddString(LPCSTR lpszString) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)lpszString); }
  int DeleteString(UINT nIndex) { return (int)SendMessage(CB_DELETESTRING, nIndex, 0); }
  int InsertString(int nIndex, LPCSTR lpszString) {
    return (int)SendMessage(CB_INSERTSTRING, nIndex, (LPARAM)lpszString);
  }
  void ResetContent() { SendMessage(CB_RESETCONTENT, 0, 0); }
  int Dir(UINT attr, LPCSTR lpszWildCard) { return (int)SendMessage(CB_DIR, attr, (LPARAM)lpszWildCard); }
  int FindString(int nStartAfter, LPCSTR lpszString) const {
    return (int)SendMessage(CB_FINDSTRING, nStartAfter, (LPARAM)lpszString);
  }
  int SelectString(int nStartAfter, LPCSTR lpszString) {
    return (int)SendMessage(CB_SELECTSTRING, nStartAfter, (LPARAM)lpszString);
  }
  void Clear() { SendMessage(WM_CLEAR, 0, 0); }
  void Copy() { SendMessage(WM_COPY, 0, 0); }
  void Cut() { SendMessage(WM_CUT, 0, 0); }
  void Paste() { SendMessage(WM_PASTE, 0, 0); }

  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 public:
  CScrollBar() = default;
  ~CScrollBar() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // SB_CTL picks the control itself; SB_HORZ or SB_VERT would address the standard bars of a
  // window. Without the :: the member would hide the API function, here and in the wrappers below.
  int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) {
    ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
  }
  void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
  // FALSE can also mean that the arrows were already in the state asked for.
  BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
  // The API returns the thumb position, not success, so a result of 0 is normal for a thumb at 0.
  // lpScrollInfo needs cbSize and fMask filled in beforehand.
  BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) {
    return ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
  }
  BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
  int GetScrollLimit();
};

// CCheckListBox: an owner-drawn list box with a check box before each item.
// Clicking the box or pressing the space bar toggles it (through the item's
// states: unchecked, checked and, for tri-state styles, indeterminate) and
// tells the parent with CLBN_CHKCHANGE.
class CCheckListBox : public CListBox {
  DECLARE_DYNAMIC(CCheckListBox)
 public:
  CCheckListBox() = default;
  ~CCheckListBox() override;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

  // BS_CHECKBOX, BS_AUTOCHECKBOX, BS_AUTO3STATE or BS_3STATE.
  void SetCheckStyle(UINT nStyle);
  UINT GetCheckStyle() const { return m_nStyle; }
  void SetCheck(int nIndex, int nCheck);
  int GetCheck(int nIndex) const;
  void Enable(int nIndex, BOOL bEnabled = TRUE);
  BOOL IsEnabled(int nIndex) const;
  // Both rectangles come by value and the result is the position to use, so an override can move
  // the box within the item without touching the caller's copies.
  virtual CRect OnGetCheckPosition(CRect rectItem, CRect rectCheckBox);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  // These work on messages since the list box's AddString, InsertString, GetItemData and
  // SetItemData are not virtual and just send LB_ messages. Handling the message also reaches
  // calls through a CListBox reference and plain SendMessage calls.
  afx_msg LRESULT OnLBAddString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLBInsertString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLBGetItemData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLBSetItemData(WPARAM wParam, LPARAM lParam);

  // Toggles the item's check as a click would and notifies the parent.
  void SetSelectionCheck(int nIndex);
  int CheckBoxSize() const;

  // Held apart from the window's own style: the BS_ values are button styles, and in a list box's
  // style bits they would mean something else.
  UINT m_nStyle = BS_CHECKBOX;
  void* m_pRecords = nullptr;  // the check records this box made (freed with it)

  DECLARE_MESSAGE_MAP()
};
