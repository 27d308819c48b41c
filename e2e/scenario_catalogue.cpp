// The catalogue and the users: a scenic spot and a photo package (with a
// line of its contents) added from the menu and offered by the record's
// edit dialog; a customer source added with one input; the customer
// sources and the staff lists closed with Esc; a new user whose
// rights leave out user management, who, logged in after a restart, finds
// the users command greyed. And the same places while another program
// holds the database.
#include <memory>
#include <string>

#include "app/db_file.h"
#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "app/tests/held_database.h"
#include "controls/res/input_ids.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "platform/comctl/commctrl.h"
#include "platform/data/database.h"

namespace e2e {
namespace {

// Types a name into the input dialog of that caption and confirms it.
bool AnswerInput(const char* caption, const char* first, const char* second = nullptr) {
  HWND input = WaitForTop(caption);
  if (!input) return false;
  TypeInto(Item(input, IDC_INPUT_EDIT1), first);
  if (second) TypeInto(Item(input, IDC_INPUT_EDIT2), second);
  Click(Item(input, IDOK));
  return WaitGone(caption);
}

bool ComboOffers(HWND combo, const char* text) {
  return ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) >= 0;
}

// The texts of a tree's top-level items, joined by " ".
std::string TopItems(HWND tree) {
  std::string out;
  auto item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  for (; item; item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                                    reinterpret_cast<LPARAM>(item)))) {
    char text[64] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    out += std::string(out.empty() ? "" : " ") + text;
  }
  return out;
}

// Whether no window of that caption is left once the program settled; one
// that stayed is closed.
bool DoesNotStay(const char* caption) {
  Settle();
  HWND stayed = TopWindow(caption);
  if (!stayed) return true;
  ::PostMessageA(stayed, WM_COMMAND, IDCANCEL, 0);
  WaitGone(caption);
  return false;
}

// The rows of a table, read by a connection of the test's own; -1 when it
// cannot be read.
long StoredRows(const std::string& file, const char* table) {
  platform::data::DbError err;
  auto db = platform::data::Database::Open(file, kDbPassword, &err);
  auto rows = db ? db->Query(std::string("select * from ") + table, &err) : nullptr;
  return rows ? static_cast<long>(rows->RowCount()) : -1;
}

TEST(EndToEnd, CatalogueAndUsers) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();

    // A scenic spot.
    Command(frame, ID_MENU_SCENIC_SPOTS);
    HWND spots = WaitForTop("景区管理");
    checks.push_back({"the scenic spots open", spots != nullptr});
    if (spots) {
      Click(Item(spots, IDC_JINGQU_ADD));
      checks.push_back({"a scenic spot is named", AnswerInput("添加景区", "海滨公园")});
      checks.push_back({"the spot is listed", ::SendMessageA(Item(spots, IDC_JINGQU_NAMES), LB_FINDSTRINGEXACT,
                                                             static_cast<WPARAM>(-1),
                                                             reinterpret_cast<LPARAM>("海滨公园")) >= 0});
      // The focus is back in the list after the input closed: Esc ends it.
      Key(VK_ESCAPE);
      checks.push_back({"Esc closes the scenic spots", WaitGone("景区管理")});
    }

    // A photo package, and the button inside its contents' frame.
    Command(frame, ID_MENU_PACKAGES);
    HWND packages = WaitForTop("套系管理");
    checks.push_back({"the packages open", packages != nullptr});
    if (packages) {
      Click(Item(packages, IDC_TAOXI_NEW));
      checks.push_back({"a package is named", AnswerInput("新建套系", "经典套系")});
      checks.push_back({"the package is offered", ComboOffers(Item(packages, IDC_TAOXI_PACKAGE), "经典套系")});
      checks.push_back({"the package is chosen by the keyboard",
                        ChooseInCombo(Item(packages, IDC_TAOXI_PACKAGE), "经典套系")});
      Click(Item(packages, IDC_TAOXI_ADD_LINE));
      checks.push_back({"the button inside the contents' frame takes the click",
                        WaitForTop("添加套系内容", 3000) != nullptr});
      if (TopWindow("添加套系内容")) {
        Key(VK_ESCAPE);
        WaitGone("添加套系内容");
      }
      Key(VK_ESCAPE);
      checks.push_back({"Esc closes the packages", WaitGone("套系管理")});
    }

    // A customer source, confirmed by Enter: the one input it asked for
    // closes and no second one follows.
    Command(frame, ID_MENU_SOURCES);
    HWND sources = WaitForTop("客户来源");
    checks.push_back({"the customer sources open", sources != nullptr});
    if (sources) {
      Click(DescendantWithText(sources, "(&A)添加客户来源", "Button"));
      HWND input = WaitForTop("添加客户来源");
      checks.push_back({"the add button asks for a source", input != nullptr});
      if (input) {
        TypeInto(Item(input, IDC_INPUT_EDIT1), "婚博会");
        Key(VK_RETURN);
        checks.push_back({"Enter takes the source", WaitGone("添加客户来源")});
        Settle();
        checks.push_back({"no second input follows", TopWindow("添加客户来源") == nullptr});
        if (HWND again = TopWindow("添加客户来源")) ::PostMessageA(again, WM_COMMAND, IDCANCEL, 0);
        checks.push_back({"the source is listed",
                          ::SendMessageA(Descendant(sources, IDC_MENSHI_NAMES, "ListBox"), LB_FINDSTRINGEXACT,
                                         static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("婚博会")) >= 0});
      }
      // The focus is in the list's editor: Esc ends the dialog that holds it.
      Key(VK_ESCAPE);
      const bool closed = WaitGone("客户来源", 3000);
      if (!closed) DoesNotStay("客户来源");
      checks.push_back({"Esc closes the customer sources", closed});
    }

    // The staff lists, from 部门's menu: Esc closes them on the tab they
    // opened at, and after another tab was chosen.
    const struct {
      unsigned command;
      int otherTab;  // chosen before Esc, -1 for none
    } staffRuns[] = {{ID_MENU_STAFF_SHOP, -1}, {ID_MENU_STAFF_PHOTOGRAPHER, 6}};
    for (const auto& run : staffRuns) {
      Command(frame, run.command);
      HWND staff = WaitForTop("部门管理");
      checks.push_back({"the staff lists open", staff != nullptr});
      if (!staff) continue;
      if (run.otherTab >= 0) {
        HWND tabs = Item(staff, IDC_BUMENMAIN_TABS);
        ClickTab(tabs, run.otherTab);
        checks.push_back({"another staff list is chosen",
                          ::SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == run.otherTab});
      }
      Key(VK_ESCAPE);
      const bool closed = WaitGone("部门管理", 3000);
      if (!closed) DoesNotStay("部门管理");
      checks.push_back(
          {std::string("Esc closes the staff lists") + (run.otherTab >= 0 ? " on another tab" : ""), closed});
    }

    // The edit dialog offers both.
    HWND list = Descendant(PageOfTab(0), IDC_CLIENTDATA_LIST, "SysListView32");
    if (ListMenu(list, -1, 'A')) {
      HWND dialog = WaitForTop("添加新客资料");
      checks.push_back({"the edit dialog opens", dialog != nullptr});
      if (dialog) {
        checks.push_back({"the edit dialog offers the scenic spot",
                          ComboOffers(Item(dialog, IDC_EDITLIST_SCENIC_SPOT), "海滨公园")});
        checks.push_back({"the edit dialog offers the package",
                          ComboOffers(Item(dialog, IDC_EDITLIST_PACKAGE), "经典套系")});
        Key(VK_ESCAPE);
        WaitGone("添加新客资料");
      }
    } else {
      checks.push_back({"the customer list's menu opens", false});
    }

    // A user with the right to edit customers only.
    Command(frame, ID_MENU_USERS);
    HWND users = WaitForTop("管理员");
    checks.push_back({"the users open for the first account", users != nullptr});
    if (users) {
      Click(Item(users, IDOK));
      checks.push_back({"a user is added", AnswerInput("添加管理员", "小王", "wang88")});
      HWND userList = Item(users, IDC_USERM_LIST);
      const int row = FindRow(userList, "小王");
      checks.push_back({"the user is listed", row >= 0});
      if (row >= 0) {
        ClickRow(userList, row);
        checks.push_back({"a click on the user's row inside the frame shows the user's rights",
                          ::SendMessageA(Item(users, IDC_USERM_EDIT_CUSTOMERS), BM_GETCHECK, 0, 0) == BST_CHECKED &&
                              ::SendMessageA(Item(users, IDC_USERM_MANAGE_LOGINS), BM_GETCHECK, 0, 0) ==
                                  BST_UNCHECKED});
      }
      Key(VK_ESCAPE);
      WaitGone("管理员");
    }
  });

  // After a restart, the new user finds user management out of reach.
  RunProgram(folder, [&] {
    HWND frame = LogIn("小王", "wang88");
    checks.push_back({"the new user logs in", frame != nullptr});
    if (!frame) return;
    Settle();
    Command(frame, ID_MENU_USERS);
    checks.push_back({"the users command is greyed for the new user", !WaitForTop("管理员", 1000)});
  });
  ExpectAll(checks);
}

// Another program holds the database. The product picker, opened from a
// package line the first time, says its catalogue could not be read and
// does not stay; once the database answers, a type is added; a second type
// added while the database is held again is refused with the busy message,
// neither shown nor stored. The users dialog opened while it is held says
// its list could not be read and does not stay either.
TEST(EndToEnd, CatalogueWhileTheDatabaseIsBusy) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  const std::string file = folder.File("data/db.mdb");
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    Command(frame, ID_MENU_PACKAGES);
    HWND packages = WaitForTop("套系管理");
    checks.push_back({"the packages open", packages != nullptr});
    if (!packages) return;
    Click(Item(packages, IDC_TAOXI_ADD_LINE));
    HWND line = WaitForTop("添加套系内容");
    checks.push_back({"the line editor opens", line != nullptr});
    if (!line) return;

    // Held while the picker first reads its catalogue.
    {
      apptest::HeldDatabase held(file);
      const size_t before = boxes.Count();
      Click(Item(line, IDC_TAOXIEDIT_PICK));
      const bool told = boxes.WaitForBox(before);
      checks.push_back({"the picker says its catalogue could not be read: " + boxes.TextsFrom(before),
                        told && boxes.Boxes()[before].text == apptest::kBusyReadText});
      checks.push_back({"the picker does not stay", DoesNotStay("选择产品")});
    }

    // Let go: the picker opens and takes a type.
    Click(Item(line, IDC_TAOXIEDIT_PICK));
    HWND picker = WaitForTop("选择产品");
    checks.push_back({"the picker opens once the database answers", picker != nullptr});
    if (!picker) return;
    HWND tree = Item(picker, IDC_CPTREE_TREE);
    Click(Item(picker, IDC_CPTREE_ADD));
    checks.push_back({"a type is named", AnswerInput("添加产品类型", "相册")});
    checks.push_back({"the type is shown", TopItems(tree) == "相册"});

    // Held again: the next type is refused as busy.
    {
      apptest::HeldDatabase held(file);
      ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, 0);
      Settle();
      const size_t before = boxes.Count();
      Click(Item(picker, IDC_CPTREE_ADD));
      checks.push_back({"a second type is named", AnswerInput("添加产品类型", "相框")});
      const bool told = boxes.WaitForBox(before);
      checks.push_back({"the busy database is said: " + boxes.TextsFrom(before),
                        told && boxes.Boxes()[before].text == apptest::kBusySaveText});
      Settle();
      checks.push_back({"the refused type is not shown: " + TopItems(tree), TopItems(tree) == "相册"});
    }
    ::PostMessageA(picker, WM_COMMAND, IDCANCEL, 0);
    WaitGone("选择产品");
    Key(VK_ESCAPE);
    WaitGone("添加套系内容");
    Key(VK_ESCAPE);
    WaitGone("套系管理");

    // The users, opened while the database is held.
    {
      apptest::HeldDatabase held(file);
      const size_t before = boxes.Count();
      Command(frame, ID_MENU_USERS);
      const bool told = boxes.WaitForBox(before);
      checks.push_back({"the users dialog says its list could not be read: " + boxes.TextsFrom(before),
                        told && boxes.Boxes()[before].text == apptest::kBusyReadText});
      checks.push_back({"the users dialog does not stay", DoesNotStay("管理员")});
    }
  });
  checks.push_back({"only the type stored while the database answered is kept", StoredRows(file, "产品类型") == 1});
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
