/*
 * Checks the shared font and cursor data that GetAuxData hands out, the toolkit's version texts
 * and the resource manager's loaders. The font cases change the shared object, have it rebuild its
 * fonts, then read them back as LOGFONTA records to compare face, height, weight and angle.
 * Because that object outlives a case, the fixture's TearDown calls UpdateSysFonts after each one.
 * The cases need the faces "TamsTest" and "Marlett" to be installed.
 */
#include <gtest/gtest.h>

#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/shared_fonts.h"

namespace {

LOGFONTA LogFontOf(CFont& font) {
  // Zeroed first, so a font that cannot be read shows an empty face and zero height instead of
  // stack garbage.
  LOGFONTA lf{};
  font.GetLogFont(&lf);
  return lf;
}

class SharedFontsTest : public ::testing::Test {
 protected:
  void TearDown() override { GetAuxData()->UpdateSysFonts(nullptr, nullptr); }
};

TEST_F(SharedFontsTest, ConstructionLoadsCursorsAndFonts) {
  CKTAuxData* data = GetAuxData();
  EXPECT_NE(data->cursorDragCopy, nullptr);
  EXPECT_NE(data->cursorDragMove, nullptr);
  EXPECT_NE(data->cursorDragNone, nullptr);
  EXPECT_NE(data->cursorHand, nullptr);
  EXPECT_NE(data->cursorSplitHorizontal, nullptr);
  EXPECT_NE(data->cursorSplitVertical, nullptr);
  EXPECT_NE(data->cursorMove, nullptr);
  // Loading the cursors a second time, after construction did so, must still succeed.
  EXPECT_TRUE(data->LoadSysCursors());
  EXPECT_TRUE(data->isWinXP);
  EXPECT_FALSE(data->isWin2000);
  EXPECT_EQ(data->commonControlsVersion, 0x60000u);
  EXPECT_EQ(data->buttonWidth, 18);
  EXPECT_NE(data->fontNormal.GetSafeHandle(), nullptr);
  EXPECT_NE(data->fontMarlett.GetSafeHandle(), nullptr);
  LOGFONTA marlett = LogFontOf(data->fontMarlett);
  EXPECT_STREQ(marlett.lfFaceName, "Marlett");
  EXPECT_EQ(marlett.lfCharSet, SYMBOL_CHARSET);
  // The Marlett glyph font takes its height from the icon title font, not from the menu font.
  EXPECT_EQ(marlett.lfHeight, LogFontOf(data->fontIconTitle).lfHeight);
}

TEST_F(SharedFontsTest, GlobalFaceMakesTheMenuFonts) {
  CKTAuxData* data = GetAuxData();
  ASSERT_TRUE(data->SetGlobalFont("TamsTest", "TamsTest"));
  NONCLIENTMETRICSA ncm{};
  // 340 bytes is the structure without its last field, iPaddedBorderWidth: 24 + 16 bytes of
  // integers and five 60-byte LOGFONTA records. Windows XP rejects the longer size.
  ncm.cbSize = 340;
  ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &ncm, 0);
  LOGFONTA normal = LogFontOf(data->fontNormal);
  EXPECT_STREQ(normal.lfFaceName, "TamsTest");
  EXPECT_EQ(normal.lfHeight, ncm.lfMenuFont.lfHeight);
  EXPECT_EQ(normal.lfCharSet, GetResourceManager()->GetCharSet());
  EXPECT_EQ(LogFontOf(data->fontBold).lfWeight, 700);
  EXPECT_EQ(LogFontOf(data->fontUnderline).lfUnderline, 1);
  LOGFONTA vert = LogFontOf(data->fontVerticalBold);
  EXPECT_STREQ(vert.lfFaceName, "TamsTest");
  // Angles are in tenths of a degree, so 2700 is 270 degrees and the text runs downwards. The
  // orientation is a separate value, 900.
  EXPECT_EQ(vert.lfEscapement, 2700);
  EXPECT_EQ(vert.lfOrientation, 900);
  EXPECT_EQ(vert.lfWeight, 700);
  EXPECT_STREQ(LogFontOf(data->fontStatus).lfFaceName, "TamsTest");
  EXPECT_STREQ(LogFontOf(data->fontSmallCaption).lfFaceName, "TamsTest");

  // A face that is not installed leaves the menu face.
  ASSERT_TRUE(data->SetGlobalFont("No Such Face", nullptr));
  EXPECT_STREQ(LogFontOf(data->fontNormal).lfFaceName, ncm.lfMenuFont.lfFaceName);
}

TEST_F(SharedFontsTest, CreateFontReplacesOnlyGivenFields) {
  LOGFONTA lf{};
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  strcpy(lf.lfFaceName, "TamsTest");
  CFont font;
  // The -1 and 0xFF arguments keep what the template holds, so weight 400 and height -12 come
  // through; the last argument, 900, becomes the escapement.
  ASSERT_TRUE(GetAuxData()->CreateFont(lf, &font, -1, 0xFF, -1, 900));
  LOGFONTA out = LogFontOf(font);
  EXPECT_EQ(out.lfWeight, 400);
  EXPECT_EQ(out.lfEscapement, 900);
  EXPECT_EQ(out.lfHeight, -12);
}

TEST(ToolkitVersionTest, Texts) {
  EXPECT_EQ(GetToolkitVersion(TRUE), CString("15.00"));
  EXPECT_EQ(GetToolkitVersion(FALSE), CString("Brisel Toolkit v15.00"));
}

TEST(ResourceLoadersTest, CursorsMenusAndIconsFromTheApplication) {
  CKTResourceManager* rm = GetResourceManager();
  EXPECT_NE(rm->LoadCursor(9308), nullptr);
  EXPECT_EQ(rm->LoadCursor(9999), nullptr);
  CMenu menu;
  EXPECT_FALSE(rm->LoadMenu(&menu, 9990));
  CBitmap bitmap;
  EXPECT_FALSE(rm->LoadBitmap(&bitmap, 9998));
  // The frame commands' images are the toolkit's own.
  CBitmap frameCommands;
  EXPECT_TRUE(rm->LoadBitmap(&frameCommands, 9102));
  EXPECT_EQ(rm->LoadIcon(9999, CSize(16, 16)), nullptr);
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenuA(MF_STRING, 100, "打开(&O)");
  CString text;
  // The length counts bytes, not characters: two Chinese characters of two bytes each plus the
  // four bytes of "(&O)" make 8. In UTF-8 the same text would take 10.
  EXPECT_EQ(rm->GetMenuString(&popup, 100, text, MF_BYCOMMAND), 8);
  EXPECT_EQ(text, CString("打开(&O)"));
  EXPECT_EQ(rm->GetMenuString(nullptr, 100, text, MF_BYCOMMAND), 0);
}

}  // namespace
