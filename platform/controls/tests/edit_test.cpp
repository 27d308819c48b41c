// The edit control: double-byte characters kept whole by deletion, caret
// movement, selection and the byte limit; selection packing; the order of
// the change notifications; number and password styles; line indexes with
// word wrap; undo; the clipboard; the wide form; and a screenshot.
#include <cstring>

#include "platform/controls/tests/edit_fixture.h"
#include "platform/gdi/surface.h"
#include "platform/user/tests/screen_pixels.h"
#include "platform/kernel/globalmem.h"

using namespace edittest;

namespace {

DWORD Sel(HWND e, DWORD* s = nullptr, DWORD* t = nullptr) {
  return static_cast<DWORD>(SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(s), reinterpret_cast<LPARAM>(t)));
}

TEST_F(EditTest, DoubleByteCharactersStayWholeUnderEditing) {
  HWND e = EditA(ES_AUTOHSCROLL);
  // Backspace after a GBK character removes both of its bytes.
  SetWindowTextA(e, "ab中");
  SendMessageA(e, EM_SETSEL, 4, 4);
  SendMessageA(e, WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(Text(e), "ab");
  // Delete before one does too.
  SetWindowTextA(e, "中x");
  SendMessageA(e, EM_SETSEL, 0, 0);
  SendMessageA(e, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(Text(e), "x");
  // A position inside a character snaps to its start; arrows step over it.
  SetWindowTextA(e, "a中b");
  SendMessageA(e, EM_SETSEL, 2, 2);
  EXPECT_EQ(Sel(e), MAKELONG(1, 1));
  SendMessageA(e, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Sel(e), MAKELONG(3, 3));
  SendMessageA(e, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(Sel(e), MAKELONG(1, 1));
  // Ctrl+Right stops at the boundary between Latin and Chinese words.
  SetWindowTextA(e, "ab中文 cd");
  SendMessageA(e, EM_SETSEL, 0, 0);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageA(e, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Sel(e), MAKELONG(2, 2));
  SendMessageA(e, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Sel(e), MAKELONG(7, 7));
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
}

TEST_F(EditTest, TheByteLimitNeverSplitsACharacter) {
  HWND e = EditA(ES_AUTOHSCROLL);
  SendMessageA(e, EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 3);
  Chars(e, "ab");
  notes_.clear();
  // One byte of room: the lead byte is refused together with its trail.
  Chars(e, "中");
  EXPECT_EQ(Text(e), "ab");
  EXPECT_EQ(Codes(e), std::vector<UINT>{EN_MAXTEXT});
  Chars(e, "c");
  EXPECT_EQ(Text(e), "abc");
  // A replacement is cut at a whole character.
  SendMessageA(e, EM_LIMITTEXT, 5, 0);
  SetWindowTextA(e, "ab");
  SendMessageA(e, EM_SETSEL, 2, 2);
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("中文"));
  EXPECT_EQ(Text(e), "ab中");
  // A fresh control starts at the platform's default.
  HWND f = EditA(0);
  EXPECT_EQ(SendMessageA(f, EM_GETLIMITTEXT, 0, 0), 30000);
}

TEST_F(EditTest, AGbkCharacterTypedArrivesAsTwoBytesAndIsInsertedWhole) {
  HWND e = EditA(ES_AUTOHSCROLL);
  SetFocus(e);
  platform::display::InjectChar(u'中');
  platform::display::InjectChar(u'a');
  wmtest::PumpA();
  EXPECT_EQ(Text(e), "中a");
  EXPECT_EQ(Sel(e), MAKELONG(3, 3));
}

TEST_F(EditTest, SelectionIsPackedAndReturnedThroughBothPointers) {
  HWND e = EditA(ES_AUTOHSCROLL, 204, 20, "Edit", "hello world");
  struct Case {
    int start, end;
    DWORD wantStart, wantEnd;
  } cases[] = {{6, -1, 6, 11}, {0, -1, 0, 11}, {8, 2, 2, 8}, {3, 3, 3, 3}, {50, 60, 11, 11}};
  for (const Case& c : cases) {
    SendMessageA(e, EM_SETSEL, c.start, c.end);
    DWORD s = 99, t = 99;
    EXPECT_EQ(Sel(e, &s, &t), MAKELONG(c.wantStart, c.wantEnd)) << c.start << "," << c.end;
    EXPECT_EQ(s, c.wantStart);
    EXPECT_EQ(t, c.wantEnd);
  }
  // -1 as the start drops the selection and keeps the caret.
  SendMessageA(e, EM_SETSEL, 2, 5);
  SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Sel(e), MAKELONG(5, 5));
  // Replacing the selection.
  SendMessageA(e, EM_SETSEL, 0, 5);
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("你好"));
  EXPECT_EQ(Text(e), "你好 world");
  EXPECT_EQ(Sel(e), MAKELONG(4, 4));
}

TEST_F(EditTest, UpdateComesBeforeTheRedrawAndChangeAfterIt) {
  HWND e = EditA(ES_AUTOHSCROLL);
  UpdateWindow(e);
  notes_.clear();
  Chars(e, "x");
  ASSERT_EQ(Codes(e), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  EXPECT_FALSE(notes_[1].pendingPaint);
  // Setting the text notifies a single-line edit, not a multi-line one.
  notes_.clear();
  SetWindowTextA(e, "y");
  EXPECT_EQ(Codes(e), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  HWND m = EditA(ES_MULTILINE, 204, 80);
  notes_.clear();
  SetWindowTextA(m, "y");
  EXPECT_TRUE(Codes(m).empty());
  EXPECT_EQ(SendMessageA(m, EM_GETMODIFY, 0, 0), FALSE);
  Chars(m, "z");
  EXPECT_EQ(SendMessageA(m, EM_GETMODIFY, 0, 0), TRUE);
}

TEST_F(EditTest, NumberFieldRefusesOtherCharacters) {
  HWND e = EditA(ES_NUMBER | ES_AUTOHSCROLL);
  Chars(e, "1a2中3-");
  EXPECT_EQ(Text(e), "123");
  // Pasted text with anything but digits is refused as a whole.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  memcpy(GlobalLock(h), "4x5", 4);
  GlobalUnlock(h);
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "123");
}

TEST_F(EditTest, UpperAndLowerCaseFoldOnlyWholeSingleByteLetters) {
  HWND e = EditA(ES_UPPERCASE | ES_AUTOHSCROLL);
  // The trail byte of 乤 (0x81 0x61) has the value of 'a'.
  Chars(e, "ab乤c");
  EXPECT_EQ(Text(e), "AB乤C");
  HWND f = EditA(ES_LOWERCASE | ES_AUTOHSCROLL);
  SetWindowTextA(f, "XyZ");
  EXPECT_EQ(Text(f), "xyz");
}

TEST_F(EditTest, PasswordCharactersReplaceTheTextInTheDrawing) {
  HWND plain = EditA(ES_AUTOHSCROLL, 204, 20, "Edit", "中文ab");
  HWND secret = EditA(ES_PASSWORD | ES_AUTOHSCROLL, 204, 20, "Edit", "中文ab");
  // Two full-width and two half-width cells against four asterisks.
  EXPECT_EQ(InkColumns(plain, 8, RGB(0, 0, 0)), 14 + 14 + 6 + 6);
  EXPECT_EQ(InkColumns(secret, 8, RGB(0, 0, 0)), 4 * 6);
  EXPECT_EQ(SendMessageA(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
  EXPECT_EQ(Text(secret), "中文ab");
  // The text of a password field never reaches the clipboard.
  SendMessageA(secret, EM_SETSEL, 0, -1);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  SendMessageA(secret, WM_COPY, 0, 0);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  SendMessageA(secret, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(InkColumns(secret, 8, RGB(0, 0, 0)), 40);
  EXPECT_EQ(GetWindowLongA(secret, GWL_STYLE) & ES_PASSWORD, 0);
}

TEST_F(EditTest, ReadOnlyRefusesTypingAndAsksForTheStaticColour) {
  HWND e = EditA(ES_AUTOHSCROLL, 204, 20, "Edit", "abc");
  SendMessageA(e, EM_SETREADONLY, TRUE, 0);
  EXPECT_NE(GetWindowLongA(e, GWL_STYLE) & ES_READONLY, 0);
  Chars(e, "x");
  SendMessageA(e, WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(Text(e), "abc");
  // The parent's default answer to WM_CTLCOLORSTATIC is the button face.
  EXPECT_EQ(InkColumns(e, 18, GetSysColor(COLOR_3DFACE)), 204);
}

TEST_F(EditTest, MultiLineIndexesFollowBreaksAndWordWrap) {
  // 80 pixels of text width: ten half-width or five full-width characters.
  HWND e = EditA(ES_MULTILINE, 84, 80);
  struct Case {
    const char* text;
    std::vector<int> starts;
  } cases[] = {{"aaaa bbbb cccc", {0, 10}},
               {"ab\r\ncd\r\n", {0, 4, 8}},
               {"中文中文中文", {0, 10}},
               {"aaaaaaaaaaaa", {0, 10}},
               {"", {0}}};
  for (const Case& c : cases) {
    SetWindowTextA(e, c.text);
    ASSERT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), static_cast<LRESULT>(c.starts.size())) << c.text;
    for (size_t i = 0; i < c.starts.size(); ++i) {
      EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, i, 0), c.starts[i]) << c.text << " line " << i;
      EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, c.starts[i], 0), static_cast<LRESULT>(i)) << c.text;
    }
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, c.starts.size(), 0), -1);
  }
  SetWindowTextA(e, "ab\r\n中文x\r\n");
  char buf[16] = {};
  *reinterpret_cast<WORD*>(buf) = sizeof(buf);
  EXPECT_EQ(SendMessageA(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)), 5);
  EXPECT_EQ(std::string(buf, 5), "中文x");
  EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 4, 0), 5);
  EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 11, 0), 0);
  // Enter breaks the line; Backspace after the break joins it again.
  SendMessageA(e, EM_SETSEL, 2, 2);
  Chars(e, "\r");
  EXPECT_EQ(Text(e), "ab\r\n\r\n中文x\r\n");
  SendMessageA(e, WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(Text(e), "ab\r\n中文x\r\n");
  // Without wrapping a long line stays one line.
  HWND h = EditA(ES_MULTILINE | ES_AUTOHSCROLL, 84, 80, "Edit", "aaaa bbbb cccc");
  EXPECT_EQ(SendMessageA(h, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditTest, PositionsAndCharactersMapBothWays) {
  HWND e = EditA(ES_MULTILINE, 84, 80, "Edit", "ab\r\n中文");
  LRESULT p = SendMessageA(e, EM_POSFROMCHAR, 6, 0);  // 文 on the second line
  EXPECT_EQ(static_cast<SHORT>(LOWORD(p)), 2 + 16);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(p)), 1 + 16);  // below the first line, a pixel down
  EXPECT_EQ(SendMessageA(e, EM_POSFROMCHAR, 8, 0), -1);
  LRESULT c = SendMessageA(e, EM_CHARFROMPOS, 0, MAKELPARAM(2 + 20, 20));
  EXPECT_EQ(LOWORD(c), 6);
  EXPECT_EQ(HIWORD(c), 1);
  EXPECT_EQ(SendMessageA(e, EM_GETMARGINS, 0, 0), MAKELONG(2, 2));
  SendMessageA(e, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(10, 0));
  RECT r{};
  SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 82);
}

// The first line starts a pixel below the top edge wherever there is room
// for it, single-line and multi-line alike, so neither the text nor its
// selection touches the border above; the left margin is the same in both.
// A multi-line rich edit keeps its text at the top.
TEST_F(EditTest, TheFirstLineAndItsSelectionStartAPixelBelowTheTop) {
  const struct {
    const char* what;
    const char* cls;
    DWORD style;
    int cy;
    int top;  // the first line's top in the client
  } kCases[] = {
      {"single-line", "Edit", ES_AUTOHSCROLL, 20, 1},
      {"multi-line", "Edit", ES_MULTILINE, 60, 1},
      {"multi-line with a scroll bar", "Edit", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 60, 1},
      {"single-line just a line high", "Edit", ES_AUTOHSCROLL, 16, 0},
      {"multi-line just a line high", "Edit", ES_MULTILINE, 16, 0},
      {"multi-line rich edit", "RichEdit20A", ES_MULTILINE, 60, 0},
  };
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  for (const auto& c : kCases) {
    HWND e = EditA(c.style | ES_NOHIDESEL, 204, c.cy, c.cls, "中文ab");
    SendMessageA(e, EM_SETSEL, 0, -1);
    RECT r{};
    SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, c.top) << c.what;
    EXPECT_EQ(r.left, 2) << c.what;
    const LRESULT p = SendMessageA(e, EM_POSFROMCHAR, 0, 0);
    EXPECT_EQ(static_cast<SHORT>(LOWORD(p)), 2) << c.what;
    EXPECT_EQ(static_cast<SHORT>(HIWORD(p)), c.top) << c.what;
    // The selection's highlight: none above the line, across it from its top.
    if (c.top > 0) {
      EXPECT_EQ(InkColumns(e, c.top - 1, highlight, 204, c.cy), 0) << c.what;
    }
    EXPECT_EQ(InkColumns(e, c.top, highlight, 204, c.cy), 16 + 16 + 8 + 8) << c.what;
    DestroyWindow(e);
  }
}

TEST_F(EditTest, OneLevelOfUndoThatUndoesItself) {
  HWND e = EditA(ES_AUTOHSCROLL);
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
  Chars(e, "abc");
  ASSERT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
  SendMessageA(e, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), "");
  SendMessageA(e, WM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), "abc");
  // A deletion is one step of its own.
  SendMessageA(e, EM_SETSEL, 0, 1);
  SendMessageA(e, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(e), "bc");
  SendMessageA(e, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), "abc");
  // A replacement marked as not undoable empties the buffer.
  SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("x"));
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
  SetWindowTextA(e, "new");
  Chars(e, "q");
  SendMessageA(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
}

TEST_F(EditTest, CutAndPasteGoThroughTheClipboard) {
  HWND e = EditA(ES_AUTOHSCROLL, 204, 20, "Edit", "中文 world");
  SendMessageA(e, EM_SETSEL, 0, 4);
  SendMessageA(e, WM_CUT, 0, 0);
  EXPECT_EQ(Text(e), " world");
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE h = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(h))), u"中文");
  GlobalUnlock(h);
  CloseClipboard();
  SendMessageA(e, EM_SETSEL, 6, 6);
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), " world中文");
  // A single-line edit keeps the first line of pasted text.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 8);
  memcpy(GlobalLock(g), "one\r\ntw", 8);
  GlobalUnlock(g);
  SetClipboardData(CF_TEXT, g);
  CloseClipboard();
  SetWindowTextA(e, "");
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "one");
}

TEST_F(EditTest, SingleLineWithoutAutoScrollStopsAtTheVisibleWidth) {
  // 40 pixels: five half-width characters.
  HWND e = EditA(0, 44, 20);
  Chars(e, "abcdefg");
  EXPECT_EQ(Text(e), "abcde");
  HWND s = EditA(ES_AUTOHSCROLL, 44, 20);
  Chars(s, "abcdefg");
  EXPECT_EQ(Text(s), "abcdefg");
  EXPECT_GT(SendMessageA(s, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, DialogCodesAndLocalHandle) {
  HWND s = EditA(ES_AUTOHSCROLL);
  EXPECT_EQ(SendMessageA(s, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
  HWND m = EditA(ES_MULTILINE | ES_WANTRETURN, 204, 80, "Edit", "ab\r\ncd");
  EXPECT_NE(SendMessageA(m, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
  HLOCAL h = reinterpret_cast<HLOCAL>(SendMessageA(m, EM_GETHANDLE, 0, 0));
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(static_cast<const char*>(LocalLock(h)), "ab\r\ncd");
  LocalUnlock(h);
  HLOCAL mine = LocalAlloc(LMEM_MOVEABLE, 8);
  memcpy(LocalLock(mine), "新文本", 7);
  LocalUnlock(mine);
  SendMessageA(m, EM_SETHANDLE, reinterpret_cast<WPARAM>(mine), 0);
  EXPECT_EQ(Text(m), "新文本");
  LocalFree(h);  // the old handle went back to the caller
}

// The wide procedure keeps UTF-16: limits and positions count units.
TEST_F(EditTest, TheWideFormHoldsUtf16) {
  static bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = platform::EditWndProcW;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = u"EditTestWide";
    return RegisterClassExW(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND e = CreateWindowExW(0, u"EditTestWide", u"中文", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 40, 200, 20,
                           parent_, nullptr, nullptr, nullptr);
  made_.push_back(e);
  EXPECT_EQ(GetWindowTextLengthW(e), 2);
  SendMessageW(e, EM_LIMITTEXT, 3, 0);
  SendMessageW(e, EM_SETSEL, 2, 2);
  SendMessageW(e, WM_CHAR, u'字', 0);
  SendMessageW(e, WM_CHAR, u'多', 0);
  WCHAR buf[8] = {};
  GetWindowTextW(e, buf, 8);
  EXPECT_EQ(std::u16string(buf), u"中文字");
  SendMessageW(e, WM_CHAR, VK_BACK, 0);
  GetWindowTextW(e, buf, 8);
  EXPECT_EQ(std::u16string(buf), u"中文");
}

TEST_F(EditTest, ScreenshotOfSingleAndMultiLineEdits) {
  HWND frame = Make(0, u"WmTestA", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 80, 460, 300, nullptr,
                    nullptr, u"客户资料");
  HFONT song = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"宋体");
  auto make = [&](DWORD ex, DWORD style, int x, int y, int cx, int cy, const char* text) {
    HWND e = CreateWindowExA(ex, "Edit", text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, frame, nullptr, nullptr,
                             nullptr);
    SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(song), TRUE);
    made_.push_back(e);
    return e;
  };
  HWND name = make(WS_EX_CLIENTEDGE, ES_AUTOHSCROLL, 20, 20, 200, 21, "客户姓名：张三丰");
  make(WS_EX_CLIENTEDGE, ES_PASSWORD | ES_AUTOHSCROLL, 240, 20, 180, 21, "密码123");
  make(WS_EX_CLIENTEDGE, ES_READONLY | ES_AUTOHSCROLL, 20, 50, 200, 21, "只读：婚纱摄影订单");
  HWND memo = make(
      WS_EX_CLIENTEDGE, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, 20, 80, 400, 150,
      "备注：新人希望在海边拍摄外景，时间定在五月中旬。\r\n"
      "Second line with English words that wrap around the edge of the box.\r\n"
      "第三行：联系电话 13800138000，跟进三次。\r\n四\r\n五\r\n六\r\n七\r\n八\r\n九\r\n十\r\n十一\r\n十二");
  SetFocus(name);
  SendMessageA(name, EM_SETSEL, 5, 11);
  wmtest::Pump();
  screentest::Compose();

  // The selection of the focused edit is highlighted from its first to its
  // last character, and the text before it is drawn plainly (smoothed text
  // is counted as what differs from the fill).
  LRESULT from = SendMessageA(name, EM_POSFROMCHAR, 5, 0), to = SendMessageA(name, EM_POSFROMCHAR, 11, 0);
  int top = static_cast<short>(HIWORD(from));
  RECT selected{static_cast<short>(LOWORD(from)) + 1, top + 1, static_cast<short>(LOWORD(to)) - 1, top + 11};
  ASSERT_GT(selected.right, selected.left);
  int area = (selected.right - selected.left) * (selected.bottom - selected.top);
  EXPECT_GT(screentest::ClientCount(name, selected, GetSysColor(COLOR_HIGHLIGHT)), area / 2);
  EXPECT_GT(screentest::ClientCountOther(name, selected, GetSysColor(COLOR_HIGHLIGHT)), 10);
  RECT before{0, top, static_cast<short>(LOWORD(from)) - 1, top + 12};
  EXPECT_EQ(screentest::ClientCount(name, before, GetSysColor(COLOR_HIGHLIGHT)), 0);
  EXPECT_GT(screentest::ClientCountOther(name, before, GetSysColor(COLOR_WINDOW)), 20);
  // The memo shows its first line of text on the window colour.
  RECT memoText{2, 2, 200, 14};
  EXPECT_GT(screentest::ClientCountOther(memo, memoText, GetSysColor(COLOR_WINDOW)), 40);
  EXPECT_GT(screentest::ClientCount(memo, memoText, GetSysColor(COLOR_WINDOW)), 0);
  EXPECT_TRUE(platform::SaveScreenForInspection("edit.png"));
  DeleteObject(song);
}

}  // namespace

namespace {

TEST_F(EditTest, MouseDragSelectsWithCaptureAndDoubleClickSelectsAWord) {
  using platform::display::InjectMouseButton;
  using platform::display::InjectMouseMove;
  using platform::display::MouseButton;
  SetForegroundWindow(parent_);
  HWND e = EditA(ES_AUTOHSCROLL, 204, 20, "Edit", "hello world");
  POINT o{0, 0};
  ClientToScreen(e, &o);
  // Character boundaries sit at 2 + 8n pixels.
  InjectMouseButton(MouseButton::Left, true, o.x + 10, o.y + 8);
  wmtest::PumpA();
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(GetCapture(), e);
  InjectMouseMove(o.x + 42, o.y + 8);
  InjectMouseButton(MouseButton::Left, false, o.x + 42, o.y + 8);
  wmtest::PumpA();
  EXPECT_EQ(Sel(e), MAKELONG(1, 5));
  EXPECT_EQ(GetCapture(), nullptr);
  for (int i = 0; i < 2; ++i) {
    InjectMouseButton(MouseButton::Left, true, o.x + 70, o.y + 8);
    InjectMouseButton(MouseButton::Left, false, o.x + 70, o.y + 8);
  }
  wmtest::PumpA();
  EXPECT_EQ(Sel(e), MAKELONG(6, 11));
}

}  // namespace

namespace {

TEST_F(EditTest, AnEditDestroyedByItsOwnChangeNotificationIsSafe) {
  HWND e = EditA(ES_AUTOHSCROLL);
  HWND host = Make(0, u"WmTestA", WS_POPUP, 0, 0, 100, 40, nullptr, [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
    if (m == WM_COMMAND && HIWORD(w) == EN_UPDATE) DestroyWindow(reinterpret_cast<HWND>(l));
    return false;
  });
  SetParent(e, host);
  Chars(e, "a");
  EXPECT_FALSE(IsWindow(e));
}

}  // namespace

namespace {

TEST_F(EditTest, ContextMenuCommandsActOnTheEdit) {
  SetForegroundWindow(parent_);
  HWND e = EditA(ES_AUTOHSCROLL, 204, 20, "Edit", "hello");
  SetFocus(e);
  // The mnemonic of "全选(&A)", waiting in the queue when the menu opens.
  platform::display::InjectKey('A', 0x1E, true);
  platform::display::InjectKey('A', 0x1E, false);
  SendMessageA(e, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(e), MAKELPARAM(-1, -1));
  EXPECT_EQ(Sel(e), MAKELONG(0, 5));
}

}  // namespace
