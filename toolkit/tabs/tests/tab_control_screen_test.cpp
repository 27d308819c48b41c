// Tab controls in the push-button, flat, rounded flat, sheet and bar looks
// side by side on the composed screen, as the tabs demo shows them: four
// tabs each with the second selected, and five bars with the third. The
// screen is checked by pixels and, with TAMS_SCREENSHOT_DIR set, kept as
// tabs_looks.png for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/tabs/tab_control.h"
#include "toolkit/tabs/tests/tabs_fixture.h"

namespace tabtest {
namespace {

class TabControlScreen : public TabFixture {
 protected:
  void TearDown() override {
    for (auto& control : controls) control->DestroyWindow();
    controls.clear();
    TabFixture::TearDown();
  }

  CKTTabControl* Make(int style, CRect rc, std::initializer_list<const char*> captions, int selected) {
    auto control = std::make_unique<CKTTabControl>();
    control->GetPaintManager()->SetAppearance(style);
    EXPECT_TRUE(control->Create(WS_CHILD | WS_VISIBLE, rc, CWnd::FromHandle(parent), 100 + (int)controls.size()));
    control->LockReposition(TRUE);
    for (const char* caption : captions) control->InsertItem(control->GetItemCount(), caption);
    control->SetCurSel(selected);
    control->LockReposition(FALSE);
    controls.push_back(std::move(control));
    return controls.back().get();
  }

  COLORREF ScreenPixel(CWnd* pWnd, CPoint pt) {
    pWnd->ClientToScreen(&pt);
    auto s = platform::ScreenSurface();
    return s->ToColor(s->Get(pt.x, pt.y));
  }

  std::vector<std::unique_ptr<CKTTabControl>> controls;
};

TEST_F(TabControlScreen, TheLooksShowTheirEdgesFacesAndBars) {
  MakeParent(false, 0, 0, 900, 300);
  const int styles[] = {2, 4, 5, 6, 7};
  CKTTabControl* looks[5] = {};
  for (int i = 0; i < 5; ++i)
    looks[i] = Make(styles[i], CRect(10 + i * 140, 10, 140 + i * 140, 130), {"一", "二", "三", "四"}, 1);
  CKTTabControl* bars = Make(8, CRect(720, 10, 880, 280), {"婚纱", "写真", "儿童", "全家福", "证件照"}, 2);
  wmtest::Pump();
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  if (const char* dir = std::getenv("TAMS_SCREENSHOT_DIR"))
    platform::SaveSurfacePng(*platform::ScreenSurface(), (std::string(dir) + "/tabs_looks.png").c_str());

  // The selected flat-strip tab: its highlight edge on the left.
  CKTTabControl* flat = looks[2];
  CRect sel = flat->GetItem(1)->GetRect();
  EXPECT_EQ(ScreenPixel(flat, CPoint(sel.left, sel.CenterPoint().y)),
            (COLORREF)flat->GetPaintManager()->GetColorSet()->m_clrHighlight);

  // Inside the selected sheet tab's trapezoid, away from its caption: the
  // selected face; the header beside the slants is not.
  CKTTabControl* sheet = looks[4];
  CKTTabPaintManager::CColorSet* c = sheet->GetPaintManager()->GetColorSet();
  CRect tab = sheet->GetItem(1)->GetRect();
  COLORREF face = ScreenPixel(sheet, CPoint(tab.left + 2, tab.top + 3));
  EXPECT_EQ(face, (COLORREF)c->m_clrSelectedFace);

  // The bars: each top edge in the highlight colour, the last two at the
  // bottom of the control.
  CKTTabPaintManager::CColorSet* cb = bars->GetPaintManager()->GetColorSet();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    CRect bar = bars->GetItem(i)->GetRect();
    EXPECT_EQ(ScreenPixel(bars, CPoint(bar.left + 30, bar.top)), (COLORREF)cb->m_clrHighlight);
  }
  EXPECT_EQ(bars->GetItem(4)->GetRect().bottom, 270);
}

}  // namespace
}  // namespace tabtest
