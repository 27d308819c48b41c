// The options' keyboard-cues mode and their exchange with the saved state.
#include "toolkit/commandbars/command_bars_options.h"

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/exchange_section.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The schema the options are written with, and the schemas that brought
// the used commands with the extra toolbar switches, and the keyboard cues.
constexpr int kOptionsSchema = 38;
constexpr int kSchemaExtraSwitches = 7;  // exchanged above it
constexpr int kSchemaKeyboardCues = 9;   // exchanged from it on

const CSize kNoSize(0, 0);

// A stored size, taken into the live options only once read whole and
// brought into the range of window sizes: a stream that fails half-way
// leaves the options as they were.
void ExchangeLength(CKTPropExchange* pPX, LPCTSTR pszName, CSize& size) {
  CSize value = size;
  PX_Size(pPX, pszName, value, kNoSize);
  if (pPX->IsLoading()) size = CSize(KTBoundStoredLength(value.cx), KTBoundStoredLength(value.cy));
}

// The "Count"/"Item%i" section form of a set. FALSE, with the set as it
// was, when the section is damaged: a value that cannot be read, or a count
// beyond what a profile plausibly holds.
BOOL ExchangeCommandSetItems(CKTPropExchange* pSection, CKTCommandBarsOptions::CCommandSet& set) {
  if (!pSection->IsLoading()) {
    pSection->WriteCount(static_cast<DWORD>(set.GetCount()));
    int i = 0;
    for (POSITION pos = set.GetStartPosition(); pos;) {
      UINT nId = 0;
      BOOL bValue = FALSE;
      set.GetNextAssoc(pos, nId, bValue);
      CString strName;
      strName.Format("Item%i", i++);
      int nValue = static_cast<int>(nId);
      PX_Int(pSection, strName, nValue, 0);
    }
    return TRUE;
  }
  const DWORD nCount = pSection->ReadCount();
  if (nCount > kKTMaxStoredItems) return FALSE;
  CKTCommandBarsOptions::CCommandSet loaded;
  for (DWORD i = 0; i < nCount; ++i) {
    CString strName;
    strName.Format("Item%i", static_cast<int>(i));
    int nValue = 0;
    if (!PX_Int(pSection, strName, nValue, 0)) return FALSE;
    loaded.SetAt(static_cast<UINT>(nValue), TRUE);
  }
  set.RemoveAll();
  for (POSITION pos = loaded.GetStartPosition(); pos;) {
    UINT nId = 0;
    BOOL bValue = FALSE;
    loaded.GetNextAssoc(pos, nId, bValue);
    set.SetAt(nId, TRUE);
  }
  return TRUE;
}

}  // namespace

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

BOOL CKTCommandBarsOptions::ExchangeCommandSet(CKTPropExchange* pPX, LPCSTR lpszName, CCommandSet& set) {
  if (!pPX->IsLoading() && pPX->CanSkipDefaults() && set.IsEmpty()) return TRUE;
  if (pPX->CanStoreBinary()) {
    if (!pPX->IsLoading()) return PX_Serialize(pPX, lpszName, &set);
    CCommandSet loaded;
    if (!PX_Serialize(pPX, lpszName, &loaded)) return FALSE;
    set.RemoveAll();
    for (POSITION pos = loaded.GetStartPosition(); pos;) {
      UINT nId = 0;
      BOOL bValue = FALSE;
      loaded.GetNextAssoc(pos, nId, bValue);
      set.SetAt(nId, TRUE);
    }
    return TRUE;
  }
  KTSectionPtr pSection(pPX->GetSection(lpszName));
  if (!pSection) return FALSE;
  BOOL bResult = FALSE;
  try {
    bResult = ExchangeCommandSetItems(pSection.get(), set);
  } catch (COleException* e) {
    // The string service could not read the section: a failed load of
    // this set, which keeps what it had.
    e->Delete();
  }
  return bResult;
}

void CKTCommandBarsOptions::DoPropExchange(CKTPropExchange* pPX, BOOL bUserOptionsOnly) {
  if (!pPX) return;
  // Every option is written, defaults too, and a missing one leaves the
  // field as it is.
  pPX->m_bDefaultsOnLoad = FALSE;
  pPX->m_bOmitDefaultsOnStore = FALSE;
  int nSchema = kOptionsSchema;
  PX_Int(pPX, "Schema", nSchema, kOptionsSchema);

  PX_Bool(pPX, "AlwaysShowFullMenus", AlwaysShowFullMenus, TRUE);
  PX_Bool(pPX, "ShowFullAfterDelay", ShowFullAfterDelay, TRUE);
  PX_Bool(pPX, "ToolBarScreenTips", ToolBarScreenTips, TRUE);
  PX_Bool(pPX, "ToolBarAccelTips", ToolBarAccelTips, FALSE);
  PX_Bool(pPX, "LargeIcons", LargeIcons, FALSE);
  if (nSchema > kSchemaExtraSwitches) {
    ExchangeCommandSet(pPX, "UsedCommands", UsedCommands);
    PX_Int(pPX, "Animation", Animation, 0);
  } else if (bUserOptionsOnly) {
    PX_Int(pPX, "Animation", Animation, 0);
  }
  if (bUserOptionsOnly) return;

  PX_Bool(pPX, "SyncFloatingBars", SyncFloatingBars, TRUE);
  PX_Bool(pPX, "ShowExpandButtonAlways", ShowExpandButtonAlways, TRUE);
  ExchangeLength(pPX, "IconsSize", IconsSize);
  ExchangeLength(pPX, "LargeIconsSize", LargeIconsSize);
  ExchangeCommandSet(pPX, "HiddenCommands", HiddenCommands);
  // The paint manager's icon switches are exchanged in place; without a
  // manager they go through stand-ins.
  KTIconsInfo standIn;
  KTIconsInfo* pIcons = pCommandBars ? pCommandBars->GetPaintManager()->GetIconsInfo() : &standIn;
  PX_Bool(pPX, "IconsWithShadow", pIcons->bIconsWithShadow, FALSE);
  PX_Bool(pPX, "UseDisabledIcons", pIcons->bUseDisabledIcons, TRUE);
  PX_Bool(pPX, "UseFadedIcons", pIcons->bUseFadedIcons, TRUE);

  if (nSchema > kSchemaExtraSwitches) {
    PX_Bool(pPX, "SyncFloatingBars", SyncFloatingBars, TRUE);
    PX_Bool(pPX, "ShowExpandButtonAlways", ShowExpandButtonAlways, TRUE);
    PX_Bool(pPX, "DblClickFloat", DblClickFloat, FALSE);
    PX_Bool(pPX, "ShowTextBelowIcons", ShowTextBelowIcons, FALSE);
    PX_Bool(pPX, "AltDragCustomization", AltDragCustomization, TRUE);
    PX_Bool(pPX, "AutoHideUnusedPopups", AutoHideUnusedPopups, TRUE);
    ExchangeLength(pPX, "PopupIconsSize", PopupIconsSize);
  }
  if (nSchema >= kSchemaKeyboardCues) {
    PX_Int(pPX, "KeyboardCuesUse", KeyboardCuesUse, 1);
    int nCuesShow = KeyboardCuesShow;
    PX_Int(pPX, "KeyboardCuesShow", nCuesShow, cuesAlways);
    if (pPX->IsLoading()) SetKeyboardCuesMode(nCuesShow);
  }
}

void CKTCommandBarsOptions::Serialize(CArchive& ar) {
  CKTPropExchangeArchive px(ar);
  DoPropExchange(&px, FALSE);
}
