// The ribbon demonstration's system button and quick-access commands, so
// that the ribbon shows its orb and the quick-access shape in the caption.
#include "app/main/ribbon_demo_quick_access.h"

#include "app/main/ribbon_demo_res.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_controls.h"

void AddRibbonDemoQuickAccess(CKTRibbonBar* pRibbon) {
  if (!pRibbon) return;
  pRibbon->AddSystemButton();
  const UINT commands[] = {ID_RIBBONDEMO_CUT, ID_RIBBONDEMO_COPY, ID_RIBBONDEMO_PASTE};
  for (UINT nId : commands) {
    CKTControl* pControl = new CKTControlButton;
    pControl->SetID(static_cast<int>(nId));
    pRibbon->GetQuickAccessControls()->Append(pControl);
  }
}
