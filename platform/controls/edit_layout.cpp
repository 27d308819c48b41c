// The edit engine's geometry: the font and its metrics, margins and the
// format rectangle, lines with word wrap, positions to points and back, and
// scrolling that keeps the caret in view.
#include <algorithm>

#include "platform/controls/edit_core.h"
#include "platform/user/scroll.h"

namespace platform::edit {

namespace {

// Used only for line breaking: from 0x80 up, a character allows a break on both sides.
bool IsDoubleWidth(char32_t c) { return c >= 0x80; }

// Pixels between the top edge of the client area and the first line's top.
constexpr int kTopInset = 1;

}  // namespace

// The memory DC must exist before SetFont, which measures in it; it also serves a host without a
// window. Passing false for redraw avoids the virtual Invalidate while the object is still being
// built.
EditCore::EditCore(HWND hwnd, bool ansi, DWORD style) : hwnd_(hwnd), ansi_(ansi), style_(style) {
  mdc_ = CreateCompatibleDC(nullptr);
  SetFont(nullptr, false);
}

EditCore::~EditCore() {
  if (mdc_) {
    // A font must not be selected in a DC when its owner deletes it, so the DC's first font goes
    // back in. font_ itself stays the caller's.
    if (oldFont_) SelectObject(mdc_, oldFont_);
    DeleteDC(mdc_);
  }
}

// SendMessageW returns after the parent has handled the code, so the parent's handler may call
// back into the control in the meantime.
void EditCore::Notify(WORD code) {
  if (!hwnd_) return;
  HWND parent = GetParent(hwnd_);
  if (!parent) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), reinterpret_cast<LPARAM>(hwnd_));
}

void EditCore::SetStyle(DWORD s) {
  // The XOR leaves the bits that differ, and a change in one of these four makes the lines and
  // cached widths stale.
  bool relayout = (s ^ style_) & (ES_PASSWORD | ES_AUTOHSCROLL | ES_CENTER | ES_RIGHT);
  style_ = s;
  if (relayout) {
    advances_.clear();
    layoutDirty_ = true;
  }
}

void EditCore::SetPasswordChar(WCHAR c) {
  if (c) {
    password_ = c;
    style_ |= ES_PASSWORD;
  } else {
    style_ &= ~static_cast<DWORD>(ES_PASSWORD);
  }
  layoutDirty_ = true;
  Invalidate();
}

// The order matters: the metrics need the font selected, and the margins need the new aveChar_.
// SetMargins goes on to RecomputeFormat, which marks the layout stale, and it also drops a format
// rectangle the caller had set.
void EditCore::SetFont(HFONT font, bool redraw) {
  font_ = font;
  HGDIOBJ f = font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT);
  HGDIOBJ old = SelectObject(mdc_, f);
  // Kept from the first call only, for the destructor.
  if (!oldFont_) oldFont_ = old;
  TEXTMETRICW tm{};
  GetTextMetricsW(mdc_, &tm);
  lineHeight_ = std::max<int>(1, tm.tmHeight);
  aveChar_ = std::max<int>(1, tm.tmAveCharWidth);
  advances_.clear();
  SetMargins(EC_LEFTMARGIN | EC_RIGHTMARGIN, EC_USEFONTINFO, EC_USEFONTINFO);
  if (redraw) Invalidate();
}

void EditCore::SetMargins(UINT which, int left, int right) {
  // The font-derived margin: a third of the average character width.
  int fromFont = aveChar_ / 3;
  if (which & EC_LEFTMARGIN) leftMargin_ = left == EC_USEFONTINFO ? fromFont : left;
  if (which & EC_RIGHTMARGIN) rightMargin_ = right == EC_USEFONTINFO ? fromFont : right;
  formatSet_ = false;
  RecomputeFormat();
}

void EditCore::SetClientRect(const RECT& rc) {
  // A change of size drops the caller's format rectangle; a mere move keeps it.
  bool sized = rc.right - rc.left != client_.right - client_.left || rc.bottom - rc.top != client_.bottom - client_.top;
  client_ = rc;
  if (sized) formatSet_ = false;
  RecomputeFormat();
}

void EditCore::InsetMultiLineText() {
  insetMultiLine_ = true;
  RecomputeFormat();
}

// Derives the format rectangle from the client area unless the caller has set one. In a
// single-line box 20 high with lineHeight_ 16, the top moves to 1 and the bottom to 17; at a
// height of 17 there is no room, so it runs from 0 to 16. Margins wider than the box give an empty
// rectangle, not an inverted one.
void EditCore::RecomputeFormat() {
  if (formatSet_) return;
  RECT f = client_;
  f.left += leftMargin_;
  f.right -= rightMargin_;
  // The text starts a pixel below the top edge when there is room for it,
  // so that neither it nor its selection touches the border: one line at
  // the top of a single-line box, the first of a multi-line one's.
  if ((!Multi() || insetMultiLine_) && f.bottom - f.top > lineHeight_ + kTopInset) f.top += kTopInset;
  if (!Multi()) f.bottom = f.top + lineHeight_;
  if (f.right < f.left) f.right = f.left;
  if (f.bottom < f.top) f.bottom = f.top;
  format_ = f;
  layoutDirty_ = true;
}

void EditCore::SetFormatRect(const RECT* rc, bool redraw) {
  if (!rc) {
    formatSet_ = false;
    RecomputeFormat();
  } else {
    format_ = *rc;
    if (format_.right < format_.left) format_.right = format_.left;
    if (format_.bottom < format_.top) format_.bottom = format_.top;
    formatSet_ = true;
  }
  // The wrap width comes from this rectangle, so the lines must be rebuilt before the caret's line
  // is looked up.
  layoutDirty_ = true;
  ScrollCaretIntoView();
  if (redraw) Invalidate();
  UpdateCaret();
}

// Widths are cached by the character actually drawn, so in password mode all text shares one
// entry. The cache holds for one font, which is why SetFont clears it.
int EditCore::Advance(char32_t c) {
  if (style_ & ES_PASSWORD) c = password_;
  auto it = advances_.find(c);
  if (it != advances_.end()) return it->second;
  char16_t u[2];
  int n = 1;
  if (c >= 0x10000) {
    u[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    u[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    n = 2;
  } else {
    u[0] = static_cast<char16_t>(c);
  }
  SIZE sz{};
  GetTextExtentPoint32W(mdc_, u, n, &sz);
  advances_[c] = sz.cx;
  return sz.cx;
}

namespace {
// Tab stops every eight average characters.
int StepX(EditCore& e, int x, char32_t c) {
  if (c == '\t' && !(e.Style() & ES_PASSWORD)) {
    int tab = std::max(1, e.AveCharWidth() * 8);
    // A position already on a stop moves to the next one: with stops 56 apart, 55 goes to 56 and
    // 56 to 112.
    return (x / tab + 1) * tab;
  }
  return x + e.Advance(c);
}
}  // namespace

// Layout is done on demand: changes just set layoutDirty_. The reference shows new contents after
// the next relayout, so callers that need a line for longer copy it.
const std::vector<Line>& EditCore::Lines() {
  if (layoutDirty_) Relayout();
  return lines_;
}

// Leaves at least one line, even for empty text, and other methods index on that basis. A trailing
// break opens an empty last line: "ab\r\n" gives {0,2,4} and {4,4,4}.
void EditCore::Relayout() {
  layoutDirty_ = false;
  lines_.clear();
  int n = Length();
  if (!Multi()) {
    lines_.push_back({0, n, n});
    return;
  }
  // Zero stands for no wrapping, so a real width is kept at 1 or more.
  wrapWidth_ = (style_ & ES_AUTOHSCROLL) ? 0 : std::max(1, static_cast<int>(format_.right - format_.left));
  int p = 0;
  for (;;) {
    size_t q = text_.find(u"\r\n", static_cast<size_t>(p));
    int end = q == std::u16string::npos ? n : static_cast<int>(q);
    int next = q == std::u16string::npos ? n : static_cast<int>(q) + 2;
    LayoutParagraph(p, end, next);
    if (q == std::u16string::npos) break;
    p = next;
  }
}

// Wraps greedily at the last allowed break. With a width of 40 and 8-pixel characters, "ab cdef"
// overflows at "e"; the break after the blank ends the first line at 3, and "cdef" makes the
// second.
void EditCore::LayoutParagraph(int a, int b, int next) {
  if (wrapWidth_ <= 0 || a == b) {
    lines_.push_back({a, b, next});
    return;
  }
  int lineStart = a, x = 0, lastBreak = -1;
  int p = a;
  while (p < b) {
    char32_t c = CharAt(p);
    int nx = StepX(*this, x, c);
    bool blank = c == ' ' || c == '\t';
    // Blanks may hang past the edge without wrapping. Requiring p > lineStart keeps at least one
    // character on a line, so the loop advances however narrow the box is.
    if (!blank && nx > wrapWidth_ && p > lineStart) {
      int brk = lastBreak > lineStart ? lastBreak : p;
      lines_.push_back({lineStart, brk, brk});
      lineStart = brk;
      lastBreak = -1;
      x = 0;
      // The carried-over characters are measured again from x 0, since a tab's width depends on
      // where it starts.
      for (int q = brk; q < p; q = NextChar(q)) x = StepX(*this, x, CharAt(q));
      continue;
    }
    // A line may break after blanks and on either side of a double-byte
    // character.
    if (IsDoubleWidth(c) && p > lineStart) lastBreak = p;
    x = nx;
    p = NextChar(p);
    if (blank || IsDoubleWidth(c)) lastBreak = p;
  }
  lines_.push_back({lineStart, b, next});
}

int EditCore::LineFromPos(int pos) {
  const auto& ls = Lines();
  pos = std::clamp(pos, 0, Length());
  auto it = std::upper_bound(ls.begin(), ls.end(), pos, [](int v, const Line& l) { return v < l.start; });
  int i = static_cast<int>(it - ls.begin()) - 1;
  return std::max(0, i);
}

int EditCore::XInLine(int line, int pos) {
  const auto& ls = Lines();
  if (line < 0 || line >= static_cast<int>(ls.size())) return 0;
  const Line l = ls[line];
  pos = std::clamp(pos, l.start, l.end);
  int x = 0;
  for (int p = l.start; p < pos; p = NextChar(p)) x = StepX(*this, x, CharAt(p));
  return x;
}

int EditCore::LineWidth(int line) {
  const auto& ls = Lines();
  if (line < 0 || line >= static_cast<int>(ls.size())) return 0;
  return XInLine(line, ls[line].end);
}

int EditCore::MaxLineWidth() {
  int w = 0;
  for (int i = 0; i < LineCount(); ++i) w = std::max(w, LineWidth(i));
  return w;
}

int EditCore::LineLeft(int line) {
  int fw = format_.right - format_.left;
  int offset = 0;
  if (style_ & (ES_CENTER | ES_RIGHT)) {
    int w = LineWidth(line);
    // With fw 100 and a line of 60, right alignment gives 39, so a caret at the line's end sits at
    // 99, the last pixel inside; centring gives 20. Wider lines start at the left edge.
    if (w < fw) offset = (style_ & ES_RIGHT) ? fw - w - 1 : (fw - w) / 2;
  }
  return format_.left + offset - xOffset_;
}

POINT EditCore::PosToPoint(int pos) {
  int line = LineFromPos(pos);
  return POINT{LineLeft(line) + XInLine(line, pos), format_.top + (line - topLine_) * lineHeight_};
}

int EditCore::PosFromPoint(POINT pt, int* lineOut) {
  const auto& ls = Lines();
  // Above the rectangle the division is arranged to round away from it: with a line height of 16,
  // 1 to 16 pixels above is one line up and 17 is two.
  int line = topLine_ + (pt.y >= format_.top ? (pt.y - format_.top) / lineHeight_ : -1 - (format_.top - pt.y - 1) / lineHeight_);
  line = std::clamp(line, 0, static_cast<int>(ls.size()) - 1);
  if (lineOut) *lineOut = line;
  const Line l = ls[line];
  int x = pt.x - LineLeft(line);
  int cur = 0;
  for (int p = l.start; p < l.end; p = NextChar(p)) {
    int nx = StepX(*this, cur, CharAt(p));
    // The middle of a character decides: for one from 8 to 16, x 11 answers its start and 12 goes
    // on to the next.
    if (x < (cur + nx + 1) / 2) return p;
    cur = nx;
  }
  // Past the end of a wrapped line the caret stays before the wrap.
  return l.end;
}

int EditCore::VisibleLines() const { return std::max(1, static_cast<int>((format_.bottom - format_.top) / lineHeight_)); }

bool EditCore::ScrollCaretIntoView() {
  int top = topLine_, xo = xOffset_;
  int line = LineFromPos(caret_);
  if (Multi()) {
    int vis = VisibleLines();
    if (line < top) top = line;
    if (line >= top + vis) top = line - vis + 1;
    top = std::clamp(top, 0, std::max(0, LineCount() - 1));
  }
  bool hscroll = (style_ & ES_AUTOHSCROLL) != 0;
  if (hscroll) {
    int fw = std::max(1, static_cast<int>(format_.right - format_.left));
    // LineLeft includes the current scroll offset, so it is added back to get a position
    // independent of scrolling.
    int base = LineLeft(line) + xOffset_ - format_.left;
    int cx = base + XInLine(line, caret_);
    // Going left, a quarter of the width is shown before the caret; going right, the caret lands
    // on the last pixel: cx 250 with fw 100 gives 151.
    if (cx < xo) xo = std::max(0, cx - fw / 4);
    if (cx > xo + fw - 1) xo = cx - fw + 1;
    // After a deletion this pulls the text back, so no more than the caret's pixel stays empty at
    // the right.
    if (!Multi()) xo = std::min(xo, std::max(0, base + LineWidth(0) + 1 - fw));
    xo = std::max(0, xo);
  } else {
    xo = 0;
  }
  return ScrollTo(top, xo);
}

bool EditCore::ScrollTo(int top, int xo) {
  top = std::clamp(top, 0, std::max(0, LineCount() - 1));
  xo = std::max(0, xo);
  if (top == topLine_ && xo == xOffset_) return false;
  bool vert = top != topLine_, horz = xo != xOffset_;
  topLine_ = top;
  xOffset_ = xo;
  (void)vert;
  (void)horz;
  Invalidate();
  UpdateScrollBars();
  UpdateCaret();
  return true;
}

// Lays the candidate out in place of the real text, then swaps the text back. The layout is marked
// stale both times, the second so that the candidate's lines are not used for the restored text.
bool EditCore::FitsWithoutScrolling(const std::u16string& candidate) {
  std::u16string saved;
  saved.swap(text_);
  text_ = candidate;
  layoutDirty_ = true;
  bool fits;
  if (Multi()) {
    fits = LineCount() <= VisibleLines();
  } else {
    fits = LineWidth(0) <= format_.right - format_.left;
  }
  text_.swap(saved);
  layoutDirty_ = true;
  return fits;
}

// The parent gets EN_UPDATE before the repaint and EN_CHANGE after it; UpdateWindow between them
// paints at once instead of waiting for the message loop.
void EditCore::Changed(bool notify) {
  layoutDirty_ = true;
  ScrollCaretIntoView();
  if (notify) Notify(EN_UPDATE);
  Invalidate();
  UpdateScrollBars();
  UpdateCaret();
  if (hwnd_) UpdateWindow(hwnd_);
  if (notify) Notify(EN_CHANGE);
}

void EditCore::Invalidate() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void EditCore::UpdateCaret() {
  // The caret is shared by the thread's windows, so moving it without the focus could displace
  // another window's.
  if (!hwnd_ || !focused_) return;
  POINT p = PosToPoint(caret_);
  SetCaretPos(p.x, p.y);
}

void EditCore::UpdateScrollBars() {
  if (!hwnd_) return;
  DWORD ws = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
  if (ws & WS_VSCROLL) {
    // The range ends at the last line's index and the page is the visible line count, so 10 lines
    // in a view of 10 leave nothing to scroll.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, LineCount() - 1),
                  static_cast<UINT>(VisibleLines()), topLine_, 0};
    if (!Multi()) si.nMax = 0;
    SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
  }
  if (ws & WS_HSCROLL) {
    int fw = std::max(1, static_cast<int>(format_.right - format_.left));
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, MaxLineWidth()),
                  static_cast<UINT>(fw), xOffset_, 0};
    SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
  }
}

}  // namespace platform::edit
