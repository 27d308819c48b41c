// The gallery's items and geometry: the collection of an action and what a
// change does to every gallery showing it, the layout of items and labels
// into rows, scrolling at once and animated (timer 23346 of the bar), and
// keeping an item in view; the popup variant's three buttons.
#include <gtest/gtest.h>

#include "toolkit/commandbars/tests/gallery_fixture.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {
namespace {

// A gallery whose repeat interval the test sets.
class ProbeGallery : public CKTControlGallery {
 public:
  void SetRepeatInterval(int nInterval) { m_nRepeatInterval = nInterval; }
};

class Gallery : public GalleryFixture {
 protected:
  // The painter's scroll-bar width: what a toolbar gallery keeps at its right.
  int ScrollBarWidth() { return bars->GetPaintManager()->GetGalleryPaintManager()->m_cxVScroll; }
  // A gallery whose items area is cx x cy.
  CKTControlGallery* AddArea(int cx, int cy) { return AddGallery(cx + ScrollBarWidth(), cy); }
  CRect Rel(CKTControlGallery* g, int nIndex) {
    CRect rc(g->GetPositions()[nIndex].rcItem);
    rc.OffsetRect(-g->GetItemsRect().TopLeft());
    return rc;
  }
};

// ---- Shown as a button

TEST_F(Gallery, AGalleryShowsAsAButtonInTheIconStyleOrWhenAGroupMadeItALargeButton) {
  ASSERT_NE(MakeItems(4), nullptr);
  CKTControlGallery* pGallery = AddArea(100, 60);
  ASSERT_NE(pGallery, nullptr);
  struct Row {
    int nStyle, nBuiltIn;
    BOOL bButton;
  } rows[] = {{ktButtonAutomatic, 0, FALSE},
              {ktButtonIcon, 0, TRUE},
              {ktButtonAutomatic, ktButtonLarge, TRUE},
              {ktButtonAutomatic, ktButtonIcon, TRUE},
              {ktButtonCaption, ktButtonIcon, FALSE}};
  for (const Row& row : rows) {
    pGallery->SetStyle(row.nStyle);
    pGallery->SetBuiltInStyle(row.nBuiltIn);
    EXPECT_EQ(pGallery->IsShowAsButton(), row.bButton) << row.nStyle << "/" << row.nBuiltIn;
  }
}

// ---- Items

TEST_F(Gallery, ItemsInsertOutOfRangeAppendTakeCaptionsFromStringsAndTheCollectionsSize) {
  ASSERT_NE(MakeItems(2), nullptr);
  // The same collection for the same id, bound to the action.
  EXPECT_EQ(CKTControlGalleryItems::CreateItems(bars, kGalleryCommand), items);
  EXPECT_EQ(items->GetAction(), bars->GetAction(kGalleryCommand));
  for (int nIndex : {-5, items->GetItemCount() + 3}) {
    CKTControlGalleryItem* pItem = items->InsertItem(nIndex, new CKTControlGalleryItem, 50);
    EXPECT_EQ(pItem->GetIndex(), items->GetItemCount() - 1) << nIndex;
    EXPECT_EQ(items->GetItem(items->GetItemCount() - 1), pItem);
  }
  EXPECT_EQ(items->InsertItem(0, nullptr), nullptr);
  EXPECT_EQ(items->GetItemCount(), 4);
  // Inserting at 0 renumbers the rest.
  CKTControlGalleryItem* pFirst = items->InsertItem(0, new CKTControlGalleryItem);
  for (int i = 0; i < items->GetItemCount(); ++i) EXPECT_EQ(items->GetItem(i)->GetIndex(), i);
  EXPECT_EQ(pFirst->GetItems(), items);

  // Id 0 looks nothing up; an id with a string gives caption and tooltip.
  CKTControlGalleryItem* pZero = items->AddItem(0);
  EXPECT_TRUE(pZero->GetCaption().IsEmpty());
  CKTControlGalleryItem* pNamed = items->AddItem(static_cast<int>(kFrameResource));
  EXPECT_EQ(pNamed->GetCaption(), CString("命令栏测试"));
  EXPECT_EQ(pNamed->GetToolTip(), CString("命令栏测试"));
  CKTControlGalleryItem* pOwn = items->AddItem("婚纱照", static_cast<int>(kFrameResource), -1);
  EXPECT_EQ(pOwn->GetCaption(), CString("婚纱照"));
  EXPECT_EQ(pOwn->GetToolTip(), CString("命令栏测试"));

  // 20 x 20, the collection's changed size, or the item's own.
  EXPECT_EQ(pZero->GetSize(), CSize(20, 20));
  items->SetItemSize(CSize(48, 32));
  EXPECT_EQ(pZero->GetSize(), CSize(48, 32));
  pZero->SetSize(10, 0);
  EXPECT_EQ(pZero->GetSize(), CSize(10, 32));
  // The icon comes from the collection's image manager by index, else id.
  EXPECT_NE(items->GetItem(1)->GetImage(), nullptr);
  CKTControlGalleryItem* pByIcon = items->AddItem(kFirstGalleryIcon);
  EXPECT_NE(pByIcon->GetImage(), nullptr);
  EXPECT_EQ(pZero->GetImage(), nullptr);
}

TEST_F(Gallery, ACollectionChangeResetsEveryGalleryOfTheActionAndCancelsItsPreview) {
  ASSERT_NE(MakeItems(30), nullptr);
  CKTControlGallery* a = AddArea(100, 40);
  CKTControlGallery* b = AddArea(100, 40);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  for (CKTControlGallery* g : {a, b}) {
    g->ScrollTo(20);
    g->SetSelectedItem(12);  // keyboard selection starts a preview
    EXPECT_TRUE(g->IsPreviewing());
  }
  frame->log.clear();
  // Removing an index past the end changes nothing and tells no one.
  items->Remove(items->GetItemCount());
  EXPECT_TRUE(frame->log.empty());
  EXPECT_EQ(a->GetSelectedItem(), 12);

  items->Remove(0);
  for (CKTControlGallery* g : {a, b}) {
    EXPECT_EQ(g->GetSelectedItem(), -1);
    EXPECT_EQ(g->GetScrollPos(), 0);
    EXPECT_FALSE(g->IsPreviewing());
    EXPECT_EQ(g->GetPositions().GetSize(), 29);
  }
  EXPECT_EQ(frame->log, (std::vector<int>{KT_GALLERY_PREVIEW_CANCEL, KT_GALLERY_PREVIEW_CANCEL}));
}

// ---- Layout

TEST_F(Gallery, ItemsWrapInRowsAndLabelsTakeRowsOfTheirOwn) {
  items = CKTControlGalleryItems::CreateItems(bars, kGalleryCommand);
  items->AddLabel("婚纱");
  for (int i = 0; i < 6; ++i) items->AddItem(i + 1);
  items->AddLabel("写真");
  items->AddLabel("儿童");
  items->AddItem(7);
  CKTControlGallery* g = AddArea(100, 60);
  ASSERT_NE(g, nullptr);
  struct Row {
    int index;
    CRect rc;
    BOOL beginsRow;
  } rows[] = {
      {0, CRect(0, 0, 100, 19), TRUE},     // a label spans the area, 19 high
      {1, CRect(0, 20, 20, 40), TRUE},     // the first item starts a row under it
      {5, CRect(80, 20, 100, 40), FALSE},  // five fit
      {6, CRect(0, 40, 20, 60), TRUE},     // the sixth wraps
      {7, CRect(0, 60, 100, 79), TRUE},    // a label after a row starts below it
      {8, CRect(0, 80, 100, 99), TRUE},    // two labels are 20 apart
      {9, CRect(0, 100, 20, 120), TRUE},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Rel(g, r.index), r.rc) << r.index;
    EXPECT_EQ(g->GetPositions()[r.index].bBeginRow, r.beginsRow) << r.index;
  }
  EXPECT_EQ(g->GetContentHeight(), 120);
  const CPoint ptLabel = g->GetItemsRect().TopLeft() + CPoint(50, 5);
  EXPECT_EQ(g->HitTestItem(ptLabel.x, ptLabel.y), -1);  // a label is not an item

  // Without labels: no room, never hit, and the items close up.
  g->ShowLabels(FALSE);
  g->RepositionItems();
  EXPECT_TRUE(Rel(g, 0).IsRectEmpty());
  EXPECT_TRUE(Rel(g, 7).IsRectEmpty());
  EXPECT_EQ(Rel(g, 1), CRect(0, 0, 20, 20));
  EXPECT_EQ(Rel(g, 9), CRect(20, 20, 40, 40));  // beside the sixth
  EXPECT_EQ(g->GetContentHeight(), 40);
  EXPECT_EQ(g->HitTestItem(ptLabel.x, ptLabel.y), 3);

  // Items of width 0 take a full row each.
  g->ShowLabels(TRUE);
  items->SetItemSize(CSize(0, 30));
  g->RepositionItems();
  EXPECT_EQ(Rel(g, 1), CRect(0, 20, 100, 50));
  EXPECT_EQ(Rel(g, 2), CRect(0, 50, 100, 80));
  EXPECT_TRUE(g->GetPositions()[2].bBeginRow);
}

TEST_F(Gallery, TheOffsetFollowsShrinkingContentAndScrollsClampHighThenLow) {
  ASSERT_NE(MakeItems(25), nullptr);  // 5 rows of 5: 100 high
  CKTControlGallery* g = AddArea(100, 40);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetContentHeight(), 100);
  struct Row {
    int to, got;
  } rows[] = {{30, 30}, {500, 60}, {-5, 0}, {60, 60}};
  for (const Row& r : rows) {
    g->ScrollTo(r.to);
    EXPECT_EQ(g->GetScrollPos(), r.got) << r.to;
  }
  // Three rows left: the offset drops to what still scrolls.
  for (int i = 0; i < 10; ++i) items->Remove(items->GetItemCount() - 1);
  g->ScrollTo(20);
  EXPECT_EQ(g->GetScrollPos(), 20);
  // Shrinking content under a kept offset (the layout alone, no reset).
  for (int i = 10; i < 15; ++i) items->GetItem(i)->SetSize(20, 5);  // the last row 5 high: content 45
  g->RepositionItems();
  EXPECT_EQ(g->GetContentHeight(), 45);
  EXPECT_EQ(g->GetScrollPos(), 5);
  // Content shorter than the area scrolls nowhere.
  items->RemoveAll();
  items->AddItem(1);
  g->ScrollTo(10);
  EXPECT_EQ(g->GetScrollPos(), 0);
  EXPECT_EQ(g->ScrollItemToTop(items->GetItemCount()), -1);
  EXPECT_EQ(g->ScrollItemToTop(0), 0);
}

// ---- Animation

TEST_F(Gallery, TheAnimationStepsAThirdWhileArrowsRepeatFastAndAnEighthOtherwise) {
  ASSERT_NE(MakeItems(50), nullptr);  // 10 rows: 200 high
  auto* g = new ProbeGallery;
  toolBar->GetControls()->AddControl(g, kGalleryCommand);
  g->SetWidth(100 + ScrollBarWidth());
  g->SetHeight(40);
  Relayout();
  ASSERT_EQ(g->GetContentHeight(), 200);

  g->SetRepeatInterval(100);  // fast repeat: thirds
  g->AnimateScrollTo(60);
  EXPECT_DOUBLE_EQ(g->GetAnimationStep(), 20.0);
  EXPECT_EQ(g->GetScrollPos(), 20);  // the first step at once
  Wait(40);
  EXPECT_EQ(g->GetScrollPos(), 40);
  Wait(40);
  EXPECT_EQ(g->GetScrollPos(), 60);
  EXPECT_FALSE(g->IsAnimating());
  Wait(40);
  EXPECT_EQ(g->GetScrollPos(), 60);

  g->SetRepeatInterval(400);  // slow: eighths, truncated toward zero
  g->AnimateScrollTo(0);
  EXPECT_DOUBLE_EQ(g->GetAnimationStep(), -7.5);
  EXPECT_EQ(g->GetScrollPos(), 52);
  // Asking again for the same target changes nothing.
  g->AnimateScrollTo(0);
  EXPECT_EQ(g->GetScrollPos(), 52);
  // An immediate scroll ends it.
  g->ScrollTo(10);
  EXPECT_FALSE(g->IsAnimating());
  Wait(80);
  EXPECT_EQ(g->GetScrollPos(), 10);

  // Steps under a pixel become one pixel, either way.
  for (int d : {+1, -1}) {
    g->AnimateScrollTo(g->GetScrollPos() + d);
    EXPECT_DOUBLE_EQ(g->GetAnimationStep(), d) << d;
    EXPECT_EQ(g->GetScrollPos(), 10 + (d > 0 ? 1 : 0)) << d;
    EXPECT_FALSE(g->IsAnimating());
  }
}

TEST_F(Gallery, EnsureVisibleBringsALabelWithinReachIntoViewWithItsItem) {
  items = CKTControlGalleryItems::CreateItems(bars, kGalleryCommand);
  items->AddLabel("婚纱");                         // 0 at 0
  for (int i = 0; i < 10; ++i) items->AddItem(i + 1);  // 1..5 at 20, 6..10 at 40
  items->AddLabel("写真");                         // 11 at 60
  for (int i = 0; i < 25; ++i) items->AddItem(i + 20);  // 12..16 at 80, 17..21 at 100, 22..26 at 120 ...
  CKTControlGallery* g = AddArea(100, 40);
  ASSERT_NE(g, nullptr);
  struct Row {
    int from;   // offset before
    int index;  // item to show
    int to;     // offset after
  } rows[] = {
      {140, 12, 60},   // the label 20 above is within reach (40 - 20): shown too
      {140, 17, 100},  // the label 40 above is out of reach: the item's top
      {0, 22, 100},    // below: its bottom at the area's bottom
      {60, 13, 60},    // in view: nothing
  };
  for (const Row& r : rows) {
    g->ScrollTo(r.from);
    g->EnsureVisible(r.index);
    EXPECT_EQ(g->GetScrollPos(), r.to) << r.index << " from " << r.from;
  }
}

// ---- The popup variant

TEST_F(Gallery, WithAPopupThreeButtonsReplaceTheScrollBar) {
  ASSERT_NE(MakeItems(25), nullptr);
  CKTControlGallery* g = AddGallery(116, 60);
  ASSERT_NE(g, nullptr);
  CKTCommandBar* pPopup = CKTCommandBars::CreatePopupBar(bars);
  g->SetCommandBar(pPopup);
  pPopup->InternalRelease();
  g->RepositionItems();
  ASSERT_TRUE(g->HasPopup());
  EXPECT_EQ(g->GetItemsRect().Width(), 100);  // the 16-pixel button column
  const CRect rc = g->GetRect();
  const int x = rc.right - 8;
  struct Row {
    int y;
    int part;
  } rows[] = {{rc.top + 2, ktScrollPartFirstArrow},   {rc.top + 18, ktScrollPartFirstArrow},
              {rc.top + 19, ktScrollPartSecondArrow}, {rc.top + 38, ktScrollPartSecondArrow},
              {rc.top + 39, ktScrollPartPopup},       {rc.bottom - 1, ktScrollPartPopup}};
  for (const Row& r : rows) EXPECT_EQ(g->HitTestScrollBar(x, r.y), r.part) << r.y - rc.top;
  EXPECT_EQ(g->HitTestScrollBar(rc.left + 5, rc.top + 5), ktScrollPartNone);

  // Up only when scrolled, down only while content lies below.
  EXPECT_FALSE(g->IsScrollButtonEnabled(ktScrollPartFirstArrow));
  EXPECT_TRUE(g->IsScrollButtonEnabled(ktScrollPartSecondArrow));
  g->ScrollTo(40);
  EXPECT_TRUE(g->IsScrollButtonEnabled(ktScrollPartFirstArrow));
  EXPECT_FALSE(g->IsScrollButtonEnabled(ktScrollPartSecondArrow));
  g->SetEnabled(FALSE);
  EXPECT_FALSE(g->IsScrollButtonEnabled(ktScrollPartPopup));
  g->SetEnabled(TRUE);

  // A line scroll of a gallery with a popup is animated.
  g->DoScroll(SB_LINEUP, 0);
  EXPECT_TRUE(g->IsAnimating());
  EXPECT_EQ(g->GetTargetPos(), 20);
  for (int i = 0; i < 3; ++i) Wait(40);
  EXPECT_EQ(g->GetScrollPos(), 20);
}

}  // namespace
}  // namespace cbtest

namespace cbtest {
namespace {

// ---- The popup bar's gripper resizes its first gallery

TEST_F(Gallery, ThePopupsGripperResizesItsGalleryNoSmallerThanItsMinimum) {
  ASSERT_NE(MakeItems(25), nullptr);
  CKTControl* pSplit = toolBar->GetControls()->AddByType(ktControlSplitButtonPopup, kFirstCommand);
  ASSERT_NE(pSplit, nullptr);
  CKTCommandBar* pPopupBar = pSplit->GetCommandBar();
  ASSERT_NE(pPopupBar, nullptr);
  auto* g = static_cast<CKTControlGallery*>(pPopupBar->GetControls()->AddByType(ktControlGallery, kGalleryCommand));
  ASSERT_NE(g, nullptr);
  g->SetWidth(100 + ScrollBarWidth());
  g->SetHeight(60);
  g->SetResizable(TRUE, TRUE);
  Relayout();
  ASSERT_TRUE(toolBar->SetPopupControl(pSplit->GetIndex(), FALSE));
  wmtest::Pump();
  CKTPopupBar* pPopup = OpenPopup(toolBar, pSplit->GetIndex());
  ASSERT_NE(pPopup, nullptr);
  EXPECT_EQ(pPopup->GetResizeMode(), 3);
  CRect rcBefore;
  pPopup->GetWindowRect(&rcBefore);
  // The gripper's corner: the row of 11 pixels under the gallery, its right end.
  auto Gripper = [&] {
    CRect rcClient;
    pPopup->GetClientRect(&rcClient);
    CPoint ptGripper(rcClient.right - 6, g->GetRect().bottom + 5);
    pPopup->ClientToScreen(&ptGripper);
    return ptGripper;
  };
  CPoint pt = Gripper();
  const int cx = g->GetWidth();
  auto drag = [&](CSize by) {
    using platform::display::MouseButton;
    platform::display::InjectMouseMove(pt.x, pt.y);
    wmtest::Pump();
    Wait(::GetDoubleClickTime() + 1);  // not a double click
    platform::display::InjectMouseButton(MouseButton::Left, true, pt.x, pt.y);
    platform::display::InjectMouseMove(pt.x + by.cx, pt.y + by.cy);
    platform::display::InjectMouseButton(MouseButton::Left, false, pt.x + by.cx, pt.y + by.cy);
    wmtest::Pump();
  };
  drag(CSize(30, 20));
  EXPECT_EQ(g->GetWidth(), cx + 30);
  EXPECT_EQ(g->GetRect().Height(), 80);
  EXPECT_EQ(g->GetItemsRect().Width(), 130);
  CRect rcAfter;
  pPopup->GetWindowRect(&rcAfter);
  EXPECT_EQ(rcAfter.Width(), rcBefore.Width() + 30);
  EXPECT_EQ(rcAfter.Height(), rcBefore.Height() + 20);
  // Far back: the gallery keeps its minimum.
  pt = Gripper();
  drag(CSize(-130, -60));
  EXPECT_EQ(g->GetWidth(), g->GetCustomizeMinWidth());
  EXPECT_EQ(g->GetRect().Height(), g->GetCustomizeMinHeight());
  EXPECT_EQ(g->GetCustomizeMinWidth(), 20 + ScrollBarWidth());
  EXPECT_EQ(g->GetCustomizeMinHeight(), 32);
  toolBar->SetPopupControl(-1, FALSE);
  wmtest::Pump();
}

}  // namespace
}  // namespace cbtest
