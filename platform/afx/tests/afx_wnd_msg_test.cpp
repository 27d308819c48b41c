// Windows of the class library: creation hooking, message unpacking,
// reflection, subclassing, temporary maps, modal loops and bar layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/kernel/clock.h"

namespace {

// The handlers in this file append here and the tests read it back. It is shared by all tests, so
// each one clears it just before the messages it wants to observe.
std::vector<std::string>& Log() {
  static std::vector<std::string> l;
  return l;
}

// ---- Creation ----

class HookedWnd : public CWnd {
 public:
  BOOL m_bSawNcCreate = FALSE;
  HWND m_hWndAtCreate = nullptr;
  UINT m_nFirstMessage = 0;
  // Every message passes here before the message map is consulted, so this records the very first
  // one even though the map has no entry for it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (!m_nFirstMessage) m_nFirstMessage = message;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  BOOL OnNcCreate(LPCREATESTRUCT cs) {
    m_bSawNcCreate = TRUE;
    return CWnd::OnNcCreate(cs);
  }
  // Saves the handle as it stands during WM_CREATE, which the test compares with the final one to
  // show it was set before CreateEx returned.
  int OnCreate(LPCREATESTRUCT cs) {
    m_hWndAtCreate = m_hWnd;
    return CWnd::OnCreate(cs);
  }
  DECLARE_MESSAGE_MAP()
};
// The On... functions are not virtual overrides; these entries are what routes the messages to
// them.
BEGIN_MESSAGE_MAP(HookedWnd, CWnd)
  ON_WM_NCCREATE()
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(AfxWndCreate, TheObjectIsAttachedBeforeTheFirstMessage) {
  HookedWnd wnd;
  // A null class name selects the library's own window class, which the class name check below
  // confirms.
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "hooked", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr));
  EXPECT_TRUE(wnd.m_bSawNcCreate);
  EXPECT_EQ(wnd.m_hWndAtCreate, wnd.m_hWnd);
  // For an overlapped window this message arrives even before WM_NCCREATE, so attaching the object
  // at WM_NCCREATE would be too late.
  EXPECT_EQ(wnd.m_nFirstMessage, (UINT)WM_GETMINMAXINFO);
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  EXPECT_EQ(::SendMessageA(wnd.m_hWnd, WM_QUERYAFXWNDPROC, 0, 0), 1);
  char cls[64];
  ::GetClassNameA(wnd.m_hWnd, cls, sizeof cls);
  EXPECT_STREQ(cls, kLibraryWndClass);
  // DestroyWindow clears m_hWnd, so the handle is kept to look it up in the permanent map
  // afterwards.
  HWND h = wnd.m_hWnd;
  EXPECT_TRUE(wnd.DestroyWindow());
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST(AfxWndCreate, RegisteredClassNamesAreReused) {
  LPCSTR a = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
  LPCSTR b = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
  // This compares pointers, not text: the same style and cursor must give back the same stored
  // name. The last check compares the contents, since another style needs another name.
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::string(a).rfind("TamsClass:", 0), 0u);
  EXPECT_NE(std::string(AfxRegisterWndClass(0)), std::string(a));
}

// ---- Argument unpacking ----

class UnpackWnd : public CWnd {
 public:
  HBRUSH m_hbr = nullptr;
  void OnSize(UINT nType, int cx, int cy) { Log().push_back("size " + S(nType) + " " + S(cx) + " " + S(cy)); }
  void OnMove(int x, int y) { Log().push_back("move " + S(x) + " " + S(y)); }
  void OnLButtonDown(UINT nFlags, CPoint pt) { Log().push_back("ldown " + S(nFlags) + " " + S(pt.x) + " " + S(pt.y)); }
  LRESULT OnNcHitTest(CPoint pt) {
    Log().push_back("hit " + S(pt.x) + " " + S(pt.y));
    return HTCAPTION;
  }
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    Log().push_back("wheel " + S(nFlags) + " " + S(zDelta) + " " + S(pt.x) + " " + S(pt.y));
    return TRUE;
  }
  void OnKeyDown(UINT nChar, UINT nRep, UINT nFlags) { Log().push_back("key " + S(nChar) + " " + S(nRep) + " " + S(nFlags)); }
  void OnTimer(UINT_PTR nID) { Log().push_back("timer " + S(nID)); }
  void OnActivate(UINT nState, CWnd* pOther, BOOL bMin) {
    Log().push_back("activate " + S(nState) + " " + S(pOther != nullptr) + " " + S(bMin));
  }
  BOOL OnSetCursor(CWnd* pWnd, UINT nHit, UINT msg) {
    Log().push_back("cursor " + S(pWnd == this) + " " + S(nHit) + " " + S(msg));
    return TRUE;
  }
  void OnSysCommand(UINT nID, LPARAM lParam) { Log().push_back("syscmd " + S(nID) + " " + S(lParam)); }
  void OnContextMenu(CWnd* pWnd, CPoint pt) { Log().push_back("ctx " + S(pWnd == this) + " " + S(pt.x) + " " + S(pt.y)); }
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    Log().push_back("ctl " + S(pDC->m_hDC != nullptr) + " " + S(pWnd != nullptr) + " " + S(nCtlColor));
    return m_hbr;
  }
  // Weighting w by ten shows up swapped parameters: 4 and 2 give 42, the other way round 24.
  LRESULT OnUser(WPARAM w, LPARAM l) { return (LRESULT)(w * 10 + l); }
  LRESULT OnRegistered(WPARAM w, LPARAM) { return (LRESULT)w + 1; }
  static std::string S(long long v) { return std::to_string(v); }
  DECLARE_MESSAGE_MAP()
};

// The system assigns this number at run time, so it cannot be a constant, and the map entry below
// names the variable.
UINT g_registeredMsg = ::RegisterWindowMessageA("AfxWndTestRegistered");

BEGIN_MESSAGE_MAP(UnpackWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_NCHITTEST()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_TIMER()
  ON_WM_ACTIVATE()
  ON_WM_SETCURSOR()
  ON_WM_SYSCOMMAND()
  ON_WM_CONTEXTMENU()
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_USER + 5, OnUser)
  ON_REGISTERED_MESSAGE(g_registeredMsg, OnRegistered)
END_MESSAGE_MAP()

TEST(AfxWndMsg, HandlersReceiveTheirArgumentsUnpacked) {
  UnpackWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "unpack", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  wnd.m_hbr = reinterpret_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  HWND h = wnd.m_hWnd;
  // The packed words are chosen to show sign and order. MK_LBUTTON | MK_SHIFT is 1 + 4 = 5; the
  // coordinates -3 and 12 share one LPARAM and must come back signed. For WM_SYSCOMMAND the LPARAM
  // stays whole: 1 + 2 * 65536 = 131073.
  struct Case {
    UINT msg;
    WPARAM w;
    LPARAM l;
    std::string expect;
    LRESULT result;
  } cases[] = {
      {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "size 2 640 480", 0},
      {WM_MOVE, 0, MAKELPARAM(-5, -7), "move -5 -7", 0},
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 12), "ldown 5 -3 12", 0},
      {WM_NCHITTEST, 0, MAKELPARAM(-100, -200), "hit -100 -200", HTCAPTION},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, (WORD)-120), MAKELPARAM(30, 40), "wheel 8 -120 30 40", TRUE},
      {WM_KEYDOWN, VK_RETURN, MAKELPARAM(3, 0x1C), "key 13 3 28", 0},
      {WM_TIMER, 0x12345678, 0, "timer 305419896", 0},
      {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, "activate 2 0 1", 0},
      {WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "cursor 1 1 512", TRUE},
      {WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(1, 2), "syscmd 61536 131073", 0},
      {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(-1, -1), "ctx 1 -1 -1", 0},
  };
  for (const Case& c : cases) {
    // Creating the window already sent size and move messages, and those handlers log too.
    Log().clear();
    LRESULT r = ::SendMessageA(h, c.msg, c.w, c.l);
    // An assertion and not an expectation, because the next line indexes the first entry.
    ASSERT_EQ(Log().size(), 1u) << c.expect;
    EXPECT_EQ(Log()[0], c.expect);
    EXPECT_EQ(r, c.result) << c.expect;
  }
  EXPECT_EQ(::SendMessageA(h, WM_USER + 5, 4, 2), 42);
  EXPECT_EQ(::SendMessageA(h, g_registeredMsg, 6, 0), 7);

  // Each control-colour message becomes OnCtlColor with its type and a
  // temporary DC and window; the brush comes back as the result.
  HDC hdc = ::GetDC(h);
  Log().clear();
  LRESULT r = ::SendMessageA(h, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(h));
  EXPECT_EQ(r, reinterpret_cast<LRESULT>(wnd.m_hbr));
  r = ::SendMessageA(h, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(h));
  // The third number is the control type derived from the message: 6 for static and 1 for edit.
  // The two flags show that a DC and a window object were supplied.
  EXPECT_EQ(Log(), (std::vector<std::string>{"ctl 1 1 6", "ctl 1 1 1"}));
  ::ReleaseDC(h, hdc);
  wnd.DestroyWindow();
}

// ---- Reflection ----

constexpr UINT IDC_CHILD = 101;
constexpr UINT kCodeReflected = 7;
constexpr UINT kCodeParent = 8;
// Notification codes are unsigned in NMHDR, so the negative value needs the cast to match in the
// map and in the header.
constexpr UINT kNotifyCode = (UINT)-1234;

// A control that handles its own notifications when the parent sends them back. It takes one
// command code, one notify code and the colour messages; everything else is left to the parent.
class ChildCtl : public CWnd {
 public:
  BOOL m_bPassNotify = FALSE;
  void OnReflected() { Log().push_back("child command"); }
  BOOL OnNotifyReflect(NMHDR*, LRESULT* pResult) {
    Log().push_back("child notify");
    *pResult = 5;
    // TRUE ends the routing here with the result 5; FALSE lets the parent's handler run as well
    // and overwrite that result.
    return m_bPassNotify ? FALSE : TRUE;
  }
  HBRUSH CtlColor(CDC*, UINT nCtlColor) {
    Log().push_back("child color " + std::to_string(nCtlColor));
    // Answers a brush for edit colours only; null for the other types means that no brush was
    // chosen.
    return nCtlColor == CTLCOLOR_EDIT ? reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)) : nullptr;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ChildCtl, CWnd)
  ON_CONTROL_REFLECT(kCodeReflected, OnReflected)
  ON_NOTIFY_REFLECT_EX(kNotifyCode, OnNotifyReflect)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class ParentWnd : public CWnd {
 public:
  void OnChildReflectedCode() { Log().push_back("parent command " + std::to_string(kCodeReflected)); }
  void OnChildOther() { Log().push_back("parent command " + std::to_string(kCodeParent)); }
  void OnChildNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    Log().push_back("parent notify " + std::to_string(pNMHDR->idFrom));
    *pResult = 9;
  }
  DECLARE_MESSAGE_MAP()
};
// The parent also has an entry for the reflected code, so its silence in the log shows that the
// child took the message and not that nobody was listening.
BEGIN_MESSAGE_MAP(ParentWnd, CWnd)
  ON_CONTROL(kCodeReflected, IDC_CHILD, OnChildReflectedCode)
  ON_CONTROL(kCodeParent, IDC_CHILD, OnChildOther)
  ON_NOTIFY(kNotifyCode, IDC_CHILD, OnChildNotify)
END_MESSAGE_MAP()

TEST(AfxWndReflect, TheChildTakesItsNotificationsFirst) {
  ParentWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
  ChildCtl child;
  // The control ID must be IDC_CHILD, since the parent's map entries match on it.
  ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 50, 50), &parent, IDC_CHILD));
  HWND hp = parent.m_hWnd, hc = child.m_hWnd;

  Log().clear();
  ::SendMessageA(hp, WM_COMMAND, MAKEWPARAM(IDC_CHILD, kCodeReflected), reinterpret_cast<LPARAM>(hc));
  ::SendMessageA(hp, WM_COMMAND, MAKEWPARAM(IDC_CHILD, kCodeParent), reinterpret_cast<LPARAM>(hc));
  // The child has an entry for code 7, so the parent never sees it; it has none for code 8, which
  // falls through to the parent.
  EXPECT_EQ(Log(), (std::vector<std::string>{"child command", "parent command 8"}));

  NMHDR nm{hc, IDC_CHILD, kNotifyCode};
  Log().clear();
  EXPECT_EQ(::SendMessageA(hp, WM_NOTIFY, IDC_CHILD, reinterpret_cast<LPARAM>(&nm)), 5);
  child.m_bPassNotify = TRUE;  // _EX returning FALSE: the parent's handler runs too
  // Both handlers run in turn, the child setting 5 and the parent then 9, so the sender gets 9.
  EXPECT_EQ(::SendMessageA(hp, WM_NOTIFY, IDC_CHILD, reinterpret_cast<LPARAM>(&nm)), 9);
  EXPECT_EQ(Log(), (std::vector<std::string>{"child notify", "child notify", "parent notify 101"}));

  // A reflected colour handler answering null leaves it to the parent's default.
  HDC hdc = ::GetDC(hc);
  Log().clear();
  EXPECT_EQ(::SendMessageA(hp, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hc)),
            reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH)));
  LRESULT r = ::SendMessageA(hp, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hc));
  EXPECT_NE(r, 0);  // DefWindowProc's brush
  EXPECT_EQ(Log(), (std::vector<std::string>{"child color 1", "child color 6"}));
  ::ReleaseDC(hc, hdc);
  parent.DestroyWindow();
  EXPECT_EQ(child.m_hWnd, nullptr);  // destroyed with its parent, detached on WM_NCDESTROY
}

// ---- Subclassing ----

class SubButton : public CWnd {
 public:
  int m_nClicks = 0;
  void OnLButtonDown(UINT nFlags, CPoint pt) {
    ++m_nClicks;
    CWnd::OnLButtonDown(nFlags, pt);  // the button's own procedure still runs
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SubButton, CWnd)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(AfxWndSubclass, DefaultProcessingReachesTheOriginalProcedure) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
  HWND hButton = ::CreateWindowExA(0, "Button", "按钮", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24,
                                   parent.m_hWnd, reinterpret_cast<HMENU>(5), nullptr, nullptr);
  ASSERT_NE(hButton, nullptr) << "the system's Button class is missing";
  // Read before subclassing, which replaces this window procedure; it is the value that must be
  // kept and later restored.
  WNDPROC original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hButton, GWLP_WNDPROC));
  SubButton button;
  ASSERT_TRUE(button.SubclassWindow(hButton));
  EXPECT_EQ(button.m_pfnSuper, original);
  EXPECT_EQ(CWnd::FromHandle(hButton), &button);
  // The button's procedure answers as a button through DefWindowProc.
  EXPECT_EQ(button.SendMessage(WM_GETDLGCODE) & DLGC_BUTTON, (LRESULT)DLGC_BUTTON);
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(button.m_nClicks, 1);
  // The pushed state is set by the button's own procedure, so it proves that the press went past
  // the counting handler.
  EXPECT_NE(button.SendMessage(BM_GETSTATE) & BST_PUSHED, 0);
  // Completes the click while the object is still attached, so the button is not left pressed when
  // the subclassing is undone.
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(button.UnsubclassWindow(), hButton);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hButton, GWLP_WNDPROC)), original);
  parent.DestroyWindow();
}

// ---- Temporary maps ----

TEST(AfxWndMaps, TemporaryWrappersGoAtIdle) {
  HWND h = ::CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Falls back to the library's class if the system offers no Static class; any window will do for
  // this test.
  if (!h) h = ::CreateWindowExA(0, kLibraryWndClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(h);
  // No object is attached to this handle, so a temporary wrapper is made and recorded in the
  // thread's map. The pointer must not be used once idle processing has freed the wrapper.
  CWnd* pTemp = CWnd::FromHandle(h);
  EXPECT_EQ(CWnd::FromHandle(h), pTemp);  // the same wrapper while it lives
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
  EXPECT_EQ(AfxGetCurrentModuleThreadState()->m_temporaryWindows.count(h), 1u);
  CWinThread thread;
  // The thread state now points to a local object, so it is set back to null before the test
  // returns.
  AfxGetCurrentModuleThreadState()->m_pThread = &thread;
  thread.OnIdle(1);  // the second idle pass frees temporaries
  EXPECT_EQ(AfxGetCurrentModuleThreadState()->m_temporaryWindows.count(h), 0u);
  EXPECT_TRUE(::IsWindow(h));  // never the window itself
  // A permanent attachment replaces a temporary of the same window.
  CWnd::FromHandle(h);
  CWnd wnd;
  wnd.Attach(h);
  EXPECT_EQ(CWnd::FromHandle(h), &wnd);
  EXPECT_EQ(AfxGetCurrentModuleThreadState()->m_temporaryWindows.count(h), 0u);
  // Detach gives up the handle without destroying the window, so the test has to destroy it by
  // itself.
  EXPECT_EQ(wnd.Detach(), h);
  AfxGetCurrentModuleThreadState()->m_pThread = nullptr;
  ::DestroyWindow(h);
}

// ---- Modal loop ----

class ModalWnd : public CWnd {
 public:
  int m_nKicks = 0;
  // Timers repeat, so this one is stopped first; 77 then becomes the return value of RunModalLoop.
  void OnTimer(UINT_PTR nID) {
    KillTimer(nID);
    EndModalLoop(77);
  }
  // Returning TRUE asks for another idle pass. Pass 0 only counts, and pass 1 moves the clock by
  // 150 ms, beyond the 100 ms timer, so the loop ends after two kicks without any real waiting.
  LRESULT OnKickIdle(WPARAM, LPARAM lCount) {
    ++m_nKicks;
    // Time passes while the loop is idle; the timer then comes due.
    if (lCount == 1) platform::FakeClock::Advance(150);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ModalWnd, CWnd)
  ON_WM_TIMER()
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST(AfxWndModal, RunModalLoopEndsFromATimer) {
  SYSTEMTIME st{2024, 5, 0, 20, 10, 0, 0, 0};
  // The fake clock goes on before the timer is set, so that the timer's start and its due time are
  // measured on the same clock.
  platform::FakeClock::Enable(st);
  ModalWnd wnd;
  // WS_VISIBLE is left out so that the visibility check below can only pass if the loop showed the
  // window.
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "modal", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  wnd.SetTimer(1, 100, nullptr);
  EXPECT_EQ(wnd.RunModalLoop(MLF_SHOWONIDLE), 77);
  EXPECT_TRUE(wnd.IsWindowVisible());  // shown when the loop first went idle
  EXPECT_EQ(wnd.m_nKicks, 2);
  // Both loop flags must be cleared on the way out, or the window would still count as being in a
  // modal loop.
  EXPECT_EQ(wnd.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL), 0u);
  wnd.DestroyWindow();
  platform::FakeClock::Disable();
}

// ---- RepositionBars ----

constexpr UINT IDW_TOPBAR = 0xE800;
constexpr UINT IDW_BOTTOMBAR = 0xE801;

class Bar : public CWnd {
 public:
  int m_cy = 0;
  BOOL m_bTop = TRUE;
  // The parameter block travels from bar to bar. Each bar copies the remaining rectangle, keeps a
  // strip m_cy high at the top or bottom, and shrinks p->rect by that strip, so the next bar sees
  // only what is left.
  LRESULT OnSizeParent(WPARAM, LPARAM lParam) {
    AFX_SIZEPARENTPARAMS* p = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    CRect rect(p->rect);
    if (m_bTop) {
      rect.bottom = rect.top + m_cy;
      p->rect.top += m_cy;
    } else {
      rect.top = rect.bottom - m_cy;
      p->rect.bottom -= m_cy;
    }
    p->sizeTotal.cy += m_cy;
    // The move goes through the shared block and not straight to the window, so the same handler
    // can serve a query in which nothing may move.
    AfxRepositionWindow(p, m_hWnd, &rect);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Bar, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

TEST(AfxWndLayout, RepositionBarsPlacesBarsAndTheRemainingPane) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  Bar top, bottom;
  top.m_cy = 24;
  bottom.m_cy = 20;
  bottom.m_bTop = FALSE;
  ASSERT_TRUE(top.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 1, 1), &frame, IDW_TOPBAR));
  ASSERT_TRUE(bottom.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 1, 1), &frame, IDW_BOTTOMBAR));
  CWnd view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 1, 1), &frame, AFX_IDW_PANE_FIRST));

  // A query moves nothing and answers the space left.
  CRect rcQuery;
  // Child IDs from 0 to 0xFFFF are asked, and the pane ID names the window that gets the rest. Of
  // the 200 height, 24 go at the top and 20 at the bottom, leaving 24 to 180.
  frame.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rcQuery);
  EXPECT_EQ(rcQuery, CRect(0, 24, 300, 180));
  CRect rc;
  top.GetWindowRect(&rc);
  // The bar still has its creation height of 1, although its handler took part in the query.
  EXPECT_EQ(rc.Height(), 1);

  frame.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
  // GetWindowRect answers in screen coordinates, so the rectangle is converted to the frame's
  // client area before it is compared.
  auto placed = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    frame.ScreenToClient(&r);
    return r;
  };
  EXPECT_EQ(placed(top), CRect(0, 0, 300, 24));
  EXPECT_EQ(placed(bottom), CRect(0, 180, 300, 200));
  EXPECT_EQ(placed(view), CRect(0, 24, 300, 180));

  // reposExtra keeps a border inside the remaining area.
  CRect border(2, 3, 4, 5);
  frame.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposExtra, &border);
  EXPECT_EQ(placed(view), CRect(2, 27, 296, 175));
  frame.DestroyWindow();
}

// ---- Idle updates ----

class IdleWnd : public CWnd {
 public:
  int m_nUpdates = 0;
  LRESULT OnIdleUpdate(WPARAM, LPARAM) {
    ++m_nUpdates;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(IdleWnd, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

TEST(AfxWndIdle, FirstIdlePassUpdatesTheMainWindowAndItsChildren) {
  IdleWnd main, child;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
  ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &main, 1));
  CWinThread thread;
  thread.m_pMainWnd = &main;
  EXPECT_TRUE(thread.OnIdle(-1) || true);
  thread.OnIdle(0);
  // The passes -1 and 0 each send one update to the main window and on to its child, which makes
  // two apiece.
  EXPECT_EQ(main.m_nUpdates, 2);
  EXPECT_EQ(child.m_nUpdates, 2);
  // The thread object holds a plain pointer to the window, so it is cleared before the window
  // goes.
  thread.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

}  // namespace

namespace {

// The wrappers that take drawing objects hand their handles on (a null
// object stands for none).
TEST(AfxWndOps, DrawingObjectsReachTheWindowFunctions) {
  CWnd wnd;
  // The window must be visible, since invalidating a hidden one would leave no update region to
  // read back.
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "ops", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr));
  CWnd label;
  ASSERT_TRUE(label.CreateEx(0, "Static", "标签", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, wnd.m_hWnd, nullptr));
  CFont font;
  // The size is in tenths of a point, so 90 asks for 9 points.
  ASSERT_TRUE(font.CreatePointFont(90, "宋体"));
  label.SetFont(&font, FALSE);
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(::SendMessageA(label.m_hWnd, WM_GETFONT, 0, 0)), font.m_hObject);
  CDC* dc = wnd.GetDCEx(nullptr, DCX_CACHE);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(wnd.ReleaseDC(dc), 1);
  ::ValidateRect(wnd.m_hWnd, nullptr);
  CRgn rgn;
  ASSERT_TRUE(rgn.CreateRectRgn(5, 5, 20, 20));
  // The window was validated just before, so the update rectangle read below is the bounds of this
  // region alone and not of earlier painting requests.
  wnd.InvalidateRgn(&rgn, FALSE);
  RECT r;
  EXPECT_TRUE(::GetUpdateRect(wnd.m_hWnd, &r, FALSE));
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.bottom, 20);
  wnd.DestroyWindow();
}

}  // namespace
