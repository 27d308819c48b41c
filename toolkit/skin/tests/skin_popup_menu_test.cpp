// The skinned popup window: measurement in both layouts, the choice of
// layout, painting from the MENU parts and in the classic style, and the
// placement of submenus and root popups on the work area.
#include <gtest/gtest.h>

#include <functional>

#include "platform/user/ownerdraw.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/skin/skin_menu_internal.h"
#include "toolkit/skin/tests/skin_menu_fixture.h"

using namespace skintest;

namespace {

// A level over `menu` owned by `owner`, with its window.
struct Level {
  // The level holds the reference that comes with new and gives it back in the destructor through
  // InternalRelease. Tests that need the raw pointer, as PixelOf does, take level.p, which stays
  // valid for the life of the Level.
  CKTSkinPopupMenu* p = new CKTSkinPopupMenu;
  Level(HWND owner, HMENU menu) {
    p->m_hMenu = menu;
    // A failed creation is recorded but does not stop the test, so the destructor checks m_hWnd
    // before it destroys the window. The menu is set first; a null menu will do for tests that
    // check just placement or window styles.
    EXPECT_TRUE(p->Create(owner));
  }
  // The window goes before the reference, so the object is still held while DestroyWindow sends
  // the last messages to it.
  ~Level() {
    if (p->m_hWnd) p->DestroyWindow();
    p->InternalRelease();
  }
  CKTSkinPopupMenu* operator->() { return p; }
};

// Measures the string as raw characters in the skin's menu font: an ampersand or a tab counts with
// its own width. The expected widths below are built from this sum plus a fixed extra, so they
// hold for whatever font the metrics carry.
int TextWidth(const char* text) {
  CKTSkinManagerMetrics* metrics = KTSkinManager()->GetMetrics();
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, metrics->m_fntMenu.GetSafeHandle());
  SIZE size = {};
  GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

// Paints the whole popup into a memory bitmap through DrawPopup and reads one pixel, so the result
// does not depend on what is visible on the screen. The bitmap has the size of the client area,
// which is why tests call SetWindowPos with the laid-out size first; GetPixel outside the bitmap
// gives CLR_INVALID. Each call is a full repaint, which matters to tests that count draw messages
// or change state between two calls.
COLORREF PixelOf(HWND popup, CKTSkinPopupMenu* level, int x, int y) {
  CRect client;
  GetClientRect(popup, &client);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
  // one made compatible with that would lose the colours.
  HBITMAP bm = CreateCompatibleBitmap(screen, client.Width(), client.Height());
  HGDIOBJ old = SelectObject(dc, bm);
  level->DrawPopup(CDC::FromHandle(dc), client);
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return c;
}

}  // namespace

class SkinPopupMenu : public MenuSkinTest {};
class SkinPopupMenuClassic : public MenuSkinTest {
 protected:
  // Without the theme the same popup class picks the classic layout, with other row heights,
  // extras and colours.
  bool Themed() const override { return false; }
};

TEST_F(SkinPopupMenu, MeasuresThemedItemsInOneColumn) {
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_STRING, 1, "&Open\tCtrl+O");
  AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(m, MF_STRING, 2, "Save");
  // The 2 is a command id here, since the last argument is FALSE. The default item still takes the
  // ordinary row height of 22.
  SetMenuDefaultItem(m, 2, FALSE);
  Level level(owner, m);
  ASSERT_TRUE(level->IsThemedLayout());
  const CSize size = level->RecalcLayout();
  // The label and the accelerator are measured apart, the tab going with the second part, and 88
  // is added for the rest of the row. This is the widest row and so sets the column.
  const int open = TextWidth("&Open") + TextWidth("\tCtrl+O") + 88;
  // Rows stack from a margin of 3: the first ends at 3 + 22 = 25, the separator of 6 ends at 31,
  // and the last item ends at 31 + 22 = 53. The bottom margin makes the height 56.
  EXPECT_EQ(level->GetItem(0)->m_rc, CRect(3, 3, 3 + open, 3 + 22));
  EXPECT_EQ(level->GetItem(1)->m_rc.top, 25);
  EXPECT_EQ(level->GetItem(1)->m_rc.Height(), 6);
  EXPECT_EQ(level->GetItem(2)->m_rc.top, 31);
  EXPECT_EQ(level->GetItem(2)->m_rc.Height(), 22);
  // Every item takes the column's width; the size adds the margins.
  EXPECT_EQ(level->GetItem(2)->m_rc.Width(), open);
  EXPECT_EQ(size, CSize(3 + open + 3, 53 + 3));
}

TEST_F(SkinPopupMenuClassic, MeasuresClassicItemsAndColumns) {
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_STRING, 1, "One");
  AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
  // MF_MENUBARBREAK starts a second column at this item, back at the top margin.
  AppendMenuA(m, MF_STRING | MF_MENUBARBREAK, 2, "Second");
  AppendMenuA(m, MF_STRING, 3, "3");
  Level level(owner, m);
  ASSERT_FALSE(level->IsThemedLayout());
  const CSize size = level->RecalcLayout();
  // Each column is as wide as its own widest text plus 61; the columns do not share a width.
  const int first = TextWidth("One") + 61, second = TextWidth("Second") + 61;
  struct Row {
    int index;
    CRect rc;
  } rows[] = {
      {0, CRect(3, 3, 3 + first, 3 + 17)},
      {1, CRect(3, 20, 3 + first, 29)},  // separator of 9, the column's width
      {2, CRect(3 + first + 4, 3, 3 + first + 4 + second, 20)},
      {3, CRect(3 + first + 4, 20, 3 + first + 4 + second, 37)},
  };
  for (const Row& row : rows) EXPECT_EQ(level->GetItem(row.index)->m_rc, row.rc) << row.index;
  // The height follows the taller column. The first ends at 3 + 17 + 9 = 29 and the second at 3 +
  // 17 + 17 = 37, so the popup is 40 high. The 4 between the columns is the room for the bar.
  EXPECT_EQ(size, CSize(3 + first + 4 + second + 3, 37 + 3));
}

TEST_F(SkinPopupMenu, OwnerDrawnItemsAreMeasuredByTheOwnerAndSelectClassicLayout) {
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  // With MF_OWNERDRAW the last argument is no text but the item data, which must come back
  // unchanged in the measure message.
  AppendMenuA(m, MF_OWNERDRAW, 7, reinterpret_cast<LPCSTR>(0x1234));
  AppendMenuA(m, MF_OWNERDRAW, 8, reinterpret_cast<LPCSTR>(0x5678));
  UINT spaceHeight = 0;
  // The hook plays the owner window's part in measuring. It notes the height as it arrives, before
  // changing it, so spaceHeight ends up as the value proposed for item 8, the last one measured.
  OwnerHook() = [&](HWND, UINT msg, WPARAM, LPARAM l, LRESULT* r) {
    if (msg != WM_MEASUREITEM) return false;
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
    EXPECT_EQ(mis->CtlType, (UINT)ODT_MENU);
    EXPECT_EQ(mis->itemWidth, 0u);
    spaceHeight = mis->itemHeight;
    if (mis->itemID == 7) {  // answered; 8 is left as it came
      EXPECT_EQ(mis->itemData, (ULONG_PTR)0x1234);
      mis->itemWidth = 50;
      mis->itemHeight = 30;
    }
    *r = TRUE;
    return true;
  };
  Level level(owner, m);
  // The fixture is themed, yet owner-drawn items turn the popup to the classic layout.
  EXPECT_FALSE(level->IsThemedLayout());
  level->RecalcLayout();
  // The owner's width of 50 grows by 12 to 62, while its height of 30 is taken as it is: 3 + 30 =
  // 33, where the next item starts.
  EXPECT_EQ(level->GetItem(0)->m_rc, CRect(3, 3, 3 + 62, 33));
  EXPECT_EQ(level->GetItem(1)->m_rc.top, 33);
  // Item 8 keeps the proposed height because the owner left the structure alone, so that proposal
  // must be above zero or the row would vanish.
  EXPECT_EQ(level->GetItem(1)->m_rc.Height(), (int)spaceHeight);
  EXPECT_GT(spaceHeight, 0u);
}

TEST_F(SkinPopupMenu, ItemsAddedByTheInitHandlerAreSeen) {
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_STRING, 1, "One");
  Level level(owner, m);
  EXPECT_EQ(level->GetItemCount(), 1);
  // The append goes straight to the menu handle, with no call on the level. GetItemCount must
  // notice the difference itself, and GetItem must then find the new entry.
  AppendMenuA(m, MF_STRING, 2, "Two");
  EXPECT_EQ(level->GetItemCount(), 2);
  ASSERT_NE(level->GetItem(1), nullptr);
  EXPECT_EQ(level->GetItem(1)->GetID(), 2u);
}

TEST_F(SkinPopupMenu, PaintsBordersGutterHotItemSeparatorAndCheckFromTheParts) {
  Load();
  HWND owner = Owner();
  // DestroyMenu also destroys attached submenus, so the submenus are not passed to Keep
  // themselves.
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 9, "x");
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_STRING | MF_CHECKED, 1, "Checked");
  AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(m, MF_STRING, 2, "Hot one");
  AppendMenuA(m, MF_POPUP, (UINT_PTR)sub, "Sub");
  AppendMenuA(m, MF_POPUP | MF_GRAYED, (UINT_PTR)CreatePopupMenu(), "Grey sub");
  Level level(owner, m);
  const CSize size = level->RecalcLayout();
  // The window must have the measured size before sampling, because PixelOf takes its canvas from
  // the client area.
  SetWindowPos(level->m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // The hot item is given by index, so 2 is "Hot one": the separator counts as an item.
  level->m_nHot = 2;
  HWND popup = level->m_hWnd;
  // Sample points are taken relative to the laid-out rectangles, so they move with the font. The
  // gutter edge is checked from both sides: with sep.left at 3, x = 30 is the last gutter pixel
  // and x = 31 the first of the separator.
  const CRect sep = level->GetItem(1)->m_rc, hot = level->GetItem(2)->m_rc, check = level->GetItem(0)->m_rc;
  const CRect sub1 = level->GetItem(3)->m_rc, sub2 = level->GetItem(4)->m_rc;
  struct Row {
    const char* what;
    int x, y;
    COLORREF want;
  } rows[] = {
      {"border", 1, 1, kMenuBorders},
      {"background", size.cx - 5, 4, kMenuBackground},
      {"gutter", 3 + 27, size.cy - 4, kMenuGutter},
      {"hot item", hot.right - 2, hot.top + 1, kMenuItemHot},
      {"separator from left + 28", sep.left + 28, sep.top + 2, kMenuSeparator},
      {"separator keeps the gutter", sep.left + 27, sep.top + 2, kMenuGutter},
      {"check", check.left + 1, check.top + 1, kMenuCheck},
      {"submenu arrow", sub1.right - 10, sub1.top + 2, kMenuSubmenu},
      {"disabled submenu arrow", sub2.right - 10, sub2.top + 2, kMenuSubmenuDisabled},
  };
  for (const Row& row : rows) EXPECT_EQ(PixelOf(popup, level.p, row.x, row.y), row.want) << row.what;
}

TEST_F(SkinPopupMenu, PaintsInTheStyleItsItemsWereLaidOutIn) {
  // The layout decides the style; painting follows it until the items
  // change in number, when the style is asked for again.
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_STRING, 1, "One");
  AppendMenuA(m, MF_STRING, 2, "Two");
  Level level(owner, m);
  const CSize size = level->RecalcLayout();
  SetWindowPos(level->m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // The steps build on each other and must run in this order. Each one changes the menu or the
  // layout, then the pixel at (0, 5), on the left frame in both styles, tells which style was
  // painted.
  struct Step {
    const char* what;
    std::function<void()> change;
    COLORREF corner;  // the themed border or the classic frame
  } steps[] = {
      {"as laid out", [] {}, kMenuBorders},
      {"an item turned owner-drawn after the layout", [&] { ModifyMenuA(m, 1, MF_BYPOSITION | MF_OWNERDRAW, 2, nullptr); },
       kMenuBorders},
      {"an owner-drawn item added", [&] { AppendMenuA(m, MF_OWNERDRAW, 3, nullptr); }, kClrShadow},
      {"laid out again with it", [&] { level->RecalcLayout(); }, kClrShadow},
      {"the owner-drawn items gone, laid out again",
       [&] {
         DeleteMenu(m, 2, MF_BYPOSITION);
         ModifyMenuA(m, 1, MF_BYPOSITION | MF_STRING, 2, "Two");
         level->RecalcLayout();
       },
       kMenuBorders},
  };
  // Step three raises the count from 2 to 3, and the classic frame shows at once, before
  // RecalcLayout runs. The last step needs both edits: one owner-drawn item left behind would keep
  // the layout classic.
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(PixelOf(level->m_hWnd, level.p, 0, 5), step.corner) << step.what;
  }
}

TEST_F(SkinPopupMenu, DefaultItemsTakeABoldFontKeptUntilTheMenuFontChanges) {
  Load();
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_STRING, 1, "Open");
  Level level(Owner(), m);
  CKTSkinManagerMetrics* metrics = level->GetMetrics();
  ASSERT_NE(metrics, nullptr);
  LOGFONT menu = {};
  metrics->m_fntMenu.GetLogFont(&menu);
  CFont* bold = level->GetBoldFont();
  ASSERT_NE(bold, nullptr);
  // The handle is kept to show that a second request gives the same font back rather than a new
  // one.
  const HGDIOBJ made = bold->GetSafeHandle();
  LOGFONT lf = {};
  bold->GetLogFont(&lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfHeight, menu.lfHeight);
  EXPECT_STREQ(lf.lfFaceName, menu.lfFaceName);
  EXPECT_EQ(level->GetBoldFont()->GetSafeHandle(), made);  // not made again per item or paint

  // A larger menu font: the bold one follows it.
  LOGFONT larger = menu;
  // A negative lfHeight is a character height and a positive one a cell height, so larger means
  // further from zero: -11 becomes -15, and 11 becomes 15.
  larger.lfHeight = menu.lfHeight < 0 ? menu.lfHeight - 4 : menu.lfHeight + 4;
  // The old font is deleted first because a CFont holds one handle at a time.
  metrics->m_fntMenu.DeleteObject();
  ASSERT_TRUE(metrics->m_fntMenu.CreateFontIndirect(&larger));
  // The new font is checked by its height and not by comparing handles, since GDI may give a freed
  // handle value out again.
  ASSERT_NE(level->GetBoldFont(), nullptr);
  level->GetBoldFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, larger.lfHeight);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  // The font was replaced in the metrics object itself, not in a copy, so the first description is
  // turned back into a font before the test ends.
  metrics->m_fntMenu.DeleteObject();
  ASSERT_TRUE(metrics->m_fntMenu.CreateFontIndirect(&menu));
}

TEST_F(SkinPopupMenuClassic, PaintsTheFlatStyle) {
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_STRING | MF_CHECKED, 1, "Checked");
  AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(m, MF_STRING, 2, "Hot one");
  AppendMenuA(m, MF_STRING | MF_MENUBARBREAK, 3, "Next column");
  Level level(owner, m);
  const CSize size = level->RecalcLayout();
  SetWindowPos(level->m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // Index 2 is "Hot one", the third entry of the first column.
  level->m_nHot = 2;
  const CRect check = level->GetItem(0)->m_rc, sep = level->GetItem(1)->m_rc, hot = level->GetItem(2)->m_rc;
  const CRect column = level->GetItem(3)->m_rc;
  // Both are vertical middles with the half rounded down. The check row runs from 3 to 20, so c =
  // 3 + 8 = 11; the separator runs from 20 to 29, so s = 20 + 4 = 24, with the light line just
  // below at 25.
  const int c = check.top + check.Height() / 2, s = sep.top + sep.Height() / 2;
  struct Row {
    const char* what;
    int x, y;
    COLORREF want;
  } rows[] = {
      {"frame", 0, 5, kClrShadow},
      {"face", size.cx - 3, size.cy - 3, kClrMenu},
      {"hot fill", hot.right - 2, hot.top + 1, kClrHighlight},
      {"check polygon", check.left + 8, c + 2, kClrMenuText},
      {"beside the check", check.left + 2, c, kClrMenu},
      {"separator shadow", sep.left + 5, s, kClrShadow},
      {"separator light", sep.left + 5, s + 1, kClrBtnHighlight},
      {"column bar shadow", column.left - 3, 10, kClrShadow},
      {"column bar light", column.left - 2, 10, kClrBtnHighlight},
  };
  // The column bar is sampled at 3 and 2 pixels left of the second column, inside the gap of 4
  // that the layout leaves there.
  for (const Row& row : rows) EXPECT_EQ(PixelOf(level->m_hWnd, level.p, row.x, row.y), row.want) << row.what;
}

TEST_F(SkinPopupMenu, PlacesSubmenusOnTheWorkArea) {
  Load();
  HWND owner = Owner();
  RECT work = {};
  GetWorkArea(&work, POINT{0, 0});
  // These are the right and bottom coordinates of the work area, used as edges that the popup must
  // not cross.
  const int W = work.right, H = work.bottom;
  // A submenu beside its item overlaps it by 3 and starts 3 above it: 200 - 3 = 197, 100 - 3 = 97.
  // At the right edge W - 50 - 3 + 80 = W + 27 does not fit, so it flips to W - 227. At the bottom
  // H - 33 + 60 = H + 27 does not fit, so its lower edge meets the item's at H - 10. Under a bar
  // item there is no overlap, and a popup too wide is pushed back to W - 80 without turning
  // leftward.
  struct Row {
    const char* what;
    CRect item;
    CSize size;
    BOOL bar, leftward;
    CPoint want;
    BOOL wantLeftward;
  } rows[] = {
      {"overlap 3", CRect(100, 100, 200, 120), CSize(80, 60), FALSE, FALSE, CPoint(197, 97), FALSE},
      {"left flip at the right edge", CRect(W - 150, 100, W - 50, 120), CSize(80, 60), FALSE, FALSE,
       CPoint(W - 150 - 80 + 3, 97), TRUE},
      {"inherited leftward", CRect(300, 100, 400, 120), CSize(80, 60), FALSE, TRUE, CPoint(223, 97), TRUE},
      {"bottom aligned with the item", CRect(100, H - 30, 200, H - 10), CSize(80, 60), FALSE, FALSE,
       CPoint(197, H - 10 - 60), FALSE},
      {"below a bar item", CRect(100, 50, 150, 70), CSize(80, 60), TRUE, FALSE, CPoint(100, 70), FALSE},
      {"above the bar", CRect(100, H - 40, 150, H - 20), CSize(80, 60), TRUE, FALSE,
       CPoint(100, H - 20 - 60 - GetSystemMetrics(SM_CYMENUSIZE)), FALSE},
      {"a bar item at the right edge", CRect(W - 20, 50, W, 70), CSize(80, 60), TRUE, FALSE, CPoint(W - 80, 70),
       FALSE},
      {"taller than the work area", CRect(100, 100, 200, 120), CSize(80, H + 50), FALSE, FALSE,
       CPoint(197, work.top), FALSE},
  };
  for (const Row& row : rows) {
    // PlaceSubMenu leaves its direction in m_bLeftward, so each row gets a new level and no
    // direction carries over. The position comes from the arguments and the work area, hence the
    // null menu.
    Level level(owner, nullptr);
    EXPECT_EQ(level->PlaceSubMenu(row.item, row.size, row.bar, row.leftward), row.want) << row.what;
    EXPECT_EQ(level->m_bLeftward, row.wantLeftward) << row.what;
  }
}

TEST_F(SkinPopupMenu, StepSixMovesAnOverlappingPopupBesideItsItem) {
  Load();
  HWND owner = Owner();
  RECT work = {};
  GetWorkArea(&work, POINT{0, 0});
  // A bar item at the bottom right: the popup goes above and left, over
  // the item, and is moved to the item's left.
  Level level(owner, nullptr);
  // At the item's left edge the popup would end at W - 100 + 120 = W + 20, so it is pushed back to
  // W - 120, where it covers the item. Being as tall as the work area, it has no room above or
  // below either, which leaves the place beside the item, at W - 100 - 120 = W - 220.
  const CRect item(work.right - 100, work.bottom - 20, work.right - 10, work.bottom);
  const CPoint at = level->PlaceSubMenu(item, CSize(120, work.bottom - work.top), TRUE, FALSE);
  EXPECT_EQ(at.x, item.left - 120);
}

TEST_F(SkinPopupMenu, PlacesRootPopupsByFlagsAndExclusion) {
  Load();
  HWND owner = Owner();
  RECT work = {};
  GetWorkArea(&work, POINT{0, 0});
  const int W = work.right, H = work.bottom;
  // The excluded strip has the full height of the work area, so moving up or down cannot clear it
  // and the popup must go to its left.
  const CRect exclude(W - 60, 0, W, H);
  // The popup is 80 by 60. Without alignment flags a side that does not fit flips about the point:
  // W - 20 - 80 = W - 100, H - 10 - 60 = H - 70, and -30 + 80 = 50 past the left edge. A centred
  // popup slides instead: it would start at W - 20 - 40 = W - 60 and end at W + 20, so it moves to
  // W - 80.
  struct Row {
    const char* what;
    CPoint pt;
    UINT flags;
    const CRect* exclude;
    CPoint want;
  } rows[] = {
      {"fits", CPoint(100, 100), 0, nullptr, CPoint(100, 100)},
      {"flips left at the right edge", CPoint(W - 20, 100), 0, nullptr, CPoint(W - 100, 100)},
      {"centred clamps to the right edge", CPoint(W - 20, 100), TPM_CENTERALIGN, nullptr, CPoint(W - 80, 100)},
      {"the exclusion's left edge", CPoint(W - 20, 100), 0, &exclude, CPoint(W - 60 - 80, 100)},
      {"flips up at the bottom", CPoint(100, H - 10), 0, nullptr, CPoint(100, H - 70)},
      {"vcentred clamps to the bottom", CPoint(100, H - 10), TPM_VCENTERALIGN, nullptr, CPoint(100, H - 60)},
      {"flips right past the left edge", CPoint(-30, 100), 0, nullptr, CPoint(50, 100)},
      {"flips down past the top", CPoint(100, -30), 0, nullptr, CPoint(100, 30)},
  };
  for (const Row& row : rows) {
    Level level(owner, nullptr);
    EXPECT_EQ(level->PlaceRoot(row.pt, CSize(80, 60), row.flags, row.exclude), row.want) << row.what;
  }
  Level tall(owner, nullptr);
  // Too tall for either direction, the popup starts at the top of the work area, so its first
  // items can be seen.
  EXPECT_EQ(tall->PlaceRoot(CPoint(100, 100), CSize(80, H + 100), 0, nullptr).y, work.top);
}

TEST_F(SkinPopupMenu, PopupsGetNoSkinObject) {
  Load();
  HWND owner = Owner();
  Level level(owner, nullptr);
  // The owner's skin is loaded at this point, so a null result shows that the popup window was
  // left out on purpose and paints itself.
  EXPECT_EQ(KTSkinManager()->Lookup(level->m_hWnd), nullptr);
  // The whole style value is compared rather than single bits, so an added class style such as
  // CS_DROPSHADOW fails here.
  EXPECT_EQ((UINT)GetClassLongA(level->m_hWnd, GCL_STYLE), 0x808u);  // no drop shadow on the pinned system
  EXPECT_TRUE(GetWindowLongA(level->m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

namespace {

// A w x h 32-bit DIB section of one premultiplied colour.
HBITMAP Dib32(int w, int h, DWORD argb) {
  // The caller owns the bitmap and must delete it; neither a menu nor its items free bitmaps set
  // on them.
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  // A negative height makes the rows run from the top down. At 32 bits a row needs no padding, so
  // the pixels form one run of w * h values.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  for (int i = 0; i < w * h; ++i) static_cast<DWORD*>(bits)[i] = argb;
  return bm;
}

}  // namespace

TEST_F(SkinPopupMenu, CheckBitmapsAreCentredOnTheFirstColumnsCheckPosition) {
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_STRING | MF_CHECKED, 1, "One");
  // MF_MENUBREAK puts the second item in a new column without a bar.
  AppendMenuA(m, MF_STRING | MF_CHECKED | MF_MENUBREAK, 2, "Two");
  HBITMAP check = Dib32(4, 4, 0xFF000000);  // black
  // The fourth argument is the bitmap for the unchecked state; the checked one comes last.
  SetMenuItemBitmaps(m, 0, MF_BYPOSITION, nullptr, check);
  SetMenuItemBitmaps(m, 1, MF_BYPOSITION, nullptr, check);
  Level level(owner, m);
  const CSize size = level->RecalcLayout();
  SetWindowPos(level->m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  const CRect second = level->GetItem(1)->m_rc;
  // The second column must begin to the right of the first bitmap's centre, or the samples below
  // could not tell the two positions apart.
  ASSERT_GT(second.left, 16);
  const int c = 3 + 11;  // the first item's vertical centre
  // A 4 by 4 bitmap centred on x = 16 and y = 14 covers 14 to 17 across and 12 to 15 down. Two
  // opposite corners are black, and x = 18 is the first pixel outside.
  EXPECT_EQ(PixelOf(level->m_hWnd, level.p, 14, c - 2), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(level->m_hWnd, level.p, 17, c + 1), RGB(0, 0, 0));
  EXPECT_NE(PixelOf(level->m_hWnd, level.p, 18, c), RGB(0, 0, 0));
  // The second column's bitmap sits on the same x, not in its own column.
  EXPECT_NE(PixelOf(level->m_hWnd, level.p, second.left + 16, c), RGB(0, 0, 0));
  DeleteObject(check);
}

TEST_F(SkinPopupMenu, ItemBitmapsAreBlittedOnXpAndBlendedFromVistaOn) {
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_STRING, 1, "Picture");
  HBITMAP clear = Dib32(6, 6, 0x00000000);  // fully transparent
  MENUITEMINFOA mi = {};
  mi.cbSize = sizeof mi;
  mi.fMask = MIIM_BITMAP;
  mi.hbmpItem = clear;
  SetMenuItemInfoA(m, 0, TRUE, &mi);
  Level level(owner, m);
  const CSize size = level->RecalcLayout();
  SetWindowPos(level->m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  const int c = 3 + 11;
  // The pinned system: SRCAND with the transparent pixels' black.
  EXPECT_EQ(PixelOf(level->m_hWnd, level.p, 16, c), RGB(0, 0, 0));
  CKTSystemVersion* version = GetSystemVersion();
  const DWORD major = version->dwMajorVersion, minor = version->dwMinorVersion;
  // The version is changed in the shared object and read again when the popup paints, so PixelOf
  // alone is enough to switch the method; no new layout is needed. The old values go back before
  // the result is checked.
  version->dwMajorVersion = 6;
  version->dwMinorVersion = 0;
  const COLORREF vista = PixelOf(level->m_hWnd, level.p, 16, c);
  version->dwMajorVersion = major;
  version->dwMinorVersion = minor;
  EXPECT_EQ(vista, kMenuGutter);  // blended: nothing of it shows
  DeleteObject(clear);
}

TEST_F(SkinPopupMenuClassic, SystemBitmapsBecomeSymbolGlyphs) {
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_STRING, SC_CLOSE, "Close");
  AppendMenuA(m, MF_STRING, 2, "Plain");
  MENUITEMINFOA mi = {};
  mi.cbSize = sizeof mi;
  mi.fMask = MIIM_BITMAP;
  // This is one of the reserved handle values, not a real bitmap, so there is nothing to blit and
  // nothing to delete.
  mi.hbmpItem = HBMMENU_POPUP_CLOSE;
  SetMenuItemInfoA(m, 0, TRUE, &mi);
  Level level(owner, m);
  const CSize size = level->RecalcLayout();
  SetWindowPos(level->m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // Counts pixels in the menu text colour in a band at the left of the row, 14 wide and 20 high,
  // centred on the item. For a row of 17 at y = 3 the offset is (17 - 20) / 2 = -1, so rows 3 to
  // 22 are read. Each pixel costs a full repaint, which makes this the slowest check here.
  auto inkIn = [&](int item) {
    const CRect rc = level->GetItem(item)->m_rc;
    const int top = rc.top + (rc.Height() - 20) / 2;
    int ink = 0;
    for (int y = top + 1; y < top + 21; ++y)
      for (int x = 1; x < 15; ++x) ink += PixelOf(level->m_hWnd, level.p, x, y) == kClrMenuText;
    return ink;
  };
  EXPECT_GT(inkIn(0), 0);
  // The plain item shows that the band stops short of the label, so the ink counted for the first
  // item is the glyph and not text.
  EXPECT_EQ(inkIn(1), 0);
}

TEST_F(SkinPopupMenu, OwnerDrawnItemsGetTheirDrawItemFields) {
  Load();
  HWND owner = Owner();
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 9, "x");
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_OWNERDRAW | MF_CHECKED | MF_GRAYED, 7, reinterpret_cast<LPCSTR>(0x77));
  AppendMenuA(m, MF_OWNERDRAW | MF_POPUP, (UINT_PTR)sub, reinterpret_cast<LPCSTR>(0x88));
  std::vector<DRAWITEMSTRUCT> drawn;
  // The hook answers both owner-draw messages: it gives each item 40 by 20 and keeps a copy of
  // each draw request. Copies are needed because the structure behind lParam is good just while
  // the message is handled.
  OwnerHook() = [&](HWND, UINT msg, WPARAM, LPARAM l, LRESULT* r) {
    if (msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      mis->itemWidth = 40;
      mis->itemHeight = 20;
      *r = TRUE;
      return true;
    }
    if (msg != WM_DRAWITEM) return false;
    drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
    *r = TRUE;
    return true;
  };
  Level level(owner, m);
  const CSize size = level->RecalcLayout();
  SetWindowPos(level->m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  level->m_nHot = 0;
  // One PixelOf call is one repaint, so exactly two draw requests must follow, one per item. The
  // rows are 20 high from the margin of 3, so y = 33 is the middle of the second row.
  const COLORREF arrow = PixelOf(level->m_hWnd, level.p, level->GetItem(1)->m_rc.right - 6, 3 + 20 + 10);
  ASSERT_EQ(drawn.size(), 2u);
  const DRAWITEMSTRUCT& d = drawn[0];
  EXPECT_EQ(d.CtlType, (UINT)ODT_MENU);
  EXPECT_EQ(d.CtlID, 0u);
  EXPECT_EQ(d.itemID, 7u);
  EXPECT_EQ(d.itemAction, (UINT)ODA_DRAWENTIRE);
  // The hot index adds ODS_SELECTED even though the item is greyed, and MF_GRAYED gives both the
  // grey and the disabled state.
  EXPECT_EQ(d.itemState, (UINT)(ODS_SELECTED | ODS_GRAYED | ODS_DISABLED | ODS_CHECKED));
  // For menus this field carries the menu handle in place of a window.
  EXPECT_EQ(d.hwndItem, reinterpret_cast<HWND>(m));
  EXPECT_EQ(CRect(d.rcItem), level->GetItem(0)->m_rc);
  EXPECT_EQ(d.itemData, (ULONG_PTR)0x77);
  // The submenu's arrow (classic layout: an owner-drawn item) in text colour.
  EXPECT_EQ(arrow, kClrMenuText);
}
