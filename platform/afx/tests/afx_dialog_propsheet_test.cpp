// Property sheets of the class library: pages created on first activation,
// a page refusing to be left while its data is invalid, Apply following
// the pages' modified flags, and OK applying every page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"

namespace {

using Builder = platform::AfxDlgTemplateBuilder;
// Drives a two-page property sheet the way a user would and checks what the pages did. The pages
// write their activations, initialisation and applies to one shared log, while their exchanges
// move data between controls and members. A modal sheet blocks its caller, so the test's steps are
// a script that the sheet runs from its first idle message; the script copies what it sees into
// locals that are checked after DoModal returns. The last test creates the sheet modelessly and
// inspects it directly.
constexpr WORD IDC_COUNT = 2001;
constexpr WORD IDC_NOTE = 2002;
constexpr WORD IDC_KIND = 2003;

const Builder& CountPageTemplate() {
  static auto* b = [] {
    auto* t = new Builder(WS_CHILD | WS_CAPTION, 0, 0, 0, 180, 90, "套数");
    // The label takes the id 0xFFFF because no code addresses it; its &C gives the edit box that
    // follows an access key.
    t->AddItem(WS_VISIBLE, 0, 8, 10, 50, 10, 0xFFFF, Builder::kStatic, "套数(&C):");
    t->AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 60, 8, 60, 12, IDC_COUNT, Builder::kEdit, "");
    return t;
  }();
  return *b;
}

const Builder& NotePageTemplate() {
  static auto* b = [] {
    auto* t = new Builder(WS_CHILD | WS_CAPTION, 0, 0, 0, 200, 110, "备注");
    t->AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE, 0, 8, 8, 180, 50, IDC_NOTE, Builder::kEdit, "");
    t->AddItem(WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 8, 64, 100, 60, IDC_KIND, Builder::kComboBox, "");
    return t;
  }();
  return *b;
}

// Shared by the pages of all tests in the process, so a test that compares the log has to clear it
// first.
std::vector<std::string>& Log() {
  static std::vector<std::string> l;
  return l;
}

class CountPage : public CPropertyPage {
 public:
  int m_nCount = 3;
  CountPage() {
    // With this flag pResource is read as a pointer to a template in memory, not as a resource
    // name. The page does not own it; the static builder keeps it alive.
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.pResource = CountPageTemplate().Get();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    // Leaving the page saves through this exchange, so a count outside 1 to 10 makes the save fail
    // and holds the sheet on the page.
    DDV_MinMaxInt(pDX, m_nCount, 1, 10);
  }
  BOOL OnSetActive() override {
    Log().push_back("count active");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnApply() override {
    // The member is logged, not the edit box's text, so the entry shows that the data was saved
    // before the apply.
    Log().push_back("count apply " + std::to_string(m_nCount));
    return CPropertyPage::OnApply();
  }
};

class NotePage : public CPropertyPage {
 public:
  CString m_strNote = "无";
  int m_nKind = 1;
  NotePage() {
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.pResource = NotePageTemplate().Get();
    // Takes the place of the template's caption 备注 as the tab's text; the test reads the tab to
    // confirm it.
    m_strCaption = "备注信息";
  }
  BOOL OnInitDialog() override {
    // The strings must be in the combo box before the base class runs, because its initial
    // exchange selects index m_nKind, which fails in an empty list.
    for (const char* s : {"婚纱", "写真", "儿童"})
      SendDlgItemMessage(IDC_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    Log().push_back("note init");
    return CPropertyPage::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_NOTE, m_strNote);
    DDX_CBIndex(pDX, IDC_KIND, m_nKind);
  }
  BOOL OnApply() override {
    Log().push_back("note apply");
    return CPropertyPage::OnApply();
  }
};

class ScriptedSheet : public CPropertySheet {
 public:
  using CPropertySheet::CPropertySheet;
  std::function<void(ScriptedSheet*)> m_script;
  int m_nKicks = 0;
  LRESULT OnKickIdle(WPARAM, LPARAM) {
    // The counter goes up before the script runs, so an idle message arriving during the script
    // cannot start it again.
    if (m_nKicks++ == 0 && m_script) m_script(this);
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ScriptedSheet, CPropertySheet)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

// Clicks the tab of page `index` as the user would.
void ClickTab(HWND hTab, int index) {
  // The rectangle is in the tab control's client coordinates, as mouse messages need. The messages
  // are sent, not posted, so the page change is finished or refused when this returns.
  RECT rc;
  ::SendMessageA(hTab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
  LPARAM pt = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  ::SendMessageA(hTab, WM_LBUTTONDOWN, MK_LBUTTON, pt);
  ::SendMessageA(hTab, WM_LBUTTONUP, 0, pt);
}

TEST(AfxPropertySheet, PagesSwitchApplyAndEndWithOK) {
  Log().clear();
  platform::MessageBoxRecorder recorder;
  // The sheet keeps pointers to the pages, so they are declared first and destroyed after it.
  CountPage count;
  NotePage note;
  ScriptedSheet sheet("订单属性");
  sheet.AddPage(&count);
  sheet.AddPage(&note);
  EXPECT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(count.m_psp.dwSize, 48u);

  // Filled in by the script, since the windows they describe are gone once DoModal returns.
  std::string tabClass, tab1Text, countShown, stuckOnInvalid;
  bool noteCreatedLate = false, applyEnabledAfterChange = false, applyDisabledAfterApply = false;
  sheet.m_script = [&](ScriptedSheet* s) {
    CTabCtrl* pTab = s->GetTabControl();
    char buf[64] = {};
    ::GetClassNameA(pTab->GetSafeHwnd(), buf, sizeof buf);
    tabClass = buf;
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = buf;
    item.cchTextMax = sizeof buf;
    ::SendMessageA(pTab->GetSafeHwnd(), TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    tab1Text = buf;
    // Read before the first tab click: the second page gets its window only when it is activated.
    noteCreatedLate = note.m_hWnd == nullptr && count.m_hWnd != nullptr;
    ::GetDlgItemTextA(count.m_hWnd, IDC_COUNT, buf, sizeof buf);
    countShown = buf;

    // An invalid count keeps the sheet on its page.
    ::SetDlgItemTextA(count.m_hWnd, IDC_COUNT, "12");
    ClickTab(pTab->GetSafeHwnd(), 1);
    stuckOnInvalid = s->GetActivePage() == &count ? "stuck" : "moved";
    // The tab control must go back to tab 0 as well, or it would highlight a page that is not
    // showing.
    EXPECT_EQ(::SendMessageA(pTab->GetSafeHwnd(), TCM_GETCURSEL, 0, 0), 0);

    ::SetDlgItemTextA(count.m_hWnd, IDC_COUNT, "5");
    ClickTab(pTab->GetSafeHwnd(), 1);
    EXPECT_EQ(s->GetActivePage(), &note);
    EXPECT_EQ(s->GetActiveIndex(), 1);
    // A page that is left is hidden; its window and contents stay.
    EXPECT_FALSE(::IsWindowVisible(count.m_hWnd));

    note.SetModified(TRUE);
    applyEnabledAfterChange = ::IsWindowEnabled(::GetDlgItem(s->m_hWnd, ID_APPLY_NOW));
    ::SendDlgItemMessageA(note.m_hWnd, IDC_KIND, CB_SETCURSEL, 2, 0);
    // Sent, so the apply is complete when the next line reads the button's state.
    s->SendMessage(WM_COMMAND, ID_APPLY_NOW, reinterpret_cast<LPARAM>(::GetDlgItem(s->m_hWnd, ID_APPLY_NOW)));
    applyDisabledAfterApply = !::IsWindowEnabled(::GetDlgItem(s->m_hWnd, ID_APPLY_NOW));

    // The picture of the sheet.
    ::RedrawWindow(s->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The windows have painted by now; the screen is composed from them and only then saved.
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    platform::SaveScreenForInspection("afxdlg-sheet.png");

    ::PostMessageA(s->m_hWnd, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(::GetDlgItem(s->m_hWnd, IDOK)));
  };
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(tabClass, "SysTabControl32");
  EXPECT_EQ(tab1Text, "备注信息");
  EXPECT_TRUE(noteCreatedLate);
  EXPECT_EQ(countShown, "3");
  EXPECT_EQ(stuckOnInvalid, "stuck");
  ASSERT_EQ(recorder.Calls().size(), 1u);
  EXPECT_EQ(recorder.Calls()[0].text, "请输入一个介于 1 和 10 之间的整数。");
  EXPECT_TRUE(applyEnabledAfterChange);
  EXPECT_TRUE(applyDisabledAfterApply);
  EXPECT_EQ(count.m_nCount, 5);
  EXPECT_EQ(note.m_nKind, 2);
  EXPECT_EQ(sheet.m_hWnd, nullptr);
  EXPECT_EQ(count.m_hWnd, nullptr);
  // Apply and OK each call both pages, though only the note page was marked modified. The refused
  // click adds no second "count active", and the 5 was saved when the count page was left.
  const std::vector<std::string> expected = {"count active", "note init", "count apply 5", "note apply",
                                             "count apply 5", "note apply"};
  EXPECT_EQ(Log(), expected);
}

TEST(AfxPropertySheet, CancelResetsAndReturnsIDCANCEL) {
  CountPage count;
  ScriptedSheet sheet("取消");
  sheet.AddPage(&count);
  sheet.m_script = [&](ScriptedSheet* s) {
    ::SetDlgItemTextA(count.m_hWnd, IDC_COUNT, "9");
    ::PostMessageA(s->m_hWnd, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(::GetDlgItem(s->m_hWnd, IDCANCEL)));
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // 9 would have passed the range check, so the unchanged 3 shows that Cancel skipped the save.
  EXPECT_EQ(count.m_nCount, 3);
}

TEST(AfxPropertySheet, TheSheetRecordMarksAPropertySheet) {
  CountPage count;
  CPropertySheet sheet("无模式");
  sheet.AddPage(&count);
  ASSERT_TRUE(sheet.Create());
  HWND hTab = reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETTABCONTROL));
  EXPECT_NE(hTab, nullptr);
  // What a child dialog's code reads to know its parent is a sheet.
  auto* rec = reinterpret_cast<platform::PropSheetRecord*>(::GetWindowLongPtrA(sheet.m_hWnd, DWLP_USER));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->hwndSheet, sheet.m_hWnd);
  EXPECT_EQ(rec->dwFlags & PSH_WIZARD_ANY, 0u);
  // The page's template does not set DS_CONTROL; the sheet adds it, so that the keyboard can move
  // between the sheet's buttons and the page's controls.
  EXPECT_TRUE(::GetWindowLongA(count.m_hWnd, GWL_STYLE) & DS_CONTROL);
  EXPECT_EQ(::GetParent(count.m_hWnd), sheet.m_hWnd);
  sheet.DestroyWindow();
  // Destroying the sheet takes the page's window with it and clears the handle in the page object.
  EXPECT_EQ(count.m_hWnd, nullptr);
}

}  // namespace
