// The saved form of an action.
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control.h"

#include "toolkit/foundation/prop_exchange.h"

namespace {
// Above it an action keeps its "Key" text.
constexpr UINT kSchemaKey = 32;
}  // namespace

void CKTControlAction::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  PX_Int(pPX, "IconId", m_nIconId, 0);
  PX_Int(pPX, "HelpId", m_nHelpId, 0);
  PX_String(pPX, "Caption", m_strCaption, "");
  PX_String(pPX, "ShortcutText", m_strShortcutText, "");
  PX_String(pPX, "TooltipText", m_strTooltipText, "");
  PX_String(pPX, "DescriptionText", m_strDescriptionText, "");
  PX_String(pPX, "Category", m_strCategory, "");
  if (pPX->GetSchema() > kSchemaKey) PX_String(pPX, "Key", m_strKey, "");
}
