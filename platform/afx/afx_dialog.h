// CDialog: a dialog box whose window is attached to the object. The dialog
// loads its template itself (from the resource module or memory) and has the
// dialog manager create the window from it, so the object is attached before
// WM_INITDIALOG; DoModal disables the owner and runs the library's modal loop
// (RunModalLoop) instead of the dialog manager's. Data moves between members
// and controls through DoDataExchange (UpdateData).
#pragma once

#include <vector>

#include "platform/afx/afx_ddx.h"
#include "platform/afx/afx_wnd.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // ---- Modal ----
  // Prepares DoModal on a template in memory (the caller keeps it alive).
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                         void* lpDialogInit = nullptr);
  BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);
  // The id EndDialog gave; -1 when the dialog could not be created.
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  // ---- Modeless ----
  virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                              void* lpDialogInit = nullptr, HINSTANCE hInst = nullptr);
  virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr, HINSTANCE hInst = nullptr);

  // ---- Data exchange ----
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  // ---- Navigation ----
  void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
  DWORD GetDefID() const { return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0); }
  void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
  BOOL IsDialogMessage(LPMSG lpMsg) { return ::IsDialogMessageA(m_hWnd, lpMsg); }
  void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

  // ---- Overridables ----
  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont* pFont);
  virtual void OnOK();
  virtual void OnCancel();
  virtual void PreInitDialog() {}
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL CheckAutoCenter() override;

  // ---- State ----
  LPCSTR m_lpszTemplateName = nullptr;   // resource name or MAKEINTRESOURCE id
  HGLOBAL m_hDialogTemplate = nullptr;   // indirect: a template handle
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;  // indirect: a template pointer
  void* m_lpDialogInit = nullptr;        // indirect: DLGINIT data
  CWnd* m_pParentWnd = nullptr;
  HWND m_hWndTop = nullptr;              // the top window disabled while modal
  UINT m_nIDHelp = 0;

 protected:
  // The modal set-up: the owner to use (disabling the top-level window).
  HWND PreModal();
  void PostModal();
  // Creates the window from a template with the dialog manager; TRUE when
  // it exists after WM_INITDIALOG (an EndDialog there destroys it).
  BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
  // Fills list and combo boxes from the template's DLGINIT data.
  BOOL ExecuteDlgInit();

  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};

// TRUE when the main window or the application has a handler for ID_HELP
// (dialogs show their help button only then).
BOOL AfxHelpEnabled();

// The dialog procedure the library's dialogs run under: WM_INITDIALOG goes
// to the object's OnInitDialog, everything else to the window's procedure.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// CDialogEx: a dialog that can paint its own background colour or image.
class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)
 public:
  CDialogEx() = default;
  explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : CDialog(nIDTemplate, pParentWnd) {}
  explicit CDialogEx(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr) : CDialog(lpszTemplateName, pParentWnd) {}
  ~CDialogEx() override;

  enum BackgroundLocation { BACKGR_TILE, BACKGR_TOPLEFT, BACKGR_TOPRIGHT, BACKGR_BOTTOMLEFT, BACKGR_BOTTOMRIGHT };
  // (COLORREF)-1 restores the system's dialog colour.
  void SetBackgroundColor(COLORREF color, BOOL bRepaint = TRUE);
  // The dialog owns hBitmap when bAutoDestroy.
  void SetBackgroundImage(HBITMAP hBitmap, BackgroundLocation location = BACKGR_TILE, BOOL bAutoDestroy = TRUE,
                          BOOL bRepaint = TRUE);
  BOOL SetBackgroundImage(UINT uiBmpResId, BackgroundLocation location = BACKGR_TILE, BOOL bRepaint = TRUE);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDestroy();

  CBrush m_brBkgr;
  HBITMAP m_hBkgrBitmap = nullptr;
  CSize m_sizeBkgrBitmap;
  BackgroundLocation m_BkgrLocation = BACKGR_TILE;
  BOOL m_bAutoDestroyBmp = FALSE;

  DECLARE_MESSAGE_MAP()
};

namespace platform {
// ActiveX controls in dialog templates: the creators by class id (the
// "{...}" text, any case). The control container registers its stand-ins
// here; a class id nobody registered fails as on a system without it.
using AfxDialogControlCreator = HWND (*)(const DialogControlRequest& request);
void AfxRegisterDialogControl(const char16_t* classId, AfxDialogControlCreator creator);
}  // namespace platform
