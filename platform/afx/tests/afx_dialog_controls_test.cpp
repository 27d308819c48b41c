// Dialogs of the class library register the common-control classes their
// templates name before the dialog manager creates the items: a program
// that initialised only part of the common controls (or none) still gets
// its date pickers, up-down controls and lists, in modeless dialogs and in
// property pages alike.
#include <gtest/gtest.h>

#include "platform/afx/afx_dialog_controls.h"
#include "platform/afx/afx_win.h"

namespace {

using Builder = platform::AfxDlgTemplateBuilder;

Builder TemplateWith(std::initializer_list<const char*> classes, DWORD style = WS_POPUP | WS_CAPTION) {
  Builder b(style, 0, 0, 0, 200, 100, "控件");
  WORD id = 1000;
  for (const char* cls : classes) b.AddItem(WS_VISIBLE | WS_TABSTOP, 0, 8, 8, 80, 14, id++, cls, "");
  b.AddItem(WS_VISIBLE, 0, 8, 30, 80, 14, id, Builder::kEdit, "");
  return b;
}

bool Registered(const char* cls) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  return ::GetClassInfoExA(nullptr, cls, &wc) != FALSE;
}

TEST(AfxDialogControls, TheTemplatesItemsNameTheClassesToRegister) {
  struct Case {
    std::initializer_list<const char*> classes;
    DWORD icc;
  } cases[] = {
      {{}, 0},  // standard controls only
      {{"SysDateTimePick32"}, ICC_DATE_CLASSES},
      {{"sysmonthcal32"}, ICC_DATE_CLASSES},  // names compare without case
      {{"SysListView32", "SysTreeView32"}, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES},
      {{"msctls_updown32", "msctls_progress32", "msctls_trackbar32"},
       ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES},
      {{"SysTabControl32", "ReBarWindow32", "ComboBoxEx32", "SysLink"},
       ICC_TAB_CLASSES | ICC_COOL_CLASSES | ICC_USEREX_CLASSES | ICC_LINK_CLASS},
      {{"msctls_hotkey32", "SysAnimate32", "SysIPAddress32"},
       ICC_HOTKEY_CLASS | ICC_ANIMATE_CLASS | ICC_INTERNET_CLASSES},
      {{"SysDateTimePick32Extra", "MyOwnClass"}, 0},
  };
  for (const Case& c : cases) {
    Builder b = TemplateWith(c.classes);
    EXPECT_EQ(AfxTemplateControlClasses(b.Get(), b.Size()), c.icc) << *c.classes.begin();
    EXPECT_EQ(AfxTemplateControlClasses(b.Get(), 0), c.icc);  // size unknown
  }
  // A template cut short names nothing.
  Builder b = TemplateWith({"SysDateTimePick32"});
  EXPECT_EQ(AfxTemplateControlClasses(b.Get(), 20), 0u);
  EXPECT_EQ(AfxTemplateControlClasses(nullptr, 0), 0u);
}

// Nothing in this test registers the date classes: the dialog does.
TEST(AfxDialogControls, AModelessDialogGetsItsDatePicker) {
  Builder b = TemplateWith({"SysDateTimePick32"});
  CDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(b.Get(), nullptr));
  EXPECT_TRUE(Registered("SysDateTimePick32"));
  HWND picker = ::GetDlgItem(dialog.m_hWnd, 1000);
  ASSERT_NE(picker, nullptr);
  char cls[64] = {};
  ::GetClassNameA(picker, cls, sizeof cls);
  EXPECT_STREQ(cls, "SysDateTimePick32");
  dialog.DestroyWindow();
}

class UpDownPage : public CPropertyPage {
 public:
  explicit UpDownPage(const Builder& b) {
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.pResource = b.Get();
  }
};

TEST(AfxDialogControls, APropertyPageGetsItsUpDownControl) {
  Builder b = TemplateWith({"msctls_updown32"}, WS_CHILD | WS_CAPTION);
  UpDownPage page(b);
  CPropertySheet sheet("页");
  sheet.AddPage(&page);
  ASSERT_TRUE(sheet.Create());
  ASSERT_NE(page.m_hWnd, nullptr);
  EXPECT_NE(::GetDlgItem(page.m_hWnd, 1000), nullptr);
  EXPECT_TRUE(Registered("msctls_updown32"));
  sheet.DestroyWindow();
}

}  // namespace
