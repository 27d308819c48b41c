// The window-class table: every platform class and every name mapped to
// one, in any case, gets the object of its kind; popup menus and pagers
// get none.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "toolkit/skin/skin_button.h"
#include "toolkit/skin/skin_combobox.h"
#include "toolkit/skin/skin_edit.h"
#include "toolkit/skin/skin_header.h"
#include "toolkit/skin/skin_scrollbar.h"
#include "toolkit/skin/skin_spin.h"
#include "toolkit/skin/skin_statusbar.h"
#include "toolkit/skin/skin_tab.h"
#include "toolkit/skin/skin_toolbar.h"
#include "toolkit/skin/tests/skin_control_fixture.h"

using namespace skintest;

namespace {

// A null object gives false, and an object of a class derived from T passes as well.
template <class T>
bool Is(CKTSkinObject* object) {
  return dynamic_cast<T*>(object) != nullptr;
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char can hold.
  for (char& c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = (char)std::toupper((unsigned char)c);
  return s;
}

}  // namespace

class SkinClassTable : public ControlSkinTest {};

TEST_F(SkinClassTable, EveryRowNameInAnyCase) {
  CKTSkinManager* manager = KTSkinManager();
  manager->SetAutoApplyNewWindows(FALSE);
  using Check = bool (*)(CKTSkinObject*);
  // Several names share one kind of object: address and hot-key fields count as edits, and radio
  // buttons, check boxes and group boxes as buttons. The three rows with a null kind expect
  // HookWindow to return no object.
  struct Row {
    const char* name;
    Check kind;  // null: no object
  } rows[] = {
      {"ComboBox", &Is<CKTSkinObjectComboBox>},       {"TComboBox", &Is<CKTSkinObjectComboBox>},
      {"Edit", &Is<CKTSkinObjectEdit>},               {"SysIPAddress32", &Is<CKTSkinObjectEdit>},
      {"msctls_hotkey32", &Is<CKTSkinObjectEdit>},    {"TEdit", &Is<CKTSkinObjectEdit>},
      {"TMemo", &Is<CKTSkinObjectEdit>},              {"TRichEditViewer", &Is<CKTSkinObjectEdit>},
      {"SysDateTimePick32", &Is<CKTSkinObjectDateTime>}, {"SysMonthCal32", &Is<CKTSkinObjectMonthCal>},
      {"ListBox", &Is<CKTSkinObjectListBox>},         {"ComboLBox", &Is<CKTSkinObjectListBox>},
      {"TListBox", &Is<CKTSkinObjectListBox>},        {"ScrollBar", &Is<CKTSkinObjectScrollBar>},
      {"ATL:ScrollBar", &Is<CKTSkinObjectScrollBar>}, {"TScrollBar", &Is<CKTSkinObjectScrollBar>},
      {"SysListView32", &Is<CKTSkinObjectListView>},  {"TListView", &Is<CKTSkinObjectListView>},
      {"SysHeader32", &Is<CKTSkinObjectHeader>},      {"msctls_statusbar32", &Is<CKTSkinObjectStatusBar>},
      {"SysTreeView32", &Is<CKTSkinObjectTreeView>},  {"TTreeView", &Is<CKTSkinObjectTreeView>},
      {"msctls_progress32", &Is<CKTSkinObjectProgress>}, {"TNewProgressBar", &Is<CKTSkinObjectProgress>},
      {"TProgressBar", &Is<CKTSkinObjectProgress>},   {"msctls_trackbar32", &Is<CKTSkinObjectTrackBar>},
      {"TTrackBar", &Is<CKTSkinObjectTrackBar>},      {"SysTabControl32", &Is<CKTSkinObjectTab>},
      {"TTabControl", &Is<CKTSkinObjectTab>},         {"MDIClient", &Is<CKTSkinObjectMDIClient>},
      {"msctls_updown32", &Is<CKTSkinObjectSpin>},    {"ToolbarWindow32", &Is<CKTSkinObjectToolBar>},
      {"Button", &Is<CKTSkinObjectButton>},           {"TButton", &Is<CKTSkinObjectButton>},
      {"TRadioButton", &Is<CKTSkinObjectButton>},     {"TCheckBox", &Is<CKTSkinObjectButton>},
      {"TGroupBox", &Is<CKTSkinObjectButton>},        {"#32768", nullptr},
      {"KTSkinManagerMenu", nullptr},                 {"SysPager", nullptr},
  };
  // One window serves every row, because the name passed to HookWindow decides the kind, not the
  // class the window was made with.
  HWND w = Make("SkinControlParent", WS_POPUP);
  for (const Row& row : rows) {
    // The name as written, then all lower, then all upper case. "#32768" has no letters, so its
    // three spellings are the same.
    for (const std::string& name : {std::string(row.name), Lower(row.name), Upper(row.name)}) {
      // Each spelling has to start from a bare window; otherwise the object left by the previous
      // name could be taken for the answer to this one.
      manager->Remove(w, FALSE);
      CREATESTRUCTA cs = {};
      cs.style = WS_POPUP;
      CKTSkinObject* object = manager->HookWindow(w, name.c_str(), &cs, FALSE);
      if (!row.kind) {
        EXPECT_EQ(object, nullptr) << name;
        // Nothing to cast here, so the loop goes on to the next spelling.
        continue;
      }
      // An assertion, so the first name without an object ends the test instead of failing again
      // in the check of its kind.
      ASSERT_NE(object, nullptr) << name;
      EXPECT_TRUE(row.kind(object)) << name;
    }
  }
  // Takes off the object of the last row, so that the window goes into the teardown bare.
  manager->Remove(w, FALSE);
}
