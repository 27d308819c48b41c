// One run of skinned menu tracking: the modal loop that runs while a
// skinned popup or menu bar is active. It decides which item is hot and
// which submenus are open, runs the open and close delays, handles the
// keyboard and mnemonics, sends the owner the notifications the platform's
// menus send, and delivers the chosen command.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/skin/skin_popup_menu.h"

class CKTSkinObject;

// The popups' timers.
inline constexpr UINT_PTR kSkinMenuOpenTimer = 2764;
inline constexpr UINT_PTR kSkinMenuCloseTimer = 2747;
inline constexpr UINT kSkinMenuShowDelay = 400;

class CKTSkinPopupMenuState {
 public:
  // Takes a reference on the root.
  CKTSkinPopupMenuState(CKTSkinPopupMenu* root, HWND owner);
  ~CKTSkinPopupMenuState();
  CKTSkinPopupMenuState(const CKTSkinPopupMenuState&) = delete;
  CKTSkinPopupMenuState& operator=(const CKTSkinPopupMenuState&) = delete;

  BOOL StartMenu(BOOL keyboard);
  void RunMenuLoop(LPARAM lParam);
  BOOL TranslateMenuMessage(MSG& msg);
  void OnMouseMove(CPoint pt);
  void OnButtonDown(CKTSkinPopupMenu* level, int index, BOOL click);
  void OnButtonUp(CKTSkinPopupMenu* level, int index);
  void SelectItem(CKTSkinPopupMenu* level, int index);
  void SendMenuSelect(CKTSkinPopupMenu* level);
  HWND OpenSubMenu(CKTSkinPopupMenu* level);
  void CloseSubMenu(CKTSkinPopupMenu* level);
  void OnKeyDown(CKTSkinPopupMenu* level, UINT vk);
  int FindNextItem(CKTSkinPopupMenu* level, int start, BOOL forward, BOOL noWrap);
  void OnChar(CKTSkinPopupMenu* level, UINT ch);
  void StartKeyboardMenu(UINT ch);
  void ExecuteItem(CKTSkinPopupMenu* level, int position);
  void EndMenu(UINT message, WPARAM wParam, LPARAM lParam);

  // The level and item under a screen point (the item -1 when none); the
  // level is null over nothing.
  CKTSkinPopupMenu* PopupFromPoint(CPoint pt, int* index);
  CKTSkinPopupMenu* GetDeepestLevel() const;
  // WM_INITMENUPOPUP / WM_UNINITMENUPOPUP for a level.
  void SendInitPopup(CKTSkinPopupMenu* level, HMENU menu, int position);
  void SendUninitPopup(CKTSkinPopupMenu* level);
  void PlaySound(int sound);
  CKTSkinManagerMetrics* GetMetrics() const;
  CKTSkinManagerClass* GetMenuClass() const;

  CKTSkinPopupMenu* m_pRoot = nullptr;       // referenced
  CKTSkinPopupMenu* m_pAlternate = nullptr;  // referenced
  HWND m_hWndOwner = nullptr;
  BOOL m_bKeyboard = FALSE;
  BOOL m_bPendingPress = FALSE;
  BOOL m_bButtonAtStart = FALSE;
  BOOL m_bTracking = FALSE;
  BOOL m_bEnded = FALSE;
  BOOL m_bStarted = FALSE;
  HWND m_hWndCapture = nullptr;
  BOOL m_bNoNotify = FALSE;
  BOOL m_bReturnCommand = FALSE;
  BOOL m_bRightButton = FALSE;
  BOOL m_bNotifyByPos = FALSE;
  CPoint m_ptLast{-32768, -32768};
  WPARAM m_nResult = 0;
  CKTSkinObject* m_pOwnerObject = nullptr;
  UINT m_nShowDelay = kSkinMenuShowDelay;

 private:
  BOOL m_bSyntheticPress = FALSE;
  void ExecuteDefaultItem(CKTSkinPopupMenu* level, int index);
  void SwitchToAlternate();
  void MoveOnBar(CKTSkinPopupMenu* level, BOOL forward, BOOL fromSubMenu);
  void Repaint(CKTSkinPopupMenu* level);
  BOOL StartLevelTimer(CKTSkinPopupMenu* level, UINT_PTR id);
  void StopLevelTimer(CKTSkinPopupMenu* level, UINT_PTR id);
  BOOL SelectByChar(CKTSkinPopupMenu* level, UINT ch, BOOL* ended);
  void DropIdenticalFollower(const MSG& msg);
  // Posts a press that ended the menu to the window under its point.
  void ForwardPress(const MSG& msg);
};

// The tracking run behind TrackPopupMenu(Ex) while the skin draws the
// menus: with TPM_RETURNCMD the chosen command (0 for none), else 1; 0 and
// nothing sent without an owner, without a menu, for an empty menu or when
// the popup window cannot be made.
BOOL KTSkinTrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner, const RECT* prcExclude);
