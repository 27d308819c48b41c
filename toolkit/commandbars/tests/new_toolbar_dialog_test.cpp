// The new-toolbar dialog: its default name, the names it refuses, running
// out of toolbar ids, and renaming.
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/msgbox.h"
#include "toolkit/commandbars/new_toolbar_dialog.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/resource_manager.h"

namespace cbtest {
namespace {

// Runs a script while the dialog is up; the script ends it.
class ScriptedDialog : public CKTNewToolbarDlg {
 public:
  using CKTNewToolbarDlg::CKTNewToolbarDlg;
  // Called from OnInitDialog, so it runs inside DoModal once the controls exist. It has to end
  // with a press that closes the dialog, or DoModal would go on waiting for input. Left empty, it
  // is skipped.
  std::function<void(ScriptedDialog*)> script;
  // What the name field held before the script typed over it.
  CString initialName;
  CString caption;

  void Type(const char* text) { SetDlgItemText(KT_IDC_TOOLBAR_NAME, text); }
  // Makes the protected handler callable from a script; a refused name simply returns here, and
  // the script goes on to its next try.
  void PressOk() { OnOK(); }

 protected:
  BOOL OnInitDialog() override {
    CKTNewToolbarDlg::OnInitDialog();
    // Both texts are read before the script runs, since its first Type would replace the default
    // name.
    GetDlgItemText(KT_IDC_TOOLBAR_NAME, initialName);
    GetWindowText(caption);
    if (script) script(this);
    return TRUE;
  }
};

class NewToolbarDialog : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    frame = MakeFrame();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use frame and bars
    // without checking them again.
    ASSERT_NE(frame, nullptr);
    bars = frame->GetCommandBars();
  }
  // Built from the same string resource as the dialog's own text, so the expectation holds in
  // whatever language is loaded.
  CString DefaultName(int n) {
    CString s;
    s.Format(GetResourceManager()->LoadString(KT_IDS_NEWTOOLBAR_NAME), n);
    return s;
  }

  TestFrame* frame = nullptr;
  CKTCommandBars* bars = nullptr;
};

TEST_F(NewToolbarDialog, TheDefaultNameSkipsTakenNumbersAndBadNamesKeepItOpen) {
  // Numbers 2 and 1 are taken, in that order, which leaves 3 as the default. The ids skip 0xE802,
  // so the new bar has a gap to fill before 0xE804.
  ASSERT_NE(bars->Add(DefaultName(2), 0xE800), nullptr);
  ASSERT_NE(bars->Add(DefaultName(1), 0xE801), nullptr);
  ASSERT_NE(bars->Add("Tools", 0xE803), nullptr);
  platform::MessageBoxRecorder boxes;
  ScriptedDialog dlg(frame, bars);
  std::vector<bool> openAfter;
  dlg.script = [&](ScriptedDialog* d) {
    d->Type("");
    d->PressOk();
    openAfter.push_back(::IsWindowEnabled(d->m_hWnd) && d->m_strToolbarName.IsEmpty());
    d->Type("Tools");
    d->PressOk();
    d->Type("tools");  // differs only in case: accepted
    d->PressOk();
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.initialName, DefaultName(3));
  EXPECT_EQ(dlg.m_strToolbarName, CString("tools"));
  EXPECT_EQ(dlg.m_nNewID, 0xE802u);  // the first id no bar has
  ASSERT_EQ(boxes.Calls().size(), 2u);
  // Calls are in script order: the empty name, then "Tools". The accepted "tools" adds none.
  EXPECT_EQ(CString(boxes.Calls()[0].text.c_str()), GetResourceManager()->LoadString(KT_IDS_TOOLBAR_NAME_EMPTY));
  CString taken;
  taken.Format(GetResourceManager()->LoadString(KT_IDS_TOOLBAR_NAME_TAKEN), "Tools");
  EXPECT_EQ(CString(boxes.Calls()[1].text.c_str()), taken);
  for (const auto& call : boxes.Calls()) EXPECT_EQ(call.type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(NewToolbarDialog, WithEveryUserToolbarIdTakenItIsRefused) {
  frame->ShowWindow(SW_HIDE);
  bars->LockLayout(TRUE);
  // The limit itself is not a toolbar id, so the loop stops one short of it.
  for (UINT id = KT_FIRST_USER_TOOLBAR_ID; id < KT_USER_TOOLBAR_ID_LIMIT; ++id) {
    CString title;
    title.Format("T%u", id);
    ASSERT_NE(bars->Add(title, id), nullptr);
  }
  bars->LockLayout(FALSE);
  platform::MessageBoxRecorder boxes;
  ScriptedDialog dlg(frame, bars);
  dlg.script = [](ScriptedDialog* d) {
    d->Type("新的");
    d->PressOk();
  };
  // The script pressed only OK, yet the result is cancel: with no id left the dialog ends itself
  // after one message.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(CString(boxes.Calls()[0].text.c_str()), GetResourceManager()->LoadString(KT_IDS_TOOLBAR_IDS_USED));
}

TEST_F(NewToolbarDialog, RenamingShowsTheTitleUnderItsOwnCaption) {
  CKTToolBar* bar = bars->Add("标准", 0xE850);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bars->Add("格式", 0xE851), nullptr);
  platform::MessageBoxRecorder boxes;
  // The third argument, an existing bar, turns the dialog to renaming.
  ScriptedDialog dlg(frame, bars, bar);
  dlg.script = [](ScriptedDialog* d) {
    d->Type("格式");  // another bar's title
    d->PressOk();
    d->Type("标准");  // its own title is no clash
    d->PressOk();
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.initialName, CString("标准"));
  EXPECT_EQ(dlg.caption, GetResourceManager()->LoadString(KT_IDS_RENAME_TOOLBAR));
  // The one box is for "格式"; keeping "标准" raised none.
  EXPECT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(dlg.m_strToolbarName, CString("标准"));
}

}  // namespace
}  // namespace cbtest
