// Drawing the edit engine's visible lines: runs of text between tabs and
// selection edges, the selection in the highlight colours, password
// characters in place of the text.
#include "platform/controls/edit_core.h"

namespace platform::edit {

namespace {

// Characters above 0xFFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives
// 0xD83D and then 0xDE00.
void AppendChar(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

}  // namespace

// Each visible line is cut into runs that share one selection state. x advances by the same tab
// and Advance arithmetic as the layout, so the drawn text meets the positions that PosToPoint
// answers. The font is selected before SaveDC, so RestoreDC undoes the clipping and background
// mode and the last SelectObject puts the caller's font back.
void EditCore::DrawText(HDC hdc, bool showSelection) {
  HGDIOBJ oldFont = SelectObject(hdc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
  int saved = SaveDC(hdc);
  IntersectClipRect(hdc, format_.left, format_.top, format_.right, format_.bottom);
  COLORREF fg = GetTextColor(hdc);
  SetBkMode(hdc, TRANSPARENT);
  int sa = SelMin(), sb = SelMax();
  bool sel = showSelection && sa != sb;
  HBRUSH hilite = GetSysColorBrush(COLOR_HIGHLIGHT);
  COLORREF hiliteText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  bool password = (style_ & ES_PASSWORD) != 0;
  const std::vector<Line> lines = Lines();
  // The index is inclusive, so one line beyond the fully visible ones is drawn and the clip cuts
  // it at the rectangle's edge.
  int last = std::min(static_cast<int>(lines.size()) - 1, topLine_ + VisibleLines());
  for (int i = topLine_; i <= last; ++i) {
    const Line& l = lines[i];
    int y = format_.top + (i - topLine_) * lineHeight_;
    int left = LineLeft(i);
    int x = 0;
    int p = l.start;
    while (p < l.end) {
      bool inSel = sel && p >= sa && p < sb;
      int runX = x;
      std::u16string run;
      int q = p;
      while (q < l.end) {
        if ((sel && q >= sa && q < sb) != inSel) break;
        char32_t c = CharAt(q);
        if (c == '\t' && !password) {
          if (q == p) {
            // A tab stands alone in its run: only its highlight is drawn.
            int tab = std::max(1, aveChar_ * 8);
            // With aveChar_ 8 the stops are 64 pixels apart, so a tab at x 70 ends at 128.
            x = (x / tab + 1) * tab;
            q = NextChar(q);
          }
          break;
        }
        // One mark stands for one character, and Advance measures that same mark.
        AppendChar(run, password ? password_ : c);
        x += Advance(c);
        q = NextChar(q);
      }
      if (inSel) {
        RECT r{left + runX, y, left + x, y + lineHeight_};
        FillRect(hdc, &r, hilite);
        SetTextColor(hdc, hiliteText);
      } else {
        SetTextColor(hdc, fg);
      }
      if (!run.empty()) TextOutW(hdc, left + runX, y, run.c_str(), static_cast<int>(run.size()));
      p = q;
    }
  }
  SetTextColor(hdc, fg);
  RestoreDC(hdc, saved);
  SelectObject(hdc, oldFont);
}

}  // namespace platform::edit
