// The toolbar object: faces in their states, split buttons and drop
// arrows, the custom-draw conversation, toolbars of shell bands, disabled
// images embossed or desaturated with the alpha question asked once per
// list, the class brush lent for erasing, and long captions.
#include <gtest/gtest.h>

#include <string>

#include "platform/comctl/ccnotify.h"
#include "platform/comctl/imagelist.h"
#include "platform/comctl/toolbar.h"
#include "toolkit/skin/skin_toolbar.h"
#include "toolkit/skin/tests/skin_control_fixture.h"

using namespace skintest;

namespace {

// The expected colour for a part and state of the toolbar class, compared with single pixels of
// the printed bar.
COLORREF FaceColor(int part, int state) { return PartColor(kTagToolbar, part, state); }

// Each custom-draw notification in order of arrival, as its draw stage and item; for a button the
// item is its command id.
std::vector<std::pair<DWORD, DWORD_PTR>> g_stages;
// The parent's answer to CDDS_PREPAINT, which decides what further notifications the bar sends and
// whether it draws at all.
LRESULT g_prepaint = 0;

// Records the custom-draw notifications and answers only the first stage with g_prepaint. Item
// stages get 0, the default drawing, so no notification after an item is ever requested.
LRESULT CALLBACK BarParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
    // The header's code is unsigned while NM_CUSTOMDRAW is a negative constant, hence the cast.
    // Only the common header may be read before this check, as other notifications carry other
    // structures.
    if (nm->hdr.code == (UINT)NM_CUSTOMDRAW) {
      g_stages.emplace_back(nm->dwDrawStage, nm->dwItemSpec);
      return nm->dwDrawStage == CDDS_PREPAINT ? g_prepaint : 0;
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Makes a list with one 16 by 16 image in a single colour; the flags decide whether the list has
// room for the alpha channel. The caller destroys the list.
HIMAGELIST SolidImages(UINT flags, DWORD argb) {
  HIMAGELIST list = ImageList_Create(16, 16, flags, 1, 1);
  LPBYTE bits = nullptr;
  HBITMAP bitmap = CreateBitmap32(nullptr, 16, 16, &bits);
  // The value is copied in memory order, blue first: 0xFFF00000 becomes the bytes 00 00 F0 FF, an
  // opaque RGB(240, 0, 0).
  for (int i = 0; i < 16 * 16; ++i) std::memcpy(bits + 4 * i, &argb, 4);
  ImageList_Add(list, bitmap, nullptr);
  // ImageList_Add copies the pixels, so the bitmap can go at once.
  DeleteObject(bitmap);
  return list;
}

}  // namespace

class SkinToolBar : public ControlSkinTest {
 protected:
  void SetUp() override {
    ControlSkinTest::SetUp();
    // A window class stays registered for the life of the process, while SetUp runs before each
    // test.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = &BarParentProc;
      wc.lpszClassName = "SkinBarParent";
      RegisterClassA(&wc);
      // Both classes share one procedure, so a bar under either parent differs only in the name of
      // its parent's class.
      wc.lpszClassName = "TravelBand";
      RegisterClassA(&wc);
      registered = true;
    }
    g_stages.clear();
    g_prepaint = 0;
  }
  HWND Bar(const std::vector<TBBUTTON>& buttons, DWORD exStyle = 0, LPCSTR parentClass = "SkinBarParent",
           HIMAGELIST images = nullptr) {
    HWND parent = Make(parentClass, WS_POPUP | WS_VISIBLE, 0, 400, 100);
    HWND bar = Track(CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NORESIZE |
                                                               CCS_NOPARENTALIGN,
                                     0, 0, 300, 40, parent, nullptr, nullptr, nullptr));
    // The toolbar must learn the size of TBBUTTON before any button is added, because it uses that
    // size to step through the array.
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // A mask of 0 makes the message set the whole extended style, not just selected bits.
    if (exStyle) SendMessageA(bar, TB_SETEXTENDEDSTYLE, 0, exStyle);
    if (images) SendMessageA(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    SendMessageA(bar, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    return bar;
  }
  // By default an enabled push button without an image; a state of 0 lacks TBSTATE_ENABLED and so
  // gives a disabled button.
  static TBBUTTON Button(int id, BYTE state = TBSTATE_ENABLED, BYTE style = 0, int image = I_IMAGENONE) {
    TBBUTTON b = {};
    b.iBitmap = image;
    b.idCommand = id;
    b.fsState = state;
    b.fsStyle = style;
    return b;
  }
  static CRect ItemRect(HWND bar, int i) {
    CRect r;
    SendMessageA(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // A toolbar paints when asked with WM_PAINT, into the DC the message
  // carries.
  static void Print(HWND bar, Canvas& canvas) { SendMessageA(bar, WM_PAINT, (WPARAM)canvas.hdc(), 0); }
  // Null when the window has no skin object or one of another type.
  template <class T>
  T* ObjectOf(HWND w) {
    return dynamic_cast<T*>(KTSkinManager()->Lookup(w));
  }
};

TEST_F(SkinToolBar, FacesShowTheButtonsStates) {
  Load();
  HWND bar = Bar({Button(1), Button(2, TBSTATE_ENABLED | TBSTATE_CHECKED), Button(3, 0),
                  Button(4, TBSTATE_ENABLED | TBSTATE_PRESSED)});
  Canvas canvas(300, 40);
  Print(bar, canvas);
  // The states in button order: 1 normal, 5 checked, 4 disabled and 3 pressed.
  const int states[] = {1, 5, 4, 3};
  for (int i = 0; i < 4; ++i) {
    const CRect r = ItemRect(bar, i);
    // One pixel inside the corner shows the face and stays clear of whatever is drawn in the
    // middle.
    EXPECT_EQ(canvas.At(r.left + 1, r.top + 1), FaceColor(1, states[i])) << i;
  }
}

TEST_F(SkinToolBar, SplitStripsAndDropArrows) {
  Load();
  HWND bar = Bar({Button(1, TBSTATE_ENABLED, BTNS_DROPDOWN), Button(2, TBSTATE_ENABLED, BTNS_WHOLEDROPDOWN)},
                 TBSTYLE_EX_DRAWDDARROWS);
  Canvas canvas(300, 40);
  Print(bar, canvas);
  const CRect split = ItemRect(bar, 0), whole = ItemRect(bar, 1);
  // The drop strip at the right of a split button is as wide as this metric. With a width of 13
  // and a right edge at 40, column 26 is the last of the button face, part 3, and column 27 the
  // first of the strip, part 4.
  const int arrow = GetSystemMetrics(SM_CYMENUCHECK);
  EXPECT_EQ(canvas.At(split.left + 1, split.top + 1), FaceColor(3, 1));
  EXPECT_EQ(canvas.At(split.right - arrow - 1, split.top + 1), FaceColor(3, 1));
  EXPECT_EQ(canvas.At(split.right - arrow, split.top + 1), FaceColor(4, 1));
  // A button that drops as a whole has no strip, so it keeps the ordinary face, part 1.
  EXPECT_EQ(canvas.At(whole.left + 1, whole.top + 1), FaceColor(1, 1));
  // The whole button's arrow: tip at (right - 6, centre + 1).
  const COLORREF text = KTSkinManager()->GetMetrics()->GetColor(COLOR_BTNTEXT);
  const int c = (whole.top + whole.bottom) / 2;
  EXPECT_EQ(canvas.At(whole.right - 6, c + 1), text);
  EXPECT_EQ(canvas.At(whole.right - 8, c - 1), text);
  // The column of the arrow's upper left corner is empty at the height of the tip: the arrow
  // narrows downwards.
  EXPECT_NE(canvas.At(whole.right - 8, c + 1), text);
}

TEST_F(SkinToolBar, TheCustomDrawConversation) {
  Load();
  HWND bar = Bar({Button(11), Button(12)});
  Canvas canvas(300, 40);
  // Asks for a notification before each button and one after the whole bar. The bar's own stages
  // carry item 0, the buttons' stages their command ids 11 and 12.
  g_prepaint = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
  Print(bar, canvas);
  const std::vector<std::pair<DWORD, DWORD_PTR>> expected = {
      {CDDS_PREPAINT, 0}, {CDDS_ITEMPREPAINT, 11}, {CDDS_ITEMPREPAINT, 12}, {CDDS_POSTPAINT, 0}};
  EXPECT_EQ(g_stages, expected);
  // Skipping the default drawing leaves only the face colour.
  g_stages.clear();
  g_prepaint = CDRF_SKIPDEFAULT;
  Print(bar, canvas);
  // After CDRF_SKIPDEFAULT neither the buttons nor the end of painting are announced.
  EXPECT_EQ(g_stages.size(), 1u);
  const COLORREF face = KTSkinManager()->GetMetrics()->GetColor(COLOR_BTNFACE);
  // Every third pixel in both directions is sampled, close enough to catch a button face anywhere
  // on the bar.
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 300; x += 3) ASSERT_EQ(canvas.At(x, y), face) << x << "," << y;
}

TEST_F(SkinToolBar, AToolbarInAShellBandKeepsItsOwnLook) {
  Load();
  // Only the parent's class name sets this bar apart from those in the other tests.
  HWND bar = Bar({Button(1)}, 0, "TravelBand");
  Canvas canvas(300, 40);
  Print(bar, canvas);
  const CRect r = ItemRect(bar, 0);
  EXPECT_NE(canvas.At(r.left + 1, r.top + 1), FaceColor(1, 1));
  EXPECT_TRUE(ObjectOf<CKTSkinObjectToolBar>(bar)->IsSpecialParent());
}

TEST_F(SkinToolBar, DisabledImagesAreEmbossedOrDesaturated) {
  Load();
  // The answer about alpha depends on the version of common controls, so the test fixes it at 6.0
  // instead of taking that of the machine.
  ManagerSystem::Set(KTSkinManager(), 0x60000, false);
  HIMAGELIST plain = SolidImages(ILC_COLOR24, 0xFFF00000);       // opaque red, no alpha
  HIMAGELIST alpha = SolidImages(ILC_COLOR32, 0xFFF00000);       // red with its alpha channel
  // Has capacity for one image but holds none, so there are no pixels to examine.
  HIMAGELIST empty = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  CKTSkinManagerMetrics* metrics = KTSkinManager()->GetMetrics();
  {
    HWND bar = Bar({Button(1, 0, 0, 0)}, 0, "SkinBarParent", plain);
    Canvas canvas(300, 40);
    Print(bar, canvas);
    const CRect r = ItemRect(bar, 0);
    // The whole button is searched: the shadow colour of the embossed shape has to appear
    // somewhere, the image's own red nowhere.
    bool shadow = false, red = false;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        shadow |= canvas.At(x, y) == metrics->GetColor(COLOR_BTNSHADOW);
        red |= canvas.At(x, y) == RGB(240, 0, 0);
      }
    EXPECT_TRUE(shadow);
    EXPECT_FALSE(red);
  }
  {
    HWND bar = Bar({Button(1, 0, 0, 0)}, 0, "SkinBarParent", alpha);
    auto* object = ObjectOf<CKTSkinObjectToolBar>(bar);
    Canvas canvas(300, 40);
    Print(bar, canvas);
    // Desaturated: the middle of the image is grey.
    const CRect r = ItemRect(bar, 0);
    const COLORREF middle = canvas.At(r.CenterPoint().x, r.CenterPoint().y);
    EXPECT_EQ(GetRValue(middle), GetGValue(middle));
    EXPECT_EQ(GetGValue(middle), GetBValue(middle));
    // Equal channels alone would also fit black, which would mean that the image was lost.
    EXPECT_GT(GetRValue(middle), 0);
    Print(bar, canvas);
    EXPECT_EQ(object->GetAlphaCacheSize(), 1u);  // examined once
    EXPECT_TRUE(object->IsAlphaImageList(alpha));
    // Below common controls 6.0 no list has alpha.
    ManagerSystem::Set(KTSkinManager(), 0x50050, false);
    // The list is already remembered as having alpha, yet the answer is no: the version check
    // takes precedence over the cache.
    EXPECT_FALSE(object->IsAlphaImageList(alpha));
    ManagerSystem::Set(KTSkinManager(), 0x60000, false);
    // An empty list has none, and is not remembered.
    EXPECT_FALSE(object->IsAlphaImageList(empty));
    EXPECT_EQ(object->GetAlphaCacheSize(), 1u);
    EXPECT_FALSE(object->IsAlphaImageList(plain));
  }
  ImageList_Destroy(plain);
  ImageList_Destroy(alpha);
  ImageList_Destroy(empty);
}

TEST_F(SkinToolBar, ErasingLendsTheSkinsBrushToTheClassAndTakesItBack) {
  Load();
  HWND bar = Bar({Button(1)});
  // The background brush belongs to the window class, which all toolbars share, so the test saves
  // it and puts it back at the end.
  const ULONG_PTR before = GetClassLongPtrA(bar, GCLP_HBRBACKGROUND);
  // The system's convention for a colour index in place of a brush handle. This known value lets
  // the test see that erasing restores exactly what it found.
  SetClassLongPtrA(bar, GCLP_HBRBACKGROUND, COLOR_BTNFACE + 1);
  Canvas canvas(300, 40);
  SendMessageA(bar, WM_ERASEBKGND, (WPARAM)canvas.hdc(), 0);
  EXPECT_EQ(canvas.At(150, 20), KTSkinManager()->GetMetrics()->GetColor(COLOR_BTNFACE));
  EXPECT_EQ(GetClassLongPtrA(bar, GCLP_HBRBACKGROUND), (ULONG_PTR)(COLOR_BTNFACE + 1));
  SetClassLongPtrA(bar, GCLP_HBRBACKGROUND, (LONG_PTR)before);
}

TEST_F(SkinToolBar, ACaptionLongerThanAnyFixedBufferIsReadWhole) {
  Load();
  const std::string caption(600, 'W');
  TBBUTTON b = Button(1);
  b.iString = reinterpret_cast<INT_PTR>(caption.c_str());
  HWND bar = Bar({b});
  // Without a buffer the message returns just the length, which proves that the control itself
  // holds all 600 characters before the object reads them.
  ASSERT_EQ(SendMessageA(bar, TB_GETBUTTONTEXTA, 1, 0), 600);
  Canvas canvas(300, 40);
  Print(bar, canvas);
  const CRect r = ItemRect(bar, 0);
  EXPECT_EQ(canvas.At(r.left + 1, r.top + 1), FaceColor(1, 1));
}
