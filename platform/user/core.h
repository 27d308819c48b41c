// The window manager's shared state: the lock over windows and classes, the
// window objects and their tree, and the per-thread records (queue, focus,
// capture, hooks). Every window belongs to the thread that created it; the
// lock is never held while a window procedure or hook runs.
#pragma once

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/thread.h"
#include "platform/user/originals.h"
#include "platform/user/user.h"

namespace platform::user {

struct WndClass;
class MsgQueue;
struct ThreadInfo;
struct SurfaceHold;

// Guards the window tree, the classes and each window's fields.
std::recursive_mutex& UserLock();
using UserGuard = std::unique_lock<std::recursive_mutex>;

struct Prop {
  std::u16string name;  // upper-cased; empty for an atom
  ATOM atom = 0;
  HANDLE data = nullptr;
};

// A window. Rectangles are in the parent's client coordinates; the update
// region is in the window's own coordinates (0,0 = top-left of its frame).
struct Wnd {
  HWND hwnd = nullptr;
  DWORD tid = 0;
  std::shared_ptr<ThreadInfo> thread;
  WndClass* cls = nullptr;
  Wnd* parent = nullptr;  // the desktop for top-level windows
  Wnd* owner = nullptr;
  std::vector<Wnd*> children;  // z-order, top first
  DWORD style = 0, exStyle = 0;
  LONG_PTR id = 0;  // control id of a child, menu of a top-level window
  HINSTANCE inst = nullptr;
  RECT wnd{}, client{};
  std::u16string text;
  WNDPROC proc = nullptr;
  bool unicode = false;
  std::vector<BYTE> extra;
  LONG_PTR userData = 0;
  std::vector<Prop> props;
  DWORD helpId = 0;
  HICON iconBig = nullptr, iconSmall = nullptr;
  WORD uiState = UISF_HIDEACCEL | UISF_HIDEFOCUS;  // keyboard cues start hidden
  bool ncActive = false;                          // the caption as WM_NCACTIVATE last set it
  Wnd* lastActivePopup = nullptr;

  // Painting.
  Region update;
  bool erase = false;          // WM_ERASEBKGND owed
  bool ncPaint = false;        // WM_NCPAINT owed
  bool internalPaint = false;  // RDW_INTERNALPAINT
  bool countedPaint = false;   // counted in the owner queue's paint count
  bool redrawOff = false;      // WM_SETREDRAW FALSE
  bool inPaint = false;

  // Life cycle.
  bool created = false;     // WM_NCCREATE sent
  bool destroying = false;  // DestroyWindow started
  bool dead = false;        // removed from the table

  // Placement.
  RECT normalRect{};
  POINT minPos{-1, -1}, maxPos{-1, -1};
  bool restoreToMax = false;
  // An overlapped window made hidden hears WM_SIZE and WM_MOVE on its first
  // show, unless a position change told it its size before.
  bool needsSize = false;

  // Shapes and composition.
  std::optional<Region> windowRgn;  // window coordinates
  bool layeredAttrs = false;        // SetLayeredWindowAttributes done
  COLORREF layeredKey = 0;
  BYTE layeredAlpha = 255;
  DWORD layeredFlags = 0;
  std::shared_ptr<Surface> layeredBits;  // UpdateLayeredWindow's picture
  BLENDFUNCTION layeredBlend{};
  std::shared_ptr<Surface> backing;  // top-level windows: what composition shows
  bool backingDrawnOn = false;       // a window DC drew on the backing since it was made zero-filled
  // Top-level windows: the backing held from the screen while it is drawn
  // on, until the drawing is committed (window_commit.h); made on first use.
  std::shared_ptr<SurfaceHold> hold;
  HDC ownDc = nullptr;               // CS_OWNDC

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool IsTopLevel() const;
};

// ---- Handles and the tree (window.cpp) ----
Wnd* Desktop();
// The window behind a handle, or null (ERROR_INVALID_WINDOW_HANDLE set).
Wnd* FindWnd(HWND hwnd);
Wnd* PeekWnd(HWND hwnd);  // same, without touching the last error
HWND NewHandle(Wnd* w);
void DropHandle(Wnd* w);
// Children of the desktop, z-order top first.
inline std::vector<Wnd*>& TopLevels() { return Desktop()->children; }
void LinkWindow(Wnd* w, Wnd* insertAfter /* null = top, (Wnd*)1 = bottom */);
void UnlinkWindow(Wnd* w);
bool IsDescendant(const Wnd* ancestor, const Wnd* w);
Wnd* TopLevelOf(Wnd* w);  // the top-level ancestor (self for top-level)
// Visible: the window and all its ancestors have WS_VISIBLE.
bool ReallyVisible(const Wnd* w);
// Window and client rectangles in screen coordinates.
RECT ScreenWindowRect(const Wnd* w);
RECT ScreenClientRect(const Wnd* w);
POINT ClientOrigin(const Wnd* w);  // screen position of client (0,0)
// Offset from the top-level window's frame origin to w's frame origin.
POINT OffsetInTopLevel(const Wnd* w);
std::vector<HWND> ChildList(Wnd* parent);  // handles, top first
std::u16string UpperName(const std::u16string& s);
std::u16string ToU16(LPCSTR s);
std::u16string ToU16(LPCWSTR s);

// ---- Threads (thread_info.cpp) ----
struct Hook;
struct CaretState {
  HWND hwnd = nullptr;
  HBITMAP bitmap = nullptr;
  int width = 0, height = 0;
  POINT pos{0, 0};
  int hidden = 1;
  bool on = false;
};

struct SentMsg;
struct ThreadInfo {
  DWORD tid = 0;
  std::shared_ptr<MsgQueue> queue;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  bool captureNonClient = false;
  HCURSOR cursor = nullptr;
  CaretState caret;
  MSG current{};  // GetMessagePos / GetMessageTime
  uint64_t currentInputOrder = 0;  // of `current` when it is queued input, else 0
  LPARAM extraInfo = 0;
  std::vector<SentMsg*> receiving;  // sent messages being handled, innermost last
  int hookDepth = 0;
  BYTE pendingLead = 0;  // a GBK lead byte sent to a wide window, waiting for its trail
  BYTE postedLead = 0;   // the same for a posted WM_CHAR read by a wide GetMessage
  bool windowsDestroyed = false;
  int menuMode = 0;
  bool altAlone = false;  // Alt pressed with nothing else since
  // Mouse tracking (TrackMouseEvent).
  HWND trackHwnd = nullptr;
  DWORD trackFlags = 0;
  DWORD hoverTime = 0;
  uint64_t hoverDue = 0;
  POINT hoverPt{0, 0};
  // Double clicks.
  UINT lastClickMsg = 0;
  HWND lastClickHwnd = nullptr;
  DWORD lastClickTime = 0;
  POINT lastClickPt{0, 0};
};

// The calling thread's record (created on first use).
ThreadInfo* CurrentThread();
std::shared_ptr<ThreadInfo> ThreadById(DWORD tid);  // null when never seen
std::vector<std::shared_ptr<ThreadInfo>> AllThreads();

// ---- Calling procedures (winproc.cpp) ----
// Calls a window's procedure with the conversions its A/W kind needs and the
// WH_CALLWNDPROC(RET) hooks. `ansi`: the parameters are in the caller's A form.
LRESULT CallWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool ansi);
LRESULT CallProcConverted(WNDPROC proc, bool procUnicode, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                          bool ansi);
void NoteProcKind(WNDPROC proc, bool unicode);
// A procedure handed in through a window's or class's procedure slot keeps
// the kind it was first known by: a program that puts back a wide system
// procedure it read with GetWindowLongPtrA must not turn it into an ANSI one
// for every window. Unknown procedures take the caller's kind. Returns the
// kind in effect.
bool KeepProcKind(WNDPROC proc, bool unicode);
// True when `proc` was registered as a wide procedure (CallWindowProcA converts).
bool ProcIsUnicode(WNDPROC proc, bool fallback);

// ---- Messages (message.cpp / sendmsg.cpp) ----
// Sends to any window: directly on the owner's thread, across threads
// otherwise. `timeout` INFINITE for plain SendMessage. Returns false on a
// time-out or a dead receiver.
bool SendMessageCore(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool ansi, DWORD timeout,
                     LRESULT* result, UINT smtoFlags = 0);
inline LRESULT SendW(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  LRESULT r = 0;
  SendMessageCore(hwnd, msg, wParam, lParam, false, INFINITE, &r);
  return r;
}
// Messages whose parameters point at the sender's memory (WM_SETTEXT,
// WM_GETTEXT, the list and edit string messages...): they can only be sent
// and waited for; posting them fails with ERROR_MESSAGE_SYNC_ONLY.
bool CarriesPointer(UINT msg);
bool PostCore(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool ansi);
// Handles the sent messages waiting for the calling thread.
void ProcessSentMessages(ThreadInfo* ti);
// Input from the back ends, already routed to a window; the thread it was
// queued for, null when it was dropped (no such window, the desktop, a
// thread that has ended).
std::shared_ptr<ThreadInfo> PostInputMessage(HWND hwnd, const MSG& msg);
// A mouse button's change that no window takes, queued for a thread
// addressed to no window: when the thread reads it, its key state follows
// and the message is dropped, in order behind the input queued before it.
// False when the thread reads no more input.
bool PostButtonStateChange(const std::shared_ptr<ThreadInfo>& thread, const MSG& msg);
// Keyboard input from the back ends for a thread: it names no window until
// the thread takes it from its queue (KeyboardTarget), so a click queued
// before it has moved the focus by then.
void PostKeyboardInput(const std::shared_ptr<ThreadInfo>& thread, const MSG& msg);
// The window the calling thread's keyboard input goes to now: the focus, or
// the active window when there is no focus (null when neither is).
HWND KeyboardTarget(ThreadInfo* ti);
DWORD MessageTime();

// ---- Painting (paint.cpp) ----
// Adds or removes an area (window coordinates of w) from w's update region,
// with RDW_ flags, recursing into children as the flags ask.
void InvalidateWindowArea(Wnd* w, const Region* area, UINT flags);
void UpdatePaintCount(Wnd* w);
// After a WM_PAINT whose handler validated the client area without
// BeginPaint, only the frame can still be owed: it is drawn now (WM_NCPAINT),
// so the window is not sent WM_PAINT for it forever.
void SettleFrameAfterPaint(HWND hwnd);
Wnd* FindWindowToPaint(ThreadInfo* ti, HWND filter);
void MarkScreenDirty(const RECT& screenRect);
// The region of w visible in its top-level backing surface (window
// coordinates of w), for the client area or the whole window.
Region VisibleRegion(Wnd* w, bool clientOnly, bool clipChildren, bool clipSiblings);

// ---- Backing surfaces (backing.cpp) ----
// Gives a top-level window a backing surface of its size, the old content
// kept at the top left; a new one starts zero-filled. An overlapped window
// made hidden gets none until it is shown or drawn on (see BackingOf).
void SizeBacking(Wnd* w);
// The top-level window's backing surface, made now at the window's size
// when it was put off; null for a window being destroyed.
const std::shared_ptr<Surface>& BackingOf(Wnd* top);
// Takes the backing away (a destroyed window, one that became a child); the
// thread may keep its memory as the spare for its next window.
void DropBacking(Wnd* w);
// The bytes of the calling thread's spare (0: none), for tests.
size_t SpareBackingBytes();

// ---- Positions (winpos.cpp) ----
// `activating`: the bring-to-top of an activation, which must not activate
// again (the window is told of no SWP_NOACTIVATE).
bool SetWindowPosCore(Wnd* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags, bool activating = false);
// Window positions and sizes as the platform keeps them: sizes from 0 to
// 32767, positions from -32768 to 32767, so neither the rectangle's edges
// nor anything sized from it overflow.
constexpr int kWindowSizeMax = 32767;
constexpr int kWindowPosMin = -32768;
constexpr int kWindowPosMax = 32767;
void ClampWindowGeometry(int* x, int* y, int* cx, int* cy);
RECT WorkAreaRect();
// Where a top-level window of this style goes when maximised: the work area
// for a captioned window, the whole screen for one without a caption.
RECT MaximizeArea(DWORD style);
MINMAXINFO MinMaxInfo(HWND hwnd);
// Works out the rectangle of a minimise, maximise or restore (SW_MINIMIZE,
// SW_MAXIMIZE, SW_RESTORE) and sets the state bits; returns the
// SetWindowPos flags to use.
UINT MinMaximize(HWND hwnd, UINT cmd, RECT* out);
// After the screen changed its size: every maximised top-level window takes
// the place a maximise gives it on the new screen (its work area), as the
// system does before it tells the windows of the change.
void RefitMaximisedWindows();

// ---- Activation and focus (focus.cpp) ----
bool ActivateWindow(HWND hwnd, bool mouse, bool setForeground);
void WindowDestroyedFocus(HWND hwnd);
// The window that takes activation from a top-level window going away
// (hidden or destroyed): its owner when that can take it, else the next
// visible, enabled window of the calling thread; null when there is none.
HWND NextToActivate(HWND leaving);
HWND ForegroundWindow();
void SetForegroundInternal(HWND hwnd);

// ---- Non-client frame (nonclient.cpp) ----
RECT DefaultClientRect(DWORD style, DWORD exStyle, const RECT& window, bool hasMenu);
LRESULT NcHitTest(HWND hwnd, POINT screenPt);
void NcPaint(HWND hwnd, HRGN clip);
void NcActivateDraw(HWND hwnd, bool active);
bool HasCaption(DWORD style);
bool WindowIsActive(HWND hwnd);

// ---- Hooks (hook.cpp) ----
bool HooksInstalled(int id);
LRESULT CallHooks(int id, int code, WPARAM wParam, LPARAM lParam, bool* called = nullptr);
void NotifyWinEventInternal(DWORD event, HWND hwnd, LONG idObject, LONG idChild);

// ---- Composition (compositor.cpp) ----
void NotifyTopLevelChanged();
void NotifyScreenChanged();
void NotifyCursorChanged(HCURSOR c);

// ---- Timers (timer.cpp) ----
void KillWindowTimers(HWND hwnd);

// ---- Clipboard / caret hooks on destruction ----
void ClipboardWindowDestroyed(HWND hwnd);
void CaretWindowDestroyed(HWND hwnd);

// ---- DCs (dce.cpp) ----
void ReleaseWindowDCs(Wnd* w);
void RefreshWindowDCs(Wnd* w);  // geometry changed: move and re-clip open DCs

HWND LockedWindow();  // LockWindowUpdate

// ---- System metrics used inside ----
int Metric(int index);

}  // namespace platform::user
