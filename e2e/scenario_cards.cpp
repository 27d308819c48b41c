// Membership cards as the front desk keeps them: the card page's menu, by
// the right button and by the keyboard, a card added and edited with a new
// number, points added and a deduction above the balance refused, and the
// card search.
#include "app/res/cards_ids.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "platform/display/inject.h"

namespace e2e {
namespace {

TEST(EndToEnd, MembershipCards) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    ASSERT_TRUE(LogIn());
    HWND frame = MainWindow();
    ClickTab(PanelTabs(), 1);
    HWND page = PageOfTab(1);
    HWND list = Descendant(page, IDC_KAWND_LIST, "SysListView32");
    checks.push_back({"the card page and its list show", Shown(page) && Shown(list)});
    const int before = ListCount(list);

    // A right click on the empty list offers the menu; (A) adds a card.
    RightClickInList(list);
    checks.push_back({"a right click on the card list opens its menu", WaitForMenu() != nullptr});
    Key(VK_DOWN);  // (A)新添记录, the first item
    Key(VK_RETURN);
    HWND edit = WaitForTop("添加会员卡");
    checks.push_back({"(A) opens the card dialog", edit != nullptr});
    ASSERT_TRUE(edit);
    TypeInto(Descendant(edit, IDC_KAEDIT_HUSBAND), "张三");
    TypeInto(Descendant(edit, IDC_KAEDIT_WIFE), "李四");
    TypeInto(Descendant(edit, IDC_KAEDIT_HUSBAND_PHONE), "13800000001");
    TypeInto(Descendant(edit, IDC_KAEDIT_WIFE_PHONE), "13900000002");
    TypeInto(Descendant(edit, IDC_KAEDIT_CARD), "101");
    TypeInto(Descendant(edit, IDC_KAEDIT_SERIAL), "7");
    Click(Descendant(edit, IDOK));
    checks.push_back({"the card dialog closes on OK", WaitGone("添加会员卡")});
    checks.push_back({"the new card is listed with its padded number",
                      ListCount(list) == before + 1 && FindRow(list, "000000101") >= 0});

    // The keyboard asks for the same menu on the selected card.
    ClickRow(list, FindRow(list, "000000101"));
    Key(VK_F10, platform::display::kModShift);
    checks.push_back({"Shift+F10 opens the list's menu", WaitForMenu() != nullptr});
    Key(VK_ESCAPE);
    checks.push_back({"Esc closes it", WaitUntil([] { return OpenMenu() == nullptr; })});
    Key(VK_APPS);
    checks.push_back({"the Menu key opens it too", WaitForMenu() != nullptr});
    Key(VK_ESCAPE);

    // A double click edits the card; a new number replaces the old one.
    DoubleClickRow(list, FindRow(list, "000000101"));
    edit = WaitForTop("编辑会员卡");
    checks.push_back({"a double click opens the card for editing", edit != nullptr});
    ASSERT_TRUE(edit);
    TypeInto(Descendant(edit, IDC_KAEDIT_CARD), "102");
    Click(Descendant(edit, IDOK));
    checks.push_back({"the edit dialog closes on OK", WaitGone("编辑会员卡")});
    checks.push_back({"the row shows the new number",
                      FindRow(list, "000000102") >= 0 && FindRow(list, "000000101") < 0});

    // Points: 50 added, then a deduction of 80 refused.
    ClickRow(list, FindRow(list, "000000102"));
    RightClickRow(list, FindRow(list, "000000102"));
    ASSERT_TRUE(WaitForMenu());
    Key(VK_DOWN);  // (C)增减积分, the second item
    Key(VK_DOWN);
    Key(VK_RETURN);
    HWND points = WaitForTop("增减积分");
    checks.push_back({"(C) opens the points dialog", points != nullptr});
    ASSERT_TRUE(points);
    Click(Descendant(points, IDC_JIFEN_ADD));
    HWND add = WaitForTop("增加积分");
    checks.push_back({"the add dialog opens", add != nullptr});
    ASSERT_TRUE(add);
    TypeInto(Descendant(add, IDC_ADDJIFEN_AMOUNT), "50");
    TypeInto(Descendant(add, IDC_ADDJIFEN_REASON), "开业活动");
    Click(Descendant(add, IDOK));  // its confirmation answered OK
    checks.push_back({"adding closes the dialog", WaitGone("增加积分")});
    checks.push_back({"the card holds 50 points",
                      WaitUntil([&] { return TextOf(Descendant(points, IDC_JIFEN_POINTS)) == "50"; }, 3000)});
    checks.push_back({"the history lists the addition", ListCount(Descendant(points, IDC_JIFEN_LIST)) >= 1});
    Click(Descendant(points, IDC_JIFEN_DEDUCT));
    HWND deduct = WaitForTop("扣除积分");
    checks.push_back({"the deduct dialog opens", deduct != nullptr});
    ASSERT_TRUE(deduct);
    const size_t boxesBefore = boxes.Count();
    TypeInto(Descendant(deduct, IDC_ADDJIFEN_AMOUNT), "80");
    Click(Descendant(deduct, IDOK));
    checks.push_back({"a deduction above the balance is refused",
                      boxes.WaitForBox(boxesBefore) && boxes.TextsFrom(boxesBefore) == "扣除积分不能大于当前积分!"});
    Key(VK_ESCAPE);
    WaitGone("扣除积分");
    checks.push_back({"the points stay at 50", TextOf(Descendant(points, IDC_JIFEN_POINTS)) == "50"});
    Key(VK_ESCAPE);
    WaitGone("增减积分");

    // The search strip finds the card by the husband's name.
    HWND keyword = Descendant(page, IDC_KAFIND_KEYWORD);
    HWND field = Descendant(page, IDC_KAFIND_FIELD);
    checks.push_back({"the card search strip shows", Shown(keyword) && Shown(field)});
    checks.push_back({"the field box offers 先生姓名", ChooseInCombo(field, "先生姓名")});
    TypeInto(keyword, "张三");
    Click(DescendantWithText(page, "(&F)查询"));
    checks.push_back({"the search lists the card",
                      WaitUntil([&] { return ListCount(list) == 1 && FindRow(list, "000000102") == 0; }, 3000)});
    TypeInto(keyword, "王五");
    Click(DescendantWithText(page, "(&F)查询"));
    checks.push_back({"a name without a card lists nothing", WaitUntil([&] { return ListCount(list) == 0; }, 3000)});
    (void)frame;
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
