// This program's mark that the user sees it run, beside the single-instance
// guard that start-up takes (app/startup/tams_app.h). Both are named
// mutexes that every program of the same user sees: the guard is held from
// the start to the very end of the process, the mark from the start until
// the close takes the program off the screen (the main window and the tray
// icon gone). Between the two the program only finishes what it stores on
// its way out (the settings, the SMS queue's last writes), which on a slow
// disk takes seconds: a start then finds the guard held and no mark, and
// waits for that program to end rather than say that it runs.
#pragma once

inline constexpr const char* kShownInstanceMarkName = "TAMS-shown-instance";

// Takes the mark: false when another program holds it. True at once when
// this program holds it already.
bool TakeShownInstanceMark();
// Lets it go (nothing when it is not held): the program has left the
// screen for good, or ends.
void DropShownInstanceMark();
bool HoldsShownInstanceMark();
