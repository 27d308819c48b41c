/*
 * Measures the time since the start or the last step and turns only the due calls into updates of
 * the shared progress window.
 */
#include "controls/progress_pacer.h"

#include "controls/list_helpers.h"
#include "controls/progress_dlg.h"

ProgressPacer::ProgressPacer(const char* status, DWORD start)
    : m_status(status), m_start(start), m_lastStep(start) {}

ProgressPacer::ProgressPacer(const char* status) : ProgressPacer(status, ::GetTickCount()) {}

bool ProgressPacer::Step(int percent) {
  const DWORD now = ::GetTickCount();
  // Unsigned subtraction survives the tick counter's wrap: 0x10 - 0xFFFFFFF0 gives 32 ms.
  const DWORD since = now - (m_shown ? m_lastStep : m_start);
  if (since < (m_shown ? kPacedProgressStepMs : kPacedProgressAfterMs)) return false;
  if (!m_shown) ShowProgress(m_status);
  m_shown = true;
  m_lastStep = now;
  SetProgressPercent(percent);
  PumpWaitingMessages(kPacedPumpedPerStep);
  return true;
}

void ProgressPacer::End() {
  if (!m_shown) return;
  PeekAndPump();
  HideProgress();
  PeekAndPump();
}
