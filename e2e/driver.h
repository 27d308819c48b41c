// The end-to-end driver: the program started as its executable starts it
// (the class library's entry runs the application object's initialisation:
// common controls, the splash with its initialisation thread seeding a
// fresh program folder, the skin, the login, the frame, view and main
// panel) on the invisible screen and the fake clock, and a script that uses
// it as staff do, through its windows only.
//
// The program runs on the test's main thread, as it runs on the program's;
// the script runs on a second thread beside it, so that it can go on while
// the program sits in a modal dialog. The script gives input as a user does
// (clicks, keys, typed text, menu commands chosen through the menu bar) and
// reads what a user sees (window texts, list rows,
// message boxes through the answering hook, files written). Every wait has
// a time-out, after which the check fails and the run is wound up.
//
// Scenarios live in files of their own (scenario_<page>.cpp), one TEST per
// page, each a table of checks.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx/afx_win.h"

namespace e2e {

// ---- The program folder ----

// A fresh program folder in a temporary directory: the files the build puts
// beside the program (template database, print-form backgrounds and
// formats, skin package, help pages) and nothing else; the database is
// seeded by the program's own start-up. The user's configuration and data
// folders (registry profile, card store) lie in the same directory. Removed
// when the object goes.
class ProgramFolder {
 public:
  ProgramFolder();
  // The program folder at `shared` (another desk's, which made it), with
  // user folders of this desk's own in a temporary directory of their own,
  // as a second machine of the studio has; only they are removed when the
  // object goes.
  explicit ProgramFolder(const std::string& shared);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;
  // A path below the folder (Linux form, '/').
  std::string File(const std::string& relative) const { return folder_ + "/" + relative; }
  const std::string& Path() const { return folder_; }
  // The temporary directory the folder lies in.
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
  std::string folder_;
};

// ---- Message boxes ----

// Answers every message box of the program while it lives, in the order the
// script queued answers, else with the box's affirmative button (OK, Yes),
// and keeps what each box said. Safe from both threads. The boxes show as
// windows and are answered on the screen, by a click on the button, when
// the script next waits (AnswerShownBoxes).
class MessageBoxes {
 public:
  struct Box {
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0;
  };
  MessageBoxes();
  ~MessageBoxes();
  void QueueAnswer(int id);
  // Answers every later box of that caption with `id` where no queued answer
  // comes first, until set again (0: the affirmative button again).
  void AnswerBoxesOf(const std::string& caption, int id);
  std::vector<Box> Boxes() const;
  size_t Count() const;
  // Waits (real time) for the box number `index` (0-based), true when it came.
  bool WaitForBox(size_t index, int timeoutMs = 20000) const;
  // The texts of the boxes from `from` on, joined by " | " (for messages).
  std::string TextsFrom(size_t from) const;
  void Clear();

 private:
  static void Watch(HWND owner, const char* text, const char* caption, UINT type);
};

// Clicks the answer of each message box the program shows, in turn, once
// its window is there; the script's waits call it, so a box is answered
// before the script's next input. Only the script's thread answers.
void AnswerShownBoxes();

// ---- The script's tools ----

// Window texts, classes and ids, read across threads.
std::string TextOf(HWND hwnd);
std::string ClassOf(HWND hwnd);
// The visible top-level window of that caption (exact), or null.
HWND TopWindow(const char* caption);
// The first descendant of `root` (depth first) with that control id, and,
// when given, class; or null.
HWND Descendant(HWND root, int id, const char* cls = nullptr);
// The first descendant whose text is `text` (and class `cls` when given).
HWND DescendantWithText(HWND root, const char* text, const char* cls = nullptr);
// Visible: the window and all its ancestors are shown; and it has an area.
bool Shown(HWND hwnd);

// Whether the program is running (waits end early once it has ended).
bool ProgramRunning();
// Polls `condition` (real time) until it holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 20000);
// Waits until the program's window threads have handled their input and
// wait for more.
void Settle(int timeoutMs = 20000);
// The run's clock goes about ten times as fast as the real one, so that the
// program's timers fire without real waiting. For the length of a block
// that must see no timer of the program that is due within minutes (a send
// tick between a queueing and the look at it), it goes about as fast as
// the real one.
class ClockAtRealSpeed {
 public:
  ClockAtRealSpeed();
  ~ClockAtRealSpeed();
  ClockAtRealSpeed(const ClockAtRealSpeed&) = delete;
  ClockAtRealSpeed& operator=(const ClockAtRealSpeed&) = delete;
};
// Waits for a visible top-level window of that caption.
HWND WaitForTop(const char* caption, int timeoutMs = 20000);
// Waits until no top-level window of that caption is visible.
bool WaitGone(const char* caption, int timeoutMs = 20000);

// Input through the screen, as a user gives it; each settles afterwards.
void ClickAt(POINT screen, bool right = false);
void Click(HWND hwnd, bool right = false);  // at the window's centre
void DoubleClick(HWND hwnd);
void Key(UINT vk, unsigned modifiers = 0);  // platform::display::KeyModifier bits
// Clicks into an edit (or a combo box's edit), selects its text and types
// `text` over it.
void TypeInto(HWND edit, const std::string& text);
// Picks the item of that text in a drop-down list by the keyboard: opens
// it, moves to the item, Enter. False when the list has no such item.
bool ChooseInCombo(HWND combo, const std::string& text);
// Sets a date and time picker by the keyboard (its fields typed in turn).
void SetDate(HWND picker, int year, int month, int day);
// A command of the main menu chosen as a user chooses it: its title opened
// from the keyboard (Alt and the title's access key), then the entry by its
// access key (by Down and Enter when it has none of its own). A failure
// when no entry has the command or the main window is not the active one.
void Command(HWND frame, UINT id);

// ---- Lists ----

// The rows of a list view as texts (every column).
std::vector<std::vector<std::string>> ListRows(HWND list);
int ListCount(HWND list);
std::vector<std::string> ListColumns(HWND list);
// Clicks row `row` (first column), double clicks or right clicks it.
void ClickRow(HWND list, int row, bool right = false);
void DoubleClickRow(HWND list, int row);
// The index of the first row holding `text` in any column, or -1.
int FindRow(HWND list, const std::string& text);

// Tab controls.
int TabCount(HWND tabs);
std::string TabText(HWND tabs, int index);
void ClickTab(HWND tabs, int index);

// ---- The run ----

// Runs the program in `folder` on this thread until it ends, with `script`
// on a second thread; returns the program's exit code. When the script ends
// (or fails) with the program still running, the run is wound up: open
// dialogs are cancelled and the frame closed with its confirmation
// answered. The fake clock runs from `start` (local time) while the program
// does.
struct RunOptions {
  SYSTEMTIME start{2026, 6, 3, 10, 9, 30, 0, 0};  // Wednesday 2026-06-10 09:30
};
int RunProgram(ProgramFolder& folder, const std::function<void()>& script, RunOptions options = RunOptions());

// The main window (the frame), once the program shows it.
HWND MainWindow();
// The panel's tab control and the page of tab `index` (0..6).
HWND PanelTabs();
HWND PageOfTab(int index);

// The program's window caption.
std::string ProgramTitle();

// Holds the fake clock where it is while it lives: the program's timers and
// its waits on the clock (an answer it waits for from the gateway) stand
// still, as if no time passed, until the clock runs on when the last hold
// goes. A desk waits so while the other desk takes its steps.
class ClockHold {
 public:
  ClockHold();
  ~ClockHold();
  ClockHold(const ClockHold&) = delete;
  ClockHold& operator=(const ClockHold&) = delete;
};

// A row of a table of checks: what is checked, and whether it held.
struct Check {
  std::string what;
  bool ok;
};
// Reports every failed row as a test failure, naming it.
void ExpectAll(const std::vector<Check>& checks);

}  // namespace e2e
