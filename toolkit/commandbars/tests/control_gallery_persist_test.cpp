// The gallery's saved keys, copies and clones; the combo box whose drop-down
// is a gallery; and a gallery's end while it animates or tracks: removed
// from its bar, moved to another, its bar destroyed, its bar destroyed in
// the middle of a thumb drag.
#include <gtest/gtest.h>

#include "platform/user/display_port.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/tests/gallery_fixture.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/foundation/prop_exchange_xml.h"
#include "toolkit/foundation/serial_classes.h"

namespace cbtest {
namespace {

using platform::display::MouseButton;

// Ids of their own for the combo box and for the request to remove the bar, so that neither is
// mistaken for the gallery's command.
constexpr UINT kComboCommand = kFirstCommand + 3;
constexpr UINT kRemoveBarCommand = kFirstCommand + 4;

// Adds COM to the gallery fixture, since the XML store needs it. It is started after the base is
// set up and ended before the base is taken down.
class GalleryPersist : public GalleryFixture {
 protected:
  void SetUp() override {
    GalleryFixture::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));  // the XML store's document
  }
  void TearDown() override {
    CoUninitialize();
    GalleryFixture::TearDown();
  }
};

// ---- Saved keys, copies

TEST_F(GalleryPersist, ShowBordersOffRoundTripsAndAMissingKeyLoadsBordersOn) {
  // Borders, labels and margin all differ from what a missing key loads (TRUE, TRUE and zeros), so
  // a value that wasn't saved can't pass for one that was.
  CKTControlGallery source;
  source.SetShowBorders(FALSE);
  source.ShowLabels(FALSE);
  source.SetMargin(1, 2, 3, 4);
  // The first argument is the direction: FALSE stores, and TRUE further down loads.
  CKTPropExchangeXMLNode store(FALSE, nullptr, "Controls");
  CKTPropExchange* pSection = store.GetSection("Gallery");
  source.DoPropExchange(pSection);
  // GetSection hands over a reference, which is released once the section has been used.
  pSection->InternalRelease();
  // A button's keys alone: no gallery key at all.
  CKTControlButton button;
  pSection = store.GetSection("Button");
  button.DoPropExchange(pSection);
  pSection->InternalRelease();
  // Taken after both sections are written, so one text serves both rows.
  const CString strXML = store.GetXML();

  struct Row {
    const char* section;
    BOOL borders, labels;
    CRect margin;
  } rows[] = {{"Gallery", FALSE, FALSE, CRect(1, 2, 3, 4)}, {"Button", TRUE, TRUE, CRect(0, 0, 0, 0)}};
  // Each row parses the text into a store of its own and loads a new gallery, so nothing carries
  // over from the row before.
  for (const Row& r : rows) {
    CKTPropExchangeXMLNode load(TRUE, nullptr, "Controls");
    ASSERT_TRUE(load.LoadFromText(static_cast<LPCSTR>(strXML))) << static_cast<LPCSTR>(strXML);
    CKTPropExchange* pLoad = load.GetSection(r.section);
    CKTControlGallery loaded;
    // The constructor and the loader have different defaults: a new gallery has no borders, but
    // loading from a section without the key turns them on. The Button row depends on that
    // difference.
    EXPECT_FALSE(loaded.IsShowBorders());  // a new gallery has none
    loaded.DoPropExchange(pLoad);
    pLoad->InternalRelease();
    EXPECT_EQ(loaded.IsShowBorders(), r.borders) << r.section;
    EXPECT_EQ(loaded.IsShowLabels(), r.labels) << r.section;
    EXPECT_EQ(loaded.GetMargin(), r.margin) << r.section;
  }
}

TEST_F(GalleryPersist, ResizableIsKeptFromSchema24) {
  ASSERT_NE(MakeItems(4), nullptr);
  // The schema just before the change and the first one with it: 23 loses the setting, 24 keeps
  // it.
  for (UINT nSchema : {23u, 24u}) {
    CKTControlGallery source;
    source.SetResizable(TRUE, TRUE);
    CMemFile file;
    {
      // The inner block matters: closing the archive flushes its buffer into the file, which has
      // to happen before the file is rewound and read.
      CArchive ar(&file, CArchive::store);
      CKTPropExchangeArchive px(ar);
      px.m_nSchema = nSchema;
      source.DoPropExchange(&px);
    }
    file.SeekToBegin();
    CKTControlGallery* loaded = static_cast<CKTControlGallery*>(
        toolBar->GetControls()->AddControl(new CKTControlGallery, kGalleryCommand));
    {
      CArchive ar(&file, CArchive::load);
      CKTPropExchangeArchive px(ar);
      // The reader must be set to the schema the data was written with, because the schema decides
      // whether the resizable value is in the stream.
      px.m_nSchema = nSchema;
      loaded->DoPropExchange(&px);
    }
    // 3 is both directions resizable, as set in the source; 0 is what remains when the value isn't
    // stored.
    EXPECT_EQ(loaded->GetResizable(), nSchema >= 24 ? 3 : 0) << nSchema;
    // Takes the control out again, so the next schema starts with the bar as it was.
    toolBar->GetControls()->Remove(loaded);
  }
}

TEST_F(GalleryPersist, CopyAndCloneTakeTheGallerysSettings) {
  // The settings are changed before cloning so that the clone can be told from a newly made
  // gallery, which for example has no borders.
  CKTControlGallery source;
  source.SetCaption("图库");
  source.SetShowBorders(TRUE);
  source.ShowLabels(FALSE);
  source.SetShowScrollBar(FALSE);
  source.SetMargin(2, 2, 2, 2);
  source.SetResizable(TRUE, FALSE);
  CKTControl* pClone = source.Clone(FALSE);
  ASSERT_NE(pClone, nullptr);
  ASSERT_EQ(pClone->GetRuntimeClass(), RUNTIME_CLASS(CKTControlGallery));
  auto* g = static_cast<CKTControlGallery*>(pClone);
  EXPECT_EQ(g->GetCaption(), CString("图库"));
  EXPECT_TRUE(g->IsShowBorders());
  EXPECT_FALSE(g->IsShowLabels());
  EXPECT_FALSE(g->IsShowScrollBar());
  EXPECT_EQ(g->GetMargin(), CRect(2, 2, 2, 2));
  EXPECT_EQ(g->GetType(), ktControlGallery);
  // Copying from another kind takes only the base.
  CKTControlButton button;
  button.SetCaption("按钮");
  // A button has no gallery settings to give, so the clone's borders must stay on and not fall
  // back to a default.
  g->Copy(&button);
  EXPECT_TRUE(g->IsShowBorders());
  // Clone returned a reference that belongs to the test.
  pClone->InternalRelease();
  // Saved bars re-create both classes by name.
  for (CRuntimeClass* pClass : {RUNTIME_CLASS(CKTControlGallery), RUNTIME_CLASS(CKTControlComboBoxGalleryPopupBar)})
    EXPECT_EQ(KTGetSerialClass(KTFindSerialClassSlot(pClass->m_lpszClassName)), pClass) << pClass->m_lpszClassName;
}

// ---- The combo box's gallery drop-down

class GalleryCombo : public GalleryFixture {
 protected:
  void SetUp() override {
    GalleryFixture::SetUp();
    // Starts with an empty item list, filled by caption so that the combo box's text can be
    // matched against it.
    ASSERT_NE(MakeItems(0), nullptr);
    for (const char* c : {"婚纱", "写真", "儿童"}) items->AddItem(c);
    combo = static_cast<CKTControlComboBox*>(toolBar->GetControls()->AddByType(ktControlComboBox, kComboCommand));
    ASSERT_NE(combo, nullptr);
    combo->SetDropDownListStyle(TRUE);
    popup = CKTControlComboBoxGalleryPopupBar::CreateComboBoxGalleryPopupBar(bars);
    gallery = static_cast<CKTControlGallery*>(popup->GetControls()->AddByType(ktControlGallery, kGalleryCommand));
    ASSERT_NE(gallery, nullptr);
    combo->SetCommandBar(popup);
    // The combo box was given the popup just before, so the test's own reference can go; the popup
    // pointer stays usable as long as the combo box lives.
    popup->InternalRelease();
    Relayout();
    frame->log.clear();
  }
  // Keeps the combo box's codes and drops the gallery's, which start at 0x1000. Executed commands
  // are negative and pass the filter too, which doesn't disturb a search for a CBN_ code.
  std::vector<int> ComboCodes() const {
    std::vector<int> codes;
    for (int c : frame->log)
      if (c < 0x1000) codes.push_back(c);
    return codes;
  }

  CKTControlComboBox* combo = nullptr;
  CKTControlComboBoxGalleryPopupBar* popup = nullptr;  // the combo holds it
  CKTControlGallery* gallery = nullptr;
};

TEST_F(GalleryCombo, OpeningSelectsTheMatchingItemAndClosingTellsTheSite) {
  // The text is set before opening, because opening is what looks for the matching item: the
  // second caption, so index 1.
  combo->SetEditText("写真");
  ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), FALSE));
  wmtest::Pump();
  EXPECT_EQ(gallery->GetSelectedItem(), 1);
  EXPECT_EQ(combo->GetCurSel(), 1);
  // This is the index of the gallery among the popup's controls, not that of the selected item.
  EXPECT_EQ(popup->GetSelectedIndex(), gallery->GetIndex());
  // The list slots come from the gallery.
  CString text;
  popup->GetText(2, text);
  EXPECT_EQ(text, CString("儿童"));
  // There are only three items. The string still holds the last caption, so the call has to clear
  // it.
  popup->GetText(7, text);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(popup->FindString(-1, "儿"), 2);
  // The gallery does its own scrolling, so the list's top index isn't supported and the answer is
  // -1.
  EXPECT_EQ(popup->SetTopIndex(3), -1);
  toolBar->SetPopupControl(-1, FALSE);
  wmtest::Pump();
  const std::vector<int> codes = ComboCodes();
  auto dropDown = std::find(codes.begin(), codes.end(), CBN_DROPDOWN);
  auto closeUp = std::find(codes.begin(), codes.end(), CBN_CLOSEUP);
  // Both codes must have been found before their positions can be compared.
  ASSERT_NE(dropDown, codes.end());
  ASSERT_NE(closeUp, codes.end());
  EXPECT_LT(dropDown - codes.begin(), closeUp - codes.begin());
}

TEST_F(GalleryCombo, EnterAndAClickExecuteThroughTheComboAndEscapeIsLeftToAFocusedCombo) {
  ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), TRUE));
  wmtest::Pump();
  gallery->SetSelectedItem(2);
  frame->log.clear();
  // Enter is used up here, unlike in a gallery on a tool bar, where the key is left to the bar.
  // The command logged is the combo box's and never the gallery's own.
  EXPECT_EQ(popup->OnKeyboardHookKeyDown(VK_RETURN, 0), 1);
  wmtest::Pump();
  EXPECT_NE(std::find(frame->log.begin(), frame->log.end(), -static_cast<int>(kComboCommand)), frame->log.end());
  EXPECT_EQ(std::find(frame->log.begin(), frame->log.end(), -static_cast<int>(kGalleryCommand)), frame->log.end());

  // A click on an item: the combo takes it and executes.
  ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), FALSE));
  wmtest::Pump();
  ASSERT_NE(popup->GetSafeHwnd(), nullptr);
  // Only the button's release is sent, with no move before it, so the item under the point is
  // selected by hand first.
  gallery->SetSelectedItem(0);
  frame->log.clear();
  const CPoint pt = ItemCentre(gallery, 0);
  popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  wmtest::Pump();
  EXPECT_EQ(combo->GetEditText(), CString("婚纱"));
  const std::vector<int> codes = ComboCodes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());
  EXPECT_NE(std::find(frame->log.begin(), frame->log.end(), -static_cast<int>(kComboCommand)), frame->log.end());

  // Escape and Tab while the combo has the focus.
  ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), FALSE));
  wmtest::Pump();
  combo->SetFocused(TRUE);
  ASSERT_TRUE(combo->IsFocused());
  // With the focus in the combo box both keys are answered with 0, which leaves them to it.
  EXPECT_EQ(popup->OnKeyboardHookKeyDown(VK_ESCAPE, 0), 0);
  EXPECT_EQ(popup->OnKeyboardHookKeyDown(VK_TAB, 0), 0);
  combo->SetFocused(FALSE);
  toolBar->SetPopupControl(-1, FALSE);
  wmtest::Pump();
}

// ---- The end of a gallery that animates or tracks

// A gallery that tells the test of each scroll its tracking loop sends.
class DragProbe : public CKTControlGallery {
 public:
  std::function<void()> onTrackedScroll;
  std::function<void()> onEndScroll;
  // The tracking callback runs before the base class scrolls, the end callback after it, so the
  // latter sees the state the scroll leaves behind, such as an animation still under way.
  void DoScroll(int nCommand, int nPos) override {
    if (GetTracking() && onTrackedScroll) onTrackedScroll();
    CKTControlGallery::DoScroll(nCommand, nPos);
    if (nCommand == SB_ENDSCROLL && onEndScroll) onEndScroll();
  }
};

// Fifty items in five columns make 200 pixels of content with 40 in view, so 160 is the furthest
// scroll position.
class GalleryLifetime : public GalleryFixture {
 protected:
  void SetUp() override {
    GalleryFixture::SetUp();
    ASSERT_NE(MakeItems(50), nullptr);  // 10 rows: 200 high
    gallery = AddGallery(100 + ::GetSystemMetrics(SM_CXVSCROLL), 40);
    ASSERT_NE(gallery, nullptr);
  }
  CKTControlGallery* gallery = nullptr;
};

TEST_F(GalleryLifetime, ARemovedGalleryStopsAnimatingAndGetsNoTick) {
  // The extra reference keeps the gallery alive after Remove, so that its state can still be read.
  gallery->InternalAddRef();
  gallery->AnimateScrollTo(160);
  ASSERT_TRUE(gallery->IsAnimating());
  const int nAt = gallery->GetScrollPos();
  toolBar->GetControls()->Remove(gallery);
  EXPECT_FALSE(gallery->IsAnimating());
  // Three waits of 40 ms give a tick left behind the time to fire; the position must not move.
  for (int i = 0; i < 3; ++i) Wait(40);
  EXPECT_EQ(gallery->GetScrollPos(), nAt);
  gallery->InternalRelease();

  // One that goes entirely while it animates: the bar's ticks find nothing.
  CKTControlGallery* other = AddGallery(120, 40);
  ASSERT_NE(other, nullptr);
  other->AnimateScrollTo(160);
  // No extra reference this time: the pointer must not be used after this call, and the waits pass
  // if no tick reaches the gallery that has gone.
  toolBar->GetControls()->Remove(other);
  for (int i = 0; i < 3; ++i) Wait(40);
}

TEST_F(GalleryLifetime, MovingToAnotherBarOrDestroyingTheBarStopsTheAnimation) {
  CKTToolBar* second = bars->Add("第二", 0xE862);
  ASSERT_NE(second, nullptr);
  CKTControlGallery* moved = AddGallery(120, 40, second);
  ASSERT_NE(moved, nullptr);
  moved->AnimateScrollTo(100);
  // Without a running animation the check after the move would prove nothing.
  ASSERT_TRUE(moved->IsAnimating());
  moved->SetParent(toolBar);
  EXPECT_FALSE(moved->IsAnimating());
  // Put back under the second bar, so that removing that bar is what ends the next animation.
  moved->SetParent(second);

  moved->InternalAddRef();
  moved->AnimateScrollTo(0);
  ASSERT_TRUE(moved->IsAnimating());
  // The extra reference taken above lets the gallery outlive its bar and be asked whether it still
  // animates.
  bars->Remove(second);
  wmtest::Pump();
  EXPECT_FALSE(moved->IsAnimating());
  for (int i = 0; i < 3; ++i) Wait(40);
  moved->InternalRelease();
}

TEST_F(GalleryLifetime, ABarDestroyedDuringAThumbDragEndsTheLoopCleanly) {
  toolBar->GetControls()->Remove(gallery);
  auto* probe = new DragProbe;
  toolBar->GetControls()->AddControl(probe, kGalleryCommand);
  probe->SetWidth(120);
  probe->SetHeight(120);  // room for the thumb to move
  Relayout();
  const SCROLLBARPOSINFO& spi = probe->GetGeometry();
  // The scroll bar is vertical, so the cross range gives x and the thumb range gives y: the point
  // is the middle of the thumb.
  CPoint pt((spi.nCrossStart + spi.nCrossEnd) / 2, (spi.nThumbStart + spi.nThumbEnd) / 2);
  toolBar->ClientToScreen(&pt);
  MoveOver(toolBar, probe->GetRect().TopLeft() + CPoint(2, 2));
  {
    CPoint c = pt;
    toolBar->ScreenToClient(&c);
    // A press beside the thumb would start no drag and leave the test without its subject, so the
    // hit is checked first.
    ASSERT_EQ(probe->HitTestScrollBar(c.x, c.y), ktScrollPartThumb);
  }
  BOOL bRemovedWhileTracking = FALSE;
  // The first scroll of the drag asks for the bar's end; the loop meets the
  // request among the messages it dispatches.
  probe->onTrackedScroll = [&] {
    probe->onTrackedScroll = nullptr;
    frame->PostMessage(WM_COMMAND, kRemoveBarCommand);
  };
  frame->m_onCommand = [&](UINT nId) {
    if (nId != kRemoveBarCommand) return;
    // Read before the bar is removed, because the probe may not outlive it.
    bRemovedWhileTracking = probe->GetTracking() != nullptr;
    bars->Remove(toolBar);
    // Were the loop to miss that its window went, the release ends it.
    platform::display::InjectMouseButton(MouseButton::Left, false, pt.x, pt.y + 10);
  };
  // No release is queued. The press enters the tracking loop inside Pump, the move by 10 pixels
  // causes the first tracked scroll, and that posts the command which removes the bar while the
  // loop is still running.
  platform::display::InjectMouseMove(pt.x, pt.y);
  platform::display::InjectMouseButton(MouseButton::Left, true, pt.x, pt.y);
  platform::display::InjectMouseMove(pt.x, pt.y + 10);
  wmtest::Pump();
  EXPECT_TRUE(bRemovedWhileTracking);
  EXPECT_EQ(bars->GetCount(), 0);
  // The handler refers to locals of this test, so it is cleared before they go out of scope.
  frame->m_onCommand = nullptr;
}

TEST_F(GalleryLifetime, ABarDestroyedWhileThePressedArrowStillAnimatesEndsThePump) {
  toolBar->GetControls()->Remove(gallery);
  auto* probe = new DragProbe;
  toolBar->GetControls()->AddControl(probe, kGalleryCommand);
  CKTCommandBar* pPopup = CKTCommandBars::CreatePopupBar(bars);
  // With a popup attached the scroll bar also has the popup button, and the arrow's position used
  // below belongs to that layout at 116 by 60.
  probe->SetCommandBar(pPopup);
  pPopup->InternalRelease();
  probe->SetWidth(116);
  probe->SetHeight(60);
  Relayout();
  const CRect rc = probe->GetRect();
  CPoint pt(rc.right - 8, rc.top + 25);  // the down button
  ASSERT_EQ(probe->HitTestScrollBar(pt.x, pt.y), ktScrollPartSecondArrow);
  toolBar->ClientToScreen(&pt);
  // The release ends the loop with the animation still running; the pump
  // after it meets the request to remove the bar.
  probe->onEndScroll = [&] {
    probe->onEndScroll = nullptr;
    // Makes sure the case is the intended one: tracking has ended but the scroll it started hasn't
    // finished.
    EXPECT_TRUE(probe->IsAnimating());
    frame->PostMessage(WM_COMMAND, kRemoveBarCommand);
  };
  BOOL bRemoved = FALSE;
  frame->m_onCommand = [&](UINT nId) {
    if (nId != kRemoveBarCommand) return;
    bRemoved = TRUE;
    bars->Remove(toolBar);
  };
  // Press and release are both queued before pumping, so the loop ends by itself and the posted
  // command is met by the outer pump, unlike in the thumb drag.
  platform::display::InjectMouseMove(pt.x, pt.y);
  platform::display::InjectMouseButton(MouseButton::Left, true, pt.x, pt.y);
  platform::display::InjectMouseButton(MouseButton::Left, false, pt.x, pt.y);
  wmtest::Pump();
  EXPECT_TRUE(bRemoved);
  EXPECT_EQ(bars->GetCount(), 0);
  frame->m_onCommand = nullptr;
}

}  // namespace
}  // namespace cbtest
