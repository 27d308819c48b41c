// The A and W forms of the standard controls: an edit made by
// CreateWindowExW is a wide window that keeps any UTF-16 text, one made by
// CreateWindowExA (or by an ANSI caller's dialog) an ANSI window; and the
// string messages of edits, list boxes and combo boxes reach a procedure of
// the other form converted, except the items of owner-drawn boxes without
// strings, which are the caller's data.
#include "platform/controls/controls.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

class FormsTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    parent_ = Make(0, u"WmTestA", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
  }
  HWND ChildA(const char* cls, DWORD style, const char* text = "") {
    HWND h = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 150, parent_, nullptr, nullptr,
                             nullptr);
    made_.push_back(h);
    return h;
  }
  HWND ChildW(const char16_t* cls, DWORD style, const char16_t* text = u"") {
    return Make(0, cls, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 150, parent_, nullptr, text);
  }
  HWND parent_ = nullptr;
};

TEST_F(FormsTest, EditTakesTheFormOfItsCreator) {
  HWND a = ChildA("Edit", 0);
  HWND w = ChildW(u"Edit", 0);
  HWND ra = ChildW(u"RichEdit20A", 0);
  ASSERT_TRUE(a && w && ra);
  EXPECT_FALSE(IsWindowUnicode(a));
  EXPECT_TRUE(IsWindowUnicode(w));
  EXPECT_TRUE(IsWindowUnicode(ra));
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), &platform::EditWndProcW);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(a, GWLP_WNDPROC)), &platform::EditWndProcA);
  // A character GBK cannot hold survives only in the wide window.
  const char16_t thai[] = u"ก婚";
  SetWindowTextW(w, thai);
  SetWindowTextW(a, thai);
  WCHAR buf[8] = {};
  GetWindowTextW(w, buf, 8);
  EXPECT_EQ(std::u16string(buf), thai);
  GetWindowTextW(a, buf, 8);
  EXPECT_EQ(std::u16string(buf), u"?婚");
}

TEST_F(FormsTest, AnsiDialogMakesAnsiEditsAndWideDialogWideOnes) {
  // DIALOG template in memory: one "Edit" item (class ordinal 0x0081).
  alignas(4) WORD t[64] = {};
  size_t i = 0;
  DWORD style = WS_POPUP | WS_VISIBLE;
  t[i++] = LOWORD(style);
  t[i++] = HIWORD(style);
  i += 2;      // exStyle
  t[i++] = 1;  // items
  i += 4;      // x, y, cx, cy
  i += 3;      // menu, class, title
  if (i % 2) ++i;
  DWORD itemStyle = WS_CHILD | WS_VISIBLE;
  t[i++] = LOWORD(itemStyle);
  t[i++] = HIWORD(itemStyle);
  i += 2;  // exStyle
  t[i++] = 5;
  t[i++] = 5;
  t[i++] = 80;
  t[i++] = 12;
  t[i++] = 100;  // id
  t[i++] = 0xFFFF;
  t[i++] = 0x0081;
  i += 2;  // title, creation data
  auto tmpl = reinterpret_cast<LPCDLGTEMPLATEW>(t);
  auto proc = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
  HWND da = CreateDialogIndirectParamA(nullptr, tmpl, parent_, proc, 0);
  HWND dw = CreateDialogIndirectParamW(nullptr, tmpl, parent_, proc, 0);
  ASSERT_TRUE(da && dw);
  made_.push_back(da);
  made_.push_back(dw);
  EXPECT_FALSE(IsWindowUnicode(GetDlgItem(da, 100)));
  EXPECT_TRUE(IsWindowUnicode(GetDlgItem(dw, 100)));
}

TEST_F(FormsTest, EditMessagesConvertBetweenForms) {
  HWND a = ChildA("Edit", ES_MULTILINE);
  HWND w = ChildW(u"Edit", ES_MULTILINE);
  // EM_REPLACESEL from a caller of the other form.
  SendMessageW(a, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"婚纱\r\nab"));
  SendMessageA(w, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("婚纱\r\nab"));
  char text[32] = {};
  GetWindowTextA(a, text, sizeof(text));
  EXPECT_STREQ(text, "婚纱\r\nab");
  GetWindowTextA(w, text, sizeof(text));
  EXPECT_STREQ(text, "婚纱\r\nab");

  // EM_GETLINE: the buffer's first WORD is its size in the caller's units.
  WCHAR wl[8] = {};
  wl[0] = 8;
  EXPECT_EQ(SendMessageW(a, EM_GETLINE, 0, reinterpret_cast<LPARAM>(wl)), 2);
  EXPECT_EQ(std::u16string(wl, 2), u"婚纱");
  char al[8] = {};
  *reinterpret_cast<WORD*>(al) = 3;  // room for one double-byte character only
  EXPECT_EQ(SendMessageA(w, EM_GETLINE, 0, reinterpret_cast<LPARAM>(al)), 2);
  EXPECT_EQ(std::string(al, 2), "婚");
  *reinterpret_cast<WORD*>(al) = 8;
  EXPECT_EQ(SendMessageA(w, EM_GETLINE, 1, reinterpret_cast<LPARAM>(al)), 2);
  EXPECT_EQ(std::string(al, 2), "ab");

  // The password character travels as a character of the caller's form.
  HWND pa = ChildA("Edit", ES_PASSWORD);
  HWND pw = ChildW(u"Edit", ES_PASSWORD);
  SendMessageW(pa, EM_SETPASSWORDCHAR, u'#', 0);
  EXPECT_EQ(SendMessageA(pa, EM_GETPASSWORDCHAR, 0, 0), '#');
  SendMessageA(pw, EM_SETPASSWORDCHAR, '$', 0);
  EXPECT_EQ(SendMessageW(pw, EM_GETPASSWORDCHAR, 0, 0), u'$');
  SendMessageW(pw, EM_SETPASSWORDCHAR, u'●', 0);
  EXPECT_EQ(SendMessageW(pw, EM_GETPASSWORDCHAR, 0, 0), u'●');
  EXPECT_EQ(SendMessageA(pw, EM_GETPASSWORDCHAR, 0, 0), 0xA1F1);  // lead byte high, as WM_IME_CHAR
}

TEST_F(FormsTest, ListBoxStringsFromWideCallers) {
  HWND lb = ChildA("ListBox", LBS_SORT);
  EXPECT_EQ(SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"张三")), 0);
  EXPECT_EQ(SendMessageW(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"Anna")), 0);
  char a[16] = {};
  SendMessageA(lb, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(a));
  EXPECT_STREQ(a, "张三");
  WCHAR w[16] = {};
  EXPECT_EQ(SendMessageW(lb, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(w)), 2);
  EXPECT_EQ(std::u16string(w), u"张三");
  EXPECT_EQ(SendMessageW(lb, LB_GETTEXTLEN, 1, 0), 2);  // in the caller's units
  EXPECT_EQ(SendMessageA(lb, LB_GETTEXTLEN, 1, 0), 4);
  EXPECT_EQ(SendMessageW(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"张三")), 1);
  EXPECT_EQ(SendMessageW(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"张")), 1);
  EXPECT_EQ(SendMessageW(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"张")), 1);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageW(lb, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(w)), LB_ERR);

  // Owner-drawn without LBS_HASSTRINGS: the "string" is the caller's data.
  HWND od = ChildA("ListBox", LBS_OWNERDRAWFIXED);
  EXPECT_EQ(SendMessageW(od, LB_ADDSTRING, 0, 0x12345), 0);
  EXPECT_EQ(SendMessageW(od, LB_GETITEMDATA, 0, 0), 0x12345);
  LPARAM data = 0;
  SendMessageW(od, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(&data));
  EXPECT_EQ(data, 0x12345);
}

TEST_F(FormsTest, ComboBoxStringsFromWideCallers) {
  HWND cb = ChildA("ComboBox", CBS_DROPDOWNLIST);
  EXPECT_EQ(SendMessageW(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"金卡")), 0);
  EXPECT_EQ(SendMessageW(cb, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"银卡")), 0);
  WCHAR w[16] = {};
  EXPECT_EQ(SendMessageW(cb, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(w)), 2);
  EXPECT_EQ(std::u16string(w), u"金卡");
  EXPECT_EQ(SendMessageW(cb, CB_GETLBTEXTLEN, 1, 0), 2);
  EXPECT_EQ(SendMessageA(cb, CB_GETLBTEXTLEN, 1, 0), 4);
  EXPECT_EQ(SendMessageW(cb, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"金卡")), 1);
  EXPECT_EQ(SendMessageW(cb, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"银")), 0);
  EXPECT_EQ(SendMessageW(cb, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"金")), 1);
  char a[16] = {};
  GetWindowTextA(cb, a, sizeof(a));
  EXPECT_STREQ(a, "金卡");

  HWND od = ChildA("ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
  EXPECT_EQ(SendMessageW(od, CB_ADDSTRING, 0, 0x4321), 0);
  EXPECT_EQ(SendMessageW(od, CB_GETITEMDATA, 0, 0), 0x4321);
}

}  // namespace
