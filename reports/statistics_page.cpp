// The shared frame of the statistics pages (resize, paint, swallowed Enter
// and Esc, the picker's start) and the drawing of a page's two pies.
#include "reports/statistics_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/res/reports_ids.h"
#include "controls/fit_to_text.h"
#include "controls/list_helpers.h"
#include "reports/pie_chart.h"

const char16_t kStaffOrdersNoteText[] = u"本报表根据员工的（跟单总数）进行统计";

namespace {

constexpr Gdiplus::ARGB kCaptionWhite = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kCanvasWhite = 0xFFFFFFFF;
// The picker's text is read into a buffer of this size.
constexpr int kPickerTextSize = 50;

// The pie pair: the divider between the halves, the pies' places and their
// depth, the headings.
constexpr Gdiplus::ARGB kDividerColor = 0xFFC7C7C7;
constexpr int kDividerTop = 20;
constexpr int kDividerBottomGap = 5;
constexpr int kPieMarginX = 30;  // from each half's left edge
constexpr int kPieTop = 70;
constexpr int kPieWidthCut = 120;   // from a half's width
constexpr double kPieAspect = 1.5;  // width over height
constexpr int kPieHeightCut = 100;  // from the picture's height
constexpr int kPieDepth = 10;
constexpr int kHeadingMarginX = 10;
constexpr int kHeadingTop = 30;
// Labels keep this far below the headings.
constexpr int kHeadingGap = 2;
constexpr char16_t kHeadingFace[] = u"黑体";
constexpr float kHeadingPoints = 20;
constexpr char16_t kYearHeading[] = u"全年情况";
constexpr char16_t kMonthHeading[] = u"全月情况";
constexpr Gdiplus::ARGB kHeadingColor = 0xFF000000;
// The note over a chart.
constexpr char16_t kNoteFace[] = u"宋体";
constexpr float kNotePoints = 12;
constexpr Gdiplus::ARGB kNoteColor = 0xFF646464;

Gdiplus::PointF At(int x, int y) { return Gdiplus::PointF(static_cast<float>(x), static_cast<float>(y)); }

void AddAll(CPieChart& pie, const PieItems& items) {
  for (const auto& [name, count] : items) pie.AddItem(name.GetString(), count);
}

// The lowest pixel row the headings' text takes, in that font.
int HeadingBottom(Gdiplus::Graphics& g, const Gdiplus::Font& font) {
  Gdiplus::RectF year, month;
  g.MeasureString(kYearHeading, -1, &font, At(kHeadingMarginX, kHeadingTop), &year);
  g.MeasureString(kMonthHeading, -1, &font, At(kHeadingMarginX, kHeadingTop), &month);
  return static_cast<int>(std::ceil(std::max(year.GetBottom(), month.GetBottom())));
}

}  // namespace

BEGIN_MESSAGE_MAP(StatisticsPage, CDialog)
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

StatisticsPage::StatisticsPage(UINT idd, CWnd* pParent) : CDialog(idd, pParent) {}

void StatisticsPage::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATS_DATE, m_date);
  DDX_Control(pDX, IDC_STATS_CHART, m_chart);
}

// Deliberately empty: the page is no dialog to close.
void StatisticsPage::OnOK() {}
void StatisticsPage::OnCancel() {}

void StatisticsPage::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (!m_chart.GetSafeHwnd()) return;
  OnPageResized();
}

void StatisticsPage::OnPageResized() {
  StretchChartOverPage();
  if (IsWindowVisible()) RedrawCharts();
}

// The controls lie over the picture: they repaint with the page.
void StatisticsPage::OnPaint() {
  CPaintDC dc(this);
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ::InvalidateRect(child, nullptr, TRUE);
}

void StatisticsPage::StretchChartOverPage() {
  CRect client;
  GetClientRect(&client);
  m_chart.MoveWindow(&client, TRUE);
}

void StatisticsPage::StartPickerOnFirstOfMonth(const char* format) {
  m_date.SetFormat(format);
  int year = 0, month = 0, day = 0;
  std::sscanf(PickerText().GetString(), "%d-%d-%d", &year, &month, &day);
  CString first;
  first.Format("%d-%d-%d", year, month, 1);
  SetDateCtrlText(&m_date, first);
  FitPickerToText();
}

void StatisticsPage::FitPickerToText() {
  if (!m_date.GetSafeHwnd()) return;
  WidenToWidth(m_date.m_hWnd, WidthBesideButton(m_date.m_hWnd, PickerText()));
}

CString StatisticsPage::PickerText() {
  char text[kPickerTextSize] = {};
  m_date.GetWindowText(text, kPickerTextSize);
  return CString(text);
}

PiePairAreas PiePairAreasOf(int cw, int ch, int headingBottom) {
  const int top = headingBottom + kHeadingGap;
  const int divider = cw / 2;
  return PiePairAreas{RECT{0, top, divider, ch}, RECT{divider + 1, top, cw, ch}};
}

void WhitenCaption(JB_CStatic& label) { label.SetColors(kCaptionWhite, kCaptionWhite, RGB(0, 0, 0)); }

void DrawChartNote(Gdiplus::Graphics& g, const ChartNote& note) {
  Gdiplus::Font font(kNoteFace, kNotePoints, Gdiplus::FontStyleRegular);
  Gdiplus::SolidBrush brush{Gdiplus::Color(kNoteColor)};
  g.DrawString(note.text, -1, &font, At(note.x, note.y), &brush);
}

void DrawPiePair(CWnd& page, MyPic& picture, const PieItems& year, const PieItems& month,
                 const ChartNote* note) {
  CRect client;
  picture.GetClientRect(&client);
  const int cw = client.Width(), ch = client.Height();
  picture.CreateCanvas(cw, ch);
  if (picture.m_pCanvasDC && cw > 0 && ch > 0) {
    HDC dc = picture.m_pCanvasDC->GetSafeHdc();
    Gdiplus::Graphics g(dc);
    g.Clear(Gdiplus::Color(kCanvasWhite));
    Gdiplus::Pen divider{Gdiplus::Color(kDividerColor), 1};
    g.DrawLine(&divider, cw / 2, kDividerTop, cw / 2, ch - kDividerBottomGap);

    // Each pie takes its half less a margin, at most 1.5 times as wide as
    // high; a narrow page leaves no width (the pie then draws nothing).
    const int m = cw / 2 - kPieWidthCut;
    const int ph = static_cast<int>(std::min(m / kPieAspect, static_cast<double>(ch - kPieHeightCut)));
    Gdiplus::Font font(kHeadingFace, kHeadingPoints, Gdiplus::FontStyleRegular);
    const PiePairAreas areas = PiePairAreasOf(cw, ch, HeadingBottom(g, font));
    CPieChart pie;
    AddAll(pie, year);
    pie.Draw(dc, kPieMarginX, kPieTop, m, ph, kPieDepth, &areas.year);
    pie.RemoveAllItems();
    AddAll(pie, month);
    pie.Draw(dc, cw / 2 + kPieMarginX, kPieTop, m, ph, kPieDepth, &areas.month);

    Gdiplus::SolidBrush ink{Gdiplus::Color(kHeadingColor)};
    g.DrawString(kYearHeading, -1, &font, At(kHeadingMarginX, kHeadingTop), &ink);
    g.DrawString(kMonthHeading, -1, &font, At(cw / 2 + kHeadingMarginX, kHeadingTop), &ink);
    if (note) DrawChartNote(g, *note);
  }
  page.Invalidate(FALSE);
}
