// CPropertySheet and CPropertyPage: a tabbed dialog over the platform's
// property-sheet engine. Pages are dialogs created when first shown; they
// answer the sheet's notifications through OnSetActive, OnKillActive
// (which validates with UpdateData), OnApply, OnReset and OnQueryCancel.
#pragma once

#include <vector>

#include "platform/afx/afx_dialog.h"
#include "platform/comctl/propsheet.h"

class CPropertySheet;
class CTabCtrl;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  CPropertyPage();
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, DWORD dwSize = PROPSHEETPAGEA_V2_SIZE);
  explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0, DWORD dwSize = PROPSHEETPAGEA_V2_SIZE);
  ~CPropertyPage() override;
  void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
  void Construct(LPCSTR lpszTemplateName, UINT nIDCaption = 0);

  PROPSHEETPAGEA m_psp{};   // the page record handed to the sheet
  CString m_strCaption;     // the tab's text (the template's caption when empty)
  BOOL m_bFirstSetActive = TRUE;

  void CancelToClose();
  void SetModified(BOOL bChanged = TRUE);
  LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
  CPropertySheet* GetParentSheet() const;

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  virtual LRESULT OnWizardBack() { return 0; }
  virtual LRESULT OnWizardNext() { return 0; }
  virtual BOOL OnWizardFinish() { return TRUE; }
  void OnOK() override;
  void OnCancel() override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void CommonConstruct(LPCSTR lpszTemplateName, UINT nIDCaption, DWORD dwSize);
};

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;
  void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  void Construct(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  // The header given to the engine (dwSize 52).
  PROPSHEETHEADERA m_psh{};
  CString m_strCaption;
  CWnd* m_pParentWnd = nullptr;
  BOOL m_bModeless = FALSE;

  // Modal: IDOK or IDCANCEL (the button that ended it), -1 on failure.
  virtual INT_PTR DoModal();
  // Modeless; dwStyle -1 is the sheet's usual style.
  virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);

  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const { return (int)m_pages.size(); }
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage);
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
  CTabCtrl* GetTabControl() const;
  void EndDialog(int nEndID);
  BOOL PressButton(int nButton);
  void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

  BOOL ContinueModal() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  virtual BOOL OnInitDialog();

 protected:
  void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
  // Fills the header's page records from the pages.
  void BuildPropPageArray();
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg void OnClose();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);

  std::vector<CPropertyPage*> m_pages;
  std::vector<PROPSHEETPAGEA> m_records;

  DECLARE_MESSAGE_MAP()
};
