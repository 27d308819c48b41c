// The customise sheet and customise mode: the sheet's buttons, the hooks'
// filtering of clicks, moves, keys and activation, drags between bars and
// into nothing with the sheet open, and the right click's context menu.
#include <gtest/gtest.h>

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/customize_commands_page.h"
#include "toolkit/commandbars/customize_sheet_internal.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/drag_tracker.h"
#include "toolkit/commandbars/image_editor_dialog.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/tests/customize_fixture.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/resource_manager.h"

namespace cbtest {
namespace {

using CustomizeMode = CustomizeFixture;

// The checks inside the script run only while DoModal is on the stack, so the ran flag is needed:
// a sheet that never called its script would otherwise pass them all unnoticed. The lines after
// DoModal then check that closing undoes everything the mode set up, namely the mode flag, the
// tracker's window, the tracked bars and the sheet's own window.
TEST_F(CustomizeMode, TheSheetHasOnlyItsCloseButtonAndRunsCustomiseModeUntilClosed) {
  ScriptedSheet sheet(bars);
  bool ran = false;
  sheet.script = [&](ScriptedSheet* s) {
    ran = true;
    EXPECT_TRUE(bars->IsCustomizeMode());
    EXPECT_EQ(bars->GetDragTracker()->GetCustomizeWindow(), s);
    // Passes both when the OK button does not exist and when it exists but is hidden; the first
    // operand keeps IsWindowVisible from being called through a null pointer.
    EXPECT_FALSE(s->GetDlgItem(IDOK) && s->GetDlgItem(IDOK)->IsWindowVisible());
    EXPECT_EQ(s->GetDlgItem(kSheetApplyId), nullptr);
    CString caption;
    ASSERT_NE(s->GetDlgItem(IDCANCEL), nullptr);
    s->GetDlgItem(IDCANCEL)->GetWindowText(caption);
    EXPECT_EQ(caption, GetResourceManager()->LoadString(KT_IDS_CUSTOMIZE_CLOSE));
    // Only one customise mode at a time.
    CKTCustomizeSheet second(bars);
    // The refused sheet returns at once instead of starting a nested loop, and the next check
    // makes sure that its refusal did not switch off the mode of the first.
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_TRUE(bars->IsCustomizeMode());
    // BM_CLICK goes straight to the button's window procedure, so closing needs no cursor position
    // and no queued mouse input.
    s->GetDlgItem(IDCANCEL)->SendMessage(BM_CLICK);
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(bars->IsCustomizeMode());
  EXPECT_EQ(bars->GetDragTracker()->GetCustomizeWindow(), nullptr);
  EXPECT_FALSE(CKTCustomizeSheet::IsCustomizeModeRunning());
  EXPECT_EQ(bars->GetMouseManager()->GetTrackedBars().GetSize(), 0);
  EXPECT_EQ(sheet.m_hWnd, nullptr);
}

TEST_F(CustomizeMode, OnlyTheBarsTakeClicksWhileMovesStillReachEverything) {
  ScriptedSheet sheet(bars);
  sheet.script = [&](ScriptedSheet* s) {
    // Moves the sheet aside without changing its size, z-order or activation, so that it stays
    // clear of the points clicked below.
    s->SetWindowPos(nullptr, 720, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    wmtest::Pump();
    ClickAt(Centre(first, 1));
    EXPECT_EQ(bars->GetDragControl(), first->GetControl(1));  // the bar took it: a drag began
    ClickAt(ViewPoint());
    EXPECT_EQ(viewClicks, 0);
    // The count is taken after the clicks, so moves they caused are not mistaken for the injected
    // one. The new position differs from the clicked point by 3 and 2 pixels, which makes it a
    // real move.
    const int moves = viewMoves;
    platform::display::InjectMouseMove(ViewPoint().x + 3, ViewPoint().y + 2);
    wmtest::Pump();
    EXPECT_GT(viewMoves, moves);
  };
  sheet.DoModal();
  // The click on the bar selected a control but must not have run its command. Looking after
  // DoModal also catches a command that was only posted during the mode.
  EXPECT_TRUE(frame->m_commands.empty());
  ClickAt(ViewPoint());  // after the mode the view hears clicks again
  EXPECT_EQ(viewClicks, 1);
}

TEST_F(CustomizeMode, ActivatingTheFrameGivesTheFocusBackToTheSheet) {
  ScriptedSheet sheet(bars);
  sheet.script = [&](ScriptedSheet* s) {
    ::SetFocus(view);
    // The activation message is sent directly to the frame after the focus was put on the view.
    // The focus may land on the sheet or on one of its children, hence the descendant test rather
    // than a comparison with the sheet's handle.
    frame->SendMessage(WM_NCACTIVATE, TRUE, 0);
    wmtest::Pump();
    EXPECT_TRUE(CKTCustomizeSheet::IsWindowOrDescendant(::GetFocus(), s->m_hWnd));
  };
  sheet.DoModal();
}

TEST_F(CustomizeMode, KeysReachTheFrameOnlyAsTheKeyboardFilterAllows) {
  ScriptedSheet sheet(bars);
  // A top-level window with no parent, which is neither the frame nor the sheet; made the
  // foreground window below, it plays the part of the other program.
  HWND other = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 900, 600, 50, 50, nullptr, nullptr);
  sheet.script = [&](ScriptedSheet* s) {
    s->SetFocus();
    EXPECT_TRUE(s->FilterKeyboard(VK_DELETE, 0));  // the sheet has the focus
    // Another program in front: the keys are not the frame's.
    ::SetForegroundWindow(other);
    ::SetFocus(nullptr);
    // Same key and same arguments as before: the answer changes only because of the focus and the
    // foreground window, and changes back once the view holds the capture.
    EXPECT_FALSE(s->FilterKeyboard(VK_DELETE, 0));
    ::SetCapture(view);  // unless a window of ours holds the mouse
    EXPECT_TRUE(s->FilterKeyboard(VK_DELETE, 0));
    ::ReleaseCapture();
  };
  sheet.DoModal();
}

TEST_F(CustomizeMode, ControlsMoveBetweenBarsAndDraggedIntoNothingAreRemoved) {
  ScriptedSheet sheet(bars);
  sheet.script = [&](ScriptedSheet*) {
    // The id is read before the drag, since index 0 of the first bar names a different control
    // once this one has left. The target point is fixed beforehand for the same reason: the drop
    // changes the layout of the second bar.
    const UINT id = static_cast<UINT>(first->GetControl(0)->GetID());
    const int nFirst = first->GetControls()->GetCount(), nSecond = second->GetControls()->GetCount();
    const CPoint target = Centre(second, 1);
    // The points are the press, a 12 pixel step still near the source, the target, and one pixel
    // beyond it, so the target bar sees a move as well as the release.
    Drag({Centre(first, 0), Centre(first, 0) + CPoint(12, 0), target, target + CPoint(1, 0)});
    EXPECT_EQ(first->GetControls()->GetCount(), nFirst - 1);
    EXPECT_EQ(second->GetControls()->GetCount(), nSecond + 1);
    EXPECT_NE(second->GetControls()->FindControl(static_cast<int>(id)), nullptr);
    // Whatever now stands first in the second bar is dragged out, which need not be the control
    // dropped there before. Only the count is compared: nSecond + 1 after the first drag, less
    // one, is nSecond again.
    Drag({Centre(second, 0), Centre(second, 0) + CPoint(12, 0), ViewPoint(), ViewPoint() + CPoint(1, 0)});
    EXPECT_EQ(second->GetControls()->GetCount(), nSecond);
  };
  sheet.DoModal();
}

// The press, the moves and the release are queued at once: the release is
// taken over the frame's view, where only the capture's holder may have it.
TEST_F(CustomizeMode, TheSelectedComboBoxIsResizedByItsEdge) {
  CKTControl* combo = second->GetControls()->AddByType(ktControlComboBox, 41900);
  ASSERT_NE(combo, nullptr);
  // The new combo box needs a layout pass before its rectangle can be used for the press point.
  bars->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  ScriptedSheet sheet(bars);
  int widthBefore = 0, widthAfter = 0;
  sheet.script = [&](ScriptedSheet* s) {
    s->SetWindowPos(nullptr, 720, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    wmtest::Pump();
    // The combo box is selected first, because this test is about a press on the edge of the
    // control that is already selected.
    bars->SetDragControl(combo);
    CRect rc = combo->GetRect();
    // GetRect is in the bar's client coordinates, while Drag works with screen points.
    second->ClientToScreen(&rc);
    widthBefore = rc.Width();
    // The right side of a CRect is exclusive, so the last pixel of the control is at right - 1.
    const CPoint edge(rc.right - 1, rc.CenterPoint().y);
    Drag({edge, edge + CPoint(10, 0), edge + CPoint(20, 0)});
    widthAfter = combo->GetWidth();
  };
  sheet.DoModal();
  // The right edge goes where the mouse let go: 20 right of a press one in
  // from the edge.
  EXPECT_EQ(widthAfter, widthBefore + 19);
}

TEST_F(CustomizeMode, ARightClickSelectsTheControlAndOpensTheContextMenu) {
  ScriptedSheet sheet(bars);
  // The menu exists as soon as the sheet is constructed, before DoModal gives it a window. The
  // tests of the menu alone depend on this.
  ASSERT_NE(sheet.GetContextMenu(), nullptr);
  bool shown = false;
  sheet.onPopupShown = [&](ScriptedSheet* s) {
    // The window handle is tested first because the menu may have no window yet. The result is
    // stored before tracking is ended, as the popup is not expected to stay up after that.
    shown = s->GetContextMenu()->GetSafeHwnd() && s->GetContextMenu()->IsWindowVisible();
    GetThreadMouseManager()->SendTrackLost();
  };
  sheet.script = [&](ScriptedSheet*) {
    ClickAt(Centre(first, 2), true);
    EXPECT_EQ(bars->GetDragControl(), first->GetControl(2));
  };
  sheet.DoModal();
  EXPECT_TRUE(shown);
}

TEST_F(CustomizeMode, AMenuOpensExpandedWithTheSheetOpen) {
  // With full menus on, the rare item would show anyway and the test would prove nothing.
  bars->GetCommandBarsOptions()->AlwaysShowFullMenus = FALSE;
  CKTMenuBar* menuBar = bars->GetMenuBar();
  ASSERT_NE(menuBar, nullptr);
  CKTCommandBar* fileMenu = menuBar->GetControl(0)->GetCommandBar();
  ASSERT_NE(fileMenu, nullptr);
  // A hidden command never used: rarely used, hidden while the menu is
  // collapsed, as a collapsed menu left it.
  CKTControl* rare = fileMenu->GetControls()->GetAt(1);
  const UINT hidden[] = {static_cast<UINT>(rare->GetID())};
  bars->HideCommands(hidden, 1);
  rare->SetHideFlags(rare->GetHideFlags() | KT_HIDE_RARELY_USED);
  // Checks the starting point: only an item that is hidden now can show that the click expanded
  // the menu.
  ASSERT_FALSE(rare->IsVisible());
  ScriptedSheet sheet(bars);
  bool shown = false;
  sheet.script = [&](ScriptedSheet*) {
    // Drops popups recorded earlier, so that entry 0 is the one opened by the click below.
    frame->m_popupsShown.clear();
    ClickAt(Centre(menuBar, 0));
    // Read while the menu is still open; ending the tracking comes afterwards.
    shown = rare->IsVisible();
    GetThreadMouseManager()->SendTrackLost();
    wmtest::Pump();
  };
  sheet.DoModal();
  ASSERT_FALSE(frame->m_popupsShown.empty());
  EXPECT_EQ(frame->m_popupsShown[0], reinterpret_cast<LPARAM>(fileMenu));
  EXPECT_TRUE(shown);  // a rarely used item shows: the menu opened expanded
}

TEST_F(CustomizeMode, RightToLeftBarsMirrorTheSheetAndOpenTheMenuRightAligned) {
  // Set before the sheet is constructed, so that the sheet is built for right-to-left bars from
  // the start. It is set back after DoModal.
  bars->SetLayoutRTL(TRUE);
  ScriptedSheet sheet(bars);
  const CPoint at(500, 300);
  CRect rcMenu;
  sheet.onPopupShown = [&](ScriptedSheet* s) {
    s->GetContextMenu()->GetWindowRect(&rcMenu);
    GetThreadMouseManager()->SendTrackLost();
  };
  sheet.script = [&](ScriptedSheet* s) {
    EXPECT_TRUE(s->GetExStyle() & WS_EX_LAYOUTRTL);
    ASSERT_NE(s->GetNavigator(), nullptr);
    // The navigator is a window of its own, so its mirroring is checked separately from the
    // sheet's.
    EXPECT_TRUE(::GetWindowLongA(s->GetNavigator()->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    bars->SetDragControl(first->GetControl(0));
    s->TrackContextMenu(at.x, at.y);
  };
  sheet.DoModal();
  bars->SetLayoutRTL(FALSE);
  // The rectangle stays empty if the popup callback never ran, so this check also shows that the
  // menu was opened.
  EXPECT_FALSE(rcMenu.IsRectEmpty());
  // With at.x of 500 the two limits allow a right edge from 493 to 501: the menu ends at the given
  // point and extends to the left of it.
  EXPECT_LE(rcMenu.right, at.x + 1);
  EXPECT_GT(rcMenu.right, at.x - 8);
}

// ---- The context menu, without the mode's window

class ContextMenu : public CustomizeFixture {
 protected:
  // The selection is kept by the command bars and not by the sheet, so the handlers of a sheet
  // that was never shown can act on it. It also outlives a local sheet, which is why tests put it
  // back to null at their end.
  void Select(CKTControl* pControl) { bars->SetDragControl(pControl); }
};

TEST_F(ContextMenu, TheMenuHoldsTheResourcesItemsInOrderWithTheirGroups) {
  CKTCustomizeSheet sheet(bars);
  CKTControls* pControls = sheet.GetContextMenu()->GetControls();
  // The ids run on without a gap, so a position is the id less 9123: index 2 is 9125, the edit,
  // and index 7 is 9130, the popup. Other tests fetch items by these positions, and a reordered
  // menu would break them too.
  const int ids[] = {9123, 9124, 9125, 9126, 9127, 9128, 9129, 9130, 9131, 9132, 9133, 9134};
  ASSERT_EQ(pControls->GetCount(), 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(pControls->GetAt(i)->GetID(), ids[i]);
    EXPECT_EQ(pControls->GetAt(i)->GetBeginGroup(), ids[i] == 9126 || ids[i] == 9131 || ids[i] == 9134) << ids[i];
  }
  EXPECT_NE(DYNAMIC_DOWNCAST(CKTControlEdit, pControls->GetAt(2)), nullptr);
  EXPECT_NE(DYNAMIC_DOWNCAST(CKTControlPopup, pControls->GetAt(7)), nullptr);
}

TEST_F(ContextMenu, UpdateHandlersFollowTheSelectedControl) {
  CKTCustomizeSheet sheet(bars);
  CKTControl* plain = first->GetControl(0);
  CKTControl* second1 = first->GetControl(1);
  // A control without any icon: a menu of id 0, as the new-menu command.
  CKTControl* bare = first->GetControls()->AddByType(ktControlPopup, 0);
  // For both states 1 is on and 0 is off; -1 marks a state that the update is expected to leave
  // unset, as with the check mark of a plain command.
  struct Row {
    const char* what;
    CKTControl* control;
    UINT id;
    int enabled;
    int checked;
  } rows[] = {
      {"style 0 of an image control", plain, 9131, 1, 1},
      {"style 3 not set", plain, 9132, 1, 0},
      {"begin group at index 0", plain, 9134, 0, 0},
      {"begin group at index 1", second1, 9134, 1, 0},
      {"reset without customisation", plain, 9123, 0, -1},
      {"reset image without custom icon", plain, 9128, 0, -1},
      {"copy image", plain, 9126, 1, -1},
      {"no icon: style 0 checked, disabled", bare, 9131, 0, 1},
      {"no icon: style 1 disabled", bare, 9133, 0, -1},
      {"no icon: edit image disabled", bare, 9129, 0, -1},
      {"nothing selected: style 0", nullptr, 9131, 0, 1},
      {"nothing selected: style 3", nullptr, 9132, 0, 0},
      {"nothing selected: begin group", nullptr, 9134, -1, 0},
      {"nothing selected: reset", nullptr, 9123, -1, -1},
  };
  // Each row makes its own selection and its own probe, so no state carries over from one row to
  // the next.
  for (const Row& r : rows) {
    Select(r.control);
    ProbeCmdUI ui = Update(sheet, r.id);
    EXPECT_EQ(ui.enabled, r.enabled) << r.what;
    EXPECT_EQ(ui.checked, r.checked) << r.what;
  }
  Select(plain);
  // A custom style moves the check mark from 9131 to 9133, and by itself counts as a
  // customisation: 9123, disabled in the table for the same control, becomes enabled.
  plain->SetCustomStyle(ktButtonCaption);
  EXPECT_EQ(Update(sheet, 9133).checked, 1);
  EXPECT_EQ(Update(sheet, 9131).checked, 0);
  EXPECT_EQ(Update(sheet, 9123).enabled, 1);
  // An explicit icon style checks 9131 just as the untouched control did in the first row of the
  // table.
  plain->SetCustomStyle(ktButtonIcon);
  EXPECT_EQ(Update(sheet, 9131).checked, 1);
  // Paste needs a bitmap on the clipboard.
  ::OpenClipboard(nullptr);
  ::EmptyClipboard();
  ::CloseClipboard();
  // The plain control is still selected here, so the empty clipboard is what disables the item.
  EXPECT_EQ(Update(sheet, 9127).enabled, 0);
  Select(nullptr);
}

TEST_F(ContextMenu, APaletteOfThirtyIconsIsFiveButtonsWide) {
  // The two widths are 23 pixels apart: 121 is 5 * 23 + 6, and 98 is 4 * 23 + 6.
  EXPECT_EQ(ktcustomize::PaletteWidth(30), 121);
  EXPECT_EQ(ktcustomize::PaletteWidth(24), 98);
  CKTCustomizeSheet sheet(bars);
  CKTControlPopup* pPopup = DYNAMIC_DOWNCAST(CKTControlPopup, sheet.GetContextMenu()->GetControls()->GetAt(7));
  ASSERT_NE(pPopup, nullptr);
  CKTCommandBar* pPalette = pPopup->GetCommandBar();
  ASSERT_NE(pPalette, nullptr);
  // The handler is called directly, with the palette's bar passed as the LPARAM. It fills the bar
  // with one control for each palette image and limits its width to suit that number.
  sheet.OnInitImagePalette(0, reinterpret_cast<LPARAM>(pPalette));
  const int nIcons = static_cast<int>(sheet.GetPaletteImages()->m_mapImages.GetCount());
  EXPECT_GT(nIcons, 0);
  EXPECT_EQ(pPalette->GetControls()->GetCount(), nIcons);
  EXPECT_EQ(pPalette->GetWidthLimit(), ktcustomize::PaletteWidth(nIcons));
  EXPECT_EQ(pPalette->GetControls()->GetAt(0)->GetOwnIconId(), 1);
  sheet.OnInitImagePalette(0, reinterpret_cast<LPARAM>(pPalette));  // only once
  EXPECT_EQ(pPalette->GetControls()->GetCount(), nIcons);
  // Choosing one gives the selected control a custom icon of it.
  Select(first->GetControl(1));
  // A hand-made record stands in for the notification of a palette button being executed; the zero
  // initialisation leaves the remaining fields empty. The handler has to return nonzero for it and
  // change the selected control, not the palette's button.
  NMKTCONTROL record{};
  record.hdr.code = KT_CONTROL_NOTIFY_EXECUTE;
  record.pControl = pPalette->GetControls()->GetAt(2);
  EXPECT_TRUE(sheet.OnControlNotify(9130, reinterpret_cast<LPARAM>(&record)));
  EXPECT_NE(first->GetControl(1)->GetCustomIconId(), 0);
  Select(nullptr);
}

// Draws the icon over a background of the given colour and returns one pixel. Where the icon is
// transparent the result is clrBack itself, which lets callers test transparency by passing a
// colour that the icon is unlikely to contain. An id without a 16 pixel image gives CLR_INVALID.
COLORREF IconPixel(CKTImageManager* pImages, UINT nId, int x, int y, COLORREF clrBack) {
  CKTImageManagerIcon* pIcon = pImages->GetImage(nId, 16);
  if (!pIcon) return CLR_INVALID;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  LPBYTE pBits = nullptr;
  bitmap.Attach(CreateBitmap32(nullptr, 16, 16, &pBits));
  CBitmap* pOld = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 16, 16, clrBack);
  pIcon->DrawAt(&dc, CPoint(0, 0));
  const COLORREF clr = dc.GetPixel(x, y);
  // The bitmap has to leave the DC before both are destroyed, since GDI does not delete a bitmap
  // that is still selected.
  dc.SelectObject(pOld);
  return clr;
}

TEST_F(ContextMenu, CopyAndPasteGiveAnotherControlTheSameImageAndResetImageUndoesIt) {
  CKTCustomizeSheet sheet(bars);
  CKTImageManager* pImages = bars->GetImageManager();
  CKTControl* source = first->GetControl(0);
  CKTControl* target = second->GetControl(0);
  // Remembered because a paste makes GetIconId return the custom icon; the reset has to bring this
  // id back.
  const int nOldIcon = target->GetIconId();
  Select(source);
  sheet.OnCopyImage();
  Select(target);
  EXPECT_EQ(Update(sheet, 9127).enabled, 1);
  sheet.OnPasteImage();
  ASSERT_NE(target->GetCustomIconId(), 0);
  // Two opposite corners and the middle are compared over the same background, so transparent
  // pixels must match as well as painted ones.
  for (CPoint pt : {CPoint(0, 0), CPoint(8, 8), CPoint(15, 15)})
    EXPECT_EQ(IconPixel(pImages, static_cast<UINT>(target->GetIconId()), pt.x, pt.y, RGB(1, 2, 3)),
              IconPixel(pImages, static_cast<UINT>(source->GetIconId()), pt.x, pt.y, RGB(1, 2, 3)));
  EXPECT_EQ(Update(sheet, 9128).enabled, 1);
  sheet.OnResetImage();
  EXPECT_EQ(target->GetCustomIconId(), 0);
  EXPECT_EQ(target->GetIconId(), nOldIcon);
  Select(nullptr);
}

// A sheet whose image editor answers at once, without showing.
class EditingSheet : public CKTCustomizeSheet {
 public:
  using CKTCustomizeSheet::CKTCustomizeSheet;
  INT_PTR answer = IDOK;
  CSize loadedSize{0, 0};

 protected:
  // Takes the place of running the dialog. The size is read from the dialog as OnEditImage
  // prepared it, so the test can check which image was loaded, and the return value decides
  // whether the edit is applied.
  INT_PTR RunImageEditor(CKTImageEditorDlg& dlg) override {
    loadedSize = dlg.GetImageSize();
    return answer;
  }
};

TEST_F(ContextMenu, EditImageMakesACustomIconOnceAndThenReplacesItsImage) {
  EditingSheet sheet(bars);
  CKTControl* target = first->GetControl(0);
  Select(target);
  // Cancelling is tried first, while the control has no custom icon, so that any icon made by
  // mistake would show as a nonzero id.
  sheet.answer = IDCANCEL;
  sheet.OnEditImage();
  EXPECT_EQ(target->GetCustomIconId(), 0);  // cancelled: nothing
  sheet.answer = IDOK;
  sheet.OnEditImage();
  EXPECT_EQ(sheet.loadedSize, CSize(16, 16));
  // The first accepted edit creates the icon; its id is kept to show that the second edit reuses
  // it instead of adding another.
  const int nCustom = target->GetCustomIconId();
  EXPECT_NE(nCustom, 0);
  sheet.OnEditImage();
  EXPECT_EQ(target->GetCustomIconId(), nCustom);  // the same icon, a new image
  Select(nullptr);
}

TEST_F(ContextMenu, APlainBitmapPastesWithTheButtonFaceTransparent) {
  CKTCustomizeSheet sheet(bars);
  // A 16 x 16 bitmap of button face with one red pixel, as another window
  // of this process would put it on the clipboard.
  CClientDC dcScreen(nullptr);
  CBitmap bitmap;
  // Made from the screen DC on purpose: a bitmap compatible with a fresh memory DC would be
  // monochrome and would lose the red pixel.
  bitmap.CreateCompatibleBitmap(&dcScreen, 16, 16);
  {
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 16, 16, ::GetSysColor(COLOR_BTNFACE));
    dc.SetPixel(5, 5, RGB(255, 0, 0));
    // Taken out of the DC so that the handle is free to be handed to the clipboard below.
    dc.SelectObject(pOld);
  }
  // The clipboard owns the bitmap once SetClipboardData has succeeded, so Detach keeps the CBitmap
  // from deleting it. Emptying first removes what was there before, such as an image copied by
  // another test.
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::SetClipboardData(CF_BITMAP, bitmap.Detach());
  ::CloseClipboard();
  CKTControl* target = first->GetControl(2);
  Select(target);
  sheet.OnPasteImage();
  ASSERT_NE(target->GetCustomIconId(), 0);
  const UINT nId = static_cast<UINT>(target->GetIconId());
  // The red pixel survives, while the pixel at 1, 1, which held the button face colour, lets the
  // background through.
  EXPECT_EQ(IconPixel(bars->GetImageManager(), nId, 5, 5, RGB(1, 2, 3)), RGB(255, 0, 0));
  EXPECT_EQ(IconPixel(bars->GetImageManager(), nId, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
  Select(nullptr);
}

TEST_F(ContextMenu, ACaptionTypedInTheMenuAppliesWhenTheUserMovesAway) {
  // The menu tells the sheet's window: run inside customise mode.
  ScriptedSheet sheet(bars);
  CKTControl* target = first->GetControl(1);
  sheet.script = [&](ScriptedSheet* s) {
    Select(target);
    // The cast is to the sheet's own edit class, and a failure here would mean that index 2 holds
    // some other control.
    auto* pEdit = dynamic_cast<CKTCustomizeSheet::CCustomizeEdit*>(s->GetContextMenu()->GetControls()->GetAt(2));
    ASSERT_NE(pEdit, nullptr);
    pEdit->SetEditText("新名称");
    pEdit->SetSelected(ktSelectedHot);
    // Going from hot to none is how the test moves away from the item. Without the focus it must
    // leave the caption alone; the same step is repeated below with the focus set, and then the
    // text is applied.
    pEdit->SetSelected(ktSelectedNone);  // not focused: nothing applies
    EXPECT_TRUE(target->GetCustomCaption().IsEmpty());
    pEdit->SetSelected(ktSelectedHot);
    pEdit->SetFocused(TRUE);
    pEdit->SetSelected(ktSelectedNone);
    EXPECT_EQ(target->GetCustomCaption(), CString("新名称"));
    EXPECT_EQ(target->GetCaption(), CString("新名称"));
    // A custom caption alone is enough to enable the reset, and the reset clears it again.
    EXPECT_EQ(Update(*s, 9123).enabled, 1);
    s->OnResetControl();
    EXPECT_TRUE(target->GetCustomCaption().IsEmpty());
  };
  sheet.DoModal();
}

TEST_F(ContextMenu, DeleteStylesAndBeginGroupChangeTheControlAndRelayoutItsBar) {
  CKTCustomizeSheet sheet(bars);
  CKTControl* target = first->GetControl(1);
  Select(target);
  sheet.OnSetStyle(KT_ID_CUSTOMIZE_IMAGEANDTEXT);
  EXPECT_EQ(target->GetCustomStyle(), ktButtonIconAndCaption);
  // The second style replaces the first; the two do not combine.
  sheet.OnSetStyle(KT_ID_CUSTOMIZE_TEXTONLY);
  EXPECT_EQ(target->GetCustomStyle(), ktButtonCaption);
  sheet.OnBeginGroup();
  EXPECT_TRUE(target->GetBeginGroup());
  const int nCount = first->GetControls()->GetCount();
  // The extra reference keeps the control alive after its bar lets go of it, so that GetParent can
  // still be called. It must be given back afterwards or the control would leak.
  target->InternalAddRef();
  sheet.OnDeleteControl();
  EXPECT_EQ(first->GetControls()->GetCount(), nCount - 1);
  EXPECT_EQ(target->GetParent(), nullptr);
  target->InternalRelease();
  // Deleting also clears the selection, so the bars do not keep pointing to a removed control, and
  // the second delete finds nothing to act on.
  EXPECT_EQ(bars->GetDragControl(), nullptr);
  sheet.OnDeleteControl();  // nothing selected: nothing happens
  EXPECT_EQ(first->GetControls()->GetCount(), nCount - 1);
}

}  // namespace
}  // namespace cbtest

namespace cbtest {
namespace {

// ---- On the screen

// Dark pixels of a screen rectangle.
int DarkPixels(const CRect& rc) {
  // Reads the screen as it was last composed, so a caller has to compose it after painting or it
  // counts old pixels.
  auto screen = platform::ScreenSurface();
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF clr = screen->ToColor(screen->Get(x, y));
      // All three channels must be below 80: RGB(79, 79, 79) counts as dark, a strong blue such as
      // RGB(0, 0, 200) does not.
      if (GetRValue(clr) < 80 && GetGValue(clr) < 80 && GetBValue(clr) < 80) ++n;
    }
  return n;
}

using CustomizeScreen = CustomizeFixture;

TEST_F(CustomizeScreen, TheSelectedControlIsFramedAndTheMenuChecksTheDefaultStyle) {
  ScriptedSheet sheet(bars);
  bool looked = false;
  sheet.onPopupShown = [&](ScriptedSheet* s) {
    looked = true;
    // The order matters: pending paints are handled first, then the whole screen is invalidated
    // and composed, and only then are pixels read.
    wmtest::Pump();
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    platform::SaveScreenForInspection("customize_context_menu.png");
    // The selected control: a dark frame on its edges, none inside.
    const CRect rc = ControlScreenRect(first, 0);
    // The strip is one pixel high, and two of its pixels may be lighter: a control 23 wide needs
    // at least 21 dark ones. The left edge is tested in the same way.
    EXPECT_GE(DarkPixels(CRect(rc.left, rc.top, rc.right, rc.top + 1)), rc.Width() - 2);
    EXPECT_GE(DarkPixels(CRect(rc.left, rc.top, rc.left + 1, rc.bottom)), rc.Height() - 2);
    // The menu: a check mark beside the default style, none beside the
    // other two styles.
    CKTPopupBar* menu = s->GetContextMenu();
    // The area is a square at the left end of the row, as wide as the row is high, so the item's
    // text to the right of it is not meant to count.
    auto checkArea = [&](int nIndex) {
      CRect rcRow = menu->GetControls()->GetAt(nIndex)->GetRect();
      menu->ClientToScreen(&rcRow);
      return CRect(rcRow.left, rcRow.top, rcRow.left + rcRow.Height(), rcRow.bottom);
    };
    EXPECT_GT(DarkPixels(checkArea(8)), 5);  // 9131
    EXPECT_EQ(DarkPixels(checkArea(9)), 0);  // 9132
    EXPECT_EQ(DarkPixels(checkArea(10)), 0); // 9133
    GetThreadMouseManager()->SendTrackLost();
  };
  sheet.script = [&](ScriptedSheet* s) {
    s->SetWindowPos(nullptr, 720, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Selects the control without a click, so the frame is tested independently of the mouse
    // handling.
    bars->SetDragControl(first->GetControl(0));
    const CRect rc = ControlScreenRect(first, 0);
    // The menu opens 2 pixels below the control, so it does not cover the frame whose pixels are
    // counted.
    s->TrackContextMenu(rc.left, rc.bottom + 2);
  };
  sheet.DoModal();
  EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace cbtest

namespace cbtest {
namespace {

TEST_F(CustomizeMode, WithoutAParentWindowTheModeRunsWithoutHooks) {
  // Command bars of no site: the sheet has no parent.
  auto* loose = DYNAMIC_DOWNCAST(CKTCommandBars, RUNTIME_CLASS(CKTCommandBars)->CreateObject());
  ASSERT_NE(loose, nullptr);
  ScriptedSheet sheet(loose);
  bool ran = false;
  sheet.script = [&](ScriptedSheet*) {
    ran = true;
    // The hook state exists while the mode runs even though no hook was installed, so code using
    // it must expect null handles. Once the mode has ended the state itself is gone, as checked
    // after DoModal.
    ktcustomize::CustomizeHookState* state = ktcustomize::CurrentHookState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->hMouse, nullptr);
    EXPECT_EQ(state->hKeyboard, nullptr);
    EXPECT_EQ(state->hCallWndProc, nullptr);
    EXPECT_TRUE(loose->IsCustomizeMode());
  };
  sheet.DoModal();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(loose->IsCustomizeMode());
  EXPECT_EQ(ktcustomize::CurrentHookState(), nullptr);
  // These bars belong to no frame, so the test itself gives back the reference that came with
  // creating them.
  loose->InternalRelease();
}

}  // namespace
}  // namespace cbtest
