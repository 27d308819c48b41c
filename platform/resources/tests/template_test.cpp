// The template readers: dialogs, menus, accelerators, toolbars and dialog
// data embedded in this program, found through FindResource and read back;
// damaged templates refused without reading past their end.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/resources/template_accelerators.h"
#include "platform/resources/template_dialog.h"
#include "platform/resources/template_dlginit.h"
#include "platform/resources/template_menu.h"
#include "platform/resources/template_toolbar.h"
#include "platform/resources/tests/data/templates.h"

using namespace platform::res;

namespace {

std::vector<BYTE> Bytes(LPCSTR name, LPCSTR type) {
  const BYTE* data = nullptr;
  DWORD size = 0;
  if (!LockResourceBytes(nullptr, name, type, &data, &size)) return {};
  return std::vector<BYTE>(data, data + size);
}

// Every prefix of `whole` shorter than `complete` bytes, each in a heap
// block of exactly its size so that a read past it is caught, must be
// refused by `parse`.
template <typename Parse>
void EveryPrefixRefused(const std::vector<BYTE>& whole, size_t complete, Parse parse) {
  for (size_t n = 0; n < complete; ++n) {
    std::unique_ptr<BYTE[]> copy(new BYTE[n ? n : 1]);
    if (n) std::memcpy(copy.get(), whole.data(), n);
    EXPECT_FALSE(parse(copy.get(), n)) << "prefix of " << n << " bytes accepted";
  }
}

TEST(DialogTemplates, ExtendedDialogReadsBack) {
  std::vector<BYTE> t = Bytes(MAKEINTRESOURCEA(IDD_CUSTOMER), RT_DIALOG);
  ASSERT_FALSE(t.empty());
  DialogTemplate d;
  ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), &d));
  EXPECT_TRUE(d.extended);
  EXPECT_EQ(d.style, 0x80C800C0u);  // DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU and the implied DS_SETFONT
  EXPECT_EQ(d.exStyle, 0x00010000u);
  EXPECT_EQ(d.cx, 260);
  EXPECT_EQ(d.cy, 150);
  EXPECT_TRUE(d.menu.IsEmpty());
  EXPECT_TRUE(d.windowClass.IsEmpty());
  EXPECT_EQ(d.title, u"客户资料");
  ASSERT_TRUE(d.hasFont);
  EXPECT_EQ(d.pointSize, 9);
  EXPECT_EQ(d.weight, 400);
  EXPECT_EQ(d.italic, 0);
  EXPECT_EQ(d.charset, 0x86);
  EXPECT_EQ(d.typeface, u"宋体");
  EXPECT_EQ(d.size, t.size());
  ASSERT_EQ(d.items.size(), 9u);

  const DialogItemTemplate& label = d.items[0];
  EXPECT_EQ(label.id, 0xFFFFFFFFu);  // IDC_STATIC is a 32-bit -1 in the extended form
  EXPECT_TRUE(label.windowClass.isOrdinal);
  EXPECT_EQ(label.windowClass.ordinal, 0x82);
  EXPECT_EQ(label.windowClass.text, u"Static");
  EXPECT_EQ(label.title.text, u"姓名(&N):");
  EXPECT_EQ(label.style, 0x50020000u);

  const DialogItemTemplate& edit = d.items[1];
  EXPECT_EQ(edit.id, (DWORD)IDC_NAME);
  EXPECT_EQ(edit.windowClass.text, u"Edit");
  EXPECT_EQ(edit.style, 0x50810080u);  // WS_CHILD|WS_VISIBLE|WS_BORDER|WS_TABSTOP|ES_AUTOHSCROLL
  EXPECT_TRUE(edit.title.IsEmpty());
  EXPECT_EQ(edit.x, 50);
  EXPECT_EQ(edit.y, 7);
  EXPECT_EQ(edit.cx, 100);
  EXPECT_EQ(edit.cy, 14);

  EXPECT_EQ(d.items[2].windowClass.text, u"ComboBox");
  EXPECT_EQ(d.items[2].style, 0x50210003u);

  const DialogItemTemplate& list = d.items[3];
  EXPECT_FALSE(list.windowClass.isOrdinal);
  EXPECT_EQ(list.windowClass.text, u"SysListView32");
  EXPECT_EQ(list.exStyle, 0x200u);
  EXPECT_EQ(list.style, 0x50810005u);

  const DialogItemTemplate& activeX = d.items[4];
  EXPECT_EQ(activeX.windowClass.text, u"{8856F961-340A-11D0-A96B-00C04FD705A2}");
  EXPECT_EQ(activeX.helpId, 77u);
  EXPECT_EQ(activeX.creationData, nullptr);

  // A class named by one of the predefined names becomes its ordinal.
  EXPECT_TRUE(d.items[5].windowClass.isOrdinal);
  EXPECT_EQ(d.items[5].windowClass.ordinal, 0x80);

  const DialogItemTemplate& icon = d.items[6];
  EXPECT_TRUE(icon.title.isOrdinal);
  EXPECT_EQ(icon.title.ordinal, IDI_APP);
  EXPECT_EQ(icon.style, 0x40000003u);
  ASSERT_EQ(icon.creationDataSize, 6);
  EXPECT_EQ(std::memcmp(icon.creationData, "\x01\x02\x05\x06\x03\x04", 6), 0);

  EXPECT_EQ(d.items[7].id, 1u);
  EXPECT_EQ(d.items[7].style, 0x50010001u);
  EXPECT_EQ(d.items[7].title.text, u"确定");
  EXPECT_EQ(d.items[8].title.text, u"取消");
}

TEST(DialogTemplates, StandardDialogReadsBack) {
  std::vector<BYTE> t = Bytes(MAKEINTRESOURCEA(IDD_ABOUT), RT_DIALOG);
  DialogTemplate d;
  ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), &d));
  EXPECT_FALSE(d.extended);
  EXPECT_EQ(d.style, 0x80C000C0u);
  EXPECT_EQ(d.x, 10);
  EXPECT_TRUE(d.menu.isOrdinal);
  EXPECT_EQ(d.menu.ordinal, IDR_MAIN);
  EXPECT_EQ(d.windowClass.text, u"AboutClass");
  EXPECT_EQ(d.title, u"About");
  EXPECT_EQ(d.pointSize, 8);
  EXPECT_EQ(d.typeface, u"MS Sans Serif");
  ASSERT_EQ(d.items.size(), 3u);
  EXPECT_EQ(d.items[0].id, 0xFFFFu);
  EXPECT_EQ(d.items[0].title.ordinal, IDI_APP);
  EXPECT_EQ(d.items[0].cx, 0);  // ICON's size may be left out
  EXPECT_EQ(d.items[1].style, 0x50020001u);
  EXPECT_EQ(d.items[1].title.text, u"Version 1.0");
  EXPECT_EQ(d.items[2].id, 1u);
  EXPECT_EQ(d.size, t.size());
}

TEST(DialogTemplates, DamagedTemplatesAreRefused) {
  for (int id : {IDD_CUSTOMER, IDD_ABOUT}) {
    std::vector<BYTE> t = Bytes(MAKEINTRESOURCEA(id), RT_DIALOG);
    DialogTemplate d;
    EveryPrefixRefused(t, t.size(), [&](const BYTE* p, size_t n) { return ParseDialogTemplate(p, n, &d); });
  }
  std::vector<BYTE> t = Bytes(MAKEINTRESOURCEA(IDD_CUSTOMER), RT_DIALOG);
  DialogTemplate d;
  // An unknown version of the extended form.
  std::vector<BYTE> v = t;
  v[0] = 2;
  EXPECT_FALSE(ParseDialogTemplate(v.data(), v.size(), &d));
  // More items than the data holds.
  v = t;
  v[16] = 0xFF;
  v[17] = 0xFF;
  EXPECT_FALSE(ParseDialogTemplate(v.data(), v.size(), &d));
  // A text without its terminator at the very end.
  v = t;
  v.resize(v.size() - 2);
  EXPECT_FALSE(ParseDialogTemplate(v.data(), v.size(), &d));
  EXPECT_FALSE(ParseDialogTemplate(nullptr, 100, &d));
}

TEST(MenuTemplates, StandardMenuTree) {
  std::vector<BYTE> t = Bytes(MAKEINTRESOURCEA(IDR_MAIN), RT_MENU);
  MenuTemplate m;
  ASSERT_TRUE(ParseMenuTemplate(t.data(), t.size(), &m));
  EXPECT_FALSE(m.extended);
  ASSERT_EQ(m.items.size(), 2u);
  const MenuItemTemplate& file = m.items[0];
  EXPECT_TRUE(file.popup);
  EXPECT_EQ(file.text, u"文件(&F)");
  ASSERT_EQ(file.children.size(), 4u);
  EXPECT_EQ(file.children[0].text, u"新建(&N)\tCtrl+N");
  EXPECT_EQ(file.children[0].id, (DWORD)ID_FILE_NEW);
  EXPECT_FALSE(file.children[0].separator);
  EXPECT_TRUE(file.children[1].separator);
  ASSERT_TRUE(file.children[2].popup);
  ASSERT_EQ(file.children[2].children.size(), 1u);
  EXPECT_EQ(file.children[2].children[0].options, 0x1);  // GRAYED
  EXPECT_EQ(file.children[3].id, (DWORD)ID_APP_EXIT);
  const MenuItemTemplate& help = m.items[1];
  EXPECT_EQ(help.options, 0x4000);  // HELP
  ASSERT_EQ(help.children.size(), 1u);
  EXPECT_EQ(help.children[0].options, 0x8 | 0x20);  // CHECKED MENUBARBREAK

  // Bytes after the last top-level item (a builder's trailing end word) are
  // left alone.
  std::vector<BYTE> longer = t;
  longer.push_back(0x80);
  longer.push_back(0);
  ASSERT_TRUE(ParseMenuTemplate(longer.data(), longer.size(), &m));
  EXPECT_EQ(m.items.size(), 2u);
}

TEST(MenuTemplates, ExtendedMenuTree) {
  std::vector<BYTE> t = Bytes(MAKEINTRESOURCEA(IDR_CONTEXT), RT_MENU);
  MenuTemplate m;
  ASSERT_TRUE(ParseMenuTemplate(t.data(), t.size(), &m));
  EXPECT_TRUE(m.extended);
  ASSERT_EQ(m.items.size(), 2u);
  const MenuItemTemplate& popup = m.items[0];
  EXPECT_TRUE(popup.popup);
  EXPECT_EQ(popup.helpId, 42u);
  ASSERT_EQ(popup.children.size(), 3u);
  EXPECT_EQ(popup.children[0].text, u"&Copy\tCtrl+C");
  EXPECT_EQ(popup.children[0].id, (DWORD)ID_EDIT_COPY);
  EXPECT_EQ(popup.children[0].state, 0x1008u);  // MFS_CHECKED|MFS_DEFAULT
  EXPECT_TRUE(popup.children[1].separator);
  EXPECT_EQ(popup.children[2].id, (DWORD)ID_EDIT_PASTE);
  EXPECT_EQ(m.items[1].type, 0x200u);  // MFT_RADIOCHECK
  EXPECT_EQ(m.items[1].id, (DWORD)ID_TOP);
}

TEST(MenuTemplates, DamagedMenusAreRefused) {
  for (int id : {IDR_MAIN, IDR_CONTEXT}) {
    std::vector<BYTE> t = Bytes(MAKEINTRESOURCEA(id), RT_MENU);
    MenuTemplate m;
    EveryPrefixRefused(t, t.size(), [&](const BYTE* p, size_t n) {
      // A bare header is an empty menu, which is valid.
      return n > 8 && ParseMenuTemplate(p, n, &m);
    });
  }
  MenuTemplate m;
  const BYTE version2[] = {2, 0, 0, 0, 0, 0};
  EXPECT_FALSE(ParseMenuTemplate(version2, sizeof version2, &m));
  // Popups nested without end: each a popup flag and an empty text.
  std::vector<BYTE> deep = {0, 0, 0, 0};
  for (int i = 0; i < 10000; ++i) deep.insert(deep.end(), {0x10, 0, 0, 0});
  EXPECT_FALSE(ParseMenuTemplate(deep.data(), deep.size(), &m));
}

TEST(AcceleratorTables, EntriesReadBack) {
  std::vector<BYTE> t = Bytes(MAKEINTRESOURCEA(IDR_MAIN), RT_ACCELERATOR);
  ASSERT_EQ(t.size(), 7u * 8);
  EXPECT_EQ(t[48] & 0x80, 0x80);  // the last entry is marked
  std::vector<AcceleratorTemplate> a;
  ASSERT_TRUE(ParseAcceleratorTable(t.data(), t.size(), &a));
  struct Expected {
    BYTE flags;
    WORD key;
    WORD command;
  };
  const Expected expected[] = {
      {0x09, 'N', ID_FILE_NEW},       // VIRTKEY|CONTROL
      {0x00, 3, ID_EDIT_COPY},        // "^C" is the control character
      {0x0B, 'V', ID_EDIT_PASTE},     // a letter's virtual key is its capital
      {0x01, 0x70, ID_APP_ABOUT},     // VK_F1
      {0x15, 0x2E, ID_DELETE},        // VIRTKEY|SHIFT|ALT, VK_DELETE
      {0x10, 'x', ID_APP_EXIT},       // ALT on a character keeps its case
      {0x00, 65, ID_TOP},
  };
  ASSERT_EQ(a.size(), std::size(expected));
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].flags, expected[i].flags) << i;
    EXPECT_EQ(a[i].key, expected[i].key) << i;
    EXPECT_EQ(a[i].command, expected[i].command) << i;
  }
  EveryPrefixRefused(t, t.size(), [&](const BYTE* p, size_t n) { return n > 0 && ParseAcceleratorTable(p, n, &a); });
  EXPECT_TRUE(ParseAcceleratorTable(t.data(), 0, &a));
  EXPECT_TRUE(a.empty());
}

TEST(ToolBarResources, ItemsWithSeparators) {
  std::vector<BYTE> t = Bytes(MAKEINTRESOURCEA(IDR_MAIN), RT_TOOLBAR);
  ToolBarTemplate tb;
  ASSERT_TRUE(ParseToolBarTemplate(t.data(), t.size(), &tb));
  EXPECT_EQ(tb.version, 1);
  EXPECT_EQ(tb.width, 16);
  EXPECT_EQ(tb.height, 15);
  EXPECT_EQ(tb.items, (std::vector<WORD>{ID_FILE_NEW, 0, ID_EDIT_COPY, ID_EDIT_PASTE}));
  EveryPrefixRefused(t, t.size(), [&](const BYTE* p, size_t n) { return ParseToolBarTemplate(p, n, &tb); });
}

TEST(DlgInitData, ComboStringsOfADialog) {
  std::vector<DlgInitRecord> r;
  ASSERT_TRUE(FindDlgInit(nullptr, MAKEINTRESOURCEA(IDD_CUSTOMER), &r));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].controlId, IDC_LEVEL);
  EXPECT_EQ(r[0].message, kDlgInitCbAddString16);
  // The strings stay in the program's code page, terminated.
  ASSERT_EQ(r[0].size, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r[0].data), 5), std::string("普通", 5));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r[1].data)), "黄金");

  // A dialog without data has no records.
  ASSERT_TRUE(FindDlgInit(nullptr, MAKEINTRESOURCEA(IDD_ABOUT), &r));
  EXPECT_TRUE(r.empty());

  std::vector<BYTE> t = Bytes(MAKEINTRESOURCEA(IDD_CUSTOMER), RT_DLGINIT);
  EveryPrefixRefused(t, t.size(), [&](const BYTE* p, size_t n) { return ParseDlgInit(p, n, &r); });
  // A length running past the end.
  std::vector<BYTE> v = t;
  v[4] = 0x40;
  EXPECT_FALSE(ParseDlgInit(v.data(), v.size(), &r));
}

}  // namespace
