// The options' keyboard-cues mode. The options' exchange with the saved
// state comes with the state's persistence.
#include "toolkit/commandbars/command_bars_options.h"

#include "toolkit/commandbars/command_bars.h"

void CKTCommandBarsOptions::SetKeyboardCuesMode(int nMode) {
  KeyboardCuesShow = nMode;
  if (!pCommandBars) return;
  pCommandBars->SetKeyboardCuesAuto(FALSE);
  pCommandBars->SetKeyboardCuesVisible(nMode != cuesNever);
  if (nMode != cuesFollowSystem) return;
  BOOL bCuesOn = TRUE;
  if (::SystemParametersInfo(SPI_GETKEYBOARDCUES, 0, &bCuesOn, 0) && !bCuesOn) {
    pCommandBars->SetKeyboardCuesAuto(TRUE);
    pCommandBars->SetKeyboardCuesVisible(FALSE);
  }
}
