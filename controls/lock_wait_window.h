// The user's thread's waits, shown: a statement of the thread that meets
// another program's write transaction waits for it (up to the busy
// time-out, then it is refused as before), and a statement whose writes
// take the disk long (a commit's syncs) waits for them; meanwhile the
// thread goes on with what is not the user's input: the screen paints,
// timers and posted messages run, and after a moment the progress window
// says what the thread waits for (another program, or, for the disk, the
// work the window shows already, else its own text "正在执行...").
// Clicks and keys stay queued until the wait has ended, so that nothing
// the user does acts in the middle of the statement, and nothing typed
// before the window showed answers anything in it. The wait is a running
// work (running_work.h): a close asked meanwhile waits for it, work the
// program starts itself waits for its next time. A wait inside a
// transaction leaves the window shown until the transaction has ended,
// saying the program's work once the other program is done, so that the
// window does not go between the wait and the commit's writes.
#pragma once

// What the progress window says while the thread waits for another
// program, and while it waits for the disk (the window's own text).
inline constexpr const char* kWaitingForOtherProgramText = "正在等待另一程序完成保存";
inline constexpr const char* kWaitingForDiskText = "正在执行...";
// How long a wait goes by in plain sleep before the thread lets its
// messages through (a short wait is not worth a pump), and before the
// progress window says it.
constexpr int kLockWaitPumpAfterMs = 30;
constexpr int kLockWaitShownAfterMs = 100;

// From now on, the waits of the calling thread (the user's, the one that
// owns the progress window) are passed as above while the progress window
// exists; before it exists, and once it is gone, they are slept through.
// Called when the progress window is made; again, it changes nothing.
void ShowLockWaitsOfThisThread();
// The thread's waits are slept through again (at the progress window's
// end).
void StopShowingLockWaits();
// Whether the calling thread is letting its messages through in a step of
// a wait: every pump of it then leaves the user's input queued.
bool LockWaitHoldsInput();
