// The time pacing of a long operation on the user-interface thread: an
// operation shorter than kPacedProgressAfterMs (from the start it is
// given) shows no progress window and handles no message, since a window
// shown and hidden again, or messages handled per step, would cost more
// than such an operation; a longer one shows the window from then on, and
// moves its bar and handles the messages that wait at most every
// kPacedProgressStepMs, never per step.
//
// Each operation decides what the user's Cancel does (stop, or go on) by
// ProgressCancelled after a step that was taken.
#pragma once

#include "platform/base/wintypes.h"

constexpr DWORD kPacedProgressAfterMs = 100;
constexpr DWORD kPacedProgressStepMs = 50;
// The most waiting messages handled at one step.
constexpr int kPacedPumpedPerStep = 32;

class ProgressPacer {
 public:
  // `status` is the window's text once it shows; it must outlive the pacer.
  ProgressPacer(const char* status, DWORD start);
  explicit ProgressPacer(const char* status);

  // Before the next piece of work, the bar's position being `percent`:
  // when a step is due, the window shows (the first time), the bar moves
  // and waiting messages are handled. True when that step was taken.
  bool Step(int percent);
  bool Shown() const { return m_shown; }
  // After the last piece: a shown window is hidden, the messages that wait
  // handled before and after; nothing when it never showed.
  void End();

 private:
  const char* m_status;
  DWORD m_start;
  DWORD m_lastStep;
  bool m_shown = false;
};
