// A report list with `cols` columns for tests, on a shared host window that
// lives for the whole test program.
#pragma once

#include <string>

#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/comctl/commctrl.h"

class TestList : public CListCtrl {
 public:
  explicit TestList(int cols) {
    static CWnd* host = [] {
      InitCommonControls();
      auto* w = new CWnd;
      w->Attach(::CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                  nullptr, nullptr));
      return w;
    }();
    Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 300), host, 1);
    for (int c = 0; c < cols; ++c) InsertColumn(c, "c", LVCFMT_LEFT, 40);
  }
  ~TestList() override { DestroyWindow(); }
  void AddRow(int column, const char* text) {
    int r = InsertItem(GetItemCount(), "row");
    SetItemText(r, column, text);
  }
  // The texts of column c, each followed by a blank.
  std::string Column(int c) const {
    std::string s;
    for (int r = 0; r < GetItemCount(); ++r) s += std::string(GetItemText(r, c)) + " ";
    return s;
  }
  int Columns() { return GetHeaderCtrl()->GetItemCount(); }
};
