// The button skin object: which BUTTON part and state each kind of button
// draws in each condition, where glyphs, captions and group-box frames go,
// the parent's background, and the messages the control would otherwise
// paint natively on.
#include <gtest/gtest.h>

#include "toolkit/skin/skin_button.h"
#include "toolkit/skin/tests/skin_control_fixture.h"

using namespace skintest;

namespace {

// What the parent's brush paints. A pixel of this colour shows that the skin filled the spot with
// the parent's background and did not merely leave it alone.
constexpr COLORREF kParentColor = RGB(7, 99, 7);
// What a canvas holds before printing. A pixel still this colour was not painted at all, which
// tells "transparent" apart from "filled with the parent's colour".
constexpr COLORREF kCanvasColor = RGB(255, 0, 255);
constexpr COLORREF kCheckedHotText = RGB(1, 2, 250);  // the scheme's

COLORREF ButtonColor(int part, int state) { return PartColor(kTagButton, part, state); }

// Reads what the window itself shows now and asks for no paint, so it can catch a face drawn too
// early. PrintedAt, by contrast, makes the control draw afresh.
COLORREF ClientPixel(HWND w, int x, int y) {
  HDC dc = GetDC(w);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(w, dc);
  return c;
}

}  // namespace

class SkinButton : public ControlSkinTest {
 protected:
  void SetUp() override {
    ControlSkinTest::SetUp();
    parentBrush_ = CreateSolidBrush(kParentColor);
  }
  // The base teardown runs first, so the brush still exists for whatever painting that sets off.
  void TearDown() override {
    ControlSkinTest::TearDown();
    DeleteObject(parentBrush_);
  }
  // Each call prints onto a new canvas, so nothing from an earlier print can be mistaken for the
  // current one. The canvas may be larger than the control; the part beyond it keeps the canvas
  // colour.
  COLORREF PrintedAt(HWND b, int x, int y) {
    Canvas canvas(120, 60, kCanvasColor);
    Print(b, canvas);
    return canvas.At(x, y);
  }
  HBRUSH parentBrush_ = nullptr;
};

TEST_F(SkinButton, ControlsOfTheButtonClassGetTheButtonObject) {
  Load();
  for (LPCSTR name : {"Button", "WindowsForms10.BUTTON.app.0.1"}) {
    CREATESTRUCTA cs = {};
    cs.style = WS_CHILD;
    HWND w = Make("SkinControlParent", WS_POPUP);
    // Takes off an object the window may already have, so that the one returned next comes from
    // the name passed in and not from the window's real class.
    KTSkinManager()->Remove(w, FALSE);
    CKTSkinObject* object = KTSkinManager()->HookWindow(w, name, &cs, FALSE);
    EXPECT_NE(dynamic_cast<CKTSkinObjectButton*>(object), nullptr) << name;
  }
}

TEST_F(SkinButton, PartAndStateFollowTypeCheckEnablingPressAndHover) {
  Load();
  // With kCapturedOutside the cursor is off the button but the button holds the mouse capture,
  // which alone is enough for the hot state.
  enum How { kPlain, kPressed, kHot, kCapturedOutside, kDisabled };
  // Push buttons use state 1 for normal, 2 hot, 3 pressed, 4 disabled and 5 default. Boxes and
  // radios count in fours (normal, hot, pressed, disabled) from 1 unchecked, 5 checked and 9
  // mixed: checked and hot is 5 + 1 = 6, mixed and disabled 9 + 3 = 12. A two-state box set
  // indeterminate has no mixed group to use and falls back to the checked one, hence 5 and 7.
  struct Row {
    DWORD style;
    UINT check;
    How how;
    int part, state;
    const char* what;
  } rows[] = {
      {BS_PUSHBUTTON, 0, kPlain, 1, 1, "push button"},
      {BS_DEFPUSHBUTTON, 0, kPlain, 1, 5, "default push button"},
      {BS_PUSHBUTTON, 0, kPressed, 1, 3, "pressed"},
      {BS_DEFPUSHBUTTON, 0, kHot, 1, 2, "hot wins over default"},
      {BS_PUSHBUTTON, 0, kCapturedOutside, 1, 2, "captured with the cursor outside"},
      {BS_PUSHBUTTON, 0, kDisabled, 1, 4, "disabled"},
      {BS_AUTOCHECKBOX | BS_PUSHLIKE, BST_CHECKED, kPlain, 1, 3, "checked push-like box"},
      {BS_AUTOCHECKBOX, BST_UNCHECKED, kPlain, 3, 1, "check box"},
      {BS_AUTOCHECKBOX, BST_CHECKED, kHot, 3, 6, "checked and hot"},
      {BS_AUTOCHECKBOX, BST_CHECKED, kDisabled, 3, 8, "checked and disabled"},
      {BS_CHECKBOX, BST_INDETERMINATE, kPlain, 3, 5, "two-state box set indeterminate"},
      {BS_CHECKBOX, BST_INDETERMINATE, kPressed, 3, 7, "two-state box set indeterminate, pressed"},
      {BS_AUTO3STATE, BST_INDETERMINATE, kPlain, 3, 9, "three-state box, mixed"},
      {BS_3STATE, BST_INDETERMINATE, kDisabled, 3, 12, "three-state box, mixed and disabled"},
      {BS_AUTORADIOBUTTON, BST_UNCHECKED, kPressed, 2, 3, "radio pressed"},
      {BS_RADIOBUTTON, BST_CHECKED, kPlain, 2, 5, "radio checked"},
  };
  // One sample point serves all rows. At (3, 10) a push button shows its face, and a glyph 13 high
  // centred in 20 rows also covers row 10.
  for (const Row& row : rows) {
    HWND b = Control("Button", row.style, 0, 0, 60, 20);
    SendMessageA(b, BM_SETCHECK, row.check, 0);
    switch (row.how) {
      // BM_SETSTATE presses the button without a click, so neither capture nor hover comes into
      // play.
      case kPressed: SendMessageA(b, BM_SETSTATE, TRUE, 0); break;
      case kHot: SendMessageA(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); break;
      case kCapturedOutside:
        SendMessageA(b, WM_MOUSEMOVE, 0, MAKELPARAM(500, 500));
        SetCapture(b);
        break;
      case kDisabled: EnableWindow(b, FALSE); break;
      default: break;
    }
    // The glyph of boxes and radios sits at the left, centred.
    EXPECT_EQ(PrintedAt(b, 3, 10), ButtonColor(row.part, row.state)) << row.what;
    // The capture is given back before the window goes, so the next row starts without it.
    if (row.how == kCapturedOutside) ReleaseCapture();
    DestroyWindow(b);
  }
}

TEST_F(SkinButton, TheMouseMakesAButtonHotUntilItLeaves) {
  Load();
  HWND b = Control("Button", BS_PUSHBUTTON, 0, 0, 60, 20);
  CKTSkinObjectButton* object = dynamic_cast<CKTSkinObjectButton*>(KTSkinManager()->Lookup(b));
  ASSERT_NE(object, nullptr);
  SendMessageA(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(object->IsHot());
  // The leave message is sent by hand, so the test does not depend on where the real cursor is.
  SendMessageA(b, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(object->IsHot());
  EXPECT_EQ(PrintedAt(b, 30, 2), ButtonColor(1, 1));
}

TEST_F(SkinButton, GlyphsFollowTheAlignmentStyles) {
  Load();
  // The test face is 12 high: a glyph of 13 is centred on 15 rows (12 and a
  // quarter) at the top or at the bottom.
  struct Row {
    // The two points bound the glyph. At the right it covers columns 87 to 99 of 100, so 99 is
    // inside and 86 is not. At the top a 13-high glyph in 15 rows starts at (15 - 13) / 2 = 1 and
    // ends at 13; at the bottom it covers 24 to 36.
    DWORD style;
    POINT inside, outside;
    const char* what;
  } rows[] = {
      {BS_AUTOCHECKBOX, {0, 12}, {13, 12}, "glyph at the left, centred"},
      {BS_AUTOCHECKBOX | BS_LEFTTEXT, {99, 12}, {86, 12}, "left text: glyph at the right"},
      {BS_AUTOCHECKBOX | BS_TOP, {5, 1}, {5, 0}, "top: one row down"},
      {BS_AUTOCHECKBOX | BS_TOP, {5, 13}, {5, 14}, "top: thirteen rows"},
      {BS_AUTOCHECKBOX | BS_BOTTOM, {5, 24}, {5, 23}, "bottom: from 38 + 1 - 15"},
      {BS_AUTOCHECKBOX | BS_BOTTOM, {5, 36}, {5, 37}, "bottom, thirteen rows"},
  };
  ParentBrush() = parentBrush_;
  for (const Row& row : rows) {
    HWND b = Control("Button", row.style, 0, 0, 100, 38);
    Canvas canvas(100, 38, kCanvasColor);
    Print(b, canvas);
    EXPECT_EQ(canvas.At(row.inside.x, row.inside.y), ButtonColor(3, 1)) << row.what;
    EXPECT_EQ(canvas.At(row.outside.x, row.outside.y), kParentColor) << row.what;
    DestroyWindow(b);
  }
}

TEST_F(SkinButton, AGroupBoxFrameIsCutBehindItsCaption) {
  Load();
  ParentBrush() = parentBrush_;
  // "Group" is 30 wide in the test face; the caption takes 2 edges more.
  struct Row {
    DWORD align;
    // The caption box is 30 + 4 = 34 wide and the cut starts 2 before it, so each cut is 36 wide.
    // Left: the box starts at 1 + 8 = 9, the cut runs from 7 to 43. Right: the box ends at 100 - 1
    // - 6 = 93, the cut starts at 93 - 34 - 2 = 57. Centred: (100 - 34) / 2 + 1 = 34, so from 32
    // to 68.
    int cutFrom, cutTo;  // the frame's top line is gone from cutFrom to cutTo - 1
  } rows[] = {
      {0, 7, 43},             // left: at border + 8, the cut one edge further left
      {BS_RIGHT, 57, 93},     // ends at 100 - border - 6
      {BS_CENTER, 32, 68},    // centred plus a border
  };
  for (const auto& row : rows) {
    HWND b = Control("Button", BS_GROUPBOX | row.align, 0, 0, 100, 50, "Group");
    Canvas canvas(100, 50, kCanvasColor);
    Print(b, canvas);
    const int frameTop = 6;  // half the text height down
    EXPECT_EQ(canvas.At(row.cutFrom - 1, frameTop), ButtonColor(4, 1)) << row.align;
    EXPECT_EQ(canvas.At(row.cutFrom, frameTop), kParentColor) << row.align;
    EXPECT_EQ(canvas.At(row.cutTo - 1, frameTop + 5), kParentColor) << row.align;
    EXPECT_EQ(canvas.At(row.cutTo, frameTop), ButtonColor(4, 1)) << row.align;
    // Above the frame the group box paints nothing.
    EXPECT_EQ(canvas.At(2, 2), kCanvasColor) << row.align;
    DestroyWindow(b);
  }
}

TEST_F(SkinButton, ANullBrushParentGetsATransparentButton) {
  Load();
  HWND b = Control("Button", BS_AUTOCHECKBOX, 0, 0, 100, 20);
  ParentBrush() = parentBrush_;
  EXPECT_EQ(PrintedAt(b, 50, 1), kParentColor);
  // The same button is printed again, so the brush has to be asked for at each paint. With a null
  // brush the canvas shows through beside the glyph, while the glyph itself is still drawn.
  ParentBrush() = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  EXPECT_EQ(PrintedAt(b, 50, 1), kCanvasColor);
  EXPECT_EQ(PrintedAt(b, 3, 10), ButtonColor(3, 1));
}

TEST_F(SkinButton, StateAndTextChangesNeverShowTheNativeFace) {
  Load();
  HWND b = Control("Button", BS_PUSHBUTTON, 0, 0, 60, 20);
  // Flushes the first paint, so that the window holds the skin's face before any state changes.
  UpdateWindow(b);
  ASSERT_EQ(ClientPixel(b, 30, 2), ButtonColor(1, 1));
  // The control paints at once on both; the skin repaints when asked.
  SendMessageA(b, BM_SETSTATE, TRUE, 0);
  // Still the old face: the native one has not appeared, and the pressed one waits for the next
  // paint.
  EXPECT_EQ(ClientPixel(b, 30, 2), ButtonColor(1, 1));
  // Whatever holds the native paint back must leave the window's visible style set.
  EXPECT_TRUE(GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE);
  UpdateWindow(b);
  EXPECT_EQ(ClientPixel(b, 30, 2), ButtonColor(1, 3));
  SetWindowTextA(b, "Renamed");
  EXPECT_EQ(ClientPixel(b, 30, 2), ButtonColor(1, 3));
  SendMessageA(b, BM_SETSTATE, FALSE, 0);
  UpdateWindow(b);
  EXPECT_EQ(ClientPixel(b, 30, 2), ButtonColor(1, 1));
  // Holding back the paint must not swallow the message: the new text has to reach the control.
  char text[32] = {};
  GetWindowTextA(b, text, sizeof text);
  EXPECT_STREQ(text, "Renamed");
}

TEST_F(SkinButton, FocusRectangleUnlessTheUiStateHidesIt) {
  Load();
  HWND b = Control("Button", BS_PUSHBUTTON, 0, 0, 60, 24, "OK");
  SetFocus(b);
  ASSERT_EQ(GetFocus(), b);
  // The push content shrinks by an edge (2) and the focus by a border (1):
  // the dotted rectangle starts at (3, 3).
  SendMessageA(b, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  Canvas shown(60, 24);
  Print(b, shown);
  SendMessageA(b, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  Canvas hidden(60, 24);
  Print(b, hidden);
  // 5 - 4 is state 1, so all three checks compare with the same normal face. Only a dot of the
  // focus rectangle can make (3, 3) differ.
  EXPECT_NE(shown.At(3, 3), ButtonColor(1, 5 - 4));
  EXPECT_EQ(hidden.At(3, 3), ButtonColor(1, 1));
  EXPECT_EQ(shown.At(1, 1), ButtonColor(1, 1));
}

TEST_F(SkinButton, ASplitButtonDrawsItsArrowAndSeparator) {
  Load();
  HWND b = Control("Button", kSkinButtonSplit, 0, 0, 80, 24);
  Canvas canvas(80, 24);
  Print(b, canvas);
  // The drop area: 12 pixels inside the face shrunk by 4, from x = 64.
  CKTSkinManagerMetrics* metrics = KTSkinManager()->GetMetrics();
  // The face's right edge is 80 - 4 = 76, and 76 - 12 = 64. The separator is two columns, shadow
  // and then highlight.
  EXPECT_EQ(canvas.At(64, 12), metrics->GetColor(COLOR_BTNSHADOW));
  EXPECT_EQ(canvas.At(65, 12), metrics->GetColor(COLOR_BTNHIGHLIGHT));
  // The arrow's top edge runs from r - 8 to r - 2 at c - 2 (r = 76, c = 12).
  EXPECT_EQ(canvas.At(70, 10), metrics->GetColor(COLOR_BTNTEXT));
  // Column 71 is the middle of the top edge, 68 to 74, so the arrow still covers it two rows down.
  // At (70, 14) the face is back.
  EXPECT_EQ(canvas.At(71, 12), metrics->GetColor(COLOR_BTNTEXT));
  EXPECT_EQ(canvas.At(70, 14), ButtonColor(1, 1));
}

TEST_F(SkinButton, CheckBoxTextTakesTheStatesTextColor) {
  Load();
  const COLORREF plain = KTSkinManager()->GetMetrics()->GetColor(COLOR_BTNTEXT);
  auto captionHas = [&](HWND b, COLORREF colour) {
    Canvas canvas(100, 20, kCanvasColor);
    Print(b, canvas);
    // Starts at 16, clear of the 13-wide glyph, so that only caption pixels can match. One exact
    // match is enough.
    for (int x = 16; x < 40; ++x)
      for (int y = 0; y < 20; ++y)
        if (canvas.At(x, y) == colour) return true;
    return false;
  };
  HWND b = Control("Button", BS_AUTOCHECKBOX, 0, 0, 100, 20, "WWWW");
  EXPECT_TRUE(captionHas(b, plain));
  EXPECT_FALSE(captionHas(b, kCheckedHotText));
  SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
  // The colour belongs to the checked and hot state, so both the check and the mouse move are
  // needed.
  SendMessageA(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(captionHas(b, kCheckedHotText));
  EXPECT_FALSE(captionHas(b, plain));
}

TEST_F(SkinButton, WithTheSkinOffTheControlDrawsItself) {
  Load();
  HWND b = Control("Button", BS_PUSHBUTTON, 0, 0, 60, 20);
  // Loading a file that is not there turns the skin off. The object stays attached to the button,
  // and must then leave the painting to the control.
  KTSkinManager()->LoadSkin(Path("missing.twstyles").c_str(), "Scheme.ini");
  ASSERT_FALSE(KTSkinManager()->IsEnabled());
  EXPECT_NE(KTSkinManager()->Lookup(b), nullptr);
  EXPECT_NE(PrintedAt(b, 30, 2), ButtonColor(1, 1));
}
