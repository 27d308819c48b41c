// The window-message entries: ON_WM_xxx() routes WM_xxx to the handler of
// the library's fixed name and form (OnSize(UINT, int, int) ...); the
// _REFLECT forms route a message a parent reflected back to its child
// control. Included by afx_msgmap.h.
#pragma once

// Builds the message-map entries that tie a window message to a member function of fixed name.
// Each entry holds the message number, three zeros in place of a notification code and an id
// range, an AfxSig_ tag and the handler's address. The tag stands for the way wParam and lParam
// become typed arguments, while static_cast makes the compiler refuse a handler of another form
// and pick the right overload. The cast drops the real type afterwards, so a tag and its cast must
// be changed together. ThisClass must be known where a map uses the macros and must be CWnd or
// derive from it.
#define ON_WM_CREATE() \
  AFX_MSG_ENTRY_(WM_CREATE, 0, 0, 0, AfxSig_i_CREATE, static_cast<int (CWnd::*)(LPCREATESTRUCT)>(&ThisClass::OnCreate))
// The window is already off the screen at this point but its children still exist, so a handler
// can still read from them.
#define ON_WM_DESTROY() \
  AFX_MSG_ENTRY_(WM_DESTROY, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnDestroy))
// The coordinates are signed, because a window on a monitor left of or above the primary one has
// negative positions.
#define ON_WM_MOVE() \
  AFX_MSG_ENTRY_(WM_MOVE, 0, 0, 0, AfxSig_v_ii, static_cast<void (CWnd::*)(int, int)>(&ThisClass::OnMove))
// The UINT is the kind of resize, followed by the new client width and height. Minimising gives 0
// for both, so a layout handler must not divide by them or subtract from them unchecked.
#define ON_WM_SIZE() \
  AFX_MSG_ENTRY_(WM_SIZE, 0, 0, 0, AfxSig_v_u_ii, static_cast<void (CWnd::*)(UINT, int, int)>(&ThisClass::OnSize))
// The argument order is not that of the message: wParam holds the activation state in its low word
// and the minimised flag in its high word, while lParam holds the other window. The handler gets
// state, window, flag, as the u_W_b in the tag shows.
#define ON_WM_ACTIVATE() \
  AFX_MSG_ENTRY_(WM_ACTIVATE, 0, 0, 0, AfxSig_v_u_W_b, static_cast<void (CWnd::*)(UINT, CWnd*, BOOL)>(&ThisClass::OnActivate))
// The CWnd is the window that loses the focus; in ON_WM_KILLFOCUS it is the one that receives it.
// Either can be null when no such window exists.
#define ON_WM_SETFOCUS() \
  AFX_MSG_ENTRY_(WM_SETFOCUS, 0, 0, 0, AfxSig_v_W, static_cast<void (CWnd::*)(CWnd*)>(&ThisClass::OnSetFocus))
#define ON_WM_KILLFOCUS() \
  AFX_MSG_ENTRY_(WM_KILLFOCUS, 0, 0, 0, AfxSig_v_W, static_cast<void (CWnd::*)(CWnd*)>(&ThisClass::OnKillFocus))
#define ON_WM_ENABLE() \
  AFX_MSG_ENTRY_(WM_ENABLE, 0, 0, 0, AfxSig_v_b, static_cast<void (CWnd::*)(BOOL)>(&ThisClass::OnEnable))
// The handler must validate the update region, normally through BeginPaint, or Windows keeps
// generating WM_PAINT.
#define ON_WM_PAINT() \
  AFX_MSG_ENTRY_(WM_PAINT, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnPaint))
// The default handling destroys the window, so a handler that does not pass the message on keeps
// the window open.
#define ON_WM_CLOSE() \
  AFX_MSG_ENTRY_(WM_CLOSE, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnClose))
// Returning FALSE objects to the end of the session. Cleanup belongs in ON_WM_ENDSESSION, whose
// BOOL says whether the session really ends, since another program may still have refused.
#define ON_WM_QUERYENDSESSION() \
  AFX_MSG_ENTRY_(WM_QUERYENDSESSION, 0, 0, 0, AfxSig_b_v, static_cast<BOOL (CWnd::*)()>(&ThisClass::OnQueryEndSession))
#define ON_WM_QUERYOPEN() \
  AFX_MSG_ENTRY_(WM_QUERYOPEN, 0, 0, 0, AfxSig_b_v, static_cast<BOOL (CWnd::*)()>(&ThisClass::OnQueryOpen))
// A nonzero result says that the background is done; with zero, BeginPaint reports it as still to
// be erased.
#define ON_WM_ERASEBKGND() \
  AFX_MSG_ENTRY_(WM_ERASEBKGND, 0, 0, 0, AfxSig_b_D, static_cast<BOOL (CWnd::*)(CDC*)>(&ThisClass::OnEraseBkgnd))
#define ON_WM_SYSCOLORCHANGE() \
  AFX_MSG_ENTRY_(WM_SYSCOLORCHANGE, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnSysColorChange))
#define ON_WM_ENDSESSION() \
  AFX_MSG_ENTRY_(WM_ENDSESSION, 0, 0, 0, AfxSig_v_b, static_cast<void (CWnd::*)(BOOL)>(&ThisClass::OnEndSession))
// The UINT is 0 when the message comes from a direct ShowWindow call; other values tell of a
// change in the owner or of another window being maximised or restored.
#define ON_WM_SHOWWINDOW() \
  AFX_MSG_ENTRY_(WM_SHOWWINDOW, 0, 0, 0, AfxSig_v_b_u, static_cast<void (CWnd::*)(BOOL, UINT)>(&ThisClass::OnShowWindow))
// Windows does not free the returned brush, so the handler should return one that it keeps rather
// than create a new one on each call. The UINT tells the type of control.
#define ON_WM_CTLCOLOR() \
  AFX_MSG_ENTRY_(WM_CTLCOLOR, 0, 0, 0, AfxSig_h_D_W_u, static_cast<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(&ThisClass::OnCtlColor))
// WM_SETTINGCHANGE is defined as WM_WININICHANGE, so this entry and the next match the same
// message number and differ only in the handler's form. A map needs just one of them.
#define ON_WM_WININICHANGE() \
  AFX_MSG_ENTRY_(WM_WININICHANGE, 0, 0, 0, AfxSig_v_s, static_cast<void (CWnd::*)(LPCTSTR)>(&ThisClass::OnWinIniChange))
#define ON_WM_SETTINGCHANGE() \
  AFX_MSG_ENTRY_(WM_SETTINGCHANGE, 0, 0, 0, AfxSig_v_u_s, static_cast<void (CWnd::*)(UINT, LPCTSTR)>(&ThisClass::OnSettingChange))
#define ON_WM_DEVMODECHANGE() \
  AFX_MSG_ENTRY_(WM_DEVMODECHANGE, 0, 0, 0, AfxSig_v_S, static_cast<void (CWnd::*)(LPTSTR)>(&ThisClass::OnDevModeChange))
#define ON_WM_ACTIVATEAPP() \
  AFX_MSG_ENTRY_(WM_ACTIVATEAPP, 0, 0, 0, AfxSig_v_b_dw, static_cast<void (CWnd::*)(BOOL, DWORD)>(&ThisClass::OnActivateApp))
#define ON_WM_FONTCHANGE() \
  AFX_MSG_ENTRY_(WM_FONTCHANGE, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnFontChange))
#define ON_WM_TIMECHANGE() \
  AFX_MSG_ENTRY_(WM_TIMECHANGE, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnTimeChange))
// Comes when a dialog or message box opens, for example; a window that has captured the mouse
// should give up the capture and its drag state here.
#define ON_WM_CANCELMODE() \
  AFX_MSG_ENTRY_(WM_CANCELMODE, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnCancelMode))
// The two UINTs are the hit-test code and the mouse message that caused the call. Returning TRUE
// ends the processing; otherwise the default handling can set the cursor of the window class.
#define ON_WM_SETCURSOR() \
  AFX_MSG_ENTRY_(WM_SETCURSOR, 0, 0, 0, AfxSig_b_W_u_u, static_cast<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(&ThisClass::OnSetCursor))
#define ON_WM_MOUSEACTIVATE() \
  AFX_MSG_ENTRY_(WM_MOUSEACTIVATE, 0, 0, 0, AfxSig_i_W_u_u, static_cast<int (CWnd::*)(CWnd*, UINT, UINT)>(&ThisClass::OnMouseActivate))
#define ON_WM_CHILDACTIVATE() \
  AFX_MSG_ENTRY_(WM_CHILDACTIVATE, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnChildActivate))
// Can arrive before WM_NCCREATE while the window is being created, so the handler must not count
// on anything that OnCreate sets up.
#define ON_WM_GETMINMAXINFO() \
  AFX_MSG_ENTRY_(WM_GETMINMAXINFO, 0, 0, 0, AfxSig_v_MINMAXINFO, static_cast<void (CWnd::*)(MINMAXINFO*)>(&ThisClass::OnGetMinMaxInfo))
#define ON_WM_ICONERASEBKGND() \
  AFX_MSG_ENTRY_(WM_ICONERASEBKGND, 0, 0, 0, AfxSig_v_D, static_cast<void (CWnd::*)(CDC*)>(&ThisClass::OnIconEraseBkgnd))
#define ON_WM_SPOOLERSTATUS() \
  AFX_MSG_ENTRY_(WM_SPOOLERSTATUS, 0, 0, 0, AfxSig_v_u_u, static_cast<void (CWnd::*)(UINT, UINT)>(&ThisClass::OnSpoolerStatus))
// This entry and the three after it go to the owner of an owner-drawn control. The int is the
// control's id, and for a menu it is 0.
#define ON_WM_DRAWITEM() \
  AFX_MSG_ENTRY_(WM_DRAWITEM, 0, 0, 0, AfxSig_v_i_DRAWITEM, static_cast<void (CWnd::*)(int, DRAWITEMSTRUCT*)>(&ThisClass::OnDrawItem))
// For an owner-drawn list or combo box in a dialog this can come before WM_INITDIALOG, so it must
// not rely on what the dialog sets up there.
#define ON_WM_MEASUREITEM() \
  AFX_MSG_ENTRY_(WM_MEASUREITEM, 0, 0, 0, AfxSig_v_i_MEASUREITEM, static_cast<void (CWnd::*)(int, MEASUREITEMSTRUCT*)>(&ThisClass::OnMeasureItem))
#define ON_WM_DELETEITEM() \
  AFX_MSG_ENTRY_(WM_DELETEITEM, 0, 0, 0, AfxSig_v_i_DELETEITEM, static_cast<void (CWnd::*)(int, DELETEITEMSTRUCT*)>(&ThisClass::OnDeleteItem))
// The result gives the sort order of two items: -1, 0 or 1 as the first sorts before, equal to or
// after the second.
#define ON_WM_COMPAREITEM() \
  AFX_MSG_ENTRY_(WM_COMPAREITEM, 0, 0, 0, AfxSig_i_i_COMPAREITEM, static_cast<int (CWnd::*)(int, COMPAREITEMSTRUCT*)>(&ThisClass::OnCompareItem))
// Returning -2 means the key is fully handled, -1 asks for the list box's default action, and 0 or
// more names the item on which to do that action. ON_WM_CHARTOITEM uses the same results.
#define ON_WM_VKEYTOITEM() \
  AFX_MSG_ENTRY_(WM_VKEYTOITEM, 0, 0, 0, AfxSig_i_u_LB_u, static_cast<int (CWnd::*)(UINT, CListBox*, UINT)>(&ThisClass::OnVKeyToItem))
#define ON_WM_CHARTOITEM() \
  AFX_MSG_ENTRY_(WM_CHARTOITEM, 0, 0, 0, AfxSig_i_u_LB_u, static_cast<int (CWnd::*)(UINT, CListBox*, UINT)>(&ThisClass::OnCharToItem))
#define ON_WM_QUERYDRAGICON() \
  AFX_MSG_ENTRY_(WM_QUERYDRAGICON, 0, 0, 0, AfxSig_h_v, static_cast<HCURSOR (CWnd::*)()>(&ThisClass::OnQueryDragIcon))
#define ON_WM_COMPACTING() \
  AFX_MSG_ENTRY_(WM_COMPACTING, 0, 0, 0, AfxSig_v_u, static_cast<void (CWnd::*)(UINT)>(&ThisClass::OnCompacting))
// Runs before WM_CREATE; returning FALSE makes the creation of the window fail.
#define ON_WM_NCCREATE() \
  AFX_MSG_ENTRY_(WM_NCCREATE, 0, 0, 0, AfxSig_b_CREATE, static_cast<BOOL (CWnd::*)(LPCREATESTRUCT)>(&ThisClass::OnNcCreate))
// The last message of a window's life, sent after its children are destroyed, so here no handler
// may use a child window any more.
#define ON_WM_NCDESTROY() \
  AFX_MSG_ENTRY_(WM_NCDESTROY, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnNcDestroy))
// Only when the BOOL is TRUE does the pointer lead to a full NCCALCSIZE_PARAMS. When it is FALSE
// the message carries a single RECT, so only rgrc[0] may be touched.
#define ON_WM_NCCALCSIZE() \
  AFX_MSG_ENTRY_(WM_NCCALCSIZE, 0, 0, 0, AfxSig_v_b_NCCALCSIZE, static_cast<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(&ThisClass::OnNcCalcSize))
// The point is in screen coordinates and must be converted before it is compared with client
// rectangles. The result is a hit-test code such as HTCLIENT or HTCAPTION.
#define ON_WM_NCHITTEST() \
  AFX_MSG_ENTRY_(WM_NCHITTEST, 0, 0, 0, AfxSig_l_p, static_cast<LRESULT (CWnd::*)(CPoint)>(&ThisClass::OnNcHitTest))
// The handler takes no arguments, so the update region that the message carries in wParam does not
// reach it as a parameter.
#define ON_WM_NCPAINT() \
  AFX_MSG_ENTRY_(WM_NCPAINT, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnNcPaint))
// The result counts when the window is being deactivated: TRUE lets the change go on, FALSE
// prevents it.
#define ON_WM_NCACTIVATE() \
  AFX_MSG_ENTRY_(WM_NCACTIVATE, 0, 0, 0, AfxSig_b_b, static_cast<BOOL (CWnd::*)(BOOL)>(&ThisClass::OnNcActivate))
// The result is a set of DLGC_ flags; with DLGC_WANTARROWS, for instance, a control in a dialog
// gets the arrow keys, which otherwise move the focus.
#define ON_WM_GETDLGCODE() \
  AFX_MSG_ENTRY_(WM_GETDLGCODE, 0, 0, 0, AfxSig_u_v, static_cast<UINT (CWnd::*)()>(&ThisClass::OnGetDlgCode))
// In the non-client mouse entries the UINT is a hit-test code and the point is in screen
// coordinates. The client entries further down have the same tag and form, but there the UINT
// holds key and button flags and the point is in client coordinates, so code can't simply be
// shared between them.
#define ON_WM_NCMOUSEMOVE() \
  AFX_MSG_ENTRY_(WM_NCMOUSEMOVE, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcMouseMove))
#define ON_WM_NCLBUTTONDOWN() \
  AFX_MSG_ENTRY_(WM_NCLBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcLButtonDown))
#define ON_WM_NCLBUTTONUP() \
  AFX_MSG_ENTRY_(WM_NCLBUTTONUP, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcLButtonUp))
#define ON_WM_NCLBUTTONDBLCLK() \
  AFX_MSG_ENTRY_(WM_NCLBUTTONDBLCLK, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcLButtonDblClk))
#define ON_WM_NCRBUTTONDOWN() \
  AFX_MSG_ENTRY_(WM_NCRBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcRButtonDown))
#define ON_WM_NCRBUTTONUP() \
  AFX_MSG_ENTRY_(WM_NCRBUTTONUP, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcRButtonUp))
#define ON_WM_NCRBUTTONDBLCLK() \
  AFX_MSG_ENTRY_(WM_NCRBUTTONDBLCLK, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcRButtonDblClk))
#define ON_WM_NCMBUTTONDOWN() \
  AFX_MSG_ENTRY_(WM_NCMBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcMButtonDown))
#define ON_WM_NCMBUTTONUP() \
  AFX_MSG_ENTRY_(WM_NCMBUTTONUP, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcMButtonUp))
#define ON_WM_NCMBUTTONDBLCLK() \
  AFX_MSG_ENTRY_(WM_NCMBUTTONDBLCLK, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcMButtonDblClk))
// Hover and leave messages come only after a TrackMouseEvent request, here with TME_NONCLIENT. A
// request is used up once its message is sent, so it has to be renewed.
#define ON_WM_NCMOUSEHOVER() \
  AFX_MSG_ENTRY_(WM_NCMOUSEHOVER, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcMouseHover))
#define ON_WM_NCMOUSELEAVE() \
  AFX_MSG_ENTRY_(WM_NCMOUSELEAVE, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnNcMouseLeave))
// The three UINTs are the key code, the repeat count and the flags; the last two are both packed
// into lParam. Holding a key down can give a repeat count above 1.
#define ON_WM_KEYDOWN() \
  AFX_MSG_ENTRY_(WM_KEYDOWN, 0, 0, 0, AfxSig_v_u_u_u, static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnKeyDown))
#define ON_WM_KEYUP() \
  AFX_MSG_ENTRY_(WM_KEYUP, 0, 0, 0, AfxSig_v_u_u_u, static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnKeyUp))
// Here the first UINT is a character code, not a virtual key. The message exists only if the
// message loop calls TranslateMessage.
#define ON_WM_CHAR() \
  AFX_MSG_ENTRY_(WM_CHAR, 0, 0, 0, AfxSig_v_u_u_u, static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnChar))
#define ON_WM_DEADCHAR() \
  AFX_MSG_ENTRY_(WM_DEADCHAR, 0, 0, 0, AfxSig_v_u_u_u, static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnDeadChar))
// Comes for keys pressed with Alt, and also when no window has the focus. Unless the handler
// passes it on, default actions such as Alt+F4 are lost.
#define ON_WM_SYSKEYDOWN() \
  AFX_MSG_ENTRY_(WM_SYSKEYDOWN, 0, 0, 0, AfxSig_v_u_u_u, static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnSysKeyDown))
#define ON_WM_SYSKEYUP() \
  AFX_MSG_ENTRY_(WM_SYSKEYUP, 0, 0, 0, AfxSig_v_u_u_u, static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnSysKeyUp))
#define ON_WM_SYSCHAR() \
  AFX_MSG_ENTRY_(WM_SYSCHAR, 0, 0, 0, AfxSig_v_u_u_u, static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnSysChar))
#define ON_WM_SYSDEADCHAR() \
  AFX_MSG_ENTRY_(WM_SYSDEADCHAR, 0, 0, 0, AfxSig_v_u_u_u, static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnSysDeadChar))
// Windows uses the low four bits of the command itself, so a handler must mask them before
// comparing: 0xF063 & 0xFFF0 gives 0xF060, which is SC_CLOSE.
#define ON_WM_SYSCOMMAND() \
  AFX_MSG_ENTRY_(WM_SYSCOMMAND, 0, 0, 0, AfxSig_v_u_l, static_cast<void (CWnd::*)(UINT, LPARAM)>(&ThisClass::OnSysCommand))
// The timer id is a UINT_PTR because it is as wide as a pointer. WM_TIMER is produced only when
// the queue holds nothing more urgent, and missed ticks are not made up, so ticks don't measure
// time.
#define ON_WM_TIMER() \
  AFX_MSG_ENTRY_(WM_TIMER, 0, 0, 0, AfxSig_v_up, static_cast<void (CWnd::*)(UINT_PTR)>(&ThisClass::OnTimer))
// The CScrollBar is null when the window's own scroll bar sent the message. The position in the
// message has only 16 bits, so larger ranges must be read with GetScrollInfo.
#define ON_WM_HSCROLL() \
  AFX_MSG_ENTRY_(WM_HSCROLL, 0, 0, 0, AfxSig_v_u_u_SB, static_cast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(&ThisClass::OnHScroll))
#define ON_WM_VSCROLL() \
  AFX_MSG_ENTRY_(WM_VSCROLL, 0, 0, 0, AfxSig_v_u_u_SB, static_cast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(&ThisClass::OnVScroll))
#define ON_WM_INITMENU() \
  AFX_MSG_ENTRY_(WM_INITMENU, 0, 0, 0, AfxSig_v_M, static_cast<void (CWnd::*)(CMenu*)>(&ThisClass::OnInitMenu))
// The UINT is the submenu's position in its parent, and the BOOL is TRUE for the window menu.
#define ON_WM_INITMENUPOPUP() \
  AFX_MSG_ENTRY_(WM_INITMENUPOPUP, 0, 0, 0, AfxSig_v_M_u_b, static_cast<void (CWnd::*)(CMenu*, UINT, BOOL)>(&ThisClass::OnInitMenuPopup))
#define ON_WM_UNINITMENUPOPUP() \
  AFX_MSG_ENTRY_(WM_UNINITMENUPOPUP, 0, 0, 0, AfxSig_v_M_u, static_cast<void (CWnd::*)(CMenu*, UINT)>(&ThisClass::OnUnInitMenuPopup))
#define ON_WM_MENURBUTTONUP() \
  AFX_MSG_ENTRY_(WM_MENURBUTTONUP, 0, 0, 0, AfxSig_v_u_M, static_cast<void (CWnd::*)(UINT, CMenu*)>(&ThisClass::OnMenuRButtonUp))
// The menu stays a raw HMENU here, unlike the CMenu of the neighbouring entries. Flags of 0xFFFF
// with a null menu mean that the menu has closed.
#define ON_WM_MENUSELECT() \
  AFX_MSG_ENTRY_(WM_MENUSELECT, 0, 0, 0, AfxSig_v_u_u_hm, static_cast<void (CWnd::*)(UINT, UINT, HMENU)>(&ThisClass::OnMenuSelect))
// The LRESULT packs two values: the action (an MNC_ code) in the high word and the item's position
// in the low word.
#define ON_WM_MENUCHAR() \
  AFX_MSG_ENTRY_(WM_MENUCHAR, 0, 0, 0, AfxSig_l_u_u_M, static_cast<LRESULT (CWnd::*)(UINT, UINT, CMenu*)>(&ThisClass::OnMenuChar))
#define ON_WM_ENTERIDLE() \
  AFX_MSG_ENTRY_(WM_ENTERIDLE, 0, 0, 0, AfxSig_v_u_W, static_cast<void (CWnd::*)(UINT, CWnd*)>(&ThisClass::OnEnterIdle))
// The BOOL tells whether the menu was opened by TrackPopupMenu; ON_WM_EXITMENULOOP works the same
// way.
#define ON_WM_ENTERMENULOOP() \
  AFX_MSG_ENTRY_(WM_ENTERMENULOOP, 0, 0, 0, AfxSig_v_b, static_cast<void (CWnd::*)(BOOL)>(&ThisClass::OnEnterMenuLoop))
#define ON_WM_EXITMENULOOP() \
  AFX_MSG_ENTRY_(WM_EXITMENULOOP, 0, 0, 0, AfxSig_v_b, static_cast<void (CWnd::*)(BOOL)>(&ThisClass::OnExitMenuLoop))
#define ON_WM_MOUSEMOVE() \
  AFX_MSG_ENTRY_(WM_MOUSEMOVE, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnMouseMove))
// The distance must be a signed short: turning the wheel towards the user by one notch sends
// 0xFF88, which is -120 as a short but 65416 as a UINT. Unlike the other client mouse messages,
// the point is in screen coordinates.
#define ON_WM_MOUSEWHEEL() \
  AFX_MSG_ENTRY_(WM_MOUSEWHEEL, 0, 0, 0, AfxSig_b_u_s_p, static_cast<BOOL (CWnd::*)(UINT, short, CPoint)>(&ThisClass::OnMouseWheel))
#define ON_WM_LBUTTONDOWN() \
  AFX_MSG_ENTRY_(WM_LBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnLButtonDown))
#define ON_WM_LBUTTONUP() \
  AFX_MSG_ENTRY_(WM_LBUTTONUP, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnLButtonUp))
// Sent only to windows whose class has CS_DBLCLKS. The first click arrives as an ordinary down and
// up before it, so the single-click action has already run.
#define ON_WM_LBUTTONDBLCLK() \
  AFX_MSG_ENTRY_(WM_LBUTTONDBLCLK, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnLButtonDblClk))
#define ON_WM_RBUTTONDOWN() \
  AFX_MSG_ENTRY_(WM_RBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnRButtonDown))
#define ON_WM_RBUTTONUP() \
  AFX_MSG_ENTRY_(WM_RBUTTONUP, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnRButtonUp))
#define ON_WM_RBUTTONDBLCLK() \
  AFX_MSG_ENTRY_(WM_RBUTTONDBLCLK, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnRButtonDblClk))
#define ON_WM_MBUTTONDOWN() \
  AFX_MSG_ENTRY_(WM_MBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnMButtonDown))
#define ON_WM_MBUTTONUP() \
  AFX_MSG_ENTRY_(WM_MBUTTONUP, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnMButtonUp))
#define ON_WM_MBUTTONDBLCLK() \
  AFX_MSG_ENTRY_(WM_MBUTTONDBLCLK, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnMButtonDblClk))
// The extra UINT tells which of the two X buttons it was, as both share one message.
#define ON_WM_XBUTTONDOWN() \
  AFX_MSG_ENTRY_(WM_XBUTTONDOWN, 0, 0, 0, AfxSig_v_u_u_p, static_cast<void (CWnd::*)(UINT, UINT, CPoint)>(&ThisClass::OnXButtonDown))
#define ON_WM_XBUTTONUP() \
  AFX_MSG_ENTRY_(WM_XBUTTONUP, 0, 0, 0, AfxSig_v_u_u_p, static_cast<void (CWnd::*)(UINT, UINT, CPoint)>(&ThisClass::OnXButtonUp))
#define ON_WM_XBUTTONDBLCLK() \
  AFX_MSG_ENTRY_(WM_XBUTTONDBLCLK, 0, 0, 0, AfxSig_v_u_u_p, static_cast<void (CWnd::*)(UINT, UINT, CPoint)>(&ThisClass::OnXButtonDblClk))
#define ON_WM_MOUSEHOVER() \
  AFX_MSG_ENTRY_(WM_MOUSEHOVER, 0, 0, 0, AfxSig_v_u_p, static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnMouseHover))
// Needs a TrackMouseEvent request with TME_LEAVE, made anew after each leave, often from the
// mouse-move handler.
#define ON_WM_MOUSELEAVE() \
  AFX_MSG_ENTRY_(WM_MOUSELEAVE, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnMouseLeave))
// The UINT is the message the child met, such as WM_CREATE or WM_LBUTTONDOWN, and it decides
// whether the LPARAM is a window handle or a cursor position.
#define ON_WM_PARENTNOTIFY() \
  AFX_MSG_ENTRY_(WM_PARENTNOTIFY, 0, 0, 0, AfxSig_v_u_l, static_cast<void (CWnd::*)(UINT, LPARAM)>(&ThisClass::OnParentNotify))
// The message carries only the two windows, the one deactivated and the one activated, so the BOOL
// has to be worked out by comparing them with the receiving window.
#define ON_WM_MDIACTIVATE() \
  AFX_MSG_ENTRY_(WM_MDIACTIVATE, 0, 0, 0, AfxSig_v_b_W_W, static_cast<void (CWnd::*)(BOOL, CWnd*, CWnd*)>(&ThisClass::OnMDIActivate))
#define ON_WM_ENTERSIZEMOVE() \
  AFX_MSG_ENTRY_(WM_ENTERSIZEMOVE, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnEnterSizeMove))
#define ON_WM_EXITSIZEMOVE() \
  AFX_MSG_ENTRY_(WM_EXITSIZEMOVE, 0, 0, 0, AfxSig_v_v, static_cast<void (CWnd::*)()>(&ThisClass::OnExitSizeMove))
// A request from the keyboard gives the point (-1, -1), so the handler must choose a place itself.
// Otherwise the point is in screen coordinates.
#define ON_WM_CONTEXTMENU() \
  AFX_MSG_ENTRY_(WM_CONTEXTMENU, 0, 0, 0, AfxSig_v_W_p, static_cast<void (CWnd::*)(CWnd*, CPoint)>(&ThisClass::OnContextMenu))
// The one entry here whose name does not match its message: it routes WM_HELP.
#define ON_WM_HELPINFO() \
  AFX_MSG_ENTRY_(WM_HELP, 0, 0, 0, AfxSig_b_HELPINFO, static_cast<BOOL (CWnd::*)(HELPINFO*)>(&ThisClass::OnHelpInfo))
// The handler may still alter the new style in the structure; in ON_WM_STYLECHANGED the change is
// already made. The int tells whether the normal or the extended styles are meant.
#define ON_WM_STYLECHANGING() \
  AFX_MSG_ENTRY_(WM_STYLECHANGING, 0, 0, 0, AfxSig_v_i_STYLE, static_cast<void (CWnd::*)(int, LPSTYLESTRUCT)>(&ThisClass::OnStyleChanging))
#define ON_WM_STYLECHANGED() \
  AFX_MSG_ENTRY_(WM_STYLECHANGED, 0, 0, 0, AfxSig_v_i_STYLE, static_cast<void (CWnd::*)(int, LPSTYLESTRUCT)>(&ThisClass::OnStyleChanged))
#define ON_WM_WINDOWPOSCHANGING() \
  AFX_MSG_ENTRY_(WM_WINDOWPOSCHANGING, 0, 0, 0, AfxSig_v_WINDOWPOS, static_cast<void (CWnd::*)(WINDOWPOS*)>(&ThisClass::OnWindowPosChanging))
// The default handling of this message is what sends WM_SIZE and WM_MOVE, so a handler that does
// not pass it on also silences OnSize and OnMove. Changes to the structure work only in the
// CHANGING entry above.
#define ON_WM_WINDOWPOSCHANGED() \
  AFX_MSG_ENTRY_(WM_WINDOWPOSCHANGED, 0, 0, 0, AfxSig_v_WINDOWPOS, static_cast<void (CWnd::*)(WINDOWPOS*)>(&ThisClass::OnWindowPosChanged))
// The data is valid only during the call and is to be treated as read-only; a handler that needs
// it later must copy it.
#define ON_WM_COPYDATA() \
  AFX_MSG_ENTRY_(WM_COPYDATA, 0, 0, 0, AfxSig_b_W_COPYDATA, static_cast<BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*)>(&ThisClass::OnCopyData))
// The rectangle is the drag rectangle in screen coordinates, and the handler may change it to
// limit the size. ON_WM_MOVING does the same for the position.
#define ON_WM_SIZING() \
  AFX_MSG_ENTRY_(WM_SIZING, 0, 0, 0, AfxSig_v_u_pr, static_cast<void (CWnd::*)(UINT, LPRECT)>(&ThisClass::OnSizing))
#define ON_WM_MOVING() \
  AFX_MSG_ENTRY_(WM_MOVING, 0, 0, 0, AfxSig_v_u_pr, static_cast<void (CWnd::*)(UINT, LPRECT)>(&ThisClass::OnMoving))
// The CWnd is the window gaining the capture. Drag state should be dropped here too, since the
// capture can be lost without a button-up message.
#define ON_WM_CAPTURECHANGED() \
  AFX_MSG_ENTRY_(WM_CAPTURECHANGED, 0, 0, 0, AfxSig_v_W, static_cast<void (CWnd::*)(CWnd*)>(&ThisClass::OnCaptureChanged))
#define ON_WM_NOTIFYFORMAT() \
  AFX_MSG_ENTRY_(WM_NOTIFYFORMAT, 0, 0, 0, AfxSig_u_W_u, static_cast<UINT (CWnd::*)(CWnd*, UINT)>(&ThisClass::OnNotifyFormat))
#define ON_WM_THEMECHANGED() \
  AFX_MSG_ENTRY_(WM_THEMECHANGED, 0, 0, 0, AfxSig_l_v, static_cast<LRESULT (CWnd::*)()>(&ThisClass::OnThemeChanged))
// Shares OnSize's tag and form, but the UINT is the colour depth in bits per pixel and the two
// ints are the screen's width and height.
#define ON_WM_DISPLAYCHANGE() \
  AFX_MSG_ENTRY_(WM_DISPLAYCHANGE, 0, 0, 0, AfxSig_v_u_ii, static_cast<void (CWnd::*)(UINT, int, int)>(&ThisClass::OnDisplayChange))
// The CWnd is the window that caused the change. A handler must compare it with its own window
// before realising a palette, or it would answer its own change without end.
#define ON_WM_PALETTECHANGED() \
  AFX_MSG_ENTRY_(WM_PALETTECHANGED, 0, 0, 0, AfxSig_v_W, static_cast<void (CWnd::*)(CWnd*)>(&ThisClass::OnPaletteChanged))
#define ON_WM_PALETTEISCHANGING() \
  AFX_MSG_ENTRY_(WM_PALETTEISCHANGING, 0, 0, 0, AfxSig_v_W, static_cast<void (CWnd::*)(CWnd*)>(&ThisClass::OnPaletteIsChanging))
#define ON_WM_QUERYNEWPALETTE() \
  AFX_MSG_ENTRY_(WM_QUERYNEWPALETTE, 0, 0, 0, AfxSig_b_v, static_cast<BOOL (CWnd::*)()>(&ThisClass::OnQueryNewPalette))

// Reflected messages.
#define ON_WM_CTLCOLOR_REFLECT() \
  AFX_MSG_ENTRY_(WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, AfxSig_h_D_u, static_cast<HBRUSH (CWnd::*)(CDC*, UINT)>(&ThisClass::CtlColor))
// Adding WM_REFLECT_BASE keeps a reflected message apart from the same message sent to the control
// for its own sake. The handler has no id parameter, unlike OnDrawItem, because the control is the
// one concerned, and the reflected handlers drop the On prefix.
#define ON_WM_DRAWITEM_REFLECT() \
  AFX_MSG_ENTRY_(WM_DRAWITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_DRAWITEM, static_cast<void (CWnd::*)(DRAWITEMSTRUCT*)>(&ThisClass::DrawItem))
#define ON_WM_MEASUREITEM_REFLECT() \
  AFX_MSG_ENTRY_(WM_MEASUREITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_MEASUREITEM, static_cast<void (CWnd::*)(MEASUREITEMSTRUCT*)>(&ThisClass::MeasureItem))
#define ON_WM_DELETEITEM_REFLECT() \
  AFX_MSG_ENTRY_(WM_DELETEITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_DELETEITEM, static_cast<void (CWnd::*)(DELETEITEMSTRUCT*)>(&ThisClass::DeleteItem))
#define ON_WM_COMPAREITEM_REFLECT() \
  AFX_MSG_ENTRY_(WM_COMPAREITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_i_COMPAREITEM, static_cast<int (CWnd::*)(COMPAREITEMSTRUCT*)>(&ThisClass::CompareItem))
// The CListBox of the plain form falls away, since the list box itself is now the receiver; the
// results keep their meaning.
#define ON_WM_VKEYTOITEM_REFLECT() \
  AFX_MSG_ENTRY_(WM_VKEYTOITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_i_u_u, static_cast<int (CWnd::*)(UINT, UINT)>(&ThisClass::VKeyToItem))
#define ON_WM_CHARTOITEM_REFLECT() \
  AFX_MSG_ENTRY_(WM_CHARTOITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_i_u_u, static_cast<int (CWnd::*)(UINT, UINT)>(&ThisClass::CharToItem))
// Has a tag of its own, although ON_WM_SPOOLERSTATUS uses AfxSig_v_u_u for a handler of the same
// form. The tag also selects the unpacking, so equal parameter lists are no reason to swap them.
#define ON_WM_HSCROLL_REFLECT() \
  AFX_MSG_ENTRY_(WM_HSCROLL + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_u_u_REFLECT, static_cast<void (CWnd::*)(UINT, UINT)>(&ThisClass::HScroll))
#define ON_WM_VSCROLL_REFLECT() \
  AFX_MSG_ENTRY_(WM_VSCROLL + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_u_u_REFLECT, static_cast<void (CWnd::*)(UINT, UINT)>(&ThisClass::VScroll))
// Keeps the tag of ON_WM_PARENTNOTIFY, as the arguments are the same; only the number and the
// handler's name differ.
#define ON_WM_PARENTNOTIFY_REFLECT() \
  AFX_MSG_ENTRY_(WM_PARENTNOTIFY + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_u_l, static_cast<void (CWnd::*)(UINT, LPARAM)>(&ThisClass::ParentNotify))
