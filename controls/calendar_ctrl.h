// A self-drawn month grid in which the user picks a day of a Gregorian or a
// Chinese lunar month: a header row of weekday names and up to five week
// rows. In lunar mode each cell shows the lunar day's name and a month's
// first day its month name; when the shown lunar year has a leap month of the
// shown number, a small box in the top right corner switches between the
// ordinary and the leap month as the mouse enters it.
//
// The birthday dialog hosts it on a button of its template and drives it
// through the members below; whoever changes them repaints the control.
#pragma once

#include <vector>

#include "controls/mem_dc.h"
#include "platform/afx/afx_win.h"

// Sent to the parent on a double click (the two pointers address empty date
// records; the chosen day is read with GetDay).
#define WM_CALENDAR_DBLCLK (WM_USER + 111)

class CCalendarCtrl : public CButton {
 public:
  // One day of the shown month.
  struct DayCell {
    // Gregorian mode: the day of the month (-1 for a month that does not
    // exist); lunar mode: the lunar day (0 when the date has no lunar date).
    int day = 0;
    CString label;  // lunar mode: the cell's short lunar label
  };

  CCalendarCtrl();
  ~CCalendarCtrl() override;

  void SetYear(int year);
  void SetMonth(int month);
  void SetDay(int day);
  void SetLunar(bool lunar);
  void SetLeapMonth(bool leap);
  int GetDay() const { return m_nDay; }

  // Gregorian mode: the month's length by the Gregorian rule. Lunar mode: the
  // length of that lunar month (of its leap month when `leap`), 0 for a leap
  // month the year does not have.
  int DaysInMonth(int year, int month, bool leap) const;

  // Rebuilds the cells when something changed.
  void Layout();
  // Paints the whole control through the memory DC onto `target`.
  void PaintTo(CDC* target);

  std::vector<DayCell> m_cells;
  int m_nStartRow = 1;
  int m_nFirstColumn = 0;  // weekday of the month's first day, 0 = Sunday
  int m_nMouseX = 0;
  int m_nMouseY = 0;
  COLORREF m_crBackground = RGB(255, 255, 255);
  COLORREF m_crHeader = RGB(236, 147, 0);
  COLORREF m_crHeaderText = RGB(255, 255, 255);
  COLORREF m_crDayText = RGB(0, 0, 0);
  COLORREF m_crWeekendText = RGB(176, 0, 0);
  COLORREF m_crChosenText = RGB(255, 255, 255);
  COLORREF m_crFrame = RGB(0, 0, 0);
  COLORREF m_crChosenFill = RGB(151, 9, 9);
  COLORREF m_crHoverFill = RGB(200, 200, 200);
  COLORREF m_crHoverText = RGB(100, 0, 100);
  COLORREF m_crMonthStartText = RGB(0, 0, 176);
  int m_bSundayFirst = 1;
  // Recomputed on every paint: no cell of the shown month carries the chosen
  // day. The birthday dialog refuses OK while it is set.
  bool m_bNoDayShown = true;
  RECT m_rcLeapBox = {0, 0, 0, 0};
  bool m_bMouseInBox = false;
  int m_nYear = 1981;
  int m_nMonth = 9;
  int m_nDay = 10;
  bool m_bLunar = true;
  bool m_bLeapMonth = false;
  bool m_bHasLeapMonth = false;
  int m_nHoverColumn = -1;
  int m_nHoverRow = -1;
  bool m_bClickPending = false;
  CMemoryDC m_memDC;
  bool m_bLayoutStale = true;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  void PreSubclassWindow() override;

  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // The cell under a client point: (column, row) of the 7 x 6 grid.
  void CellAt(int x, int y, int* column, int* row) const;
  // The leap-month box in the top right corner of the header row.
  CRect LeapBoxRect() const;
  void DrawLeapBox(CDC& dc);
  void DrawCells(CDC& dc, double cw, double ch);
};
