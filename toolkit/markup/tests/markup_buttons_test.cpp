// Buttons, check boxes and radio buttons: the press-and-release state
// machine, toggling, radio exclusivity, measure and arrange, and the
// chrome's pixels in the classic look and through a faked visual style.
#include "platform/kernel/replaceable.h"
#include "toolkit/markup/markup_buttons.h"
#include "toolkit/markup/markup_panels.h"
#include "toolkit/markup/tests/markup_host_fixture.h"
#include "toolkit/markup/tests/markup_pixels_fixture.h"

namespace markuptest {
namespace {

using MarkupButtons = MarkupHostTest;

// Stacked at 20 each, b covers y 0 to 19 and off covers 20 to 39, so the tests hit b with y 10,
// off with y 30 and neither with y 80. The disabled button has the handler too, so that a wrong
// click would show in the log.
constexpr char kButtonRow[] =
    "<StackPanel>"
    "<Button x:Name='b' Height='20' Click='Log'>Go</Button>"
    "<Button x:Name='off' Height='20' IsEnabled='False' Click='Log'/>"
    "</StackPanel>";

TEST_F(MarkupButtons, ReleaseOverTheButtonClicksAndOutsideDoesNot) {
  Load(kButtonRow);
  Layout(100, 100);
  CKTMarkupButton* pButton = Find<CKTMarkupButton>(u"b");
  // Press, leave, come back, release: one click.
  Relay(WM_MOUSEMOVE, 10, 10);
  Relay(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  EXPECT_TRUE(pButton->IsPressed());
  // The pointer leaves with the button held: pressed follows the pointer, while button-down lasts
  // until the release. That second state is what lets the press resume when the pointer comes
  // back.
  Relay(WM_MOUSEMOVE, 10, 80, MK_LBUTTON);
  EXPECT_FALSE(pButton->IsPressed());
  EXPECT_TRUE(pButton->IsButtonDown());
  Relay(WM_MOUSEMOVE, 10, 10, MK_LBUTTON);
  EXPECT_TRUE(pButton->IsPressed());
  Relay(WM_LBUTTONUP, 10, 10);
  // Take also empties the log, so the next call sees only what happened since.
  EXPECT_EQ(Take(), Rows({"Click b"}));
  EXPECT_FALSE(pButton->IsPressed());

  // Released outside: no click, and the button lets go.
  Relay(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  Relay(WM_MOUSEMOVE, 10, 80, MK_LBUTTON);
  Relay(WM_LBUTTONUP, 10, 80);
  // An empty log, and button-down cleared: a release elsewhere has to reach the button that took
  // the press, or it would stay down.
  EXPECT_EQ(Take(), Rows());
  EXPECT_FALSE(pButton->IsButtonDown());
  EXPECT_FALSE(pButton->IsMouseOver());
}

TEST_F(MarkupButtons, ADisabledButtonTakesThePressWithoutAClick) {
  Load(kButtonRow);
  Layout(100, 100);
  CKTMarkupButton* pOff = Find<CKTMarkupButton>(u"off");
  // The handler is called directly because the handled flag of the arguments cannot be seen
  // through a relayed message. The click below then goes the usual way.
  CKTMarkupMouseButtonEventArgs args(CKTMarkupInputElement::m_pMouseLeftButtonDownEvent, pOff, m_hWnd, 10, 30);
  pOff->OnMouseLeftButtonDown(&args);
  EXPECT_TRUE(args.m_bHandled);
  EXPECT_FALSE(pOff->IsButtonDown());
  Click(10, 30);
  EXPECT_EQ(Take(), Rows());
}

// Three states run from unchecked through checked and indeterminate back to unchecked, 1, 2, 0,
// with one event for each step. Two states skip the middle: 1, 0, 1.
TEST_F(MarkupButtons, ToggleCycles) {
  Load("<StackPanel>"
       "<CheckBox x:Name='three' Height='20' IsThreeState='True' Checked='Log' Unchecked='Log' "
       "Indeterminate='Log'/>"
       "<CheckBox x:Name='two' Height='20' Checked='Log' Unchecked='Log'/>"
       "</StackPanel>");
  Layout(100, 100);
  CKTMarkupCheckBox* pThree = Find<CKTMarkupCheckBox>(u"three");
  std::vector<int> states;
  for (int i = 0; i < 3; ++i) {
    Click(5, 10);
    states.push_back(pThree->GetIsChecked());
  }
  EXPECT_EQ(states, std::vector<int>({1, 2, 0}));
  EXPECT_EQ(Take(), Rows({"Checked three", "Indeterminate three", "Unchecked three"}));
  CKTMarkupCheckBox* pTwo = Find<CKTMarkupCheckBox>(u"two");
  states.clear();
  for (int i = 0; i < 3; ++i) {
    // y 30 lies in the second box, which covers 20 to 39.
    Click(5, 30);
    states.push_back(pTwo->GetIsChecked());
  }
  EXPECT_EQ(states, std::vector<int>({1, 0, 1}));

  // "True", "False" and "" in markup, without regard to case.
  Built built = BuildWide(m_pContext, U16("<CheckBox IsChecked=''/>"));
  ASSERT_TRUE(built) << built.error;
  EXPECT_EQ(MarkupDynamicCast<CKTMarkupCheckBox>(built.root.Get())->GetIsChecked(), kIndeterminate);
  built = BuildWide(m_pContext, U16("<CheckBox IsChecked='true'/>"));
  EXPECT_EQ(MarkupDynamicCast<CKTMarkupCheckBox>(built.root.Get())->GetIsChecked(), kChecked);
  // An unknown word must fail the build rather than fall back to a default; a failed result
  // converts to false.
  EXPECT_FALSE(BuildWide(m_pContext, U16("<CheckBox IsChecked='Maybe'/>")));
}

// In the inner row a covers x 0 to 29 and b 30 to 59, so the clicks at 5 and 35 hit one each. c
// starts out checked beside that row, under the outer panel.
TEST_F(MarkupButtons, RadioButtonsAreExclusiveWithinTheirParentOnly) {
  Load("<StackPanel>"
       "<StackPanel Orientation='Horizontal' Height='20'>"
       "<RadioButton x:Name='a' Width='30' Click='Log' IsChecked='True'/>"
       "<RadioButton x:Name='b' Width='30' Click='Log'/>"
       "</StackPanel>"
       "<RadioButton x:Name='c' Height='20' IsChecked='True'/>"
       "</StackPanel>");
  Layout(100, 100);
  CKTMarkupRadioButton* pA = Find<CKTMarkupRadioButton>(u"a");
  CKTMarkupRadioButton* pB = Find<CKTMarkupRadioButton>(u"b");
  CKTMarkupRadioButton* pC = Find<CKTMarkupRadioButton>(u"c");
  // A checked radio button clicked stays checked and still clicks.
  Click(5, 10);
  EXPECT_EQ(pA->GetIsChecked(), kChecked);
  EXPECT_EQ(Take(), Rows({"Click a"}));
  Click(35, 10);
  // Checking b clears a, but only b reports a click.
  EXPECT_EQ(pA->GetIsChecked(), kUnchecked);
  EXPECT_EQ(pB->GetIsChecked(), kChecked);
  EXPECT_EQ(pC->GetIsChecked(), kChecked);  // another parent
  EXPECT_EQ(Take(), Rows({"Click b"}));
}

TEST_F(MarkupButtons, MeasureAndArrange) {
  Load("<StackPanel>"
       "<CheckBox x:Name='empty' Padding='1,2,3,4'/>"
       "<CheckBox x:Name='text' Padding='1,2,3,4'>Ab</CheckBox>"
       "<RadioButton x:Name='radio'/>"
       "<Button x:Name='button' Padding='2'>Ab</Button>"
       "</StackPanel>");
  Layout(200, 200);
  // Padding is left 1, top 2, right 3, bottom 4. The width is 16 for the box and its gap plus 1 +
  // 3, the height just 2 + 4: without content the box adds no height of its own here.
  EXPECT_EQ(Find(u"empty")->GetDesiredSize().cx, 20);
  EXPECT_EQ(Find(u"empty")->GetDesiredSize().cy, 6);
  // Text 16 wide and 16 high in the test face.
  EXPECT_EQ(Find(u"text")->GetDesiredSize().cx, 16 + 16 + 4);
  EXPECT_EQ(Find(u"text")->GetDesiredSize().cy, 16 + 6);
  EXPECT_EQ(Find(u"radio")->GetDesiredSize().cy, 13);
  // Of the extra 12, the padding of 2 on both sides makes 4 and the button's frame the other 8.
  EXPECT_EQ(Find(u"button")->GetDesiredSize().cx, 16 + 12);
  EXPECT_EQ(Find(u"button")->GetDesiredSize().cy, 16 + 12);
  const RECT content = Placed(Find<CKTMarkupContentControl>(u"text")->GetContent());
  const RECT box = Placed(Find(u"text"));
  // The 16 of the box plus the left padding of 1; the top offset is the top padding alone.
  EXPECT_EQ(content.left - box.left, 17);
  EXPECT_EQ(content.top - box.top, 2);
}

// The visual style faked: themed, and every background drawn solid blue.
BOOL WINAPI FakeIsAppThemed() { return TRUE; }
// The handle only has to be non-null. The drawing fake ignores it.
HTHEME WINAPI FakeOpenThemeData(HWND, LPCWSTR) { return (HTHEME)(INT_PTR)0x5EED; }
// Part, state and clip rectangle are ignored, so whatever is drawn through the theme shows up as
// pure blue over its full rectangle.
HRESULT WINAPI FakeDrawThemeBackground(HTHEME, HDC hDC, int, int, const RECT* pRect, const RECT*) {
  HBRUSH hBrush = ::CreateSolidBrush(RGB(0, 0, 255));
  ::FillRect(hDC, pRect, hBrush);
  ::DeleteObject(hBrush);
  return S_OK;
}

// Replaces the three functions for its own lifetime. It has to exist before the markup is loaded
// and until drawing is over; the destructor puts the saved pointers back.
class FakedTheme {
 public:
  FakedTheme() {
    Swap("IsAppThemed", (void*)&FakeIsAppThemed, &m_pThemed);
    Swap("OpenThemeData", (void*)&FakeOpenThemeData, &m_pOpen);
    Swap("DrawThemeBackground", (void*)&FakeDrawThemeBackground, &m_pDraw);
  }
  ~FakedTheme() {
    // Receives the fakes as they are swapped out; they need no keeping.
    void* p;
    Swap("IsAppThemed", m_pThemed, &p);
    Swap("OpenThemeData", m_pOpen, &p);
    Swap("DrawThemeBackground", m_pDraw, &p);
  }

 private:
  static void Swap(const char* name, void* pNew, void** ppOld) {
    EXPECT_TRUE(platform::ReplaceFunction("uxtheme.dll", name, pNew, ppOld)) << name;
  }
  void* m_pThemed = nullptr;
  void* m_pOpen = nullptr;
  void* m_pDraw = nullptr;
};

TEST_F(MarkupButtons, PressedContentMovesUnthemedOrWithABackground) {
  const char* const kButtons =
      "<StackPanel>"
      "<Button x:Name='plain' Height='30'><Border x:Name='pc'/></Button>"
      "<Button x:Name='red' Height='30' Background='Red'><Border x:Name='rc'/></Button>"
      "</StackPanel>";
  // With the theme on, only the button with its own background moves its content by one pixel;
  // without it both do.
  const struct {
    bool bThemed;
    int plainShift, redShift;
  } cases[] = {{false, 1, 1}, {true, 0, 1}};
  for (const auto& c : cases) {
    // Created before Load and destroyed at the end of the pass, so the cases do not influence each
    // other.
    std::unique_ptr<FakedTheme> theme(c.bThemed ? new FakedTheme : nullptr);
    Load(kButtons);
    Layout(100, 100);
    // Positions are taken before the press, so the comparison needs no knowledge of where the
    // content sits.
    const LONG plainAt = Placed(Find(u"pc")).left, redAt = Placed(Find(u"rc")).left;
    Relay(WM_MOUSEMOVE, 50, 10);
    Relay(WM_LBUTTONDOWN, 50, 10, MK_LBUTTON);
    EXPECT_EQ(Placed(Find(u"pc")).left - plainAt, c.plainShift) << c.bThemed;
    // The first button must be released before the pointer moves on, or the press would still
    // belong to it.
    Relay(WM_LBUTTONUP, 50, 10);
    Relay(WM_MOUSEMOVE, 50, 40);
    Relay(WM_LBUTTONDOWN, 50, 40, MK_LBUTTON);
    EXPECT_EQ(Placed(Find(u"rc")).left - redAt, c.redShift) << c.bThemed;
    Relay(WM_LBUTTONUP, 50, 40);
  }
}

// The chrome drawn into a bitmap: the pixels at the button's corners.
class MarkupButtonPixels : public MarkupButtons {
 protected:
  // The layout size equals the bitmap size, so the button fills it and its edges fall on the
  // outermost pixels.
  void Draw(PixelDib& dib, const char* markup) {
    Load(markup);
    Layout(dib.w, dib.h);
    CKTMarkupDrawingContext dc(m_pContext, dib.dc);
    m_root->Render(&dc);
  }
};

// In a bitmap of 40 by 20 the right edge is x 39 and the bottom edge y 19. From red, the highlight
// goes halfway to white (7F), the shadow keeps about two thirds (A9 of FF) and the dark shadow
// about one third (54).
TEST_F(MarkupButtonPixels, EdgesDeriveFromTheBackground) {
  PixelDib dib(40, 20);
  Draw(dib, "<Button Background='Red'/>");
  EXPECT_EQ(dib.At(10, 0), 0xFF7F7Fu);   // highlight along the top
  EXPECT_EQ(dib.At(0, 10), 0xFF7F7Fu);   // and the left
  EXPECT_EQ(dib.At(10, 10), 0xFF0000u);  // the background
  EXPECT_EQ(dib.At(10, 18), 0xA90000u);  // shadow inside the bottom
  EXPECT_EQ(dib.At(38, 10), 0xA90000u);  // and the right
  EXPECT_EQ(dib.At(10, 19), 0x540000u);  // dark shadow outside
  EXPECT_EQ(dib.At(39, 10), 0x540000u);
}

TEST_F(MarkupButtonPixels, ClassicAndThemedChrome) {
  {
    PixelDib dib(40, 20);
    Draw(dib, "<Button/>");
    EXPECT_EQ(dib.At(10, 10), Px(::GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(dib.At(39, 10), Px(::GetSysColor(COLOR_3DDKSHADOW)));
  }
  {
    FakedTheme theme;
    PixelDib dib(40, 20);
    Draw(dib, "<Button/>");
    EXPECT_EQ(dib.At(10, 10), 0x0000FFu);
    // The corner is blue as well: the theme draws the whole button and no classic edge remains on
    // top.
    EXPECT_EQ(dib.At(39, 19), 0x0000FFu);
  }
}

}  // namespace
}  // namespace markuptest
