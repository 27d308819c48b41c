// Shared printing support for views that print: page margins in the user's
// units, a page header and footer whose format string has codes for page
// numbers, dates, times and the window title and is split into a left, a
// centre and a right column laid out to need as few lines as possible, the
// printing-progress dialog with its cancel flag, and the default printer's
// names.
//
//   print_options.cpp        options, margins, the printer's names, window title
//   print_header_footer.cpp  formatting, column widths, drawing
//   print_progress.cpp       the progress dialog, the abort procedure, the
//                            cancel flag's holder, inserting a format code
//
// Format codes: &p page (page-subpage with a sub-page), &P the largest page
// ("*" when unknown), &d/&D short/long date, &t/&T time (locale / 24-hour),
// &w window title, &b column separator, && one "&", backslash-n a line break.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/afx/afx_tls.h"

struct CPrintInfo;
class CKTPrintOptions;

class CKTPrintPageHeaderFooter : public CCmdTarget {
  DECLARE_DYNAMIC(CKTPrintPageHeaderFooter)
 public:
  CKTPrintPageHeaderFooter(CKTPrintOptions* pOwner, BOOL bHeader);

  // Fills the three texts from the format for this page; nothing without a
  // format or print information.
  virtual void FormatTexts(CPrintInfo* pInfo, LPCSTR pcszWndTitle, int nVirtualPage = 0);
  // Lays the three texts out across rcRect, moves its inner edge to the
  // texts' height plus 3 (a header's bottom, a footer's top) and draws them
  // unless bCalculateOnly; answers the height.
  virtual int Draw(CDC* pDC, CRect& rcRect, BOOL bCalculateOnly = FALSE);
  virtual void Set(const CKTPrintPageHeaderFooter* pSrc);
  virtual void Clear();
  virtual BOOL IsEmpty() const;
  // The left, centre and right widths for a total width; answers the height.
  virtual int Calc3ColSizes(CDC* pDC, int nW, int& rnW1, int& rnW2, int& rnW3);
  // When exactly one text is not blank: its width (nW, the others 0) and
  // its height; else -1.
  virtual int CalcSingleColSize(CDC* pDC, int nW, int& rnW1, int& rnW2, int& rnW3);
  // Splits at "&b" into the left, centre and right texts.
  virtual void SplitSections(const CString& strFormat);
  // Replaces the date and time codes in a text for the locale.
  virtual void ReplaceDateTime(CString& strText, LCID lcid);

  LOGFONTA m_lfFont{};
  COLORREF m_clrColor = 0;
  CString m_strFormatString;
  CString m_strLeft;
  CString m_strCenter;
  CString m_strRight;
  BOOL m_bHeader;
  CKTPrintOptions* m_pOwner;

 protected:
  // The height of a text drawn with word breaks in a column of width nW.
  static int TextHeight(CDC* pDC, const CString& strText, int nW, UINT nAlign);
};

class CKTPrintOptions : public CCmdTarget {
  DECLARE_DYNAMIC(CKTPrintOptions)
 public:
  CKTPrintOptions();
  ~CKTPrintOptions() override;
  CKTPrintOptions(const CKTPrintOptions&) = delete;
  CKTPrintOptions& operator=(const CKTPrintOptions&) = delete;

  // TRUE when the active locale measures in inches.
  virtual BOOL IsMarginsMeasureInches();
  virtual CRect GetMarginsHimetric();
  // The margins in the DC's logical units; empty without a DC.
  virtual CRect GetMarginsLP(CDC* pDC);
  // The user's default locale (1024).
  virtual LCID GetActiveLCID();

  void Set(const CKTPrintOptions* pSrc);
  CKTPrintPageHeaderFooter* GetPageHeader() { return m_pPageHeader; }
  CKTPrintPageHeaderFooter* GetPageFooter() { return m_pPageFooter; }

  // Thousandths of an inch in an inch locale, else hundredths of a millimetre.
  CRect m_rcMargins;
  // Two settings kept for the views that print; copied with the options.
  BOOL m_bFirstFlag = FALSE;
  BOOL m_bSecondFlag = FALSE;

 protected:
  CKTPrintPageHeaderFooter* m_pPageHeader;
  CKTPrintPageHeaderFooter* m_pPageFooter;
};

// The default printer's names.
class CKTPrinterInfo : public CCmdTarget {
  DECLARE_DYNAMIC(CKTPrinterInfo)
 public:
  enum PrinterNamePart { kDriver = 0, kDevice = 1, kPort = 2 };
  // Empty without an application or a default printer.
  CString GetName(int nPart);
};

// The title a printed window's header shows: its own text when it is a frame
// with a text, else its parent frame's, else its top-level owner's.
CString GetPrintWindowTitle(CWnd* pWnd);

// Shows the format codes' menu below pButton and puts the chosen code in
// place of pEdit's selection (undoable).
void InsertPrintFormatCode(CWnd* pParent, CWnd* pEdit, CWnd* pButton);

// The printing state: whether the user cancelled the job under way.
struct KT_PRINT_STATE : public CNoTrackObject {
  BOOL m_bUserCancelled = FALSE;
};
// The process's printing state, made on first use and freed at exit.
KT_PRINT_STATE* KTGetPrintState();

// The modeless printing-progress dialog (the class library's template
// 30722): the document, the printer and the page, and Cancel.
class CKTPrintingDialog : public CDialog {
 public:
  enum { IDD = 30722 };
  // Document name, printer name and page text.
  enum { kIdDocument = 1001, kIdPrinter = 1002, kIdPage = 1003 };
  explicit CKTPrintingDialog(CWnd* pParent);
  ~CKTPrintingDialog() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
};

// The printer's abort procedure: lets waiting messages through while the
// user has not cancelled; FALSE once cancelled.
BOOL CALLBACK PrintAbortProc(HDC hDC, int nCode);
