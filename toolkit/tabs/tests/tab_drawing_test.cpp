// Drawing a strip: one tab's measured length, the centre ellipsis (on GBK
// captions too), the overlap order of the tabs, the navigate buttons'
// glyphs, the focus rectangle and markup captions. Texts are read from the
// recording DC, pixels from its bitmap.
#include <gtest/gtest.h>

#include <cstring>

#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/tabs/tests/tabs_fixture.h"

namespace tabtest {
namespace {

using TabDrawing = TabFixture;

std::vector<COLORREF> Pixels(CDC& dc, const CRect& rc) {
  std::vector<COLORREF> out;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) out.push_back(::GetPixel(dc.m_hDC, x, y));
  return out;
}

TEST_F(TabDrawing, CompressedTabsShowOnlyTheSelectedCaption) {
  pm->SetLayout(ktTabLayoutCompressed);
  pm->m_rcItemInset = CRect(1, 0, 2, 0);
  TestStrip* strip = MakeStrip();
  strip->showIcons = true;
  strip->Add({"客户", "婚纱照片", "ab"});
  for (int i = 0; i < 3; ++i) strip->GetItem(i)->SetImageIndex(0);
  strip->SetCurSel(2);
  // Icon 16 + 8, whatever the caption, plus the inset.
  EXPECT_EQ(strip->GetItem(0)->GetButtonLength(), 24 + 3);
  EXPECT_EQ(strip->GetItem(1)->GetButtonLength(), 24 + 3);
  // The selected tab: margins, the widest caption (four characters of 12),
  // the icon and the inset.
  EXPECT_EQ(strip->GetItem(2)->GetButtonLength(), 6 + 6 + 48 + 16 + 3);
  // Only the selected caption is drawn.
  strip->Draw(&dc);
  EXPECT_EQ(dc.Drawn(), (std::vector<std::string>{"ab"}));
}

TEST_F(TabDrawing, AutoSizedTabsMeasureMarginsIconCaptionAndCloseButton) {
  TestStrip* strip = MakeStrip();
  strip->showIcons = true;
  strip->Add({"abc"});
  EXPECT_EQ(strip->GetItem(0)->GetButtonLength(), 6 + 18 + 6);
  strip->GetItem(0)->SetImageIndex(0);
  strip->Reposition();
  EXPECT_EQ(strip->GetItem(0)->GetButtonLength(), 6 + 16 + 18 + 6);
  // A close button shown on the tab takes its width and 3 more.
  strip->SetCloseButtonMode(ktNavigateButtonAlways);
  strip->AddItem(-1)->SetCaption("abc");
  EXPECT_EQ(strip->GetItem(1)->GetButtonLength(), 6 + 18 + 6 + 14 + 3);
  // The fixed layout takes the fixed length.
  pm->SetLayout(ktTabLayoutFixed);
  strip->Reposition();
  EXPECT_EQ(strip->GetItem(0)->GetButtonLength(), 70);
}

struct EllipsisCase {
  const char* what;
  const char* text;
  int width;
  const char* drawn;
  bool path;  // drawn as a path by the system
};

TEST_F(TabDrawing, CentreEllipsisCutsBetweenCharacters) {
  const EllipsisCase cases[] = {
      {"fits", "abcdef", 60, "abcdef", false},
      {"middle cut", "abcdefghijklmnopqrstuvwxyz", 56, "abc...xyz", false},
      {"narrower than the dots", "abcdefghij", 17, "...", false},
      {"a path", "D:\\照片\\婚纱\\0001.jpg", 60, "D:\\照片\\婚纱\\0001.jpg", true},
      {"double-byte cut", "一二三四五六七八", 60, "一二...八", false},
      // The second character's trail byte is 0x5C: no backslash.
      {"trail byte 0x5C", "一\x95\x5C三四五六七八", 60, "一\x95\x5C...八", false},
      {"mixed", "婚纱ab照片cd", 48, "婚纱...d", false},
  };
  TestStrip* strip = MakeStrip();
  CFont* pOld = dc.SelectObject(pm->GetFont());
  for (const EllipsisCase& c : cases) {
    SCOPED_TRACE(c.what);
    dc.texts.clear();
    pm->DrawTextCentreEllipsis(&dc, strip, c.text, CRect(0, 0, c.width, 20), DT_SINGLELINE | DT_NOPREFIX);
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].text, c.drawn);
    EXPECT_EQ((dc.texts[0].format & DT_PATH_ELLIPSIS) != 0, c.path);
  }
  dc.SelectObject(pOld);
}

TEST_F(TabDrawing, CaptionsUseTheCentreEllipsisWhenAsked) {
  pm->m_bCentreEllipsis = TRUE;
  pm->m_nMaxTabLength = 6 + 56 + 6;  // 56 pixels for the caption
  TestStrip* strip = MakeStrip();
  strip->Add({"abcdefghijklmnopqrstuvwxyz"});
  strip->Draw(&dc);
  EXPECT_EQ(dc.Drawn(), (std::vector<std::string>{"abc...xyz"}));
}

TEST_F(TabDrawing, TabsOverlapInTheirPaintOrder) {
  struct Case {
    int appearance;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {ktTabAppearancePropertyPage, {"5", "4", "2", "1", "3"}},
      {ktTabAppearanceVisualStudio2005, {"1", "2", "5", "4", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appearance);
    pm->SetAppearance(c.appearance);
    TestStrip* strip = MakeStrip();
    strip->Add({"1", "2", "3", "4", "5"});
    strip->SetCurSel(2);
    Clear();
    strip->Draw(&dc);
    EXPECT_EQ(dc.Drawn(), c.order);
  }
}

TEST_F(TabDrawing, ADisabledArrowIsAnOutline) {
  TestStrip* strip = MakeStrip(pm, CRect(0, 0, 200, 60));
  strip->Add({"婚纱照片管理", "客户资料管理", "会员积分管理"});
  CKTTabManagerNavigateButton* left = strip->FindNavigateButton(ktNavigateButtonLeft);
  CKTTabManagerNavigateButton* right = strip->FindNavigateButton(ktNavigateButtonRight);
  ASSERT_FALSE(left->IsEnabled());
  ASSERT_TRUE(right->IsEnabled());
  strip->Draw(&dc);
  COLORREF glyph = ToolkitColor(ktSysButtonText);
  CPoint l = left->GetRect().CenterPoint(), r = right->GetRect().CenterPoint();
  // The left triangle's edge is drawn, its inside is not.
  EXPECT_EQ(At(l.x + 2, l.y), glyph);
  EXPECT_NE(At(l.x + 1, l.y - 1), glyph);
  // The enabled right triangle is filled.
  EXPECT_EQ(At(r.x - 2, r.y), glyph);
  EXPECT_EQ(At(r.x - 1, r.y - 1), glyph);
}

TEST_F(TabDrawing, TheFocusRectangleNeedsTheOptionAndTheFocus) {
  TestStrip* strip = MakeStrip();
  strip->Add({"客户", "订单"});
  strip->SetCurSel(0);
  const CRect area(0, 0, 300, 40);
  auto render = [&](bool focus, BOOL option) {
    strip->focus = focus;
    pm->m_bFocusRect = option;
    Clear();
    strip->Draw(&dc);
    return Pixels(dc, area);
  };
  std::vector<COLORREF> plain = render(false, TRUE);
  EXPECT_NE(render(true, TRUE), plain);
  EXPECT_EQ(render(true, FALSE), plain);
}

TEST_F(TabDrawing, AMarkupCaptionIsAsLongAsItsElement) {
  TestStrip* strip = MakeStrip();
  strip->EnableMarkup(TRUE);
  strip->Add({"<TextBlock>客户</TextBlock>"});
  CKTMarkupUIElement* pElement = strip->GetItem(0)->GetMarkupElement();
  ASSERT_NE(pElement, nullptr);
  KTMarkupSetDefaultFont(strip->GetMarkupContext(), (HFONT)pm->GetFont()->GetSafeHandle(), 0);
  int width = KTMarkupMeasureElement(pElement, INT_MAX, INT_MAX).cx;
  EXPECT_EQ(strip->GetItem(0)->GetButtonLength(), 6 + width + 6);
  strip->Draw(&dc);  // renders through the markup engine, no plain text
  EXPECT_TRUE(dc.Drawn().empty());
}

TEST_F(TabDrawing, ContentIsCentredInATabLongerThanItNeeds) {
  pm->m_nExtraItemLength = 20;
  TestStrip* strip = MakeStrip();
  strip->Add({"ab", "cd"});
  CKTTabManagerItem* pItem = strip->GetItem(1);
  EXPECT_EQ(pItem->GetContentLength(), 6 + 12 + 6);
  EXPECT_EQ(pItem->GetButtonLength(), 6 + 12 + 6 + 20);
  strip->Draw(&dc);
  ASSERT_EQ(dc.Drawn(), (std::vector<std::string>{"cd", "ab"}));
  // Half the excess before the margin.
  EXPECT_EQ(dc.texts.front().rc.left, pItem->GetRect().left + 10 + 6);
}

// A 16-pixel icon of one colour, or of two halves side by side.
void SetTestIcon(CKTImageManager* pImages, int nState, DWORD dwLeft, DWORD dwRight) {
  LPBYTE bits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(nullptr, 16, 16, &bits);
  for (int i = 0; i < 16 * 16; ++i) memcpy(bits + i * 4, (i % 16) < 8 ? &dwLeft : &dwRight, 4);
  CKTImageManagerIconImage image;
  image.SetAlphaBitmap(hBitmap);
  pImages->SetIcon(image, 1, CSize(16, 16), nState);
}

TEST_F(TabDrawing, TabIconsShowTheTabsStateAndTurnOnSideStrips) {
  const DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
  CKTImageManager* pImages = new CKTImageManager;
  SetTestIcon(pImages, KT_IMAGE_NORMAL, kRed, kRed);
  SetTestIcon(pImages, KT_IMAGE_HOT, kGreen, kGreen);
  SetTestIcon(pImages, KT_IMAGE_CHECKED, kBlue, kBlue);
  CKTImageManagerIcon* pIcon = pImages->GetImage(1, 16);
  ASSERT_NE(pIcon, nullptr);
  pm->m_bHotTracking = TRUE;
  TestStrip* strip = MakeStrip();
  strip->Add({"a", "b", "c"});
  HWND hwnd = Host(strip, CRect(10, 10, 310, 110));
  auto drawn = [&](int i) {
    Clear();
    strip->GetItem(i)->DrawImage(&dc, CRect(0, 0, 16, 16), pIcon);
    return At(4, 4);
  };
  EXPECT_EQ(drawn(0), RGB(255, 0, 0));
  strip->SetCurSel(0);
  EXPECT_EQ(drawn(0), RGB(0, 0, 255));
  strip->PerformMouseMove(hwnd, strip->GetItem(0)->GetRect().CenterPoint());
  EXPECT_EQ(drawn(0), RGB(0, 255, 0));  // hot wins over selected
  strip->GetItem(2)->SetEnabled(FALSE);
  EXPECT_NE(drawn(2), RGB(255, 0, 0));  // the disabled image

  // Two halves: side by side as drawn, one above the other when turned.
  SetTestIcon(pImages, KT_IMAGE_NORMAL, kRed, kBlue);
  pIcon = pImages->GetImage(1, 16);
  EXPECT_NE(drawn(1), At(12, 4));
  EXPECT_EQ(At(4, 4), At(4, 12));
  pm->SetPosition(ktTabPositionLeft);
  pm->m_bRotateVerticalIcons = TRUE;
  Clear();
  strip->GetItem(1)->DrawImage(&dc, CRect(0, 0, 16, 16), pIcon);
  EXPECT_EQ(At(4, 4), At(12, 4));
  EXPECT_NE(At(4, 4), At(4, 12));
  EXPECT_TRUE(At(4, 4) == RGB(255, 0, 0) || At(4, 4) == RGB(0, 0, 255));
  pImages->InternalRelease();
}

TEST_F(TabDrawing, MnemonicsAreStrippedOrShown) {
  TestStrip* strip = MakeStrip();
  strip->Add({"&File"});
  strip->Draw(&dc);
  EXPECT_EQ(dc.Drawn(), (std::vector<std::string>{"&File"}));
  pm->m_bStripMnemonics = TRUE;
  Clear();
  strip->Draw(&dc);
  EXPECT_EQ(dc.Drawn(), (std::vector<std::string>{"File"}));
  EXPECT_TRUE(dc.texts.back().format & DT_NOPREFIX);
}

}  // namespace
}  // namespace tabtest
