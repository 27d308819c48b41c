// The single-instance guard, and a start made while the last run of the
// program still ends.
//
// A running program holds the guard, a named mutex of its user's, from its
// start to the very end of its process, and its shown mark
// (app/shown_instance.h) for as long as the user can see it. A start that
// finds the mark held tells the user that the program runs and brings it
// forward. One that finds the guard held without the mark meets a program
// that has left the screen and only finishes what it stores on its way
// out: it waits for that program's end, saying so on its splash, and then
// starts.
#pragma once

#include "platform/base/wintypes.h"

// Creates the named mutex `name`. True when no other program holds it,
// with the handle this one keeps in *held (null when no object could be
// made at all: the guard cannot tell, and the program runs); false when
// another program holds it.
bool ClaimSingleInstance(const char* name, HANDLE* held);

enum class InstanceStart {
  kAlone,                  // the guard is this start's: it goes on
  kBesideAShownProgram,    // another program shows itself: this start ends
  kAfterAnEndingProgram,   // another program ends out of sight: this start
                           // holds the shown mark and waits for the guard
                           // (AwaitSingleInstance) before its work
};
// Takes the shown mark, then the guard `name` into *held.
InstanceStart ClaimInstance(const char* name, HANDLE* held);

// How often a waiting start looks whether the guard is free.
constexpr DWORD kGuardRetryMs = 100;
// Claims the guard once the program that holds it has ended, looking every
// kGuardRetryMs; false when it was still held after `limitMs`.
bool AwaitSingleInstance(const char* name, HANDLE* held, DWORD limitMs);
