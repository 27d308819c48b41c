// The gallery's drawing, read back by pixels from a memory DC, with the
// theme noting the state rectangles it is asked for: the items by style,
// the checked frame of the icon column, clipping to the items area, a
// disabled control, the selected item's highlight and a label row.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/commandbars/tests/memory_dc.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/default_theme.h"
#include "toolkit/themes/palette.h"

namespace cbtest {
namespace {

using painttest::MemoryDC;

constexpr COLORREF kIcon = RGB(0x20, 0x40, 0x60);  // AddTestIcon's colour
constexpr int kIconId = 700;

// The default theme noting its state rectangles; text in kText.
class RecordingTheme : public CKTDefaultTheme {
 public:
  static constexpr COLORREF kText = RGB(200, 30, 40);
  struct Call {
    CRect rc;
    int selected, pressed;
    BOOL enabled;
    int checked;
    int barType;
  };
  void DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                     int nBarType, int nBarPosition) override {
    rects.push_back({rc, nSelected, nPressed, bEnabled, nChecked, nBarType});
    CKTDefaultTheme::DrawRectangle(pDC, rc, nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType, nBarPosition);
  }
  COLORREF GetRectangleTextColor(int, int, BOOL, int, BOOL, int, int) override { return kText; }
  std::vector<Call> rects;
};

class GalleryPaint : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    theme = new RecordingTheme;
    theme->RefreshMetrics();
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfCharSet = ANSI_CHARSET;
    strcpy(lf.lfFaceName, "TamsTest");
    theme->SetCommandBarsFont(&lf, FALSE);
    bar = new TestBar;
    bar->SetPaintManager(theme);  // the bar takes the reference
    action = new CKTControlAction;
    items = new CKTControlGalleryItems(action);  // the action holds it
    AddTestIcon(items->GetImageManager(), kIconId);
    gallery = new CKTControlGallery;
    bar->GetControls()->Append(gallery);
    gallery->SetAction(action);
    gallery->SetShowScrollBar(FALSE);
  }
  void TearDown() override {
    bar->InternalRelease();
    action->InternalRelease();
    CommandBarsFixture::TearDown();
  }
  // Lays out at a rectangle and draws into a DC of the size given.
  void Draw(MemoryDC& mem, CRect rc) {
    gallery->SetRect(rc);
    gallery->RepositionItems();
    theme->rects.clear();
    gallery->Draw(mem.dc());
  }
  COLORREF Palette(int nIndex) const { return theme->GetPaletteColor(static_cast<UINT>(nIndex)); }

  RecordingTheme* theme = nullptr;
  TestBar* bar = nullptr;
  CKTControlAction* action = nullptr;
  CKTControlGalleryItems* items = nullptr;
  CKTControlGallery* gallery = nullptr;  // the bar holds it
};

TEST_F(GalleryPaint, ItemsDrawByStyleInTheThemesStateRectangles) {
  items->SetItemSize(CSize(80, 40));
  struct Row {
    const char* name;
    int style;
    BOOL icon;
    int barType;
    CPoint iconAt;  // the icon's top left
    int textLeft;   // text pixels start at or after this x, none before
  } rows[] = {
      {"icon only", ktButtonAutomatic, TRUE, ktBarTypeNormal, CPoint(32, 12), -1},
      {"caption below", ktButtonLarge, TRUE, ktBarTypeNormal, CPoint(32, 2), 0},
      {"caption beside", ktButtonIconAndCaption, TRUE, ktBarTypePopup, CPoint(12, 12), 43},
      {"caption and description", ktButtonCaptionAndDescription, TRUE, ktBarTypePopup, CPoint(12, 12), 43},
      {"no icon", ktButtonIconAndCaption, FALSE, ktBarTypePopup, CPoint(-1, -1), 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    items->RemoveAll();
    items->AddItem("Photo", r.icon ? kIconId : kIconId + 1);  // the next id has no icon
    gallery->SetStyle(r.style);
    MemoryDC mem(80, 40);
    Draw(mem, CRect(0, 0, 80, 40));
    ASSERT_EQ(theme->rects.size(), 1u);
    EXPECT_EQ(theme->rects[0].rc, CRect(0, 0, 80, 40));
    EXPECT_EQ(theme->rects[0].barType, r.barType);
    if (r.icon) {
      EXPECT_EQ(mem.At(r.iconAt.x, r.iconAt.y), kIcon);
      EXPECT_EQ(mem.At(r.iconAt.x + 15, r.iconAt.y + 15), kIcon);
      EXPECT_NE(mem.At(r.iconAt.x - 1, r.iconAt.y + 8), kIcon);
    }
    const int nText = mem.CountOf(RecordingTheme::kText, CRect(0, 0, 80, 40));
    if (r.textLeft < 0) {
      EXPECT_EQ(nText, 0);
    } else {
      EXPECT_GT(nText, 0);
      EXPECT_EQ(mem.CountOf(RecordingTheme::kText, CRect(0, 0, r.textLeft, 40)), 0);
    }
    if (r.style == ktButtonLarge) {
      EXPECT_EQ(mem.CountOf(RecordingTheme::kText, CRect(0, 0, 80, 20)), 0);  // from top + 16 + 4
    }
  }
}

TEST_F(GalleryPaint, ACheckedItemBesideItsCaptionFramesOnlyItsIconColumn) {
  items->SetItemSize(CSize(80, 40));
  items->AddItem("婚纱", kIconId)->SetCaption("婚纱");
  gallery->SetStyle(ktButtonIconAndCaption);
  gallery->SetCheckedItem(items->GetItem(0)->GetID());
  MemoryDC mem(80, 40);
  Draw(mem, CRect(0, 0, 80, 40));
  ASSERT_EQ(theme->rects.size(), 2u);
  EXPECT_EQ(theme->rects[0].rc, CRect(0, 0, 80, 40));
  EXPECT_FALSE(theme->rects[0].checked);
  EXPECT_EQ(theme->rects[1].rc, CRect(2, 2, 38, 38));  // the column: max(16, 40 - 4)
  EXPECT_TRUE(theme->rects[1].checked);
  EXPECT_FALSE(theme->rects[1].selected);
}

TEST_F(GalleryPaint, ItemsBelowTheAreaAreClippedAndTheScanStops) {
  items->SetItemSize(CSize(80, 40));
  for (int i = 0; i < 5; ++i) items->AddItem(i + 1, kIconId);
  MemoryDC mem(80, 100);
  Draw(mem, CRect(0, 0, 80, 60));
  // 0 whole, 1 cut at 60, 2 the first below (clipped away); 3 and 4 never.
  ASSERT_EQ(theme->rects.size(), 3u);
  EXPECT_EQ(theme->rects[1].rc, CRect(0, 40, 80, 80));
  EXPECT_EQ(mem.CountOther(painttest::kSentinel, CRect(0, 60, 80, 100)), 0);
  EXPECT_EQ(mem.At(32, 52), kIcon);  // the visible half of the second icon
  // Scrolled down: those above are skipped.
  gallery->ScrollTo(100);
  theme->rects.clear();
  gallery->Draw(mem.dc());
  ASSERT_FALSE(theme->rects.empty());
  EXPECT_EQ(theme->rects[0].rc.top, -20);  // item 2 at 80 - 100
}

TEST_F(GalleryPaint, ADisabledControlDrawsEveryItemDisabledTheSelectedOneToo) {
  for (int i = 0; i < 3; ++i) items->AddItem(i + 1, kIconId);
  gallery->SetSelectedItem(1);
  gallery->SetEnabled(FALSE);
  MemoryDC mem(60, 20);
  Draw(mem, CRect(0, 0, 60, 20));
  ASSERT_EQ(theme->rects.size(), 3u);
  for (const RecordingTheme::Call& c : theme->rects) EXPECT_FALSE(c.enabled);
  EXPECT_TRUE(theme->rects[1].selected);
  EXPECT_FALSE(theme->rects[0].selected);
  // The icons are the disabled look, not the plain colour.
  EXPECT_NE(mem.At(22, 4), kIcon);
}

TEST_F(GalleryPaint, TheSelectedItemIsHighlightedAndALabelRowHasItsFace) {
  items->AddLabel("婚纱");
  for (int i = 0; i < 3; ++i) items->AddItem(i + 1);  // no icons: text buttons
  gallery->SetSelectedItem(2);
  MemoryDC mem(60, 40);
  Draw(mem, CRect(0, 0, 60, 40));
  const COLORREF face = Palette(ktOfficePopupFace);
  // The label row: its face, the line under it, bold text inside.
  EXPECT_EQ(mem.At(2, 2), Palette(ktOfficeLabelFace));
  EXPECT_EQ(mem.CountOf(Palette(ktOfficeMarkFrame), CRect(0, 18, 60, 19)), 60);
  // Item 1 (index 2) at (20, 20): highlighted; items 0 and 2 plain face.
  const COLORREF selected = mem.At(30, 30);
  EXPECT_NE(selected, face);
  EXPECT_EQ(mem.CountOf(selected, CRect(21, 21, 39, 39)), 18 * 18);
  EXPECT_EQ(mem.At(10, 30), face);
  EXPECT_EQ(mem.At(50, 30), face);
  // Hidden, it is drawn plain.
  gallery->HideSelection();
  MemoryDC hidden(60, 40);
  Draw(hidden, CRect(0, 0, 60, 40));
  EXPECT_EQ(hidden.At(30, 30), face);
}

}  // namespace
}  // namespace cbtest
