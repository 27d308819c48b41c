// The skin schema: reading a scheme text into typed values, the name
// tables, section keys and the fallback chain of a look-up.
#include <gtest/gtest.h>

#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"
#include "toolkit/skin/tests/skin_fixture.h"

using namespace skintest;

namespace {

constexpr int kGlobals = ktSkinClassGlobals;
constexpr int kButton = ktSkinClassButton;
constexpr int kWindow = ktSkinClassWindow;
// The state code that "[Button.PushButton(Hot)]" is filed under; the fall-back test reads that
// section's value back with it.
constexpr int kPushHot = 2;

// The manager belongs to the fixture and the schemas are locals of the test bodies, so every
// schema is released before the manager it was read with is destroyed. Keep that order when adding
// tests.
class SkinSchema : public SkinFixture {
 protected:
  // The caller has to release the result; the tests do so by wrapping it in Released at once.
  CKTSkinManagerSchema* Read(const std::string& ini) { return ReadSchema(&manager_, ini); }
  TestSkinManager manager_;
};

TEST(SkinSchemaNames, TheTablesNumberClassesPartsStatesPropertiesAndValues) {
  // Class names match in either case but only as whole words: BUTTONS is not taken for BUTTON.
  // Real codes start at 1, which leaves 0 free to mean "no such class".
  EXPECT_EQ(CKTSkinManagerSchema::GetClassCode("GLOBALS"), 1);
  EXPECT_EQ(CKTSkinManagerSchema::GetClassCode("button"), 7);
  EXPECT_EQ(CKTSkinManagerSchema::GetClassCode("MenuBand"), 30);
  EXPECT_EQ(CKTSkinManagerSchema::GetClassCode("BUTTONS"), 0);
  EXPECT_EQ(CKTSkinManagerSchema::GetClassCode(""), 0);

  struct Part {
    const char* cls;
    const char* part;
    int code;
  } parts[] = {
      {"WINDOW", "CAPTION", 1},          {"window", "SmallFrameBottomSizingTemplate", 37},
      {"WINDOW", "MDIHELPBUTTON", 24},   {"MENU", "SYSTEMRESTORE", 20},
      {"MENU", "POPUPBACKGROUND", 9},    {"PAGE", "DOWNHORZ", 4},
      {"SPIN", "UP", 1},                 {"MENUBAND", "SEPERATOR", 2},
      {"MENUBAND", "SEPARATOR", 0},      {"BUTTON", "CAPTION", 0},
      {"SCROLLBAR", "SIZEBOX", 10},      {"TAB", "BODY", 10},
      {"GLOBALS", "CAPTION", 0},         {"DIALOG", "ANYTHING", 0},
  };
  // A part name has meaning only within its class: CAPTION is 1 under WINDOW and 0 under BUTTON or
  // GLOBALS. MENUBAND answers to SEPERATOR and not to SEPARATOR, so a scheme text must use the
  // first spelling to reach part 2.
  for (const Part& p : parts) EXPECT_EQ(CKTSkinManagerSchema::GetPartCode(p.cls, p.part), p.code) << p.cls << "." << p.part;

  struct State {
    const char* group;
    const char* state;
    int code;
  } states[] = {
      {"CAPTION", "INACTIVE", 2},       {"ARROWBTN", "RIGHTDISABLED", 16}, {"CHECKBOX", "MIXEDDISABLED", 12},
      {"PUSHBUTTON", "DEFAULTED", 5},   {"TOPTABITEMBOTHEDGES", "FOCUSED", 5}, {"FRAMELEFT", "ACTIVE", 0},
      {"SCROLLBAR", "ACTIVE", 5},       {"COMBOBOX", "DISABLED", 4},       {"MENU", "DEMOTED", 3},
      {"CLOSEBUTTON", "PRESSED", 0},
  };
  // States are looked up by group, and a group may carry the name of a part (PUSHBUTTON) or of a
  // whole class (SCROLLBAR, MENU). The same word can differ between groups: ACTIVE is 5 for
  // SCROLLBAR and unknown, so 0, for FRAMELEFT.
  for (const State& s : states)
    EXPECT_EQ(CKTSkinManagerSchema::GetStateCode(s.group, s.state), s.code) << s.group << "(" << s.state << ")";

  struct Property {
    const char* name;
    int id;
    int kind;
  } properties[] = {
      {"IMAGEFILE", 3001, ktSkinValueText},  {"ImageCount", 2401, ktSkinValueInt},
      {"TRANSPARENT", 2201, ktSkinValueBool}, {"BTNFACE", 1616, ktSkinValueColor},
      {"MENUBAR", 1631, ktSkinValueColor},   {"SIZINGMARGINS", 3601, ktSkinValueRect},
      {"CAPTIONFONT", 801, ktSkinValueFont}, {"INTLIST", 211, ktSkinValueIntList},
      {"BGTYPE", 4001, ktSkinValueEnum},     {"NORMALSIZE", 3409, ktSkinValuePosition},
      {"IMAGEFILES", 0, 0},                  {"", 0, 0},
  };
  for (const Property& p : properties) {
    // Starting from -1 shows that the look-up writes the kind even when it finds nothing:
    // IMAGEFILES and the empty name must set it to 0, not leave it alone.
    int kind = -1;
    EXPECT_EQ(CKTSkinManagerSchema::GetPropertyCode(p.name, &kind), p.id) << p.name;
    EXPECT_EQ(kind, p.kind) << p.name;
  }
  // Enum words belong to their property: TILE is 2 for SIZINGTYPE but unknown to BGTYPE. Unlike
  // the other tables, a miss here is -1 and not 0, and so is a question about a property that is
  // no enum, such as IMAGEFILE.
  EXPECT_EQ(CKTSkinManagerSchema::GetEnumCode("BGTYPE", "NONE"), 2);
  EXPECT_EQ(CKTSkinManagerSchema::GetEnumCode("sizingtype", "Tile"), 2);
  EXPECT_EQ(CKTSkinManagerSchema::GetEnumCode("OFFSETTYPE", "BELOWLASTBUTTON"), 13);
  EXPECT_EQ(CKTSkinManagerSchema::GetEnumCode("GLYPHFONTSIZINGTYPE", "DPI"), 2);
  EXPECT_EQ(CKTSkinManagerSchema::GetEnumCode("BGTYPE", "TILE"), -1);
  EXPECT_EQ(CKTSkinManagerSchema::GetEnumCode("IMAGEFILE", "NONE"), -1);
}

TEST(SkinSchemaNames, SectionNamesGiveKeysOrNothing) {
  // Shorthand for the static MakeKey, whose arguments are class, part, state and property.
  const auto key = &CKTSkinManagerSchema::MakeKey;
  struct Case {
    const char* section;
    // Zero stands for a section whose lines are to be ignored. It cannot clash with a real key,
    // because a known class has a code of at least 1 and so sets a bit from 14 upwards.
    UINT key;
  } cases[] = {
      {"BUTTON.PUSHBUTTON", key(kButton, 1, 0, 0)},
      {"WINDOW.CAPTION(ACTIVE)", key(kWindow, 1, 1, 0)},
      {"WINDOW . CAPTION ( INACTIVE )", key(kWindow, 1, 2, 0)},  // spaces are removed
      {"GLOBALS", key(kGlobals, 0, 0, 0)},
      {"SCROLLBAR(HOT)", key(ktSkinClassScrollBar, 0, 2, 0)},  // a state of the class itself
      {"WINDOW.FRAMELEFT(ACTIVE)", 0},                          // FRAMELEFT has no states of its own
      {"TOOLBAR.BUTTON(HOT)", 0},
      {"APP::WINDOW.CAPTION", 0},
      {"BUTTON.PUSHBUTTON]", 0},
      {"BUTTON.NOSUCHPART", 0},
      {"NOSUCHCLASS", 0},
      {"NOSUCHCLASS.CAPTION", 0},
      {"", 0},
  };
  // A section is taken whole or not at all. WINDOW.FRAMELEFT(ACTIVE) names a known class and part,
  // yet the unknown state makes the key 0 rather than the key of the part without a state.
  for (const Case& c : cases) EXPECT_EQ(CKTSkinManagerSchema::GetSectionKey(c.section), c.key) << c.section;
  // Bits 0-13 the property, 14-19 the class, 20-25 the part, 26-31 the state.
  EXPECT_EQ(key(7, 1, 0, 3001), (7u << 14) + (1u << 20) + 3001u);
  // The terms are 344064, 10485760 and 1342177280, together 1353007104. Class, part and state have
  // six bits each, so a code above 63 would spill into the next field. A state of 32 or more sets
  // bit 31, which is why keys are unsigned.
  EXPECT_EQ(key(21, 10, 20, 0), (21u << 14) + (10u << 20) + (20u << 26));
}

TEST_F(SkinSchema, LinesAreReadIntoTypedValues) {
  Released<CKTSkinManagerSchema> schema(Read(
      "; a comment line\n"
      "TextColor = 9 9 9\n"  // before any section: ignored
      "  [Button.PushButton]\n"
      "ImageFile = Blue\\Button.bmp ; the face\n"
      "SizingMargins = 1, 2, 3, 4\n"
      "Transparent = true\n"
      "BorderOnly = yes\n"
      "TextColor = 255 0 0\n"
      "ImageCount = 5\n"
      "ImageLayout = Vertical\n"
      "SizingType = Sideways\n"
      "TextShadowOffset = 1, -2\n"
      "FillColor = 0x10 020 30\n"
      "BorderColor = 300 -1\n"
      "Width = 12px\n"
      "Height = px\n"
      "ContentMargins = 5\n"
      "NoSuchProperty = 1\n"
      "= 4\n"
      "Just some words\n"
      "[SysMetrics]\n"
      "CaptionFont = Tahoma, 8, Bold\n"
      "MenuFont = Tahoma, 9\n"
      "SmallCaptionFont = , 8, Bold\n"));
  const int c = kButton, p = BP_PUSHBUTTON;
  CString text;
  EXPECT_EQ(schema->GetStringProperty(c, p, 0, TMT_IMAGEFILE, text), S_OK);
  // The value is stored in upper case, and the comment after the semicolon is cut off together
  // with the blank before it.
  EXPECT_STREQ(text, "BLUE\\BUTTON.BMP");
  EXPECT_NE(schema->GetProperty(c, p, 0, TMT_IMAGEFILE), nullptr);
  RECT margins = {};
  EXPECT_EQ(schema->GetRectProperty(c, p, 0, TMT_SIZINGMARGINS, margins), S_OK);
  // The text lists margins as left, right, top, bottom, which is not the member order of RECT. "1,
  // 2, 3, 4" therefore gives top 3 and right 2; filling the structure in memory order would swap
  // them.
  EXPECT_EQ(margins.left, 1);
  EXPECT_EQ(margins.right, 2);
  EXPECT_EQ(margins.top, 3);
  EXPECT_EQ(margins.bottom, 4);
  RECT content = {};
  EXPECT_EQ(schema->GetRectProperty(c, p, 0, TMT_CONTENTMARGINS, content), S_OK);
  // With only "5" in the text, the first number goes to left and the missing ones become 0; the
  // line is not rejected.
  EXPECT_EQ(content.left, 5);
  EXPECT_EQ(content.right, 0);
  BOOL flag = -1;
  EXPECT_EQ(schema->GetBoolProperty(c, p, 0, TMT_TRANSPARENT, flag), S_OK);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(schema->GetBoolProperty(c, p, 0, TMT_BORDERONLY, flag), S_OK);
  // Any entry that is not recognised as true still has a stored value: "yes" reads as 0 with S_OK,
  // not as a missing property.
  EXPECT_EQ(flag, 0);
  COLORREF color = 0;
  EXPECT_EQ(schema->GetColorProperty(c, p, 0, TMT_TEXTCOLOR, color), S_OK);
  EXPECT_EQ(color, RGB(255, 0, 0));
  EXPECT_EQ(schema->GetColorProperty(c, p, 0, TMT_FILLCOLOR, color), S_OK);
  // Numbers follow the C prefixes: 0x10 is hexadecimal 16 and 020 is octal 16, so the colour is
  // 16, 16, 30. A leading zero in a scheme text changes the value.
  EXPECT_EQ(color, RGB(0x10, 020, 30));
  EXPECT_EQ(schema->GetColorProperty(c, p, 0, TMT_BORDERCOLOR, color), S_OK);
  // Each component keeps its low byte: 300 becomes 44 and -1 becomes 255. The third number is
  // absent and counts as 0.
  EXPECT_EQ(color, RGB(300 & 0xFF, 0xFF, 0));
  int number = -7;
  EXPECT_EQ(schema->GetIntProperty(c, p, 0, TMT_IMAGECOUNT, number), S_OK);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(schema->GetEnumProperty(c, p, 0, TMT_IMAGELAYOUT, number), S_OK);
  EXPECT_EQ(number, ktSkinLayoutVertical);
  EXPECT_EQ(schema->GetEnumProperty(c, p, 0, TMT_SIZINGTYPE, number), S_OK);
  // An unknown word is stored as -1 and the look-up still answers S_OK, so a caller has to check
  // the number as well as the result.
  EXPECT_EQ(number, -1);  // not one of the values
  EXPECT_EQ(schema->GetIntProperty(c, p, 0, 2416 /* WIDTH */, number), S_OK);
  // Reading stops at the first character that is no digit, so "12px" is 12. "px" has no digits at
  // all and below is stored as 0, again with S_OK.
  EXPECT_EQ(number, 12);
  EXPECT_EQ(schema->GetIntProperty(c, p, 0, 2417 /* HEIGHT */, number), S_OK);
  EXPECT_EQ(number, 0);
  POINT offset = {};
  EXPECT_EQ(schema->GetPositionProperty(c, p, 0, TMT_TEXTSHADOWOFFSET, offset), S_OK);
  EXPECT_EQ(offset.x, 1);
  EXPECT_EQ(offset.y, -2);

  LOGFONT font = {};
  const int metrics = ktSkinClassSysMetrics;
  EXPECT_EQ(schema->GetFontProperty(metrics, 0, 0, TMT_CAPTIONFONT, font), S_OK);
  EXPECT_STREQ(font.lfFaceName, "TAHOMA");
  EXPECT_EQ(font.lfWeight, 700);
  // 8 * 96 / 72 is 10.67, rounded to 11; the minus sign asks for character height rather than cell
  // height. The 9 point font comes to exactly 12.
  EXPECT_EQ(font.lfHeight, -11);  // 8 points at 96 pixels per inch
  EXPECT_EQ(schema->GetFontProperty(metrics, 0, 0, TMT_MENUFONT, font), S_OK);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(schema->GetFontProperty(metrics, 0, 0, TMT_SMALLCAPTIONFONT, font), S_OK);
  EXPECT_STREQ(font.lfFaceName, "");  // nothing before the comma: nothing read
  EXPECT_EQ(font.lfHeight, 0);
  // The size and the style after the empty face are dropped too: Bold would have given 700. The
  // property itself is still stored and counted.
  EXPECT_EQ(font.lfWeight, 400);
  // Fourteen button values and three fonts; TextColor before the first
  // section, the unknown property and the lines without a name are left out.
  EXPECT_EQ(schema->GetPropertyCount(), 17u);
}

TEST_F(SkinSchema, SectionsDecideWhereValuesGo) {
  Released<CKTSkinManagerSchema> schema(Read(
      "[Window.Caption(Active)]\n"
      "TextColor = 1 1 1\n"
      "[Window.FrameLeft(Active)]\n"
      "TextColor = 2 2 2\n"
      "[Toolbar.Button(Hot)]\n"
      "TextColor = 3 3 3\n"
      "[App::Window.Caption]\n"
      "TextColor = 4 4 4\n"
      "[Button.PushButton]   \n"  // the blanks make the part "PUSHBUTTON]"
      "TextColor = 5 5 5\n"
      "[Button.CheckBox]\n"
      "TextColor = 6 6 6\n"
      "TextColor = 7 7 7\n"  // the later value wins
      "[Button.RadioButton]\n"
      "ImageFile = a.bmp\n"
      "IntList = 1, 2, 3\n"  // no value, but the INTLIST key is emptied
      "[Button.GroupBox]\n"));
  COLORREF c = 0;
  EXPECT_EQ(schema->GetColorProperty(kWindow, WP_CAPTION, 1, TMT_TEXTCOLOR, c), S_OK);
  EXPECT_EQ(c, RGB(1, 1, 1));
  // The refused section leaves nothing behind at any level. Had its colour been filed under the
  // part or the class without the state, the fall-back would find it here. There is no [Globals]
  // section to answer instead.
  EXPECT_EQ(schema->GetColorProperty(kWindow, WP_FRAMELEFT, 1, TMT_TEXTCOLOR, c), E_FAIL);
  EXPECT_EQ(schema->GetColorProperty(ktSkinClassToolbar, TP_BUTTON, 2, TMT_TEXTCOLOR, c), E_FAIL);
  EXPECT_EQ(schema->GetColorProperty(kButton, BP_PUSHBUTTON, 0, TMT_TEXTCOLOR, c), E_FAIL);
  EXPECT_EQ(schema->GetColorProperty(kButton, BP_CHECKBOX, 0, TMT_TEXTCOLOR, c), S_OK);
  EXPECT_EQ(c, RGB(7, 7, 7));
  // The three are the caption's colour, one colour for the check box, since the second line
  // replaced the first, and the radio button's image file. The App:: section, the integer list and
  // the empty group box section add nothing.
  EXPECT_EQ(schema->GetPropertyCount(), 3u);
}

TEST_F(SkinSchema, AnIntegerListRemovesTheValueStoredBeforeIt) {
  // A section key has its low 14 bits clear, so adding a property id, here 211 for INTLIST, gives
  // the full key of one value.
  const UINT key = CKTSkinManagerSchema::GetSectionKey("BUTTON.RADIOBUTTON") + 211;
  EXPECT_EQ(key, CKTSkinManagerSchema::MakeKey(kButton, BP_RADIOBUTTON, 0, 211));
  // No other kind can be stored under the INTLIST id by a scheme text, so
  // the removal shows as nothing stored after the line.
  Released<CKTSkinManagerSchema> schema(Read("[Button.RadioButton]\nIntList = 1, 2\n"));
  EXPECT_EQ(schema->GetPropertyCount(), 0u);
  EXPECT_EQ(schema->GetProperty(kButton, BP_RADIOBUTTON, 0, 211), nullptr);
}

TEST_F(SkinSchema, LookUpsFallBackFromStateToPartToClassToGlobals) {
  Released<CKTSkinManagerSchema> schema(Read(
      "[Globals]\n"
      "TextColor = 1 0 0\n"
      "ImageCount = 9\n"
      "[Button]\n"
      "ImageCount = 3\n"
      "[Button(Hot)]\n"  // not a state group of the class: ignored
      "ImageCount = 8\n"
      "[Button.PushButton]\n"
      "ImageCount = 5\n"
      "[Button.PushButton(Hot)]\n"
      "ImageCount = 2\n"
      "[ScrollBar(Hot)]\n"
      "ImageCount = 4\n"));
  struct Case {
    int cls, part, state;
    int expected;
  } cases[] = {
      {kButton, BP_PUSHBUTTON, kPushHot, 2},  // the state's own
      {kButton, BP_PUSHBUTTON, 1, 5},         // the part's
      {kButton, BP_PUSHBUTTON, 0, 5},
      {kButton, BP_CHECKBOX, 2, 3},           // the class's
      {kButton, 0, 0, 3},
      {ktSkinClassScrollBar, SBP_ARROWBTN, 2, 4},  // the class's state
      {ktSkinClassScrollBar, SBP_ARROWBTN, 1, 9},  // GLOBALS
      {ktSkinClassEdit, 0, 0, 9},
  };
  for (const Case& c : cases) {
    int v = 0;
    // The variable starts at 0 in each round and no case expects 0, so a look-up that wrote
    // nothing could not pass. For the scroll bar arrow, state 2 finds the 4 of [ScrollBar(Hot)];
    // state 1 matches no scroll bar section and ends at the 9 of [Globals].
    EXPECT_EQ(schema->GetIntProperty(c.cls, c.part, c.state, TMT_IMAGECOUNT, v), S_OK);
    EXPECT_EQ(v, c.expected) << c.cls << "/" << c.part << "/" << c.state;
  }
  COLORREF color = 0;
  EXPECT_EQ(schema->GetColorProperty(kButton, BP_PUSHBUTTON, kPushHot, TMT_TEXTCOLOR, color), S_OK);
  EXPECT_EQ(color, RGB(1, 0, 0));
  // A value of another kind answers E_INVALIDARG at once; none E_FAIL.
  int number = 77;
  // The colour is found in GLOBALS, at the end of the chain, and only then does its kind fail to
  // match. Both kinds of failure leave the caller's variable as it was, here 77.
  EXPECT_EQ(schema->GetIntProperty(kButton, BP_PUSHBUTTON, kPushHot, TMT_TEXTCOLOR, number), E_INVALIDARG);
  EXPECT_EQ(number, 77);
  EXPECT_EQ(schema->GetIntProperty(kButton, BP_PUSHBUTTON, kPushHot, TMT_BORDERSIZE, number), E_FAIL);
  EXPECT_EQ(number, 77);
}

TEST_F(SkinSchema, AlphaLevel255SaysTheImagesArePremultipliedAlready) {
  struct Case {
    const char* ini;
    // TRUE means the images still have to be premultiplied. That is the default, and only the
    // value 255 under [Documentation] or [Globals] turns it off; 128, or 255 under [Button],
    // changes nothing.
    BOOL premultiply;
  } cases[] = {
      {"[Documentation]\nAuthor = us\n", TRUE},
      {"[Documentation]\nAlphaLevel = 255\n", FALSE},
      {"[Globals]\nAlphaLevel = 255\n", FALSE},
      {"[Documentation]\nAlphaLevel = 128\n", TRUE},
      {"[Button]\nAlphaLevel = 255\n", TRUE},
  };
  for (const Case& c : cases) {
    Released<CKTSkinManagerSchema> schema(Read(c.ini));
    EXPECT_EQ(schema->IsPremultiplyImages(), c.premultiply) << c.ini;
    // The resource file is the object that loads the images, so it must hold the same answer as
    // the schema.
    EXPECT_EQ(schema->GetResourceFile()->GetPremultiplyImages(), c.premultiply) << c.ini;
  }
}

// Face names and style words are read into bounded fields: a face longer
// than a LOGFONT holds is cut to 31 bytes (never inside a double-byte
// character), a style word to 49 before it is compared with BOLD.
TEST_F(SkinSchema, OverLongFontFieldsAreCutToTheirFields) {
  const std::string longFace(60, 'F');
  // Cut to 49 bytes, this still begins with BOLD. The whole word is compared, not its beginning,
  // so the weight stays 400.
  const std::string longStyle = "BOLD" + std::string(80, 'X');
  const std::string wideFace = "宋体宋体宋体宋体宋体宋体宋体宋体";  // 16 characters, 32 bytes in GBK
  Released<CKTSkinManagerSchema> schema(Read("[SysMetrics]\nCaptionFont = " + longFace + ", 10, " + longStyle +
                                             "\nMenuFont = " + filetest::U8(u8"宋体宋体宋体宋体宋体宋体宋体宋体") +
                                             ", 9, Bold\n"));
  LOGFONT font = {};
  ASSERT_EQ(schema->GetFontProperty(ktSkinClassSysMetrics, 0, 0, TMT_CAPTIONFONT, font), S_OK);
  EXPECT_EQ(std::string(font.lfFaceName), std::string(31, 'F'));
  EXPECT_EQ(font.lfWeight, 400);
  // 10 * 96 / 72 is 13.33, rounded to 13. The size is right although the face was cut, so reading
  // goes on from the comma and not from the place of the cut.
  EXPECT_EQ(font.lfHeight, -13);
  ASSERT_EQ(schema->GetFontProperty(ktSkinClassSysMetrics, 0, 0, TMT_MENUFONT, font), S_OK);
  // 31 bytes would end in the first half of the sixteenth character, so the cut falls back to
  // fifteen whole characters, 30 bytes.
  EXPECT_EQ(std::string(font.lfFaceName), wideFace.substr(0, 30));
  EXPECT_EQ(font.lfWeight, 700);
}

TEST_F(SkinSchema, ValuesCompareByKind) {
  // Create takes the property name, the kind and the text, and the caller owns the result. The
  // kinds used here are 1 for text, 2 for an integer and 6 for a font.
  std::unique_ptr<CKTSkinManagerSchemaProperty> a(CKTSkinManagerSchemaProperty::Create("IMAGEFILE", 1, "a.bmp"));
  std::unique_ptr<CKTSkinManagerSchemaProperty> b(CKTSkinManagerSchemaProperty::Create("IMAGEFILE", 1, "A.BMP"));
  std::unique_ptr<CKTSkinManagerSchemaProperty> n(CKTSkinManagerSchemaProperty::Create("IMAGECOUNT", 2, "3"));
  std::unique_ptr<CKTSkinManagerSchemaProperty> f1(CKTSkinManagerSchemaProperty::Create("FONT", 6, "A, 8, BOLD"));
  std::unique_ptr<CKTSkinManagerSchemaProperty> f2(CKTSkinManagerSchemaProperty::Create("FONT", 6, "A, 8, BOLD"));
  // File names that differ only in case are equal; values of different kinds, as in the next
  // check, are not.
  EXPECT_TRUE(a->IsEqual(*b));
  EXPECT_FALSE(a->IsEqual(*n));
  EXPECT_TRUE(f1->IsEqual(*f2));
  // Create answers null for a kind it cannot hold. An integer list is a known kind without a
  // stored value, while 42 is no kind at all; callers have to expect null from both.
  EXPECT_EQ(CKTSkinManagerSchemaProperty::Create("INTLIST", ktSkinValueIntList, "1, 2"), nullptr);
  EXPECT_EQ(CKTSkinManagerSchemaProperty::Create("X", 42, "1"), nullptr);
  a->ClearValue();
  // A cleared value has kind 0, the same number the property table gives for an unknown name.
  EXPECT_EQ(a->m_nKind, 0);
}

}  // namespace
