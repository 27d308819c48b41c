// The program's screens as a user sees them at 1280x800: the login, the
// customer page with its daily reminders, its record search and its
// follow-up strip, the customer dialog with its birthday input, the card
// page and its dialog, the follow-up page, the template manager, and the
// statistics pages without data and with it; the customer dialog's scenic
// spots dropped, and the SMS page opened from the customer list. Each
// screen is checked to be open (its own controls shown) before it is shot;
// the shots go to the folder TAMS_SCREENSHOT_DIR names, numbered in the
// order they are taken, to look at side by side; without it nothing is
// written. docs/screens.md shows them laid out.
//
//   TAMS_SCREENSHOT_DIR=/tmp/shots build/test/tests/e2e_tests --gtest_filter=*Screens*
//   docs/screens-montage.py /tmp/shots docs/screens.png
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/res/cards_ids.h"
#include "app/res/contact_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "app/res/reports_ids.h"
#include "controls/res/input_ids.h"
#include "e2e/driver.h"
#include "e2e/driver_extra.h"
#include "e2e/pages.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"
#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"

namespace e2e {
namespace {

constexpr int kCustomerTab = 0, kCardTab = 1, kFollowUpTab = 2, kStaffTab = 4, kResultsTab = 5, kSourcesTab = 6;
// The customer page's lower strip: daily reminders, record search,
// follow-up coverage.
constexpr int kRemindersStrip = 0, kSearchStrip = 1, kCoverageStrip = 2;

// A scenic spot longer than the record dialog's box was first made for.
constexpr const char* kLongSpot = "海滨公园南门";

// A pixel whose channels all lie below this is dark.
constexpr int kDarkChannel = 0x30;

// Where the shots go; empty when none are kept.
std::string ShotFolder() {
  const char* dir = std::getenv("TAMS_SCREENSHOT_DIR");
  if (!dir || !*dir) return std::string();
  ::mkdir(dir, 0755);
  return dir;
}

// The screen after the program has drawn it: checks that `open` holds
// (the screen shows what it should) and, when a folder is given, writes
// <dir>/<name>.png and checks that the file is there.
// How long a shot waits for the windows shown to paint what they owe.
constexpr DWORD kPaintWaitMs = 10000;

class Shooter {
 public:
  explicit Shooter(std::vector<Check>& checks) : checks_(checks), dir_(ShotFolder()) {}

  void Shoot(const char* name, const std::function<bool()>& open) {
    Settle();
    const bool shown = WaitUntil(open, 5000);
    checks_.push_back({std::string("the screen ") + name + " is open", shown});
    if (dir_.empty() || !shown) return;
    Settle();
    char number[8];
    std::snprintf(number, sizeof number, "%02d-", ++count_);
    const std::string path = dir_ + "/" + number + name + ".png";
    struct stat st {};
    std::string owed;
    const bool written = platform::display::SaveScreenshotOncePainted(path.c_str(), kPaintWaitMs, &owed) &&
                         ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
    checks_.push_back({std::string("the screen ") + name + " is written once painted " + owed, written});
  }

 private:
  std::vector<Check>& checks_;
  std::string dir_;
  int count_ = 0;  // the shots are numbered in the order they are taken
};

// Closes a dialog as its cancel button (else Esc) does.
bool Dismiss(HWND dialog, const char* caption) {
  if (HWND cancel = Item(dialog, IDCANCEL); cancel && ::IsWindowVisible(cancel))
    Click(cancel);
  else
    Key(VK_ESCAPE);
  return WaitGone(caption, 5000);
}

// Shown, found by id below `root`.
bool ShownIn(HWND root, int id) { return Shown(Descendant(root, id)); }

// What a button shows along its left edge and in the middle of its top
// edge, clear of its caption: the skin's push-button face is the same
// there at any width.
std::vector<uint32_t> FaceEdges(HWND button) {
  RECT rc{};
  ::GetClientRect(button, &rc);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < rc.bottom; ++y)
    for (int x = 0; x < 3; ++x) pixels.push_back(PixelAt(button, x, y));
  for (int y = 0; y < 3; ++y) pixels.push_back(PixelAt(button, rc.right / 2, y));
  return pixels;
}

// The login once its fade-in has ended.
bool FadedIn(HWND window) {
  BYTE alpha = 0;
  DWORD flags = 0;
  return Shown(window) && (!(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) ||
                           (::GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && alpha == 255));
}

// Dark pixels the screen shows in the corners of a window's top edge (a
// square of `side` pixels at each end): its rounded caption shows the
// caption's colours and what lies behind it, never near-black.
int DarkTopCornerPixels(HWND window, int side) {
  RECT rc{};
  ::GetWindowRect(window, &rc);
  platform::display::ComposeScreen();
  std::shared_ptr<platform::Surface> screen = platform::ScreenSurface();
  if (!screen) return -1;
  int dark = 0;
  for (int y = rc.top; y < rc.top + side; ++y)
    for (int dx = 0; dx < side; ++dx)
      for (const int x : {static_cast<int>(rc.left) + dx, static_cast<int>(rc.right) - 1 - dx}) {
        const COLORREF c = screen->ToColor(screen->Get(x, y));
        dark += std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < kDarkChannel;
      }
  return dark;
}

// The index of the bar item whose name holds `text`, or -1.
int TitleIndex(const std::vector<BarItem>& items, const char* text) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].name.find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

POINT MiddleOf(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// The toolkit's popup menu is open and offers an item naming `text`.
bool PopupOffers(const char* text) { return TitleIndex(BarItems(OpenPopupBar()), text) >= 0; }

// A "yyyy-MM" picker set by the keyboard: its year field, then its month.
void SetYearMonth(HWND picker, int year, int month) {
  RECT rc{};
  ::GetWindowRect(picker, &rc);
  ClickAt(POINT{rc.left + 8, (rc.top + rc.bottom) / 2});
  char text[16];
  std::snprintf(text, sizeof text, "%04d", year);
  platform::display::TypeText(text);
  Key(VK_RIGHT);
  std::snprintf(text, sizeof text, "%02d", month);
  platform::display::TypeText(text);
  Settle();
}

// A day of the shown month of the birthday input's calendar clicked, its
// week row and weekday column (Sunday first) given.
void ClickCalendarDay(HWND calendar, int column, int row) {
  RECT rc{};
  ::GetClientRect(calendar, &rc);
  POINT p{static_cast<LONG>(rc.right * (2 * column + 1) / 14),
          static_cast<LONG>(rc.bottom * (2 * row + 1) / 12)};
  ::ClientToScreen(calendar, &p);
  ClickAt(p);
}

TEST(EndToEnd, Screens) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  Shooter shooter(checks);

  RunProgram(folder, [&] {
    // ---- The login ----
    HWND login = WaitForTop("登陆管理", 60000);
    shooter.Shoot("login", [&] { return FadedIn(login); });
    // Read once the screen has composed the faded-in login.
    checks.push_back({"the login's rounded top corners show no dark pixel",
                      WaitUntil([&] { return DarkTopCornerPixels(login, 8) == 0; }, 3000)});
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    checks.push_back({"a shop assistant is added", AddStaffName(frame, ID_MENU_STAFF_SHOP, "门市", "小李")});
    checks.push_back({"and a second one", AddStaffName(frame, ID_MENU_STAFF_SHOP, "门市", "小王")});
    // A scenic spot with a long name, for the record dialog's drop-down.
    Command(frame, ID_MENU_SCENIC_SPOTS);
    if (HWND spots = WaitForTop("景区管理")) {
      Click(Item(spots, IDC_JINGQU_ADD));
      checks.push_back({"a scenic spot is added", AnswerInput("添加景区", kLongSpot)});
      Key(VK_ESCAPE);
      checks.push_back({"the scenic spots close", WaitGone("景区管理")});
    } else {
      checks.push_back({"the scenic spots open", false});
    }

    // ---- The statistics pages before any record ----
    ClickTab(PanelTabs(), kStaffTab);
    shooter.Shoot("stats-staff-empty", [&] { return ShownIn(PageOfTab(kStaffTab), IDC_STATS_CHART); });
    ClickTab(PanelTabs(), kSourcesTab);
    shooter.Shoot("stats-sources-empty", [&] { return ShownIn(PageOfTab(kSourcesTab), IDC_STATS_CHART); });

    // ---- The customer page's strips ----
    ClickTab(PanelTabs(), kCustomerTab);
    HWND page = PageOfTab(kCustomerTab);
    HWND strip = Item(page, IDC_CLIENTDATA_TABS);
    shooter.Shoot("customers-reminders", [&] { return ShownIn(page, IDC_REMIND_RECENT); });
    // The quick queries, found in their own pane (the other panes reuse
    // their ids), wear the face the skin gives 最近客户, none of them hot:
    // the mouse rests over the list.
    HWND reminders = ::GetParent(Descendant(page, IDC_REMIND_RECENT));
    HWND list = Descendant(page, IDC_CLIENTDATA_LIST, "SysListView32");
    RECT listRect{};
    ::GetWindowRect(list, &listRect);
    platform::display::MoveMouseTo((listRect.left + listRect.right) / 2,
                                   (listRect.top + listRect.bottom) / 2);
    Settle();
    for (int id : {IDC_REMIND_SHOOT, IDC_REMIND_PROOF, IDC_REMIND_LAYOUT, IDC_REMIND_PICKUP,
                   IDC_REMIND_BRIDAL, IDC_REMIND_BIRTHDAY, IDC_REMIND_BABY_BIRTHDAY, IDC_REMIND_ANNIVERSARY})
      checks.push_back({"quick query " + std::to_string(id) + " wears the skin's face as 最近客户 does",
                        WaitUntil(
                            [&] {
                              return FaceEdges(Item(reminders, id)) ==
                                     FaceEdges(Item(reminders, IDC_REMIND_RECENT));
                            },
                            3000)});
    ClickStripTab(strip, kSearchStrip);
    shooter.Shoot("customers-search", [&] { return ShownIn(page, IDC_LISTFIND_BY_SHOOT_DATE); });
    ClickStripTab(strip, kCoverageStrip);
    shooter.Shoot("customers-coverage",
                  [&] { return Shown(DescendantWithText(page, "(&N)时间段内未回访客户")); });
    ClickStripTab(strip, kRemindersStrip);

    // ---- The customer dialog and its birthday input ----
    HWND dialog = ListMenu(list, -1, 'A') ? WaitForTop("添加新客资料") : nullptr;
    checks.push_back({"the customer dialog opens", dialog != nullptr});
    if (dialog) {
      shooter.Shoot("customer-dialog", [&] { return ShownIn(dialog, IDC_EDITLIST_SOURCES); });
      // The scenic spots dropped: the long one shows whole.
      HWND scenic = Item(dialog, IDC_EDITLIST_SCENIC_SPOT);
      checks.push_back({"the scenic spot is chosen", ChooseInCombo(scenic, kLongSpot)});
      Click(scenic);
      shooter.Shoot("customer-dialog-scenic",
                    [&] { return ::SendMessageA(scenic, CB_GETDROPPEDSTATE, 0, 0) != 0; });
      Key(VK_ESCAPE);
      checks.push_back({"the scenic spots fold again",
                        WaitUntil([&] { return ::SendMessageA(scenic, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 3000)});
      Click(Item(dialog, IDC_EDITLIST_WIFE_BIRTHDAY));
      HWND birthday = WaitForTop("输入小姐生日");
      checks.push_back({"the birthday input opens", birthday != nullptr});
      if (birthday) {
        // A lunar month with a leap month shows the leap box in the header.
        checks.push_back(
            {"the input offers lunar dates", ChooseInCombo(Item(birthday, IDC_SHENGRI_KIND), "农历")});
        SetYearMonth(Item(birthday, IDC_SHENGRI_PICKER), 2023, 2);
        shooter.Shoot("birthday-input-leap", [&] { return Shown(birthday); });
        // 14 December 1990, a Friday in the third week row, taken.
        checks.push_back({"and solar ones", ChooseInCombo(Item(birthday, IDC_SHENGRI_KIND), "公历")});
        SetYearMonth(Item(birthday, IDC_SHENGRI_PICKER), 1990, 12);
        ClickCalendarDay(Item(birthday, IDC_SHENGRI_CALENDAR), 5, 3);
        Click(Item(birthday, IDOK));
        checks.push_back({"the birthday input closes", WaitGone("输入小姐生日", 5000)});
      }
      checks.push_back(
          {"the birthday button shows the date",
           WaitUntil([&] { return TextOf(Item(dialog, IDC_EDITLIST_WIFE_BIRTHDAY)) == "1990-12-14"; },
                     3000)});
      shooter.Shoot("customer-dialog-birthday", [&] { return ShownIn(dialog, IDC_EDITLIST_WIFE_BIRTHDAY); });
      checks.push_back({"the customer dialog closes", Dismiss(dialog, "添加新客资料")});
    }

    // ---- Two couples, for charts with data ----
    const Couple couples[] = {
        {"S001", "张伟", "李娜", "13800000001", "3999", true},
        {"S002", "王强", "刘芳", "13800000002", "5999", false},
    };
    const char* sources[] = {"朋友介绍", "网络"};
    const char* shops[] = {"小李", "小王"};
    for (int i = 0; i < 2; ++i) {
      HWND entry = ListMenu(list, -1, 'A') ? WaitForTop("添加新客资料") : nullptr;
      checks.push_back({std::string("the record ") + couples[i].number + " opens", entry != nullptr});
      if (!entry) continue;
      ChooseInCombo(Item(entry, IDC_EDITLIST_SHOP), shops[i]);
      TickInList(Item(entry, IDC_EDITLIST_SOURCES), {sources[i]});
      checks.push_back(
          {std::string("the record ") + couples[i].number + " is entered", EnterCouple(entry, couples[i])});
    }
    // The SMS page, opened from the list's menu over the list, active.
    ClickRow(list, 0);
    Key(VK_END, platform::display::kModShift);
    RightClickRow(list, 1);
    HWND compose = nullptr;
    if (WaitForMenu()) {
      Key('S');
      compose = WaitForTop("短信发送");
    }
    checks.push_back({"the SMS page opens", compose != nullptr});
    if (compose) {
      shooter.Shoot("sms-compose", [&] {
        GUITHREADINFO info{sizeof(GUITHREADINFO)};
        return ::GetGUIThreadInfo(::GetWindowThreadProcessId(compose, nullptr), &info) &&
               info.hwndActive == compose && ListCount(Item(compose, IDC_MSGSEND_LIST)) == 2;
      });
      Key(VK_ESCAPE);
      checks.push_back({"the SMS page closes", WaitGone("短信发送")});
    }
    ClickTab(PanelTabs(), kSourcesTab);
    shooter.Shoot("stats-sources-data", [&] { return ShownIn(PageOfTab(kSourcesTab), IDC_STATS_CHART); });
    ClickTab(PanelTabs(), kStaffTab);
    checks.push_back({"the staff page offers 门市",
                      ChooseInCombo(Descendant(PageOfTab(kStaffTab), IDC_STATS_ROLE), "门市")});
    shooter.Shoot("stats-staff-data", [&] { return ShownIn(PageOfTab(kStaffTab), IDC_STATS_CHART); });
    // The staff added after the page was made are offered on it.
    ClickTab(PanelTabs(), kResultsTab);
    checks.push_back({"the results page offers the shop assistant added today",
                      ChooseInCombo(Descendant(PageOfTab(kResultsTab), IDC_STATS_STAFF), "门市*->小李")});
    shooter.Shoot("stats-results-data", [&] { return ShownIn(PageOfTab(kResultsTab), IDC_STATS_CHART); });

    // ---- The packages ----
    Command(frame, ID_MENU_PACKAGES);
    HWND packages = WaitForTop("套系管理");
    checks.push_back({"the packages open", packages != nullptr});
    if (packages) {
      shooter.Shoot("packages", [&] { return ShownIn(packages, IDC_TAOXI_EDIT_LINE); });
      checks.push_back({"the packages close", Dismiss(packages, "套系管理")});
    }

    // ---- The card page and its dialog ----
    ClickTab(PanelTabs(), kCardTab);
    HWND cards = PageOfTab(kCardTab);
    shooter.Shoot("cards", [&] { return ShownIn(cards, IDC_KAFIND_RECENT); });
    RightClickInList(Descendant(cards, IDC_KAWND_LIST, "SysListView32"));
    HWND card = nullptr;
    if (WaitForMenu()) {
      Key(VK_DOWN);  // (A)新添记录
      Key(VK_RETURN);
      card = WaitForTop("添加会员卡");
    }
    checks.push_back({"the card dialog opens", card != nullptr});
    if (card) {
      shooter.Shoot("card-dialog", [&] { return ShownIn(card, IDC_KAEDIT_RESHOOT_DATE); });
      checks.push_back({"the card dialog closes", Dismiss(card, "添加会员卡")});
    }

    // ---- The follow-up page and the template manager ----
    ClickTab(PanelTabs(), kFollowUpTab);
    shooter.Shoot("follow-ups", [&] { return ShownIn(PageOfTab(kFollowUpTab), IDC_CALLFIND_RECENT); });
    Command(frame, ID_MENU_SMS_TEMPLATES);
    HWND templates = WaitForTop("短信模板");
    checks.push_back({"the template manager opens", templates != nullptr});
    if (templates) {
      shooter.Shoot("sms-templates", [&] { return ShownIn(templates, IDC_MSG_DELETE); });
      Key(VK_ESCAPE);
      checks.push_back({"the template manager closes", WaitGone("短信模板")});
    }

    // ---- The menu bar by the mouse ----
    // With 开始 open, a click on the title 部门 opens 部门's menu.
    const std::vector<BarItem> titles = BarItems(MenuBarWindow(frame));
    const int start = TitleIndex(titles, "开始"), staff = TitleIndex(titles, "部门");
    checks.push_back({"the menu bar shows 开始 and 部门", start >= 0 && staff > start});
    if (start >= 0 && staff > start) {
      ClickAt(MiddleOf(titles[start].rect));
      checks.push_back({"a click on 开始 opens its menu", WaitUntil([] { return PopupOffers("管理员"); }, 3000)});
      ClickAt(MiddleOf(titles[staff].rect));
      checks.push_back({"a click on 部门 then opens 部门's menu", WaitUntil([] { return PopupOffers("门市"); }, 3000)});
      shooter.Shoot("menu-click", [] { return PopupOffers("门市"); });
      Key(VK_ESCAPE);
      Key(VK_ESCAPE);
      checks.push_back({"Esc closes the menus", WaitUntil([] { return OpenPopupBar() == nullptr; }, 3000)});
      // The mouse leaves the menu bar for what follows.
      RECT area{};
      ::GetWindowRect(frame, &area);
      platform::display::MoveMouseTo((area.left + area.right) / 2, (area.top + area.bottom) / 2);
      Settle();
    }

    // ---- The screen changes its size ----
    // The maximised main window takes the new screen's work area at once.
    checks.push_back({"the main window is maximised", ::IsZoomed(frame) != FALSE});
    auto fillsWorkArea = [&] {
      RECT window{}, work = platform::display::WorkArea();
      ::GetWindowRect(frame, &window);
      return window.left <= work.left && window.top <= work.top && window.right >= work.right &&
             window.bottom >= work.bottom && window.right - window.left < work.right - work.left + 16;
    };
    platform::display::ResizeScreen(1024, 768);
    checks.push_back({"at 1024x768 the main window fills the work area", WaitUntil(fillsWorkArea, 5000)});
    shooter.Shoot("screen-1024x768", fillsWorkArea);
    platform::display::ResizeScreen(1280, 800);
    checks.push_back({"and again at 1280x800", WaitUntil(fillsWorkArea, 5000)});
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
