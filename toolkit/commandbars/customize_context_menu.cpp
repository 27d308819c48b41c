// The customise sheet's context menu: built once from menu 9121, its
// controls, the image palette, and the commands and command states that
// change the selected control (the command bars' drag control).
#include <cmath>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/customize_sheet_internal.h"
#include "toolkit/commandbars/image_editor_dialog.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/registered_messages.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace ktcustomize {

// The width grows with the whole part of the square root, which keeps the palette roughly square:
// 42 icons give a root of 6.48, so 6 * kPaletteButton + kPaletteBorder. A negative count is taken
// as 0 and leaves just the border.
int PaletteWidth(int nIcons) {
  return static_cast<int>(std::sqrt(static_cast<double>(nIcons < 0 ? 0 : nIcons))) * kPaletteButton +
         kPaletteBorder;
}

}  // namespace ktcustomize

using namespace ktcustomize;

namespace {

// Longest caption taken from the menu resource; CreateContextMenu cuts longer text to this length.
constexpr int kMaxMenuText = 1024;
// The width OnCopyImage asks the image manager for, whatever size the control is drawn at.
constexpr int kIconWidth = 16;

// The root of a control's popup chain stops tracking.
void EndPopupChain(CKTControl* pControl) {
  // A null control, or one without a parent bar, leaves tracking as it is.
  CKTCommandBar* pParent = pControl ? pControl->GetParent() : nullptr;
  if (CKTCommandBar* pRoot = pParent ? pParent->GetRootParent() : nullptr) pRoot->SetTrackingMode(FALSE);
}

}  // namespace

// ---- The menu's controls

void CKTCustomizeSheet::CCustomizeButton::OnExecute() {
  // Ending the popup chain and running the owner's handler can both drop references to this
  // button, so one is held until the method returns.
  CKTSelfReference hold(this);
  CKTCommandBar* pParent = GetParent();
  // The owner is looked up before tracking ends, while the button is still on its open popup.
  CWnd* pOwner = pParent ? pParent->GetOwnerSite() : nullptr;
  EndPopupChain(this);
  if (!pOwner || !pOwner->GetSafeHwnd()) return;
  const HWND hWndOwner = pOwner->GetSafeHwnd();
  // The notification goes first, and a result of 0 means that nobody took it, so WM_COMMAND
  // follows. OnControlNotify relies on this: it returns FALSE for the sheet's own commands and so
  // lets them reach the message map. The handler may have destroyed the owner, hence the window
  // test in between.
  if (NotifySite(pOwner, KT_CONTROL_NOTIFY_EXECUTE, nullptr) == 0 && ::IsWindow(hWndOwner))
    ::SendMessage(hWndOwner, WM_COMMAND, static_cast<WPARAM>(GetID()), 0);
}

// Reports the edit box to the owner site as an executed control; OnControlNotify then reads the
// typed text from it. OnExecute passes TRUE to close the menu, while SetSelected passes FALSE
// because the selection is just moving to another item. Unlike the button, no WM_COMMAND follows.
void CKTCustomizeSheet::CCustomizeEdit::NotifyCaption(BOOL bEndTracking) {
  CKTSelfReference hold(this);
  CKTCommandBar* pParent = GetParent();
  CWnd* pOwner = pParent ? pParent->GetOwnerSite() : nullptr;
  if (bEndTracking && pParent) pParent->SetTrackingMode(FALSE);
  if (!pOwner || !pOwner->GetSafeHwnd()) return;
  // The record can live on the stack because SendMessage returns only after the owner has handled
  // it.
  NMKTCONTROL record{};
  record.hdr.code = KT_CONTROL_NOTIFY_EXECUTE;
  record.hdr.idFrom = static_cast<UINT_PTR>(GetID());
  record.pControl = this;
  pOwner->SendMessage(WM_KT_CONTROLNOTIFY, static_cast<WPARAM>(GetID()), reinterpret_cast<LPARAM>(&record));
}

void CKTCustomizeSheet::CCustomizeEdit::OnExecute() { NotifyCaption(TRUE); }

// The caption is sent before the base class changes the selection, while the box still has the
// focus and its text. The reference keeps the control alive if the owner's handler rebuilds the
// bar.
BOOL CKTCustomizeSheet::CCustomizeEdit::SetSelected(int nSelected) {
  CKTSelfReference hold(this);
  // Leaving the box with the focus in it applies the typed caption.
  if (nSelected == ktSelectedNone && IsFocused()) NotifyCaption(FALSE);
  return CKTControlEdit::SetSelected(nSelected);
}

// ---- Building the menu

void CKTCustomizeSheet::CreateContextMenu() {
  CMenu menu;
  if (!GetResourceManager()->LoadMenu(&menu, KT_IDR_CUSTOMIZE_MENU)) return;
  CMenu* pSubMenu = menu.GetSubMenu(0);
  if (!pSubMenu) return;
  CKTCommandBar* pBar = CKTCommandBars::CreatePopupBar(nullptr);
  // The sheet keeps the reference that came with the new bar and releases it in its destructor. A
  // bar of another class is released at once.
  m_pContextMenu = pBar ? DYNAMIC_DOWNCAST(CKTPopupBar, pBar) : nullptr;
  if (!m_pContextMenu) {
    if (pBar) pBar->InternalRelease();
    return;
  }
  m_pContextMenu->SetSite(m_pSite);
  // With the sheet as owner site, the buttons and the edit box send their notifications here and
  // not to the frame.
  m_pContextMenu->SetOwnerSite(this);
  if (m_pCommandBars) {
    CKTPaintManager* pPaintManager = m_pCommandBars->GetPaintManager();
    // A reference is added before each manager is handed over, here and for the images below, so
    // the holder's own reference is not used up.
    if (pPaintManager) pPaintManager->InternalAddRef();
    m_pContextMenu->SetPaintManager(pPaintManager);
  }
  m_pImageManager->InternalAddRef();
  m_pContextMenu->SetImageManager(m_pImageManager);

  // Separators do not become controls; they mark the next item as the start of a group. Items A,
  // separator, B give two controls with the group flag on B. Several separators in a row count as
  // one, and a trailing one has no effect.
  BOOL bBeginGroup = FALSE;
  CKTControls* pControls = m_pContextMenu->GetControls();
  for (UINT i = 0; i < pSubMenu->GetMenuItemCount(); ++i) {
    const UINT nState = pSubMenu->GetMenuState(i, MF_BYPOSITION);
    const UINT nID = pSubMenu->GetMenuItemID(static_cast<int>(i));
    if ((nState & MF_SEPARATOR) || nID == 0) {
      bBeginGroup = TRUE;
      continue;
    }
    CString strText;
    GetResourceManager()->GetMenuString(pSubMenu, i, strText, MF_BYPOSITION);
    if (strText.GetLength() > kMaxMenuText) strText = strText.Left(kMaxMenuText);
    CKTControl* pControl = nullptr;
    if (nID == KT_ID_CUSTOMIZE_CHANGEIMAGE) {
      auto* pPopup = new CKTControlPopup;
      CKTCommandBar* pPalette = CKTCommandBars::CreatePopupToolBar(nullptr);
      if (pPalette) {
        // The palette is left empty here. This bar id is how OnInitImagePalette recognises it when
        // it is about to show, and fills it.
        pPalette->SetBarID(KT_ID_CUSTOMIZE_CHANGEIMAGE);
        m_pImageManager->InternalAddRef();
        pPalette->SetImageManager(m_pImageManager);
        pPopup->SetCommandBar(pPalette);
        // The creation reference is given up once the popup has been handed the bar.
        pPalette->InternalRelease();
      }
      pControl = pPopup;
    } else if (nID == KT_ID_CUSTOMIZE_NAME) {
      pControl = new CCustomizeEdit;
    } else {
      pControl = new CCustomizeButton;
    }
    pControl->SetCaption(strText);
    pControls->AddControl(pControl, static_cast<int>(nID));
    if (bBeginGroup) pControl->SetBeginGroup(TRUE);
    bBeginGroup = FALSE;
  }
}

// Fills the image palette the first time it is shown. The count test leaves other bars alone and
// keeps a second showing from adding the buttons again.
LRESULT CKTCustomizeSheet::OnInitImagePalette(WPARAM /*wParam*/, LPARAM lParam) {
  CKTCommandBar* pBar = reinterpret_cast<CKTCommandBar*>(lParam);
  if (!pBar || pBar->GetBarID() != KT_ID_CUSTOMIZE_CHANGEIMAGE || pBar->GetControls()->GetCount() != 0) return 0;
  const int nCount = static_cast<int>(m_pImageManager->m_mapImages.GetCount());
  // Icon ids run from 1 without gaps, as the sheet's constructor numbers them, so button 0 shows
  // icon 1.
  for (int i = 0; i < nCount; ++i) {
    CCustomizeButton* pButton = new CCustomizeButton;
    // The buttons share one command id. OnControlNotify tells them apart by their icon id.
    pBar->GetControls()->AddControl(pButton, KT_ID_CUSTOMIZE_CHANGEIMAGE);
    if (pButton->GetOwnIconId() != i + 1) {
      pButton->SetIconId(i + 1);
      pButton->DelayRedrawParent();
    }
    pButton->SetFlags(kPaletteButtonFlags);
  }
  pBar->SetWidthLimit(PaletteWidth(nCount));
  return 0;
}

// ---- Notifications

LRESULT CKTCustomizeSheet::OnControlNotify(WPARAM wParam, LPARAM lParam) {
  // The result steers the sender: TRUE ends the matter, FALSE makes a menu button go on with
  // WM_COMMAND. Notifications other than execute are left alone.
  NMKTCONTROL* pRecord = reinterpret_cast<NMKTCONTROL*>(lParam);
  if (!pRecord || pRecord->hdr.code != static_cast<UINT>(kNotifyExecute)) return FALSE;
  const UINT nID = static_cast<UINT>(wParam);
  CKTControl* pSelected = GetSelectedControl();
  if (nID == KT_ID_CUSTOMIZE_NAME) {
    CKTControlEdit* pEdit = DYNAMIC_DOWNCAST(CKTControlEdit, pRecord->pControl);
    if (pSelected && pEdit) {
      pSelected->SetCustomCaption(pEdit->GetEditText());
      // The control is told that its caption changed before the bar is laid out again, so the
      // layout can use the new text.
      pSelected->OnCaptionChanged();
      RelayoutSelected(pSelected);
    }
    // Counts as handled even with no control selected, since no command handler exists for this
    // id.
    return TRUE;
  }
  if (nID == KT_ID_CUSTOMIZE_CHANGEIMAGE) {
    CKTControl* pButton = pRecord->pControl;
    // The id is looked up in the sheet's own image manager, which holds the palette's icons.
    CKTImageManagerIconSet* pSet = pButton ? m_pImageManager->FindIconSet(static_cast<UINT>(pButton->GetIconId()))
                                           : nullptr;
    // A palette icon is expected in exactly one width, so the first entry of the map is the whole
    // set.
    if (pSelected && pSet && pSet->GetIcons().GetCount() == 1 && m_pCommandBars) {
      POSITION pos = pSet->GetIcons().GetStartPosition();
      UINT nWidth = 0;
      CKTImageManagerIcon* pIcon = nullptr;
      pSet->GetIcons().GetNextAssoc(pos, nWidth, pIcon);
      if (pIcon) {
        // Palette ids belong to the sheet's manager and mean nothing in that of the bars. The
        // image is therefore added there, and the control gets the new id.
        const UINT nNewId = m_pCommandBars->GetImageManager()->AddCustomIcon(pIcon->GetNormalImage());
        pSelected->SetCustomIconId(static_cast<int>(nNewId));
        RelayoutSelected(pSelected);
      }
    }
    return TRUE;
  }
  // FALSE sends the button on to WM_COMMAND, which the sheet's message map hands to the handlers
  // below.
  if (nID >= KT_ID_CUSTOMIZE_RESET && nID <= KT_ID_CUSTOMIZE_BEGINGROUP) return FALSE;
  // A control of another menu: handed on to the site.
  EndPopupChain(pRecord->pControl);
  if (m_pSite && m_pSite->GetSafeHwnd()) {
    const HWND hWndSite = m_pSite->GetSafeHwnd();
    // The same order as in the menu button: notification first, then the command if the result is
    // 0 and the window still exists. TRUE is returned either way, as the command has already been
    // passed on.
    if (::SendMessage(hWndSite, WM_KT_CONTROLNOTIFY, wParam, lParam) == 0 && ::IsWindow(hWndSite))
      ::SendMessage(hWndSite, WM_COMMAND, wParam, 0);
  }
  return TRUE;
}

// ---- Commands

void CKTCustomizeSheet::RelayoutSelected(CKTControl* pControl) {
  // A changed caption, icon or style can change the control's size, so the commands call this
  // after each change. A control without a bar needs no layout.
  if (CKTCommandBar* pBar = pControl ? pControl->GetParent() : nullptr) pBar->OnRecalcLayout();
}

// The type test is a range, so it depends on the order of the control type constants. The control
// must also show an icon, its own or a custom one.
BOOL CKTCustomizeSheet::IsImageControl(CKTControl* pControl) {
  return pControl && pControl->GetType() >= ktControlButton && pControl->GetType() <= ktControlSplitButtonPopup &&
         pControl->GetIconId() > 0;
}

// Serves the whole range of style commands; an id that is neither the default style nor image and
// text selects text only.
void CKTCustomizeSheet::OnSetStyle(UINT nID) {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl) return;
  const int nStyle = nID == KT_ID_CUSTOMIZE_DEFAULTSTYLE   ? ktButtonAutomatic
                     : nID == KT_ID_CUSTOMIZE_IMAGEANDTEXT ? ktButtonIconAndCaption
                                                           : ktButtonCaption;
  pControl->SetCustomStyle(nStyle);
  RelayoutSelected(pControl);
}

void CKTCustomizeSheet::OnBeginGroup() {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl) return;
  pControl->SetBeginGroup(!pControl->GetBeginGroup());
  RelayoutSelected(pControl);
}

void CKTCustomizeSheet::OnResetControl() {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl) return;
  pControl->ResetCustomization();
  RelayoutSelected(pControl);
}

void CKTCustomizeSheet::OnDeleteControl() {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl || !m_pCommandBars) return;
  // Clearing the drag control and removing it from its collection can drop the last references, so
  // one is held here.
  CKTSelfReference hold(pControl);
  // The bar is read before the removal, because it is still needed for the layout afterwards.
  CKTCommandBar* pBar = pControl->GetParent();
  // The drag control is also the sheet's selection, so it is cleared first and no longer names a
  // control that is about to go.
  m_pCommandBars->SetDragControl(nullptr);
  if (CKTControls* pControls = pControl->GetControls()) pControls->Remove(pControl);
  if (pBar) pBar->OnRecalcLayout();
}

void CKTCustomizeSheet::OnResetImage() {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl) return;
  // Zero stands for no custom icon; OnUpdateResetImage tests for an id above it.
  pControl->SetCustomIconId(0);
  RelayoutSelected(pControl);
}

// The bitmap is finished before the clipboard is opened, so a failure while drawing leaves the old
// contents in place. Up to SetClipboardData the bitmap belongs to this method and is deleted on
// the early exits; after it the system owns it.
void CKTCustomizeSheet::OnCopyImage() {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl || !m_pCommandBars || pControl->GetIconId() <= 0) return;
  CKTImageManager* pImages = m_pCommandBars->GetImageManager();
  CKTImageManagerIcon* pIcon = pImages->GetImage(static_cast<UINT>(pControl->GetIconId()), kIconWidth);
  if (!pIcon) return;
  // A standalone copy: the manager may keep the image in a shared strip.
  CKTImageManagerIconImage image;
  image.CopyFrom(pIcon->GetNormalImage());
  const BOOL bAlpha = image.IsAlpha();
  HBITMAP hBitmap = nullptr;
  if (bAlpha) {
    hBitmap = CopyAlphaBitmap(image.GetBitmap());
  } else {
    const CSize sz = pIcon->GetExtent();
    CClientDC dcWindow(this);
    CDC dc;
    dc.CreateCompatibleDC(&dcWindow);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dcWindow, sz.cx, sz.cy);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    // CF_BITMAP has no mask, so transparent parts take the button face colour. OnPasteImage masks
    // out that same colour and so gets the transparency back.
    dc.FillSolidRect(0, 0, sz.cx, sz.cy, ::GetSysColor(COLOR_BTNFACE));
    if (image.GetIcon()) ::DrawIconEx(dc.GetSafeHdc(), 0, 0, image.GetIcon(), sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
    // The bitmap must leave the device context before it is used elsewhere, and Detach keeps the
    // CBitmap destructor from deleting it.
    dc.SelectObject(pOld);
    hBitmap = static_cast<HBITMAP>(bitmap.Detach());
  }
  if (!hBitmap) return;
  if (!::OpenClipboard(m_hWnd)) {
    ::DeleteObject(hBitmap);
    return;
  }
  // Emptying the clipboard also makes this window its owner, which has to happen before data is
  // placed.
  if (!::EmptyClipboard()) {
    ::CloseClipboard();
    ::DeleteObject(hBitmap);
    return;
  }
  ::SetClipboardData(CF_BITMAP, hBitmap);
  // The marker's single byte carries no data. Its presence tells OnPasteImage to read the bitmap
  // with its alpha channel.
  if (bAlpha)
    if (HGLOBAL hMarker = ::GlobalAlloc(GMEM_MOVEABLE, 1)) ::SetClipboardData(KTGetAlphaBitmapFormat(), hMarker);
  // The whole icon set, for another control of the toolkit.
  const UINT nOwnIcon = static_cast<UINT>(pControl->GetIconId());
  if (pImages->FindIconSet(nOwnIcon)) pImages->CopyIconToClipboard(nOwnIcon);
  ::CloseClipboard();
}

// Prefers the toolkit's own format, which holds a whole icon set, over a plain bitmap. If that
// format is present but cannot be read, the control stays as it is and the bitmap is not tried.
void CKTCustomizeSheet::OnPasteImage() {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl || !m_pCommandBars) return;
  COleDataObject data;
  if (!data.AttachClipboard()) return;
  CKTImageManager* pImages = m_pCommandBars->GetImageManager();
  if (data.IsDataAvailable(KTGetToolBarImageFormat())) {
    if (const UINT nId = pImages->PasteIconFromClipboard(&data)) {
      pControl->SetCustomIconId(static_cast<int>(nId));
      RelayoutSelected(pControl);
    }
    return;
  }
  if (!data.IsDataAvailable(CF_BITMAP) || !::OpenClipboard(m_hWnd)) return;
  // This handle stays the clipboard's property, so the code below works on copies and never
  // deletes it.
  HBITMAP hBitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
  CKTImageManagerIconImage image;
  if (hBitmap) {
    if (::IsClipboardFormatAvailable(KTGetAlphaBitmapFormat())) {
      if (HBITMAP hCopy = CopyAlphaBitmap(hBitmap)) image.SetAlphaBitmap(hCopy);
    } else {
      BITMAP bm{};
      ::GetObjectA(hBitmap, sizeof(bm), &bm);
      CImageList list;
      // The image list takes the size of the whole bitmap, so the bitmap becomes exactly one
      // image. If GetObject fails, the zeroed sizes skip this branch.
      if (bm.bmWidth > 0 && bm.bmHeight > 0 && list.Create(bm.bmWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1)) {
        CBitmap bitmap;
        bitmap.Attach(hBitmap);
        list.Add(&bitmap, ::GetSysColor(COLOR_BTNFACE));
        bitmap.Detach();  // the clipboard keeps its bitmap
        if (list.GetImageCount() == 1)
          if (HICON hIcon = list.ExtractIcon(0)) image.SetIcon(hIcon);
      }
    }
  }
  ::CloseClipboard();
  // Nothing usable was read, so the control keeps its icon.
  if (image.IsEmpty()) return;
  pControl->SetCustomIconId(static_cast<int>(pImages->AddCustomIcon(image)));
  RelayoutSelected(pControl);
}

INT_PTR CKTCustomizeSheet::RunImageEditor(CKTImageEditorDlg& dlg) { return dlg.DoModal(); }

void CKTCustomizeSheet::OnEditImage() {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl || !m_pCommandBars || pControl->GetIconId() <= 0) return;
  CKTImageManager* pImages = m_pCommandBars->GetImageManager();
  const CSize szIcon = pControl->GetIconSize();
  // The image is requested at the width the control draws it, so the editor works on the size the
  // user sees. If there is none, the editor starts with an empty image of that size.
  CKTImageManagerIcon* pIcon = pImages->GetImage(static_cast<UINT>(pControl->GetIconId()), szIcon.cx);
  CKTImageEditorDlg dlg(this, TRUE);
  if (pIcon)
    dlg.LoadFrom(&pIcon->GetNormalImage());
  else
    dlg.SetImageSize(szIcon.cx, szIcon.cy);
  if (RunImageEditor(dlg) != IDOK) return;
  CKTImageManagerIconImage image;
  dlg.SaveTo(&image);
  if (image.IsEmpty()) return;
  // A control that already has a custom icon has that image replaced and keeps its id. Otherwise
  // the result is added as a new custom icon, and the command's normal icon, which other controls
  // may share, stays untouched.
  CKTImageManagerIcon* pCustom = pControl->GetCustomIconId() > 0
                                     ? pImages->GetImage(static_cast<UINT>(pControl->GetCustomIconId()), szIcon.cx)
                                     : nullptr;
  if (pCustom)
    pCustom->SetNormalIcon(image);
  else
    pControl->SetCustomIconId(static_cast<int>(pImages->AddCustomIcon(image)));
  RelayoutSelected(pControl);
}

// ---- Command states

void CKTCustomizeSheet::OnUpdateStyle(CCmdUI* pCmdUI) {
  CKTControl* pControl = GetSelectedControl();
  const UINT nID = pCmdUI->m_nID;
  // Styles make sense only where there is an icon to show or hide. Otherwise they are disabled,
  // with the default one ticked.
  if (!IsImageControl(pControl)) {
    pCmdUI->Enable(FALSE);
    if (nID == KT_ID_CUSTOMIZE_DEFAULTSTYLE) pCmdUI->SetCheck(TRUE);
    else if (!pControl) pCmdUI->SetCheck(FALSE);
    return;
  }
  // The ticks mirror OnSetStyle, except that an icon-only button also counts as the default style.
  const int nStyle = pControl->GetStyle();
  pCmdUI->Enable(TRUE);
  if (nID == KT_ID_CUSTOMIZE_DEFAULTSTYLE)
    pCmdUI->SetCheck(nStyle == ktButtonAutomatic || nStyle == ktButtonIcon);
  else if (nID == KT_ID_CUSTOMIZE_IMAGEANDTEXT)
    pCmdUI->SetCheck(nStyle == ktButtonIconAndCaption);
  else
    pCmdUI->SetCheck(nStyle == ktButtonCaption);
}

void CKTCustomizeSheet::OnUpdateBeginGroup(CCmdUI* pCmdUI) {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl) {
    pCmdUI->SetCheck(FALSE);
    return;
  }
  pCmdUI->SetCheck(pControl->GetBeginGroup());
  // The first control on a bar has nothing before it to be separated from, so the command is
  // disabled at index 0.
  pCmdUI->Enable(pControl->GetIndex() != 0);
}

void CKTCustomizeSheet::OnUpdateReset(CCmdUI* pCmdUI) {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl) return;
  // Any one change is enough: a custom icon, a custom caption or a custom style, where -1 means
  // that none is set.
  pCmdUI->Enable(pControl->GetCustomIconId() > 0 || !pControl->GetCustomCaption().IsEmpty() ||
                 pControl->GetCustomStyle() != -1);
}

// The message map also uses this for the edit and change image commands, which need an existing
// icon just as copying does.
void CKTCustomizeSheet::OnUpdateCopyImage(CCmdUI* pCmdUI) {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl) return;
  pCmdUI->Enable(IsImageControl(pControl));
}

void CKTCustomizeSheet::OnUpdatePasteImage(CCmdUI* pCmdUI) {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl) return;
  // No icon is required here, unlike for copying, so a button without one can be given a picture.
  // OnCopyImage always places CF_BITMAP, so its result passes this test too.
  pCmdUI->Enable(pControl->GetType() >= ktControlButton && pControl->GetType() <= ktControlSplitButtonPopup &&
                 ::IsClipboardFormatAvailable(CF_BITMAP));
}

void CKTCustomizeSheet::OnUpdateResetImage(CCmdUI* pCmdUI) {
  CKTControl* pControl = GetSelectedControl();
  if (!pControl) return;
  pCmdUI->Enable(pControl->GetCustomIconId() > 0);
}

void CKTCustomizeSheet::OnUpdateName(CCmdUI* pCmdUI) {
  CKTControl* pControl = GetSelectedControl();
  CKTControlEdit* pEdit = DYNAMIC_DOWNCAST(CKTControlEdit, CKTControl::FromUI(pCmdUI));
  // Shows the selected control's caption, or nothing without a selection. This runs repeatedly
  // while the menu is open, so a focused box is skipped; otherwise the text being typed would be
  // overwritten.
  if (pEdit && !pEdit->IsFocused()) pEdit->SetEditText(pControl ? pControl->GetCaption() : CString());
  pCmdUI->Enable(TRUE);
}
