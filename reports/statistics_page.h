// The frame the three statistics pages share: a modeless child of the main
// panel with a date picker and a chart picture that covers the whole page,
// caption labels shown plain white, Enter and Esc swallowed, and every
// paint of the page repainting its controls, which lie over the picture.
//
// A resize moves the picture over the page and redraws the charts from the
// counts the page holds, without counting again (OnPageResized). Counting
// runs through the tally pass (tally_pass.h).
//
// The statistics in reports/:
//   pie_chart, line_chart        the charts: placement apart from drawing
//   tally_pass                   the counting pass, dates and picked periods
//   statistics_page              this frame; the pie pair and the note
//   source_analysis_page         客户来源分析: sources of a year and month
//   staff_order_tally            orders per name for each staff role
//   staff_comparison_page        员工比拼: one role's names in two pies
//   individual_results_page      个人业绩: one member's months as a line
#pragma once

#include <utility>
#include <vector>

#include "controls/jb_static.h"
#include "controls/my_pic.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"
#include "platform/gdiplus/gdiplus.h"

class StatisticsPage : public CDialog {
 public:
  StatisticsPage(UINT idd, CWnd* pParent);

  CDateTimeCtrl m_date;
  MyPic m_chart;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Enter and Esc do not close the page.
  void OnOK() override;
  void OnCancel() override;

  // After a resize, once the controls exist. By default the picture is
  // stretched over the page and, while the page shows, the charts redrawn.
  virtual void OnPageResized();
  // Draws the charts from the counts the page holds.
  virtual void RedrawCharts() = 0;

  // The picture over the page's whole client area, repainted.
  void StretchChartOverPage();
  // The picker shows `format` and starts on the first day of the current
  // month; it is widened to show that text whole (FitPickerToText).
  void StartPickerOnFirstOfMonth(const char* format);
  // Widens the picker, its left edge kept, when its text with every digit
  // the widest one ("2026-12" and the like) would not fit beside its spin
  // buttons in its font.
  void FitPickerToText();
  // The picker's text, at most 49 characters.
  CString PickerText();

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// Plain white behind black text: both gradient colours opaque white.
void WhitenCaption(JB_CStatic& label);

// The items of one pie: names and counts, in the order the pie lists them.
using PieItems = std::vector<std::pair<CString, int>>;

// Text drawn over a chart at its top left corner.
struct ChartNote {
  const char16_t* text;
  int x, y;
};
// The note of the two staff pages' charts: they count orders.
extern const char16_t kStaffOrdersNoteText[];

// Where each pie's labels may go on a canvas of cw x ch whose headings end
// at `headingBottom`: its half of the canvas, the divider's column left
// to neither, below the headings.
struct PiePairAreas {
  RECT year;   // the left half
  RECT month;  // the right half
};
PiePairAreas PiePairAreasOf(int cw, int ch, int headingBottom);

// Draws the two pies of a page onto a new canvas of its picture's client
// size: the year left, the month right, under their headings, with a
// divider between them, and the note when given; then the page repaints.
// Each pie's labels stay in its own area (PiePairAreasOf). A picture too
// small for pies keeps the headings and draws no pie.
void DrawPiePair(CWnd& page, MyPic& picture, const PieItems& year, const PieItems& month,
                 const ChartNote* note);
// The note in the charts' grey text face.
void DrawChartNote(Gdiplus::Graphics& g, const ChartNote& note);
