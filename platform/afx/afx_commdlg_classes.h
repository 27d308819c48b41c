// The class library's common dialogs: objects around the file, colour and
// print dialogs that keep the record (m_ofn, m_cc, m_pd) the caller may
// adjust before DoModal and read the answer from afterwards.
#pragma once

#include <string>

#include "platform/afx/afx_commdlg.h"
#include "platform/afx/afx_dialog.h"

// The base of the common dialogs: their window comes from the dialog
// functions, not from a template of the program's.
class CCommonDialog : public CDialog {
  DECLARE_DYNAMIC(CCommonDialog)
 public:
  explicit CCommonDialog(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }

 protected:
  // The owner the dialog functions get: the parent given, else the main window.
  HWND OwnerWindow() const;
};

class CFileDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // lpszFilter is "desc|pattern|desc|pattern||".
  explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);

  INT_PTR DoModal() override;
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;

  OPENFILENAMEA m_ofn{};

  // The double-null form of a "desc|pattern||" filter (GBK-aware).
  static std::string ConvertFilter(LPCSTR lpszFilter);

 protected:
  BOOL m_bOpenFileDialog;
  std::string m_strFilter;
  CString m_strDefExt;
  char m_szFileName[MAX_PATH * 2] = {};
  char m_szFileTitle[MAX_PATH] = {};
};

class CColorDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CColorDialog)
 public:
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
  // The custom colours shared by every colour dialog of the program.
  static COLORREF* GetSavedCustomColors();

  CHOOSECOLORA m_cc{};
};

// The print dialog over PrintDlgA: the printer the user picks, its DC, and
// the default printer's settings (GetDefaults).
class CPrintDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CPrintDialog)
 public:
  explicit CPrintDialog(BOOL bPrintSetupOnly,
                        DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                        CWnd* pParentWnd = nullptr);
  INT_PTR DoModal() override;
  BOOL GetDefaults();
  HDC GetPrinterDC() const { return m_pd.hDC; }
  HDC CreatePrinterDC();
  CString GetDeviceName() const;
  int GetCopies() const { return m_pd.nCopies; }
  int GetFromPage() const { return m_pd.nFromPage; }
  int GetToPage() const { return m_pd.nToPage; }
  BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
  BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }

  PRINTDLGA m_pd{};
};
