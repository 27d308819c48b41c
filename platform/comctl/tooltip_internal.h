// The tooltip control's state, shared by its message handling (tools and
// records), its timing, and its layout and painting.
#pragma once

#include <string>
#include <vector>

#include "platform/comctl/tooltip.h"

namespace platform::tooltip {

// One tool: a window, or a rectangle of a window, with its text.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  std::u16string text;
  bool callback = false;
  UINT_PTR resId = 0;  // a string resource of hinst, when not zero
  LPARAM lParam = 0;
  bool unicodeNotify = true;  // the tool window's answer to WM_NOTIFYFORMAT

  // The window the mouse must be over.
  HWND Window() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : hwnd; }
};

enum TimerId : UINT_PTR { kShowTimer = 1, kPopTimer = 2, kLeaveTimer = 3 };

// One tooltip window.
struct Tip {
  HWND hwnd = nullptr;
  std::vector<Tool> tools;
  bool active = true;
  int delay[4] = {0, 0, 0, 0};  // indexed by TTDT_; 0 in [0] unused
  bool delaySet[4] = {false, false, false, false};
  COLORREF bk = CLR_DEFAULT, fg = CLR_DEFAULT;
  RECT margin{};
  int maxWidth = -1;
  std::u16string title;
  UINT_PTR titleIcon = TTI_NONE;
  HFONT font = nullptr;  // from WM_SETFONT; null: the status font
  HFONT ownFont = nullptr, boldFont = nullptr;

  int current = -1;     // the tool shown
  int pending = -1;     // the tool waiting for its delay
  int suppressed = -1;  // the tool shown and popped; not shown again before the mouse leaves it
  bool shown = false;
  bool tracking = false;
  POINT trackPos{};
  POINT lastMouse{};   // screen coordinates of the last relayed mouse message
  std::u16string shownText;
  bool stemBelow = false;  // balloon: stem at the bottom edge (tip above its point)
  POINT stemAt{};          // balloon: the stem's tip, in client coordinates

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  int Find(HWND w, UINT_PTR id) const;
  int Delay(int kind) const;
  COLORREF BkColor() const { return bk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : bk; }
  COLORREF TextColor() const { return fg == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : fg; }
  HFONT Font();
  HFONT TitleFont();
};

Tip* FromHwnd(HWND hwnd);

// Timing and showing (tooltip_show.cpp).
void OnRelay(Tip* t, const MSG* m);
void OnTimer(Tip* t, UINT_PTR id);
bool Show(Tip* t, int index, bool tracked);
void Pop(Tip* t);
void TrackActivate(Tip* t, int index, bool on);
void MoveTracked(Tip* t);
void ToolRemoved(Tip* t, int index);
// The text the tool shows now (asks the tool's window for callback tools).
std::u16string ToolText(Tip* t, int index);

// Layout and painting (tooltip_paint.cpp).
// The window size for `text` (and the title) in the current style.
SIZE WindowSizeFor(Tip* t, const std::u16string& text);
// Converts between a text rectangle and the window rectangle.
void AdjustRect(Tip* t, bool larger, RECT* rc);
void Paint(Tip* t, HDC dc);
// Sets the balloon's window region for the window's size and stem.
void ApplyShape(Tip* t, int cx, int cy);
// How far below the hot spot the cursor's visible part reaches.
int CursorDrop();

// Tool windows subclassed for TTF_SUBCLASS (tooltip_subclass.cpp).
void SubclassTool(HWND tip, HWND window);
void UnsubclassTool(HWND tip, HWND window);

}  // namespace platform::tooltip
