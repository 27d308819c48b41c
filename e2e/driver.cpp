#include "e2e/driver.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>

#include "app/page_globals.h"
#include "app/program_paths.h"
#include "app/res/main_panel_ids.h"
#include "app/res/resource.h"
#include "app/startup/tams_app.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/thread.h"

#ifndef TAMS_BIN_DIR
#define TAMS_BIN_DIR "../bin"
#endif

namespace e2e {

namespace fs = std::filesystem;

// ---- The program folder ----

ProgramFolder::ProgramFolder() {
  char tmpl[] = "/tmp/tams-e2e-XXXXXX";
  root_ = mkdtemp(tmpl);
  folder_ = root_ + "/prog";
  fs::create_directories(folder_);
  const fs::path bin = TAMS_BIN_DIR;
  fs::copy_file(bin / "_data._db", folder_ + "/_data._db");
  for (const char* sub : {"P_FMT", "skins", "help"})
    if (fs::exists(bin / sub)) fs::copy(bin / sub, folder_ + "/" + sub, fs::copy_options::recursive);
  fs::create_directories(folder_ + "/data");
  for (const char* sub : {"config", "share", "runtime", "print"}) fs::create_directories(root_ + "/" + sub);
}

ProgramFolder::ProgramFolder(const std::string& shared) : folder_(shared) {
  char tmpl[] = "/tmp/tams-e2e-desk-XXXXXX";
  root_ = mkdtemp(tmpl);
  for (const char* sub : {"config", "share", "runtime", "print"}) fs::create_directories(root_ + "/" + sub);
}

ProgramFolder::~ProgramFolder() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

// ---- Message boxes ----

namespace {

struct BoxState {
  mutable std::mutex lock;
  std::deque<int> answers;
  std::map<std::string, int> byCaption;
  std::vector<MessageBoxes::Box> boxes;
  size_t answered = 0;  // the boxes before this one are answered
};

BoxState& BoxStore() {
  static BoxState* s = new BoxState;
  return *s;
}

int AffirmativeButton(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    case MB_RETRYCANCEL:
      return IDRETRY;
    case MB_ABORTRETRYIGNORE:
      return IDIGNORE;
    default:
      return IDOK;
  }
}

}  // namespace

MessageBoxes::MessageBoxes() {
  Clear();  // nothing of an earlier run
  platform::SetMessageBoxWatcher(&MessageBoxes::Watch);
}

MessageBoxes::~MessageBoxes() { platform::SetMessageBoxWatcher(nullptr); }

void MessageBoxes::Watch(HWND, const char* text, const char* caption, UINT type) {
  BoxState& s = BoxStore();
  std::lock_guard<std::mutex> g(s.lock);
  int answer = AffirmativeButton(type);
  if (auto it = s.byCaption.find(caption ? caption : ""); it != s.byCaption.end()) answer = it->second;
  if (!s.answers.empty()) {
    answer = s.answers.front();
    s.answers.pop_front();
  }
  s.boxes.push_back(Box{text ? text : "", caption ? caption : "", type, answer});
}

void MessageBoxes::QueueAnswer(int id) {
  std::lock_guard<std::mutex> g(BoxStore().lock);
  BoxStore().answers.push_back(id);
}

void MessageBoxes::AnswerBoxesOf(const std::string& caption, int id) {
  std::lock_guard<std::mutex> g(BoxStore().lock);
  if (id)
    BoxStore().byCaption[caption] = id;
  else
    BoxStore().byCaption.erase(caption);
}

std::vector<MessageBoxes::Box> MessageBoxes::Boxes() const {
  std::lock_guard<std::mutex> g(e2e::BoxStore().lock);
  return e2e::BoxStore().boxes;
}

size_t MessageBoxes::Count() const {
  std::lock_guard<std::mutex> g(e2e::BoxStore().lock);
  return e2e::BoxStore().boxes.size();
}

bool MessageBoxes::WaitForBox(size_t index, int timeoutMs) const {
  return WaitUntil([&] { return Count() > index; }, timeoutMs);
}

std::string MessageBoxes::TextsFrom(size_t from) const {
  std::string all;
  std::vector<Box> boxes = Boxes();
  for (size_t i = from; i < boxes.size(); ++i) {
    if (!all.empty()) all += " | ";
    all += boxes[i].text;
  }
  return all;
}

void MessageBoxes::Clear() {
  std::lock_guard<std::mutex> g(e2e::BoxStore().lock);
  e2e::BoxStore().boxes.clear();
  e2e::BoxStore().answers.clear();
  e2e::BoxStore().byCaption.clear();
  e2e::BoxStore().answered = 0;
}

// ---- Windows ----

std::string TextOf(HWND hwnd) {
  if (!hwnd) return "";
  char buf[1024] = {};
  ::GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

std::string ClassOf(HWND hwnd) {
  char buf[128] = {};
  if (hwnd) ::GetClassNameA(hwnd, buf, sizeof buf);
  return buf;
}

HWND TopWindow(const char* caption) {
  struct Search {
    const char* caption;
    HWND found;
  } search{caption, nullptr};
  ::EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (!::IsWindowVisible(w) || TextOf(w) != s->caption) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace {

HWND FindDescendant(HWND root, const std::function<bool(HWND)>& match) {
  struct Search {
    const std::function<bool(HWND)>* match;
    HWND found;
  } search{&match, nullptr};
  if (!root) return nullptr;
  ::EnumChildWindows(
      root,
      [](HWND w, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (!(*s->match)(w)) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

HWND Descendant(HWND root, int id, const char* cls) {
  return FindDescendant(root, [&](HWND w) { return ::GetDlgCtrlID(w) == id && (!cls || ClassOf(w) == cls); });
}

HWND DescendantWithText(HWND root, const char* text, const char* cls) {
  return FindDescendant(root, [&](HWND w) { return TextOf(w) == text && (!cls || ClassOf(w) == cls); });
}

bool Shown(HWND hwnd) {
  if (!hwnd || !::IsWindowVisible(hwnd)) return false;
  RECT rc{};
  ::GetWindowRect(hwnd, &rc);
  return rc.right > rc.left && rc.bottom > rc.top;
}

// ---- Waiting ----

namespace {

// Whether the program runs: once it has ended, no wait goes on.
std::atomic<bool> g_running{false};

// The holds on the fake clock (ClockHold) now.
std::atomic<int> g_clockHolds{0};

}  // namespace

bool ProgramRunning() { return g_running; }

namespace {

// The script's own thread: the one that answers message boxes.
thread_local bool t_script = false;

// The shown window of a message box: a dialog of that caption with a button
// of that id.
HWND ShownBox(const std::string& caption, int button) {
  struct Search {
    const std::string* caption;
    int button;
    HWND found;
  } search{&caption, button, nullptr};
  ::EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (!::IsWindowVisible(w) || ClassOf(w) != "#32770" || TextOf(w) != *s->caption) return TRUE;
        HWND b = ::GetDlgItem(w, s->button);
        if (!b || ClassOf(b) != "Button") return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

void AnswerShownBoxes() {
  static thread_local bool answering = false;
  if (!t_script || answering) return;
  answering = true;
  for (;;) {
    BoxState& s = BoxStore();
    MessageBoxes::Box box;
    {
      std::lock_guard<std::mutex> g(s.lock);
      if (s.answered >= s.boxes.size()) break;
      box = s.boxes[s.answered];
    }
    HWND window = ShownBox(box.caption, box.answer);
    if (!window) break;  // not shown yet: the next wait answers it
    Click(::GetDlgItem(window, box.answer));
    auto gone = [&] { return !::IsWindow(window) || !::IsWindowVisible(window); };
    if (!WaitUntil(gone, 5000)) {
      ADD_FAILURE() << "the message box did not take the click on its button " << box.answer << ": " << box.text;
      ::PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(box.answer), 0);
      WaitUntil(gone, 5000);
    }
    std::lock_guard<std::mutex> g(s.lock);
    ++s.answered;
  }
  answering = false;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (!g_running || std::chrono::steady_clock::now() >= until) return false;
    AnswerShownBoxes();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void Settle(int timeoutMs) {
  // The fake clock runs on, so the wait's own time-out is counted in real
  // time here. A message box waiting for its answer leaves the program idle:
  // it is answered, and the program settles again.
  WaitUntil([] { return ::WaitForInputIdle(::GetCurrentProcess(), 50) == 0; }, timeoutMs);
  AnswerShownBoxes();
}

HWND WaitForTop(const char* caption, int timeoutMs) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = TopWindow(caption)) != nullptr; }, timeoutMs);
  return found;
}

bool WaitGone(const char* caption, int timeoutMs) {
  return WaitUntil([&] { return TopWindow(caption) == nullptr; }, timeoutMs);
}

// ---- Input ----

namespace {

POINT CentreOf(HWND hwnd) {
  RECT rc{};
  ::GetWindowRect(hwnd, &rc);
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

}  // namespace

void ClickAt(POINT screen, bool right) {
  Settle();
  platform::display::ClickAt(screen.x, screen.y, right);
  Settle();
}

void Click(HWND hwnd, bool right) {
  // A window that is not there is a failed step, not a click at the
  // screen's corner.
  if (!::IsWindow(hwnd)) {
    ADD_FAILURE() << "a click on a window that is not there";
    return;
  }
  ClickAt(CentreOf(hwnd), right);
}

void DoubleClick(HWND hwnd) {
  if (!::IsWindow(hwnd)) {
    ADD_FAILURE() << "a double click on a window that is not there";
    return;
  }
  Settle();
  POINT p = CentreOf(hwnd);
  platform::display::DoubleClickAt(p.x, p.y);
  Settle();
}

void Key(UINT vk, unsigned modifiers) {
  Settle();
  platform::display::PressKey(vk, modifiers);
  Settle();
}

void TypeInto(HWND edit, const std::string& text) {
  if (!::IsWindow(edit)) {
    ADD_FAILURE() << "typing into a window that is not there: " << text;
    return;
  }
  Click(edit);
  // Everything there is selected and typed over.
  Key(VK_HOME);
  Key(VK_END, platform::display::kModShift);
  Key(VK_DELETE);
  platform::display::TypeText(text);
  Settle();
}

bool ChooseInCombo(HWND combo, const std::string& text) {
  const int index = static_cast<int>(::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(text.c_str())));
  if (index < 0) return false;
  Click(combo);
  const int current = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
  if (::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) == 0) Key(VK_F4);
  Key(VK_HOME);
  for (int i = 0; i < index; ++i) Key(VK_DOWN);
  (void)current;
  Key(VK_RETURN);
  return static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)) == index;
}

void SetDate(HWND picker, int year, int month, int day) {
  // The picker's first field is focused by a click at its left end.
  RECT rc{};
  ::GetWindowRect(picker, &rc);
  ClickAt(POINT{rc.left + 8, (rc.top + rc.bottom) / 2});
  char text[16];
  snprintf(text, sizeof text, "%04d", year);
  platform::display::TypeText(text);
  Key(VK_RIGHT);
  snprintf(text, sizeof text, "%02d", month);
  platform::display::TypeText(text);
  Key(VK_RIGHT);
  snprintf(text, sizeof text, "%02d", day);
  platform::display::TypeText(text);
  Settle();
}

namespace {

// The access key of a menu text: the character after a lone '&', 0 when
// there is none.
char AccessKey(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    const char c = text[i + 1];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return 0;
}

struct MenuEntry {
  std::string text;
  UINT id = 0;
  HMENU sub = nullptr;
};

std::vector<MenuEntry> EntriesOf(HMENU menu) {
  std::vector<MenuEntry> out;
  const int n = ::GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    MENUITEMINFOA info{};
    char text[256] = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text;
    ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
    if (info.fType & MFT_SEPARATOR) continue;  // the keyboard passes over separators
    out.push_back({text, info.wID, info.hSubMenu});
  }
  return out;
}

// Whether `key` is the access key of entry `index` alone among `entries`.
bool OwnKey(const std::vector<MenuEntry>& entries, size_t index, char key) {
  if (!key) return false;
  for (size_t i = 0; i < entries.size(); ++i)
    if (i != index && AccessKey(entries[i].text) == key) return false;
  return true;
}

// The path of menu positions (among the entries the keyboard reaches) to
// the command, and the entries of each level; false when no entry has it.
bool FindCommand(HMENU menu, UINT id, std::vector<std::pair<std::vector<MenuEntry>, size_t>>* path) {
  std::vector<MenuEntry> entries = EntriesOf(menu);
  for (size_t i = 0; i < entries.size(); ++i) {
    path->push_back({entries, i});
    if (entries[i].sub ? FindCommand(entries[i].sub, id, path) : entries[i].id == id) return true;
    path->pop_back();
  }
  return false;
}

}  // namespace

void Command(HWND frame, UINT id) {
  // The program's main menu as its resources define it, to find the way to
  // the command; the choice itself is made on the screen, by the keyboard
  // as a user makes it, so a greyed or missing entry is not chosen.
  HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
  std::vector<std::pair<std::vector<MenuEntry>, size_t>> path;
  const bool found = menu && FindCommand(menu, id, &path);
  if (menu) ::DestroyMenu(menu);
  if (!found) {
    ADD_FAILURE() << "no menu entry has command " << id;
    return;
  }
  Settle();
  if (::GetForegroundWindow() != frame) {
    char caption[128] = "";
    ::GetWindowTextA(::GetForegroundWindow(), caption, sizeof caption);
    ADD_FAILURE() << "a menu command with the main window inactive: " << id << " (active: " << caption << ")";
  }
  for (size_t level = 0; level < path.size(); ++level) {
    const std::vector<MenuEntry>& entries = path[level].first;
    const size_t index = path[level].second;
    const char key = AccessKey(entries[index].text);
    if (level == 0) {
      // A title by Alt and its letter; one whose letter another title
      // shares by F10, Right to it and Down, which opens it.
      if (OwnKey(entries, index, key)) {
        Key(static_cast<UINT>(key), platform::display::kModAlt);
      } else {
        Key(VK_F10);
        for (size_t i = 0; i < index; ++i) Key(VK_RIGHT);
        Key(VK_DOWN);
      }
      continue;
    }
    // An entry by its letter; one without a letter of its own by Home, Down
    // to it and Enter (Right for a submenu).
    if (OwnKey(entries, index, key)) {
      Key(static_cast<UINT>(key));
      continue;
    }
    Key(VK_HOME);
    for (size_t i = 0; i < index; ++i) Key(VK_DOWN);
    Key(entries[index].sub ? VK_RIGHT : VK_RETURN);
  }
  Settle();
}

// ---- Lists ----

int ListCount(HWND list) { return static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

std::vector<std::string> ListColumns(HWND list) {
  std::vector<std::string> columns;
  HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
  const int n = header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  for (int i = 0; i < n; ++i) {
    char buf[256] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = buf;
    column.cchTextMax = sizeof buf;
    ::SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    columns.push_back(buf);
  }
  return columns;
}

std::vector<std::vector<std::string>> ListRows(HWND list) {
  std::vector<std::vector<std::string>> rows;
  const int columns = static_cast<int>(ListColumns(list).size());
  const int n = ListCount(list);
  for (int r = 0; r < n; ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < std::max(columns, 1); ++c) {
      char buf[512] = {};
      LVITEMA item{};
      item.iSubItem = c;
      item.pszText = buf;
      item.cchTextMax = sizeof buf;
      ::SendMessageA(list, LVM_GETITEMTEXTA, r, reinterpret_cast<LPARAM>(&item));
      row.push_back(buf);
    }
    rows.push_back(row);
  }
  return rows;
}

int FindRow(HWND list, const std::string& text) {
  auto rows = ListRows(list);
  for (size_t r = 0; r < rows.size(); ++r)
    for (const std::string& cell : rows[r])
      if (cell == text) return static_cast<int>(r);
  return -1;
}

namespace {

POINT RowPoint(HWND list, int row) {
  ::SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
  Settle();
  RECT rc{};
  rc.left = LVIR_LABEL;
  ::SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rc));
  POINT p{rc.left + 6, (rc.top + rc.bottom) / 2};
  ::ClientToScreen(list, &p);
  return p;
}

}  // namespace

void ClickRow(HWND list, int row, bool right) { ClickAt(RowPoint(list, row), right); }

void DoubleClickRow(HWND list, int row) {
  POINT p = RowPoint(list, row);
  Settle();
  platform::display::DoubleClickAt(p.x, p.y);
  Settle();
}

int TabCount(HWND tabs) { return static_cast<int>(::SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)); }

std::string TabText(HWND tabs, int index) {
  char buf[128] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = buf;
  item.cchTextMax = sizeof buf;
  ::SendMessageA(tabs, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
  return buf;
}

void ClickTab(HWND tabs, int index) {
  RECT rc{};
  ::SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
  POINT p{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  ::ClientToScreen(tabs, &p);
  ClickAt(p);
}

// ---- The run ----

std::string ProgramTitle() { return "Lumora-VelvetlineV7.0.2.2"; }

ClockHold::ClockHold() { ++g_clockHolds; }
ClockHold::~ClockHold() { --g_clockHolds; }

HWND MainWindow() { return TopWindow(ProgramTitle().c_str()); }

HWND PanelTabs() { return Descendant(MainWindow(), IDC_MAIN_TABS, "SysTabControl32"); }

HWND PageOfTab(int index) {
  HWND tabs = PanelTabs();
  if (!tabs) return nullptr;
  if (static_cast<int>(::SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) != index) ClickTab(tabs, index);
  HWND panel = ::GetParent(tabs);
  // The page shown is the one dialog of the panel that is visible.
  for (HWND w = ::GetWindow(panel, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (ClassOf(w) == "#32770" && ::IsWindowVisible(w)) return w;
  return nullptr;
}

namespace {

// How far the clock goes on at each of the runner's steps (ms).
constexpr int kClockStepMs = 10;
std::atomic<int> g_clockStepMs{kClockStepMs};

// The fake clock, moved on in small steps while the program runs, so that
// its timers fire and its waits end without real waiting.
class ClockRunner {
 public:
  explicit ClockRunner(const SYSTEMTIME& start) {
    g_clockStepMs = kClockStepMs;
    platform::FakeClock::Enable(start);
    thread_ = std::thread([this] {
      while (!stop_) {
        if (g_clockHolds == 0)
          platform::FakeClock::Advance(static_cast<uint64_t>(g_clockStepMs.load()));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~ClockRunner() {
    stop_ = true;
    thread_.join();
    platform::FakeClock::Disable();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

ClockAtRealSpeed::ClockAtRealSpeed() { g_clockStepMs = 1; }
ClockAtRealSpeed::~ClockAtRealSpeed() { g_clockStepMs = kClockStepMs; }

namespace {

// Which pages load their lists when first shown, as the program's process
// holds it when it starts. A run of this process starts the program as a
// process of its own would, not with what the run before left (a page it
// showed and loaded would not load again).
struct PageLoads {
  int tab;
  BYTE customers, cards, followUps, prospects;
};
const PageLoads kPageLoadsAtStart{g_nCurrentTab, g_bReloadCustomers, g_bReloadCards, g_bReloadFollowUps,
                                  g_bReloadProspects};

void StartAsANewProcess() {
  g_nCurrentTab = kPageLoadsAtStart.tab;
  g_bReloadCustomers = kPageLoadsAtStart.customers;
  g_bReloadCards = kPageLoadsAtStart.cards;
  g_bReloadFollowUps = kPageLoadsAtStart.followUps;
  g_bReloadProspects = kPageLoadsAtStart.prospects;
}

// Ends a run the script left: cancels what dialogs are open, then closes
// the frame (its confirmation answered by the message boxes' default).
void WindUp() {
  {
    // Answers left for boxes that never came would answer the frame's
    // confirmation instead, and could keep the program open.
    BoxState& s = BoxStore();
    std::lock_guard<std::mutex> g(s.lock);
    s.answers.clear();
    s.byCaption.clear();
  }
  for (int round = 0; round < 20 && g_running; ++round) {
    std::vector<HWND> dialogs;
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
          if (::IsWindowVisible(w) && ClassOf(w) == "#32770") reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    for (HWND d : dialogs) ::PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    if (dialogs.empty())
      if (HWND frame = MainWindow()) ::PostMessageA(frame, WM_CLOSE, 0, 0);
    WaitUntil([] { return !g_running; }, 500);
  }
}

}  // namespace

int RunProgram(ProgramFolder& folder, const std::function<void()>& script, RunOptions options) {
  setenv("XDG_CONFIG_HOME", (folder.Root() + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder.Root() + "/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (folder.Root() + "/runtime").c_str(), 1);
  setenv("TAMS_PRINT_DIR", (folder.Root() + "/print").c_str(), 1);
  SetProgramFolderForTesting(folder.Path().c_str());

  static bool screen = [] {
    std::string error;
    platform::display::DisplayOptions display;
    display.headless = true;
    const bool ok = platform::display::Start(display, &error);
    if (!ok) ADD_FAILURE() << error;
    return ok;
  }();
  if (!screen) return -1;

  StartAsANewProcess();
  ClockRunner clock(options.start);
  g_running = true;
  std::thread scriptThread([&] {
    t_script = true;
    script();
    WindUp();
  });
  char commandLine[] = "";
  const int code = AfxWinMain(::GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
  g_running = false;
  scriptThread.join();
  SetProgramFolderForTesting(nullptr);
  return code;
}

void ExpectAll(const std::vector<Check>& checks) {
  // A script that stopped before its first check proved nothing.
  EXPECT_FALSE(checks.empty()) << "no check was made";
  for (const Check& c : checks) EXPECT_TRUE(c.ok) << c.what;
}

}  // namespace e2e
