// Watching the messages of windows one does not own: the hook manager
// subclasses each watched window once, whoever asks, and offers every message
// to the window's listeners, newest first, before the window's own procedure
// sees it. The keyboard manager offers keys to the same kind of listener.
#pragma once

#include "platform/afx/afx_win.h"

// A listener. OnHookMessage answers 0 (not handled: ask the next listener),
// 1 (handled: lResult goes back to the sender, nobody else sees the message)
// or 2 (ask no further listener, but let the window procedure run). wParam
// and lParam may be changed on the way to the window procedure.
class CKTHookManagerHookAble {
 public:
  CKTHookManagerHookAble() = default;
  virtual ~CKTHookManagerHookAble() = default;
  virtual int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) = 0;

  // Hands the listener's lifetime to the manager: it is deleted when it is
  // removed from a window or when the watched window goes away.
  BOOL m_bDeleteWithWindow = FALSE;
};

// Used on the thread that owns the watched windows; not locked.
class CKTHookManager {
 public:
  // One watched window: its listeners in order of registration, and the
  // procedure it had before it was subclassed.
  class CHookSink : public CArray<CKTHookManagerHookAble*, CKTHookManagerHookAble*> {
   public:
    explicit CHookSink(HWND hWnd);
    ~CHookSink() override;

    int Find(CKTHookManagerHookAble* pHook) const;
    // Offers a message to the listeners; TRUE when one handled it.
    BOOL OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult);

    WNDPROC m_previousProc = nullptr;
    HWND m_hWnd = nullptr;
    BOOL m_bUnicode = FALSE;
    BOOL m_bDestroying = FALSE;

   private:
    friend class CKTHookManager;
    void Unsubclass();
    int m_dispatchDepth = 0;  // messages of this window under way
    BOOL m_bRemoved = FALSE;  // leaving: listeners are no longer asked
    BOOL m_bOrphan = FALSE;   // out of the map while a message was under way
  };

  CKTHookManager() = default;
  // Unsubclasses every watched window.
  ~CKTHookManager();
  CKTHookManager(const CKTHookManager&) = delete;
  CKTHookManager& operator=(const CKTHookManager&) = delete;

  void SetHook(HWND hWnd, CKTHookManagerHookAble* pHook);
  void RemoveHook(HWND hWnd, CKTHookManagerHookAble* pHook);
  void RemoveAll(CKTHookManagerHookAble* pHook);
  CHookSink* Lookup(HWND hWnd);

  // The watched window's previous procedure with the message being handled
  // (its own parameters, or others): a listener lets the window act first.
  LRESULT Default();
  LRESULT DefaultWithParams(WPARAM wParam, LPARAM lParam);

 private:
  friend class CHookSink;
  friend CKTHookManager* GetHookManager();
  static LRESULT CALLBACK HookWndProcA(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK HookWndProcW(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  static LRESULT HookWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, BOOL bUnicode);
  static LRESULT CallPrevious(WNDPROC pfn, BOOL bUnicode, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  // The window's sink, also one that is leaving.
  CHookSink* FindSink(HWND hWnd) const;
  void RemoveSink(CHookSink* pSink, BOOL bDestroying);
  // Deletes a sink whose window went while a message was under way.
  void DeleteOrphan(CHookSink* pSink);
  void RemoveAllSinks();
  // Deletes an auto-delete listener that no watched window holds any more.
  void ReleaseListener(CKTHookManagerHookAble* pHook);
  BOOL IsHeld(CKTHookManagerHookAble* pHook) const;
  static void TearDownAtExit();

  CMap<HWND, HWND, CHookSink*, CHookSink*> m_hookedWindows;
  // Sinks of windows that went while one of their messages was under way:
  // they are deleted when it ends, and listeners removed meanwhile leave
  // them too (a listener may be deleted before the message ends).
  CArray<CHookSink*, CHookSink*> m_orphanSinks;
  // Windows left with the hook procedure in their chain under a subclasser
  // that ignored the removal message: their earlier procedure, so their
  // messages still reach it.
  CMap<HWND, HWND, WNDPROC, WNDPROC> m_forwardProcs;
};

// The process's manager, built on first use. At exit every watched window is
// unsubclassed; the object itself stays, empty, for late callers.
CKTHookManager* GetHookManager();
