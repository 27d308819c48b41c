// Where the rebar's bands go: rows (a band with RBBS_BREAK starts one), the
// widths within a row (the last band takes what is left), row heights, the
// children inside their bands, the bar's own height, hit tests, and the
// user dragging a band's gripper to size it.
#include <algorithm>

#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/rebar_internal.h"

namespace platform::rebar {

namespace {

// Kept free at the right of a band's child. MinWidth, ChildRect and Maximize must all count it, or
// a band at its minimum would cut into the child.
constexpr int kRightMargin = 2;
constexpr int kChildEdge = 2;

// Measures with the bar's own font, which has to be selected into the DC for the call and taken
// out again before the DC is released.
int TextWidth(const Rebar* rb, const std::u16string& text) {
  if (text.empty()) return 0;
  HDC dc = GetDC(rb->hwnd);
  HGDIOBJ old = SelectObject(dc, rb->Font());
  SIZE sz{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &sz);
  SelectObject(dc, old);
  ReleaseDC(rb->hwnd, dc);
  return sz.cx;
}

// Gives 0 by 0 without an image list or with an index outside it, such as the default -1, so the
// callers add no room for an image.
SIZE ImageSize(const Rebar* rb, const Band& b) {
  int cx = 0, cy = 0;
  if (rb->images && b.image >= 0 && b.image < ImageList_GetImageCount(rb->images))
    ImageList_GetIconSize(rb->images, &cx, &cy);
  return SIZE{cx, cy};
}

int VisibleCount(const Rebar* rb) {
  return static_cast<int>(std::count_if(rb->bands.begin(), rb->bands.end(), [](const Band& b) { return b.Visible(); }));
}

}  // namespace

// RBBS_NOGRIPPER wins over RBBS_GRIPPERALWAYS. Otherwise a sizable band has a gripper only while
// more than one band is visible, so showing, hiding or deleting one band can change the header
// widths of the others.
bool Rebar::HasGripper(const Band& b) const {
  if (b.style & RBBS_NOGRIPPER) return false;
  if (b.style & RBBS_GRIPPERALWAYS) return true;
  return !(b.style & RBBS_FIXEDSIZE) && VisibleCount(this) > 1;
}

int Rebar::GripperWidth(const Band& b) const { return HasGripper(b) ? kLeftMargin + kGripper + kGripperGap : 0; }

// Adds up the gripper or left margin, the image and the title, each of the latter two with its
// gap. With a gripper, a 16 pixel image and a title of 40 this is 9 + 16 + 4 + 40 + 4 = 73. A
// width set by the owner replaces the whole sum.
int Rebar::HeaderWidth(const Band& b) const {
  if (b.headerSet) return static_cast<int>(b.cxHeader);
  int w = HasGripper(b) ? GripperWidth(b) : kLeftMargin;
  SIZE img = ImageSize(this, b);
  if (img.cx > 0) w += img.cx + kTextGap;
  if (!b.text.empty() && !(b.style & RBBS_HIDETITLE)) w += TextWidth(this, b.text) + kTextGap;
  return w;
}

int Rebar::MinWidth(const Band& b) const { return HeaderWidth(b) + static_cast<int>(b.cxMinChild) + kRightMargin; }

// Takes the tallest of child, title and image, adds the child edges, and returns at least 7 so
// that the gripper stays visible.
int Rebar::BandHeight(const Band& b) const {
  int child = static_cast<int>(b.cyMinChild);
  if ((b.style & RBBS_VARIABLEHEIGHT) && b.cyChild > b.cyMinChild) {
    // A cyMaxChild of 0 means no limit. With cyChild 30 and cyMaxChild 25 the child counts as 25.
    child = static_cast<int>(b.cyMaxChild > 0 ? std::min(b.cyChild, b.cyMaxChild) : b.cyChild);
  }
  int h = child;
  if (!b.text.empty() && !(b.style & RBBS_HIDETITLE)) h = std::max(h, cc::FontHeight(Font()) + 2);
  h = std::max(h, static_cast<int>(ImageSize(this, b).cy));
  if (b.style & RBBS_CHILDEDGE) h += 2 * kChildEdge;
  return std::max(h, kGripper + 4);
}

// The space right of the header, never of negative width. The child is centred vertically unless
// RBBS_TOPALIGN is set: in a band 30 high with edges, 26 remain, so a child of 20 starts 2 + 3 = 5
// below the band's top.
RECT Rebar::ChildRect(const Band& b) const {
  RECT rc = b.rc;
  rc.left += HeaderWidth(b);
  rc.right -= kRightMargin;
  if (rc.right < rc.left) rc.right = rc.left;
  int edge = (b.style & RBBS_CHILDEDGE) ? kChildEdge : 0;
  int avail = (b.rc.bottom - b.rc.top) - 2 * edge;
  int h = (b.style & RBBS_VARIABLEHEIGHT) ? avail : std::min(avail, static_cast<int>(b.cyMinChild));
  if (b.cyMinChild == 0 && !(b.style & RBBS_VARIABLEHEIGHT)) h = avail;
  rc.top = (b.style & RBBS_TOPALIGN) ? b.rc.top + edge : b.rc.top + edge + (avail - h) / 2;
  rc.bottom = rc.top + h;
  return rc;
}

// Runs in a fixed order: rows, heights, widths, children, then the window's own size. The flag
// stops re-entry, since moving windows and notifying the owner can lead back here.
void Rebar::Layout() {
  if (inLayout || !hwnd) return;
  inLayout = true;
  RECT client;
  GetClientRect(hwnd, &client);
  int width = client.right;
  HWND parent = GetParent(hwnd);
  DWORD style = Style();
  if (!(style & CCS_NOPARENTALIGN) && !(style & CCS_NORESIZE) && parent) {
    RECT pc;
    GetClientRect(parent, &pc);
    // The bar will be stretched to the parent's width at the end, so the bands are laid out for
    // that width and not for the present one.
    width = pc.right;
  }
  bool borders = (style & RBS_BANDBORDERS) != 0;

  // Rows: a band breaks to a new row when it asks to.
  std::vector<std::vector<int>> rows;
  for (int i = 0; i < Count(); ++i) {
    Band& b = bands[static_cast<size_t>(i)];
    b.row = -1;
    if (!b.Visible()) {
      // The empty rectangle and row -1 mark a hidden band for HitTest, GetBand and the drag code.
      b.rc = RECT{0, 0, 0, 0};
      continue;
    }
    if (rows.empty() || (b.style & RBBS_BREAK)) rows.emplace_back();
    rows.back().push_back(i);
  }
  // Row heights: each row its tallest band, or every row the tallest of all.
  std::vector<int> heights(rows.size(), 0);
  int tallest = 0;
  for (size_t r = 0; r < rows.size(); ++r)
    for (int i : rows[r]) {
      heights[r] = std::max(heights[r], BandHeight(bands[static_cast<size_t>(i)]));
      tallest = std::max(tallest, heights[r]);
    }
  if (!(style & RBS_VARHEIGHT))
    for (int& h : heights) h = tallest;

  int y = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::vector<int>& row = rows[r];
    int gaps = borders ? kBorder * static_cast<int>(row.size() - 1) : 0;
    int avail = std::max(0, width - gaps);
    std::vector<int> w(row.size());
    int sum = 0;
    for (size_t k = 0; k < row.size(); ++k) {
      const Band& b = bands[static_cast<size_t>(row[k])];
      // No band starts below its minimum, whatever length was asked for.
      w[k] = std::max(MinWidth(b), static_cast<int>(b.cx));
      sum += w[k];
    }
    if (sum < avail) {
      // Two bands asking for 100 each in 400 pixels with borders have 398 to share, so they get
      // 100 and 298.
      w.back() += avail - sum;  // the last band takes what is left
    } else {
      // Too wide: bands give way from the right, down to their minimum.
      int over = sum - avail;
      // Widths of 200, 150 and 150 with minimums of 100 in 400 pixels are 100 over: the third
      // gives 50, then the second 50. If all reach their minimum, the row runs past the right
      // edge.
      for (size_t k = row.size(); k-- > 0 && over > 0;) {
        int can = w[k] - MinWidth(bands[static_cast<size_t>(row[k])]);
        int take = std::min(can, over);
        w[k] -= take;
        over -= take;
      }
    }
    int x = 0;
    for (size_t k = 0; k < row.size(); ++k) {
      Band& b = bands[static_cast<size_t>(row[k])];
      b.row = static_cast<int>(r);
      b.rc = RECT{x, y, x + w[k], y + heights[r]};
      x += w[k] + (borders ? kBorder : 0);
    }
    y += heights[r] + ((borders && r + 1 < rows.size()) ? kBorder : 0);
  }
  int height = y;
  rowHeights = heights;

  // The children follow their bands; the owner may adjust each one.
  for (int i = 0; i < Count(); ++i) {
    Band& b = bands[static_cast<size_t>(i)];
    if (!b.child || !IsWindow(b.child)) continue;
    if (!b.Visible()) {
      ShowWindow(b.child, SW_HIDE);
      continue;
    }
    NMREBARCHILDSIZE nm{};
    nm.uBand = static_cast<UINT>(i);
    nm.wID = b.id;
    nm.rcChild = ChildRect(b);
    nm.rcBand = b.rc;
    // The owner may change rcChild in place, and the changed rectangle is the one used below. The
    // flag is still set, so a message it sends back cannot start a second layout.
    Notify(RBN_CHILDSIZE, &nm.hdr);
    if (!Valid(i) || bands[static_cast<size_t>(i)].child != b.child) continue;
    RECT now;
    GetWindowRect(b.child, &now);
    // Screen coordinates become client coordinates, so that the comparison with rcChild holds and
    // an unmoved child is not repositioned.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&now), 2);
    if (!EqualRect(&now, &nm.rcChild))
      SetWindowPos(b.child, nullptr, nm.rcChild.left, nm.rcChild.top, nm.rcChild.right - nm.rcChild.left,
                   nm.rcChild.bottom - nm.rcChild.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!IsWindowVisible(b.child)) ShowWindow(b.child, SW_SHOWNA);
  }

  // The bar fits itself to its bands.
  int old = barHeight;
  barHeight = height;
  if (!(style & CCS_NORESIZE)) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&wr), 2);
    // The height of the borders around the client area, which the window needs on top of the
    // bands' height.
    int frameH = (wr.bottom - wr.top) - client.bottom;
    int x0 = wr.left, y0 = wr.top, cx = wr.right - wr.left, cy = height + frameH;
    if (!(style & CCS_NOPARENTALIGN) && parent) {
      RECT pc;
      GetClientRect(parent, &pc);
      x0 = 0;
      cx = pc.right;
      // CCS_BOTTOM consists of several bits, one of them CCS_NOMOVEY, so the full value is
      // compared. A simple bit test would also match a bar that only keeps its vertical position.
      if ((style & CCS_BOTTOM) == CCS_BOTTOM) {
        y0 = pc.bottom - cy;
      } else if (!(style & CCS_NOMOVEY)) {
        y0 = 0;
      }
    }
    if (x0 != wr.left || y0 != wr.top || cx != wr.right - wr.left || cy != wr.bottom - wr.top)
      SetWindowPos(hwnd, nullptr, x0, y0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Cleared before the notifications below, so an owner that answers them by changing the bar gets
  // a working layout.
  inLayout = false;
  if (old != barHeight) {
    NMHDR nm{};
    Notify(RBN_HEIGHTCHANGE, &nm);
  }
  if (style & RBS_AUTOSIZE) {
    RECT now;
    GetClientRect(hwnd, &now);
    if (now.bottom != client.bottom || now.right != client.right) {
      NMRBAUTOSIZE nm{};
      nm.fChanged = old != barHeight;
      nm.rcTarget = client;
      nm.rcActual = RECT{0, 0, now.right, barHeight};
      Notify(RBN_AUTOSIZE, &nm.hdr);
    }
  }
}

// The gripper is tested before the header because it lies inside it. Hidden bands are skipped, and
// the band index is -1 when nothing is hit.
UINT Rebar::HitTest(POINT pt, int* band) const {
  *band = -1;
  for (int i = 0; i < Count(); ++i) {
    const Band& b = bands[static_cast<size_t>(i)];
    if (!b.Visible() || !PtInRect(&b.rc, pt)) continue;
    *band = i;
    if (HasGripper(b) && pt.x < b.rc.left + GripperWidth(b)) return RBHT_GRABBER;
    if (pt.x < b.rc.left + HeaderWidth(b)) return RBHT_CAPTION;
    return RBHT_CLIENT;
  }
  return RBHT_NOWHERE;
}

// Shrinks the other bands of the row to their minimum and gives this one the rest. In 400 pixels
// with borders and one other band at 80, that is 318; with the ideal limit, a header of 40 and
// cxIdeal 100, it is min(318, 142) = 142. A hidden band is left as it is.
void Rebar::Maximize(int index, bool ideal) {
  Band& b = bands[static_cast<size_t>(index)];
  int row = b.row;
  if (row < 0) return;
  RECT client;
  GetClientRect(hwnd, &client);
  int others = 0, count = 0;
  for (Band& o : bands) {
    if (o.row != row || &o == &b) continue;
    // The request itself is lowered, so later layouts keep the others small too.
    o.cx = static_cast<UINT>(MinWidth(o));
    others += MinWidth(o);
    ++count;
  }
  int borders = (Style() & RBS_BANDBORDERS) ? kBorder * count : 0;
  int most = std::max(MinWidth(b), static_cast<int>(client.right) - others - borders);
  if (ideal && b.cxIdeal > 0) most = std::min(most, HeaderWidth(b) + static_cast<int>(b.cxIdeal) + kRightMargin);
  b.cx = static_cast<UINT>(std::max(most, MinWidth(b)));
  Layout();
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Sets the request to the minimum and hands the freed room to the nearest visible band before it,
// if that is in the same row. From 150 to 80 frees 70, so a neighbour of 200 asks for 270. Without
// that, Layout would give the spare room to the last band of the row.
void Rebar::Minimize(int index) {
  Band& b = bands[static_cast<size_t>(index)];
  int freed = (b.rc.right - b.rc.left) - MinWidth(b);
  b.cx = static_cast<UINT>(MinWidth(b));
  // The room goes to the band before it in the row, if any.
  for (int i = index - 1; i >= 0 && freed > 0; --i) {
    Band& o = bands[static_cast<size_t>(i)];
    if (!o.Visible()) continue;
    if (o.row == b.row) o.cx = static_cast<UINT>(o.rc.right - o.rc.left + freed);
    break;
  }
  Layout();
  InvalidateRect(hwnd, nullptr, TRUE);
}

bool Rebar::BeginDrag(int index, POINT pt) {
  if (NotifyBand(RBN_BEGINDRAG, index)) return false;  // the owner refused
  // The owner may have removed bands while being asked, so the index is checked before any drag
  // state is set.
  if (!Valid(index)) return false;
  dragBand = index;
  dragStart = pt;
  dragMoved = false;
  dragWidths.clear();
  // DragMove computes from these starting widths and the total distance, not step by step, so
  // moving the pointer back restores the old sizes.
  for (const Band& b : bands) dragWidths.push_back(static_cast<UINT>(std::max(0, static_cast<int>(b.rc.right - b.rc.left))));
  SetCapture(hwnd);
  return true;
}

void Rebar::DragMove(POINT pt) {
  if (!Valid(dragBand)) return;
  int dx = pt.x - dragStart.x;
  if (dx != 0) dragMoved = true;
  Band& b = bands[static_cast<size_t>(dragBand)];
  // Dragging a band's gripper moves its left edge: the band before it in the
  // row grows or shrinks, and the dragged band gives or takes the room.
  int prev = -1;
  for (int i = dragBand - 1; i >= 0; --i) {
    if (!bands[static_cast<size_t>(i)].Visible()) continue;
    if (bands[static_cast<size_t>(i)].row == b.row) prev = i;
    break;
  }
  // The first band of a row has nothing to its left to trade room with, so dragging its gripper
  // changes no width.
  if (prev < 0 || static_cast<size_t>(dragBand) >= dragWidths.size()) return;
  Band& p = bands[static_cast<size_t>(prev)];
  int pw = static_cast<int>(dragWidths[static_cast<size_t>(prev)]);
  int bw = static_cast<int>(dragWidths[static_cast<size_t>(dragBand)]);
  // Keeps both bands at or above their minimum. With widths 200 and 150, minimums of 80 and dx
  // 100, the limit is 200 + 150 - 80 = 270, so the bands become 270 and 80. The inner max keeps
  // the upper bound from falling below the lower one, which std::clamp requires.
  int newP = std::clamp(pw + dx, MinWidth(p), std::max(MinWidth(p), pw + bw - MinWidth(b)));
  p.cx = static_cast<UINT>(newP);
  b.cx = static_cast<UINT>(std::max(MinWidth(b), bw - (newP - pw)));
  Layout();
  InvalidateRect(hwnd, nullptr, TRUE);
  // Paints at once, so the bands follow the pointer instead of waiting for the queue to empty.
  UpdateWindow(hwnd);
}

void Rebar::EndDrag() {
  int index = dragBand;
  // Reset before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED, whose handler
  // would otherwise call EndDrag again and notify the owner twice.
  dragBand = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
  NotifyBand(RBN_ENDDRAG, index);
  // A plain click on the gripper also begins and ends a drag, but changes no layout and so sends
  // no RBN_LAYOUTCHANGED.
  if (dragMoved) {
    NMHDR nm{};
    Notify(RBN_LAYOUTCHANGED, &nm);
  }
}

}  // namespace platform::rebar
