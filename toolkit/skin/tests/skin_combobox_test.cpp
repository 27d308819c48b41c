// The combo box, date-time picker and month calendar objects: edge styles
// taken at creation, the background message, the border (border fill or
// image) and the drop-down button, simple combo boxes, the list as a list
// box, the picker's strip opening the calendar, the DTS_SHOWNONE glyph, the
// up-down picker's arrows on screen, and the calendars' colours.
#include <gtest/gtest.h>

#include "platform/comctl/datetime.h"
#include "platform/comctl/monthcal.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "toolkit/skin/skin_combobox.h"
#include "toolkit/skin/skin_edit.h"
#include "toolkit/skin/tests/skin_control_fixture.h"
#include "platform/user/tests/screen_pixels.h"

using namespace skintest;

namespace {

// Creates combo boxes, date-time pickers and a month calendar under a loaded skin, then checks
// them through their window styles, the skin object attached to them, or the colour of single
// pixels. Load comes first in each test, before the controls exist, so that they are created under
// the skin. Pixels are taken from a canvas the control was printed into, from a direct call of the
// skin object, or from the composed screen. Since the fixture paints parts in one flat colour per
// part and state, a single pixel is enough to tell which picture was used.
constexpr COLORREF kComboBorder = RGB(9, 8, 7);      // the scheme's
// Has to match BorderColor in ExtraScheme below. It differs from the combo box's border so that a
// pixel tells whose frame was drawn.
constexpr COLORREF kEditBorder = RGB(0, 77, 200);
// The drop-down button is part 1 of its class; state 2, for example, gives RGB(108, 13, 25).
COLORREF DropColor(int state) { return PartColor(kTagComboBox, 1, state); }

}  // namespace

class SkinComboBox : public ControlSkinTest {
 protected:
  // The base SetUp calls this while it writes the package, so the section is already in the scheme
  // when a test calls Load.
  std::string ExtraScheme() override { return "[Edit]\nBgType = BorderFill\nBorderColor = 0 77 200\n"; }
  template <class T>
  T* ObjectOf(HWND w) {
    // Gives null both when the window has no skin object and when its object is of another type,
    // so a non-null result proves the type as well.
    return dynamic_cast<T*>(KTSkinManager()->Lookup(w));
  }
};

// The edge styles are asked for at creation and read back afterwards, so their absence shows they
// were removed on the way.
TEST_F(SkinComboBox, EdgeStylesGoAtCreationAndTheBackgroundMessageFollowsTheEdit) {
  Load();
  HWND combo = Track(CreateWindowExA(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, "ComboBox", "",
                                     WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWN, 0, 0, 120, 200, Parent(),
                                     nullptr, nullptr, nullptr));
  EXPECT_FALSE(GetWindowLongA(combo, GWL_STYLE) & WS_BORDER);
  EXPECT_FALSE(GetWindowLongA(combo, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  auto* object = ObjectOf<CKTSkinObjectComboBox>(combo);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetCtlColorMessage(), (UINT)WM_CTLCOLOREDIT);
  // Read-only belongs to the edit child of a CBS_DROPDOWN box, so the message goes to the child
  // while the answer is asked of the combo box's object.
  SendMessageA(GetWindow(combo, GW_CHILD), EM_SETREADONLY, TRUE, 0);
  EXPECT_EQ(object->GetCtlColorMessage(), (UINT)WM_CTLCOLORSTATIC);
  // Read-only is taken back first; otherwise the static colour expected below could come from it
  // instead of from disabling.
  SendMessageA(GetWindow(combo, GW_CHILD), EM_SETREADONLY, FALSE, 0);
  EnableWindow(combo, FALSE);
  EXPECT_EQ(object->GetCtlColorMessage(), (UINT)WM_CTLCOLORSTATIC);
}

TEST_F(SkinComboBox, ABorderFillFrameAndTheDropButtonInItsStates) {
  Load();
  HWND combo = Control("ComboBox", CBS_DROPDOWNLIST, 0, 0, 120, 200);
  RECT rc;
  GetClientRect(combo, &rc);
  // The 200 given at creation includes room for the dropped list, so the height of the closed box
  // is read back from the client area.
  const int h = rc.bottom;
  const COLORREF window = KTSkinManager()->GetMetrics()->GetColor(COLOR_WINDOW);
  // Prints into a fresh canvas at each call, so a check sees the control's present state and no
  // leftovers of an earlier one.
  auto printed = [&](int x, int y) {
    Canvas canvas(rc.right, rc.bottom);
    Print(combo, canvas);
    return canvas.At(x, y);
  };
  EXPECT_EQ(printed(0, h / 2), kComboBorder);
  EXPECT_EQ(printed(1, h / 2), window);
  EXPECT_EQ(printed(2, h / 2), window);
  EXPECT_EQ(printed(60, 0), kComboBorder);
  EXPECT_EQ(printed(60, h - 1), kComboBorder);
  EXPECT_EQ(printed(119, h / 2), DropColor(1));   // 21 wide at the right, over the border
  EXPECT_EQ(printed(99, h / 2), DropColor(1));
  // The button covers columns 99 to 119 (120 - 21 = 99), so 98 is the last column of the field and
  // fixes the button's left edge.
  EXPECT_EQ(printed(98, h / 2), window);
  // The point (10, 5) is in the field and not on the button: hovering anywhere over a drop-down
  // list makes its button hot.
  SendMessageA(combo, WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
  EXPECT_EQ(printed(110, h / 2), DropColor(2));
  SendMessageA(combo, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(printed(110, h / 2), DropColor(1));
  EnableWindow(combo, FALSE);
  EXPECT_EQ(printed(110, h / 2), DropColor(4));
}

// Focused, a drop-down list shows its chosen item on the selection colour;
// with no item chosen its field keeps the field's colour (with the focus
// rectangle) instead of a bar of the selection colour with no text.
TEST_F(SkinComboBox, AFocusedListWithNothingChosenShowsNoSelectionBar) {
  Load();
  HWND combo = Control("ComboBox", CBS_DROPDOWNLIST, 0, 0, 120, 200);
  ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("A"));
  RECT rc;
  GetClientRect(combo, &rc);
  const COLORREF selection = KTSkinManager()->GetMetrics()->GetColor(COLOR_HIGHLIGHT);
  // Pixels of the selection colour in the field, left of the button.
  auto selectionPixels = [&] {
    Canvas canvas(rc.right, rc.bottom);
    Print(combo, canvas);
    int n = 0;
    // Stopping at column 90 keeps well clear of the button, which starts at column 99 in a box of
    // this width.
    for (int y = 0; y < rc.bottom; ++y)
      for (int x = 0; x < 90; ++x) n += canvas.At(x, y) == selection;
    return n;
  };
  struct Case {
    const char* what;
    bool focused;
    // An index for CB_SETCURSEL; -1 clears the selection, which the third row needs after the
    // second has chosen item 0.
    int chosen;
    bool bar;
  } cases[] = {
      {"focused, nothing chosen", true, -1, false},
      {"focused, an item chosen", true, 0, true},
      {"not focused, nothing chosen", false, -1, false},
  };
  for (const Case& c : cases) {
    ::SetFocus(c.focused ? combo : Parent());
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(c.chosen), 0);
    // The limit of 100 pixels asks for a filled bar, so a few stray pixels of the same colour
    // would not count as one.
    EXPECT_EQ(selectionPixels() > 100, c.bar) << c.what;
  }
}

TEST_F(SkinComboBox, AnImageBorderIsDrawnAroundTheText) {
  CKTSkinManager* manager = Load();
  std::string ini = ControlScheme("[Edit]\nBgType = BorderFill\nBorderColor = 0 77 200\n");
  // The text must equal what ControlScheme writes, character for character. If that section is
  // changed there, find gives npos and the replace below throws std::out_of_range.
  const size_t at = ini.find("[ComboBox]\nBgType = BorderFill\nBorderColor = 9 8 7\n");
  ini.replace(at, std::strlen("[ComboBox]\nBgType = BorderFill\nBorderColor = 9 8 7\n"),
              "[ComboBox]\nImageFile = ComboFrame.png\n");
  auto images = ControlImages();
  // The scheme says ComboFrame.png; in the package the dot becomes an underscore, as in
  // ControlImages.
  images.emplace_back(u"ComboFrame_png", Rgba(8, 8, Opaque(RGB(66, 55, 44))));
  Released<CKTSkinManagerSchema> framed(ReadSchema(manager, ini, images));
  framed->RefreshMetrics();
  HWND combo = Control("ComboBox", CBS_DROPDOWNLIST, 0, 0, 120, 200);
  // Gives the second schema to this one window; the loaded scheme stays in place for the rest.
  manager->SetWindowSchema(combo, framed.get());
  RECT rc;
  GetClientRect(combo, &rc);
  Canvas canvas(rc.right, rc.bottom);
  Print(combo, canvas);
  EXPECT_EQ(canvas.At(1, rc.bottom / 2), RGB(66, 55, 44));
  EXPECT_EQ(canvas.At(2, rc.bottom / 2), RGB(66, 55, 44));
  // The image is a single flat colour, so a different colour in column 3 shows that its centre was
  // left out and the field begins there.
  EXPECT_NE(canvas.At(3, rc.bottom / 2), RGB(66, 55, 44));
  EXPECT_EQ(canvas.At(110, rc.bottom / 2), DropColor(1));
}

TEST_F(SkinComboBox, ASimpleComboBoxGetsOnlyItsEditsBorder) {
  Load();
  HWND combo = Control("ComboBox", CBS_SIMPLE, 0, 0, 120, 100);
  auto* object = ObjectOf<CKTSkinObjectComboBox>(combo);
  ASSERT_NE(object, nullptr);
  // Index -1 asks for the height of the selection field instead of a list item. A fixed frame
  // above and one below it give the bottom of the edit part.
  const int bottom = (int)SendMessageA(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
  Canvas canvas(120, 100, RGB(255, 0, 255));
  // Called directly instead of printing the control, so the canvas holds just what the skin object
  // itself draws and the magenta shows what it left alone.
  object->DrawComboBox(canvas.dc());
  EXPECT_EQ(canvas.At(0, 5), kEditBorder);
  EXPECT_EQ(canvas.At(60, bottom - 1), kEditBorder);
  EXPECT_EQ(canvas.At(60, bottom), RGB(255, 0, 255));  // the list below is left alone
}

TEST_F(SkinComboBox, TheListIsSkinnedAsAListBoxAlsoWhenApplied) {
  Load();
  HWND combo = Control("ComboBox", CBS_DROPDOWNLIST, 0, 0, 120, 200);
  HWND list = ObjectOf<CKTSkinObjectComboBox>(combo)->GetListWindow();
  ASSERT_NE(list, nullptr);
  EXPECT_NE(ObjectOf<CKTSkinObjectListBox>(list), nullptr);
  // Attached afterwards, a combo box brings its list along.
  KTSkinManager()->SetAutoApplyNewWindows(FALSE);
  HWND later = Control("ComboBox", CBS_DROPDOWNLIST, 0, 30, 120, 200);
  HWND laterList = nullptr;
  {
    COMBOBOXINFO info = {};
    // GetComboBoxInfo fails unless the size is filled in beforehand.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(later, &info));
    laterList = info.hwndList;
  }
  // Makes sure the list starts without a skin object; otherwise the check after ApplyWindow would
  // prove nothing.
  ASSERT_EQ(KTSkinManager()->Lookup(laterList), nullptr);
  KTSkinManager()->ApplyWindow(later);
  EXPECT_NE(ObjectOf<CKTSkinObjectListBox>(laterList), nullptr);
}

TEST_F(SkinComboBox, AClickInThePickersStripOpensTheCalendar) {
  Load();
  HWND picker = Control(DATETIMEPICK_CLASSA, 0, 0, 0, 150, 24);
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 12));
  SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(20, 12));
  // A click at x 20 falls on the date and must open nothing; the click at x 145 further down hits
  // the strip at the right end.
  EXPECT_EQ(SendMessageA(picker, DTM_GETMONTHCAL, 0, 0), 0);
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(145, 12));
  HWND calendar = reinterpret_cast<HWND>(SendMessageA(picker, DTM_GETMONTHCAL, 0, 0));
  ASSERT_NE(calendar, nullptr);
  // Opening the calendar may leave the focus on the picker, on a child of it or on the calendar;
  // all three are accepted.
  EXPECT_EQ(GetFocus() == picker || IsChild(picker, GetFocus()) || GetFocus() == calendar, true);
  // The drop-down calendar is a month calendar in the skin's colours.
  EXPECT_EQ((COLORREF)SendMessageA(calendar, MCM_GETCOLOR, MCSC_TITLEBK, 0),
            KTSkinManager()->GetMetrics()->GetColor(COLOR_ACTIVECAPTION));
  SendMessageA(picker, WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
}

TEST_F(SkinComboBox, TheShowNoneGlyphFollowsTheDateAndEnabling) {
  Load();
  HWND picker = Control(DATETIMEPICK_CLASSA, DTS_SHOWNONE, 0, 0, 150, 24);
  RECT rc;
  GetClientRect(picker, &rc);
  // The glyph is a square that leaves one pixel above and below. With a client height of 24 its
  // side is 22 and its centre lies at (12, 12).
  const int side = rc.bottom - 2;
  const int cx = 1 + side / 2, cy = 1 + side / 2;
  struct Row {
    bool date, enabled;
    // Frames of the check box part: 1 and 4 are unticked, normal and disabled; 5 and 8 are the
    // same two when a date is set.
    int state;
  } rows[] = {{false, true, 1}, {false, false, 4}, {true, true, 5}, {true, false, 8}};
  for (const Row& row : rows) {
    SYSTEMTIME st = {2024, 5, 0, 20, 9, 0, 0, 0};
    SendMessageA(picker, DTM_SETSYSTEMTIME, row.date ? GDT_VALID : GDT_NONE, row.date ? (LPARAM)&st : 0);
    EnableWindow(picker, row.enabled);
    Canvas canvas(rc.right, rc.bottom);
    Print(picker, canvas);
    // On failure the two flags are printed side by side, so "10" means a date is set and the
    // picker is disabled.
    EXPECT_EQ(canvas.At(cx, cy), PartColor(kTagButton, 3, row.state)) << row.date << row.enabled;
  }
}

// The year-month pickers of the statistics pages: their arrows are the
// skin's spin pictures on screen, the upper half "up" and the lower half
// "down", greyed while the value cannot be stepped. (The picker clears its
// button strip; what lies over it must still show.)
TEST_F(SkinComboBox, AnUpDownPickersArrowsAreTheSpinPicturesOnScreen) {
  Load();
  HWND picker = Control(DATETIMEPICK_CLASSA, DTS_UPDOWN | DTS_SHOWNONE, 10, 10, 150, 24);
  SendMessageA(picker, DTM_SETFORMATA, 0, (LPARAM) "yyyy-MM");
  RECT rc;
  GetClientRect(picker, &rc);
  // The arrows are as wide as a vertical scroll bar, so half that width in from the right edge is
  // their middle column.
  const int x = rc.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
  const int upY = rc.bottom / 4, downY = rc.bottom * 3 / 4;
  struct Row {
    const char* what;
    bool date, enabled;
    int state;
  } rows[] = {{"enabled", true, true, 1}, {"disabled", true, false, 4}, {"no date", false, true, 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SYSTEMTIME st = {2024, 5, 0, 20, 9, 0, 0, 0};
    SendMessageA(picker, DTM_SETSYSTEMTIME, row.date ? GDT_VALID : GDT_NONE, row.date ? (LPARAM)&st : 0);
    EnableWindow(picker, row.enabled);
    // This test needs a real paint, not a print: invalidate, let the messages run, then compose
    // the screen before reading pixels from it.
    InvalidateRect(picker, nullptr, TRUE);
    Pump();
    screentest::Compose();
    EXPECT_EQ(screentest::ClientPixel(picker, x, upY), PartColor(kTagSpin, 1, row.state));
    EXPECT_EQ(screentest::ClientPixel(picker, x, downY), PartColor(kTagSpin, 2, row.state));
  }
}

TEST_F(SkinComboBox, CalendarsTakeTheSkinsColours) {
  Load();
  HWND calendar = Control(MONTHCAL_CLASSA, 0, 0, 0, 200, 160);
  HWND picker = Control(DATETIMEPICK_CLASSA, 0, 0, 170, 150, 24);
  CKTSkinManagerMetrics* metrics = KTSkinManager()->GetMetrics();
  const struct {
    int which, color;
  } rows[] = {{MCSC_BACKGROUND, COLOR_WINDOW}, {MCSC_MONTHBK, COLOR_WINDOW},      {MCSC_TEXT, COLOR_WINDOWTEXT},
              {MCSC_TITLEBK, COLOR_ACTIVECAPTION}, {MCSC_TITLETEXT, COLOR_CAPTIONTEXT}, {MCSC_TRAILINGTEXT, COLOR_GRAYTEXT}};
  for (const auto& row : rows) {
    EXPECT_EQ((COLORREF)SendMessageA(calendar, MCM_GETCOLOR, row.which, 0), metrics->GetColor(row.color)) << row.which;
    // The picker keeps colours for the calendar it will drop down, under the same MCSC indexes,
    // and they can be asked for without opening it.
    EXPECT_EQ((COLORREF)SendMessageA(picker, DTM_GETMCCOLOR, row.which, 0), metrics->GetColor(row.color)) << row.which;
  }
}
