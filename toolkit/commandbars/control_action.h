// Actions: the state of one command id that several controls share
// (caption, texts, icon, help id, enabled and check state, visibility).
// Every control linked to an action shows the action's values wherever it
// has none of its own, so one change reaches every toolbar button and menu
// item of the command. The command-bars manager keeps one list, sorted by
// id; a control links through SetAction, which calls AddControl and
// RemoveControl here.
#pragma once

#include "platform/afx/afx_win.h"

class CKTCommandBars;
class CKTControl;
class CKTControlActions;
class CKTControlGalleryItems;
class CKTPropExchange;

class CKTControlAction : public CCmdTarget {
  DECLARE_DYNAMIC(CKTControlAction)

 public:
  explicit CKTControlAction(CKTControlActions* pActions = nullptr) : m_pActions(pActions) {}
  // Frees the linked-controls array (the controls are not referenced) and
  // lets go of its gallery items.
  ~CKTControlAction() override;

  int GetId() const { return m_nId; }
  int GetIconId() const { return m_nIconId; }
  void SetIconId(int nIconId) { m_nIconId = nIconId; }
  // HelpId when above 0, else Id.
  int GetHelpId() const { return m_nHelpId > 0 ? m_nHelpId : m_nId; }
  void SetHelpId(int nHelpId) { m_nHelpId = nHelpId; }
  // TRUE while the manager is in customise mode, else Enabled.
  BOOL GetEnabled() const;
  BOOL GetOwnEnabled() const { return m_bEnabled; }
  void SetEnabled(BOOL bEnabled);
  int GetChecked() const { return m_nChecked; }
  void SetChecked(int nChecked);
  BOOL IsVisible() const { return m_bVisible; }
  void SetVisible(BOOL bVisible);
  // Caption, else TooltipText.
  CString GetCaption() const { return !m_strCaption.IsEmpty() ? m_strCaption : m_strTooltipText; }
  CString GetOwnCaption() const { return m_strCaption; }
  CString GetTooltip() const { return m_strTooltipText; }
  CString GetDescription() const { return m_strDescriptionText; }
  CString GetShortcutText() const { return m_strShortcutText; }
  CString GetKeyboardTip() const { return m_strKeyboardTip; }
  CString GetEditHint() const { return m_strEditHint; }
  CString GetCategory() const { return m_strCategory; }
  CString GetKey() const { return m_strKey; }
  // "IconId", "HelpId", the caption and texts, and from schema 33 "Key"
  // (control_action_persist.cpp).
  void DoPropExchange(CKTPropExchange* pPX);
  void SetTooltip(LPCTSTR lpszText) { m_strTooltipText = lpszText ? lpszText : ""; }
  void SetDescription(LPCTSTR lpszText) { m_strDescriptionText = lpszText ? lpszText : ""; }
  void SetShortcutText(LPCTSTR lpszText) { m_strShortcutText = lpszText ? lpszText : ""; }
  void SetKeyboardTip(LPCTSTR lpszText) { m_strKeyboardTip = lpszText ? lpszText : ""; }
  void SetCategory(LPCTSTR lpszText) { m_strCategory = lpszText ? lpszText : ""; }
  void SetKey(LPCTSTR lpszText) { m_strKey = lpszText ? lpszText : ""; }
  CKTCommandBars* GetCommandBars() const;
  CKTControlActions* GetActions() const { return m_pActions; }

  // Cut at the first tab; a change reaches every linked control.
  void SetCaption(LPCTSTR lpszCaption);
  void SetCaptionFromResource(UINT nIDString);
  void SetEditHint(LPCTSTR lpszEditHint);
  // The prompt format: description \n tooltip \n caption \n keyboard tip.
  void SetPrompt(LPCTSTR lpszPrompt);

  // Links a control: its own enabled and check states become -1, its id the
  // action's, and its own texts are emptied. Returns its index.
  int AddControl(CKTControl* pControl);
  // Unlinks a control, which is enabled and unchecked again.
  void RemoveControl(CKTControl* pControl);
  void RemoveAllControls();
  int GetControlCount() const { return static_cast<int>(m_arrControls.GetSize()); }
  CKTControl* GetControl(int nIndex) const;
  void RedrawControls();
  // The items every gallery of this command shows; the collection's
  // constructor stores itself here and the action holds that reference.
  CKTControlGalleryItems* GetGalleryItems() const { return m_pGalleryItems; }
  void SetGalleryItems(CKTControlGalleryItems* pItems) { m_pGalleryItems = pItems; }

 protected:
  friend class CKTControlActions;
  // OnActionChanging, then the change, then OnActionChanged on every control.
  void NotifyChanging(int nProperty);
  void NotifyChanged(int nProperty);

  int m_nId = 0;
  int m_nIconId = 0;
  int m_nHelpId = 0;
  BOOL m_bEnabled = TRUE;
  int m_nChecked = FALSE;
  BOOL m_bVisible = TRUE;
  CString m_strCaption;
  CString m_strTooltipText;
  CString m_strDescriptionText;
  CString m_strCategory;
  CString m_strShortcutText;
  CString m_strEditHint;
  CString m_strKeyboardTip;
  CString m_strKey;
  CArray<CKTControl*, CKTControl*> m_arrControls;  // linked, not referenced
  CKTControlActions* m_pActions;
  CKTControlGalleryItems* m_pGalleryItems = nullptr;  // referenced
};

// The manager's actions in ascending id order; each entry holds one
// reference.
class CKTControlActions : public CCmdTarget {
 public:
  explicit CKTControlActions(CKTCommandBars* pCommandBars = nullptr) : m_pCommandBars(pCommandBars) {}
  // RemoveAll.
  ~CKTControlActions() override;
  CKTControlActions(const CKTControlActions&) = delete;
  CKTControlActions& operator=(const CKTControlActions&) = delete;

  // The action of the id, made when missing.
  CKTControlAction* CreateAction(int nId);
  // Sets the id (taking the prompt of its string resource) and inserts the
  // action after those of equal or smaller ids; the list takes the caller's
  // reference. Returns the action.
  CKTControlAction* Add(int nId, CKTControlAction* pAction);
  // Null for ids outside 1..0x0FFFFFFE and when missing.
  CKTControlAction* FindAction(int nId) const;
  int GetCount() const { return static_cast<int>(m_arrActions.GetSize()); }
  CKTControlAction* GetAt(int nIndex) const;
  void Remove(int nId);
  void RemoveAll();
  // Actions for every command of a menu and its sub-menus.
  void LoadMenu(CMenu* pMenu);
  CKTCommandBars* GetCommandBars() const { return m_pCommandBars; }

 protected:
  CArray<CKTControlAction*, CKTControlAction*> m_arrActions;
  CKTCommandBars* m_pCommandBars;
};

// A prompt text in the class library's format: description, tooltip,
// caption and keyboard tip, separated by newlines. Without a newline the
// description and the tooltip are the whole text.
struct KTPrompt {
  CString strDescription;
  CString strTooltip;
  CString strCaption;
  CString strKeyboardTip;
};
// FALSE, and nothing read, for a null or empty text.
BOOL KTParsePrompt(LPCTSTR lpszPrompt, KTPrompt& prompt);

// Ids that can carry an action.
#define KT_ACTION_MIN_ID 1
#define KT_ACTION_MAX_ID 0x0FFFFFFE
inline bool KTIsActionId(int nId) { return nId >= KT_ACTION_MIN_ID && nId <= KT_ACTION_MAX_ID; }
