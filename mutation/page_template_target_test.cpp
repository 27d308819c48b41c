// Dialog templates given to a property page as its in-memory template,
// damaged a few bytes at a time: standard and extended ones, with and
// without fonts, with ordinal and text menu and class fields, with items.
// Each runs through reading the page's caption and size and creating its
// window; a template that does not parse must fail both, never crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mutation/mutation.h"
#include "platform/afx/afx_dialog_template.h"
#include "platform/kernel/modules.h"
#include "platform/resources/rc/rc.h"
#include "platform/resources/resources.h"
#include "toolkit/tabs/property_page.h"

namespace {

using mutation::Bytes;

// GBK at run time, the script compiler's default code page.
const char kScript[] =
    "1 DIALOG 0, 0, 200, 100\n"
    "STYLE WS_CHILD | DS_SETFONT\n"
    "CAPTION \"婚纱\"\n"
    "FONT 9, \"宋体\"\n"
    "BEGIN\n"
    "  EDITTEXT 101, 5, 5, 60, 14\n"
    "  CHECKBOX \"选中\", 102, 5, 25, 60, 10\n"
    "  GROUPBOX \"分组\", 103, 2, 40, 120, 50\n"
    "END\n"
    "2 DIALOGEX 0, 0, 150, 80\n"
    "STYLE WS_CHILD | DS_SETFONT\n"
    "MENU 7\n"
    "CAPTION \"写真\"\n"
    "FONT 9, \"宋体\", 400, 0, 134\n"
    "BEGIN\n"
    "  LTEXT \"文字\", -1, 5, 5, 60, 10\n"
    "  LISTBOX 104, 5, 20, 60, 40\n"
    "END\n"
    "3 DIALOG 0, 0, 100, 60\n"
    "STYLE WS_CHILD\n"
    "MENU \"MAINMENU\"\n"
    "CLASS \"NoSuchClass\"\n"
    "CAPTION \"无字体\"\n"
    "BEGIN\n"
    "END\n"
    "4 DIALOGEX 0, 0, 120, 90\n"
    "STYLE WS_CHILD\n"
    "CLASS 9\n"
    "CAPTION \"扩展\"\n"
    "BEGIN\n"
    "  PUSHBUTTON \"按钮\", 105, 5, 5, 50, 14\n"
    "END\n";

// The dialog templates of the script, compiled as the tests compile theirs.
std::vector<Bytes> ScriptTemplates() {
  rc::Result r = rc::CompileText(kScript, mutation::SourcePath("mutation/page_templates.rc"), rc::Options());
  const std::string path = mutation::WriteTempFile("pages.res", Bytes(r.res.begin(), r.res.end()));
  HMODULE h = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  std::vector<Bytes> out;
  for (WORD id = 1; id <= 4; ++id) {
    HRSRC hInfo = FindResourceA(h, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
    EXPECT_NE(hInfo, nullptr) << id;
    if (!hInfo) continue;
    const auto* p = static_cast<const BYTE*>(LockResource(LoadResource(h, hInfo)));
    out.emplace_back(p, p + SizeofResource(h, hInfo));
  }
  FreeLibrary(h);
  return out;
}

Bytes Built(const platform::AfxDlgTemplateBuilder& b) {
  const auto* p = reinterpret_cast<const BYTE*>(b.Get());
  return Bytes(p, p + b.Size());
}

TEST(Mutation, PropertyPageTemplates) {
  CWinApp app("变异页");
  HWND hParent = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  CWnd* pParent = CWnd::FromHandle(hParent);
  mutation::Target t;
  t.name = "property page templates";
  t.seeds = ScriptTemplates();
  platform::AfxDlgTemplateBuilder withFont(WS_CHILD, 0, 0, 0, 120, 80, "带字体");
  withFont.AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 5, 5, 60, 14, 201, platform::AfxDlgTemplateBuilder::kEdit,
                   "");
  withFont.AddItem(WS_CHILD | WS_VISIBLE, 0, 5, 25, 60, 14, 202, "Button", "确定");
  platform::AfxDlgTemplateBuilder plain(WS_CHILD, 0, 0, 0, 90, 50, "无字体", nullptr);
  plain.AddItem(WS_CHILD | WS_VISIBLE, 0, 5, 5, 60, 10, 203, platform::AfxDlgTemplateBuilder::kStatic, "文字");
  t.seeds.push_back(Built(withFont));
  t.seeds.push_back(Built(plain));
  t.feed = [pParent](const Bytes& bytes) {
    if (bytes.empty()) return;
    CKTPropertyPage page;
    page.SetTemplate(bytes.data(), bytes.size());
    const BOOL bInfo = page.LoadTemplateInfo();
    const BOOL bCreated = page.CreatePage(pParent);
    // What does not parse fails both.
    if (!bInfo) {
      ASSERT_FALSE(bCreated);
    }
    if (page.m_hWnd) page.DestroyWindow();
  };
  t.mutants = 1500;
  t.seed = 0x63;
  mutation::Run(t);
  ::DestroyWindow(hParent);
}

}  // namespace
