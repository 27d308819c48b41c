// A test window holding a grid with three columns (100, 100 and 80 pixels)
// in a client area of 300 x 200 pixels with rows 22 pixels high: 8 rows
// fit. The parent records what the grid passes on to it. Timers run on the
// fake clock; input is injected as a user gives it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/control_list_view_internal.h"
#include "platform/display/inject.h"
#include "platform/kernel/clock.h"
#include "platform/user/display_port.h"

namespace grid_test {

constexpr int kClientWidth = 300;
constexpr int kClientHeight = 200;
constexpr int kRowHeight = 22;
constexpr int kVisibleRows = (kClientHeight - 1 - 19) / kRowHeight;  // 8
constexpr UINT kGridId = 77;
constexpr int kParentX = 100, kParentY = 100;
constexpr int kGridX = 10, kGridY = 10;  // in the parent's client area
constexpr int kColumnWidths[3] = {100, 100, 80};
constexpr int kRowsRight = 100 + 100 + 80 - 1;  // the rows end before x = 279
// Long enough after a click that the next one is never taken for a double
// click.
constexpr int kClickSettleMs = 1000;

// A pixel of dark text, smoothed at its edges.
inline bool IsInk(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 160; }

struct ParentMessage {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

inline std::vector<ParentMessage>& ParentLog() {
  static std::vector<ParentMessage> log;
  return log;
}

inline HFONT& ParentFont() {
  static HFONT font = nullptr;
  return font;
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
      ParentLog().push_back({msg, wParam, lParam});
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(ParentFont());
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// A button that counts the objects alive, to see the grid delete them.
class CountedButton : public CButton {
 public:
  CountedButton() { ++Live(); }
  ~CountedButton() override { --Live(); }
  static int& Live() {
    static int live = 0;
    return live;
  }
};

class GridTest : public testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = &ParentProc;
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      wc.lpszClassName = "GridTestParent";
      return RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    SYSTEMTIME st{2009, 3, 6, 14, 10, 0, 0, 0};
    platform::FakeClock::Enable(st);
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus_, &in, nullptr), Gdiplus::Ok);
    ParentLog().clear();
    ParentFont() = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    parent_ = CreateWindowExA(0, "GridTestParent", "表格测试", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kParentX, kParentY,
                              480, 320, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    parentWnd_.Attach(parent_);
    SetForegroundWindow(parent_);
    SetFocus(parent_);
    MakeGrid(true);
    Pump();
  }

  void TearDown() override {
    ReleaseKeys();
    grid_.reset();
    parentWnd_.Detach();
    DestroyWindow(parent_);
    Pump();
    DeleteObject(ParentFont());
    ParentFont() = nullptr;
    Gdiplus::GdiplusShutdown(gdiplus_);
    platform::FakeClock::Disable();
  }

  // A new grid (the old one goes) with the three columns; the client area is
// kClientWidth wide and `clientHeight` high.
  void MakeGrid(bool rubberBand, int clientHeight = kClientHeight) {
    grid_.reset();
    grid_ = std::make_unique<ControlListView>();
    const CRect rect(kGridX, kGridY, kGridX + kClientWidth + GetSystemMetrics(SM_CXVSCROLL), kGridY + clientHeight);
    ASSERT_TRUE(grid_->Create(rect, &parentWnd_, kGridId, kRowHeight, rubberBand));
    grid_->InsertColumn(0, "产品", kColumnWidths[0]);
    grid_->InsertColumn(1, "状态", kColumnWidths[1]);
    grid_->InsertColumn(2, "操作", kColumnWidths[2]);
  }

  void AddTextRows(int count) {
    for (int i = 0; i < count; ++i) {
      CStringW text;
      text.Format(u"行%d", grid_->GetRowCount());
      grid_->InsertRow(grid_->GetRowCount(), text);
    }
    grid_->UpdateLayout();
    Pump();
  }

  // A combo box or button made as the owner makes them, handed to a cell.
  CComboBox* AddCombo(int row, int column, int height) {
    auto* combo = new CComboBox;
    EXPECT_TRUE(combo->Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 10, 10), grid_.get(),
                              static_cast<UINT>(grid_->GetNextControlId())));
    for (const char* item : {"未到", "已到", "已取"}) combo->AddString(item);
    grid_->SetCellControl(row, column, combo, height);
    return combo;
  }
  CountedButton* AddButton(int row, int column, int height = 0) {
    auto* button = new CountedButton;
    EXPECT_TRUE(button->Create("选择", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 10, 10), grid_.get(),
                               static_cast<UINT>(grid_->GetNextControlId())));
    grid_->SetCellControl(row, column, button, height);
    return button;
  }

  static void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  // One period of the band's timer.
  static void Tick() {
    platform::FakeClock::Advance(control_list_view::kBandTimerPeriod);
    Pump();
  }
  static void Settle() {
    platform::FakeClock::Advance(kClickSettleMs);
    Pump();
  }

  CPoint ScreenOf(CPoint client) const {
    grid_->ClientToScreen(&client);
    return client;
  }
  // A point in column 0 of a row on screen (rows counted from the top row).
  CPoint RowPoint(int row, int x = 50) const {
    return CPoint(x, 19 + (row - grid_->GetTopRow()) * kRowHeight + kRowHeight / 2);
  }

  void MoveTo(CPoint client) {
    const CPoint s = ScreenOf(client);
    platform::display::MoveMouseTo(s.x, s.y);
    Pump();
  }
  void Button(CPoint client, bool down, bool right = false) {
    const CPoint s = ScreenOf(client);
    platform::display::InjectMouseButton(right ? platform::display::MouseButton::Right
                                               : platform::display::MouseButton::Left,
                                         down, s.x, s.y);
    Pump();
  }
  void HoldKeys(unsigned modifiers) {
    if (modifiers & platform::display::kModShift) platform::display::InjectKey(VK_SHIFT, 0, true);
    if (modifiers & platform::display::kModControl) platform::display::InjectKey(VK_CONTROL, 0, true);
    held_ |= modifiers;
    Pump();
  }
  void ReleaseKeys() {
    if (held_ & platform::display::kModShift) platform::display::InjectKey(VK_SHIFT, 0, false);
    if (held_ & platform::display::kModControl) platform::display::InjectKey(VK_CONTROL, 0, false);
    held_ = 0;
    Pump();
  }
  // A left click with modifiers held, then the tick that selects and a
  // pause.
  void Click(CPoint client, unsigned modifiers = 0) {
    HoldKeys(modifiers);
    MoveTo(client);
    Button(client, true);
    Button(client, false);
    Tick();
    ReleaseKeys();
    Settle();
  }
  void RightClick(CPoint client) {
    MoveTo(client);
    Button(client, true, true);
    Button(client, false, true);
    Settle();
  }
  // Press, move while held, release, and the ticks in between.
  void Drag(CPoint from, CPoint to) {
    MoveTo(from);
    Button(from, true);
    Tick();
    MoveTo(to);
    Tick();
    Button(to, false);
    Tick();
    Settle();
  }

  std::vector<int> Selected() const {
    std::vector<int> rows;
    for (int r = 0; r < grid_->GetRowCount(); ++r)
      if (grid_->IsRowSelected(r)) rows.push_back(r);
    return rows;
  }

  HWND parent_ = nullptr;
  CWnd parentWnd_;
  std::unique_ptr<ControlListView> grid_;
  ULONG_PTR gdiplus_ = 0;
  unsigned held_ = 0;
};

}  // namespace grid_test
