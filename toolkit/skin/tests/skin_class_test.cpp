// Skin classes and skin metrics: cached typed look-ups, colour filters,
// part sizes, themed text, and the metrics a skin gives the system.
#include <gtest/gtest.h>

#include "platform/gdi/syscolor.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_vocabulary.h"
#include "toolkit/skin/tests/skin_fixture.h"

using namespace skintest;

namespace {

// Swaps red and blue.
class SwapRedBlue : public CKTSkinManagerColorFilter {
 public:
  // Changes the colour in place. 200 100 0 becomes 0 100 200, and a second pass would turn it
  // back, so a filter applied twice shows up as one not applied at all.
  void ApplyFilter(COLORREF& clr) override { clr = RGB(GetBValue(clr), GetGValue(clr), GetRValue(clr)); }
};

class SkinClass : public SkinFixture {
 protected:
  // A member of the fixture, so it outlives the schemas, which are locals of the test bodies and
  // are read with a pointer to it.
  TestSkinManager manager_;
};

TEST_F(SkinClass, AnswersAreCachedMissesTooButNotValuesOfAnotherKind) {
  Released<CKTSkinManagerSchema> schema(ReadSchema(&manager_,
                                                   "[Button.PushButton]\nTextColor = 10 20 30\n"
                                                   "[Button.PushButton(Hot)]\nImageCount = 2\n"
                                                   "[Button.PushButton(Pressed)]\nImageCount = 3\n"));
  CKTSkinManagerClass* button = schema->GetSkinClass("Button");
  ASSERT_NE(button, nullptr);
  // Class names match in any case, lead to the same object, and are reported in upper case.
  EXPECT_EQ(schema->GetSkinClass("BUTTON"), button);
  EXPECT_STREQ(button->GetName(), "BUTTON");
  EXPECT_EQ(button->GetClassCode(), ktSkinClassButton);
  EXPECT_EQ(schema->GetSkinClass("NOSUCHCLASS"), nullptr);

  // A miss is remembered: asking again adds nothing.
  EXPECT_EQ(button->GetThemeInt(BP_PUSHBUTTON, 1, TMT_BORDERSIZE, 7), 7);
  EXPECT_EQ(button->GetCachedCount(), 1u);
  // The second call gets its own default, 8, and not the 7 of the first. What is remembered is
  // that the value is missing, not the default given at the time.
  EXPECT_EQ(button->GetThemeInt(BP_PUSHBUTTON, 1, TMT_BORDERSIZE, 8), 8);
  EXPECT_EQ(button->GetCachedCount(), 1u);
  // A colour asked for as an integer: the default, every time, unremembered.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(button->GetThemeInt(BP_PUSHBUTTON, 0, TMT_TEXTCOLOR, -1), -1);
  EXPECT_EQ(button->GetCachedCount(), 1u);
  EXPECT_EQ(button->GetThemeColor(BP_PUSHBUTTON, 0, TMT_TEXTCOLOR, 0), RGB(10, 20, 30));
  // Now two entries: the missed border size and the colour just found.
  EXPECT_EQ(button->GetCachedCount(), 2u);
  // Two states of one part are kept apart.
  EXPECT_EQ(button->GetThemeInt(BP_PUSHBUTTON, 2, TMT_IMAGECOUNT, 1), 2);
  EXPECT_EQ(button->GetThemeInt(BP_PUSHBUTTON, 3, TMT_IMAGECOUNT, 1), 3);
  EXPECT_NE(CKTSkinManagerClass::CacheKey(1, 2, 2401), CKTSkinManagerClass::CacheKey(1, 3, 2401));
  // The property number is the low part, part 1 adds 0x4000 and state 2 adds 2 << 20: 2401 + 16384
  // + 2097152 = 2115937.
  EXPECT_EQ(CKTSkinManagerClass::CacheKey(1, 2, 2401), 2401u + 0x4000u + (2u << 20));
  // Defaults of the other getters.
  EXPECT_STREQ(button->GetThemeString(BP_PUSHBUTTON, 0, TMT_IMAGEFILE, "none"), "none");
  EXPECT_EQ(button->GetThemeBool(BP_PUSHBUTTON, 0, TMT_TRANSPARENT, TRUE), TRUE);
  EXPECT_EQ(button->GetThemeEnumValue(BP_PUSHBUTTON, 0, TMT_BGTYPE, 2), 2);
  // Four different members, so a default returned with its sides mixed up would not pass.
  const RECT fallback = {1, 2, 3, 4};
  EXPECT_EQ(button->GetThemeRect(BP_PUSHBUTTON, 0, TMT_SIZINGMARGINS, fallback).bottom, 4);
  EXPECT_EQ(button->GetThemePosition(BP_PUSHBUTTON, 0, TMT_TEXTSHADOWOFFSET, POINT{5, 6}).y, 6);
}

TEST_F(SkinClass, BackgroundImagesAreKeptPerPartUntilTheCachesAreReset) {
  // An image is supplied under its file name in upper case with an underscore for the dot:
  // Strip.png is found as STRIP_PNG. Nothing is supplied for Missing.png, so the radio button
  // names a file that cannot be loaded.
  Released<CKTSkinManagerSchema> schema(ReadSchema(&manager_,
                                                   "[Button.PushButton]\nImageFile = Strip.png\n"
                                                   "[Button.PushButton(Hot)]\nImageFile = Small.png\n"
                                                   "[Button.CheckBox]\nImageFile = Strip.png\n"
                                                   "[Button.RadioButton]\nImageFile = Missing.png\n",
                                                   {{u"STRIP_PNG", Rgba(20, 80, Opaque(RGB(1, 2, 3)))},
                                                    {u"SMALL_PNG", Rgba(6, 4, Opaque(RGB(1, 2, 3)))}}));
  CKTSkinManagerClass* button = schema->GetSkinClass("BUTTON");
  ASSERT_NE(button, nullptr);
  for (int pass = 0; pass < 2; ++pass) {  // the first finds, the second is answered from what was kept
    CKTSkinImage* strip = button->GetBackgroundImage(BP_PUSHBUTTON, 1);
    ASSERT_NE(strip, nullptr) << pass;
    // The look-up by part and the look-up by file name have to end at the same image object.
    EXPECT_EQ(strip, button->GetImage(button->GetBackgroundImageFile(BP_PUSHBUTTON, 1))) << pass;
    EXPECT_EQ(button->GetBackgroundImage(BP_CHECKBOX, 1), strip) << pass;  // one file, one image
    ASSERT_NE(button->GetBackgroundImage(BP_PUSHBUTTON, 2), nullptr) << pass;
    // State 2 has a file of its own, so it must not be given the image kept for state 1 of the
    // same part.
    EXPECT_EQ(button->GetBackgroundImage(BP_PUSHBUTTON, 2)->GetExtent(), CSize(6, 4)) << pass;
    EXPECT_EQ(button->GetBackgroundImage(BP_RADIOBUTTON, 1), nullptr) << pass;  // cannot be loaded
    EXPECT_EQ(button->GetBackgroundImage(BP_GROUPBOX, 1), nullptr) << pass;     // no file at all
  }
  // A reset lets the images go: the next answer is the image loaded again,
  // never the one let go (the sanitiser build would report its use).
  button->ResetCaches();
  // The pointers from before the reset are not compared with this one: they no longer point to a
  // live image, and a new image could even land at the same address.
  CKTSkinImage* again = button->GetBackgroundImage(BP_PUSHBUTTON, 1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again, button->GetImage(button->GetBackgroundImageFile(BP_PUSHBUTTON, 1)));
  // Reads the image itself, so a pointer to a released one would be noticed here.
  EXPECT_EQ(again->GetExtent(), CSize(20, 80));
}

TEST_F(SkinClass, ColourFiltersChangeFoundColoursOnly) {
  manager_.AddColorFilter(new SwapRedBlue);
  EXPECT_TRUE(manager_.HasColorFilters());
  Released<CKTSkinManagerSchema> schema(ReadSchema(&manager_, "[Edit]\nTextColor = 200 100 0\n"));
  CKTSkinManagerClass* edit = schema->GetSkinClass("EDIT");
  EXPECT_EQ(edit->GetThemeColor(0, 0, TMT_TEXTCOLOR, 0), RGB(0, 100, 200));
  // A default comes back just as the caller gave it. Had it been filtered, the answer would be
  // RGB(3, 2, 1).
  EXPECT_EQ(edit->GetThemeColor(0, 0, TMT_FILLCOLOR, RGB(1, 2, 3)), RGB(1, 2, 3));
  COLORREF c = 0;
  // The schema's own look-up, which does not go through the class object, applies the filter too.
  EXPECT_EQ(schema->GetColorProperty(ktSkinClassEdit, 0, 0, TMT_TEXTCOLOR, c), S_OK);
  EXPECT_EQ(c, RGB(0, 100, 200));
  manager_.RemoveColorFilters();
  EXPECT_FALSE(manager_.HasColorFilters());
  // The same colour was already answered in its filtered form, so that form must not outlive the
  // filter in the cache.
  EXPECT_EQ(edit->GetThemeColor(0, 0, TMT_TEXTCOLOR, 0), RGB(200, 100, 0));
}

TEST_F(SkinClass, PartSizesComeFromTheImageFrames) {
  Released<CKTSkinManagerSchema> schema(ReadSchema(&manager_,
                                                   "[Button.PushButton]\n"
                                                   "ImageFile = Strip.png\nImageCount = 4\nImageLayout = Vertical\n"
                                                   "[Button.CheckBox]\n"
                                                   "ImageFile = Strip.png\nImageCount = 4\nSizingType = TrueSize\n"
                                                   "[Button.RadioButton]\n"
                                                   "ImageFile = Strip.png\nImageCount = 4\nImageLayout = Vertical\n"
                                                   "UniformSizing = True\n"
                                                   "[Button.GroupBox]\n"
                                                   "BgType = BorderFill\nImageFile = Strip.png\n"
                                                   "[Button.UserButton]\n"
                                                   "ImageSelectType = Size\nImageFile = Strip.png\nImageFile1 = Small.png\n"
                                                   "[Edit]\nImageCount = 2\n",
                                                   {{u"STRIP_PNG", Rgba(20, 80, Opaque(RGB(1, 2, 3)))},
                                                    {u"SMALL_PNG", Rgba(6, 4, Opaque(RGB(1, 2, 3)))}}));
  CKTSkinManagerClass* button = schema->GetSkinClass("BUTTON");
  const RECT rect = {0, 0, 50, 30};
  // Strip.png is 20 by 80 with four frames: stacked vertically a frame is 20 by 20, and side by
  // side, the layout when none is given, 5 by 80. Uniform sizing scales the 20 by 20 frame by the
  // smaller of 50 / 20 and 30 / 20, that is 1.5, to 30 by 30. A size kind that is not handled
  // still returns TRUE but writes nothing.
  struct Case {
    const char* name;
    int part;
    int sizeKind;
    BOOL result;
    SIZE size;
  } cases[] = {
      {"true size of a vertical strip", BP_PUSHBUTTON, ktSkinPartSizeTrue, TRUE, {20, 20}},
      {"draw size stretches", BP_PUSHBUTTON, ktSkinPartSizeDraw, TRUE, {50, 30}},
      {"true size of a horizontal strip", BP_CHECKBOX, ktSkinPartSizeTrue, TRUE, {5, 80}},
      {"draw size of a true-size part", BP_CHECKBOX, ktSkinPartSizeDraw, TRUE, {5, 80}},
      {"uniform sizing keeps the frame's shape", BP_RADIOBUTTON, ktSkinPartSizeDraw, TRUE, {30, 30}},
      {"another size kind changes nothing", BP_PUSHBUTTON, ktSkinPartSizeMin, TRUE, {-1, -1}},
      {"border fill has no image", BP_GROUPBOX, ktSkinPartSizeTrue, FALSE, {-1, -1}},
      {"selection by size takes IMAGEFILE1", BP_USERBUTTON, ktSkinPartSizeTrue, TRUE, {6, 4}},
  };
  for (const Case& c : cases) {
    // Set to a size no part can have, so a call that leaves it untouched can be told from one that
    // writes zeros.
    SIZE size = {-1, -1};
    EXPECT_EQ(button->GetThemePartSize(c.part, 1, &rect, c.sizeKind, &size), c.result) << c.name;
    EXPECT_EQ(size.cx, c.size.cx) << c.name;
    EXPECT_EQ(size.cy, c.size.cy) << c.name;
  }
  SIZE size = {};
  // Without a rectangle there is nothing to stretch to: the call succeeds and gives a width of 0.
  EXPECT_TRUE(button->GetThemePartSize(BP_PUSHBUTTON, 1, nullptr, ktSkinPartSizeDraw, &size));
  EXPECT_EQ(size.cx, 0);
  // The Edit section has an image count but no image file, so there is no frame to measure.
  EXPECT_FALSE(schema->GetSkinClass("EDIT")->GetThemePartSize(0, 0, &rect, ktSkinPartSizeTrue, &size));
}

// Counts the pixels of one colour.
int CountPixels(const Canvas& canvas, COLORREF c) {
  int n = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) n += canvas.At(x, y) == c;
  return n;
}

TEST_F(SkinClass, ThemedTextHasAShadowOnlyWhenTheSkinAsksForOne) {
  // The rows show that a shadow takes both the Single type and an offset other than 0, 0; either
  // one alone draws none.
  struct Case {
    const char* name;
    const char* section;
    bool shadow;
  } cases[] = {
      {"single shadow with an offset", "TextShadowType = Single\nTextShadowOffset = 2, 2\n", true},
      {"no shadow type", "TextShadowOffset = 2, 2\n", false},
      {"continuous shadow", "TextShadowType = Continuous\nTextShadowOffset = 2, 2\n", false},
      {"no offset", "TextShadowType = Single\nTextShadowOffset = 0, 0\n", false},
  };
  for (const Case& c : cases) {
    // Text is pure red and shadow pure blue, so each can be counted without the other. The schema
    // is read anew for each row and released at the end of it.
    Released<CKTSkinManagerSchema> schema(
        ReadSchema(&manager_, std::string("[Button.PushButton]\nTextColor = 255 0 0\nTextShadowColor = 0 0 255\n") +
                                  c.section));
    CKTSkinManagerClass* button = schema->GetSkinClass("BUTTON");
    Canvas canvas(60, 24);
    const RECT rect = {0, 0, 60, 24};
    EXPECT_TRUE(button->DrawThemeText(canvas.dc(), BP_PUSHBUTTON, 1, "WWW", DT_SINGLELINE | DT_VCENTER, &rect));
    EXPECT_GT(CountPixels(canvas, RGB(255, 0, 0)), 0) << c.name;
    EXPECT_EQ(CountPixels(canvas, RGB(0, 0, 255)) > 0, c.shadow) << c.name;
    // The device context is left with the text's colour selected, not the shadow's and not the one
    // from before the call, so a caller that needs the old colour has to save it.
    EXPECT_EQ(canvas.dc()->GetTextColor(), RGB(255, 0, 0)) << c.name;
  }
}

// ---- Metrics ----

TEST_F(SkinClass, MetricsTakeTheSkinsCaptionsScrollBarsAndFonts) {
  Released<CKTSkinManagerSchema> schema(ReadSchema(&manager_,
                                                   "[SysMetrics]\n"
                                                   "CaptionBarHeight = 24\n"
                                                   "ScrollBarWidth = 19\n"
                                                   "ScrollBarHeight = 0\n"
                                                   "CaptionFont = Skin Face, 9, Bold\n"));
  CKTSkinManagerMetrics* metrics = schema->GetMetrics();
  // The metrics are worked out here; the fields checked below depend on this call having run.
  schema->RefreshMetrics();
  // The skin's 24 plus one, the same extra row that the small caption gets below.
  EXPECT_EQ(metrics->m_cyCaption, 25);
  // Missing: the system's height, plus one.
  EXPECT_EQ(metrics->m_cySmallCaption, GetSystemMetrics(SM_CYSMCAPTION) + 1);
  EXPECT_EQ(metrics->m_cySystemCaption, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(metrics->m_cxVScroll, 19);
  // The one ScrollBarWidth sets this field as well as m_cxVScroll.
  EXPECT_EQ(metrics->m_cxHScroll, 19);
  // The system's own width is kept beside the skin's, so the 19 must not overwrite it.
  EXPECT_EQ(metrics->m_cxSystemVScroll, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(metrics->m_cyHScroll, GetSystemMetrics(SM_CYHSCROLL));  // a height of 0 keeps the system's
  LOGFONT lf = {};
  ASSERT_NE(metrics->m_fntCaption.GetSafeHandle(), nullptr);
  metrics->m_fntCaption.GetLogFont(&lf);
  // The face name comes out of the schema in upper case, and Bold becomes a weight of 700.
  EXPECT_STREQ(lf.lfFaceName, "SKIN FACE");
  EXPECT_EQ(lf.lfWeight, 700);
  // The flag has to be down again once the refresh is over.
  EXPECT_FALSE(metrics->m_bRefreshing);

  // Without the metrics option, sizes and fonts are the system's.
  manager_.SetOptions(KTSkinColors | KTSkinBars);
  schema->RefreshMetrics();
  // No extra row here: the plus one goes only with the metrics option.
  EXPECT_EQ(metrics->m_cyCaption, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(metrics->m_cxVScroll, GetSystemMetrics(SM_CXVSCROLL));
  metrics->m_fntCaption.GetLogFont(&lf);
  // The font has to be replaced as well; the skin's face from the first refresh must not linger.
  EXPECT_STRNE(lf.lfFaceName, "SKIN FACE");
}

TEST_F(SkinClass, MetricsColoursAreTheSkinsOrTheDefaultTable) {
  Released<CKTSkinManagerSchema> schema(ReadSchema(&manager_,
                                                   "[SysMetrics]\n"
                                                   "Window = 250 240 230\n"
                                                   "BtnShadow = 1 2 3\n"));
  manager_.SetOptions(0);  // colours apply whatever the options
  schema->RefreshMetrics();
  CKTSkinManagerMetrics* metrics = schema->GetMetrics();
  // The first two rows come from the skin's section and the next three from the built-in table. 31
  // is one past the highest system colour index, 30, and it and -1 give 0 instead of reading
  // outside the table.
  struct Case {
    int index;
    COLORREF color;
  } cases[] = {
      {COLOR_WINDOW, RGB(250, 240, 230)},   // 1606 = 1601 + 5
      {COLOR_BTNSHADOW, RGB(1, 2, 3)},      // 1617
      {COLOR_BTNFACE, RGB(192, 192, 192)},  // from the table
      {COLOR_BACKGROUND, RGB(58, 110, 165)},
      {COLOR_INFOBK, RGB(255, 255, 225)},
      {31, 0},
      {-1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(metrics->GetColor(c.index), c.color) << c.index;
  // The named members must agree with the indexed look-up: the shadow comes from the skin, the
  // light colour from the table.
  EXPECT_EQ(metrics->m_clrShadow, RGB(1, 2, 3));
  EXPECT_EQ(metrics->m_clrLight, RGB(223, 223, 223));
  EXPECT_EQ(schema->GetMetricsColor(COLOR_WINDOW), RGB(250, 240, 230));
  EXPECT_EQ(schema->GetScrollBarSizeBoxColor(), RGB(192, 192, 192));

  // Its brushes are its own.
  HBRUSH window = metrics->GetBrush(COLOR_WINDOW);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(metrics->IsMetricsObject(window));
  EXPECT_TRUE(metrics->IsMetricsObject(metrics->m_brushFace));
  // A brush made here has to be told apart by its handle, whatever its colour.
  HBRUSH other = CreateSolidBrush(RGB(1, 1, 1));
  EXPECT_FALSE(metrics->IsMetricsObject(other));
  HGDIOBJ handle = other;
  // Takes the handle by reference and clears it, so the variable cannot be used again by mistake.
  CKTSkinManagerMetrics::DeleteMetricsObject(handle);
  EXPECT_EQ(handle, nullptr);

  // Defaults pass the filters as well.
  manager_.AddColorFilter(new SwapRedBlue);
  // The colours are stored at refresh time, so the new filter shows only after this call. Table
  // defaults are swapped too (58 110 165 becomes 165 110 58), unlike the caller's defaults in
  // GetThemeColor.
  schema->RefreshMetrics();
  EXPECT_EQ(metrics->GetColor(COLOR_BACKGROUND), RGB(165, 110, 58));
  EXPECT_EQ(metrics->GetColor(COLOR_WINDOW), RGB(230, 240, 250));
  // The brush is asked for again, since the handle obtained before the refresh may no longer be
  // the current one.
  EXPECT_NE(metrics->GetBrush(COLOR_WINDOW), nullptr);
}

TEST_F(SkinClass, TheManagerAnswersFromItsCurrentSchema) {
  // With no schema in use, both questions are answered with null.
  EXPECT_EQ(manager_.GetSkinClass("BUTTON"), nullptr);
  EXPECT_EQ(manager_.GetMetrics(), nullptr);
  // A section without any properties is enough for the class to exist.
  Released<CKTSkinManagerSchema> schema(ReadSchema(&manager_, "[Button]\n"));
  manager_.UseSchema(schema.get());
  // The manager hands out the schema's own class object, not a copy, and also takes the name in
  // any case.
  EXPECT_EQ(manager_.GetSkinClass("button"), schema->GetSkinClass("BUTTON"));
  EXPECT_EQ(manager_.GetMetrics(), schema->GetMetrics());
  EXPECT_TRUE(schema->OwnsClass(manager_.GetSkinClass("BUTTON")));
  // The manager outlives the local schema, so it is detached here, before the schema is released
  // at the end of the test.
  manager_.UseSchema(nullptr);
}

}  // namespace
