// Active Accessibility ("oleacc.dll"): the IAccessible interface that
// objects implement for accessibility clients, and the functions that hand
// such an object from a window to a client. No assistive technology runs
// here, so only this process's own clients (and tests) ever ask.
#pragma once

#include "platform/com/dispatch.h"

// A COM interface is called by slot position, so the order of these methods is part of the
// contract: moving, inserting or removing one makes callers built against the published layout
// reach the wrong method. All of them are pure virtual, so an implementing class must define each
// one, besides those of IDispatch, before it can be created.
struct IAccessible : IDispatch {
  // The parent comes back as IDispatch, so a client that wants to go on walking the tree must
  // query it for IAccessible. By COM's rules a returned pointer carries a reference that the
  // caller releases.
  virtual HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** ppdispParent) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* pcountChildren) = 0;
  // Children are named by a VARIANT: a VT_I4 of 0 stands for the object itself, and the same
  // convention holds for the varChild of the other methods.
  virtual HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) = 0;
  // By COM's rules the object allocates a returned string and the caller frees it with
  // SysFreeString; this goes for each BSTR* below too.
  virtual HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accValue(VARIANT varChild, BSTR* pszValue) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) = 0;
  // A standard role is a VT_I4 holding one ROLE_SYSTEM_ value.
  virtual HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) = 0;
  // The state is a VT_I4 with STATE_SYSTEM_ bits combined, so clients test single bits instead of
  // comparing the whole number.
  virtual HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT varChild, BSTR* pszHelp) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, LONG* pidTopic) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) = 0;
  // The answer may hold a child id or an object, so the caller looks at the VARIANT's type before
  // reading it and clears it afterwards to release what it holds.
  virtual HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pvarChildren) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) = 0;
  // Takes SELFLAG_ bits, which may be combined.
  virtual HRESULT STDMETHODCALLTYPE accSelect(LONG flagsSelect, VARIANT varChild) = 0;
  // Gives screen coordinates, and a size instead of a far corner: left 10 with width 30 ends at
  // 40.
  virtual HRESULT STDMETHODCALLTYPE accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                                VARIANT varChild) = 0;
  // Takes a single NAVDIR_ value, counted from the element that varStart names.
  virtual HRESULT STDMETHODCALLTYPE accNavigate(LONG navDir, VARIANT varStart, VARIANT* pvarEndUpAt) = 0;
  virtual HRESULT STDMETHODCALLTYPE accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) = 0;
  virtual HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) = 0;
  // A string passed in still belongs to the caller, so an object that wants to keep it makes its
  // own copy.
  virtual HRESULT STDMETHODCALLTYPE put_accName(VARIANT varChild, BSTR szName) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_accValue(VARIANT varChild, BSTR szValue) = 0;

 protected:
  // Protected, so deleting through an IAccessible pointer does not compile: clients end their use
  // with Release, and the object's own count decides when it goes.
  ~IAccessible() = default;
};
typedef IAccessible* LPACCESSIBLE;

// Must come before the constant below, which reads the identifier back through uuidof.
DECLARE_UUIDOF(IAccessible, "618736E0-3C3D-11CF-810C-00AA00389B71");
// Being inline, the constant can sit in a header that many sources include and needs no separate
// definition.
inline constexpr IID IID_IAccessible = uuidof<IAccessible>();

// Hands `punk`'s interface `riid` to the client that sent WM_GETOBJECT: the
// answer is a positive reference the client redeems once with
// ObjectFromLresult, or a failure code (E_INVALIDARG, E_NOINTERFACE).
LRESULT LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk);
// Redeems a reference from LresultFromObject (it cannot be used again).
HRESULT ObjectFromLresult(LRESULT lResult, REFIID riid, WPARAM wParam, void** ppvObject);
// Asks the window for its accessible object (WM_GETOBJECT with the object
// id). There are no standard stand-in objects here: a window that does not
// answer gives E_FAIL.
HRESULT AccessibleObjectFromWindow(HWND hwnd, DWORD dwObjectID, REFIID riid, void** ppvObject);

// Navigation, selection, roles and states.
#define NAVDIR_MIN 0
// Directions are consecutive numbers, not bits. NAVDIR_MIN and NAVDIR_MAX lie just outside them,
// so a valid direction is greater than 0 and less than 9.
#define NAVDIR_UP 1
#define NAVDIR_DOWN 2
#define NAVDIR_LEFT 3
#define NAVDIR_RIGHT 4
#define NAVDIR_NEXT 5
#define NAVDIR_PREVIOUS 6
#define NAVDIR_FIRSTCHILD 7
#define NAVDIR_LASTCHILD 8
#define NAVDIR_MAX 9

// Each flag below is its own bit: taking the focus and the selection together is 1 | 2 = 3.
#define SELFLAG_NONE 0
#define SELFLAG_TAKEFOCUS 1
#define SELFLAG_TAKESELECTION 2
#define SELFLAG_EXTENDSELECTION 4
#define SELFLAG_ADDSELECTION 8
#define SELFLAG_REMOVESELECTION 16

// Roles are plain numbers, one to an element, and must not be combined: 0x1 | 0x2 would read as
// 0x3, a scroll bar instead of a title bar and a menu bar.
#define ROLE_SYSTEM_TITLEBAR 0x1
#define ROLE_SYSTEM_MENUBAR 0x2
#define ROLE_SYSTEM_SCROLLBAR 0x3
#define ROLE_SYSTEM_GRIP 0x4
#define ROLE_SYSTEM_SOUND 0x5
#define ROLE_SYSTEM_CURSOR 0x6
#define ROLE_SYSTEM_CARET 0x7
#define ROLE_SYSTEM_ALERT 0x8
#define ROLE_SYSTEM_WINDOW 0x9
#define ROLE_SYSTEM_CLIENT 0xa
#define ROLE_SYSTEM_MENUPOPUP 0xb
#define ROLE_SYSTEM_MENUITEM 0xc
#define ROLE_SYSTEM_TOOLTIP 0xd
#define ROLE_SYSTEM_APPLICATION 0xe
#define ROLE_SYSTEM_DOCUMENT 0xf
#define ROLE_SYSTEM_PANE 0x10
#define ROLE_SYSTEM_CHART 0x11
#define ROLE_SYSTEM_DIALOG 0x12
#define ROLE_SYSTEM_BORDER 0x13
#define ROLE_SYSTEM_GROUPING 0x14
#define ROLE_SYSTEM_SEPARATOR 0x15
#define ROLE_SYSTEM_TOOLBAR 0x16
#define ROLE_SYSTEM_STATUSBAR 0x17
#define ROLE_SYSTEM_TABLE 0x18
#define ROLE_SYSTEM_COLUMNHEADER 0x19
#define ROLE_SYSTEM_ROWHEADER 0x1a
#define ROLE_SYSTEM_COLUMN 0x1b
#define ROLE_SYSTEM_ROW 0x1c
#define ROLE_SYSTEM_CELL 0x1d
#define ROLE_SYSTEM_LINK 0x1e
#define ROLE_SYSTEM_HELPBALLOON 0x1f
#define ROLE_SYSTEM_CHARACTER 0x20
#define ROLE_SYSTEM_LIST 0x21
#define ROLE_SYSTEM_LISTITEM 0x22
#define ROLE_SYSTEM_OUTLINE 0x23
#define ROLE_SYSTEM_OUTLINEITEM 0x24
#define ROLE_SYSTEM_PAGETAB 0x25
#define ROLE_SYSTEM_PROPERTYPAGE 0x26
#define ROLE_SYSTEM_INDICATOR 0x27
#define ROLE_SYSTEM_GRAPHIC 0x28
#define ROLE_SYSTEM_STATICTEXT 0x29
#define ROLE_SYSTEM_TEXT 0x2a
#define ROLE_SYSTEM_PUSHBUTTON 0x2b
#define ROLE_SYSTEM_CHECKBUTTON 0x2c
#define ROLE_SYSTEM_RADIOBUTTON 0x2d
#define ROLE_SYSTEM_COMBOBOX 0x2e
#define ROLE_SYSTEM_DROPLIST 0x2f
#define ROLE_SYSTEM_PROGRESSBAR 0x30
#define ROLE_SYSTEM_DIAL 0x31
#define ROLE_SYSTEM_HOTKEYFIELD 0x32
#define ROLE_SYSTEM_SLIDER 0x33
#define ROLE_SYSTEM_SPINBUTTON 0x34
#define ROLE_SYSTEM_DIAGRAM 0x35
#define ROLE_SYSTEM_ANIMATION 0x36
#define ROLE_SYSTEM_EQUATION 0x37
#define ROLE_SYSTEM_BUTTONDROPDOWN 0x38
#define ROLE_SYSTEM_BUTTONMENU 0x39
#define ROLE_SYSTEM_BUTTONDROPDOWNGRID 0x3a
#define ROLE_SYSTEM_WHITESPACE 0x3b
#define ROLE_SYSTEM_PAGETABLIST 0x3c
#define ROLE_SYSTEM_CLOCK 0x3d
#define ROLE_SYSTEM_SPLITBUTTON 0x3e
#define ROLE_SYSTEM_IPADDRESS 0x3f
#define ROLE_SYSTEM_OUTLINEBUTTON 0x40

// The window manager's header names a few states too; same values.
#ifndef STATE_SYSTEM_UNAVAILABLE
#define STATE_SYSTEM_UNAVAILABLE 0x00000001
#endif
// States are single bits and add up: a focused element that can take the focus has 0x4 | 0x100000
// = 0x100004.
#define STATE_SYSTEM_SELECTED 0x00000002
#define STATE_SYSTEM_FOCUSED 0x00000004
#ifndef STATE_SYSTEM_PRESSED
#define STATE_SYSTEM_PRESSED 0x00000008
#endif
#define STATE_SYSTEM_CHECKED 0x00000010
#define STATE_SYSTEM_MIXED 0x00000020
// The same bit under a second name, so a test for either finds both, and a switch cannot list the
// two as separate cases.
#define STATE_SYSTEM_INDETERMINATE STATE_SYSTEM_MIXED
#define STATE_SYSTEM_READONLY 0x00000040
#define STATE_SYSTEM_HOTTRACKED 0x00000080
#define STATE_SYSTEM_DEFAULT 0x00000100
#define STATE_SYSTEM_EXPANDED 0x00000200
#define STATE_SYSTEM_COLLAPSED 0x00000400
#define STATE_SYSTEM_BUSY 0x00000800
#define STATE_SYSTEM_FLOATING 0x00001000
#define STATE_SYSTEM_MARQUEED 0x00002000
#define STATE_SYSTEM_ANIMATED 0x00004000
#ifndef STATE_SYSTEM_INVISIBLE
#define STATE_SYSTEM_INVISIBLE 0x00008000
#endif
#ifndef STATE_SYSTEM_OFFSCREEN
#define STATE_SYSTEM_OFFSCREEN 0x00010000
#endif
#define STATE_SYSTEM_SIZEABLE 0x00020000
#define STATE_SYSTEM_MOVEABLE 0x00040000
#define STATE_SYSTEM_SELFVOICING 0x00080000
#ifndef STATE_SYSTEM_FOCUSABLE
#define STATE_SYSTEM_FOCUSABLE 0x00100000
#endif
#define STATE_SYSTEM_SELECTABLE 0x00200000
#define STATE_SYSTEM_LINKED 0x00400000
#define STATE_SYSTEM_TRAVERSED 0x00800000
#define STATE_SYSTEM_MULTISELECTABLE 0x01000000
#define STATE_SYSTEM_EXTSELECTABLE 0x02000000
#define STATE_SYSTEM_ALERT_LOW 0x04000000
#define STATE_SYSTEM_ALERT_MEDIUM 0x08000000
#define STATE_SYSTEM_ALERT_HIGH 0x10000000
#define STATE_SYSTEM_PROTECTED 0x20000000
#define STATE_SYSTEM_HASPOPUP 0x40000000
// The union of all the state bits above, bits 0 to 30. The top bit stays clear, so a state made of
// these bits is never negative in a signed 32-bit value.
#define STATE_SYSTEM_VALID 0x7fffffff
