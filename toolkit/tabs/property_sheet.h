// The toolkit's property sheet: an ordinary dialog on a template of its own
// that hosts CKTPropertyPage children picked with a navigator (tab strip,
// list or tree), lays out OK, Cancel, Apply and Help at the bottom right,
// can be resized with a grip and keeps its placement. Toward its pages it
// speaks the property-sheet protocol (PSN_ notifications, PSM_ messages),
// so class-library pages work unchanged. It never deletes its pages.
//
// Construction, creation and pages: property_sheet.cpp; layout and
// resizing: property_sheet_layout.cpp; buttons, the protocol and closing:
// property_sheet_buttons.cpp; keyboard: property_sheet_keyboard.cpp.
#pragma once

#include "platform/afx/afx_ctrl_std.h"
#include "platform/afx/afx_dialog.h"
#include "platform/comctl/propsheet.h"

class CKTPropertyPage;
class CKTPropertyPageNavigator;

// Button ids of the sheet.
constexpr UINT kSheetApplyId = 0x3021;
constexpr UINT kSheetCloseId = 8;
constexpr UINT kSheetHelpId = 9;
constexpr UINT kSheetGripId = 1005;
// Caption strings of the buttons.
constexpr UINT kSheetStringOk = 9432;
constexpr UINT kSheetStringCancel = 9436;
constexpr UINT kSheetStringApply = 9440;
constexpr UINT kSheetStringHelp = 9441;

class CKTPropertySheet : public CDialog {
  DECLARE_DYNAMIC(CKTPropertySheet)
 public:
  CKTPropertySheet();
  explicit CKTPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CKTPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CKTPropertySheet() override;

  static BOOL IsHelpAvailable();
  INT_PTR DoModal() override;
  virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
  using CDialog::Create;

  void AddPage(CKTPropertyPage* pPage);
  void RemovePage(CKTPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const { return (int)m_arrPages.GetSize(); }
  CKTPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CKTPropertyPage* pPage) const;
  CKTPropertyPage* GetActivePage() const { return m_pActivePage; }
  int GetActiveIndex() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CKTPropertyPage* pPage);

  void SetNavigator(CKTPropertyPageNavigator* pNavigator);
  CKTPropertyPageNavigator* GetNavigator() const { return m_pNavigator; }
  void SetResizable(BOOL bResizable = TRUE);
  void SetPageSize(int cx, int cy);
  void SetPageBorderStyle(int nStyle);
  int GetPageBorderStyle() const { return m_nPageBorderStyle; }
  static CSize GetPageBorderExtent(int nStyle);
  void SetTitle(LPCSTR lpszText);
  CFont* GetFont() { return &m_fntSheet; }
  CRect GetPageRect() const { return m_rcPage; }

  BOOL AutoLoadPlacement(LPCSTR lpszSection);
  BOOL LoadPlacement(LPCSTR lpszSection);
  BOOL SavePlacement(LPCSTR lpszSection);

  BOOL PressButton(int nButton);
  void EndSheet(int nID);
  void OnPageModified(CKTPropertyPage* pPage, BOOL bModified);
  LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
  // The sheet has no wizard mode.
  BOOL IsWizard() const { return FALSE; }

  PROPSHEETHEADERA m_psh{};
  BOOL m_bApplyFollowsModified = TRUE;

  // ---- Layout (property_sheet_layout.cpp) ----
  void RecalcLayout(const CSize* pPageSize, BOOL bMove);
  void LayoutButtons(HDWP& hdwp, int nRight, int nBottom);
  void SetClientSize(int cx, int cy, BOOL bMove);
  CSize GetButtonMetrics() const { return m_szButton; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  // The sheet places itself (SetClientSize); the library does not centre it.
  BOOL CheckAutoCenter() override { return FALSE; }
  virtual BOOL CreateButtons();
  virtual BOOL CreatePage(CKTPropertyPage* pPage);
  virtual BOOL CreateClient();

  BOOL AddButton(UINT nIDString, UINT nID);
  void UpdateFont(CKTPropertyPage* pPage);
  LRESULT SendPageNotify(CKTPropertyPage* pPage, int nCode, LPARAM lParam = 0);
  // The navigator rebuilt, the active page selected, the layout redone.
  void PagesChanged();
  // Ctrl+Tab and Ctrl+PgUp/PgDn, Alt+mnemonic (property_sheet_keyboard.cpp).
  BOOL HandleCycleKey(MSG* pMsg);
  BOOL HandleMnemonic(MSG* pMsg);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnClose();
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strCaption;
  BYTE* m_pTemplate = nullptr;  // the sheet's dialog template
  CArray<CButton*, CButton*> m_arrButtons;
  CKTPropertyPageNavigator* m_pNavigator = nullptr;
  CFont m_fntSheet;
  CArray<CKTPropertyPage*, CKTPropertyPage*> m_arrPages;
  CKTPropertyPage* m_pActivePage = nullptr;
  CRect m_rcPage{0, 0, 0, 0};  // before creation maybe an explicit size in dialog units
  BOOL m_bModeless = FALSE;
  BOOL m_bResizable = FALSE;
  CSize m_szLastWindow{0, 0};
  CSize m_szButton{0, 0};  // minimum button width and height of the last layout
  CScrollBar m_wndGrip;
  int m_nPageBorderStyle = 0;
  CString m_strSection;

 private:
  void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
  void SetTemplateStyle(DWORD dwStyle);
  DWORD TemplateStyle() const;
  int StartPage() const { return (int)m_psh.nStartPage; }
};

namespace kttabs {
// The sheet's dialog template: 50 zero bytes but for the styles.
constexpr size_t kSheetTemplateBytes = 50;
constexpr DWORD kSheetStyle = 0x86C80184;   // popup, caption, system menu, modal frame, 3-D look, no idle
constexpr DWORD kSheetModelessStyle = 0x96C80084;  // the same, visible, with idle messages
constexpr DWORD kSheetExStyle = WS_EX_DLGMODALFRAME;
}  // namespace kttabs
