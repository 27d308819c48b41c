// The window manager's functions (user32): classes and windows, positions
// and z-order, messages and queues, painting and window DCs, input, focus
// and activation, timers, hooks, the clipboard, carets, metrics, parameters
// and monitors. Each function with text has an A and a W form; the neutral
// name is the A form.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/userdraw.h"
#include "platform/user/userdefs.h"

// ---- Classes ---------------------------------------------------------------------
ATOM RegisterClassA(const WNDCLASSA* wc);
ATOM RegisterClassW(const WNDCLASSW* wc);
ATOM RegisterClassExA(const WNDCLASSEXA* wc);
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
// The class name may also be a class atom, an integer below 0x10000 carried in the pointer, so
// code behind this and the other class-name parameters has to rule that out before it reads a
// string.
BOOL UnregisterClassA(LPCSTR name, HINSTANCE inst);
BOOL UnregisterClassW(LPCWSTR name, HINSTANCE inst);
BOOL GetClassInfoA(HINSTANCE inst, LPCSTR name, LPWNDCLASSA wc);
BOOL GetClassInfoW(HINSTANCE inst, LPCWSTR name, LPWNDCLASSW wc);
BOOL GetClassInfoExA(HINSTANCE inst, LPCSTR name, LPWNDCLASSEXA wc);
BOOL GetClassInfoExW(HINSTANCE inst, LPCWSTR name, LPWNDCLASSEXW wc);
int GetClassNameA(HWND hwnd, LPSTR name, int max);
int GetClassNameW(HWND hwnd, LPWSTR name, int max);
// The plain Long forms carry 32 bits. A procedure address or handle of a 64-bit build needs the
// LongPtr forms below, or its upper half is lost.
DWORD GetClassLongA(HWND hwnd, int index);
DWORD GetClassLongW(HWND hwnd, int index);
DWORD SetClassLongA(HWND hwnd, int index, LONG value);
DWORD SetClassLongW(HWND hwnd, int index, LONG value);
ULONG_PTR GetClassLongPtrA(HWND hwnd, int index);
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value);
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value);
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value);

// ---- Windows ---------------------------------------------------------------------
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
// The window procedure already runs inside this call, for WM_NCCREATE and WM_CREATE among others,
// so it must not count on the caller having stored the returned handle yet. Per-window state
// travels in through param.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
// Supplies 0 for the extended style and shifts the other eleven arguments one place along. It is a
// function-like macro, so it only expands where the name is followed by a parenthesis.
#define CreateWindowA(c, n, s, x, y, w, h, p, m, i, a) CreateWindowExA(0, c, n, s, x, y, w, h, p, m, i, a)
#define CreateWindowW(c, n, s, x, y, w, h, p, m, i, a) CreateWindowExW(0, c, n, s, x, y, w, h, p, m, i, a)
// ThreadEnded uses this on the ending thread for each of its top-level windows. It gathers the
// handles under the user lock and calls only after letting the lock go, since destruction sends
// messages to window procedures.
BOOL DestroyWindow(HWND hwnd);
// For another thread's window the answer can be out of date as soon as it is returned, and a
// handle value may later be reused for a different window.
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsWindowUnicode(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
// For a top-level window with an owner this yields the owner, not a parent. Code that needs the
// true parent asks GetAncestor.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT cmd);
HWND GetDesktopWindow();
HWND GetShellWindow();
HWND GetLastActivePopup(HWND hwnd);
// The enumeration goes on while the callback returns TRUE and stops at the first FALSE. lParam is
// handed through to the callback unchanged, which is how a caller collects results without
// globals.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);
// max counts the terminating null: with a buffer of 8, at most 7 characters arrive. A return of 0
// can mean empty text as well as failure.
int GetWindowTextA(HWND hwnd, LPSTR text, int max);
int GetWindowTextW(HWND hwnd, LPWSTR text, int max);
int GetWindowTextLengthA(HWND hwnd);
int GetWindowTextLengthW(HWND hwnd);
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int InternalGetWindowText(HWND hwnd, LPWSTR text, int max);
LONG GetWindowLongA(HWND hwnd, int index);
LONG GetWindowLongW(HWND hwnd, int index);
// Returns the previous value, which may itself be 0. To tell that from a failure, clear the last
// error before the call and look at it afterwards.
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
// When this replaces a window procedure, keep the returned value and call it through
// CallWindowProc rather than directly. It may be a token standing for a procedure of the other
// character form, not an address.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data);
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data);
HANDLE GetPropA(HWND hwnd, LPCSTR name);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropA(HWND hwnd, LPCSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);
int EnumPropsA(HWND hwnd, PROPENUMPROCA proc);
int EnumPropsW(HWND hwnd, PROPENUMPROCW proc);
int EnumPropsExA(HWND hwnd, PROPENUMPROCEXA proc, LPARAM lParam);
int EnumPropsExW(HWND hwnd, PROPENUMPROCEXW proc, LPARAM lParam);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND dlg, int id);
BOOL GetWindowInfo(HWND hwnd, PWINDOWINFO info);
UINT GetWindowModuleFileNameA(HWND hwnd, LPSTR name, UINT max);
BOOL SetWindowContextHelpId(HWND hwnd, DWORD id);
DWORD GetWindowContextHelpId(HWND hwnd);

// ---- Positions ---------------------------------------------------------------------
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// Starts a batch: each DeferWindowPos may return a different handle, which must replace the one
// passed in, and EndDeferWindowPos applies the moves. If a DeferWindowPos returns null the batch
// is lost and must not be ended.
HDWP BeginDeferWindowPos(int count);
HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP info);
// The result tells whether the window was visible before the call, not whether the call worked.
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL ShowWindowAsync(HWND hwnd, int cmd);
BOOL ShowOwnedPopups(HWND hwnd, BOOL show);
BOOL OpenIcon(HWND hwnd);
BOOL CloseWindow(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp);
BOOL GetWindowRect(HWND hwnd, LPRECT rc);
// Client coordinates start at 0,0, so right and bottom are simply the width and height, while
// GetWindowRect gives screen coordinates.
BOOL GetClientRect(HWND hwnd, LPRECT rc);
BOOL ClientToScreen(HWND hwnd, LPPOINT pt);
BOOL ScreenToClient(HWND hwnd, LPPOINT pt);
// A null window stands for the screen. A RECT can be passed as two points with a count of 2. Since
// 0 is also a valid packed offset, the result alone does not prove failure.
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count);
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND parent, POINT pt);
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags);
HWND RealChildWindowFromPoint(HWND parent, POINT pt);
// Zero means no filtering. The others are single bits to be combined: skipping both hidden and
// disabled children is 0x0001 | 0x0002 = 0x0003.
#define CWP_ALL 0x0000
#define CWP_SKIPINVISIBLE 0x0001
#define CWP_SKIPDISABLED 0x0002
#define CWP_SKIPTRANSPARENT 0x0004
// Turns a wanted client rectangle into the window rectangle around it, in place. Starting from 0,0
// the left and top normally become negative, so the size to create is right - left by bottom -
// top, not right by bottom.
BOOL AdjustWindowRect(LPRECT rc, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rc, DWORD style, BOOL menu, DWORD exStyle);
// After success the region belongs to the window, and the caller must neither use nor delete it
// again.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN rgn);
int GetWindowRgnBox(HWND hwnd, LPRECT rc);
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
BOOL UpdateLayeredWindow(HWND hwnd, HDC dst, POINT* ptDst, SIZE* size, HDC src, POINT* ptSrc, COLORREF key,
                         BLENDFUNCTION* blend, DWORD flags);
UINT ArrangeIconicWindows(HWND hwnd);
BOOL AnimateWindow(HWND hwnd, DWORD time, DWORD flags);
BOOL FlashWindow(HWND hwnd, BOOL invert);
BOOL FlashWindowEx(FLASHWINFO* info);
BOOL GetTitleBarInfo(HWND hwnd, TITLEBARINFO* info);
// Direction bits combine one horizontal with one vertical value for a diagonal: 0x1 | 0x4 = 0x5
// runs left to right and top to bottom.
#define AW_HOR_POSITIVE 0x00000001
#define AW_HOR_NEGATIVE 0x00000002
#define AW_VER_POSITIVE 0x00000004
#define AW_VER_NEGATIVE 0x00000008
#define AW_CENTER 0x00000010
#define AW_HIDE 0x00010000
#define AW_ACTIVATE 0x00020000
#define AW_SLIDE 0x00040000
#define AW_BLEND 0x00080000

// ---- Messages ----------------------------------------------------------------------
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A sender waiting on another thread is not left hanging when that thread ends. ThreadEnded marks
// the queue dead, takes the whole sent list in one swap under the wait lock, flags each message
// done and failed, and wakes its sender with QS_SENDMESSAGE.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            PDWORD_PTR result);
LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            PDWORD_PTR result);
BOOL SendNotifyMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SendMessageCallbackA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, SENDASYNCPROC cb, ULONG_PTR data);
BOOL SendMessageCallbackW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, SENDASYNCPROC cb, ULONG_PTR data);
// Returns before the message is handled, so a pointer in wParam or lParam must not refer to the
// caller's stack or to memory freed soon after.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A thread's queue is made together with its record, on its first call to CurrentThread; before
// that ThreadById finds nothing for its id. A thread that expects thread messages should therefore
// make a window manager call before its id is handed out.
BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// The result has three cases: 0 for WM_QUIT, -1 for an error, other values for a message. A loop
// that tests only for nonzero would keep running on errors. Due timers turn into WM_TIMER here, at
// retrieval, rather than waiting in the queue as posted messages.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last);
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL WaitMessage();
// Belongs before DispatchMessage in the loop: it posts the character messages derived from a key
// message, and without it edit-style input sees key presses but no WM_CHAR.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
DWORD GetMessagePos();
LONG GetMessageTime();
LPARAM GetMessageExtraInfo();
LPARAM SetMessageExtraInfo(LPARAM info);
BOOL InSendMessage();
DWORD InSendMessageEx(LPVOID reserved);
// Releases the sending thread with this result while the window procedure is still running; the
// value the procedure returns later no longer reaches the sender.
BOOL ReplyMessage(LRESULT result);
UINT RegisterWindowMessageA(LPCSTR name);
UINT RegisterWindowMessageW(LPCWSTR name);
DWORD GetQueueStatus(UINT flags);
BOOL GetInputState();
// Arriving input is reported as WAIT_OBJECT_0 + count, one past the last handle: with 2 handles, 0
// and 1 are the handles and 2 means messages. With waitAll set, the handles and input must all be
// ready together.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms, DWORD wakeMask);
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD ms, DWORD wakeMask, DWORD flags);
DWORD WaitForInputIdle(HANDLE process, DWORD ms);
long BroadcastSystemMessageA(DWORD flags, LPDWORD recipients, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Painting and DCs ---------------------------------------------------------------
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
int ReleaseDC(HWND hwnd, HDC hdc);
HWND WindowFromDC(HDC hdc);
// Must be paired with EndPaint. It also validates the update region; a WM_PAINT handler that skips
// this without validating otherwise gets WM_PAINT again and again.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// Only adds to the update region, so several calls merge into one later WM_PAINT. A null rectangle
// means the whole client area. UpdateWindow brings the paint forward by sending it directly.
BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rc);
BOOL ValidateRgn(HWND hwnd, HRGN rgn);
BOOL GetUpdateRect(HWND hwnd, LPRECT rc, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN rgn, UINT flags);
BOOL LockWindowUpdate(HWND hwnd);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT rcUpdate,
                   UINT flags);
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT rcUpdate);
int ExcludeUpdateRgn(HDC hdc, HWND hwnd);
BOOL PaintDesktop(HDC hdc);
BOOL PrintWindow(HWND hwnd, HDC hdc, UINT flags);
BOOL GdiFlushWindows();

// ---- Input -----------------------------------------------------------------------------
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme);
BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT tme);
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);
BOOL SwapMouseButton(BOOL swap);
BOOL DragDetect(HWND hwnd, POINT pt);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(LPPOINT pt);
BOOL SetCursorPos(int x, int y);
// Works on a counter, not a switch, and the cursor shows while the count is 0 or more. Two hiding
// calls take 0 to -2, and two showing calls are needed to bring it back.
int ShowCursor(BOOL show);
BOOL ClipCursor(const RECT* rc);
BOOL GetClipCursor(LPRECT rc);
BOOL GetCursorInfo(PCURSORINFO info);
// Reflects the key state as of the messages this thread has taken from its queue, while
// GetAsyncKeyState asks for the state now. A key that is down sets the top bit, so the SHORT is
// negative; the lowest bit is the toggle state.
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
BOOL GetKeyboardState(PBYTE state);
BOOL SetKeyboardState(LPBYTE state);
void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extra);
void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extra);
#define KEYEVENTF_EXTENDEDKEY 0x0001
#define KEYEVENTF_KEYUP 0x0002
#define KEYEVENTF_UNICODE 0x0004
#define KEYEVENTF_SCANCODE 0x0008
#define MOUSEEVENTF_MOVE 0x0001
#define MOUSEEVENTF_LEFTDOWN 0x0002
#define MOUSEEVENTF_LEFTUP 0x0004
#define MOUSEEVENTF_RIGHTDOWN 0x0008
#define MOUSEEVENTF_RIGHTUP 0x0010
#define MOUSEEVENTF_MIDDLEDOWN 0x0020
#define MOUSEEVENTF_MIDDLEUP 0x0040
#define MOUSEEVENTF_WHEEL 0x0800
// With this bit dx and dy are positions scaled to 0..65535 across the screen rather than relative
// steps, so 32768 is about the middle whatever the resolution.
#define MOUSEEVENTF_ABSOLUTE 0x8000
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL AllowSetForegroundWindow(DWORD processId);
BOOL LockSetForegroundWindow(UINT code);
BOOL GetGUIThreadInfo(DWORD threadId, PGUITHREADINFO info);
BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach);
BOOL IsHungAppWindow(HWND hwnd);
// Keyboard layout
UINT MapVirtualKeyA(UINT code, UINT type);
UINT MapVirtualKeyW(UINT code, UINT type);
UINT MapVirtualKeyExA(UINT code, UINT type, HKL hkl);
UINT MapVirtualKeyExW(UINT code, UINT type, HKL hkl);
// A negative result means a dead key, such as an accent. The call can also change the pending
// dead-key state, so translating a key merely to look at it may disturb the user's next character.
int ToAscii(UINT vk, UINT scan, const BYTE* state, LPWORD chars, UINT flags);
int ToAsciiEx(UINT vk, UINT scan, const BYTE* state, LPWORD chars, UINT flags, HKL hkl);
int ToUnicode(UINT vk, UINT scan, const BYTE* state, LPWSTR buf, int size, UINT flags);
int ToUnicodeEx(UINT vk, UINT scan, const BYTE* state, LPWSTR buf, int size, UINT flags, HKL hkl);
int GetKeyNameTextA(LONG lParam, LPSTR name, int size);
int GetKeyNameTextW(LONG lParam, LPWSTR name, int size);
// Packs two values: the virtual key in the low byte and the shift state in the high byte. On a US
// layout 'A' gives 0x0141, key 0x41 with Shift. Both bytes are -1 if no key produces the
// character.
SHORT VkKeyScanA(CHAR ch);
SHORT VkKeyScanW(WCHAR ch);
SHORT VkKeyScanExA(CHAR ch, HKL hkl);
SHORT VkKeyScanExW(WCHAR ch, HKL hkl);
HKL GetKeyboardLayout(DWORD threadId);
int GetKeyboardLayoutList(int count, HKL* list);
BOOL GetKeyboardLayoutNameA(LPSTR name);
BOOL GetKeyboardLayoutNameW(LPWSTR name);
HKL ActivateKeyboardLayout(HKL hkl, UINT flags);
HKL LoadKeyboardLayoutA(LPCSTR id, UINT flags);
int GetKeyboardType(int type);
UINT GetKBCodePage();
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
BOOL UnregisterHotKey(HWND hwnd, int id);
#define MOD_ALT 0x0001
#define MOD_CONTROL 0x0002
#define MOD_SHIFT 0x0004
#define MOD_WIN 0x0008
// Carets
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
// Hiding is cumulative: after two HideCaret calls it takes two ShowCaret calls before the caret
// appears.
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT pt);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);

// ---- Timers ----------------------------------------------------------------------------
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
// Window and id must both match an entry in the queue of the window's thread, or of the calling
// thread for a null window. For a thread timer pass the id SetTimer returned: new ones are
// numbered by a counter, the first being 0x8000, whatever id was asked for. No matching timer
// gives FALSE with no last error set here.
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Upper clamp in SetTimer: a longer interval, such as 0xFFFFFFFF, is cut to this, about 24.8 days
// in milliseconds.
#define USER_TIMER_MAXIMUM 0x7FFFFFFF
// Lower clamp in SetTimer: an interval of 0 or 1 becomes 10 ms, so a timer is never due at the
// moment it is set.
#define USER_TIMER_MINIMUM 0x0000000A

// ---- Hooks -----------------------------------------------------------------------------
HHOOK SetWindowsHookExA(int id, HOOKPROC proc, HINSTANCE inst, DWORD threadId);
HHOOK SetWindowsHookExW(int id, HOOKPROC proc, HINSTANCE inst, DWORD threadId);
HHOOK SetWindowsHookA(int id, HOOKPROC proc);
BOOL UnhookWindowsHookEx(HHOOK hook);
BOOL UnhookWindowsHook(int id, HOOKPROC proc);
// A hook procedure passes on what it does not consume with this call and normally returns its
// result; leaving it out cuts off the hooks further down the chain.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL CallMsgFilterA(LPMSG msg, int code);
BOOL CallMsgFilterW(LPMSG msg, int code);
HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE mod, WINEVENTPROC proc, DWORD processId,
                              DWORD threadId, DWORD flags);
BOOL UnhookWinEvent(HWINEVENTHOOK hook);
void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);
BOOL IsWinEventHookInstalled(DWORD event);

// ---- Clipboard ---------------------------------------------------------------------------
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Needs the clipboard open, and emptied first so that the caller owns it. On success the system
// owns the memory handle and the caller must not free it. Null data promises the format for later,
// to be supplied on WM_RENDERFORMAT.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// Start with 0 and pass each result back in to get the next format; 0 ends the walk, and also
// signals failure.
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
UINT RegisterClipboardFormatA(LPCSTR name);
UINT RegisterClipboardFormatW(LPCWSTR name);
int GetClipboardFormatNameA(UINT format, LPSTR name, int max);
int GetClipboardFormatNameW(UINT format, LPWSTR name, int max);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
HWND GetClipboardViewer();
HWND SetClipboardViewer(HWND viewer);
BOOL ChangeClipboardChain(HWND remove, HWND next);
DWORD GetClipboardSequenceNumber();
int GetPriorityClipboardFormat(UINT* formats, int count);

// ---- Metrics, parameters, monitors -------------------------------------------------------
int GetSystemMetrics(int index);
BOOL SystemParametersInfoA(UINT action, UINT param, PVOID pv, UINT winIni);
BOOL SystemParametersInfoW(UINT action, UINT param, PVOID pv, UINT winIni);
LONG GetDialogBaseUnits();
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rc, DWORD flags);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// The caller must fill in cbSize first, as it tells the plain structure from the longer one with a
// device name.
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);
BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);
BOOL MessageBeep(UINT type);

// ---- Rectangles --------------------------------------------------------------------------
BOOL SetRect(LPRECT rc, int l, int t, int r, int b);
BOOL SetRectEmpty(LPRECT rc);
BOOL CopyRect(LPRECT dst, const RECT* src);
// Moves both opposite sides, so the size changes by twice the amount: left 10, right 20 with dx 2
// becomes 8 and 22, a width of 14 instead of 10.
BOOL InflateRect(LPRECT rc, int dx, int dy);
BOOL OffsetRect(LPRECT rc, int dx, int dy);
BOOL IsRectEmpty(const RECT* rc);
BOOL EqualRect(const RECT* a, const RECT* b);
// Left and top are inside, right and bottom are not: for 0,0,10,10 the point 9,9 is in and 10,10
// is out, so adjoining rectangles never share a point.
BOOL PtInRect(const RECT* rc, POINT pt);
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
// The result has to be a rectangle, so b only takes something away where it spans a completely in
// one direction. From 0,0,10,10 removing 5,0,10,10 leaves 0,0,5,10, but removing 5,5,10,10 leaves
// a unchanged.
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b);

// These are plain token replacements, so they also rename any class member or variable with such a
// name in code that includes this header. A declaration and its uses must agree on whether they
// see the macros.
#define RegisterClass RegisterClassA
#define RegisterClassEx RegisterClassExA
#define UnregisterClass UnregisterClassA
#define GetClassInfo GetClassInfoA
#define GetClassInfoEx GetClassInfoExA
#define GetClassName GetClassNameA
#define GetClassLong GetClassLongA
#define SetClassLong SetClassLongA
#define GetClassLongPtr GetClassLongPtrA
#define SetClassLongPtr SetClassLongPtrA
#define CreateWindowEx CreateWindowExA
// Expands in two steps, first to CreateWindowA and then, once its arguments are seen, to
// CreateWindowExA with a leading 0.
#define CreateWindow CreateWindowA
#define FindWindow FindWindowA
#define FindWindowEx FindWindowExA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#define SetWindowText SetWindowTextA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define SetProp SetPropA
#define GetProp GetPropA
#define RemoveProp RemovePropA
#define EnumProps EnumPropsA
#define EnumPropsEx EnumPropsExA
#define SendMessage SendMessageA
#define SendMessageTimeout SendMessageTimeoutA
#define SendNotifyMessage SendNotifyMessageA
#define SendMessageCallback SendMessageCallbackA
#define PostMessage PostMessageA
#define PostThreadMessage PostThreadMessageA
#define GetMessage GetMessageA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA
#define RegisterWindowMessage RegisterWindowMessageA
#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA
#define MapVirtualKey MapVirtualKeyA
#define MapVirtualKeyEx MapVirtualKeyExA
#define GetKeyNameText GetKeyNameTextA
#define VkKeyScan VkKeyScanA
#define VkKeyScanEx VkKeyScanExA
#define GetKeyboardLayoutName GetKeyboardLayoutNameA
#define SetWindowsHookEx SetWindowsHookExA
#define CallMsgFilter CallMsgFilterA
#define RegisterClipboardFormat RegisterClipboardFormatA
#define GetClipboardFormatName GetClipboardFormatNameA
#define SystemParametersInfo SystemParametersInfoA
#define GetMonitorInfo GetMonitorInfoA
