// The saved form of every bar kind: the command bar's keys, then the
// toolbar's, the menu bar's and the popup bar's, each gated by the schema
// that brought it. A stored bar is read back in the order it was written.
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/exchange_section.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/prop_exchange.h"

namespace {

const CSize kNoSize(0, 0);

// The schemas that brought the keys below.
constexpr UINT kSchemaIconSize = 2;        // above it: "IconSize"
constexpr UINT kSchemaBarLook = 17;        // above it: button size, text below icons, animation
constexpr UINT kSchemaButtonStyle = 18;    // above it: "DefaultButtonStyle", "ContextMenu"
constexpr UINT kSchemaCloseable = 6;       // above it: "Closeable"
constexpr UINT kSchemaContextMenu = 7;     // above it: "ContextMenuPresent"
constexpr UINT kSchemaCustomizeDialog = 16;  // above it: "CustomizeDialogPresent"; a menu bar at or below is not closeable
constexpr UINT kSchemaPopupBorders = 3;    // above it: "Borders", "ShowShadow"
constexpr UINT kSchemaDoubleGripper = 8;   // above it: "DoubleGripper"
constexpr UINT kSchemaPopupGripper = 20;   // below it popup bars show the gripper
constexpr UINT kSchemaMDIMenus = 4;        // above it: the menu bar's MDI menus

// The popup bar's default borders.
constexpr int kBorderX = 2;
constexpr int kBorderY = 4;

}  // namespace

void CKTCommandBar::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  const UINT nSchema = pPX->GetSchema();
  PX_Int(pPX, "Type", m_nType, ktBarTypeNormal);
  PX_Int(pPX, "Position", m_nPosition, 0);
  PX_UInt(pPX, "BarID", m_nBarID, 0);
  PX_DWord(pPX, "Flags", m_dwFlags, 0);
  PX_DWord(pPX, "Style", m_dwStyle, 0);
  PX_String(pPX, "Title", m_strTitle, "");
  PX_Bool(pPX, "Customizable", m_bCustomizable, TRUE);
  PX_Int(pPX, "MRUWidth", m_nMRUWidth, 0);
  if (nSchema > kSchemaIconSize) PX_Size(pPX, "IconSize", m_szIcons, kNoSize);
  if (pPX->IsLoading())
    if (CKTCommandBarsExchangeParam* pParam = KTExchangeParam(pPX)) m_pCommandBars = pParam->pCommandBars;
  if (nSchema > kSchemaBarLook) {
    PX_Size(pPX, "ButtonSize", m_szButtons, kNoSize);
    PX_Int(pPX, "ShowTextBelowIcons", m_nShowTextBelowIcons, 2);
    BOOL bAnimation = IsAnimationEnabled();
    PX_Bool(pPX, "EnableAnimation", bAnimation, FALSE);
    if (pPX->IsLoading()) EnableAnimation(bAnimation);
  }
  if (nSchema > kSchemaButtonStyle) PX_Int(pPX, "DefaultButtonStyle", m_nDefaultButtonStyle, 0);
  if (pPX->IsLoading()) {
    // Lengths the bar is laid out with, in the range of window sizes.
    m_nMRUWidth = KTBoundStoredLength(m_nMRUWidth);
    for (CSize* size : {&m_szIcons, &m_szButtons})
      *size = CSize(KTBoundStoredLength(size->cx), KTBoundStoredLength(size->cy));
  }
  if (KTSectionPtr pSection{pPX->GetSection("Controls")}) {
    if (pPX->IsLoading()) m_pControls->SetCommandBars(m_pCommandBars);
    m_pControls->DoPropExchange(pSection.get());
  }
}

void CKTToolBar::DoPropExchange(CKTPropExchange* pPX) {
  CKTCommandBar::DoPropExchange(pPX);
  if (!pPX) return;
  const UINT nSchema = pPX->GetSchema();
  PX_Bool(pPX, "BuiltIn", m_bBuiltIn, TRUE);
  PX_Bool(pPX, "TearOff", m_bTearOff, FALSE);
  if (nSchema > kSchemaCloseable) PX_Bool(pPX, "Closeable", m_bCloseable, TRUE);
  if (nSchema > kSchemaContextMenu) PX_Bool(pPX, "ContextMenuPresent", m_bContextMenuPresent, TRUE);
  if (nSchema > kSchemaCustomizeDialog)
    PX_Bool(pPX, "CustomizeDialogPresent", m_bCustomizeDialogPresent, TRUE);
  if (pPX->IsLoading() && nSchema <= kSchemaCustomizeDialog && m_nType == ktBarTypeMenuBar) m_bCloseable = FALSE;
}

void CKTMenuBar::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  if (!pPX->IsLoading() && m_pMDIMenus->GetCount() > 0 && m_nIDCurrentMenu != m_nIDDefaultMenu) {
    SwitchMDIMenu(m_nIDDefaultMenu, nullptr);
    m_bSwitchedForSave = TRUE;
  }
  CKTToolBar::DoPropExchange(pPX);
  PX_UInt(pPX, "ResourceId", m_nIDDefaultMenu, 0);
  if (pPX->IsLoading() && pPX->GetSchema() <= kSchemaMDIMenus) return;

  // The enumerator and each item's section are held, so that a damaged
  // stream that throws anywhere (an item's id included) releases them.
  KTEnumeratorPtr pEnum(pPX->GetEnumerator("MDIMenu"));
  if (!pPX->IsLoading()) {
    CArray<CKTMenuBarMDIMenuInfo*, CKTMenuBarMDIMenuInfo*> arrChanged;
    for (POSITION pos = m_pMDIMenus->GetStartPosition(); pos;) {
      UINT nID = 0;
      CKTMenuBarMDIMenuInfo* pInfo = nullptr;
      m_pMDIMenus->GetNextAssoc(pos, nID, pInfo);
      if (pInfo->m_bChanged) arrChanged.Add(pInfo);
    }
    POSITION pos = pEnum->GetPosition(static_cast<DWORD>(arrChanged.GetSize()));
    for (INT_PTR i = 0; pos && i < arrChanged.GetSize(); ++i) {
      KTSectionPtr pItem(pEnum->GetNext(pos));
      UINT nID = arrChanged[i]->m_nIDResource;
      PX_UInt(pItem.get(), "Id", nID, 0);
      arrChanged[i]->m_pControls->DoPropExchange(pItem.get());
    }
    return;
  }
  POSITION pos = pEnum->GetPosition(0);
  if (pEnum->GetCount() > kKTMaxStoredItems) pos = nullptr;
  while (pos) {
    KTSectionPtr pItem(pEnum->GetNext(pos));
    UINT nID = 0;
    PX_UInt(pItem.get(), "Id", nID, 0);
    // A menu the bar has already keeps its controls; the stored ones are
    // read past all the same.
    CKTMenuBarMDIMenuInfo* pInfo = m_pMDIMenus->Lookup(nID) ? nullptr : new CKTMenuBarMDIMenuInfo(m_pCommandBars, nID);
    CKTControls* pControls = pInfo ? pInfo->m_pControls : new CKTControls;
    pControls->SetCommandBars(m_pCommandBars);
    try {
      pControls->DoPropExchange(pItem.get());
    } catch (...) {
      if (pInfo)
        pInfo->InternalRelease();
      else
        pControls->InternalRelease();
      throw;
    }
    if (pInfo)
      m_pMDIMenus->SetAt(nID, pInfo);
    else
      pControls->InternalRelease();
  }
}

void CKTMenuBar::RestoreActiveMenu() {
  if (!m_bSwitchedForSave) return;
  m_bSwitchedForSave = FALSE;
  if (CFrameWnd* pFrame = GetFrameSite()) pFrame->OnUpdateFrameMenu(nullptr);
}

void CKTPopupBar::DoPropExchange(CKTPropExchange* pPX) {
  CKTCommandBar::DoPropExchange(pPX);
  if (!pPX) return;
  const UINT nSchema = pPX->GetSchema();
  PX_Bool(pPX, "TearOffPopup", m_bTearOffPopup, FALSE);
  PX_String(pPX, "TearOffCaption", m_strTearOffCaption, "");
  PX_UInt(pPX, "TearOffId", m_nTearOffId, 0);
  PX_Int(pPX, "TearOffWidth", m_nTearOffWidth, 0);
  if (nSchema > kSchemaPopupBorders) {
    PX_Rect(pPX, "Borders", m_rcBorders, kBorderX, kBorderY, kBorderX, kBorderY);
    PX_Bool(pPX, "ShowShadow", m_bShowShadow, TRUE);
  }
  if (pPX->IsLoading()) {
    m_nTearOffWidth = KTBoundStoredLength(m_nTearOffWidth);
    m_rcBorders = CRect(KTBoundStoredLength(m_rcBorders.left), KTBoundStoredLength(m_rcBorders.top),
                        KTBoundStoredLength(m_rcBorders.right), KTBoundStoredLength(m_rcBorders.bottom));
  }
  if (nSchema > kSchemaDoubleGripper) PX_Bool(pPX, "DoubleGripper", m_bDoubleGripper, FALSE);
  if (nSchema > kSchemaButtonStyle) PX_Bool(pPX, "ContextMenu", m_bContextMenu, FALSE);
  if (pPX->IsLoading() && nSchema < kSchemaPopupGripper) ShowGripper(TRUE);
}
