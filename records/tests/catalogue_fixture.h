// What the catalogue editors' tests share: a fresh template database in the
// global manager, the edit right, recorded message boxes, and scripts for
// the modal dialogs (the editor under test and the inputs it opens).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/global_db_fixture.h"
#include "app/user_rights.h"
#include "controls/res/input_ids.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "records/tests/records_test_support.h"

namespace cataloguetest {

using recordtest::ModalScript;

inline std::string Text(CWnd* d, int id) {
  CString text;
  d->GetDlgItemText(id, text);
  return text.GetString();
}
inline std::string Caption(CWnd* d) {
  CString text;
  d->GetWindowText(text);
  return text.GetString();
}

class CatalogueTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
    script_ = std::make_unique<ModalScript>();
    g_dwRights = kRightLoggedIn | kRightEditCustomers;
  }
  void TearDown() override {
    g_dwRights = 0;
    script_.reset();
    boxes_.reset();
    GlobalDbTest::TearDown();
  }

  // The texts of the message boxes shown since the last call, then forgets them.
  std::vector<std::string> TakeBoxes() {
    std::vector<std::string> texts;
    for (const auto& c : boxes_->Calls()) texts.push_back(c.text);
    boxes_->Clear();
    return texts;
  }
  // The next modal dialog is the one-line input: the text is typed and OK
  // pressed (null: Cancel). The input's title is noted in `title` when given.
  void Answer(const char* text, std::string* title = nullptr) {
    script_->Queue([text, title](CWnd* d) {
      if (title) *title = Caption(d);
      if (!text) {
        ModalScript::Press(d, IDCANCEL);
        return;
      }
      d->SetDlgItemText(IDC_INPUT_EDIT1, text);
      ModalScript::Press(d, IDOK);
    });
  }
  // Runs dialog modally; body gets it once it has initialised, after which
  // the dialog is closed with Cancel (unless body ended it).
  template <class Dialog>
  void RunModal(Dialog& dialog, const std::function<void(Dialog*)>& body) {
    script_->Queue([&body](CWnd* d) {
      body(static_cast<Dialog*>(d));
      if (::IsWindow(d->m_hWnd)) ::PostMessageA(d->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
  }

  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
  std::unique_ptr<ModalScript> script_;
};

}  // namespace cataloguetest
