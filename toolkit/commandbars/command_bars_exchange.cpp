// The exchange form of the manager's state: actions, bars and controls,
// the dock state and the dock bars' rows (with the status bar's
// placeholder), the images, and the shortcuts, theme and options, each
// part switched by the exchange's parameter.
#include "toolkit/commandbars/command_bars_context_menus.h"
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/exchange_section.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The bar id of the toolbar that carries the designer's palette through
// an exchange.
constexpr UINT kDesignerBarId = 0xFFEEFF;
// Controls of a toolbar that the palette does not keep: its expand and
// close buttons.
constexpr int kDropFromPalette[] = {KT_ID_TOOLBAR_EXPAND, KT_ID_TOOLBAR_CLOSE};
// The schemas that brought the actions' exchange on loading and the status
// bar's section.
constexpr UINT kSchemaActions = 17;    // above it
constexpr UINT kSchemaStatusBar = 33;  // above it

}  // namespace

// ---- Actions

void CKTCommandBars::ExchangeActions(CKTPropExchange* pPX) {
  KTSectionPtr pSection(pPX->GetSection("Actions"));
  PX_Bool(pSection.get(), "Enabled", m_bActionsEnabled, FALSE);
  KTEnumeratorPtr pEnum(pSection->GetEnumerator("Action"));
  if (!pSection->IsLoading()) {
    POSITION pos = pEnum->GetPosition(static_cast<DWORD>(m_pActions->GetCount()));
    for (int i = 0; pos && i < m_pActions->GetCount(); ++i) {
      KTSectionPtr pItem(pEnum->GetNext(pos));
      CKTControlAction* pAction = m_pActions->GetAt(i);
      // The id goes out ahead of the action's own values, because loading needs it to create the
      // action those values are read into.
      int nId = pAction->GetId();
      PX_Int(pItem.get(), "Id", nId, 0);
      pAction->DoPropExchange(pItem.get());
    }
  } else {
    POSITION pos = pEnum->GetPosition(0);
    if (pEnum->GetCount() > kKTMaxStoredItems) pos = nullptr;
    while (pos) {
      KTSectionPtr pItem(pEnum->GetNext(pos));
      int nId = 0;
      PX_Int(pItem.get(), "Id", nId, 0);
      if (CKTControlAction* pAction = m_pActions->CreateAction(nId)) {
        pAction->DoPropExchange(pItem.get());
      } else {
        CKTControlAction stray;
        stray.DoPropExchange(pItem.get());  // read past it
      }
    }
  }
}

// ---- Layout

void CKTCommandBars::ExchangeDockBars(CKTPropExchange* pPX) {
  // Sections are held so that a damaged stream that throws half-way
  // releases them.
  KTSectionPtr pSection(pPX->GetSection("DockBars"));
  for (int d = 0; d < 4; ++d) {
    CString strName;
    strName.Format("DockBar%i", d);
    KTSectionPtr pDockSection(pSection->GetSection(strName));
    CKTDockBar* pDock = m_pDocks[d];
    if (!pDockSection->IsLoading()) {
      CArray<UINT, UINT> arrIds;
      if (pDock && pDock->GetRowEntryCount() > 1) {
        // An entry without a bar is written as id 0, and a run of zeros as one. Starting at 1 lets
        // a leading zero through: the entries none, 5, none, none, 7, none are written as 0, 5, 0,
        // 7, 0.
        UINT nLast = 1;
        for (int j = 0; j < pDock->GetRowEntryCount(); ++j) {
          CKTToolBar* pBar = pDock->GetDockedCommandBar(j);
          const UINT nId = pBar ? pBar->GetBarID() : 0;
          if (nId == 0 && nLast == 0) continue;
          arrIds.Add(nId);
          nLast = nId;
        }
      }
      // A lone id is dropped and Count written as 0, matching the load side, which rebuilds rows
      // only from two entries up.
      int nCount = arrIds.GetSize() < 2 ? 0 : static_cast<int>(arrIds.GetSize());
      PX_Int(pDockSection.get(), "Count", nCount, 0);
      for (int j = 0; j < nCount; ++j) {
        CString strId;
        strId.Format("Id%i", j);
        int nId = static_cast<int>(arrIds[j]);
        PX_Int(pDockSection.get(), strId, nId, 0);
      }
    } else {
      int nCount = 0;
      PX_Int(pDockSection.get(), "Count", nCount, 0);
      if (nCount < 0 || static_cast<DWORD>(nCount) > kKTMaxStoredItems) nCount = 0;
      for (int j = 0; j < nCount; ++j) {
        CString strId;
        strId.Format("Id%i", j);
        int nId = 0;
        PX_Int(pDockSection.get(), strId, nId, 0);
        // Tested after the id is read, so a missing dock bar still uses up its ids and the next
        // section starts in the right place.
        if (nCount < 2 || !pDock) continue;
        // An id with no matching bar becomes an empty entry, like a stored 0, so that later
        // entries keep their index j. The bars must therefore be in place before the layout is
        // loaded.
        CKTToolBar* pBar = nId ? GetToolBar(static_cast<UINT>(nId)) : nullptr;
        if (pBar) MoveToDockBar(pBar, pDock);
        pDock->InsertRowEntry(j, pBar);
      }
      if (pDock && nCount >= 2) pDock->CompactRows();
    }
  }
  if (pPX->GetSchema() > kSchemaStatusBar) {
    // The site's status bar exchanges its own state; without one, the
    // placeholder values keep the stream aligned with one written by a
    // frame that has it.
    KTSectionPtr pStatus(pSection->GetSection("StatusBar"));
    if (CKTStatusBar* pStatusBar = GetStatusBar()) {
      pStatusBar->DoPropExchange(pStatus.get());
    } else {
      BOOL bVisible = TRUE;
      CString strPanes;
      PX_Bool(pStatus.get(), "Visible", bVisible, TRUE);
      PX_String(pStatus.get(), "Panes", strPanes, "");
    }
  }
}

// Saving takes the dock state before either part is written. Loading reads it first but applies it
// last, after ExchangeDockBars has put the bars back into their rows. The inner block closes the
// DockState section before DockBars is opened.
void CKTCommandBars::ExchangeLayout(CKTPropExchange* pPX) {
  KTSectionPtr pSection(pPX->GetSection("Layout"));
  CKTDockState state;
  if (!pSection->IsLoading()) GetDockState(state);
  {
    KTSectionPtr pState(pSection->GetSection("DockState"));
    state.DoPropExchange(pState.get());
  }
  ExchangeDockBars(pSection.get());
  if (pSection->IsLoading()) SetDockState(state);
}

// ---- The whole exchange

void CKTCommandBars::DoPropExchange(CKTPropExchange* pPX, CKTCommandBarsExchangeParam* pParam) {
  if (!pPX) return;
  CKTCommandBarsExchangeParam defaults;
  if (!pParam) pParam = &defaults;
  pParam->pCommandBars = this;
  pPX->m_pCallerData = pParam;
  // Has to come before the sections, since the later choices between older and newer stream forms
  // ask for the schema.
  pPX->ExchangeSchema();

  if (!pPX->IsLoading()) {
    OnSetPreviewMode(FALSE);
    if (pParam->bSerializeActions) ExchangeActions(pPX);
    CKTToolBar* pPalette = nullptr;
    // The palette travels as a hidden toolbar. It is added before the list of bars is generated,
    // so that it can be saved with them, and removed before the layout is written, so that the
    // dock state does not record it. If Add fails, the save goes on without the palette.
    if (pParam->bSerializeDesignerControls && m_pDesignerControls) {
      pPalette = Add("Controls", kDesignerBarId);
      if (pPalette) {
        pPalette->GetControls()->Copy(m_pDesignerControls, TRUE);
        pPalette->SetVisible(FALSE);
      }
    }
    if (pParam->bSerializeControls) {
      CKTCommandBarList list(this);
      GenerateCommandBarList(&list, pParam);
      SaveCommandBarList(pPX, &list);
    }
    if (pPalette) Remove(pPalette);
    if (pParam->bSerializeLayout) ExchangeLayout(pPX);
    if (CKTMenuBar* pMenuBar = GetMenuBar()) pMenuBar->RestoreActiveMenu();
  } else {
    // Parts are read in the order they were written, and the bars come before the layout because
    // the layout finds them by id.
    if (pParam->bSerializeActions && pPX->GetSchema() > kSchemaActions) ExchangeActions(pPX);
    if (pParam->bSerializeControls) {
      CKTCommandBarList list(this);
      // A failed load returns before any bar is restored and before layout, images and options are
      // read, and bDirty is not cleared here. Actions already read stay as loaded.
      if (!LoadCommandBarList(pPX, &list)) return;
      RestoreCommandBarList(&list, pParam->bLoadSilent);
      if (CKTMenuBar* pMenuBar = GetMenuBar()) {
        pMenuBar->TakeOverFrameMenu();
        pMenuBar->RefreshMenu();
      }
    }
    if (pParam->bSerializeLayout) ExchangeLayout(pPX);
    // The carrier bar is removed whether or not the palette is wanted, so it does not stay among
    // the toolbars. Its controls are duplicated because the bar itself goes at the end of this
    // block.
    if (CKTToolBar* pPalette = GetToolBar(kDesignerBarId)) {
      if (pParam->bSerializeDesignerControls) {
        CKTControls* pControls = pPalette->GetControls()->Duplicate(TRUE);
        // Counting down keeps the unvisited indexes valid: when controls 3 and 4 both match,
        // removing 4 leaves 3 in place.
        for (int nId : kDropFromPalette)
          for (int i = pControls->GetCount() - 1; i >= 0; --i)
            if (pControls->GetAt(i)->GetID() == nId) pControls->RemoveAt(i);
        pControls->SetCommandBars(this);
        if (m_pDesignerControls) m_pDesignerControls->InternalRelease();
        m_pDesignerControls = pControls;
      }
      Remove(pPalette);
    }
    RecalcFrameLayout(TRUE);
  }

  if (pParam->bSerializeImages) {
    KTSectionPtr pSection(pPX->GetSection("Images"));
    GetImageManager()->DoPropExchange(pSection.get());
  }
  if (pParam->bSerializeOptions) {
    {
      KTSectionPtr pShortcuts(pPX->GetSection("Shortcuts"));
      m_pShortcutManager->DoPropExchange(pShortcuts.get());
    }
    KTSectionPtr pOptions(pPX->GetSection("Options"));
    int nTheme = GetPaintManager()->GetCurrentTheme();
    PX_Int(pOptions.get(), "Theme", nTheme, 0);
    if (pOptions->IsLoading()) SetTheme(nTheme);
    m_pOptions->DoPropExchange(pOptions.get(), FALSE);
    PX_Bool(pOptions.get(), "Customizable", m_bCustomizeAvail, TRUE);
  }
  // Only a load that includes the designer's controls makes what was read the new baseline for
  // shortcuts and bars; other loads leave the earlier baseline.
  if (pPX->IsLoading() && pParam->bSerializeDesignerControls) {
    m_pShortcutManager->CreateDefaultsSnapshot();
    if (m_bCustomizeAvail)
      for (int i = 0; i < GetCount(); ++i) GetAt(i)->GetControls()->CreateOriginalControls();
  }
  // Comes last, so that changes made by the exchange itself do not count as unsaved, whether it
  // was saving or loading.
  m_pOptions->bDirty = FALSE;
}

// The archive decides the direction, and bSilent is used only on loading. Exceptions thrown by the
// exchange reach the caller, unlike in LoadDesignerBars.
void CKTCommandBars::SerializeBars(CArchive& ar, BOOL bSerializeControls, BOOL bOnlyCustomized, BOOL bSilent) {
  CKTPropExchangeArchive px(ar);
  CKTCommandBarsExchangeParam param;
  param.bSerializeControls = bSerializeControls;
  param.bSaveOnlyCustomized = bOnlyCustomized;
  param.bLoadSilent = bSilent;
  DoPropExchange(&px, &param);
}

// The present bars go before anything is read, so a load that fails does not bring them back.
// Memory and archive exceptions end here, and the call then returns with whatever had been loaded
// by that point; other exceptions pass through.
void CKTCommandBars::LoadDesignerBars(CKTPropExchange* pPX) {
  RemoveAll();
  CKTCommandBarsExchangeParam param;
  param.bSerializeControls = param.bSaveOriginalControls = param.bSerializeImages = TRUE;
  param.bSerializeOptions = param.bSerializeLayout = param.bSerializeDesignerControls = TRUE;
  param.bSerializeActions = TRUE;
  try {
    DoPropExchange(pPX, &param);
  } catch (CMemoryException* e) {
    e->Delete();
  } catch (CArchiveException* e) {
    e->Delete();
  }
}

void CKTCommandBars::LoadDesignerBars(CArchive& ar) {
  CKTPropExchangeArchive px(ar);
  LoadDesignerBars(&px);
}
