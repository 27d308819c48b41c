// Shared helpers of the edit and rich edit tests: a parent that records
// WM_COMMAND and WM_NOTIFY, edits in the fixed-metric test font (8 pixels a
// half-width character, 16 a double-byte one, lines 16 high), and drawing a
// control into a memory DC through WM_PRINTCLIENT.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/user/tests/wm_fixture.h"

namespace edittest {

struct Note {
  HWND from;
  UINT code;
  bool pendingPaint;  // the control still had an update region
};

class EditTest : public wmtest::WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    notes_.clear();
    font_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "TamsTest");
    parent_ = Make(0, u"WmTestA", WS_POPUP | WS_VISIBLE, 50, 50, 600, 400, nullptr,
                   [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
                     if (m == WM_COMMAND && l) {
                       RECT r;
                       HWND from = reinterpret_cast<HWND>(l);
                       notes_.push_back({from, HIWORD(w), GetUpdateRect(from, &r, FALSE) != FALSE});
                     }
                     if (m == WM_NOTIFY && l) {
                       const NMHDR* n = reinterpret_cast<const NMHDR*>(l);
                       notes_.push_back({n->hwndFrom, n->code, false});
                       if (n->code == EN_REQUESTRESIZE) resized_ = reinterpret_cast<const REQRESIZE*>(l)->rc;
                     }
                     return false;
                   });
  }
  void TearDown() override {
    WmTest::TearDown();
    DeleteObject(font_);
  }
  HWND EditA(DWORD style, int cx = 204, int cy = 20, const char* cls = "Edit", const char* text = "") {
    HWND e = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy, parent_,
                             reinterpret_cast<HMENU>(static_cast<LONG_PTR>(7)), nullptr, nullptr);
    if (e) SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    made_.push_back(e);
    wmtest::Pump();
    return e;
  }
  std::string Text(HWND e) {
    char buf[512] = {};
    GetWindowTextA(e, buf, sizeof(buf));
    return buf;
  }
  void Chars(HWND e, const std::string& s) {
    for (char c : s) SendMessageA(e, WM_CHAR, static_cast<BYTE>(c), 0);
  }
  std::vector<UINT> Codes(HWND e) {
    std::vector<UINT> out;
    for (const Note& n : notes_)
      if (n.from == e) out.push_back(n.code);
    return out;
  }
  // Columns of the control's drawing whose pixel on row y has `ink`.
  int InkColumns(HWND e, int y, COLORREF ink, int cx = 204, int cy = 20) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, cx, cy);
    HGDIOBJ old = SelectObject(mem, bm);
    SendMessageW(e, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
    int n = 0;
    for (int x = 0; x < cx; ++x)
      if (GetPixel(mem, x, y) == ink) ++n;
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return n;
  }
  HWND parent_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<Note> notes_;
  RECT resized_{};
};

}  // namespace edittest
