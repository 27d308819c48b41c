// The list placeholders of command bars: a button standing where a list of
// generated items goes, which rebuilds that list before every layout of its
// bar. The generated items are temporary (never saved, never copied into a
// bar's snapshot); in customise mode a placeholder shows itself as one
// plain entry instead (workspace actions excepted).
//
//   CKTControlWindowList        35000   the MDI children, numbered, the
//                                       active one checked (9 at most)
//   CKTControlToolbars          0xE800  the toolbars, visible ones checked;
//                                       an entry toggles its toolbar
//   CKTControlOleItems          0xE210  the selected OLE item's verbs popup
//   CKTControlRecentFileList    0xE110  the application's recent files
//                               35003
//   CKTControlWorkspaceActions  35002   the tab workspace's commands
//
// The list entries' ids and parameters below are what the placeholders
// recognise their own items by.
#pragma once

#include "toolkit/commandbars/control_button.h"

class CRecentFileList;

// The command ids of the placeholders and their first items.
#define KT_ID_TOOLBARS_LIST 0xE800
#define KT_ID_FIRST_RECENT_FILE 0xE110
#define KT_ID_FIRST_OLE_VERB 0xE210
#define KT_ID_LAST_OLE_VERB 0xE21F
#define KT_ID_FIRST_MDICHILD 0xFF00
// The help id of the window list's items.
#define KT_HELPID_WINDOW_LIST_ITEM 61215
// The parameters of generated toolbar entries and of the OLE verbs popup.
#define KT_TOOLBAR_ENTRY_PARAMETER "CKTControlToolbar"
#define KT_OLE_POPUP_PARAMETER "OLEMENUPOPUP"
// The text by which a menu marks the place of the OLE verbs.
#define KT_OLE_VERBS_MARKER "<<OLE VERBS GO HERE>>"

// The text with every "&" doubled, a lead byte copied with its trail byte.
// For nNumber 0 that text; 1 to 9 give "&N text" (N the mnemonic), 10
// "1&0 text", any other number "N text".
CString DoubleAmpersands(const CString& strText, int nNumber = 0);

// Adds an entry per toolbar of the manager that has a context menu and may
// be closed, from nIndex on, each with command nId; the first begins a group
// when bBeginGroup. With bAddCustomize and a site that handles Customize, a
// Customize entry follows, beginning a group.
void FillToolbarsList(CKTCommandBar* pBar, int nIndex, int nId, BOOL bAddCustomize, BOOL bBeginGroup);

// What every placeholder shares: the drop rule of customise mode (only onto
// popup bars) and the removal of generated items.
class CKTControlListBase : public CKTControlButton {
  DECLARE_DYNAMIC(CKTControlListBase)

 public:
  BOOL IsCustomizeDragOverAvail(CKTCommandBar* pCommandBar, CPoint point, DROPEFFECT* pDropEffect) override;

 protected:
  // Removes the controls right after this one for which the test holds.
  template <class TEST>
  void RemoveFollowing(TEST test);
};

class CKTControlWindowList : public CKTControlListBase {
  DECLARE_SERIAL(CKTControlWindowList)

 public:
  void OnCalcDynamicSize(DWORD dwMode) override;
  CKTControl* Clone(BOOL bRecursive) override;
  // The id of the first MDI child listed (shared by every window list).
  static UINT GetFirstChildId();
  static void ResetFirstChildId();
};

class CKTControlToolbars : public CKTControlListBase {
  DECLARE_SERIAL(CKTControlToolbars)

 public:
  // One generated entry: executing toggles the toolbar of index Tag.
  class CKTControlToolbar : public CKTControlButton {
    DECLARE_DYNCREATE(CKTControlToolbar)

   public:
    void OnExecute() override;
    CKTControl* Clone(BOOL bRecursive) override;
  };

  void OnCalcDynamicSize(DWORD dwMode) override;
  CKTControl* Clone(BOOL bRecursive) override;
};

class CKTControlOleItems : public CKTControlListBase {
  DECLARE_SERIAL(CKTControlOleItems)

 public:
  // The verbs of the selected item of an OLE container document. The class
  // library has no OLE container document, so no verbs are found and
  // nothing is generated.
  void OnCalcDynamicSize(DWORD dwMode) override;
  CKTControl* Clone(BOOL bRecursive) override;
};

class CKTControlRecentFileList : public CKTControlListBase {
  DECLARE_SERIAL(CKTControlRecentFileList)

 public:
  void OnCalcDynamicSize(DWORD dwMode) override;
  CKTControl* Clone(BOOL bRecursive) override;
  // The application's list, or null.
  virtual CRecentFileList* GetRecentFileList();
  virtual int GetFirstCommand() { return KT_ID_FIRST_RECENT_FILE; }
};

class CKTControlWorkspaceActions : public CKTControlButton {
  DECLARE_SERIAL(CKTControlWorkspaceActions)

 public:
  // The tab workspace's commands. They wait for the tab workspace; until it
  // subclasses the MDI client nothing is generated.
  void OnCalcDynamicSize(DWORD dwMode) override;
  CKTControl* Clone(BOOL bRecursive) override;
};
