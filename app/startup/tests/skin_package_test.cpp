// The program's skin package as the build writes it beside the program:
// it opens in the resource-module form, its scheme is read without an
// unrecognised section, every image it names loads, every class and part
// the program's windows use has a value, and a dialog drawn from it with
// the skin's drawing operations looks like the red look (written to
// TAMS_SCREENSHOT_DIR for a person to see), and a skinned window's title
// reads on its caption, active or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/color_contrast.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/syscolor.h"
#include "platform/gdi/userdraw.h"
#include "platform/user/scroll.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_object.h"
#include "toolkit/skin/skin_object_frame.h"
#include "toolkit/skin/skin_popup_menu.h"
#include "toolkit/skin/skin_reader.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"
#include "toolkit/skin/tests/skin_fixture.h"

#ifndef TAMS_SKINS_FOLDER
#define TAMS_SKINS_FOLDER "../../../build/bin/skins"
#endif

namespace {

// The package as the program names it: <program folder>\skins\Tarnwell.twstyles,
// in Windows form.
std::string PackagePath() {
  std::string path = std::string("Z:") + TAMS_SKINS_FOLDER + "/Tarnwell.twstyles";
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

class SkinPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    reader_ = new CKTSkinManagerResourceFile(&manager_);
    ASSERT_TRUE(reader_->Open(PackagePath().c_str(), "NormalRed.ini")) << PackagePath();
    CString line;
    while (reader_->ReadString(line)) lines_.emplace_back(line.GetString());
    ASSERT_TRUE(reader_->Open(PackagePath().c_str(), "NormalRed.ini"));
    schema_ = reader_->CreateSchema();
    ASSERT_EQ(schema_->ReadProperties(), S_OK);
    schema_->RefreshMetrics();
  }
  void TearDown() override {
    if (schema_) schema_->InternalRelease();
    if (reader_) reader_->InternalRelease();
  }
  // The value text of `name` lines (upper-cased as the schema reads them).
  std::vector<std::string> ValuesOf(const char* name) const {
    std::vector<std::string> values;
    for (std::string line : lines_) {
      CString l = line.c_str();
      l.MakeUpper();
      const int equals = l.Find('=');
      if (equals <= 0) continue;
      CString key = l.Left(equals);
      key.Trim();
      if (key != name) continue;
      CString value = l.Mid(equals + 1);
      value.Trim();
      values.emplace_back(value.GetString());
    }
    return values;
  }

  CKTSkinManager manager_;
  CKTSkinManagerResourceFile* reader_ = nullptr;
  CKTSkinManagerSchema* schema_ = nullptr;
  std::vector<std::string> lines_;
};

TEST_F(SkinPackage, OpensAsAResourceModuleWithItsSchemeOrTheFirstOneItLists) {
  EXPECT_NE(reader_->GetModule(), nullptr);
  EXPECT_GT(lines_.size(), 100u);
  auto* other = new CKTSkinManagerResourceFile(&manager_);
  EXPECT_TRUE(other->Open(PackagePath().c_str(), ""));
  EXPECT_STREQ(other->GetIniName(), "NormalRed_ini");
  other->InternalRelease();
  EXPECT_TRUE(schema_->IsPremultiplyImages());  // ALPHALEVEL is left unset
}

TEST_F(SkinPackage, EverySectionIsRecognised) {
  int sections = 0;
  for (const std::string& line : lines_) {
    if (line.empty() || line[0] != '[') continue;
    ++sections;
    CString name = line.c_str();
    name.MakeUpper();
    EXPECT_NE(CKTSkinManagerSchema::GetSectionKey(name.Mid(1, name.GetLength() - 2)), 0u) << line;
  }
  EXPECT_GT(sections, 80);
}

TEST_F(SkinPackage, EveryImageItNamesLoadsWithWholeFrames) {
  const std::vector<std::string> files = ValuesOf("IMAGEFILE");
  EXPECT_GT(files.size(), 60u);
  for (const std::string& file : files) {
    std::unique_ptr<CKTSkinImage> image(reader_->LoadImage(file.c_str()));
    ASSERT_NE(image, nullptr) << file;
    EXPECT_GT(image->GetWidth(), 0) << file;
  }
  // Frames stack without a remainder.
  struct Part {
    const char* cls;
    int part;
  } parts[] = {{"WINDOW", WP_CAPTION},      {"WINDOW", WP_CLOSEBUTTON}, {"BUTTON", BP_PUSHBUTTON},
               {"BUTTON", BP_CHECKBOX},     {"BUTTON", BP_RADIOBUTTON}, {"SCROLLBAR", SBP_ARROWBTN},
               {"MENU", MENU_POPUPITEM},    {"TAB", TABP_TOPTABITEM},   {"TRACKBAR", TKP_THUMB}};
  for (const Part& p : parts) {
    CKTSkinManagerClass* c = schema_->GetSkinClass(p.cls);
    CKTSkinImage* image = c->GetImage(c->GetBackgroundImageFile(p.part, 1));
    ASSERT_NE(image, nullptr) << p.cls << " " << p.part;
    const int count = c->GetThemeInt(p.part, 1, TMT_IMAGECOUNT, 1);
    EXPECT_EQ(image->GetHeight() % count, 0) << p.cls << " " << p.part;
  }
  EXPECT_EQ(schema_->GetSkinClass("SCROLLBAR")->GetThemeInt(SBP_ARROWBTN, 0, TMT_IMAGECOUNT, 0), 20);
}

TEST_F(SkinPackage, EveryClassAndPartTheProgramDrawsHasAValue) {
  struct Part {
    int cls;
    int part;
  } parts[] = {
      {ktSkinClassWindow, WP_CAPTION},          {ktSkinClassWindow, WP_SMALLCAPTION},
      {ktSkinClassWindow, WP_MINCAPTION},       {ktSkinClassWindow, WP_MAXCAPTION},
      {ktSkinClassWindow, WP_FRAMELEFT},        {ktSkinClassWindow, WP_FRAMERIGHT},
      {ktSkinClassWindow, WP_FRAMEBOTTOM},      {ktSkinClassWindow, WP_SMALLFRAMELEFT},
      {ktSkinClassWindow, WP_SMALLFRAMERIGHT},  {ktSkinClassWindow, WP_SMALLFRAMEBOTTOM},
      {ktSkinClassWindow, WP_CLOSEBUTTON},      {ktSkinClassWindow, WP_SMALLCLOSEBUTTON},
      {ktSkinClassWindow, WP_MAXBUTTON},        {ktSkinClassWindow, WP_RESTOREBUTTON},
      {ktSkinClassWindow, WP_MINBUTTON},        {ktSkinClassWindow, WP_HELPBUTTON},
      {ktSkinClassWindow, WP_MDIMINBUTTON},     {ktSkinClassWindow, WP_MDIRESTOREBUTTON},
      {ktSkinClassWindow, WP_MDICLOSEBUTTON},   {ktSkinClassButton, BP_PUSHBUTTON},
      {ktSkinClassButton, BP_RADIOBUTTON},      {ktSkinClassButton, BP_CHECKBOX},
      {ktSkinClassButton, BP_GROUPBOX},         {ktSkinClassHeader, HP_HEADERITEM},
      {ktSkinClassComboBox, 0},                 {ktSkinClassComboBox, CP_DROPDOWNBUTTON},
      {ktSkinClassEdit, 0},                     {ktSkinClassEdit, EP_EDITTEXT},
  };
  auto hasBackground = [&](int cls, int part) {
    return schema_->GetProperty(cls, part, 0, TMT_IMAGEFILE) || schema_->GetProperty(cls, part, 0, TMT_BGTYPE) ||
           schema_->GetProperty(cls, part, 0, TMT_COLOR);
  };
  for (const Part& p : parts) EXPECT_TRUE(hasBackground(p.cls, p.part)) << p.cls << " " << p.part;
  for (int part = SBP_ARROWBTN; part <= SBP_SIZEBOX; ++part)
    EXPECT_TRUE(hasBackground(ktSkinClassScrollBar, part)) << "scroll bar " << part;
  for (int part = MENU_POPUPBACKGROUND; part <= MENU_SYSTEMRESTORE; ++part)
    EXPECT_TRUE(hasBackground(ktSkinClassMenu, part)) << "menu " << part;
  for (int part = TABP_TABITEM; part <= TABP_BODY; ++part)
    EXPECT_TRUE(hasBackground(ktSkinClassTab, part)) << "tab " << part;
  for (int part = TP_BUTTON; part <= TP_SEPARATORVERT; ++part)
    EXPECT_TRUE(hasBackground(ktSkinClassToolbar, part)) << "toolbar " << part;
  for (int part = SPNP_UP; part <= SPNP_DOWNHORZ; ++part)
    EXPECT_TRUE(hasBackground(ktSkinClassSpin, part)) << "spin " << part;
  for (int part = TKP_TRACK; part <= TKP_TICSVERT; ++part)
    EXPECT_TRUE(hasBackground(ktSkinClassTrackBar, part)) << "track bar " << part;
  for (int part = PP_BAR; part <= PP_CHUNKVERT; ++part)
    EXPECT_TRUE(hasBackground(ktSkinClassProgress, part)) << "progress " << part;

  int size = 0;
  EXPECT_EQ(schema_->GetIntProperty(ktSkinClassMenu, MENU_POPUPBACKGROUND, 0, TMT_BORDERSIZE, size), S_OK);
  EXPECT_EQ(schema_->GetIntProperty(ktSkinClassProgress, 0, 0, TMT_PROGRESSCHUNKSIZE, size), S_OK);
  EXPECT_EQ(schema_->GetIntProperty(ktSkinClassProgress, 0, 0, TMT_PROGRESSSPACESIZE, size), S_OK);
  RECT margins;
  EXPECT_EQ(schema_->GetRectProperty(ktSkinClassProgress, PP_BAR, 0, TMT_CONTENTMARGINS, margins), S_OK);

  // What the control objects read besides backgrounds: the client edges of
  // lists and trees, the check boxes' text in every state, the ticks.
  for (int cls : {ktSkinClassListBox, ktSkinClassListView, ktSkinClassTreeView, ktSkinClassEdit}) {
    int type = -1;
    EXPECT_EQ(schema_->GetEnumProperty(cls, 0, 0, TMT_BGTYPE, type), S_OK) << cls;
    EXPECT_EQ(type, ktSkinBackgroundBorderFill) << cls;
    COLORREF border;
    EXPECT_EQ(schema_->GetColorProperty(cls, 0, 0, TMT_BORDERCOLOR, border), S_OK) << cls;
  }
  CKTSkinManagerClass* button = schema_->GetSkinClass("BUTTON");
  for (int state = 1; state <= 12; ++state)
    EXPECT_NE(button->GetThemeColor(BP_CHECKBOX, state, TMT_TEXTCOLOR, (COLORREF)-1), (COLORREF)-1) << state;
  CKTSkinManagerClass* trackBar = schema_->GetSkinClass("TRACKBAR");
  for (int part : {TKP_TICS, TKP_TICSVERT})
    EXPECT_NE(trackBar->GetThemeColor(part, 1, TMT_COLOR, (COLORREF)-1), (COLORREF)-1) << part;
  EXPECT_FALSE(schema_->GetSkinClass("TAB")->GetThemeString(TABP_BODY, 0, TMT_IMAGEFILE, "").IsEmpty());

  // The system metrics: all 31 colours, the sizes and the fonts.
  const int metrics = ktSkinClassSysMetrics;
  for (int i = 0; i < kSkinSysColorCount; ++i) {
    COLORREF c;
    EXPECT_EQ(schema_->GetColorProperty(metrics, 0, 0, kSkinSysColorFirst + i, c), S_OK) << i;
  }
  for (int id : {TMT_SCROLLBARWIDTH, TMT_SCROLLBARHEIGHT, TMT_CAPTIONBARHEIGHT, TMT_SMCAPTIONBARHEIGHT})
    EXPECT_EQ(schema_->GetIntProperty(metrics, 0, 0, id, size), S_OK) << id;
  for (int id : {TMT_CAPTIONFONT, TMT_SMALLCAPTIONFONT, TMT_MENUFONT, TMT_STATUSFONT, TMT_ICONTITLEFONT}) {
    LOGFONT lf = {};
    EXPECT_EQ(schema_->GetFontProperty(metrics, 0, 0, id, lf), S_OK) << id;
    EXPECT_STREQ(lf.lfFaceName, "宋体") << id;
  }
  CKTSkinManagerMetrics* m = schema_->GetMetrics();
  EXPECT_EQ(m->m_cyCaption, 25);
  EXPECT_EQ(m->m_cxVScroll, 17);
  EXPECT_EQ(m->GetColor(COLOR_BTNFACE), RGB(245, 236, 236));
}

// ---- A dialog drawn from the package ----

// A canvas with the schema's classes at hand.
class Drawing {
 public:
  Drawing(CKTSkinManagerSchema* schema, int w, int h) : schema_(schema), canvas_(w, h) {}
  CDC* dc() const { return canvas_.dc(); }
  HBITMAP bitmap() const { return canvas_.bitmap(); }
  COLORREF At(int x, int y) const { return canvas_.At(x, y); }
  CKTSkinManagerClass* Class(const char* name) const { return schema_->GetSkinClass(name); }

  void Background(const char* cls, int part, int state, RECT r) { Class(cls)->DrawThemeBackground(dc(), part, state, &r); }
  void Text(const char* cls, int part, int state, const char* text, RECT r, UINT format) {
    Class(cls)->DrawThemeText(dc(), part, state, text, format, &r);
  }

 private:
  CKTSkinManagerSchema* schema_;
  skintest::Canvas canvas_;
};

constexpr UINT kLabel = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// The frame, caption and caption buttons of the dialog.
void DrawFrame(Drawing& d, CKTSkinManagerMetrics* m, int w, int h) {
  const int border = 4, top = m->m_cyCaption + 3;
  d.dc()->FillSolidRect(0, 0, w, h, m->GetColor(COLOR_BTNFACE));
  d.Background("WINDOW", WP_CAPTION, 1, RECT{0, 0, w, top});
  d.Background("WINDOW", WP_FRAMELEFT, 1, RECT{0, top, border, h - border});
  d.Background("WINDOW", WP_FRAMERIGHT, 1, RECT{w - border, top, w, h - border});
  d.Background("WINDOW", WP_FRAMEBOTTOM, 1, RECT{0, h - border, w, h});
  const int size = top - 8, y = (top - size) / 2 + 1;
  const int buttons[] = {WP_CLOSEBUTTON, WP_MAXBUTTON, WP_MINBUTTON, WP_HELPBUTTON};
  const int states[] = {1, 2, 1, 1};
  int right = w - border - 2;
  for (int i = 0; i < 4; ++i) {
    d.Background("WINDOW", buttons[i], states[i], RECT{right - size, y, right, y + size});
    right -= size + 2;
  }
  CFont* old = d.dc()->SelectObject(&m->m_fntCaption);
  d.dc()->SetTextColor(m->GetColor(COLOR_CAPTIONTEXT));
  d.Text("WINDOW", WP_CAPTION, 1, "会员卡资料", RECT{border + 6, 1, right, top},
         kLabel | DT_END_ELLIPSIS);
  d.dc()->SelectObject(old);
}

void DrawControls(Drawing& d, CKTSkinManagerSchema* schema, CKTSkinManagerMetrics* m) {
  CFont* old = d.dc()->SelectObject(&m->m_fntMenu);
  d.dc()->SetTextColor(m->GetColor(COLOR_BTNTEXT));
  // Push buttons in all five states.
  const char* captions[] = {"确定", "热点", "按下", "禁用", "默认"};
  for (int state = 1; state <= 5; ++state) {
    const RECT r = {14 + (state - 1) * 70, 42, 14 + (state - 1) * 70 + 62, 66};
    d.Background("BUTTON", BP_PUSHBUTTON, state, r);
    d.Text("BUTTON", BP_PUSHBUTTON, state, captions[state - 1], r, kLabel | DT_CENTER);
  }
  // A group box with check boxes and radio buttons.
  d.Background("BUTTON", BP_GROUPBOX, 1, RECT{14, 84, 190, 196});
  d.dc()->FillSolidRect(22, 76, 52, 16, m->GetColor(COLOR_BTNFACE));
  d.Text("BUTTON", BP_GROUPBOX, 1, "选项", RECT{24, 76, 80, 92}, kLabel);
  struct Glyph {
    int part, state;
    const char* label;
  } glyphs[] = {{BP_CHECKBOX, 1, "未选"}, {BP_CHECKBOX, 5, "已选"}, {BP_CHECKBOX, 6, "热点"},
                {BP_CHECKBOX, 9, "不定"}, {BP_CHECKBOX, 8, "禁用"}, {BP_RADIOBUTTON, 1, "男"},
                {BP_RADIOBUTTON, 5, "女"},  {BP_RADIOBUTTON, 6, "热点"}, {BP_RADIOBUTTON, 8, "禁用"}};
  for (int i = 0; i < 9; ++i) {
    const int x = i < 5 ? 26 : 110, y = 98 + (i < 5 ? i : i - 5) * 19;
    d.Background("BUTTON", glyphs[i].part, glyphs[i].state, RECT{x, y, x + 13, y + 13});
    d.Text("BUTTON", glyphs[i].part, glyphs[i].state, glyphs[i].label, RECT{x + 18, y - 2, x + 80, y + 15}, kLabel);
  }
  // Two edits, the second one focused, and a list with a scroll bar.
  d.Background("EDIT", EP_EDITTEXT, 1, RECT{206, 84, 362, 106});
  d.Text("EDIT", EP_EDITTEXT, 1, "张小红", RECT{212, 84, 356, 106}, kLabel);
  d.Background("EDIT", EP_EDITTEXT, 5, RECT{206, 114, 362, 136});
  d.Text("EDIT", EP_EDITTEXT, 5, "13800000000", RECT{212, 114, 356, 136}, kLabel);
  d.Background("EDIT", EP_EDITTEXT, 1, RECT{206, 144, 362, 222});
  SCROLLBARPOSINFO bar = skintest::LaidOutBar(true, 344, 361, 145, 221, 17, 169, 185);
  bar.page = 30;
  bar.pos = 20;
  bar.barKind = SB_CTL;
  bar.hotPart = ktSkinScrollHitSecondArrow;
  KTSkinScrollBarDrawState state = KTSkinScrollBarStateOf(bar, nullptr);
  state.background = m->GetBrush(COLOR_BTNFACE);
  schema->DrawThemeScrollBar(d.dc(), state, &bar);
  // Tabs over a pane.
  const char* tabs[] = {"客户", "会员卡", "回访"};
  const int tabStates[] = {3, 1, 2};
  d.Background("TAB", TABP_PANE, 0, RECT{14, 250, 250, 306});
  for (int i = 0; i < 3; ++i) {
    const RECT r = {16 + i * 64, i == 0 ? 228 : 230, 16 + i * 64 + 64, 251};
    d.Background("TAB", TABP_TOPTABITEM, tabStates[i], r);
    d.Text("TAB", TABP_TOPTABITEM, tabStates[i], tabs[i], r, kLabel | DT_CENTER);
  }
  // A progress bar at 60 per cent with its chunks.
  const RECT barRect = {260, 284, 362, 302};
  d.Background("PROGRESS", PP_BAR, 0, barRect);
  CKTSkinManagerClass* progress = d.Class("PROGRESS");
  const RECT content = progress->GetThemeRect(PP_BAR, 0, TMT_CONTENTMARGINS, RECT{0, 0, 0, 0});
  const int chunk = progress->GetThemeInt(0, 0, TMT_PROGRESSCHUNKSIZE, 8);
  const int space = progress->GetThemeInt(0, 0, TMT_PROGRESSSPACESIZE, 2);
  const int left = barRect.left + content.left, end = left + (barRect.right - content.right - left) * 6 / 10;
  for (int x = left; x < end; x += chunk + space)
    d.Background("PROGRESS", PP_CHUNK, 0,
                 RECT{x, barRect.top + content.top, std::min(x + chunk, end), barRect.bottom - content.bottom});
  d.dc()->SelectObject(old);
}

bool Reddish(COLORREF c) { return GetRValue(c) > GetGValue(c) + 40 && GetRValue(c) > GetBValue(c) + 30; }

TEST_F(SkinPackage, ADialogDrawnFromThePackageLooksRed) {
  const int w = 380, h = 320;
  Drawing d(schema_, w, h);
  CKTSkinManagerMetrics* m = schema_->GetMetrics();
  DrawFrame(d, m, w, h);
  DrawControls(d, schema_, m);

  const COLORREF face = m->GetColor(COLOR_BTNFACE);
  EXPECT_TRUE(Reddish(d.At(w / 2, 14)));   // caption
  EXPECT_TRUE(Reddish(d.At(1, 150)));      // left frame
  EXPECT_TRUE(Reddish(d.At(w / 2, h - 2)));  // bottom frame
  EXPECT_EQ(d.At(50, 150), face);          // the dialog's face inside the group box
  EXPECT_NE(d.At(20, 54), face);           // a push button
  EXPECT_EQ(d.At(206, 95), RGB(184, 143, 150));  // the edit's border
  EXPECT_EQ(d.At(206, 125), RGB(168, 30, 50));   // the focused edit's border
  EXPECT_NE(d.At(352, 150), RGB(255, 255, 255)); // the scroll bar's first arrow
  EXPECT_TRUE(Reddish(d.At(270, 293)));    // a progress chunk
  EXPECT_EQ(d.At(0, 0), face);             // the caption's rounded corner shows what is behind

  const char* dir = std::getenv("TAMS_SCREENSHOT_DIR");
  if (dir && *dir) {
    EXPECT_TRUE(platform::SaveSurfacePng(d.bitmap(), (std::string(dir) + "/skin-dialog.png").c_str()));
  }
}

// The drop-down half of a split toolbar button shows its arrow whole: seven
// pixels wide over four rows, in the middle of the half, at every height a
// toolbar gives the button (the face stretches, the arrow does not).
TEST_F(SkinPackage, ASplitButtonsArrowStaysWholeAtAnyHeight) {
  const int width = ::GetSystemMetrics(SM_CYMENUCHECK);
  for (int height : {22, 40, 64}) {
    Drawing d(schema_, width, height);
    d.dc()->FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    d.Background("TOOLBAR", TP_SPLITBUTTONDROPDOWN, 1, RECT{0, 0, width, height});
    int top = -1, rows = 0, widest = 0, widestLeft = 0;
    for (int y = 0; y < height; ++y) {
      int left = -1, right = -1;
      for (int x = 0; x < width; ++x)
        if (GetRValue(d.At(x, y)) < 128) {
          if (left < 0) left = x;
          right = x;
        }
      if (left < 0) continue;
      if (top < 0) top = y;
      ++rows;
      if (right - left + 1 > widest) widest = right - left + 1, widestLeft = left;
    }
    EXPECT_EQ(widest, 7) << height;
    EXPECT_EQ(rows, 4) << height;
    EXPECT_EQ(widestLeft, (width - 7) / 2) << height;
    EXPECT_NEAR(top + 2, height / 2, 1) << height;
  }
}

// Each half of a spin button shows its arrow whole, pointing its way, in
// the middle of the half, whatever the half is stretched or squeezed to:
// from the seven pixels a picker as low as its field gives it to a tall
// one. The arrow is the crimson ink; the face around it is pale.
TEST_F(SkinPackage, ASpinButtonsArrowsStayWholeAtAnySize) {
  struct Part {
    int part;
    const char* what;
    bool vertical;     // up and down arrows, laid out across the width
    bool footAtStart;  // the longest row (column) is the first one
  } parts[] = {{SPNP_UP, "up", true, false},
               {SPNP_DOWN, "down", true, true},
               {SPNP_UPHORZ, "right", false, true},
               {SPNP_DOWNHORZ, "left", false, false}};
  const int across = ::GetSystemMetrics(SM_CXVSCROLL);
  for (const Part& p : parts) {
    for (int along : {7, 8, 11, 20}) {
      SCOPED_TRACE(std::string(p.what) + " at " + std::to_string(along));
      const int w = p.vertical ? across : along, h = p.vertical ? along : across;
      Drawing d(schema_, w, h);
      d.dc()->FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
      d.Background("SPIN", p.part, 1, RECT{0, 0, w, h});
      // The ink's length on each line across the arrow's way (rows for up
      // and down, columns for left and right).
      std::vector<int> lengths;
      int first = -1, lineStart = 0;
      const int lines = p.vertical ? h : w, cells = p.vertical ? w : h;
      for (int line = 0; line < lines; ++line) {
        int length = 0, start = -1;
        for (int cell = 0; cell < cells; ++cell) {
          const COLORREF c = p.vertical ? d.At(cell, line) : d.At(line, cell);
          if (GetRValue(c) > 120 && GetGValue(c) < 80) {
            if (start < 0) start = cell;
            ++length;
          }
        }
        if (length == 0) continue;
        if (first < 0) first = line, lineStart = start;
        lengths.push_back(length);
      }
      const std::vector<int> pointing = p.footAtStart ? std::vector<int>{7, 5, 3, 1} : std::vector<int>{1, 3, 5, 7};
      EXPECT_EQ(lengths, pointing);
      // Centred: the arrow's lines in the middle of the half, its foot in
      // the middle across.
      EXPECT_NEAR(first + 2, lines / 2, 1);
      const int footStart = p.footAtStart ? lineStart : lineStart - 3;
      EXPECT_EQ(footStart, (cells - 7) / 2);
    }
  }
}

}  // namespace

// The program loads its package as the start-up does: the skin is on, its
// colours answer, and the visual-style name it reports is the package with
// the scheme's upper-cased name, in which the colour manager's theme
// detection finds no scheme of its own: the command-bar colours stay the
// neutral set.
TEST(SkinPackageLoaded, TheSkinIsOnAndTheColourManagerFindsNoSchemeInIt) {
  CKTSkinManager* manager = KTSkinManager();
  ASSERT_TRUE(manager->LoadSkin(PackagePath().c_str(), "NormalRed.ini"));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(245, 236, 236));
  CKTWinThemeWrapper wrapper;
  WCHAR file[260] = {}, color[64] = {};
  ASSERT_EQ(wrapper.GetCurrentThemeName(file, 260, color, 64, nullptr, 0), S_OK);
  EXPECT_EQ(std::u16string(color), u"NORMALRED.INI");
  const std::string path = PackagePath();
  EXPECT_EQ(std::u16string(file), std::u16string(path.begin(), path.end()));
  GetColorManager()->RefreshColors();
  EXPECT_EQ(GetColorManager()->GetDetectedSystemTheme(), (int)CKTColorManager::ThemeNone);
  CKTSkinManager::DestroySkinManager();
  EXPECT_NE(GetSysColor(COLOR_BTNFACE), RGB(245, 236, 236));
}

namespace {

COLORREF ImagePixel(CKTSkinManagerClass* skinClass, LPCTSTR file, int x, int y) {
  CKTSkinImage* image = skinClass->GetImage(file);
  if (!image || !image->GetBitmap()) return CLR_INVALID;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, image->GetBitmap());
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

}  // namespace

TEST(SkinPackageLoaded, APopupsPixelsAreThePackagesImages) {
  CKTSkinManager* manager = KTSkinManager();
  ASSERT_TRUE(manager->LoadSkin(PackagePath().c_str(), "NormalRed.ini"));
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &PlainProc;
  wc.lpszClassName = "SkinPackageMenuOwner";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "SkinPackageMenuOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 1, "复制(&C)");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 2, "粘贴(&P)");
  CKTSkinPopupMenu* level = new CKTSkinPopupMenu;
  level->m_hMenu = menu;
  ASSERT_TRUE(level->Create(owner));
  ASSERT_TRUE(level->IsThemedLayout());
  const CSize size = level->RecalcLayout();
  level->m_nHot = 2;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bm = CreateCompatibleBitmap(screen, size.cx, size.cy);
  HGDIOBJ old = SelectObject(dc, bm);
  level->DrawPopup(CDC::FromHandle(dc), CRect(0, 0, size.cx, size.cy));
  CKTSkinManagerClass* menuClass = manager->GetSkinClass("MENU");
  ASSERT_NE(menuClass, nullptr);
  const CRect sep = level->GetItem(1)->m_rc, hot = level->GetItem(2)->m_rc;
  const int itemFrame = menuClass->GetImage("Menu\\PopupItem.png")->GetHeight() / 4;
  struct Row {
    const char* what;
    int x, y;
    LPCTSTR file;
    int ix, iy;
  } rows[] = {
      {"border corner", 0, 0, "Menu\\PopupBorders.png", 0, 0},
      {"gutter", 3, size.cy / 2, "Menu\\PopupGutter.png", 0, 1},
      // Inside the hot frame's rounded corner, where the margins copy 1:1.
      {"hot item", hot.left + 4, hot.top + 4, "Menu\\PopupItem.png", 4, itemFrame + 4},
      // The separator's dark line (the image is as high as the item).
      {"separator", sep.left + 28, sep.top + 2, "Menu\\PopupSeparator.png", 0, 2},
  };
  for (const Row& row : rows)
    EXPECT_EQ(GetPixel(dc, row.x, row.y), ImagePixel(menuClass, row.file, row.ix, row.iy)) << row.what;
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  level->DestroyWindow();
  level->InternalRelease();
  DestroyWindow(owner);
  DestroyMenu(menu);
  CKTSkinManager::DestroySkinManager();
}

namespace {

// The caption band of a window's non-client area as the skin draws it.
struct CaptionPicture {
  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  COLORREF At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The whole window is written as <name>.png to TAMS_SCREENSHOT_DIR when
// that is set and a name is given.
CaptionPicture PrintCaption(HWND hwnd, BOOL active, int captionHeight, const std::string& name = {}) {
  RECT wr;
  GetWindowRect(hwnd, &wr);
  CaptionPicture picture;
  picture.width = wr.right - wr.left;
  picture.height = captionHeight;
  SendMessageA(hwnd, WM_NCACTIVATE, active, 0);
  skintest::Canvas canvas(picture.width, wr.bottom - wr.top, RGB(0, 0, 0));
  SendMessageA(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc()->GetSafeHdc()), PRF_NONCLIENT);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(canvas.At(x, y));
  const char* dir = std::getenv("TAMS_SCREENSHOT_DIR");
  if (dir && *dir && !name.empty()) {
    EXPECT_TRUE(platform::SaveSurfacePng(canvas.bitmap(), (std::string(dir) + "/" + name + ".png").c_str()));
  }
  return picture;
}

}  // namespace

// A skinned window's title reads on its caption bar, active or inactive,
// in the large and the small caption: the title's strongest pixels against
// the same caption drawn without a title reach the contrast at which text
// reads comfortably. (An inactive caption of the red look is pale rose:
// its own pale title colour reads at under 2:1 there.)
TEST(SkinPackageLoaded, ATitleReadsOnItsCaptionActiveOrNot) {
  CKTSkinManager* manager = KTSkinManager();
  ASSERT_TRUE(manager->LoadSkin(PackagePath().c_str(), "NormalRed.ini"));
  manager->SetAutoApplyNewWindows(TRUE);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &PlainProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "SkinPackageCaption";
  RegisterClassA(&wc);
  const struct {
    const char* what;
    const char* file;
    DWORD style, exStyle;
  } windows[] = {
      {"window", "window", WS_OVERLAPPEDWINDOW, 0},
      {"dialog", "dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME},
      {"tool window", "tool", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW},
  };
  for (const auto& w : windows) {
    HWND hwnd = CreateWindowExA(w.exStyle, "SkinPackageCaption", "短信发送", w.style, 20, 20, 360, 200,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    CKTSkinObject* object = manager->Lookup(hwnd);
    ASSERT_TRUE(object && object->AsFrame()) << w.what;
    const int captionHeight = object->AsFrame()->GetBorders().top;
    for (BOOL active : {TRUE, FALSE}) {
      SCOPED_TRACE(std::string(w.what) + (active ? " active" : " inactive"));
      SetWindowTextA(hwnd, "短信发送");
      const CaptionPicture titled =
          PrintCaption(hwnd, active, captionHeight,
                       std::string("skin-caption-") + w.file + (active ? "-active" : "-inactive"));
      SetWindowTextA(hwnd, "");
      const CaptionPicture bare = PrintCaption(hwnd, active, captionHeight);
      int glyphPixels = 0;
      double best = 1;
      for (int y = 0; y < captionHeight; ++y)
        for (int x = 0; x < titled.width; ++x)
          if (titled.At(x, y) != bare.At(x, y)) {
            ++glyphPixels;
            best = std::max(best, platform::ContrastRatio(titled.At(x, y), bare.At(x, y)));
          }
      EXPECT_GT(glyphPixels, 40) << "the title is drawn";
      EXPECT_GE(best, platform::kReadableContrast);
    }
    DestroyWindow(hwnd);
  }
  CKTSkinManager::DestroySkinManager();
}
