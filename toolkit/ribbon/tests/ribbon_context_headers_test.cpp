// Context headers on given tab rectangles: which tabs share a header, the
// 40-pixel minimum, headers that do not fit, the title kept clear of them,
// and hiding the selected tab.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

class RibbonContextHeadersTest : public RibbonFixture {
 protected:
  struct TabSpec {
    int nLeft, nRight;
    int nColor;
    const char* pszContext;
    bool bVisible;
  };
  void SetUp() override {
    RibbonFixture::SetUp();
    ribbon = new CKTRibbonBar;
    ribbon->ShowQuickAccess(FALSE);
  }
  void TearDown() override {
    ribbon->InternalRelease();
    RibbonFixture::TearDown();
  }
  // Tabs at the given rectangles in a tab row under a 30-pixel caption that
  // spans 0..600; the title in the middle.
  void Build(std::initializer_list<TabSpec> specs, CRect rcTitle = CRect(250, 0, 350, 30)) {
    int nId = 1;
    for (const TabSpec& spec : specs) {
      CKTRibbonTab* pTab = ribbon->AddTab("页", nId++);
      pTab->SetContext(spec.nColor, spec.pszContext);
      pTab->SetRect(CRect(spec.nLeft, 30, spec.nRight, 53));
      if (!spec.bVisible) pTab->SetVisible(FALSE);
    }
    ribbon->SetCaptionRects(CRect(0, 0, 600, 30), CRect(0, 0, 600, 30), rcTitle);
    ribbon->RepositionContextHeaders();
  }
  std::vector<CRect> Headers() const {
    std::vector<CRect> rects;
    for (int i = 0; i < ribbon->GetContextHeaders()->GetCount(); ++i)
      rects.push_back(ribbon->GetContextHeaders()->GetAt(i)->m_rcHeader);
    return rects;
  }
  CKTRibbonBar* ribbon = nullptr;
};

TEST_F(RibbonContextHeadersTest, AdjacentTabsOfOneContextShareAHeader) {
  Build({{0, 60, 0, "", true},
         {60, 120, 3, "图片工具", true},
         {120, 180, 3, "图片工具", true},
         {180, 240, 0, "", true}});
  EXPECT_EQ(Headers(), (std::vector<CRect>{CRect(60, 4, 180, 30)}));
  CKTRibbonTabContextHeader* pHeader = ribbon->GetContextHeaders()->GetAt(0);
  EXPECT_EQ(pHeader->m_pFirstTab, ribbon->GetTab(1));
  EXPECT_EQ(pHeader->m_pLastTab, ribbon->GetTab(2));
  EXPECT_STREQ(pHeader->m_strCaption, "图片工具");
  EXPECT_EQ(pHeader->m_nColor, 3);
  EXPECT_EQ(ribbon->GetTab(2)->GetContextHeader(), pHeader);
  EXPECT_EQ(ribbon->GetTab(0)->GetContextHeader(), nullptr);
  EXPECT_EQ(ribbon->GetContextHeaders()->HitTest(CPoint(100, 10)), pHeader);
  EXPECT_EQ(ribbon->GetContextHeaders()->HitTest(CPoint(100, 40)), nullptr);
}

TEST_F(RibbonContextHeadersTest, HeadersSplitAndJoinByColourCaptionAndVisibility) {
  struct Row {
    const char* pszCase;
    std::initializer_list<TabSpec> tabs;
    std::vector<CRect> headers;
  };
  const Row rows[] = {
      {"equal colours, different captions",
       {{60, 120, 3, "图片工具", true}, {120, 180, 3, "表格工具", true}},
       {CRect(60, 4, 120, 30), CRect(120, 4, 180, 30)}},
      {"different colours, equal captions",
       {{60, 120, 3, "工具", true}, {120, 180, 4, "工具", true}},
       {CRect(60, 4, 120, 30), CRect(120, 4, 180, 30)}},
      {"a hidden tab does not split",
       {{60, 120, 3, "图片工具", true}, {0, 0, 0, "", false}, {120, 180, 3, "图片工具", true}},
       {CRect(60, 4, 180, 30)}},
      {"a plain tab splits",
       {{60, 120, 3, "图片工具", true}, {120, 180, 0, "", true}, {180, 240, 3, "图片工具", true}},
       {CRect(60, 4, 120, 30), CRect(180, 4, 240, 30)}},
      {"a colour without a caption is no context", {{60, 120, 3, "", true}}, {}},
  };
  for (const Row& row : rows) {
    ribbon->RemoveAllTabs();
    Build(row.tabs);
    EXPECT_EQ(Headers(), row.headers) << row.pszCase;
  }
}

TEST_F(RibbonContextHeadersTest, APushedHeaderIsWidenedToForty) {
  // The header area starts at 100: a 30-pixel header at 80 moves to 100
  // and widens to 40; the next one, already clear, stays.
  ribbon->SetQuickAccessRect(CRect(0, 0, 88, 30));
  ribbon->ShowQuickAccess(TRUE);  // the area then starts at 88 + 12
  ribbon->GetQuickAccessPopup()->SetVisible(FALSE);
  Build({{80, 110, 3, "甲", true}, {200, 230, 4, "乙", true}});
  EXPECT_EQ(Headers(), (std::vector<CRect>{CRect(100, 4, 140, 30), CRect(200, 4, 230, 30)}));
}

TEST_F(RibbonContextHeadersTest, HeadersThatDoNotFitAreAllDropped) {
  ribbon->SetCaptionRects(CRect(0, 0, 600, 30), CRect(0, 0, 600, 30), CRect());
  // Placed directly: the area from 100 to 170 cannot hold two headers of 40.
  Build({{90, 110, 3, "甲", true}, {160, 180, 4, "乙", true}});
  ASSERT_EQ(ribbon->GetContextHeaders()->GetCount(), 2);
  EXPECT_FALSE(ribbon->ArrangeContextHeaders(100, 170));
  EXPECT_TRUE(ribbon->ArrangeContextHeaders(0, 600));
  // Through the layout: the caption's header area is too narrow.
  ribbon->RemoveAllTabs();
  for (int i = 0; i < 2; ++i) {
    CKTRibbonTab* pTab = ribbon->AddTab("页", i + 1);
    pTab->SetContext(3 + i, "工具");
    pTab->SetRect(CRect(60 + 60 * i, 30, 120 + 60 * i, 53));
  }
  ribbon->SetCaptionRects(CRect(0, 0, 600, 30), CRect(100, 0, 150, 30), CRect());
  ribbon->RepositionContextHeaders();
  EXPECT_EQ(ribbon->GetContextHeaders()->GetCount(), 0);
  EXPECT_EQ(ribbon->GetTab(0)->GetContextHeader(), nullptr);
}

TEST_F(RibbonContextHeadersTest, TheTitleMovesClearOfTheHeaders) {
  struct Row {
    CRect rcTitle;
    CRect rcMoved;
  } rows[] = {
      // Centre right of the headers' centre: after them, as wide as it was.
      {CRect(200, 0, 300, 30), CRect(240, 0, 340, 30)},
      // Centre left: before them.
      {CRect(100, 0, 200, 30), CRect(20, 0, 120, 30)},
      // A narrower title left of the centre.
      {CRect(110, 0, 170, 30), CRect(60, 0, 120, 30)},
      // Clear already: left alone.
      {CRect(400, 0, 500, 30), CRect(400, 0, 500, 30)},
  };
  for (const Row& row : rows) {
    ribbon->RemoveAllTabs();
    Build({{120, 180, 3, "图片工具", true}, {180, 240, 3, "图片工具", true}}, row.rcTitle);
    EXPECT_EQ(ribbon->GetCaptionTextRect(), row.rcMoved) << row.rcTitle.left;
  }
}

TEST_F(RibbonContextHeadersTest, HidingTheSelectedTabSelectsTheFirstVisibleOne) {
  ribbon->AddTab("开始", 1);
  ribbon->AddTab("插入", 2);
  ribbon->AddTab("视图", 3);
  ribbon->GetTab(0)->SetVisible(FALSE);
  ribbon->SelectTab(2);
  ribbon->GetTab(2)->SetVisible(FALSE);
  EXPECT_EQ(ribbon->GetSelectedTabIndex(), 1);
  ribbon->GetTab(2)->SetVisible(FALSE);  // unchanged: nothing
  EXPECT_EQ(ribbon->GetSelectedTabIndex(), 1);
}

}  // namespace
}  // namespace ribbontest
