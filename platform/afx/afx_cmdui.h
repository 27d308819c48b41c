// CCmdUI: one user-interface item (a menu item by index, or a control or
// tool button through m_pOther) offered to the command targets so that the
// handler of its command can enable, check or label it. DoUpdate routes the
// update request and, when asked, disables items whose command nobody
// handles.
#pragma once

#include "platform/afx/afx_cmdtarget.h"

class CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;        // menu item or control-bar item index
  CMenu* m_pMenu = nullptr;        // the menu holding the item, or null
  CMenu* m_pSubMenu = nullptr;     // the item's popup when it opens one
  CMenu* m_pParentMenu = nullptr;  // the menu holding m_pMenu's popup, when known
  CWnd* m_pOther = nullptr;        // the control (or bar) when not a menu
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  UINT m_nIndexMax = 0;     // number of items in m_pMenu

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);  // 0 unchecked, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);

  // Lets the update go on to the next command target after this handler.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Routes CN_UPDATE_COMMAND_UI to pTarget; with bDisableIfNoHndler an item
  // nobody enabled or disabled is enabled exactly when pTarget routes its
  // command to a handler. TRUE when an update handler ran.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Records what the handlers did without changing anything: the command
// routing asks it whether a command is enabled before running it.
class CTestCmdUI : public CCmdUI {
 public:
  CTestCmdUI() = default;
  void Enable(BOOL bOn = TRUE) override { m_bEnabled = bOn; m_bEnableChanged = TRUE; }
  void SetCheck(int nCheck = 1) override { m_nCheck = nCheck; }
  void SetRadio(BOOL bOn = TRUE) override { m_nCheck = bOn ? 1 : 0; }
  void SetText(LPCTSTR) override {}
  BOOL m_bEnabled = TRUE;
  int m_nCheck = -1;
};

namespace platform {
// The menu forms of CCmdUI on a menu handle (by position).
void AfxCmdUIMenuEnable(HMENU hMenu, UINT nIndex, BOOL bOn);
void AfxCmdUIMenuCheck(HMENU hMenu, UINT nIndex, int nCheck);
void AfxCmdUIMenuRadio(HMENU hMenu, UINT nIndex, BOOL bOn);
void AfxCmdUIMenuText(HMENU hMenu, UINT nIndex, UINT nID, LPCSTR lpszText);
}  // namespace platform
