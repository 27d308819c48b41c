/*
 * Draws a bar along the bottom edge of the screen and routes mouse input to its icons and window
 * buttons. One heap-held object is registered as screen overlay, screen observer and icon
 * listener. Almost nothing positional is stored: painting, hit testing and rectangle queries each
 * compute the layout afresh from the current icons and windows, so they agree. The tip, balloon,
 * clock text and last press are kept as state under one mutex, which is released before the window
 * manager or the icon store is called. A periodic tick drives whatever depends on time.
 */
#include "platform/user/taskbar.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/syscolor.h"
#include "platform/gdi/userdraw.h"
#include "platform/kernel/clock.h"
#include "platform/user/notifyicon.h"
#include "platform/user/notifyicon_store.h"
#include "platform/user/user.h"
// After user.h: the port's provider methods share names with its A/W macros.
#include "platform/user/display_port.h"

namespace platform::display {
namespace {

constexpr int kIconSize = 16;
constexpr int kIconStep = 20;    // an icon and the gap to the next one
constexpr int kTrayPadding = 4;  // inside the notification area's sunken box
// Largest distance in pixels, on each axis, between two presses that still count as a double
// click.
constexpr int kDoubleClickSlop = 4;
constexpr int kButtonWidth = 160;

// Inverted rectangles count as empty too, not just those of zero size.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// Right and bottom edges are exclusive, so touching rectangles never both claim a point and an
// all-zero rectangle contains none.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
// Empty inputs are skipped rather than merged. Otherwise an absent tip at {0,0,0,0} joined with a
// strip at {0,738,1024,768} would stretch the result to the whole screen.
RECT Union(const RECT& a, const RECT& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// The strip's font: the system's 9-point face at 96 DPI.
HFONT StripFont() {
  // Created once and shared by all callers, so it must not be deleted after use. The negative
  // height asks for character height: 9 points * 96 / 72 = 12 pixels.
  static HFONT f = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"宋体");
  return f;
}
HFONT BoldFont() {
  static HFONT f = CreateFontW(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"宋体");
  return f;
}

// Measures on a temporary memory DC, so it needs no paint in progress. The old font goes back
// before the DC is deleted, because the shared font must not stay selected in it. The result is a
// single line's extent; wrapping is up to the caller.
SIZE TextSize(const std::u16string& s, HFONT font) {
  SIZE sz{0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &sz);
  SelectObject(dc, old);
  DeleteDC(dc);
  return sz;
}

std::u16string ClockText() {
  SYSTEMTIME st{};
  platform::UnitsToSystemTime(platform::LocalNow(), &st);
  char buf[16];
  // Hours have no leading zero but minutes do: five past nine gives 9:05.
  std::snprintf(buf, sizeof(buf), "%u:%02u", static_cast<unsigned>(st.wHour), static_cast<unsigned>(st.wMinute));
  return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

// A window with a button on the strip: shown, unowned, not a tool window
// (or marked as an application window).
bool HasButton(HWND h) {
  if (!IsWindowVisible(h)) return false;
  LONG ex = GetWindowLongA(h, GWL_EXSTYLE);
  // This style wins over the other two tests, so an owned window or a tool window that carries it
  // still gets a button.
  if (ex & WS_EX_APPWINDOW) return true;
  return !(ex & WS_EX_TOOLWINDOW) && !GetWindow(h, GW_OWNER);
}

std::vector<HWND> ButtonWindows() {
  std::vector<HWND> all;
  // The callback captures nothing, as a plain function pointer is needed, so the vector travels
  // through the LPARAM. Filtering waits until the enumeration has finished.
  EnumWindows(
      [](HWND h, LPARAM lp) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  std::vector<HWND> out;
  for (HWND h : all) {
    if (HasButton(h)) out.push_back(h);
  }
  return out;
}

// The overlay itself. Its public methods take lock_ themselves, directly or through helpers, so
// none of them may be called with it held.
class Taskbar : public ScreenOverlay, public ScreenObserver {
 public:
  // No button data needs updating here: the repaint computes the layout again and picks up the new
  // set of windows.
  void OnTopLevelWindowsChanged() override { Repaint(Strip()); }

  // The tip and balloon lie above the strip, so the overlay's area grows while either is shown.
  // Strip() locks too and therefore runs before the guard is taken.
  RECT Bounds() override {
    RECT strip = Strip();
    std::lock_guard<std::mutex> g(lock_);
    return Union(Union(strip, tipRect_), balloonRect_);
  }
  void Paint(HDC dc, const RECT& dirty) override;
  void OnMouse(UINT msg, POINT pt) override;

  void Install();
  void Remove();
  bool Installed() {
    std::lock_guard<std::mutex> g(lock_);
    return installed_;
  }
  // The window manager is never called with lock_ held: it calls the
  // overlay back under its own lock.
  RECT Strip() {
    if (!Installed()) return RECT{0, 0, 0, 0};
    SIZE s = ScreenSize();
    return RECT{0, s.cy - kTaskbarHeight, s.cx, s.cy};
  }
  RECT IconCell(HWND hwnd, UINT id);
  RECT ButtonOf(HWND hwnd) {
    // The loop's range is a member of the returned temporary, which keeps the whole Layout alive
    // until the loop ends.
    for (auto& [h, r] : ComputeLayout().buttons) {
      if (h == hwnd) return r;
    }
    return RECT{0, 0, 0, 0};
  }
  void Tick();
  std::u16string Tip() {
    std::lock_guard<std::mutex> g(lock_);
    return tip_;
  }
  void IconsChanged();

 private:
  // A snapshot in screen coordinates. Icon entries are held by value, so a pointer to one is good
  // only as long as its Layout. Everything stays empty when there is no strip.
  struct Layout {
    RECT strip{0, 0, 0, 0};
    RECT tray{0, 0, 0, 0};
    RECT clock{0, 0, 0, 0};
    std::vector<std::pair<NotifyIconEntry, RECT>> icons;
    std::vector<std::pair<HWND, RECT>> buttons;
  };
  Layout ComputeLayout();
  void Repaint(const RECT& r) {
    if (!Empty(r)) InvalidateScreen(r);
  }
  void SetTip(const std::u16string& text, HWND hwnd, UINT id, POINT pt);
  void UpdateBalloon();
  void Send(const NotifyIconEntry& e, UINT notification);

  // Guards the installed flag, the button order, and the clock, tip, balloon and press state. It
  // is not recursive: Strip(), Installed() and ComputeLayout() lock it as well, and calling them
  // under a guard would deadlock.
  std::mutex lock_;
  bool installed_ = false;
  int observerId_ = 0;
  // Windows in the order their buttons first appeared, so buttons keep
  // their places when the z-order changes.
  std::vector<HWND> buttonOrder_;
  std::u16string clock_;
  // The hovered icon and its tip.
  HWND tipHwnd_ = nullptr;
  UINT tipId_ = 0;
  std::u16string tip_;
  RECT tipRect_{0, 0, 0, 0};
  // The balloon shown now.
  HWND balloonHwnd_ = nullptr;
  UINT balloonId_ = 0;
  // Identifies the balloon being shown; 0 means none.
  uint64_t balloonSerial_ = 0;
  // The TickNow() value from which the balloon counts as expired.
  uint64_t balloonEnd_ = 0;
  RECT balloonRect_{0, 0, 0, 0};
  std::u16string balloonTitle_, balloonText_;
  // The last left press, for double clicks.
  HWND pressHwnd_ = nullptr;
  UINT pressId_ = 0;
  uint64_t pressTick_ = 0;
  POINT pressPt_{0, 0};
  // True while the stored press may still become the first half of a double click.
  bool pressValid_ = false;
};

Taskbar& TheTaskbar() {
  // Never destroyed, so the object stays usable while other static objects are torn down at exit.
  static Taskbar* t = new Taskbar;
  return *t;
}

// Works from right to left: the tray takes the width its icons and clock need, and the buttons
// share what remains. It also updates buttonOrder_, so even a plain rectangle query can fix a new
// window's place.
Taskbar::Layout Taskbar::ComputeLayout() {
  Layout l;
  l.strip = Strip();
  if (Empty(l.strip)) return l;
  std::vector<NotifyIconEntry> icons = NotifyIcons();
  icons.erase(std::remove_if(icons.begin(), icons.end(), [](const NotifyIconEntry& e) { return e.hidden; }),
              icons.end());
  // Measured from a fixed text, not the current time, so the icons do not shift when 9:59 becomes
  // 10:00.
  int clockWidth = TextSize(u"00:00", StripFont()).cx + 2 * kTrayPadding + 4;
  int iconsWidth = static_cast<int>(icons.size()) * kIconStep;
  // With the strip's right edge at 1024, two icons and a clock width of 42, the tray starts at
  // 1024 - 2 - (4 + 40 + 42) = 936. The icons then start at 940 and 960, and the clock at 980.
  l.tray = RECT{l.strip.right - 2 - (kTrayPadding + iconsWidth + clockWidth), l.strip.top + 4, l.strip.right - 2,
                l.strip.bottom - 2};
  int x = l.tray.left + kTrayPadding;
  int y = l.strip.top + (kTaskbarHeight - kIconSize) / 2 + 1;
  for (const NotifyIconEntry& e : icons) {
    l.icons.emplace_back(e, RECT{x, y, x + kIconSize, y + kIconSize});
    x += kIconStep;
  }
  l.clock = RECT{l.tray.right - clockWidth, l.tray.top, l.tray.right, l.tray.bottom};

  // Gathered before the lock is taken, since this calls into the window manager.
  std::vector<HWND> windows = ButtonWindows();
  std::vector<HWND> ordered;
  {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<HWND> kept;
    // Keeps the survivors in their old order. A window that was closed or hidden loses its place
    // and joins at the end if it returns.
    for (HWND h : buttonOrder_) {
      if (std::find(windows.begin(), windows.end(), h) != windows.end()) kept.push_back(h);
    }
    // Windows new to the strip join at its end, the bottom of the z-order
    // (the older ones) first.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (std::find(kept.begin(), kept.end(), *it) == kept.end()) kept.push_back(*it);
    }
    buttonOrder_ = kept;
    ordered = kept;
  }
  int left = l.strip.left + 2, right = l.tray.left - 4;
  // With 40 pixels or less left there are no buttons at all, which also keeps the division below
  // away from a zero count.
  if (!ordered.empty() && right - left > 40) {
    int n = static_cast<int>(ordered.size());
    // Buttons shrink evenly once they no longer fit: 5 windows in 900 pixels get the full 160
    // each, 8 windows in 1000 pixels get 125. Two pixels of each share form the gap to the next
    // button.
    int w = std::min(kButtonWidth, (right - left) / n);
    for (int i = 0; i < n; ++i) {
      int x = left + i * w;
      l.buttons.emplace_back(ordered[i], RECT{x, l.strip.top + 4, x + w - 2, l.strip.bottom - 2});
    }
  }
  return l;
}

void Taskbar::Install() {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (installed_) return;
    // Set before the registrations and the repaint, because Strip() is empty and IconsChanged()
    // does nothing while the flag is false. A second call returns above and registers nothing
    // twice.
    installed_ = true;
    clock_ = ClockText();
  }
  SetNotifyIconsListener([this] { IconsChanged(); });
  observerId_ = AddScreenObserver(this);
  SetWorkAreaReservation(0, 0, 0, kTaskbarHeight);
  SetScreenOverlay(this);
  Repaint(Strip());
}

void Taskbar::Remove() {
  // Taken while still installed: once the flag is cleared the strip is empty, and the area to
  // redraw would be lost.
  RECT old = Bounds();
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!installed_) return;
    installed_ = false;
    tip_.clear();
    tipRect_ = balloonRect_ = RECT{0, 0, 0, 0};
  }
  SetScreenOverlay(nullptr);
  RemoveScreenObserver(observerId_);
  SetNotifyIconsListener(nullptr);
  SetWorkAreaReservation(0, 0, 0, 0);
  // Comes last, after the overlay is unregistered, so the redraw of the old area no longer
  // includes it.
  Repaint(old);
}

void Taskbar::IconsChanged() {
  if (!Installed()) return;
  // Goes first so that the bounds repainted next already include a new balloon.
  UpdateBalloon();
  Repaint(Bounds());
}

RECT Taskbar::IconCell(HWND hwnd, UINT id) {
  Layout l = ComputeLayout();
  for (auto& [e, r] : l.icons) {
    if (e.hwnd == hwnd && e.id == id) return r;
  }
  return RECT{0, 0, 0, 0};
}

// Draws back to front: strip, tray, icons, buttons, clock, then tip and balloon on top. The whole
// overlay is drawn whatever part is dirty.
void Taskbar::Paint(HDC dc, const RECT& dirty) {
  (void)dirty;
  // The taskbar stands for the shell's window: a replacement a program
  // puts into the function table (a skin's colours) does not reach it.
  namespace sys = platform::original;
  Layout l = ComputeLayout();
  if (Empty(l.strip)) return;
  RECT r = l.strip;
  sys::FillRect(dc, &r, sys::GetSysColorBrush(COLOR_BTNFACE));
  RECT line{r.left, r.top + 1, r.right, r.top + 2};
  sys::FillRect(dc, &line, sys::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  RECT tray = l.tray;
  sys::DrawEdge(dc, &tray, BDR_SUNKENOUTER, BF_RECT);

  for (auto& [e, cell] : l.icons) {
    if (!(e.icon && DrawIconEx(dc, cell.left, cell.top, e.icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL))) {
      // No icon to draw: a plain placeholder keeps the cell clickable and seen.
      RECT box = cell;
      sys::DrawEdge(dc, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
  }

  std::u16string clock;
  RECT tip, balloon;
  std::u16string tipText, title, text;
  {
    // Copies the shared state so that the drawing below runs without the lock.
    std::lock_guard<std::mutex> g(lock_);
    clock = clock_;
    tip = tipRect_;
    tipText = tip_;
    balloon = balloonRect_;
    title = balloonTitle_;
    text = balloonText_;
  }
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, sys::GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ oldFont = SelectObject(dc, StripFont());

  HWND foreground = GetForegroundWindow();
  for (auto& [h, rect] : l.buttons) {
    RECT b = rect;
    // A minimised window is drawn raised even if it is still the foreground one, matching OnMouse,
    // where a click on it restores it.
    bool active = h == foreground && !IsIconic(h);
    sys::DrawEdge(dc, &b, active ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
    WCHAR title[256] = {};
    int n = InternalGetWindowText(h, title, 256);
    RECT t = rect;
    InflateRect(&t, -6, 0);
    // Moves the caption with the sunken edge, giving a pressed look.
    if (active) OffsetRect(&t, 1, 1);
    SelectObject(dc, active ? BoldFont() : StripFont());
    // A negative length would make DrawTextW look for a terminator, so it is clamped to 0.
    DrawTextW(dc, title, std::max(n, 0), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  SelectObject(dc, StripFont());
  RECT clockRect = l.clock;
  DrawTextW(dc, clock.c_str(), static_cast<int>(clock.size()), &clockRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

  auto box = [&](RECT b) {
    sys::FillRect(dc, &b, sys::GetSysColorBrush(COLOR_INFOBK));
    HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &b, frame);
    DeleteObject(frame);
  };
  SetTextColor(dc, sys::GetSysColor(COLOR_INFOTEXT));
  if (!Empty(tip)) {
    box(tip);
    RECT t = tip;
    InflateRect(&t, -3, -2);
    DrawTextW(dc, tipText.c_str(), static_cast<int>(tipText.size()), &t, DT_LEFT | DT_TOP | DT_SINGLELINE);
  }
  if (!Empty(balloon)) {
    box(balloon);
    RECT t = balloon;
    InflateRect(&t, -6, -4);
    if (!title.empty()) {
      SelectObject(dc, BoldFont());
      DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &t, DT_LEFT | DT_TOP | DT_SINGLELINE);
      // Title height plus 4 is the same amount UpdateBalloon adds to the balloon's height, and the
      // insets of 6 and 4 match its 12 and 8. Change them together or the text will be cut off.
      t.top += TextSize(title, BoldFont()).cy + 4;
      SelectObject(dc, StripFont());
    }
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_LEFT | DT_TOP | DT_WORDBREAK);
  }
  // The DC belongs to the caller, so its font, colour and background mode are put back.
  SelectObject(dc, oldFont);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

// Sets or, with empty text, hides the tip. Measuring and placing happen between two short locks
// because they call the window manager.
void Taskbar::SetTip(const std::u16string& text, HWND hwnd, UINT id, POINT pt) {
  RECT old, now{0, 0, 0, 0};
  {
    std::lock_guard<std::mutex> g(lock_);
    // Further moves over the same icon end here, so the tip stays where it first appeared and
    // nothing is repainted.
    if (tipHwnd_ == hwnd && tipId_ == id && tip_ == text) return;
    old = tipRect_;
    tipHwnd_ = hwnd;
    tipId_ = id;
    tip_ = text;
  }
  if (!text.empty()) {
    SIZE sz = TextSize(text, StripFont());
    SIZE screen = ScreenSize();
    RECT strip = Strip();
    int w = sz.cx + 8, h = sz.cy + 6;
    // Shifted left to fit, but never past the left edge: for a cursor at 1000, a width of 100 and
    // a screen of 1024, x is 924.
    int x = std::max(0, std::min<int>(pt.x, screen.cx - w));
    now = RECT{x, strip.top - h - 2, x + w, strip.top - 2};
  }
  {
    std::lock_guard<std::mutex> g(lock_);
    tipRect_ = now;
  }
  // Covers both places, so the old tip is erased as the new one is drawn.
  Repaint(Union(old, now));
}

// Uses the classic callback layout: icon id in wParam, mouse message or notification code in
// lParam. It posts, so a slow program does not hold up the taskbar.
void Taskbar::Send(const NotifyIconEntry& e, UINT notification) {
  if (!e.callback || !e.hwnd) return;
  PostMessageW(e.hwnd, e.callback, static_cast<WPARAM>(e.id), static_cast<LPARAM>(notification));
}

void Taskbar::UpdateBalloon() {
  // The first icon with a balloon shows it; a new balloon replaces the old.
  std::vector<NotifyIconEntry> icons = NotifyIcons();
  // Points into the local vector, which must stay unchanged until the end of the method.
  const NotifyIconEntry* show = nullptr;
  for (const NotifyIconEntry& e : icons) {
    if (e.balloonSerial && !e.hidden) {
      show = &e;
      break;
    }
  }
  RECT old, now{0, 0, 0, 0};
  bool shownNew = false;
  {
    std::lock_guard<std::mutex> g(lock_);
    old = balloonRect_;
    // Icon changes that leave the balloon alone stop here, so its timeout is not restarted and its
    // program is not notified twice.
    if (show && show->balloonSerial == balloonSerial_) return;
    if (!show && !balloonSerial_) return;
    balloonSerial_ = show ? show->balloonSerial : 0;
    balloonHwnd_ = show ? show->hwnd : nullptr;
    balloonId_ = show ? show->id : 0;
    balloonTitle_ = show ? show->infoTitle : std::u16string();
    balloonText_ = show ? show->info : std::u16string();
    balloonEnd_ = show ? platform::TickNow() + show->timeoutMs : 0;
    shownNew = show != nullptr;
  }
  if (show) {
    SIZE title = TextSize(show->infoTitle, BoldFont());
    SIZE text = TextSize(show->info, StripFont());
    int w = std::min<int>(std::max(title.cx, text.cx) + 12, 320);
    // Estimates the wrapped lines by rounding up: text 500 wide gives w = 320 with 308 usable, and
    // (500 + 307) / 308 = 2 lines. An empty text still counts as one.
    int lines = std::max<int>(1, (text.cx + w - 13) / std::max(1, w - 12));
    int h = (show->infoTitle.empty() ? 0 : title.cy + 4) + lines * text.cy + 8;
    SIZE screen = ScreenSize();
    RECT strip = Strip();
    RECT cell = IconCell(show->hwnd, show->id);
    // Centred on the icon's left edge, then kept within the screen.
    int x = std::max(0, std::min<int>(cell.left - w / 2, screen.cx - w));
    now = RECT{x, strip.top - h - 4, x + w, strip.top - 4};
  }
  {
    std::lock_guard<std::mutex> g(lock_);
    balloonRect_ = now;
  }
  // Sent only to icons that asked for this version's behaviour, and after the lock is released.
  if (shownNew && show->version >= NOTIFYICON_VERSION) Send(*show, NIN_BALLOONSHOW);
  Repaint(Union(old, now));
}

// Tries targets in a fixed order: balloon, icon, window button. At most one of them handles the
// message.
void Taskbar::OnMouse(UINT msg, POINT pt) {
  RECT balloon;
  HWND balloonHwnd;
  UINT balloonId;
  {
    std::lock_guard<std::mutex> g(lock_);
    balloon = balloonRect_;
    balloonHwnd = balloonHwnd_;
    balloonId = balloonId_;
  }
  // The balloon takes every mouse message inside it, but only a left release acts: it notifies the
  // program and dismisses the balloon.
  if (Inside(balloon, pt)) {
    if (msg == WM_LBUTTONUP) {
      for (const NotifyIconEntry& e : NotifyIcons()) {
        if (e.hwnd == balloonHwnd && e.id == balloonId && e.version >= NOTIFYICON_VERSION) {
          Send(e, NIN_BALLOONUSERCLICK);
        }
      }
      ClearNotifyBalloon(balloonHwnd, balloonId);
    }
    return;
  }
  Layout l = ComputeLayout();
  // Points into l, which therefore has to live to the end of the method. The 4-pixel gaps between
  // icons hit nothing.
  const NotifyIconEntry* hit = nullptr;
  for (auto& [e, cell] : l.icons) {
    if (Inside(cell, pt)) hit = &e;
  }
  if (!hit && msg == WM_LBUTTONUP) {
    for (auto& [h, rect] : l.buttons) {
      if (!Inside(rect, pt)) continue;
      // As on the platform: the active window's button minimises it, any
      // other button brings its window back to the front.
      if (h == GetForegroundWindow() && !IsIconic(h)) {
        ShowWindowAsync(h, SW_MINIMIZE);
      } else {
        // Restoring comes before activation; a window that is merely behind others skips it.
        if (IsIconic(h)) ShowWindowAsync(h, SW_RESTORE);
        SetForegroundWindow(h);
      }
      Repaint(Strip());
    }
  }
  if (!hit) {
    SetTip(u"", nullptr, 0, pt);
    if (msg == WM_LBUTTONDOWN) {
      std::lock_guard<std::mutex> g(lock_);
      // A press elsewhere breaks the pair, so icon, desktop strip, icon is not a double click.
      pressValid_ = false;
    }
    return;
  }
  if (hit->hwnd && !IsWindow(hit->hwnd)) {
    // Its program is gone: the icon goes at the first touch, as the shell does.
    SetTip(u"", nullptr, 0, pt);
    DropDeadNotifyIcons();
    return;
  }
  // Hovering shows the icon's tip; a press or release hides it, so the
  // menu or window a click opens is not covered by it.
  SetTip(msg == WM_MOUSEMOVE ? hit->tip : std::u16string(), hit->hwnd, hit->id, pt);
  UINT notification = msg;
  if (msg == WM_LBUTTONDOWN) {
    uint64_t now = platform::TickNow();
    UINT dblTime = GetDoubleClickTime();
    std::lock_guard<std::mutex> g(lock_);
    // All conditions must hold: same icon, within the system's double-click time, and at most 4
    // pixels apart on each axis. After a press at x = 100, one at 104 qualifies and one at 105
    // does not.
    bool dbl = pressValid_ && pressHwnd_ == hit->hwnd && pressId_ == hit->id && now - pressTick_ <= dblTime && std::abs(pt.x - pressPt_.x) <= kDoubleClickSlop &&
               std::abs(pt.y - pressPt_.y) <= kDoubleClickSlop;
    if (dbl) {
      notification = WM_LBUTTONDBLCLK;
      // Forgotten so that a third quick press starts a new pair instead of making a second double
      // click.
      pressValid_ = false;
    } else {
      pressValid_ = true;
      pressHwnd_ = hit->hwnd;
      pressId_ = hit->id;
      pressTick_ = now;
      pressPt_ = pt;
    }
  } else if (msg == WM_LBUTTONDBLCLK) {
    std::lock_guard<std::mutex> g(lock_);
    pressValid_ = false;
  }
  switch (notification) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      Send(*hit, notification);
      break;
    // Other messages, such as the wheel, are not forwarded to the icon's program.
    default:
      return;
  }
  // The newer notifications follow the raw button message and do not replace it, so the program
  // receives both, in this order.
  if (hit->version >= NOTIFYICON_VERSION) {
    if (notification == WM_LBUTTONUP) Send(*hit, NIN_SELECT);
    if (notification == WM_RBUTTONUP) Send(*hit, WM_CONTEXTMENU);
  }
}

// Relies on being called regularly: the clock, the leaving cursor and the balloon's timeout are
// noticed only here.
void Taskbar::Tick() {
  if (!Installed()) return;
  std::u16string now = ClockText();
  bool clockChanged;
  {
    std::lock_guard<std::mutex> g(lock_);
    clockChanged = now != clock_;
    clock_ = now;
  }
  if (clockChanged) Repaint(ComputeLayout().clock);

  // The tip goes when the cursor has left its icon.
  HWND tipHwnd;
  UINT tipId;
  bool tipShown;
  {
    std::lock_guard<std::mutex> g(lock_);
    tipHwnd = tipHwnd_;
    tipId = tipId_;
    tipShown = !tip_.empty();
  }
  if (tipShown) {
    POINT pt{0, 0};
    GetCursorPos(&pt);
    // An icon that has vanished or been hidden yields an empty cell, which contains no point, so
    // its tip goes as well.
    if (!Inside(IconCell(tipHwnd, tipId), pt)) SetTip(u"", nullptr, 0, pt);
  }

  // A balloon whose time is up.
  HWND bh = nullptr;
  UINT bid = 0;
  bool expired = false;
  {
    std::lock_guard<std::mutex> g(lock_);
    // Only the identity is copied under the lock; the notification and the clearing follow once it
    // is free.
    if (balloonSerial_ && platform::TickNow() >= balloonEnd_) {
      expired = true;
      bh = balloonHwnd_;
      bid = balloonId_;
    }
  }
  if (expired) {
    // The program hears of the timeout before the balloon is cleared.
    for (const NotifyIconEntry& e : NotifyIcons()) {
      if (e.hwnd == bh && e.id == bid && e.version >= NOTIFYICON_VERSION) Send(e, NIN_BALLOONTIMEOUT);
    }
    ClearNotifyBalloon(bh, bid);
  }
  // Runs on each tick, so icons of ended programs disappear without the mouse touching them.
  DropDeadNotifyIcons();
}

}  // namespace

void InstallTaskbar() { TheTaskbar().Install(); }
void RemoveTaskbar() { TheTaskbar().Remove(); }
bool TaskbarInstalled() { return TheTaskbar().Installed(); }
RECT TaskbarRect() { return TheTaskbar().Strip(); }
RECT NotifyIconRect(HWND hwnd, UINT id) { return TheTaskbar().IconCell(hwnd, id); }
void TaskbarTick() { TheTaskbar().Tick(); }
std::u16string TaskbarTipText() { return TheTaskbar().Tip(); }
RECT TaskbarButtonRect(HWND hwnd) { return TheTaskbar().ButtonOf(hwnd); }

}  // namespace platform::display
