// The customise sheet of the command bars: a property sheet with the
// toolbars page and the commands page. While it is open (DoModal) the bars
// are in customise mode: controls are dragged between bars, in from the
// commands page or into nothing, and a right click on one opens the
// sheet's context menu. Three thread hooks (mouse, keyboard and
// call-window-procedure) keep every other input away from the frame, so
// that inside it only the customised bars take clicks.
//
// Construction, customise mode and routing: customize_sheet.cpp; the
// hooks and their filters: customize_sheet_hooks.cpp; the context menu and
// its commands: customize_context_menu.cpp.
#pragma once

#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/tabs/property_sheet.h"

class CKTCommandBar;
class CKTCommandBars;
class CKTControl;
class CKTCustomizeCommandsPage;
class CKTCustomizeToolbarsPage;
class CKTImageManager;
class CKTPopupBar;

// The toolkit's resources of the sheet.
#define KT_IDS_CUSTOMIZE_CLOSE 9160  // the Cancel button's caption
#define KT_IDS_CUSTOMIZE_TITLE 9161
#define KT_IDB_CUSTOMIZE_ICONS 9103  // the context menu's image palette
#define KT_IDR_CUSTOMIZE_MENU 9121
// The context menu's commands.
#define KT_ID_CUSTOMIZE_RESET 9123
#define KT_ID_CUSTOMIZE_DELETE 9124
#define KT_ID_CUSTOMIZE_NAME 9125
#define KT_ID_CUSTOMIZE_COPYIMAGE 9126
#define KT_ID_CUSTOMIZE_PASTEIMAGE 9127
#define KT_ID_CUSTOMIZE_RESETIMAGE 9128
#define KT_ID_CUSTOMIZE_EDITIMAGE 9129
#define KT_ID_CUSTOMIZE_CHANGEIMAGE 9130
#define KT_ID_CUSTOMIZE_DEFAULTSTYLE 9131
#define KT_ID_CUSTOMIZE_IMAGEANDTEXT 9132
#define KT_ID_CUSTOMIZE_TEXTONLY 9133
#define KT_ID_CUSTOMIZE_BEGINGROUP 9134
// Posted to the sheet to take the focus back.
#define WM_KT_CUSTOMIZE_RESTOREFOCUS 0x8130

class CKTCustomizeSheet : public CKTPropertySheet {
  DECLARE_DYNAMIC(CKTCustomizeSheet)

 public:
  // A button of the context menu: it closes the menu and tells the sheet.
  class CCustomizeButton : public CKTControlButton {
   public:
    void OnExecute() override;
  };
  // The context menu's caption box: the typed caption applies when the
  // box is left or executed.
  class CCustomizeEdit : public CKTControlEdit {
   public:
    void OnExecute() override;
    BOOL SetSelected(int nSelected) override;
    // Sends the sheet the caption notification, the popup closed first
    // when asked.
    void NotifyCaption(BOOL bEndTracking);
  };

  CKTCustomizeSheet(CKTCommandBars* pCommandBars, UINT nStartPage = 0);
  ~CKTCustomizeSheet() override;

  // Runs customise mode from start to end; 2 at once while another runs.
  INT_PTR DoModal() override;
  // The context menu at a screen point for the selected control.
  void TrackContextMenu(int x, int y);
  // A message box owned by the sheet, the sheet and the site disabled
  // meanwhile.
  int MessageBox(LPCTSTR lpszText, UINT nType);
  // The command bars' drag control, or null.
  CKTControl* GetSelectedControl() const;

  CKTCommandBars* GetCommandBars() const { return m_pCommandBars; }
  CWnd* GetSite() const { return m_pSite; }
  CKTCustomizeToolbarsPage* GetToolbarsPage() const { return m_pToolbarsPage; }
  CKTCustomizeCommandsPage* GetCommandsPage() const { return m_pCommandsPage; }
  CKTPopupBar* GetContextMenu() const { return m_pContextMenu; }
  CKTImageManager* GetPaletteImages() const { return m_pImageManager; }
  // Whether customise mode runs in this process.
  static BOOL IsCustomizeModeRunning();

  // ---- The hooks' filters (customize_sheet_hooks.cpp): TRUE passes the
  // message on, FALSE swallows it.
  BOOL FilterMouse(UINT nMessage, const MOUSEHOOKSTRUCT* pHook);
  BOOL FilterKeyboard(WPARAM wParam, LPARAM lParam);
  BOOL FilterCallWndProc(const CWPSTRUCT* pMessage);
  // Walks the parents (or owners) of a window up to the ancestor.
  static BOOL IsWindowOrDescendant(HWND hWnd, HWND hWndAncestor);

  // ---- The context menu's commands (customize_context_menu.cpp)
  LRESULT OnControlNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnInitImagePalette(WPARAM wParam, LPARAM lParam);
  void OnResetControl();
  void OnDeleteControl();
  void OnCopyImage();
  void OnPasteImage();
  void OnResetImage();
  void OnEditImage();
  void OnSetStyle(UINT nID);
  void OnBeginGroup();
  void OnUpdateReset(CCmdUI* pCmdUI);
  void OnUpdateName(CCmdUI* pCmdUI);
  void OnUpdateCopyImage(CCmdUI* pCmdUI);
  void OnUpdatePasteImage(CCmdUI* pCmdUI);
  void OnUpdateResetImage(CCmdUI* pCmdUI);
  void OnUpdateStyle(CCmdUI* pCmdUI);
  void OnUpdateBeginGroup(CCmdUI* pCmdUI);

 protected:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL OnInitDialog() override;
  BOOL CreateClient() override;
  // Runs the edit dialog on the image; overridden by tests.
  virtual INT_PTR RunImageEditor(class CKTImageEditorDlg& dlg);

  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnRestoreFocus(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnControlNotifyMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPopupBarShowing(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void AddSheetPage(CKTPropertyPage* pPage, UINT nTemplate);
  void CreateContextMenu();
  // The selected control's bar lays itself out again.
  void RelayoutSelected(CKTControl* pControl);
  // Whether the control has a button image the commands may change.
  static BOOL IsImageControl(CKTControl* pControl);
  // The command bar a window is, or else its parent is; null for neither.
  static CKTCommandBar* CommandBarOfTarget(HWND hWnd);

  CKTCustomizeToolbarsPage* m_pToolbarsPage = nullptr;
  CKTCustomizeCommandsPage* m_pCommandsPage = nullptr;
  CWnd* m_pSite = nullptr;
  CKTCommandBars* m_pCommandBars = nullptr;
  CKTPopupBar* m_pContextMenu = nullptr;
  CKTImageManager* m_pImageManager = nullptr;
};

namespace ktcustomize {
// The context menu's image palette: trunc(sqrt(n)) buttons of 23 pixels a
// row, and 6 pixels of border.
constexpr int kPaletteButton = 23;
constexpr int kPaletteBorder = 6;
int PaletteWidth(int nIcons);
// The notification code of an executed control.
constexpr int kNotifyExecute = 100;
// The palette buttons' flags.
constexpr DWORD kPaletteButtonFlags = 8;
}  // namespace ktcustomize
