// The card levels dialog on the screen with the program's own skin, whose
// face colour is nearly the white of a list: the levels a question asks
// about stay visibly selected while the question has the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "app/res/commands_ids.h"
#include "cards/card_levels_dlg.h"
#include "cards/tests/cards_fixture.h"
#include "controls/tests/page_test_support.h"
#include "platform/display/display.h"
#include "platform/gdi/color_contrast.h"
#include "toolkit/skin/skin_manager.h"

namespace cardtest {
namespace {

// The program's skin package, as the start-up loads it.
std::string SkinPackagePath() {
  std::string path = std::string("Z:") + TAMS_BIN_DIR + "/skins/Tarnwell.twstyles";
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// While this lives, `whileAsked` runs once with the first message box whose
// loop idles on the screen (its owner told WM_ENTERIDLE).
class OnTheBox {
 public:
  explicit OnTheBox(std::function<void(HWND box)> whileAsked) : whileAsked_(std::move(whileAsked)) {
    Current() = this;
    hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, &OnTheBox::Hook, nullptr, ::GetCurrentThreadId());
  }
  ~OnTheBox() {
    ::UnhookWindowsHookEx(hook_);
    Current() = nullptr;
  }
  OnTheBox(const OnTheBox&) = delete;
  OnTheBox& operator=(const OnTheBox&) = delete;

 private:
  static OnTheBox*& Current() {
    static OnTheBox* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    OnTheBox* self = Current();
    if (self && code == HC_ACTION && call->message == WM_ENTERIDLE && call->wParam == MSGF_DIALOGBOX &&
        self->whileAsked_)
      std::exchange(self->whileAsked_, nullptr)(reinterpret_cast<HWND>(call->lParam));
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }

  std::function<void(HWND)> whileAsked_;
  HHOOK hook_ = nullptr;
};

// The colour most pixels of a screen rectangle show.
COLORREF MostOnScreen(const CRect& rect) {
  auto screen = platform::ScreenSurface();
  std::map<COLORREF, int> counts;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) ++counts[screen->ToColor(screen->Get(x, y))];
  auto most = std::max_element(counts.begin(), counts.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  return most == counts.end() ? CLR_INVALID : most->first;
}

class CardLevelsScreenTest : public CardsTest {
 protected:
  void SetUp() override {
    std::string error;
    platform::display::DisplayOptions options;
    options.headless = true;
    ASSERT_TRUE(platform::display::Start(options, &error)) << error;
    CardsTest::SetUp();
    ASSERT_TRUE(FillCardLevelColumns());
    ASSERT_TRUE(KTSkinManager()->LoadSkin(SkinPackagePath().c_str(), "NormalRed.ini")) << SkinPackagePath();
    g_CardLevels.Load();
  }
  void TearDown() override {
    CKTSkinManager::DestroySkinManager();
    CardsTest::TearDown();
  }
};

// 是否删除选定升级条件? has the focus; the level chosen in the list under it
// keeps a fill that contrasts with the list 3:1 or more, the rows not
// chosen keep the list's colour, and 取消 deletes nothing.
TEST_F(CardLevelsScreenTest, TheLevelAQuestionAsksAboutStaysVisiblySelectedUnderIt) {
  ASSERT_EQ(::GetSysColor(COLOR_BTNFACE), RGB(245, 236, 236));  // the skin's face
  const int levels = g_CardLevels.m_nCount;
  ASSERT_GE(levels, 3);
  CRect chosen, other, box;
  COLORREF chosenFill = CLR_INVALID, background = CLR_INVALID;
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    auto* list = static_cast<CListCtrl*>(d->GetDlgItem(IDC_KALEIXING_LIST));
    for (int r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, LVIS_SELECTED);
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list->GetItemRect(1, &chosen, LVIR_BOUNDS);
    list->GetItemRect(2, &other, LVIR_BOUNDS);
    list->ClientToScreen(&chosen);
    list->ClientToScreen(&other);
    OnTheBox asked([&](HWND shown) {
      pagetest::SaveScreen("card_levels_question_selection.png", false);
      ::GetWindowRect(shown, &box);
      // The parts of the rows left of the box.
      chosen.right = std::min(chosen.right, box.left);
      other.right = std::min(other.right, box.left);
      chosenFill = MostOnScreen(chosen);
      background = MostOnScreen(other);
      ::PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
    });
    boxes_.reset();  // the question shows on the screen
    Press(d, IDC_KALEIXING_DELETE);
    Press(d, IDCANCEL);
  });
  dlg_kaleixing dialog;
  dialog.DoModal();
  ASSERT_TRUE(scripts.AllRan());
  ASSERT_FALSE(box.IsRectEmpty()) << "no question showed";
  EXPECT_EQ(g_CardLevels.m_nCount, levels);
  ASSERT_GT(chosen.Width(), 40);
  EXPECT_EQ(background, ::GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
  EXPECT_GE(platform::ContrastRatio(chosenFill, background), 3.0)
      << std::hex << chosenFill << " on " << background;
}

}  // namespace
}  // namespace cardtest
