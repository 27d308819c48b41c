// The rebar's state, shared by its message handling, layout, dragging and
// painting.
#pragma once

#include <string>
#include <vector>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/rebar.h"

namespace platform::rebar {

// Metrics the layout and the painting share, so that where a drag starts and
// what is drawn cannot disagree.
constexpr int kLeftMargin = 2;  // before a band's gripper (or header)
constexpr int kGripper = 3;     // the raised gripper's width
constexpr int kGripperGap = 4;  // after the gripper
constexpr int kTextGap = 4;     // after the image and after the title
constexpr int kBorder = 2;      // RBS_BANDBORDERS: between bands and between rows

struct Band {
  UINT style = 0;
  COLORREF fore = CLR_DEFAULT, back = CLR_DEFAULT;
  std::u16string text;
  int image = -1;
  HWND child = nullptr;
  UINT cxMinChild = 0, cyMinChild = 0;
  UINT cx = 0;  // the length asked for, header included
  HBITMAP bitmap = nullptr;
  UINT id = 0;
  UINT cyChild = 0, cyMaxChild = 0, cyIntegral = 0;
  UINT cxIdeal = 0;
  LPARAM lParam = 0;
  UINT cxHeader = 0;
  bool headerSet = false;

  // Laid out.
  RECT rc{};
  int row = -1;

  bool Visible() const { return !(style & RBBS_HIDDEN); }
};

struct Rebar : cc::CommonState {
  HWND hwnd = nullptr;
  std::vector<Band> bands;
  HIMAGELIST images = nullptr;
  COLORREF bk = CLR_DEFAULT, fg = CLR_DEFAULT;
  HWND tooltip = nullptr;
  bool ownTooltip = false;
  std::vector<int> rowHeights;
  int barHeight = 0;
  bool inLayout = false;

  // Dragging a band by its gripper.
  int dragBand = -1;
  POINT dragStart{};
  bool dragMoved = false;
  std::vector<UINT> dragWidths;  // each band's laid-out width when the drag began

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  int Count() const { return static_cast<int>(bands.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  COLORREF BkColor() const { return bk == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : bk; }
  COLORREF TextColor() const { return fg == CLR_DEFAULT ? GetSysColor(COLOR_BTNTEXT) : fg; }
  HFONT Font() const { return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

  // Layout (rebar_layout.cpp).
  bool HasGripper(const Band& b) const;
  int GripperWidth(const Band& b) const;
  int HeaderWidth(const Band& b) const;
  int MinWidth(const Band& b) const;
  int BandHeight(const Band& b) const;
  // Lays the bands out for the window's width, places the children and,
  // unless CCS_NORESIZE, fits the window to the bands. Sends
  // RBN_HEIGHTCHANGE when the bar's height changed.
  void Layout();
  RECT ChildRect(const Band& b) const;
  UINT HitTest(POINT pt, int* band) const;
  void Maximize(int index, bool ideal);
  void Minimize(int index);

  // Dragging (rebar_layout.cpp).
  bool BeginDrag(int index, POINT pt);
  void DragMove(POINT pt);
  void EndDrag();

  LRESULT Notify(UINT code, NMHDR* nm);
  LRESULT NotifyBand(UINT code, int index);

  // Painting (rebar_paint.cpp).
  void Paint(HDC dc);
};

Rebar* FromHwnd(HWND hwnd);

}  // namespace platform::rebar
