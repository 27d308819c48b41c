// Message maps: the static tables that route window messages, commands and
// notifications to member functions. Each class with DECLARE_MESSAGE_MAP has
// a table of AFX_MSGMAP_ENTRY records linked to its base class's table; an
// entry names the message, the notification code, the id range, the handler's
// signature (how the message parameters are unpacked) and the handler. The
// ON_ macros cast each handler to the member-function type its signature
// stands for, so a handler of the wrong form does not compile.
//
// The library's private messages, the command codes and the signature table
// live here too, so the window, frame and dialog parts share one list.
#pragma once

#include <cstring>

#include "platform/user/user.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CMenu;
class CListBox;
class CScrollBar;
class CPoint;
class CWinThread;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;
struct DELETEITEMSTRUCT;
struct COMPAREITEMSTRUCT;

// ---- The library's private messages --------------------------------------------------
#define WM_QUERYAFXWNDPROC 0x0360   // answered 1 by AfxWndProc
#define WM_SIZEPARENT 0x0361        // lParam: AFX_SIZEPARENTPARAMS*
#define WM_SETMESSAGESTRING 0x0362  // wParam: string id (or 0 and lParam text)
#define WM_IDLEUPDATECMDUI 0x0363   // wParam: bDisableIfNoHandler
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_RESERVED_036F 0x036F
#define WM_RESERVED_0370 0x0370
#define WM_RESERVED_0371 0x0371
#define WM_RESERVED_0372 0x0372
#define WM_SOCKET_NOTIFY 0x0373
#define WM_SOCKET_DEAD 0x0374
#define WM_POPMESSAGESTRING 0x0375
#define WM_HELPPROMPTADDR 0x0376
#define WM_OCC_LOADFROMSTREAM 0x0376
#define WM_OCC_LOADFROMSTORAGE 0x0377
#define WM_OCC_INITNEW 0x0378
#define WM_QUEUE_SENTINEL 0x037A
#define WM_OCC_LOADFROMSTREAM_EX 0x037A
#define WM_OCC_LOADFROMSTORAGE_EX 0x037B
#define WM_MFC_INITCTRL 0x037D
#define WM_RESERVED_037E 0x037E
#define WM_FORWARDMSG 0x037F
#ifndef WM_SYSTIMER
#define WM_SYSTIMER 0x0118  // the caret's blink timer
#endif
// Messages reflected back to the child control that sent them arrive as
// WM_REFLECT_BASE + the original message.
#define WM_REFLECT_BASE 0xBC00

// ---- Command codes (the nCode of OnCmdMsg) ---------------------------------------------
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))
#define CN_OLECOMMAND ((UINT)(-3))
#define CN_OLE_UNREGISTER ((UINT)(-4))

// The library's standard command ids (the application's and the frame's
// menus use them) and string ids.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE16 0xE11F
#define ID_FILE_MRU_FIRST 0xE110
#define ID_FILE_MRU_LAST 0xE11F
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDP_INTERNAL_FAILURE 0xF108
#define AFX_IDP_COMMAND_FAILURE 0xF109
#define AFX_IDP_FAILED_MEMORY_ALLOC 0xF10A

// ---- Signatures ----------------------------------------------------------------------
// Each names the form of a handler: return type, then arguments.
enum AfxSig : UINT_PTR {
  AfxSig_end = 0,

  // Commands and notifications (handlers of any command target).
  AfxSigCmd_v,         // void ()
  AfxSigCmd_b,         // BOOL ()             (control reflection, _EX)
  AfxSigCmd_RANGE,     // void (UINT)
  AfxSigCmd_EX,        // BOOL (UINT)
  AfxSigNotify_v,      // void (NMHDR*, LRESULT*)
  AfxSigNotify_b,      // BOOL (NMHDR*, LRESULT*)
  AfxSigNotify_RANGE,  // void (UINT, NMHDR*, LRESULT*)
  AfxSigNotify_EX,     // BOOL (UINT, NMHDR*, LRESULT*)
  AfxSigCmdUI,         // void (CCmdUI*)
  AfxSigCmdUI_RANGE,   // void (CCmdUI*, UINT)
  AfxSigCmd_v_pv,      // void (void*)
  AfxSigCmd_b_pv,      // BOOL (void*)

  // Window messages (CWnd handlers).
  AfxSig_l_w_l,           // LRESULT (WPARAM, LPARAM)
  AfxSig_v_w_l,           // void (WPARAM, LPARAM)      thread messages
  AfxSig_v_v,             // void ()
  AfxSig_b_v,             // BOOL ()
  AfxSig_u_v,             // UINT ()
  AfxSig_l_v,             // LRESULT ()
  AfxSig_h_v,             // HCURSOR ()
  AfxSig_i_CREATE,        // int (LPCREATESTRUCT)
  AfxSig_b_CREATE,        // BOOL (LPCREATESTRUCT)
  AfxSig_v_ii,            // void (int x, int y)          signed words of lParam
  AfxSig_v_u_ii,          // void (UINT, int cx, int cy)  unsigned words of lParam
  AfxSig_v_u_W_b,         // void (UINT, CWnd*, BOOL)     WM_ACTIVATE
  AfxSig_v_W,             // void (CWnd*)                 wParam window
  AfxSig_v_b,             // void (BOOL)
  AfxSig_v_u,             // void (UINT)
  AfxSig_v_up,            // void (UINT_PTR)
  AfxSig_v_u_u,           // void (UINT, UINT)            wParam, lParam
  AfxSig_b_D,             // BOOL (CDC*)
  AfxSig_v_D,             // void (CDC*)
  AfxSig_v_b_u,           // void (BOOL, UINT)
  AfxSig_h_D_W_u,         // HBRUSH (CDC*, CWnd*, UINT)   WM_CTLCOLOR
  AfxSig_h_D_u,           // HBRUSH (CDC*, UINT)          reflected WM_CTLCOLOR
  AfxSig_v_s,             // void (LPCTSTR)
  AfxSig_v_S,             // void (LPTSTR)
  AfxSig_v_u_s,           // void (UINT, LPCTSTR)
  AfxSig_v_b_dw,          // void (BOOL, DWORD)
  AfxSig_b_W_u_u,         // BOOL (CWnd*, UINT, UINT)     WM_SETCURSOR
  AfxSig_i_W_u_u,         // int (CWnd*, UINT, UINT)      WM_MOUSEACTIVATE
  AfxSig_v_MINMAXINFO,    // void (MINMAXINFO*)
  AfxSig_v_i_DRAWITEM,    // void (int, LPDRAWITEMSTRUCT)
  AfxSig_v_i_MEASUREITEM, // void (int, LPMEASUREITEMSTRUCT)
  AfxSig_v_i_DELETEITEM,  // void (int, LPDELETEITEMSTRUCT)
  AfxSig_i_i_COMPAREITEM, // int (int, LPCOMPAREITEMSTRUCT)
  AfxSig_v_DRAWITEM,      // void (LPDRAWITEMSTRUCT)      reflected
  AfxSig_v_MEASUREITEM,   // void (LPMEASUREITEMSTRUCT)   reflected
  AfxSig_v_DELETEITEM,    // void (LPDELETEITEMSTRUCT)    reflected
  AfxSig_i_COMPAREITEM,   // int (LPCOMPAREITEMSTRUCT)    reflected
  AfxSig_i_u_LB_u,        // int (UINT, CListBox*, UINT)  WM_VKEYTOITEM, WM_CHARTOITEM
  AfxSig_i_u_u,           // int (UINT, UINT)             reflected key-to-item
  AfxSig_v_b_NCCALCSIZE,  // void (BOOL, NCCALCSIZE_PARAMS*)
  AfxSig_l_p,             // LRESULT (CPoint)             WM_NCHITTEST
  AfxSig_b_b,             // BOOL (BOOL)
  AfxSig_v_u_p,           // void (UINT, CPoint)          mouse messages
  AfxSig_v_u_u_p,         // void (UINT, UINT, CPoint)    X buttons
  AfxSig_v_u_u_u,         // void (UINT, UINT, UINT)      keys
  AfxSig_v_u_l,           // void (UINT, LPARAM)
  AfxSig_v_u_u_SB,        // void (UINT, UINT, CScrollBar*)
  AfxSig_v_u_u_REFLECT,   // void (UINT, UINT)            reflected scrolling
  AfxSig_v_M,             // void (CMenu*)
  AfxSig_v_M_u_b,         // void (CMenu*, UINT, BOOL)    WM_INITMENUPOPUP
  AfxSig_v_M_u,           // void (CMenu*, UINT)          WM_UNINITMENUPOPUP
  AfxSig_v_u_M,           // void (UINT, CMenu*)          WM_MENURBUTTONUP
  AfxSig_v_u_u_hm,        // void (UINT, UINT, HMENU)     WM_MENUSELECT
  AfxSig_l_u_u_M,         // LRESULT (UINT, UINT, CMenu*) WM_MENUCHAR
  AfxSig_v_u_W,           // void (UINT, CWnd*)           WM_ENTERIDLE
  AfxSig_b_u_s_p,         // BOOL (UINT, short, CPoint)   WM_MOUSEWHEEL
  AfxSig_v_W_p,           // void (CWnd*, CPoint)         WM_CONTEXTMENU
  AfxSig_b_HELPINFO,      // BOOL (HELPINFO*)
  AfxSig_v_i_STYLE,       // void (int, LPSTYLESTRUCT)
  AfxSig_v_WINDOWPOS,     // void (WINDOWPOS*)
  AfxSig_b_W_COPYDATA,    // BOOL (CWnd*, COPYDATASTRUCT*)
  AfxSig_v_u_pr,          // void (UINT, LPRECT)          WM_SIZING, WM_MOVING
  AfxSig_u_W_u,           // UINT (CWnd*, UINT)           WM_NOTIFYFORMAT
  AfxSig_v_b_W_W,         // void (BOOL, CWnd*, CWnd*)    WM_MDIACTIVATE
  AfxSig_b_v_NC,          // BOOL () without the default  (internal)
};

// ---- Entries and maps ----------------------------------------------------------------
typedef void (CCmdTarget::*AFX_PMSG)();
typedef void (CWnd::*AFX_PMSGW)();
typedef void (CWinThread::*AFX_PMSGT)();

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;   // window message (0xC000: registered, nSig points to the id)
  UINT nCode;      // control code or WM_NOTIFY code
  UINT nID;        // control id (0 for window messages)
  UINT nLastID;    // last id of a range
  UINT_PTR nSig;   // signature, or the registered message's UINT*
  AFX_PMSG pfn;    // handler
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace platform {
// The handler as stored in an entry. The handler has already been converted
// (static_cast) to the member-function type its signature names; dispatch
// turns it back into exactly that type before calling it.
template <class F>
inline AFX_PMSG AfxMsgFn(F pfn) noexcept {
  static_assert(sizeof(F) == sizeof(AFX_PMSG), "handlers are plain member functions");
  AFX_PMSG result;
  std::memcpy(static_cast<void*>(&result), static_cast<const void*>(&pfn), sizeof result);
  return result;
}
template <class F>
inline F AfxMsgFnAs(AFX_PMSG pfn) noexcept {
  static_assert(sizeof(F) == sizeof(AFX_PMSG), "handlers are plain member functions");
  F result;
  std::memcpy(static_cast<void*>(&result), static_cast<const void*>(&pfn), sizeof result);
  return result;
}
}  // namespace platform

// The first entry of a map's table for message nMsg, code nCode and an id
// inside the entry's range; null when none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                            UINT nID);

#define DECLARE_MESSAGE_MAP()                         \
 protected:                                           \
  static const AFX_MSGMAP* GetThisMessageMap();       \
  const AFX_MSGMAP* GetMessageMap() const override;   \
                                                      \
 private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }         \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                         \
    [[maybe_unused]] typedef theClass ThisClass;                                            \
    typedef baseClass TheBaseClass;                                                         \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass)                          \
  template <typename type_name>                                                             \
  const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const { return GetThisMessageMap(); } \
  template <typename type_name>                                                             \
  const AFX_MSGMAP* theClass<type_name>::GetThisMessageMap() {                              \
    [[maybe_unused]] typedef theClass<type_name> ThisClass;                                 \
    typedef baseClass TheBaseClass;                                                         \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                   \
  {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};                                                   \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                       \
  }

// ---- Commands, notifications, plain messages -----------------------------------------
#define AFX_MSG_ENTRY_(msg, code, id, last, sig, ...) \
  {(UINT)(msg), (UINT)(code), (UINT)(id), (UINT)(last), (UINT_PTR)(sig), ::platform::AfxMsgFn(__VA_ARGS__)},

#define ON_COMMAND(id, memberFxn)                      \
  AFX_MSG_ENTRY_(WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_v, \
                 static_cast<void (CCmdTarget::*)()>(&ThisClass::memberFxn))
#define ON_COMMAND_RANGE(id, idLast, memberFxn)        \
  AFX_MSG_ENTRY_(WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, \
                 static_cast<void (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn))
#define ON_COMMAND_EX(id, memberFxn)                   \
  AFX_MSG_ENTRY_(WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_EX, \
                 static_cast<BOOL (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn))
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)     \
  AFX_MSG_ENTRY_(WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_EX, \
                 static_cast<BOOL (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn))
#define ON_UPDATE_COMMAND_UI(id, memberFxn)            \
  AFX_MSG_ENTRY_(WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSigCmdUI, \
                 static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn))
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  AFX_MSG_ENTRY_(WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(idLast), AfxSigCmdUI, \
                 static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn))

#define ON_NOTIFY(wNotifyCode, id, memberFxn)          \
  AFX_MSG_ENTRY_(WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_v, \
                 static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn))
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
  AFX_MSG_ENTRY_(WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_RANGE, \
                 static_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(&ThisClass::memberFxn))
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)       \
  AFX_MSG_ENTRY_(WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_EX, \
                 static_cast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(&ThisClass::memberFxn))
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
  AFX_MSG_ENTRY_(WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_EX, \
                 static_cast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(&ThisClass::memberFxn))
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)      \
  AFX_MSG_ENTRY_(WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_v, \
                 static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn))
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)   \
  AFX_MSG_ENTRY_(WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_b, \
                 static_cast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn))

#define ON_CONTROL(wNotifyCode, id, memberFxn)         \
  AFX_MSG_ENTRY_(WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigCmd_v, \
                 static_cast<void (CCmdTarget::*)()>(&ThisClass::memberFxn))
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
  AFX_MSG_ENTRY_(WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, \
                 static_cast<void (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn))
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)     \
  AFX_MSG_ENTRY_(WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_v, \
                 static_cast<void (CCmdTarget::*)()>(&ThisClass::memberFxn))
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)  \
  AFX_MSG_ENTRY_(WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_b, \
                 static_cast<BOOL (CCmdTarget::*)()>(&ThisClass::memberFxn))

#define ON_UPDATE_COMMAND_UI_REFLECT(memberFxn)        \
  AFX_MSG_ENTRY_(WM_COMMAND + WM_REFLECT_BASE, (WORD)CN_UPDATE_COMMAND_UI, 0, 0, AfxSigCmdUI, \
                 static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn))

#define ON_MESSAGE(message, memberFxn)                 \
  AFX_MSG_ENTRY_(message, 0, 0, 0, AfxSig_l_w_l,         \
                 static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn))
// nMessageVariable is a UINT holding the id RegisterWindowMessage returned.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
  AFX_MSG_ENTRY_(0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&(nMessageVariable)), \
                 static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn))
#define ON_THREAD_MESSAGE(message, memberFxn)          \
  AFX_MSG_ENTRY_(message, 0, 0, 0, AfxSig_v_w_l,         \
                 static_cast<void (CWinThread::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn))
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
  AFX_MSG_ENTRY_(0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&(nMessageVariable)), \
                 static_cast<void (CWinThread::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn))

#include "platform/afx/afx_msgmap_ctrl.h"
#include "platform/afx/afx_msgmap_wm.h"
