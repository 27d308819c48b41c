// Skinned menu tracking through KTSkinTrackPopupMenu and the replaced
// TrackPopupMenu(Ex): results and command delivery, the notification order,
// keys, mnemonics, WM_MENUCHAR, the show delay on the fake clock and the
// mouse. Input is posted from the owner's WM_ENTERIDLE.
#include <gtest/gtest.h>

#include "platform/user/display_port.h"
#include "toolkit/skin/tests/skin_menu_fixture.h"

using namespace skintest;

namespace {

CPoint Centre(const CRect& r) { return r.CenterPoint(); }

// The screen rectangle of item `index` of the deepest visible popup.
CRect ItemOf(HWND popup, int index, int itemHeight = 22) {
  // Counts each row above the index as itemHeight tall, so it fits only rows above a separator.
  // With the popup's top at 50, index 1 spans 75 to 97.
  CRect wr;
  GetWindowRect(popup, &wr);
  return CRect(wr.left + 3, wr.top + 3 + index * itemHeight, wr.right - 3, wr.top + 3 + (index + 1) * itemHeight);
}

// Sets the cursor and injects a move at the same point, so the cursor position and the input
// message agree.
void MoveTo(CPoint p) {
  SetCursorPos(p.x, p.y);
  platform::display::InjectMouseMove(p.x, p.y);
}

}  // namespace

// Uses the themed fixture unchanged. Each case calls Load() itself, which lets one of them load
// with other options.
class SkinMenuTracking : public MenuSkinTest {};

TEST_F(SkinMenuTracking, FailsAndSendsNothingWithoutOwnerMenuOrItems) {
  Load();
  HWND owner = Owner();
  HMENU empty = Keep(CreatePopupMenu());
  EXPECT_EQ(KTSkinTrackPopupMenu(Popup(), 0, 10, 10, nullptr, nullptr), 0);
  EXPECT_EQ(KTSkinTrackPopupMenu(nullptr, 0, 10, 10, owner, nullptr), 0);
  EXPECT_EQ(KTSkinTrackPopupMenu(empty, 0, 10, 10, owner, nullptr), 0);
  // Owner() cleared the log after creating the window, so an empty log shows that not even
  // WM_ENTERMENULOOP was sent.
  EXPECT_TRUE(MenuLog().empty());
}

TEST_F(SkinMenuTracking, ReturnCommandGivesTheIdAndPostsNothing) {
  Load();
  HWND owner = Owner();
  HMENU m = Popup();
  // One step runs per WM_ENTERIDLE, so a key is handled before the next is posted. The first Down
  // goes from no selection to Open, the second to Save, whose id 2 is the result.
  MenuSteps() = {[owner] { PostKey(owner, VK_DOWN); }, [owner] { PostKey(owner, VK_DOWN); },
                 [owner] { PostKey(owner, VK_RETURN); }};
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 50, 50, 0, owner, nullptr), 2);
  // Delivers whatever is still queued, so a WM_COMMAND posted by mistake would show up in the
  // count.
  Pump();
  EXPECT_EQ(CountOf(WM_COMMAND), 0);
  EXPECT_TRUE(Popups().empty());
}

TEST_F(SkinMenuTracking, WithoutReturnCommandTheCommandIsPostedAfterTheMenuCloses) {
  Load();
  HWND owner = Owner();
  HMENU m = Popup();
  MenuSteps() = {[owner] { PostKey(owner, VK_DOWN); }, [owner] { PostKey(owner, VK_RETURN); }};
  // Without TPM_RETURNCMD the result is 1 for success, not an id. Open's id happens to be 1 too,
  // so the proof of the choice is the low word of WM_COMMAND below.
  EXPECT_EQ(TrackPopupMenuEx(m, 0, 50, 50, owner, nullptr), 1);
  EXPECT_EQ(CountOf(WM_COMMAND), 0);  // posted, not sent
  Pump();
  ASSERT_EQ(CountOf(WM_COMMAND), 1);
  EXPECT_EQ(MenuLog().back().msg, (UINT)WM_COMMAND);
  EXPECT_EQ(LOWORD(MenuLog().back().wp), 1);
  // Nothing chosen still answers 1.
  MenuSteps() = {[owner] { PostKey(owner, VK_ESCAPE); }};
  EXPECT_EQ(TrackPopupMenuEx(m, 0, 50, 50, owner, nullptr), 1);
}

TEST_F(SkinMenuTracking, SendsTheNotificationsInOrder) {
  Load();
  HWND owner = Owner();
  HMENU m = Popup();
  MenuSteps() = {[owner] { PostKey(owner, VK_DOWN); }, [owner] { PostKey(owner, VK_ESCAPE); }};
  EXPECT_EQ(KTSkinTrackPopupMenu(m, TPM_RETURNCMD, 50, 50, owner, nullptr), 0);
  std::vector<UINT> order;
  // Runs of the same message are collapsed, so the check is on the order and not on how many
  // WM_MENUSELECT arrive. The second WM_MENUSELECT in the expected list is the closing one, sent
  // after the popup is uninitialised.
  for (UINT msg : Messages({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_UNINITMENUPOPUP,
                            WM_EXITMENULOOP}))
    if (order.empty() || order.back() != msg) order.push_back(msg);
  const std::vector<UINT> want = {WM_ENTERMENULOOP, WM_INITMENU,   WM_INITMENUPOPUP, WM_MENUSELECT,
                                  WM_UNINITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP};
  EXPECT_EQ(order, want);
  // The last selection is the end of the menu.
  for (auto it = MenuLog().rbegin(); it != MenuLog().rend(); ++it)
    if (it->msg == WM_MENUSELECT) {
      // A high word of 0xFFFF with a null menu handle is how WM_MENUSELECT reports that the menu
      // has closed.
      EXPECT_EQ(it->wp, (WPARAM)0xFFFF0000);
      EXPECT_EQ(it->lp, 0);
      break;
    }
  // No-notify keeps only the selections.
  MenuLog().clear();
  MenuSteps() = {[owner] { PostKey(owner, VK_DOWN); }, [owner] { PostKey(owner, VK_ESCAPE); }};
  // The keys are queued before tracking starts because the steps cannot deliver them: with
  // TPM_NONOTIFY the owner gets no WM_ENTERIDLE, and that message is what runs the script.
  PostKey(owner, VK_DOWN);
  PostKey(owner, VK_ESCAPE);
  EXPECT_EQ(KTSkinTrackPopupMenu(m, TPM_RETURNCMD | TPM_NONOTIFY, 50, 50, owner, nullptr), 0);
  for (const MenuRec& r : MenuLog()) EXPECT_EQ(r.msg, (UINT)WM_MENUSELECT);
  EXPECT_GT(CountOf(WM_MENUSELECT), 0);
}

TEST_F(SkinMenuTracking, NotifyByPositionGivesMenuCommand) {
  Load();
  HWND owner = Owner();
  HMENU m = Popup();
  MENUINFO mi = {};
  mi.cbSize = sizeof mi;
  mi.fMask = MIM_STYLE;
  // This style replaces WM_COMMAND with WM_MENUCOMMAND, which carries the item's position and its
  // menu handle instead of the id.
  mi.dwStyle = MNS_NOTIFYBYPOS;
  SetMenuInfo(m, &mi);
  MenuSteps() = {[owner] { PostKey(owner, VK_DOWN); }, [owner] { PostKey(owner, VK_DOWN); },
                 [owner] { PostKey(owner, VK_RETURN); }};
  EXPECT_EQ(KTSkinTrackPopupMenu(m, 0, 50, 50, owner, nullptr), 1);
  // There is no Pump() before this count, so the message has to arrive before tracking returns.
  ASSERT_EQ(CountOf(WM_MENUCOMMAND), 1);
  for (const MenuRec& r : MenuLog())
    if (r.msg == WM_MENUCOMMAND) {
      // Two Downs select Save, which is position 1 although its id is 2.
      EXPECT_EQ(r.wp, 1u);
      EXPECT_EQ(r.lp, (LPARAM)m);
    }
}

TEST_F(SkinMenuTracking, SystemMenuSendsSysCommandThenNcPaint) {
  Load();
  HWND owner = Owner();
  HMENU sys = GetSystemMenu(owner, FALSE);
  std::vector<UINT> after;
  OwnerHook() = [&](HWND, UINT msg, WPARAM w, LPARAM, LRESULT*) {
    // The low four bits of a WM_SYSCOMMAND wParam are reserved for the system, so they are masked
    // off before comparing. Returning false lets the owner procedure go on, and it swallows
    // SC_CLOSE, so the owner survives.
    if (msg == WM_SYSCOMMAND) after.push_back((UINT)(w & 0xFFF0));
    // Only a WM_NCPAINT that follows the command is recorded; earlier frame painting would spoil
    // the order.
    if (msg == WM_NCPAINT && !after.empty()) after.push_back(WM_NCPAINT);
    return false;
  };
  // Up from nothing reaches the last item, Close.
  MenuSteps() = {[owner] { PostKey(owner, VK_UP); }, [owner] { PostKey(owner, VK_RETURN); }};
  EXPECT_EQ(KTSkinTrackPopupMenu(sys, 0x200, 50, 50, owner, nullptr), 1);
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after[0], (UINT)SC_CLOSE);
  EXPECT_EQ(after[1], (UINT)WM_NCPAINT);
}

TEST_F(SkinMenuTracking, ArrowsWrapAndSkipSeparatorsAndDisabledEnterEnds) {
  Load();
  HWND owner = Owner();
  HMENU m = Popup();
  std::vector<UINT> hot;
  OwnerHook() = [&](HWND, UINT msg, WPARAM w, LPARAM, LRESULT*) {
    // Leaves out the closing WM_MENUSELECT, so only items that became hot are listed.
    if (msg == WM_MENUSELECT && w != 0xFFFF0000) hot.push_back(LOWORD(w));
    return false;
  };
  // Up from nothing reaches the last item; Down wraps to the first; Up,
  // Up skips the separator to the grayed item, where Enter ends the menu.
  MenuSteps() = {[owner] { PostKey(owner, VK_UP); }, [owner] { PostKey(owner, VK_DOWN); },
                 [owner] { PostKey(owner, VK_DOWN); }, [owner] { PostKey(owner, VK_DOWN); },
                 [owner] { PostKey(owner, VK_RETURN); }};
  EXPECT_EQ(KTSkinTrackPopupMenu(m, TPM_RETURNCMD, 50, 50, owner, nullptr), 0);
  // Exit is 4, then Down wraps to Open 1, Save 2 and, past the separator at position 2, Print 3.
  // Print is grayed, so Enter on it gives 0 and not 3.
  const std::vector<UINT> want = {4, 1, 2, 3};
  EXPECT_EQ(hot, want);
  EXPECT_TRUE(MenuSteps().empty());
}

TEST_F(SkinMenuTracking, AnAllSeparatorMenuHasNoNextItem) {
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
  // Builds the tracking state by hand and asks it directly, without running a menu loop.
  CKTSkinPopupMenu* level = new CKTSkinPopupMenu;
  level->m_hMenu = m;
  CKTSkinPopupMenuState state(level, owner);
  // Gives up the reference held since creation. The level is still used below, so from here on it
  // lives by the reference the state holds.
  level->InternalRelease();
  // Starting from -1 means that nothing is selected. The search has to give up after looking at
  // both separators instead of going round for ever, whichever way it runs.
  EXPECT_EQ(state.FindNextItem(level, -1, TRUE, FALSE), -1);
  EXPECT_EQ(state.FindNextItem(level, 0, FALSE, FALSE), -1);
}

TEST_F(SkinMenuTracking, MnemonicsChooseUniqueItemsAndCycleThroughDuplicates) {
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  // Alpha and Again share the mnemonic A. One "a" selects Alpha, so Enter returns 1; a second "a"
  // moves on to Again, so Enter returns 2.
  AppendMenuA(m, MF_STRING, 1, "&Alpha");
  AppendMenuA(m, MF_STRING, 2, "&Again");
  AppendMenuA(m, MF_STRING, 3, "&Unique");
  AppendMenuA(m, MF_STRING | MF_GRAYED, 4, "&Dead");
  struct Row {
    const char* keys;
    int want;
  } rows[] = {
      {"u", 3},      // unique: chosen at once
      {"U", 3},      // case folded
      {"aa\r", 2},   // duplicates are only selected, in turn
      {"a\r", 1},
      {"d", 0},      // every match disabled: the menu ends
  };
  for (const Row& row : rows) {
    MenuSteps().clear();
    for (const char* k = row.keys; *k; ++k) {
      const char ch = *k;
      // The character is captured by value because the step runs later, inside the tracking call,
      // when this loop is over.
      MenuSteps().push_back([owner, ch] {
        if (ch == '\r')
          PostKey(owner, VK_RETURN);
        else
          PostMessageA(owner, WM_CHAR, (WPARAM)(unsigned char)ch, 1);
      });
    }
    EXPECT_EQ(KTSkinTrackPopupMenu(m, TPM_RETURNCMD, 50, 50, owner, nullptr), row.want) << row.keys;
  }
}

TEST_F(SkinMenuTracking, MenuCharAnswersDecide) {
  Load();
  HWND owner = Owner();
  HMENU m = Popup();
  struct Row {
    const char* what;
    // The reply holds a zero-based position in the low word and an MNC_ action in the high word.
    // Position 1 with MNC_EXECUTE runs Save, giving id 2. Position 5 with MNC_SELECT only
    // highlights Exit, so the fixture's Esc closes the menu with 0. Position 40 does not exist in
    // this menu of six items, so nothing is run.
    LRESULT answer;
    int want;
    bool ended;  // by the answer, not by the script's Esc
  } rows[] = {
      {"close", MAKELRESULT(0, MNC_CLOSE), 0, true},
      {"execute", MAKELRESULT(1, MNC_EXECUTE), 2, true},
      {"select", MAKELRESULT(5, MNC_SELECT), 0, false},
      {"invalid position", MAKELRESULT(40, MNC_EXECUTE), 0, false},
      {"ignore", MAKELRESULT(0, MNC_IGNORE), 0, false},
  };
  for (const Row& row : rows) {
    int asked = 0;
    OwnerHook() = [&](HWND, UINT msg, WPARAM w, LPARAM l, LRESULT* r) {
      // No item of Popup() has Q as its mnemonic, so the loop has to ask the owner. Returning true
      // makes the owner procedure answer with the row's value.
      if (msg != WM_MENUCHAR) return false;
      ++asked;
      EXPECT_EQ(LOWORD(w), 'q');
      // MF_POPUP in the high word says that the active menu is a popup and not the system menu.
      EXPECT_EQ(HIWORD(w), (WORD)MF_POPUP);
      EXPECT_EQ(l, (LPARAM)m);
      *r = row.answer;
      return true;
    };
    MenuSteps() = {[owner] { PostMessageA(owner, WM_CHAR, 'q', 1); }};
    EXPECT_EQ(KTSkinTrackPopupMenu(m, TPM_RETURNCMD, 50, 50, owner, nullptr), row.want) << row.what;
    EXPECT_EQ(asked, 1) << row.what;
    EXPECT_EQ(MenuSteps().empty(), true) << row.what;
    (void)row.ended;
  }
}

TEST_F(SkinMenuTracking, HoverOpensAndClosesSubmenusAfterTheShowDelay) {
  Load();
  HWND owner = Owner();
  HMENU m = Popup();
  // Items: 0 Open, 1 Save, 2 separator (6), 3 Print, 4 More, 5 Exit.
  HWND root = nullptr;
  auto itemRect = [&root](int index) {
    // The root is remembered on first use because Popups() lists the last opened first: once the
    // submenu is open, entry 0 is the submenu.
    if (!root) root = Popups()[0];  // the only one at first
    CRect wr;
    GetWindowRect(root, &wr);
    // Row offsets from the window's top. Rows are 22 pixels high and the separator 6, so Print
    // starts at 47 + 6 = 53 and More at 53 + 22 = 75.
    const int tops[] = {3, 25, 47, 53, 75, 97};
    return CRect(wr.left + 3, wr.top + tops[index], wr.right - 3, wr.top + tops[index] + (index == 2 ? 6 : 22));
  };
  MenuSteps() = {
      [&] { MoveTo(Centre(itemRect(4))); },
      [&] {
        EXPECT_EQ(Popups().size(), 1u) << "not before the delay";
        // 399 ms and then 1 ms pin the boundary: still closed at 399, open at 400. Advance() also
        // posts WM_NULL, which wakes the loop to look at the clock.
        Advance(owner, 399);
      },
      [&] {
        EXPECT_EQ(Popups().size(), 1u);
        Advance(owner, 1);
      },
      [&] {
        EXPECT_EQ(Popups().size(), 2u) << "open after 400 ms";
        // Going from More to Save starts the wait for closing; the next step lets only 200 of its
        // 400 ms pass.
        MoveTo(Centre(itemRect(1)));
      },
      [&] { Advance(owner, 200); },
      [&] {
        EXPECT_EQ(Popups().size(), 2u) << "the close waits";
        // Into the submenu before the delay ends: the close is cancelled.
        CRect sub;
        // Entry 0 is now the submenu, the last popup opened.
        GetWindowRect(Popups()[0], &sub);
        MoveTo(CPoint(sub.left + 10, sub.top + 10));
      },
      [&] { Advance(owner, 600); },
      [&] {
        EXPECT_EQ(Popups().size(), 2u) << "coming back kept it open";
        MoveTo(Centre(itemRect(0)));
      },
      [&] { Advance(owner, 400); },
      [&] {
        EXPECT_EQ(Popups().size(), 1u) << "leaving closed it after 400 ms";
        PostKey(owner, VK_ESCAPE);
      },
  };
  EXPECT_EQ(KTSkinTrackPopupMenu(m, TPM_RETURNCMD, 50, 50, owner, nullptr), 0);
  EXPECT_TRUE(MenuSteps().empty());
}

TEST_F(SkinMenuTracking, InitAndUninitStayBalancedWhenASubmenuCannotOpen) {
  Load();
  HWND owner = Owner();
  HMENU m = Keep(CreatePopupMenu());
  // Neither submenu can open: the first has no items and the second is grayed. Right tries to open
  // the first, Enter the second.
  AppendMenuA(m, MF_POPUP, (UINT_PTR)CreatePopupMenu(), "&Empty");
  AppendMenuA(m, MF_POPUP | MF_GRAYED, (UINT_PTR)CreatePopupMenu(), "&Grey");
  MenuSteps() = {[owner] { PostKey(owner, VK_DOWN); }, [owner] { PostKey(owner, VK_RIGHT); },
                 [owner] { PostKey(owner, VK_DOWN); }, [owner] { PostKey(owner, VK_RETURN); },
                 [owner] { PostKey(owner, VK_ESCAPE); }};
  KTSkinTrackPopupMenu(m, TPM_RETURNCMD, 50, 50, owner, nullptr);
  // Compares the two counts with each other and not with a fixed number, so what matters is that
  // each init has its uninit, not how many there are.
  EXPECT_EQ(CountOf(WM_INITMENUPOPUP), CountOf(WM_UNINITMENUPOPUP));
  EXPECT_EQ(Popups().size(), 0u);
}

TEST_F(SkinMenuTracking, AClickOutsideEndsTheMenuAndReachesTheWindowUnderTheCursor) {
  Load();
  HWND owner = Owner();
  // Covers 600 to 700 by 400 to 500, well away from a popup opened at 50, 50. The click at 650,
  // 450 lands in its middle.
  HWND other = Track(CreateWindowExA(0, "SkinMenuOwner", "Other", WS_POPUP | WS_VISIBLE, 600, 400, 100, 100,
                                     nullptr, nullptr, nullptr, nullptr));
  int clicks = 0;
  OwnerHook() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
    // Both windows use the same procedure and hook, so the handle decides which one was clicked.
    if (h == other && msg == WM_LBUTTONDOWN) ++clicks;
    return false;
  };
  MenuSteps() = {[&] {
    MoveTo(CPoint(650, 450));
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 650, 450);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 650, 450);
  }};
  EXPECT_EQ(KTSkinTrackPopupMenu(Popup(), TPM_RETURNCMD, 50, 50, owner, nullptr), 0);
  EXPECT_TRUE(Popups().empty());
  // The press may still be queued when tracking returns. After pumping, a count of exactly 1 shows
  // that it was neither swallowed nor delivered twice.
  Pump();
  EXPECT_EQ(clicks, 1);
}

TEST_F(SkinMenuTracking, AClickOnAnItemChoosesIt) {
  Load();
  HWND owner = Owner();
  MenuSteps() = {[&] {
    // Index 1 is Save, which lies above the separator, so ItemOf() places it correctly.
    const CPoint p = Centre(ItemOf(Popups()[0], 1));
    MoveTo(p);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, p.x, p.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, p.x, p.y);
  }};
  EXPECT_EQ(KTSkinTrackPopupMenu(Popup(), TPM_RETURNCMD, 50, 50, owner, nullptr), 2);
}

TEST_F(SkinMenuTracking, LosingTheCaptureEndsTheLoop) {
  Load();
  HWND owner = Owner();
  // The WM_NULL gives the loop a message to wake up on, should it go idle once more after the
  // capture has gone.
  MenuSteps() = {[] { ReleaseCapture(); }, [owner] { PostMessageA(owner, WM_NULL, 0, 0); }};
  EXPECT_EQ(KTSkinTrackPopupMenu(Popup(), TPM_RETURNCMD, 50, 50, owner, nullptr), 0);
  EXPECT_TRUE(Popups().empty());
  // The owner is still told that the loop is over, and only once.
  EXPECT_EQ(CountOf(WM_EXITMENULOOP), 1);
}

TEST_F(SkinMenuTracking, AnOwnerDestroyedDuringTrackingEndsItCleanly) {
  Load();
  HWND owner = Owner();
  // The window is destroyed while it handles the loop's own WM_ENTERIDLE, so the loop gets control
  // back with a dead owner handle. No further step can run, so tracking must end without the
  // script's help.
  MenuSteps() = {[owner] { DestroyWindow(owner); }};
  EXPECT_EQ(KTSkinTrackPopupMenu(Popup(), TPM_RETURNCMD, 50, 50, owner, nullptr), 0);
  EXPECT_TRUE(Popups().empty());
  EXPECT_FALSE(IsWindow(owner));
}

TEST_F(SkinMenuTracking, AlignmentFlagsPlaceTheRoot) {
  Load();
  HWND owner = Owner();
  HWND rtl = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_EX_LAYOUTRTL);
  HMENU m = Popup();
  struct Row {
    const char* what;
    HWND owner;
    UINT flags;
    int dx, dy;  // multiples of the size to subtract: 2 = all, 1 = half
  } rows[] = {
      {"left top", owner, 0, 0, 0},
      {"right", owner, TPM_RIGHTALIGN, 2, 0},
      {"centre", owner, TPM_CENTERALIGN, 1, 0},
      {"bottom", owner, TPM_BOTTOMALIGN, 0, 2},
      {"vcentre", owner, TPM_VCENTERALIGN, 0, 1},
      {"right-to-left owner implies right", rtl, 0, 2, 0},
      {"right-to-left owner with right gives left", rtl, TPM_RIGHTALIGN, 0, 0},
  };
  for (const Row& row : rows) {
    CRect at;
    HWND o = row.owner;
    // The rectangle has to be read while the popup is open. Esc goes to the row's own owner, as
    // that is the window being tracked for.
    MenuSteps() = {[&at, o] {
      GetWindowRect(Popups()[0], &at);
      PostKey(o, VK_ESCAPE);
    }};
    KTSkinTrackPopupMenu(m, TPM_RETURNCMD | row.flags, 300, 300, row.owner, nullptr);
    // Multiplying before halving keeps the full size exact for odd widths. For a width of 121, dx
    // 2 subtracts 121 and dx 1 subtracts 60.
    EXPECT_EQ(at.left, 300 - row.dx * at.Width() / 2) << row.what;
    EXPECT_EQ(at.top, 300 - row.dy * at.Height() / 2) << row.what;
  }
}

TEST_F(SkinMenuTracking, AShortParameterRecordIsTrackedWithoutExclusion) {
  Load();
  HWND owner = Owner();
  RECT work = {};
  GetWorkArea(&work, POINT{0, 0});
  HMENU m = Popup();
  // The point is near the right edge: the popup flips left; a read
  // exclusion rectangle would push it further left.
  TPMPARAMS params = {};
  // Excludes a full-height strip 300 pixels wide at the right edge of the work area. A popup that
  // respects it has to end at work.right - 300; one that only flips ends at the point, work.right
  // - 10.
  params.rcExclude = {work.right - 300, 0, work.right, work.bottom};
  struct Row {
    // The size the caller claims. Only the full size makes rcExclude count; with the two smaller
    // ones the rectangle is ignored, although the memory behind it is filled in.
    UINT cbSize;
    bool excluded;
  } rows[] = {{sizeof(TPMPARAMS), true}, {sizeof(UINT), false}, {0, false}};
  for (const Row& row : rows) {
    params.cbSize = row.cbSize;
    CRect at;
    MenuSteps() = {[&at, owner] {
      GetWindowRect(Popups()[0], &at);
      PostKey(owner, VK_ESCAPE);
    }};
    TrackPopupMenuEx(m, TPM_RETURNCMD, work.right - 10, 100, owner, &params);
    if (row.excluded)
      EXPECT_EQ(at.right, work.right - 300) << row.cbSize;
    else
      EXPECT_EQ(at.right, work.right - 10) << row.cbSize;
  }
}

TEST_F(SkinMenuTracking, WithoutThePopupOptionThePlatformTracks) {
  // 7 lacks the bit of value 8 that is part of the manager's default options of 15, and without it
  // no skinned popup appears.
  Load(7);
  HWND owner = Owner();
  bool sawSkinned = false;
  MenuSteps() = {[&] {
    sawSkinned = !Popups().empty();
    // Ends the platform's own menu loop directly, without relying on how it handles posted keys.
    EndMenu();
  }};
  TrackPopupMenuEx(Popup(), TPM_RETURNCMD, 50, 50, owner, nullptr);
  EXPECT_FALSE(sawSkinned);
}


TEST_F(SkinMenuTracking, EscStepsBackAndAltOrF10End) {
  Load();
  HWND owner = Owner();
  HMENU m = Popup();
  struct Row {
    const char* what;
    // Two Ups go from nothing to Exit and then to More, and Right opens its submenu, so two popups
    // are open when the last key is sent.
    std::vector<UINT> keys;
    size_t popupsBeforeLast;
  } rows[] = {
      {"Esc closes the submenu first", {VK_UP, VK_UP, VK_RIGHT, VK_ESCAPE}, 2},
      {"Alt ends from a submenu", {VK_UP, VK_UP, VK_RIGHT, VK_MENU}, 2},
      {"F10 ends", {VK_DOWN, VK_F10}, 1},
  };
  for (const Row& row : rows) {
    size_t seen = 0, after = 0;
    MenuSteps().clear();
    for (size_t i = 0; i < row.keys.size(); ++i) {
      const UINT vk = row.keys[i];
      const bool last = i + 1 == row.keys.size();
      // The key and the last flag are copied because they are gone when the step runs. The
      // counters are taken by reference, as they outlive the tracking call.
      MenuSteps().push_back([&, vk, last] {
        if (last) seen = Popups().size();
        PostKey(owner, vk);
      });
    }
    // After Esc in the submenu the root is still open.
    MenuSteps().push_back([&] {
      after = Popups().size();
      PostKey(owner, VK_ESCAPE);
    });
    EXPECT_EQ(KTSkinTrackPopupMenu(m, TPM_RETURNCMD, 50, 50, owner, nullptr), 0) << row.what;
    EXPECT_EQ(seen, row.popupsBeforeLast) << row.what;
    if (row.keys.back() == VK_ESCAPE)
      EXPECT_EQ(after, 1u) << row.what;
    else
      EXPECT_EQ(MenuSteps().size(), 1u) << row.what << ": ended at once";
  }
}

TEST_F(SkinMenuTracking, ARightToLeftOwnerOpensSubmenusWithLeft) {
  Load();
  HWND owner = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_EX_LAYOUTRTL);
  HMENU m = Popup();
  size_t withRight = 0, withLeft = 0;
  MenuSteps() = {[owner] { PostKey(owner, VK_UP); },
                 [owner] { PostKey(owner, VK_UP); },
                 [owner] { PostKey(owner, VK_RIGHT); },
                 [&] {
                   withRight = Popups().size();
                   PostKey(owner, VK_LEFT);
                 },
                 [&] {
                   withLeft = Popups().size();
                   PostKey(owner, VK_ESCAPE);
                 }};
  KTSkinTrackPopupMenu(m, TPM_RETURNCMD, 300, 50, owner, nullptr);
  // In a mirrored menu Right does not open the submenu of More, so only the root is showing; Left
  // then opens it. The last Esc closes just the submenu, and the fixture's own Esc closes the root
  // once the script is empty.
  EXPECT_EQ(withRight, 1u);
  EXPECT_EQ(withLeft, 2u);
}

TEST_F(SkinMenuTracking, ADoubleClickOnASubmenuChoosesItsDefaultItem) {
  Load();
  HWND owner = Owner();
  HMENU m = Popup();
  // FALSE means that 11 is an id and not a position, so Beta becomes the submenu's default.
  SetMenuDefaultItem(GetSubMenu(m, 4), 11, FALSE);
  MenuSteps() = {[&] {
    CRect wr;
    GetWindowRect(Popups()[0], &wr);
    const CPoint p(wr.left + 20, wr.top + 75 + 10);  // "More"
    MoveTo(p);
    // The message carries 0, 0 as its point, so the item has to be found from the cursor that
    // MoveTo() placed.
    PostMessageA(owner, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
  }};
  EXPECT_EQ(KTSkinTrackPopupMenu(m, TPM_RETURNCMD, 50, 50, owner, nullptr), 11);
}

TEST_F(SkinMenuTracking, RightButtonTrackingChoosesWithTheRightButton) {
  Load();
  HWND owner = Owner();
  auto clickItem1 = [&](UINT down, UINT up) {
    // Returns the step to be run later. The two messages are copied because they are parameters
    // that no longer exist by then.
    return [&, down, up] {
      const CPoint p = Centre(ItemOf(Popups()[0], 1));
      MoveTo(p);
      PostMessageA(owner, down, 0, 0);
      PostMessageA(owner, up, 0, 0);
    };
  };
  MenuSteps() = {clickItem1(WM_RBUTTONDOWN, WM_RBUTTONUP)};
  EXPECT_EQ(KTSkinTrackPopupMenu(Popup(), TPM_RETURNCMD | TPM_RIGHTBUTTON, 50, 50, owner, nullptr), 2);
  // Without right-button tracking the right button does not choose.
  MenuSteps() = {clickItem1(WM_RBUTTONDOWN, WM_RBUTTONUP)};
  // The same click chooses nothing here, so the menu stays open until the fixture's Esc ends it
  // with 0.
  EXPECT_EQ(KTSkinTrackPopupMenu(Popup(), TPM_RETURNCMD, 50, 50, owner, nullptr), 0);
}

TEST_F(SkinMenuTracking, APopupOpenedWithTheButtonDownSurvivesTheFirstRelease) {
  Load();
  HWND owner = Owner();
  // The press that opened the menu is still down.
  SetCursorPos(45, 45);
  // The press is at 45, 45, just outside the popup that opens at 50, 50.
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 45, 45);
  MSG msg;
  // Empties the queue so that the loop sees only the button held down, and does not take the
  // earlier press for a click outside the menu.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  size_t after = 0;
  MenuSteps() = {[&] {
                   platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 45, 45);
                 },
                 [&] {
                   // Runs only if the menu outlived the release. Had the release ended it, the
                   // count would still be 0.
                   after = Popups().size();
                   PostKey(owner, VK_ESCAPE);
                 }};
  EXPECT_EQ(KTSkinTrackPopupMenu(Popup(), TPM_RETURNCMD, 50, 50, owner, nullptr), 0);
  EXPECT_EQ(after, 1u);
}
