// The print preview of the order print list ("打印预览"): the rows the print
// list holds, as printed pages. A title line, a ruled table of the list's
// columns with a fixed number of rows per page and, when "统计总额" is
// ticked, a line of the page's money totals. The pages are laid out in
// points for the printer the user picks when the preview opens, drawn with
// the printer output class at the printer page's size in pixels, and shown
// scaled; the user picks the page and the zoom and drags the page with the
// mouse. A page too large to hold whole (a printer's 300 dpi) is drawn band
// by band into a surface of a hundred-odd rows, each band giving the rows
// of the zoomed page whose pixels it covers: the same pixels as the whole
// page scaled at once, without filling tens of megabytes each time.
//
//   print_view.cpp       the window: surfaces, painting, controls, dragging
//   print_view_page.cpp  pagination and drawing a page
//
// The print document stays open while the preview is shown (the page size
// is read when it starts) and ends without a page, so nothing is printed.
#pragma once

#include <vector>

#include "app/res/reports_ids.h"
#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_std.h"
#include "reports/print_rx.h"

class CListCtrl;
struct ColumnDef;

class PRINT_VIEW : public CDialog {
 public:
  enum { IDD = IDD_PRINT_VIEW };
  // Page layout, in points.
  static constexpr int kTitleHeight = 20;
  static constexpr int kTableTop = 20;
  static constexpr int kRowHeight = 15;
  static constexpr int kTableInset = 10;  // the table's left edge, and its right edge from the page's
  static constexpr int kPageFrame = 30;   // taken off the page height before rows are counted
  static constexpr int kBytePoints = 7;   // a column's width per byte of its longest text
  // Window layout, in pixels: the controls' strip above the page.
  static constexpr int kStripHeight = 21;
  static constexpr int kDragTimer = 0;
  static constexpr UINT kDragPeriodMs = 100;
  static constexpr double kStartZoom = 0.7;
  static constexpr double kZoomStep = 0.1;
  static constexpr double kMaxZoom = 2.0;
  static constexpr double kMinZoom = 0.5;

  explicit PRINT_VIEW(CWnd* pParent = nullptr);
  ~PRINT_VIEW() override;

  // Table rows on a page of `pageHeight` points: (height - 30) / 15 - 1,
  // one less with totals, and never under one.
  static int RowsPerPage(int pageHeight, bool totals);
  // Lays the list out for the current printer: rows per page, page count,
  // the page box; back to the first page.
  void Paginate();
  // A page surface of more bytes than this holds a band of the page.
  static constexpr long long kWholePageMaxBytes = 16LL << 20;
  // The rows of a band: a surface of about a megabyte at a 300-dpi page's
  // width. Fresh memory is costly to touch the first time, and more bands
  // cost little, as each draws only the rows of text that may land in it.
  static constexpr int kBandRows = 128;

  // Makes the page surface for the current printer (the whole page, or a
  // band of it) and hands it to the printer output class.
  void MakePageSurface();
  // Draws the current page into the page surface and rebuilds the zoom
  // surface.
  void RenderPage();
  // The page scaled by the zoom: from the page surface, or band by band.
  void RebuildZoomSurface();

  CPrintRX m_printer;
  BYTE m_bLaidOut = 0;
  int m_nScrollX = 0, m_nScrollY = 0;
  double m_dZoom = kStartZoom;
  int m_nPageWidth = 0, m_nPageHeight = 0;  // points
  int m_nPageIndex = 0;
  int m_nRowsPerPage = 0;
  int m_nPageCount = 0;
  BYTE m_bDirty = 1;
  bool m_bBanded = false;  // the page surface holds kBandRows rows of the page
  CDC m_dcPage;
  CBitmap m_bmpPage;
  CDC m_dcZoom;
  CBitmap m_bmpZoom;
  BYTE m_bInTimer = 0;
  int m_nDragMouseX = 0, m_nDragMouseY = 0, m_nDragScrollX = 0, m_nDragScrollY = 0;
  CComboBox m_zoomBox;
  CComboBox m_pageBox;
  CButton m_totalsBox;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Esc, the close box: ends the print document, then the dialog.
  void OnCancel() override;
  void OnOK() override {}
  // Makes a memory surface of w x h pixels compatible with the screen, with
  // halftone stretching; false when it cannot be made.
  virtual BOOL MakeSurface(CDC& dc, CBitmap& bitmap, int w, int h);
  // Whether a page of w x h pixels is drawn in bands.
  virtual bool DrawsInBands(int w, int h) const;

  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnPageChange();
  afx_msg void OnZoomChange();
  afx_msg void OnZoomIn();
  afx_msg void OnZoomOut();
  afx_msg void OnTotalsClicked();
  DECLARE_MESSAGE_MAP()

 private:
  // Places the totals box for the client size.
  void LayOut();
  void FreeSurface(CDC& dc, CBitmap& bitmap);
  // Draws the page into the page surface, whose first row is row `top` of
  // the page in pixels.
  void DrawPage(int top);
  // The zoomed page from bands of the page drawn one after another.
  void ZoomByBands(int w, int h);
  // The columns' left edges in points from the texts of the whole list,
  // for the drawings of the page that follow.
  void MeasureColumns();
  // The page with its rules, captions and the rows of this page; rows of
  // the table far from the page surface's rows [top, bottom) (in pixels of
  // the page) are left out, as nothing of them would land there.
  void DrawTable(CListCtrl& list, int firstRow, int endRow, int top, int bottom);
  // The totals line for the rows of this page; hides the totals box when
  // the table shows no money field.
  void DrawTotals(CListCtrl& list, ColumnDef* table, int count, int firstRow, int endRow);
  bool TotalsTicked() const;

  std::vector<int> m_columnLeft;  // see MeasureColumns
  bool m_bEnded = false;          // the print document was ended
  bool m_bTotalsHidden = false;   // the table shows no money field
};
