// The resource compiler's dialogs, menus, accelerators, toolbars and dialog
// data: exact bytes of small templates, the shorthand controls' default
// styles, and the errors a script gets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/resources/rc/rc.h"
#include "platform/resources/template_dialog.h"
#include "platform/resources/template_menu.h"

using namespace platform::res;

namespace {

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | ((uint32_t)d[at + 3] << 24);
}

// The data of the resource of integer type and name in a .res image.
std::vector<uint8_t> Resource(const std::vector<uint8_t>& res, uint16_t type, uint16_t name) {
  size_t pos = 0;
  while (pos + 32 <= res.size()) {
    uint32_t dataSize = Le32(res, pos), headerSize = Le32(res, pos + 4);
    const uint8_t* h = res.data() + pos + 8;
    if (h[0] == 0xFF && h[1] == 0xFF && (h[2] | (h[3] << 8)) == type && h[4] == 0xFF && h[5] == 0xFF &&
        (h[6] | (h[7] << 8)) == name)
      return std::vector<uint8_t>(res.begin() + pos + headerSize, res.begin() + pos + headerSize + dataSize);
    pos = (pos + headerSize + dataSize + 3) & ~size_t(3);
  }
  return {};
}

std::vector<uint8_t> Compile(const std::string& script, uint16_t type, uint16_t name) {
  // Narrow literals of this file are GBK, the compiler's default code page.
  rc::Result r = rc::CompileText(script, "/tmp/dialog.rc", rc::Options{});
  return Resource(r.res, type, name);
}

std::string ErrorOf(const std::string& script) {
  try {
    rc::CompileText(script, "/tmp/bad.rc", rc::Options{});
  } catch (const rc::Error& e) {
    return e.what();
  }
  return "<no error>";
}

TEST(RcDialog, StandardTemplateBytes) {
  std::vector<uint8_t> t = Compile(R"(1 DIALOG 1, 2, 30, 40
STYLE WS_POPUP | DS_MODALFRAME
CAPTION "Ab"
FONT 8, "X"
BEGIN
  PUSHBUTTON "C", 7, 3, 4, 5, 6
  CONTROL "", 8, "MyCls", 0, 0, 0, 1, 1
END
)",
                                   5, 1);
  const std::vector<uint8_t> expected = {
      0xC0, 0x00, 0xC0, 0x80,  // WS_POPUP|WS_CAPTION (from CAPTION)|DS_MODALFRAME|DS_SETFONT (from FONT)
      0, 0, 0, 0,              // exstyle
      2, 0,                    // items
      1, 0, 2, 0, 30, 0, 40, 0,
      0, 0,                    // no menu
      0, 0,                    // the dialog class
      'A', 0, 'b', 0, 0, 0,    // title
      8, 0, 'X', 0, 0, 0,      // font: point size, face
      0, 0,                    // the first item is DWORD-aligned
      0x00, 0x00, 0x01, 0x50,  // WS_CHILD|WS_VISIBLE|WS_TABSTOP|BS_PUSHBUTTON
      0, 0, 0, 0, 3, 0, 4, 0, 5, 0, 6, 0,
      7, 0,                    // 16-bit id
      0xFF, 0xFF, 0x80, 0x00,  // Button by ordinal
      'C', 0, 0, 0,
      0, 0,                    // no creation data; ends DWORD-aligned
      0x00, 0x00, 0x00, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0,
      8, 0,
      'M', 0, 'y', 0, 'C', 0, 'l', 0, 's', 0, 0, 0,  // a class by name
      0, 0,                                          // empty title
      0, 0,
  };
  EXPECT_EQ(t, expected);
}

TEST(RcDialog, ExtendedTemplateBytes) {
  std::vector<uint8_t> t = Compile(R"(2 DIALOGEX 0, 0, 10, 20, 99
FONT 9, "S", 700, 1, 0x86
BEGIN
  LTEXT "", -1, 0, 0, 1, 1, 0, WS_EX_TRANSPARENT, 5 BEGIN 0x0201 END
END
)",
                                   5, 2);
  const std::vector<uint8_t> expected = {
      1, 0, 0xFF, 0xFF,        // version 1, signature
      99, 0, 0, 0,             // help id
      0, 0, 0, 0,              // exstyle
      0x40, 0x00, 0x88, 0x80,  // default WS_POPUP|WS_BORDER|WS_SYSMENU, and DS_SETFONT
      1, 0,
      0, 0, 0, 0, 10, 0, 20, 0,
      0, 0, 0, 0, 0, 0,        // menu, class, title
      9, 0, 0xBC, 0x02, 1, 0x86, 'S', 0, 0, 0,  // point size, weight, italic, charset, face
      0, 0,                    // alignment
      5, 0, 0, 0,              // item help id
      0x20, 0, 0, 0,           // exstyle
      0x00, 0x00, 0x02, 0x50,  // WS_CHILD|WS_VISIBLE|WS_GROUP|SS_LEFT
      0, 0, 0, 0, 1, 0, 1, 0,
      0xFF, 0xFF, 0xFF, 0xFF,  // 32-bit id -1
      0xFF, 0xFF, 0x82, 0x00,  // Static
      0, 0,                    // empty title
      2, 0, 0x01, 0x02,        // creation data: its size, then the bytes
  };
  EXPECT_EQ(t, expected);
}

TEST(RcDialog, ShorthandControlsDefaultStyles) {
  struct Case {
    const char* line;
    DWORD style;
    WORD cls;
  };
  const Case cases[] = {
      {"LTEXT \"t\", 1, 0, 0, 1, 1", 0x50020000, 0x82},
      {"RTEXT \"t\", 1, 0, 0, 1, 1", 0x50020002, 0x82},
      {"CTEXT \"t\", 1, 0, 0, 1, 1", 0x50020001, 0x82},
      {"PUSHBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010000, 0x80},
      {"DEFPUSHBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010001, 0x80},
      {"CHECKBOX \"t\", 1, 0, 0, 1, 1", 0x50010002, 0x80},
      {"AUTOCHECKBOX \"t\", 1, 0, 0, 1, 1", 0x50010003, 0x80},
      {"RADIOBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010004, 0x80},
      {"STATE3 \"t\", 1, 0, 0, 1, 1", 0x50010005, 0x80},
      {"AUTO3STATE \"t\", 1, 0, 0, 1, 1", 0x50010006, 0x80},
      {"GROUPBOX \"t\", 1, 0, 0, 1, 1", 0x50000007, 0x80},
      {"AUTORADIOBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010009, 0x80},
      {"PUSHBOX \"t\", 1, 0, 0, 1, 1", 0x5001000A, 0x80},
      {"EDITTEXT 1, 0, 0, 1, 1", 0x50810000, 0x81},
      {"COMBOBOX 1, 0, 0, 1, 1", 0x50010001, 0x85},
      {"LISTBOX 1, 0, 0, 1, 1", 0x50800001, 0x83},
      {"SCROLLBAR 1, 0, 0, 1, 1", 0x50000000, 0x84},
      {"ICON 3, 1, 0, 0", 0x50000003, 0x82},
      {"CONTROL \"t\", 1, BUTTON, BS_CHECKBOX, 0, 0, 1, 1", 0x50000002, 0x80},
      {"CONTROL \"t\", 1, \"edit\", 0, 0, 0, 1, 1", 0x50000000, 0x81},
      // Styles given are added; NOT removes defaults wherever it stands.
      {"EDITTEXT 1, 0, 0, 1, 1, ES_AUTOHSCROLL | NOT WS_BORDER", 0x50010080, 0x81},
      {"LTEXT \"t\", 1, 0, 0, 1, 1, NOT WS_GROUP | SS_NOPREFIX", 0x50000080, 0x82},
      {"PUSHBUTTON \"t\", 1, 0, 0, 1, 1, WS_DISABLED | NOT WS_TABSTOP", 0x58000000, 0x80},
      {"CONTROL \"t\", 1, \"Button\", NOT WS_VISIBLE | BS_CHECKBOX, 0, 0, 1, 1", 0x40000002, 0x80},
      {"LISTBOX 1, 0, 0, 1, 1, LBS_SORT | WS_VSCROLL", 0x50a00003, 0x83},
  };
  for (const Case& c : cases) {
    for (const char* kind : {"DIALOG", "DIALOGEX"}) {
      std::vector<uint8_t> t = Compile(std::string("1 ") + kind + " 0, 0, 9, 9\nBEGIN\n  " + c.line + "\nEND\n", 5, 1);
      DialogTemplate d;
      ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), &d)) << c.line;
      ASSERT_EQ(d.items.size(), 1u) << c.line;
      EXPECT_EQ(d.items[0].style, c.style) << kind << ": " << c.line;
      EXPECT_TRUE(d.items[0].windowClass.isOrdinal) << c.line;
      EXPECT_EQ(d.items[0].windowClass.ordinal, c.cls) << c.line;
    }
  }
}

TEST(RcDialog, DialogStyleRules) {
  DialogTemplate d;
  // Without STYLE the dialog is a bordered popup with a system menu.
  std::vector<uint8_t> t = Compile("1 DIALOG 0, 0, 9, 9\nBEGIN\nEND\n", 5, 1);
  ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), &d));
  EXPECT_EQ(d.style, 0x80880000u);
  EXPECT_TRUE(d.items.empty());
  // DS_SETFONT without a FONT statement would announce a font block that is
  // not there: it is dropped.
  t = Compile("1 DIALOG 0, 0, 9, 9\nSTYLE WS_CHILD | DS_SETFONT\nBEGIN\nLTEXT \"a\", 1, 0, 0, 1, 1\nEND\n", 5, 1);
  ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), &d));
  EXPECT_EQ(d.style, 0x40000000u);
  EXPECT_FALSE(d.hasFont);
  ASSERT_EQ(d.items.size(), 1u);
  EXPECT_EQ(d.items[0].title.text, u"a");
  // DIALOGEX's font without weight and the rest.
  t = Compile("1 DIALOGEX 0, 0, 9, 9\nFONT 9, \"宋体\"\nLANGUAGE 4, 2\nBEGIN\nEND\n", 5, 1);
  ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), &d));
  EXPECT_EQ(d.weight, 0);
  EXPECT_EQ(d.charset, 1);  // DEFAULT_CHARSET
  EXPECT_EQ(d.typeface, u"宋体");
}

TEST(RcDialog, StandardMenuBytes) {
  std::vector<uint8_t> t = Compile(R"(1 MENU
BEGIN
  POPUP "F"
  BEGIN
    MENUITEM "&O\tC", 5, GRAYED
    MENUITEM SEPARATOR
  END
  MENUITEM "H", 6, HELP
END
)",
                                   4, 1);
  const std::vector<uint8_t> expected = {
      0, 0, 0, 0,                                    // version 0, no header data
      0x10, 0x00, 'F', 0, 0, 0,                      // MF_POPUP, text, no id
      0x01, 0x00, 5, 0, '&', 0, 'O', 0, '\t', 0, 'C', 0, 0, 0,
      0x80, 0x00, 0, 0, 0, 0,                        // separator: the popup's last item
      0x80, 0x40, 6, 0, 'H', 0, 0, 0,                // MF_HELP|MF_END
  };
  EXPECT_EQ(t, expected);
}

TEST(RcDialog, ExtendedMenuBytes) {
  std::vector<uint8_t> t = Compile(R"(1 MENUEX
BEGIN
  POPUP "P", 7, 0, 0, 9
  BEGIN
    MENUITEM "A", 5
  END
END
)",
                                   4, 1);
  const std::vector<uint8_t> expected = {
      1, 0, 4, 0, 0, 0, 0, 0,                        // version 1, offset 4, help id
      0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0,            // type, state, id
      0x81, 0x00, 'P', 0, 0, 0,                      // popup and last
      0, 0,                                          // DWORD alignment
      9, 0, 0, 0,                                    // the popup's help id
      0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0x80, 0x00, 'A', 0, 0, 0,
  };
  EXPECT_EQ(t, expected);
}

TEST(RcDialog, ToolBarAndDlgInitBytes) {
  EXPECT_EQ(Compile("1 TOOLBAR 16, 15\nBEGIN\n BUTTON 100\n SEPARATOR\n BUTTON 101\nEND\n", 241, 1),
            (std::vector<uint8_t>{1, 0, 16, 0, 15, 0, 3, 0, 100, 0, 0, 0, 101, 0}));
  // Strings stay in the program's code page: 3 bytes of "ab\0", odd-sized.
  EXPECT_EQ(Compile("1 DLGINIT\nBEGIN\n 1000, 0x403, 3, 0\n \"ab\\000\"\n 1000, 0x403, 3, 0, \"中\\000\"\n 0\nEND\n",
                    240, 1),
            (std::vector<uint8_t>{0xE8, 0x03, 0x03, 0x04, 3, 0, 0, 0, 'a', 'b', 0, 0xE8, 0x03, 0x03, 0x04, 3, 0, 0,
                                  0, 0xD6, 0xD0, 0, 0, 0}));
}

TEST(RcDialog, Errors) {
  struct Case {
    const char* script;
    const char* expected;
  };
  const Case cases[] = {
      {"1 DIALOG 0, 0, 9, 9, 5\nBEGIN\nEND\n", "bad.rc(1): error: a dialog's help id needs DIALOGEX"},
      {"1 DIALOG 0, 0, 9, 9\nBEGIN\nLTEXT \"a\", 1, 0, 0, 1, 1, 0, 0, 7\nEND\n",
       "bad.rc(3): error: a control's help id needs DIALOGEX"},
      {"1 DIALOG 0, 0, 9, 9\nBEGIN\nBUTTONX \"a\", 1, 0, 0, 1, 1\nEND\n",
       "bad.rc(3): error: unknown control statement 'BUTTONX'"},
      {"1 DIALOG 0, 0, 9, 9\nSTYLEX 5\nBEGIN\nEND\n", "bad.rc(2): error: unexpected 'STYLEX' in the dialog's statements"},
      {"1 DIALOG 0, 0, 9, 9\nBEGIN\nLTEXT \"a\" 1, 0, 0, 1, 1\nEND\n", "bad.rc(3): error: ',' expected"},
      {"1 DIALOG 0, 0, 9, 9\nBEGIN\nLTEXT \"a\", 1, 0, 0, 1, 1\n", "error: END of the dialog missing"},
      {"1 DIALOG 0, 0, 70000, 9\nBEGIN\nEND\n", "bad.rc(1): error: coordinate 70000 out of range"},
      {"1 MENU\nBEGIN\nPOPUP \"a\"\nBEGIN\nEND\nEND\n", "bad.rc(3): error: POPUP without items"},
      {"1 MENU\nBEGIN\nMENUITEM \"a\"\nEND\n", "bad.rc(4): error: ',' expected"},
      {"1 MENU\nBEGIN\nLTEXT \"a\", 1\nEND\n", "bad.rc(3): error: MENUITEM or POPUP expected, found 'LTEXT'"},
      {"1 ACCELERATORS\nBEGIN\n\"^1\", 5\nEND\n", "bad.rc(3): error: '^' must be followed by a letter"},
      {"1 ACCELERATORS\nBEGIN\n\"^C\", 5, VIRTKEY\nEND\n", "bad.rc(3): error: a control character cannot be a VIRTKEY"},
      {"1 ACCELERATORS\nBEGIN\n\"ab\", 5\nEND\n", "bad.rc(3): error: an accelerator key must be one ASCII character"},
      {"1 ACCELERATORS\nBEGIN\n65, 5, ASCII, VIRTKEY\nEND\n", "bad.rc(3): error: an accelerator is either ASCII or VIRTKEY"},
      {"1 TOOLBAR 16, 15\nBEGIN\nBUTTON 1\nSEP\nEND\n", "bad.rc(4): error: BUTTON or SEPARATOR expected, found 'SEP'"},
      {"1 DLGINIT\nBEGIN\n1000, 0x403, 9, 0, \"ab\\000\"\n0\nEND\n",
       "bad.rc(2): error: DLGINIT record 1 claims 9 bytes but has 5"},
      {"1 DLGINIT\nBEGIN\n1000, 0x403, 3, 0, \"ab\\000\"\nEND\n", "bad.rc(2): error: DLGINIT must end with a 0 word"},
  };
  for (const Case& c : cases) {
    std::string e = ErrorOf(c.script);
    EXPECT_NE(e.find(c.expected), std::string::npos) << c.script << " -> " << e;
  }
}

}  // namespace
