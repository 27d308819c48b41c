// A page of the toolkit's property sheet: a class-library property page
// that carries the resize object, creates its window from its template
// when the sheet asks, never lays its controls out below the template's
// size (it scrolls instead), takes its background from the sheet's
// navigator and draws the sheet's page border in its non-client area.
// CKTPropertyPageStaticCaption is a caption band for such pages.
//
// Template and window: property_page.cpp; scrolling: property_page_scroll.cpp;
// background, border and the caption band: property_page_paint.cpp.
#pragma once

#include "platform/afx/afx_propsheet.h"
#include "toolkit/tabs/resize.h"

class CKTPropertySheet;

// The sheet's page border styles.
enum KTPageBorder { ktPageBorderNone = 0, ktPageBorderBottomLine = 1, ktPageBorderFrame = 2 };

class CKTPropertyPage : public CPropertyPage, public CKTResize {
  DECLARE_DYNCREATE(CKTPropertyPage)
 public:
  CKTPropertyPage();
  explicit CKTPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  explicit CKTPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0);
  ~CKTPropertyPage() override;

  CString GetCaption() const { return m_strCaption; }
  // Wins over the template's caption.
  void SetCaption(LPCSTR lpszCaption);
  // A template in memory of a known length (the page copies it when it
  // needs it; the caller keeps it alive while the page lives).
  void SetTemplate(const void* pTemplate, size_t nBytes);

  // A movable copy of the template that the caller frees, and its module.
  BOOL LoadTemplate(HGLOBAL& hTemplate, HINSTANCE& hInstance);
  // Caption and size from the template; FALSE when it is missing or does
  // not parse.
  BOOL LoadTemplateInfo();
  virtual BOOL CreatePage(CWnd* pParentWnd);
  void EnsureVisible(CWnd* pControl);
  void EndDialog(int nID);
  BOOL OnInitDialog() override;

  CKTPropertySheet* GetSheet() const { return m_pSheet; }
  void SetSheet(CKTPropertySheet* pSheet) { m_pSheet = pSheet; }
  DWORD_PTR GetNavigatorItem() const { return m_dwNavigatorItem; }
  void SetNavigatorItem(DWORD_PTR dwItem) { m_dwNavigatorItem = dwItem; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL bModified) { m_bModified = bModified; }
  CSize GetPageSize() const { return m_szPage; }
  CSize GetLineSize() const { return m_szLine; }
  BOOL IsCreated() const { return m_bCreated; }

  // ---- Scrolling (property_page_scroll.cpp) ----
  void UpdateBars();
  void ScrollToPosition(int x, int y);
  BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll);
  BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void AdjustSize(CSize& size) override;

  void GetScrollBarSizes(CSize& sizeSb);
  BOOL GetTrueClientSize(CSize& size, CSize& sizeSb);
  void GetScrollBarState(CSize sizeClient, CSize& needSb, CSize& sizeRange, CPoint& ptMove, BOOL bInsideClient);
  void ScrollContents(int dx, int dy);
  BOOL DoMouseWheel(short zDelta);
  // The bar of a direction when it is there and enabled.
  BOOL HasBar(int nBar);
  HBRUSH GetPageBrush(CDC* pDC);
  int SheetBorderStyle() const;

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnNcPaint();
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  DECLARE_MESSAGE_MAP()

 protected:
  DWORD_PTR m_dwNavigatorItem = 0;
  CKTPropertySheet* m_pSheet = nullptr;
  BOOL m_bModified = FALSE;
  BOOL m_bInsideUpdate = FALSE;
  CSize m_szPage{0, 0};  // the template's size; the layout never goes below
  CSize m_szLine{0, 0};  // 5 x 5 dialog units
  BOOL m_bCreated = FALSE;
  size_t m_nTemplateBytes = 0;  // of an in-memory template; 0 unknown

 private:
  void CommonInit();
};

// A caption band: a light blue strip with a grey bottom line and the window
// text in bold dark blue.
class CKTPropertyPageStaticCaption : public CWnd {
 public:
  CKTPropertyPageStaticCaption() = default;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()
};

namespace kttabs {
// n dialog units of the system font in pixels, as (horizontal, vertical).
CSize SystemDialogUnits(int cx, int cy);
}  // namespace kttabs
