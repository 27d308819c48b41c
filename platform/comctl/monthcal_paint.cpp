// Painting the month calendar in the classic look: a title band per month
// with the arrow buttons on the outer ones, the weekday heads, the day
// grid (neighbouring months' days greyed, the selection filled, today
// circled, bold days), and the today line.
#include <algorithm>
#include <cstdio>

#include "platform/comctl/datetime_days.h"
#include "platform/comctl/monthcal_internal.h"

namespace platform::monthcal {

namespace {

// Redraws the whole control from back to front: the background, then for each month its body,
// title, arrows, weekday heads and days, and last the today line. Positions come from the layout
// methods that hit testing also uses, so what is drawn and what can be clicked stay together. The
// helpers put back the objects they select and delete those they create, and Paint returns to its
// normal font after each bold piece, which later drawing depends on.
void Fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// DT_NOPREFIX keeps an ampersand in locale text from turning into an underline.
void Text(HDC dc, const std::u16string& s, RECT r, UINT fmt) {
  DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r, fmt | DT_SINGLELINE | DT_NOPREFIX);
}

std::u16string Num(int v) {
  // Sixteen bytes hold the longest 32-bit int, 11 characters with its sign, and the terminator.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  std::u16string out;
  for (const char* p = buf; *p; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
}

// The null brush leaves the inside unpainted, so a number drawn earlier stays visible. The pen is
// deselected before it is deleted, because GDI does not delete an object that is still selected.
void Circle(HDC dc, const RECT& r) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ op = SelectObject(dc, pen);
  HGDIOBJ ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(pen);
}

}  // namespace

void MonthCal::Paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd, &client);
  Fill(dc, client, colors[MCSC_BACKGROUND]);
  HFONT normal = font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HGDIOBJ oldFont = SelectObject(dc, normal);
  // Text must not paint its own background, or it would cover the selection fill behind it.
  SetBkMode(dc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const SYSTEMTIME today = Today();
  const int shown = Shown();

  for (int i = 0; i < shown; ++i) {
    const int mi = firstMonth + i;
    RECT m = MonthRect(i);
    RECT body{m.left, m.top + lay.titleH, m.right, m.bottom};
    Fill(dc, body, colors[MCSC_MONTHBK]);

    // Title band.
    RECT t = TitleRect(i);
    Fill(dc, t, colors[MCSC_TITLEBK]);
    // Selected before TitleParts, which measures with the DC's current font.
    SelectObject(dc, boldFont);
    SetTextColor(dc, colors[MCSC_TITLETEXT]);
    RECT yr, mr, tr;
    std::u16string title;
    TitleParts(dc, i, &yr, &mr, &title, &tr);
    Text(dc, title, tr, DT_LEFT | DT_VCENTER);
    SelectObject(dc, normal);
    if (yearSpin && i == spinMonth) {
      RECT sp = YearSpinRect();
      // The click handler splits the spin at the same middle, so the halves must match.
      int mid = (sp.top + sp.bottom) / 2;
      RECT up{sp.left, sp.top, sp.right, mid}, down{sp.left, mid, sp.right, sp.bottom};
      DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP);
      DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN);
    }
    if (i == 0) {
      RECT b = PrevButton();
      UINT st = DFCS_SCROLLLEFT;
      if (track == Track::Prev && pressedInside) st |= DFCS_PUSHED;
      // The arrow is greyed when the first month shown is already at the limit and a scroll could
      // not move.
      if (firstMonth <= FirstAllowedMonth() || !enabled) st |= DFCS_INACTIVE;
      DrawFrameControl(dc, &b, DFC_SCROLL, st);
    }
    // With a single column this is also month 0, and both arrows share one band.
    if (i == lay.cols - 1) {
      RECT b = NextButton();
      UINT st = DFCS_SCROLLRIGHT;
      if (track == Track::Next && pressedInside) st |= DFCS_PUSHED;
      if (firstMonth >= LastAllowedFirstMonth() || !enabled) st |= DFCS_INACTIVE;
      DrawFrameControl(dc, &b, DFC_SCROLL, st);
    }

    // Weekday heads, with a rule under them.
    RECT c0 = CellRect(i, 0, 0);
    SetTextColor(dc, colors[MCSC_TITLEBK]);
    for (int col = 0; col < 7; ++col) {
      RECT r{c0.left + col * lay.cellW, c0.top - lay.namesH, c0.left + (col + 1) * lay.cellW, c0.top - 3};
      // Names are counted from Monday, so with firstDay 6 column 0 shows name 6, Sunday, and
      // column 1 wraps to 0, Monday.
      Text(dc, NarrowDayName((firstDay + col) % 7), r, DT_CENTER | DT_VCENTER);
    }
    RECT rule{c0.left - lay.weekW, c0.top - 2, c0.left + 7 * lay.cellW, c0.top - 1};
    Fill(dc, rule, colors[MCSC_TRAILINGTEXT]);
    if (lay.weekW > 0) {
      RECT vr{c0.left - 2, c0.top, c0.left - 1, c0.top + 6 * lay.cellH};
      Fill(dc, vr, colors[MCSC_TRAILINGTEXT]);
      for (int row = 0; row < 6; ++row) {
        RECT r{c0.left - lay.weekW, c0.top + row * lay.cellH, c0.left - 2, c0.top + (row + 1) * lay.cellH};
        // The date in column 0 stands for the whole row, as WeekNumber expects the first day of a
        // week.
        Text(dc, Num(WeekNumber(CellDate(i, row, 0))), r, DT_CENTER | DT_VCENTER);
      }
    }

    // The days.
    for (int row = 0; row < 6; ++row) {
      for (int col = 0; col < 7; ++col) {
        SYSTEMTIME d = CellDate(i, row, col);
        int dmi = dtcal::MonthIndex(d.wYear, d.wMonth);
        bool own = dmi == mi;
        // Neighbouring days are drawn only before the first month and after the last. With three
        // months shown, the middle one leaves those cells blank, so no date appears twice.
        if (!own && !((dmi < mi && i == 0) || (dmi > mi && i == shown - 1))) continue;
        RECT r = CellRect(i, row, col);
        // Both ends are included. A greyed neighbour day is not filled even when its date is
        // selected.
        bool selected = own && dtcal::CompareDate(d, selStart) >= 0 && dtcal::CompareDate(d, selEnd) <= 0;
        COLORREF fg = (own && InRange(d) && enabled) ? colors[MCSC_TEXT] : colors[MCSC_TRAILINGTEXT];
        if (selected) {
          RECT s = r;
          InflateRect(&s, -1, 0);
          Fill(dc, s, colors[MCSC_TITLEBK]);
          // The number takes the month's background colour to stand out against the fill.
          fg = colors[MCSC_MONTHBK];
          if (hasFocus && !Multi()) DrawFocusRect(dc, &s);
        }
        SetTextColor(dc, fg);
        bool bold = own && IsBold(d);
        if (bold) SelectObject(dc, boldFont);
        Text(dc, Num(d.wDay), r, DT_CENTER | DT_VCENTER);
        // Back to the normal font, or the following days would be bold too.
        if (bold) SelectObject(dc, normal);
        // Drawn after the fill and the number, so the circle stays on top of both.
        if (own && !(style & MCS_NOTODAYCIRCLE) && dtcal::CompareDate(d, today) == 0) {
          RECT c = r;
          InflateRect(&c, 0, 1);
          Circle(dc, c);
        }
      }
    }
  }

  // The today line.
  if (!(style & MCS_NOTODAY)) {
    RECT tr = TodayRect();
    int x = tr.left;
    if (!(style & MCS_NOTODAYCIRCLE)) {
      RECT c{x + 2, tr.top + 2, x + lay.cellW - 2, tr.bottom - 2};
      Circle(dc, c);
      // The text moves right by the circle's cell and a gap of 4, the same room MinSize reserves.
      x += lay.cellW + 4;
    }
    SelectObject(dc, boldFont);
    SetTextColor(dc, enabled ? colors[MCSC_TEXT] : colors[MCSC_TRAILINGTEXT]);
    RECT r{x, tr.top, tr.right, tr.bottom};
    Text(dc, TodayLineText(today), r, DT_LEFT | DT_VCENTER);
  }
  SelectObject(dc, oldFont);
}

}  // namespace platform::monthcal
