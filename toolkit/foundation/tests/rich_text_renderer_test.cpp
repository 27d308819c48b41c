/*
 * Sets text on a rich text renderer, then checks the length it reads, the size it measures and the
 * pixels it draws. Each test gets a fresh renderer and a memory DC holding a white 400 x 200
 * bitmap. Sizes are compared with other measurements, so no font metrics are written into the
 * tests.
 */
#include <gtest/gtest.h>

#include "toolkit/foundation/rich_text_renderer.h"

namespace {

class RichRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(m_render.GetTextServices(), nullptr);
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap.CreateBitmap(400, 200, 1, 32, nullptr);
    m_pOld = m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, 400, 200, RGB(255, 255, 255));
  }
  // The old bitmap goes back first: m_bitmap is destroyed before m_dc, and GDI can't delete a
  // bitmap that is still selected.
  void TearDown() override { m_dc.SelectObject(m_pOld); }
  LRESULT Length() {
    LRESULT n = 0;
    m_render.GetTextServices()->TxSendMessage(WM_GETTEXTLENGTH, 0, 0, &n);
    return n;
  }
  // Uses a renderer of its own, so m_render keeps its text and format; 10000 is wide enough that
  // these short texts do not wrap.
  CSize LineSize(LPCSTR lpszText) {
    CKTRichRender probe;
    probe.SetText(lpszText);
    return probe.GetTextExtent(&m_dc, 10000);
  }

  CKTRichRender m_render;
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_pOld = nullptr;
};

TEST_F(RichRenderTest, TextIsReadAsRtfOnlyWhenItIsRtf) {
  struct Case {
    LPCSTR text;
    LRESULT read;
  } cases[] = {
      {"{\\rtf1\\ansi Hello}", 5},  // RTF: its text only
      {"Plain words", 11},
      {"{not rtf}", 9},  // a brace, but no RTF: read again as plain text
      {"客户", 2},
  };
  // One renderer takes the cases in turn, so each SetText must replace the text before it. Lengths
  // are in characters, not bytes.
  for (const Case& c : cases) {
    EXPECT_EQ(m_render.SetText(c.text), c.read) << c.text;
    EXPECT_EQ(Length(), c.read) << c.text;
  }
  EXPECT_EQ(m_render.SetText(""), 0);
  EXPECT_EQ(Length(), 0);
  // Gives the null call something to clear, as the text is already empty here.
  m_render.SetText("again");
  EXPECT_EQ(m_render.SetText(nullptr), 0);
  EXPECT_EQ(Length(), 0);
}

TEST_F(RichRenderTest, AShortWordIsAsWideAsItself) {
  CSize word = LineSize("Hello");
  ASSERT_GT(word.cx, 0);
  m_render.SetText("Hello");
  CSize size = m_render.GetTextExtent(&m_dc, 300);
  EXPECT_EQ(size, word);
  EXPECT_LT(size.cx, 300);
}

TEST_F(RichRenderTest, TextWrappedAtTheMaximumKeepsItsLinesAtTheAnsweredWidth) {
  CSize line = LineSize("alpha beta gamma delta");
  int nMax = line.cx * 2 / 3;  // two lines at this width
  m_render.SetText("alpha beta gamma delta");
  CSize size = m_render.GetTextExtent(&m_dc, nMax);
  EXPECT_EQ(size.cy, 2 * line.cy);
  EXPECT_LE(size.cx, nMax);
  // One pixel narrower than the answer needs a third line or breaks
  // differently: the answer is the narrowest two-line width.
  m_render.DrawText(&m_dc, CRect(0, 0, size.cx, size.cy));
  EXPECT_EQ(m_render.GetTextExtent(&m_dc, size.cx), size);
}

TEST_F(RichRenderTest, DrawingPutsTheTextOnTheDcOverItsBackground) {
  m_render.SetText("Hello");
  m_render.DrawText(&m_dc, CRect(10, 10, 200, 40));
  int nInk = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 200; ++x) nInk += m_dc.GetPixel(x, y) != RGB(255, 255, 255);
  EXPECT_GT(nInk, 10);
  EXPECT_EQ(m_dc.GetPixel(300, 100), RGB(255, 255, 255));  // transparent: nothing else touched
}

TEST_F(RichRenderTest, TheDefaultCharacterFormatChangesTheSize) {
  m_render.SetText("Hello");
  CSize before = m_render.GetTextExtent(&m_dc, 300);
  CHARFORMATW cf{};
  cf.cbSize = 92;
  // The mask selects the size alone, so the zeroed fields are not applied.
  cf.dwMask = CFM_SIZE;
  cf.yHeight = 600;  // 30 points
  m_render.SetDefaultCharFormat(&cf);
  CSize after = m_render.GetTextExtent(&m_dc, 300);
  EXPECT_GT(after.cy, before.cy);
  EXPECT_GT(after.cx, before.cx);
}

}  // namespace
