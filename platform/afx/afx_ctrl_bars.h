// Wrappers of the tool-tip, toolbar and rebar controls and of the rich
// edit control.
#pragma once

#include "platform/afx/afx_ctrl_std.h"
#include "platform/afx/afx_imagelist.h"
#include "platform/comctl/commctrl.h"
#include "platform/comctl/rebar.h"
#include "platform/comctl/toolbar.h"
#include "platform/comctl/tooltip.h"
#include "platform/controls/richedit.h"

// ---- Tool tips ----
class CToolTipCtrl : public CWnd {
  // Each inline wrapper in this header turns one call into one SendMessage, so it needs a live
  // control window, and the control's raw answer comes back cast to the declared type. The state
  // lives in the control: none of these classes declares a data member.
  DECLARE_DYNAMIC(CToolTipCtrl)
 public:
  CToolTipCtrl() = default;
  ~CToolTipCtrl() override;
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  // Declaring CreateEx here would hide the base overloads; the using line below brings them back,
  // so both this short form and the CWnd form can be called.
  virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwStyle = 0, DWORD dwStyleEx = 0);
  using CWnd::CreateEx;

  // The tool's text through GetText; nIDTool 0 with lpRectTool null names
  // the whole window pWnd.
  void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  BOOL GetToolInfo(TOOLINFOA& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  void SetToolInfo(LPTOOLINFOA lpToolInfo) { SendMessage(TTM_SETTOOLINFOA, 0, (LPARAM)lpToolInfo); }
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  int GetToolCount() const { return (int)SendMessage(TTM_GETTOOLCOUNT); }
  int GetDelayTime(DWORD dwDuration) const { return (int)SendMessage(TTM_GETDELAYTIME, dwDuration); }
  // One time sets all three delays in fixed proportion: the first showing as given, the stay time
  // ten times that and the reshow delay a fifth of it. SetDelayTime(500) gives 500, 5000 and 100
  // ms.
  void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, nDelay); }
  // Only the low 16 bits of iTime get through MAKELPARAM, so the time must fit there: 70000 would
  // arrive as 4464.
  void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
  void GetMargin(LPRECT lprc) const { SendMessage(TTM_GETMARGIN, 0, (LPARAM)lprc); }
  void SetMargin(LPRECT lprc) { SendMessage(TTM_SETMARGIN, 0, (LPARAM)lprc); }
  int GetMaxTipWidth() const { return (int)SendMessage(TTM_GETMAXTIPWIDTH); }
  // Setting a width also allows several lines: text wraps at it and line breaks in the text take
  // effect. -1 removes the limit. The former width is returned.
  int SetMaxTipWidth(int iWidth) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth); }
  COLORREF GetTipBkColor() const { return (COLORREF)SendMessage(TTM_GETTIPBKCOLOR); }
  void SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, clr); }
  COLORREF GetTipTextColor() const { return (COLORREF)SendMessage(TTM_GETTIPTEXTCOLOR); }
  void SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, clr); }
  BOOL SetTitle(UINT uIcon, LPCSTR lpstrTitle) { return (BOOL)SendMessage(TTM_SETTITLEA, uIcon, (LPARAM)lpstrTitle); }

  void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate); }
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  // With the default LPSTR_TEXTCALLBACKA no text is stored; the control asks for it by
  // notification when a tip is about to show, so the text can differ from one showing to the next.
  BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACKA, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFOA lpToolInfo) const;
  // The control needs the mouse messages of the tool's window to time its tips. A tool registered
  // without TTF_SUBCLASS does not get them by itself, so the program must pass them on here before
  // dispatching them.
  void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)lpMsg); }
  void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void Update() { SendMessage(TTM_UPDATE); }
  void Pop() { SendMessage(TTM_POP); }
  void Popup() { SendMessage(TTM_POPUP); }

 protected:
  void FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};

// ---- Toolbar ----
class CToolBarCtrl : public CWnd {
  // Buttons are named in two ways, and mixing them hits the wrong one: nID arguments are command
  // identifiers, nIndex arguments zero-based positions. CommandToIndex turns the first into the
  // second. If the third button has command 100, GetState(100) and DeleteButton(2) address the
  // same button.
  DECLARE_DYNAMIC(CToolBarCtrl)
 public:
  CToolBarCtrl() = default;
  ~CToolBarCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CCS_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                        UINT nID = 0xE800);
  using CWnd::CreateEx;

  BOOL IsButtonEnabled(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONENABLED, nID); }
  BOOL IsButtonChecked(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONCHECKED, nID); }
  BOOL IsButtonPressed(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONPRESSED, nID); }
  BOOL IsButtonHidden(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONHIDDEN, nID); }
  BOOL IsButtonIndeterminate(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONINDETERMINATE, nID); }
  // Replaces the whole set of TBSTATE_ flags, so start from GetState to keep the others: passing
  // TBSTATE_CHECKED alone also disables the button, because TBSTATE_ENABLED is then clear.
  BOOL SetState(int nID, UINT nState) { return (BOOL)SendMessage(TB_SETSTATE, nID, MAKELPARAM(nState, 0)); }
  int GetState(int nID) const { return (int)SendMessage(TB_GETSTATE, nID); }
  BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const { return (BOOL)SendMessage(TB_GETBUTTON, nIndex, (LPARAM)lpButton); }
  int GetButtonCount() const { return (int)SendMessage(TB_BUTTONCOUNT); }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const { return (BOOL)SendMessage(TB_GETITEMRECT, nIndex, (LPARAM)lpRect); }
  BOOL GetRect(int nID, LPRECT lpRect) const { return (BOOL)SendMessage(TB_GETRECT, nID, (LPARAM)lpRect); }
  // The control learns from this size which TBBUTTON layout the program uses, so it must be sent
  // before any bitmaps or buttons are added.
  void SetButtonStructSize(int nSize) { SendMessage(TB_BUTTONSTRUCTSIZE, nSize); }
  BOOL SetButtonSize(CSize size) { return (BOOL)SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
  BOOL SetBitmapSize(CSize size) { return (BOOL)SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
  CSize GetButtonSize() const;
  CToolTipCtrl* GetToolTips() const {
    return reinterpret_cast<CToolTipCtrl*>(CWnd::FromHandle((HWND)SendMessage(TB_GETTOOLTIPS)));
  }
  // Set the tips before adding buttons: the toolbar registers a button as a tool when the button
  // is added, so earlier ones would show no tip.
  void SetToolTips(CToolTipCtrl* pTip) { SendMessage(TB_SETTOOLTIPS, (WPARAM)platform::AfxHwndOf(pTip)); }
  void SetOwner(CWnd* pWnd) { SendMessage(TB_SETPARENT, (WPARAM)platform::AfxHwndOf(pWnd)); }
  // bLarger decides what happens when the buttons cannot be split into exactly nRows: TRUE allows
  // more rows, FALSE gives fewer. The toolbar's new bounds are written to lpRect.
  void SetRows(int nRows, BOOL bLarger, LPRECT lpRect) { SendMessage(TB_SETROWS, MAKEWPARAM(nRows, bLarger), (LPARAM)lpRect); }
  int GetRows() const { return (int)SendMessage(TB_GETROWS); }
  BOOL SetCmdID(int nIndex, UINT nID) { return (BOOL)SendMessage(TB_SETCMDID, nIndex, nID); }
  int GetBitmap(int nID) const { return (int)SendMessage(TB_GETBITMAP, nID); }
  BOOL ReplaceBitmap(LPTBREPLACEBITMAP pReplaceBitmap) { return (BOOL)SendMessage(TB_REPLACEBITMAP, 0, (LPARAM)pReplaceBitmap); }
  BOOL ChangeBitmap(int idButton, int iBitmap) { return (BOOL)SendMessage(TB_CHANGEBITMAP, idButton, MAKELPARAM(iBitmap, 0)); }
  // The toolbar does not own its image lists and leaves them alive when it is destroyed, so
  // whoever made a list must keep it while the toolbar uses it and destroy it afterwards.
  CImageList* GetImageList() const { return CImageList::FromHandle((HIMAGELIST)SendMessage(TB_GETIMAGELIST)); }
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetHotImageList() const { return CImageList::FromHandle((HIMAGELIST)SendMessage(TB_GETHOTIMAGELIST)); }
  CImageList* SetHotImageList(CImageList* pImageList);
  CImageList* GetDisabledImageList() const {
    return CImageList::FromHandle((HIMAGELIST)SendMessage(TB_GETDISABLEDIMAGELIST));
  }
  CImageList* SetDisabledImageList(CImageList* pImageList);
  void SetStyle(DWORD dwStyle) { SendMessage(TB_SETSTYLE, 0, dwStyle); }
  DWORD GetStyle() const { return (DWORD)SendMessage(TB_GETSTYLE); }
  DWORD GetExtendedStyle() const { return (DWORD)SendMessage(TB_GETEXTENDEDSTYLE); }
  DWORD SetExtendedStyle(DWORD dwExStyle) { return (DWORD)SendMessage(TB_SETEXTENDEDSTYLE, 0, dwExStyle); }
  int GetHotItem() const { return (int)SendMessage(TB_GETHOTITEM); }
  int SetHotItem(int nHot) { return (int)SendMessage(TB_SETHOTITEM, nHot); }
  BOOL SetIndent(int iIndent) { return (BOOL)SendMessage(TB_SETINDENT, iIndent); }
  BOOL SetMaxTextRows(int iMaxRows) { return (BOOL)SendMessage(TB_SETMAXTEXTROWS, iMaxRows); }
  int GetTextRows() const { return (int)SendMessage(TB_GETTEXTROWS); }
  BOOL SetButtonWidth(int cxMin, int cxMax) { return (BOOL)SendMessage(TB_SETBUTTONWIDTH, 0, MAKELPARAM(cxMin, cxMax)); }
  DWORD SetDrawTextFlags(DWORD dwMask, DWORD dwDTFlags) { return (DWORD)SendMessage(TB_SETDRAWTEXTFLAGS, dwMask, dwDTFlags); }
  BOOL GetAnchorHighlight() const { return (BOOL)SendMessage(TB_GETANCHORHIGHLIGHT); }
  BOOL SetAnchorHighlight(BOOL fAnchor = TRUE) { return (BOOL)SendMessage(TB_SETANCHORHIGHLIGHT, fAnchor); }
  int GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const { return (int)SendMessage(TB_GETBUTTONINFO, nID, (LPARAM)ptbbi); }
  BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi) { return (BOOL)SendMessage(TB_SETBUTTONINFO, nID, (LPARAM)ptbbi); }
  void GetInsertMark(TBINSERTMARK* ptbim) const { SendMessage(TB_GETINSERTMARK, 0, (LPARAM)ptbim); }
  void SetInsertMark(TBINSERTMARK* ptbim) { SendMessage(TB_SETINSERTMARK, 0, (LPARAM)ptbim); }
  BOOL GetMaxSize(LPSIZE pSize) const { return (BOOL)SendMessage(TB_GETMAXSIZE, 0, (LPARAM)pSize); }
  BOOL InsertMarkHitTest(LPPOINT ppt, LPTBINSERTMARK ptbim) const {
    return (BOOL)SendMessage(TB_INSERTMARKHITTEST, (WPARAM)ppt, (LPARAM)ptbim);
  }
  DWORD GetPadding() const { return (DWORD)SendMessage(TB_GETPADDING); }
  DWORD SetPadding(int cx, int cy) { return (DWORD)SendMessage(TB_SETPADDING, 0, MAKELPARAM(cx, cy)); }
  // No buffer size is passed, so lpszText must have room for the text and its null. With lpszText
  // null only the length comes back; -1 means failure.
  int GetButtonText(UINT idButton, LPSTR lpszText) const {
    return (int)SendMessage(TB_GETBUTTONTEXT, idButton, (LPARAM)lpszText);
  }
  CString GetButtonText(UINT idButton) const;

  BOOL EnableButton(int nID, BOOL bEnable = TRUE) { return (BOOL)SendMessage(TB_ENABLEBUTTON, nID, MAKELPARAM(bEnable, 0)); }
  BOOL CheckButton(int nID, BOOL bCheck = TRUE) { return (BOOL)SendMessage(TB_CHECKBUTTON, nID, MAKELPARAM(bCheck, 0)); }
  BOOL PressButton(int nID, BOOL bPress = TRUE) { return (BOOL)SendMessage(TB_PRESSBUTTON, nID, MAKELPARAM(bPress, 0)); }
  BOOL HideButton(int nID, BOOL bHide = TRUE) { return (BOOL)SendMessage(TB_HIDEBUTTON, nID, MAKELPARAM(bHide, 0)); }
  BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE) {
    return (BOOL)SendMessage(TB_INDETERMINATE, nID, MAKELPARAM(bIndeterminate, 0));
  }
  BOOL MarkButton(int nID, BOOL fHighlight = TRUE) { return (BOOL)SendMessage(TB_MARKBUTTON, nID, MAKELPARAM(fHighlight, 0)); }
  int AddBitmap(int nNumButtons, UINT nBitmapID);
  int AddBitmap(int nNumButtons, CBitmap* pBitmap);
  BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons) {
    return (BOOL)SendMessage(TB_ADDBUTTONS, nNumButtons, (LPARAM)lpButtons);
  }
  BOOL InsertButton(int nIndex, LPTBBUTTON lpButton) { return (BOOL)SendMessage(TB_INSERTBUTTON, nIndex, (LPARAM)lpButton); }
  BOOL DeleteButton(int nIndex) { return (BOOL)SendMessage(TB_DELETEBUTTON, nIndex); }
  BOOL MoveButton(UINT nOldPos, UINT nNewPos) { return (BOOL)SendMessage(TB_MOVEBUTTON, nOldPos, nNewPos); }
  // An unknown command gives -1, which reads as 0xFFFFFFFF in a UINT; compare with (UINT)-1, as a
  // test for less than 0 cannot succeed.
  UINT CommandToIndex(UINT nID) const { return (UINT)SendMessage(TB_COMMANDTOINDEX, nID); }
  int AddString(UINT nStringID);
  // Several strings can go in one call, each ended by a null and the last by two, so even a single
  // string needs an extra null after it. The result is the index of the first new string.
  int AddStrings(LPCSTR lpszStrings) { return (int)SendMessage(TB_ADDSTRING, 0, (LPARAM)lpszStrings); }
  void AutoSize() { SendMessage(TB_AUTOSIZE); }
  void Customize() { SendMessage(TB_CUSTOMIZE); }
  int HitTest(LPPOINT ppt) const { return (int)SendMessage(TB_HITTEST, 0, (LPARAM)ppt); }
  // The BYTE cast stops sign extension: a signed char 0xE9 is -23, and without the cast wParam
  // would carry that instead of 233.
  BOOL MapAccelerator(char chAccel, UINT* pIDBtn) { return (BOOL)SendMessage(TB_MAPACCELERATOR, (BYTE)chAccel, (LPARAM)pIDBtn); }
  void LoadImages(int iBitmapID, HINSTANCE hinst) { SendMessage(TB_LOADIMAGES, iBitmapID, (LPARAM)hinst); }
  void GetMetrics(LPTBMETRICS ptbm) const { SendMessage(TB_GETMETRICS, 0, (LPARAM)ptbm); }
  void SetMetrics(LPTBMETRICS ptbm) { SendMessage(TB_SETMETRICS, 0, (LPARAM)ptbm); }
};

// ---- Rebar ----
class CReBarCtrl : public CWnd {
  // uBand arguments are positions, and these shift when a band is inserted, deleted or moved, by
  // the user too. Keep the band's identifier and turn it into a position with IDToIndex just
  // before use, testing for -1 when it is unknown.
  DECLARE_DYNAMIC(CReBarCtrl)
 public:
  CReBarCtrl() = default;
  ~CReBarCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::CreateEx;

  UINT GetBandCount() const { return (UINT)SendMessage(RB_GETBANDCOUNT); }
  BOOL GetBandInfo(UINT uBand, REBARBANDINFO* prbbi) const { return (BOOL)SendMessage(RB_GETBANDINFO, uBand, (LPARAM)prbbi); }
  BOOL SetBandInfo(UINT uBand, REBARBANDINFO* prbbi) { return (BOOL)SendMessage(RB_SETBANDINFO, uBand, (LPARAM)prbbi); }
  BOOL GetBarInfo(REBARINFO* prbi) const { return (BOOL)SendMessage(RB_GETBARINFO, 0, (LPARAM)prbi); }
  BOOL SetBarInfo(REBARINFO* prbi) { return (BOOL)SendMessage(RB_SETBARINFO, 0, (LPARAM)prbi); }
  CWnd* SetOwner(CWnd* pWnd) { return CWnd::FromHandle((HWND)SendMessage(RB_SETPARENT, (WPARAM)platform::AfxHwndOf(pWnd))); }
  UINT GetRowCount() const { return (UINT)SendMessage(RB_GETROWCOUNT); }
  // The message takes the position of a band and answers with the height of the row holding that
  // band, so for a later row pass a band that lies in it.
  UINT GetRowHeight(UINT uRow) const { return (UINT)SendMessage(RB_GETROWHEIGHT, uRow); }
  UINT GetBarHeight() const { return (UINT)SendMessage(RB_GETBARHEIGHT); }
  void GetBandBorders(UINT uBand, LPRECT prc) const { SendMessage(RB_GETBANDBORDERS, uBand, (LPARAM)prc); }
  BOOL GetRect(UINT uBand, LPRECT prc) const { return (BOOL)SendMessage(RB_GETRECT, uBand, (LPARAM)prc); }
  COLORREF GetBkColor() const { return (COLORREF)SendMessage(RB_GETBKCOLOR); }
  COLORREF SetBkColor(COLORREF clr) { return (COLORREF)SendMessage(RB_SETBKCOLOR, 0, clr); }
  COLORREF GetTextColor() const { return (COLORREF)SendMessage(RB_GETTEXTCOLOR); }
  COLORREF SetTextColor(COLORREF clr) { return (COLORREF)SendMessage(RB_SETTEXTCOLOR, 0, clr); }
  CToolTipCtrl* GetToolTips() const {
    return reinterpret_cast<CToolTipCtrl*>(CWnd::FromHandle((HWND)SendMessage(RB_GETTOOLTIPS)));
  }
  void SetToolTips(CToolTipCtrl* pToolTip) { SendMessage(RB_SETTOOLTIPS, (WPARAM)platform::AfxHwndOf(pToolTip)); }
  CImageList* GetImageList() const;
  BOOL SetImageList(CImageList* pImageList);

  // With dwPos -1 the rebar uses the mouse position of the thread's last message; otherwise x is
  // in the low word and y in the high word. A drag runs BeginDrag, DragMove as often as needed,
  // then EndDrag.
  void BeginDrag(UINT uBand, DWORD dwPos = (DWORD)-1) { SendMessage(RB_BEGINDRAG, uBand, dwPos); }
  BOOL DeleteBand(UINT uBand) { return (BOOL)SendMessage(RB_DELETEBAND, uBand); }
  void DragMove(DWORD dwPos = (DWORD)-1) { SendMessage(RB_DRAGMOVE, 0, dwPos); }
  void EndDrag() { SendMessage(RB_ENDDRAG); }
  int HitTest(RBHITTESTINFO* prbht) { return (int)SendMessage(RB_HITTEST, 0, (LPARAM)prbht); }
  int IDToIndex(UINT uBandID) const { return (int)SendMessage(RB_IDTOINDEX, uBandID); }
  BOOL InsertBand(UINT uIndex, REBARBANDINFO* prbbi) { return (BOOL)SendMessage(RB_INSERTBAND, uIndex, (LPARAM)prbbi); }
  void MaximizeBand(UINT uBand) { SendMessage(RB_MAXIMIZEBAND, uBand, 0); }
  void MinimizeBand(UINT uBand) { SendMessage(RB_MINIMIZEBAND, uBand); }
  // Shares its message with MaximizeBand and differs in the last argument: TRUE grows the band to
  // its ideal width, while the 0 passed there makes it as wide as possible.
  void RestoreBand(UINT uBand) { SendMessage(RB_MAXIMIZEBAND, uBand, TRUE); }
  BOOL SizeToRect(CRect& rect) { return (BOOL)SendMessage(RB_SIZETORECT, 0, (LPARAM)(LPRECT)&rect); }
  BOOL ShowBand(UINT uBand, BOOL fShow = TRUE) { return (BOOL)SendMessage(RB_SHOWBAND, uBand, fShow); }
  BOOL MoveBand(UINT uFrom, UINT uTo) { return (BOOL)SendMessage(RB_MOVEBAND, uFrom, uTo); }
  void PushChevron(UINT uBand, LPARAM lAppValue) { SendMessage(RB_PUSHCHEVRON, uBand, lAppValue); }
};

// ---- Rich edit ----
class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)
 public:
  CRichEditCtrl() = default;
  ~CRichEditCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::CreateEx;

  BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO); }
  BOOL CanRedo() const { return (BOOL)SendMessage(EM_CANREDO); }
  int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
  BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
  void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified); }
  void GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, (LPARAM)lpRect); }
  CPoint GetCharPos(long lChar) const;
  void SetOptions(WORD wOp, DWORD dwFlags) { SendMessage(EM_SETOPTIONS, wOp, dwFlags); }
  // EM_GETLINE reads the buffer's size from its first word, so the caller must store it there
  // before the call. The text comes back without a null and must be ended at the returned count.
  // The overload below takes the size as an argument.
  int GetLine(int nIndex, LPSTR lpszBuffer) const { return (int)SendMessage(EM_GETLINE, nIndex, (LPARAM)lpszBuffer); }
  int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
  BOOL CanPaste(UINT nFormat = 0) const { return (BOOL)SendMessage(EM_CANPASTE, nFormat); }
  void GetSel(long& nStartChar, long& nEndChar) const;
  // cpMax is one past the last selected character, so cpMax - cpMin is the length, and equal
  // values mean a caret with nothing selected.
  void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr); }
  // 0 does not mean unlimited: the control then falls back to its default limit of 64K characters.
  void LimitText(long nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }
  long LineFromChar(long nIndex) const { return (long)SendMessage(EM_EXLINEFROMCHAR, 0, nIndex); }
  void SetSel(long nStartChar, long nEndChar);
  void SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr); }
  DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
  DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
  long GetEventMask() const { return (long)SendMessage(EM_GETEVENTMASK); }
  long GetLimitText() const { return (long)SendMessage(EM_GETLIMITTEXT); }
  DWORD GetParaFormat(PARAFORMAT& pf) const;
  long GetSelText(LPSTR lpBuf) const { return (long)SendMessage(EM_GETSELTEXT, 0, (LPARAM)lpBuf); }
  CString GetSelText() const;
  WORD GetSelectionType() const { return (WORD)SendMessage(EM_SELECTIONTYPE); }
  COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
    return (COLORREF)SendMessage(EM_SETBKGNDCOLOR, bSysColor, cr);
  }
  BOOL SetDefaultCharFormat(CHARFORMAT& cf);
  BOOL SetSelectionCharFormat(CHARFORMAT& cf);
  BOOL SetWordCharFormat(CHARFORMAT& cf);
  // Replaces the whole mask and returns the old one. A notification whose ENM_ bit is off is not
  // sent, so combine the new bit with GetEventMask to keep the others.
  DWORD SetEventMask(DWORD dwEventMask) { return (DWORD)SendMessage(EM_SETEVENTMASK, 0, dwEventMask); }
  BOOL SetParaFormat(PARAFORMAT& pf);
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, bReadOnly); }
  long GetTextLength() const { return (long)SendMessage(WM_GETTEXTLENGTH); }
  int GetFirstVisibleLine() const { return (int)SendMessage(EM_GETFIRSTVISIBLELINE); }
  BOOL SetZoom(int nNum, int nDen) { return (BOOL)SendMessage(EM_SETZOOM, nNum, nDen); }
  UINT SetUndoLimit(UINT nLimit) { return (UINT)SendMessage(EM_SETUNDOLIMIT, nLimit); }
  void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
  void HideSelection(BOOL bHide, BOOL bPerm) { SendMessage(EM_HIDESELECTION, bHide, bPerm); }
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText); }
  void RequestResize() { SendMessage(EM_REQUESTRESIZE); }
  // The control calls the callback in es repeatedly until it reports no more bytes or an error,
  // all before this returns. Adding SFF_SELECTION to nFormat replaces just the selection. Look at
  // es.dwError afterwards, since the returned count alone does not show a failure.
  long StreamIn(int nFormat, EDITSTREAM& es) { return (long)SendMessage(EM_STREAMIN, nFormat, (LPARAM)&es); }
  long StreamOut(int nFormat, EDITSTREAM& es) { return (long)SendMessage(EM_STREAMOUT, nFormat, (LPARAM)&es); }
  long GetTextRange(int nFirst, int nLast, CString& refString) const;
  int LineIndex(int nLine = -1) const { return (int)SendMessage(EM_LINEINDEX, nLine); }
  // The value goes to EM_LINELENGTH, which takes a character offset and not a line number: pass
  // LineIndex(n) to get the length of line n.
  int LineLength(int nLine = -1) const { return (int)SendMessage(EM_LINELENGTH, nLine); }
  // The arguments change places: the message wants the characters in wParam and the lines in
  // lParam. A negative nLines scrolls back up.
  void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, nChars, nLines); }
  BOOL Undo() { return (BOOL)SendMessage(EM_UNDO); }
  BOOL Redo() { return (BOOL)SendMessage(EM_REDO); }
  void Clear() { SendMessage(WM_CLEAR); }
  void Copy() { SendMessage(WM_COPY); }
  void Cut() { SendMessage(WM_CUT); }
  void Paste() { SendMessage(WM_PASTE); }
  // The message returns 0 for success, so the result is negated to give TRUE. Clicks on detected
  // links are reported to the parent only if ENM_LINK is in the event mask.
  BOOL SetAutoURLDetect(BOOL bEnable = TRUE) { return !(BOOL)SendMessage(EM_AUTOURLDETECT, bEnable); }
};
