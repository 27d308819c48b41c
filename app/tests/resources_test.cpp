// The program's dialog templates, menus, initial combo items and banner as
// the pages' code finds them: template sizes, fonts, captions and the named
// controls; menu command ids in order; sound layouts (unique ids, controls
// inside their dialog).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/res/resource.h"
#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/static.h"
#include "platform/resources/resources.h"
#include "platform/resources/template_dialog.h"
#include "platform/resources/template_dlginit.h"
#include "platform/user/menu.h"
#include "platform/user/menu_object.h"

namespace {

using platform::res::DialogItemTemplate;
using platform::res::DialogTemplate;

// Marks a geometry value the table leaves open. A parsed item must have x and y of at least 0 in
// DialogTemplates, so -1 cannot clash with a position that passes there.
constexpr SHORT kAny = -1;

// One expected control, written as a brace list. A row of three values leaves x, y, cx and cy at
// kAny. A row that fixes the layout has to give all four, because DialogTemplates looks at x alone
// to decide whether to compare the rest, and a y left at -1 would then be compared as a real
// coordinate.
struct Control {
  DWORD id;
  // Strings are UTF-16 because that is how a template stores its text. A template may hold the
  // standard classes as ordinals, so the parser has to hand back a name such as Button for these
  // rows to match.
  const char16_t* cls;   // class name, or null: not checked
  const char16_t* text;  // title text, or null: not checked
  SHORT x = kAny, y = kAny, cx = kAny, cy = kAny;  // checked where the layout is fixed
};

// One expected template. The fields are filled by position, so a new field has to go at the end or
// every row in Dialogs() shifts.
struct Dialog {
  int id;
  // Null and an empty string differ. Null also demands the child style and no caption frame, while
  // the empty string, as on IDD_DLG_MAIN, asks just for an empty title and leaves the styles
  // unchecked.
  const char16_t* caption;  // null: a child without caption
  // In dialog units, as the template stores them, not in pixels. The pixels they become depend on
  // the font, which is why face and points are pinned beside them.
  SHORT cx, cy;
  const char16_t* face;
  WORD points;
  // The number of all items in the template, including labels that `controls` leaves out.
  // IDD_DLG_EDITLIST has 119 items and names 14 of them, so adding or dropping an unlisted label
  // still shows up as a changed count.
  size_t count;
  std::vector<Control> controls;
};

const char16_t* const kSong = u"宋体";
const char16_t* const kShell = u"MS Shell Dlg";
const char16_t* const kList = u"SysListView32";
const char16_t* const kTree = u"SysTreeView32";
const char16_t* const kTabs = u"SysTabControl32";
const char16_t* const kPicker = u"SysDateTimePick32";

// The table is built on the first call and shared by the two tests that walk it, so both cover the
// same templates. A template without a row here gets none of their checks. Rows read: id, caption,
// width, height, font, point size, item count, controls.
const std::vector<Dialog>& Dialogs() {
  static const std::vector<Dialog> dialogs = {
      {IDD_DLG_MAIN, u"", 685, 287, kSong, 9, 10,
       {{IDOK, u"Button", u"OK", 124, 273, 50, 14},
        {IDCANCEL, u"Button", u"Cancel", 61, 273, 50, 14},
        {IDC_MAIN_BANNER, u"Static", nullptr, 0, 0, 521, 46},
        {IDC_MAIN_FLASH, u"{D27CDB6E-AE6D-11CF-96B8-444553540000}", nullptr, 291, 0, 60, 25},
        {IDC_MAIN_NEW_SMS, u"Button", u"有0条新短信 [察看]", 513, 51, 78, 13},
        {IDC_MAIN_TABS, kTabs, nullptr, 115, 64, 184, 72},
        {IDC_MAIN_READER, u"Button", u"是否连接读卡器", 535, 36, 72, 10},
        {IDC_MAIN_GATEWAY, u"Button", u"是否连接短信猫", 613, 35, 72, 10},
        {IDC_MAIN_BALANCE, u"Static", u"剩余短信:获取中...", 609, 37, 73, 8}}},
      {IDD_ABOUTBOX, u"关于", 235, 72, kSong, 9, 3,
       {{IDC_ABOUT_TEXT, u"Static", u""}, {IDOK, u"Button", u"确定"}}},
      {IDD_DLG_USERM, u"管理员", 330, 200, kSong, 9, 11,
       {{IDC_USERM_LIST, kList, nullptr},
        {IDOK, u"Button", u"(&N)新管理员"},
        {IDC_USERM_PASSWORD, u"Button", u"(&P)修改密码"},
        {IDC_USERM_DELETE, u"Button", u"(&D)删管理员"},
        {IDC_USERM_EDIT_CUSTOMERS, u"Button", u"新客资料编辑"},
        {IDC_USERM_MANAGE_LOGINS, u"Button", u"登陆用户管理"}}},
      {IDD_DLG_HELP, u"帮助", 429, 279, kSong, 9, 3,
       {{IDC_HELP_BROWSER, u"{8856F961-340A-11D0-A96B-00C04FD705A2}", nullptr}}},
      // Records.
      {IDD_DLG_CLIENTDATA, nullptr, 355, 250, kSong, 11, 5,
       {{IDOK, u"Button", u"客户资料窗体"},
        {IDC_CLIENTDATA_LIST, kList, nullptr},
        {IDC_CLIENTDATA_TABS, u"Button", nullptr},
        {IDC_CLIENTDATA_TOTALS, u"Static", u"总记"}}},
      {IDD_DLG_EDITLIST, u"添加新客资料", 620, 364, kSong, 9, 119,
       {{IDC_EDITLIST_NUMBER, u"Edit", nullptr},
        {IDC_EDITLIST_SHOP, u"ComboBox", nullptr},
        {IDC_EDITLIST_FITTING, u"ComboBox", nullptr},
        {IDC_EDITLIST_ORDER_DATE, u"Button", u"未填写"},
        {IDC_EDITLIST_WEDDING_COSTUME, u"Button", u"未填写"},
        {IDC_EDITLIST_COSTUMES, kList, nullptr},
        {IDC_EDITLIST_SERVICES, kList, nullptr},
        {IDC_EDITLIST_SOURCES, kList, nullptr},
        {IDC_EDITLIST_GRID_PLACE, u"Static", u"套系内容详细"},
        {IDC_EDITLIST_TOTAL_ONLY, u"Button", u"只填总额"},
        {IDC_EDITLIST_LATER_TOTAL_LABEL, u"Static", u"后期金"},
        {IDC_EDITLIST_DEBT, u"Static", u"欠款:0"},
        {IDC_EDITLIST_SMS_REFERRER_OPTION, u"Button", u"短信通知推荐人"},
        {IDC_EDITLIST_PRINT_VOUCHER, u"Button", u"打印凭证"}}},
      {IDD_DLG_LISTFINDOK, nullptr, 614, 100, kSong, 9, 16,
       {{IDOK, u"Button", u"(&F)查询"},
        {IDC_LISTFIND_DATE_GROUP, u"Button", u"咨询日期"},
        {IDC_LISTFIND_BY_SHOOT_DATE, u"Button", u"按拍摄日期"},
        {IDC_LISTFIND_FROM, kPicker, nullptr},
        {IDC_LISTFIND_RECENT, u"Button", u"(&R)最近客人"},
        {IDC_LISTFIND_IN_RESULTS, u"Button", u"在结果中查"},
        {IDC_LISTFIND_OPERATOR, u"ComboBox", nullptr}}},
      {IDD_DLG_MEIRITIXING, nullptr, 602, 94, kSong, 9, 17,
       {{IDC_REMIND_DATE, kPicker, nullptr},
        {IDC_REMIND_SHOOT, u"Button", u"今天有 X 个拍照客户 [察看]"},
        {IDC_REMIND_ANNIVERSARY, u"Button", u"有 %d 个客户结婚周年庆 [察看]"},
        {IDC_REMIND_RECENT, u"Button", u"最近客户"},
        {IDC_REMIND_SMS_FAILED, u"Button", u"0 条失败"}}},
      {IDD_DLG_SHOWSET, u"显示列和打印列控制", 299, 265, kSong, 9, 5,
       {{IDC_SHOWSET_EARLY, u"Button", u"(&B)只显示前期"}, {IDC_SHOWSET_ALL, u"Button", u"(&A)显示全部"}}},
      {IDD_DLG_TAOXI, u"套系管理", 235, 178, kSong, 9, 11,
       {{IDC_TAOXI_PACKAGE, u"ComboBox", nullptr},
        {IDC_TAOXI_DELETE, u"Button", u"(&D)删除套系"},
        {IDC_TAOXI_LINES, kList, nullptr},
        {IDC_TAOXI_EDIT_LINE, u"Button", u"编辑套系内容"}}},
      {IDD_DLG_TAOXIEDIT, u"添加/编辑 套系内容", 137, 77, kSong, 9, 7,
       {{IDC_TAOXIEDIT_QUANTITY, u"Edit", nullptr}, {IDOK, u"Button", u"确认修改"}, {IDC_TAOXIEDIT_PICK, u"Button", u"..."}}},
      {IDD_DLG_BUMENMAIN, u"部门管理", 353, 180, kSong, 9, 3,
       {{IDOK, u"Button", u"(&K)确定修改"}, {IDC_BUMENMAIN_TABS, kTabs, nullptr}}},
      {IDD_DLG_MENSHI, nullptr, 316, 181, kSong, 9, 5,
       {{IDC_MENSHI_NAMES, u"ListBox", nullptr},
        {IDOK, u"Button", u"(&A)添加门市"},
        {IDC_MENSHI_DELETE, u"Button", u"(&D)删除门市"},
        {IDC_MENSHI_GROUP, u"Button", u"门市列表"}}},
      {IDD_DLG_KEHULAIYUAN, u"客户来源", 216, 126, kShell, 8, 2, {{IDOK, u"Button", u"OK"}}},
      {IDD_DLG_FUZHUANG_M, u"服装管理", 240, 260, kSong, 9, 6,
       {{IDC_FUZHUANG_TREE, kTree, nullptr}, {IDC_FUZHUANG_ADD, u"Button", u"添加类别"}}},
      {IDD_DLG_EDITFUZHUANG, u"Dialog", 180, 100, kSong, 9, 7,
       {{IDC_EDITFUZHUANG_STYLE, u"ComboBox", nullptr}, {IDC_EDITFUZHUANG_PATH, u"Static", nullptr}}},
      {IDD_DLG_EDIT_FUZHUANGBYI, u"添加 / 编辑 服装", 200, 120, kSong, 9, 11,
       {{IDC_FUZHUANGBYI_SETS, u"Edit", nullptr}, {IDC_FUZHUANGBYI_CHANGE, u"Button", u"变更服装信息"}}},
      {IDD_DLG_CPTREE, u"选择产品", 220, 240, kSong, 9, 5,
       {{IDC_CPTREE_TREE, kTree, nullptr}, {IDC_CPTREE_DELETE, u"Button", u"Del"}, {IDOK, u"Button", u"(&O)确定选择"}}},
      {IDD_DLG_JINGQU_M, u"景区管理", 222, 160, kSong, 9, 4,
       {{IDC_JINGQU_NAMES, u"ListBox", nullptr}, {IDC_JINGQU_ADD, u"Button", u"(&A)添加景区"}}},
      {IDD_DLG_CHANPINGFIND, u"已到产品查询", 420, 240, kSong, 9, 11,
       {{IDC_CHANPINGFIND_LIST, kList, nullptr}, {IDC_CHANPINGFIND_TO, kPicker, nullptr}, {IDOK, u"Button", u"查询"}}},
      // Cards.
      {IDD_DLG_KAWND, nullptr, 400, 250, kSong, 9, 3, {{IDC_KAWND_LIST, kList, nullptr}}},
      {IDD_DLG_KAFIND, nullptr, 420, 43, kSong, 9, 11,
       {{IDC_KAFIND_OPERATOR, u"ComboBox", nullptr},
        {IDC_KAFIND_UPGRADE, u"Button", u"有X张卡可以升级 [察看]"},
        {IDC_KAFIND_RESHOOT, u"Button", u"有 0 张卡可免费拍摄"},
        {IDCANCEL, u"Button", u"卡查询"}}},
      {IDD_DLG_TUIJIANREN, nullptr, 400, 250, kSong, 9, 3,
       {{IDC_TUIJIANREN_LIST, kList, nullptr}, {IDCANCEL, u"Button", u"推荐人主界面"}}},
      {IDD_DLG_TUIJIANFIND, nullptr, 420, 43, kSong, 9, 11,
       {{IDC_TUIJIANFIND_SEARCH, u"Button", u"(&F)查询"}, {IDC_TUIJIANFIND_UPGRADE, u"Button", u"(&U)需要升级"}}},
      {IDD_DLG_KAEDIT, u"添加会员卡", 262, 170, kSong, 9, 22,
       {{IDC_KAEDIT_LEVEL, u"ComboBox", nullptr},
        {IDC_KAEDIT_RESHOOT_DATE, u"Button", u"未填写"},
        {IDC_KAEDIT_RESHOOT_HINT, u"Static", u"刷新中..."},
        {IDC_KAEDIT_ISSUE, u"Button", u"生成会员IC卡"},
        {IDCANCEL, u"Button", u"取消"}}},
      {IDD_DLG_KALEIXING, u"卡名及升级规则管理", 320, 200, kSong, 9, 6,
       {{IDC_KALEIXING_LIST, kList, nullptr}, {IDC_KALEIXING_EDIT, u"Button", u"编辑卡类型"}}},
      {IDD_DLG_EDITUP, u"编辑 / 添加升级需求", 200, 120, kSong, 9, 11,
       {{IDC_EDITUP_NAME, u"Edit", nullptr}, {IDC_EDITUP_SINGLE_AMOUNT, u"Edit", nullptr}}},
      {IDD_DLG_KA_ZENGJIAN_JIFEN, u"增减积分", 400, 250, kSong, 9, 15,
       {{IDC_JIFEN_GROUP, u"Button", u"积分详情"},
        {IDC_JIFEN_LIST, kList, nullptr},
        {IDC_JIFEN_POINTS_LABEL, u"Static", u"当前积分"},
        {IDC_JIFEN_REDEEM, u"Button", u"回馈积分"}}},
      {IDD_DLG_KA_ADD_JIFEN, u"增加积分", 220, 150, kSong, 9, 10,
       {{IDC_ADDJIFEN_AMOUNT_LABEL, u"Static", u"增加积分"},
        {IDC_ADDJIFEN_REASON_GROUP, u"Button", u"积分理由"},
        {IDOK, u"Button", u"确定增加"}}},
      {IDD_DLG_HUIKUIEDIT, u"积分回馈", 230, 170, kSong, 9, 18,
       {{IDC_HUIKUI_KIND, u"ComboBox", nullptr},
        {IDC_HUIKUI_CASH_LABEL, u"Static", u"返现"},
        {IDC_HUIKUI_GOODS_GROUP, u"Button", u"返物品"},
        {IDOK, u"Button", u"(&O)回馈"}}},
      {IDD_DLG_SETDUIHUAN, u"设置积分与金额兑换比率", 170, 62, kSong, 9, 5,
       {{IDC_SETDUIHUAN_RATE, u"Edit", nullptr}, {IDOK, u"Button", u"(O)变更"}}},
      {IDD_DLG_CREATEICCARD, u"会员卡生成向导", 240, 130, kSong, 9, 10,
       {{IDC_ICCARD_MEMBER_COUNT, u"Static", u"已生成 0 张会员卡"},
        {IDC_ICCARD_REFERRER_COUNT, u"Static", u"已生成 0 张推荐卡"},
        {IDCANCEL, u"Button", u"退出向导"}}},
      // Contact.
      {IDD_DLG_DIANHUAHUIFANG, nullptr, 400, 250, kSong, 9, 3, {{IDC_DIANHUA_LIST, kList, nullptr}}},
      {IDD_DLG_DIANHUAFIND, nullptr, 420, 60, kSong, 9, 13,
       {{IDC_CALLFIND_TO_TIME, kPicker, nullptr},
        {IDC_CALLFIND_SEARCH, u"Button", u"(&F)查询"},
        {IDC_CALLFIND_RECENT, u"Button", u"(&R)最近录入"}}},
      {IDD_DLG_LISTCALLFIND, nullptr, 420, 60, kSong, 9, 9,
       {{IDC_CALLFIND_FROM_DATE, kPicker, nullptr},
        {IDC_CALLFIND_CALLED, u"Button", u"(&F)时间段内已回访客户"},
        {IDC_CALLFIND_NOT_CALLED, u"Button", u"(&N)时间段内未回访客户"}}},
      {IDD_DLG_DIANHUAHUIFANGINPUT, u"录入电话回访信息", 330, 222, kSong, 9, 13,
       {{IDC_DIANHUAINPUT_CALLER, u"Edit", nullptr}, {IDC_DIANHUAINPUT_REMARK, u"Edit", nullptr}, {IDOK, u"Button", u"(&A)添加"}}},
      {IDD_DLG_MSGSEND, u"短信发送", 320, 220, kSong, 9, 3,
       {{IDC_MSGSEND_LIST, kList, nullptr}, {IDC_MSGSEND_DELETE, u"Button", u"(&D)删除选定"}, {IDOK, u"Button", u"(&S)发送全部"}}},
      {IDD_DLG_MSG_M, u"发送短信", 328, 208, kSong, 9, 10,
       {{IDC_MSG_TEMPLATES, u"ListBox", nullptr},
        {IDC_MSG_CONTENT, u"Edit", nullptr},
        {IDC_MSG_COUNTER, u"Static", u"-"},
        {IDOK, u"Button", u"发送"}}},
      {IDD_DLG_MSGEDIT, u"新建 / 编辑 短信模板", 260, 172, kSong, 9, 6,
       {{IDC_MSGEDIT_TITLE, u"Edit", nullptr}, {IDOK, u"Button", u"添加 / 修改"}}},
      {IDD_DLG_SHORTMSGDENGDAI, u"短信队列", 398, 186, kSong, 9, 4,
       {{IDC_SMSQUEUE_SENDING, kList, nullptr},
        {IDC_SMSQUEUE_FAILED, kList, nullptr},
        {IDC_SMSQUEUE_TABS, kTabs, nullptr},
        {IDC_SMSQUEUE_NOTE, u"Static", nullptr}}},
      {IDD_DLG_MSGSENDSPEEDSET, u"短信发送速度设定", 121, 55, kSong, 9, 4,
       {{IDC_SPEED_SECONDS, u"Edit", nullptr}, {IDC_SPEED_OK, u"Button", u"(&O)确定"}}},
      {IDD_DLG_ZHUN_GU_KE, nullptr, 400, 250, kSong, 9, 3, {{IDC_PROSPECT_LIST, kList, nullptr}}},
      {IDD_DLG_ZHUN_GU_KE_FIND, nullptr, 420, 60, kSong, 9, 7,
       {{IDOK, u"Button", u"(&F)查询"}, {IDC_PROSPECTFIND_RECENT, u"Button", u"(&R)最近准顾客"}}},
      {IDD_DLG_ZHUN_GU_KE_INPUT, u"添加/编辑 准顾客", 240, 84, kSong, 9, 10,
       {{IDC_PROSPECTINPUT_HUSBAND_MOBILE, u"Edit", nullptr}, {IDCANCEL, u"Button", nullptr}}},
      // Reports: the statistics pages' layouts are fixed.
      {IDD_DLG_YUANGONGYEJI, nullptr, 316, 180, kShell, 8, 7,
       {{IDOK, u"Button", u"员工业绩图表窗口", 49, 166, 171, 14},
        {IDC_STATS_CHART, u"Static", nullptr, 9, 49, 30, 36},
        {IDC_STATS_DATE_LABEL, u"Static", u"选择年月", 10, 2, 37, 8},
        {IDC_STATS_DATE, kPicker, nullptr, 48, 0, 43, 12},
        {IDC_STATS_ROLE_LABEL, u"Static", u"选择职业", 98, 2, 37, 8},
        {IDC_STATS_ROLE, u"ComboBox", nullptr, 136, 0, 59, 128}}},
      {IDD_DLG_YINGLOUYEJI, nullptr, 316, 180, kShell, 8, 7,
       {{IDOK, u"Button", u"影楼业绩", 112, 138, 50, 14},
        {IDCANCEL, u"Button", u"Cancel", 192, 137, 50, 14},
        {IDC_STATS_YEAR_LABEL, u"Static", u"选择年份", 7, 4, 37, 8},
        {IDC_STATS_DATE, kPicker, nullptr, 45, 2, 34, 12},
        {IDC_STATS_STAFF_LABEL, u"Static", u"选择员工", 102, 4, 37, 8},
        {IDC_STATS_STAFF, u"ComboBox", nullptr, 139, 2, 106, 209}}},
      {IDD_DLG_LAIYUANFENXI, nullptr, 316, 180, kShell, 8, 5,
       {{IDOK, u"Button", u"OK", 205, 166, 50, 14},
        {IDCANCEL, u"Button", u"Cancel", 266, 166, 50, 14},
        {IDC_STATS_CHART, u"Static", nullptr, 9, 49, 30, 36},
        {IDC_STATS_DATE_LABEL, u"Static", u"选择年月", 10, 2, 37, 8},
        {IDC_STATS_DATE, kPicker, nullptr, 48, 0, 43, 12}}},
      {IDD_DLG_PRINTDATA, u"预打印的数据", 288, 201, kSong, 9, 3,
       {{IDOK, u"Button", u"(&P)打印预览"}, {IDC_PRINTDATA_LIST, kList, nullptr}}},
      {IDD_PRINT_VIEW, u"打印预览", 475, 316, kSong, 9, 6,
       {{IDC_PRINTVIEW_ZOOM_IN, u"Button", u"+"},
        {IDC_PRINTVIEW_ZOOM, u"ComboBox", nullptr},
        {IDC_PRINTVIEW_PAGE, u"ComboBox", nullptr},
        {IDC_PRINTVIEW_TOTALS, u"Button", u"统计总额"}}},
      {IDD_DLG_PRINT_DINGDAN, u"打印订单", 432, 225, kShell, 8, 3,
       {{IDOK, u"Button", u"打印"}, {IDC_DINGDAN_ZOOM, u"ComboBox", nullptr}}},
  };
  return dialogs;
}

// Finds the template's raw bytes and parses them into `out`. The && keeps the parser from running
// when the resource is not found, so it does not see the null pointer and zero size set above. The
// contents of `out` count only after a true result, which is why callers assert on it first.
bool LoadDialog(int id, DialogTemplate* out) {
  const BYTE* data = nullptr;
  DWORD size = 0;
  return platform::res::LockResourceBytes(nullptr, MAKEINTRESOURCE(id), RT_DIALOG, &data, &size) &&
         platform::res::ParseDialogTemplate(data, size, out);
}

// Returns the first item with this id, or null when there is none. The pointer reaches into
// t.items, so it holds only while `t` lives and its items stay unchanged. Labels that share the
// unset id cannot be told apart this way.
const DialogItemTemplate* FindItem(const DialogTemplate& t, DWORD id) {
  for (const DialogItemTemplate& item : t.items)
    if (item.id == id) return &item;
  return nullptr;
}

// Keeps the low byte of each UTF-16 unit, which is enough for the ASCII class names put in trace
// messages. It is no conversion for Chinese text: 宋 (U+5B8B) would come out as the single byte
// 0x8B.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Every template the pages are built on: its size and font as the pages lay
// themselves out by, its caption, its controls by id with their classes and
// texts, and a layout in which every control lies inside the dialog and no
// id is given twice.
TEST(ProgramResources, DialogTemplates) {
  for (const Dialog& d : Dialogs()) {
    // Names the template in any failure below, since the same checks run for every row. An ASSERT
    // leaves the whole test and not just this round, so one missing template hides the results of
    // the rows after it, while an EXPECT lets the loop go on.
    SCOPED_TRACE("template " + std::to_string(d.id));
    DialogTemplate t;
    ASSERT_TRUE(LoadDialog(d.id, &t));
    EXPECT_EQ(t.cx, d.cx);
    EXPECT_EQ(t.cy, d.cy);
    // Typeface and point size mean something only when the template carries a font, so the test
    // stops here before comparing them.
    ASSERT_TRUE(t.hasFont);
    EXPECT_EQ(t.typeface, d.face);
    EXPECT_EQ(t.pointSize, d.points);
    if (d.caption) {
      EXPECT_EQ(t.title, d.caption);
    } else {
      EXPECT_TRUE(t.title.empty());
      EXPECT_TRUE(t.style & WS_CHILD);
      // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together. The check therefore fails when
      // either one is set: a child page may have neither a border nor a dialog frame of its own.
      EXPECT_FALSE(t.style & WS_CAPTION);
    }
    EXPECT_EQ(t.items.size(), d.count);

    // Starts empty for each template, because ids have to be unique only within one dialog. IDOK
    // and IDC_STATS_CHART, for example, appear in several.
    std::set<DWORD> ids;
    for (const DialogItemTemplate& item : t.items) {
      SCOPED_TRACE("control " + std::to_string(item.id) + " " + Narrow(item.windowClass.text));
      // These are the id -1 in its 16-bit and 32-bit forms, which plain labels and frames share.
      // Many items of one dialog may carry it, so it is left out of the uniqueness check.
      if (item.id != 0xFFFF && item.id != 0xFFFFFFFF) {
        EXPECT_TRUE(ids.insert(item.id).second) << "id given twice";
      }
      EXPECT_GE(item.x, 0);
      EXPECT_GE(item.y, 0);
      // The far edge may touch the border. IDC_MAIN_GATEWAY ends at 613 + 72 = 685, exactly the
      // width of IDD_DLG_MAIN, and passes; one unit more would fail.
      EXPECT_LE(item.x + item.cx, t.cx);
      // A combo box's height is its dropped list's.
      if (item.windowClass.text != u"ComboBox") {
        // The exception is needed in practice: IDC_STATS_STAFF sits at y 2 with height 209 and so
        // reaches 211 in a dialog 180 high. Its width is still held to the dialog by the check
        // above.
        EXPECT_LE(item.y + item.cy, t.cy);
      }
    }

    // The pass above tests the items the template has; this one tests that the items the code
    // relies on are there. It goes from the table to the template, so a control that was removed
    // or given another id is noticed.
    for (const Control& c : d.controls) {
      SCOPED_TRACE("control " + std::to_string(c.id));
      const DialogItemTemplate* item = FindItem(t, c.id);
      // Has to stop the test, since the checks below read through the pointer.
      ASSERT_NE(item, nullptr);
      if (c.cls) {
        EXPECT_EQ(item->windowClass.text, c.cls);
      }
      // The table leaves the text null where there is none to pin, as for IDC_MAIN_BANNER, whose
      // title is a bitmap ordinal and not a string.
      if (c.text) {
        EXPECT_EQ(item->title.text, c.text);
      }
      // x stands for the whole rectangle: once it is given, all four values are compared.
      if (c.x != kAny) {
        EXPECT_EQ(item->x, c.x);
        EXPECT_EQ(item->y, c.y);
        EXPECT_EQ(item->cx, c.cx);
        EXPECT_EQ(item->cy, c.cy);
      }
    }
  }
}

// What a user reads and types on a template: no two controls it shows share
// an Alt letter (the second could never be reached by it), and a Cancel
// button that shows says 取消 as the program's others do. The statistics
// pages' buttons keep their texts (pinned above).
TEST(ProgramResources, ShownControlsHaveTheirOwnAltLettersAndCancelReadsInChinese) {
  for (const Dialog& d : Dialogs()) {
    SCOPED_TRACE("template " + std::to_string(d.id));
    DialogTemplate t;
    ASSERT_TRUE(LoadDialog(d.id, &t));
    // Alt letters compete only within one dialog, so the set is fresh for each template.
    std::set<char16_t> letters;
    for (const DialogItemTemplate& item : t.items) {
      // Hidden controls are passed over, so they may repeat a shown one's letter. The test goes by
      // the style in the template: a control that code shows later is not covered. An ordinal
      // title names a resource and has no text to search for a letter.
      if (!(item.style & WS_VISIBLE) || item.title.isOrdinal) continue;
      // Gives zero when the text marks no letter, and such controls are skipped. "(&N)新管理员" yields
      // N, so a second shown control with &N in IDD_DLG_USERM would make the insert below fail.
      const char16_t letter = platform::user::menu::Mnemonic(item.title.text);
      if (letter) {
        EXPECT_TRUE(letters.insert(letter).second) << "Alt+" << static_cast<char>(letter) << " again on "
                                                  << item.id;
      }
      // These two templates have "Cancel" pinned as their expected text in Dialogs(), so without
      // the exception a shown button there would have to satisfy two opposite checks. IDD_DLG_MAIN
      // pins the same word but is not excepted: it passes only while its Cancel button lacks
      // WS_VISIBLE.
      const bool statistics = d.id == IDD_DLG_YINGLOUYEJI || d.id == IDD_DLG_LAIYUANFENXI;
      if (item.id == IDCANCEL && !statistics) {
        // Rules out the English word and does not demand 取消, because IDCANCEL also serves buttons
        // with other texts, such as 卡查询 on IDD_DLG_KAFIND and 退出向导 on IDD_DLG_CREATEICCARD.
        EXPECT_NE(item.title.text, u"Cancel") << "a shown Cancel in English";
      }
    }
  }
}

// Pictures and ActiveX controls travel in the template itself: the banner
// names its bitmap by ordinal, the hidden and disabled controls carry their
// states, and the bitmap is the size the panel is laid out for.
TEST(ProgramResources, TemplateDetails) {
  DialogTemplate panel;
  ASSERT_TRUE(LoadDialog(IDD_DLG_MAIN, &panel));
  const DialogItemTemplate* banner = FindItem(panel, IDC_MAIN_BANNER);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->title.isOrdinal);
  EXPECT_EQ(banner->title.ordinal, IDB_MAIN_BANNER);
  // The kind of a static control is a number in the low style bits, not a flag of its own, and the
  // kinds share bits. It has to be masked out and compared whole; a plain & with SS_BITMAP would
  // also be nonzero for SS_ICON. The button kind below is read the same way.
  EXPECT_EQ(banner->style & SS_TYPEMASK, (DWORD)SS_BITMAP);
  EXPECT_FALSE(FindItem(panel, IDOK)->style & WS_VISIBLE);
  EXPECT_FALSE(FindItem(panel, IDC_MAIN_NEW_SMS)->style & WS_VISIBLE);
  EXPECT_EQ(FindItem(panel, IDC_MAIN_NEW_SMS)->style & BS_TYPEMASK, (DWORD)BS_OWNERDRAW);

  DialogTemplate costumes;
  ASSERT_TRUE(LoadDialog(IDD_DLG_FUZHUANG_M, &costumes));
  // Pins the states the dialog opens with: adding is possible at once, while deleting and editing
  // start disabled and stay so until code enables them.
  EXPECT_FALSE(FindItem(costumes, IDC_FUZHUANG_ADD)->style & WS_DISABLED);
  EXPECT_TRUE(FindItem(costumes, IDC_FUZHUANG_DELETE)->style & WS_DISABLED);
  EXPECT_TRUE(FindItem(costumes, IDC_FUZHUANG_EDIT)->style & WS_DISABLED);

  DialogTemplate record;
  ASSERT_TRUE(LoadDialog(IDD_DLG_EDITLIST, &record));
  // ES_NUMBER makes an edit box refuse typed characters other than digits, so no minus sign or
  // decimal point can be typed into these fields. It is a single bit, so a plain & is enough. The
  // id is printed because the loop has no trace.
  for (DWORD id : {IDC_EDITLIST_PACKAGE_AMOUNT, IDC_EDITLIST_PAID, IDC_EDITLIST_LATER_1_5, IDC_EDITLIST_LATER_TOTAL,
                   IDC_EDITLIST_HUSBAND_QQ, IDC_EDITLIST_PAYMENT})
    EXPECT_TRUE(FindItem(record, id)->style & ES_NUMBER) << id;
  EXPECT_TRUE(FindItem(record, IDC_EDITLIST_BABY_BIRTHDAY_KIND)->style & WS_DISABLED);
  EXPECT_TRUE(FindItem(record, IDC_EDITLIST_REMARK)->style & ES_MULTILINE);

  DialogTemplate about;
  ASSERT_TRUE(LoadDialog(IDD_ABOUTBOX, &about));
  // The picture below is found by its place and not by its id, so the count is asserted before
  // items[0] is read. Moving another control to the front of the template would break this check.
  ASSERT_EQ(about.items.size(), 3u);
  EXPECT_TRUE(about.items[0].title.isOrdinal);
  EXPECT_EQ(about.items[0].title.ordinal, IDB_ABOUT);

  // Expected sizes in pixels, unlike the dialog units of the templates.
  struct Picture {
    int id;
    LONG width, height;
  };
  for (Picture p : {Picture{IDB_MAIN_BANNER, 780, 69}, Picture{IDB_ABOUT, 99, 95}}) {
    const BYTE* data = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(platform::res::LockResourceBytes(nullptr, MAKEINTRESOURCE(p.id), RT_BITMAP, &data, &size)) << p.id;
    // A bitmap resource has no file header and begins directly with the BITMAPINFOHEADER, which is
    // 40 bytes long. With fewer bytes the two reads below could run past the data.
    ASSERT_GE(size, 40u);
    LONG width, height;
    // In that header the width lies at offset 4 and the height at offset 8, both 32-bit. Copying
    // the bytes avoids reading a LONG through a pointer that may not be aligned.
    std::memcpy(&width, data + 4, 4);
    std::memcpy(&height, data + 8, 4);
    EXPECT_EQ(width, p.width) << p.id;
    // The header's height is signed, and a bitmap stored top row first has a negative one. The
    // banner must therefore be stored bottom row first: -69 would not equal 69.
    EXPECT_EQ(height, p.height) << p.id;
  }
}

// The combo boxes whose items come with their template, in the GBK texts the
// dialog manager adds.
TEST(ProgramResources, InitialComboItems) {
  struct Case {
    int dialog;
    WORD control;
    // Compared byte for byte with the resource, so these narrow literals have to be compiled as
    // GBK; the same characters in UTF-8 would not match.
    std::vector<std::string> items;
  } cases[] = {
      {IDD_DLG_EDITLIST, IDC_EDITLIST_BABY_SEX, {"男", "女"}},
      {IDD_DLG_EDITLIST, IDC_EDITLIST_SMS, {"都接收", "不接收", "先生电话", "小姐电话"}},
      {IDD_DLG_EDITLIST, IDC_EDITLIST_WEDDING_COSTUME_FLAG, {"是", "否"}},
      {IDD_DLG_EDITLIST, IDC_EDITLIST_BRIDAL_MAKEUP, {"是", "否"}},
      {IDD_DLG_LISTFINDOK, IDC_LISTFIND_OPERATOR, {"=", ">", "<"}},
      {IDD_DLG_KAFIND, IDC_KAFIND_OPERATOR, {"=", ">", "<"}},
      {IDD_DLG_TUIJIANFIND, IDC_TUIJIANFIND_OPERATOR, {"=", ">", "<"}},
      {IDD_DLG_HUIKUIEDIT, IDC_HUIKUI_KIND, {"返现金", "返物品"}},
      {IDD_PRINT_VIEW, IDC_PRINTVIEW_ZOOM,
       {"050%", "060%", "070%", "080%", "090%", "100%", "110%", "120%", "130%", "140%", "150%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("template " + std::to_string(c.dialog) + " control " + std::to_string(c.control));
    std::vector<platform::res::DlgInitRecord> records;
    // The items are not in the dialog template but in a separate initialisation resource under the
    // same id. It holds the records for all of the dialog's combo boxes in one list, so the four
    // IDD_DLG_EDITLIST cases read the same list and pick out their own records.
    ASSERT_TRUE(platform::res::FindDlgInit(nullptr, MAKEINTRESOURCE(c.dialog), &records));
    std::vector<std::string> items;
    for (const auto& r : records) {
      if (r.controlId != c.control) continue;
      EXPECT_EQ(r.message, platform::res::kDlgInitCbAddString16);
      // The size counts the closing zero, so even an empty item has one byte. Asserting this first
      // keeps the index size - 1 below from wrapping round at zero.
      ASSERT_GE(r.size, 1u);
      // The next line reads the data as a C string and depends on this closing zero. The item "="
      // is stored as two bytes, '=' and 0.
      EXPECT_EQ(r.data[r.size - 1], 0);
      items.emplace_back(reinterpret_cast<const char*>(r.data));
    }
    // Compares number and order as well as text, so code that goes by an item's index can rely on
    // the order in the table.
    EXPECT_EQ(items, c.items);
  }
}

// The menus load as the pages and the frame track them: each pop-up by
// position, with its title and its commands in order.
TEST(ProgramResources, Menus) {
  struct Popup {
    int menu;
    // Counted from zero along the menu's top level, which is how GetSubMenu finds a pop-up. A
    // pop-up inserted in front shifts all those after it.
    int position;
    // Null where the title is not checked, as for IDR_COSTUME_MENU.
    const char* title;
    std::vector<UINT> commands;
  } popups[] = {
      {IDR_MAINFRAME, 0, "(&S)开始", {ID_MENU_USERS, ID_MENU_COMPACT_DB, ID_MENU_EXIT}},
      {IDR_MAINFRAME,
       1,
       "(&B)部门",
       {ID_MENU_STAFF_SHOP, ID_MENU_STAFF_MAKEUP, ID_MENU_STAFF_GOWN, ID_MENU_STAFF_PHOTOGRAPHER, ID_MENU_STAFF_PROOF,
        ID_MENU_STAFF_LAYOUT, ID_MENU_STAFF_RETOUCH, ID_MENU_STAFF_MANAGER, ID_MENU_STAFF_PICKUP,
        ID_MENU_STAFF_FITTING}},
      {IDR_MAINFRAME, 2, "(&T)套系及服装管理", {ID_MENU_PACKAGES, ID_MENU_COSTUMES}},
      {IDR_MAINFRAME, 3, "(&K)输入选项设置", {ID_MENU_SOURCES, ID_MENU_SERVICES, ID_MENU_SCENIC_SPOTS}},
      {IDR_MAINFRAME, 4, "(&F)已到产品查询", {ID_MENU_ARRIVED_PRODUCTS}},
      {IDR_MAINFRAME, 5, "(&H)会员卡", {ID_MENU_CARD_LEVELS, ID_MENU_POINTS_RATE}},
      {IDR_MAINFRAME, 6, "(&D)短信", {ID_MENU_SMS_TEMPLATES, ID_MENU_SMS_SPEED, ID_MENU_SMS_QUEUE}},
      {IDR_MAINFRAME, 7, "(&V)显示列", {ID_MENU_COLUMNS}},
      {IDR_MAINFRAME, 8, "(&H)帮助", {ID_MENU_HELP_TOPICS, ID_MENU_ABOUT}},
      {IDR_TRAY_MENU, 0, "托盘菜单", {32806, 32805}},
      {IDR_CUSTOMER_MENU, 0, "客户资料右键", {32772, 32797, 32771, 32773, 32812, 32815, 32819}},
      {IDR_CUSTOMER_MENU, 1, "准客户右键", {32861, 32859, 32860, 32858}},
      {IDR_PACKAGE_LINE_MENU, 0, "套系内容菜单", {32794, 32797, 32771}},
      {IDR_COSTUME_MENU, 0, nullptr, {32794, 32797, 32771}},
      {IDR_LEVEL_MENU, 0, "升级需求右键", {32794, 32797, 32771}},
      {IDR_CARD_MENU, 0, "会员卡右键", {32772, 32821, 32797, 32771, 32773, 32825, 32819}},
      {IDR_FOLLOW_UP_MENU, 0, "回馈和电话回访列表右键", {32771, 32813}},
      {IDR_SMSQUEUE_MENU, 0, "短信等待发送", {32844}},
      {IDR_SMSQUEUE_MENU, 1, "失败的短信", {32845, 3}},
      {IDR_PRINT_LIST_MENU, 0, "打印数据列表右键", {32809}},
  };
  // The pop-up table visits just the positions it lists, so an extra pop-up at the end of a menu
  // would go unseen there. The counts close that gap: IDR_MAINFRAME has 9 entries, matching
  // positions 0 to 8 below.
  const int topCounts[][2] = {{IDR_MAINFRAME, 9},       {IDR_TRAY_MENU, 1},  {IDR_CUSTOMER_MENU, 2},
                              {IDR_PACKAGE_LINE_MENU, 1}, {IDR_COSTUME_MENU, 1}, {IDR_LEVEL_MENU, 1},
                              {IDR_CARD_MENU, 1},       {IDR_FOLLOW_UP_MENU, 1}, {IDR_SMSQUEUE_MENU, 2},
                              {IDR_PRINT_LIST_MENU, 1}};
  for (const auto& tc : topCounts) {
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCE(tc[0]));
    ASSERT_NE(menu, nullptr) << tc[0];
    EXPECT_EQ(GetMenuItemCount(menu), tc[1]) << tc[0];
    // A menu attached to no window has to be freed by whoever loaded it. The count above is an
    // EXPECT, so a wrong number still reaches this line.
    DestroyMenu(menu);
  }
  for (const Popup& p : popups) {
    SCOPED_TRACE("menu " + std::to_string(p.menu) + " pop-up " + std::to_string(p.position));
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCE(p.menu));
    ASSERT_NE(menu, nullptr);
    if (p.title) {
      // Zeroed, so a failed call leaves an empty string and shows up as a mismatch. The size is in
      // bytes, and a Chinese character takes two in GBK; a longer title would be cut to 63 bytes.
      // The & of the Alt letter is part of the text that comes back.
      char title[64] = {};
      GetMenuStringA(menu, p.position, title, sizeof(title), MF_BYPOSITION);
      EXPECT_STREQ(title, p.title);
    }
    HMENU popup = GetSubMenu(menu, p.position);
    // GetSubMenu gives null for a position that is out of range or holds a plain command, so this
    // also proves that the entry opens a pop-up.
    ASSERT_NE(popup, nullptr);
    std::vector<UINT> commands;
    // A separator would add a 0 here and an entry that opens a further pop-up would add
    // 0xFFFFFFFF. The expected lists contain neither, so each pop-up in the table has to be a flat
    // run of commands.
    for (int i = 0; i < GetMenuItemCount(popup); ++i) commands.push_back(GetMenuItemID(popup, i));
    EXPECT_EQ(commands, p.commands);
    // Frees the pop-up too, since a menu owns its submenus; `popup` needs no call of its own and
    // must not be used after this.
    DestroyMenu(menu);
  }
}

}  // namespace
