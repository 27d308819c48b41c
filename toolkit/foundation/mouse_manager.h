// The mouse side of tracked popups, one per thread: a mouse hook that closes
// the tracked bars on a click outside all of them (the click still reaches
// its window), swallows the button-up of the click that opened a popup and
// repeated identical moves, and tells bars of moves outside them. Also
// watches a window for the mouse leaving it.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/tracked_bar.h"

#define KT_LEAVE_CHECK_TIMER 113341

class CKTMouseManager : public CNoTrackObject {
 public:
  class TrackedBarList : public CArray<CKTTrackedBar*, CKTTrackedBar*> {
   public:
    int Find(CKTTrackedBar* pBar) const;
  };
  class TrustedWindowList : public CArray<HWND, HWND> {};

  // Installs the thread's mouse hook; the destructor removes it.
  CKTMouseManager();
  ~CKTMouseManager() override;
  CKTMouseManager(const CKTMouseManager&) = delete;
  CKTMouseManager& operator=(const CKTMouseManager&) = delete;

  void SetTrack(CKTTrackedBar* pBar);
  void RemoveTrack(CKTTrackedBar* pBar);
  // Closes every tracked bar, first to last.
  void SendTrackLost();
  void LockTracked(BOOL bLock);
  // With the first tracked bar locked: closes the bars that are not.
  void CloseUnlockedTracked();
  // Whether other tracking blocks a bar's own hot tracking: FALSE while
  // nothing is tracked; else TRUE for no bar, a locked bar or one that is not
  // tracked.
  BOOL IsTracked(CKTTrackedBar* pBar) const;
  // For a bar's own message loop: whether a button press lies outside the
  // tracked bars.
  BOOL IsClickOutsideTrackedBars(CKTTrackedBar* pBar, UINT nMessage);
  void AddTrustedWindow(HWND hWnd);
  void RemoveTrustedWindow(HWND hWnd);
  // Sends WM_MOUSELEAVE to the window watched so far and watches hWnd (null:
  // none) until the cursor leaves it; then it gets WM_MOUSELEAVE posted.
  void TrackMouseLeave(HWND hWnd);
  // Forgets the last mouse position and puts the cursor where it is, so that
  // a fresh mouse move arrives.
  void ForceMouseMove();

  CKTTrackedBar* GetTopTracked() const;
  BOOL IsTopParentLocked() const;
  const TrackedBarList& GetTrackedBars() const { return m_trackedBars; }

  // While above 0 (an edit field, a drop-down list or a drag inside a bar),
  // button-ups outside the popups and the Alt key do not close them.
  void LockMouseMove() { ++m_lockCount; }
  void UnlockMouseMove() { --m_lockCount; }
  int GetLockCount() const { return m_lockCount; }
  void SetSelected(CKTTrackedBar* pBar) { m_pSelectedBar = pBar; }
  CKTTrackedBar* GetSelected() const { return m_pSelectedBar; }
  void SetForceExpanded(BOOL bExpanded) { m_bExpandForced = bExpanded; }
  BOOL IsForceExpanded() const { return m_bExpandForced; }
  // Set when a popup was opened by a button press: its button-up is eaten.
  void IgnoreNextButtonUp(BOOL bIgnore = TRUE) { m_bSkipNextButtonUp = bIgnore; }
  HWND GetMouseLeaveWnd() const { return m_hwndWatchedForLeave; }

 private:
  static LRESULT CALLBACK MouseProc(int nCode, WPARAM wParam, LPARAM lParam);
  static void CALLBACK MouseLeaveTimerProc(HWND hWnd, UINT nMessage, UINT_PTR nIDEvent, DWORD dwTime);
  // Index of the tracked bar that a screen point belongs to, or -1.
  int HitTestTracked(POINT pt, HWND hWndPoint, BOOL bAncestors);
  BOOL IsTrustedOrImePoint(POINT pt, HWND hWndPoint) const;
  void ExamineMouseMessage(UINT nMessage, POINT pt);

  int m_lockCount = 0;
  TrackedBarList m_trackedBars;
  HHOOK m_mouseHook = nullptr;
  CKTTrackedBar* m_pSelectedBar = nullptr;
  HWND m_hwndWatchedForLeave = nullptr;
  BOOL m_bExpandForced = FALSE;
  TrustedWindowList m_trustedWindows;
  BOOL m_bSkipNextButtonUp = FALSE;
};

// The calling thread's mouse manager, built on its first call.
CKTMouseManager* GetThreadMouseManager();
