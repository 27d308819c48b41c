// Message boxes: the hook and its recorder, real boxes answered by injected
// keys (Enter on the default button, Escape only with Cancel or a lone OK,
// mnemonics; never a key queued before the box showed), their Chinese
// button texts and layout, and a screenshot of a dialog with a message box
// over it.
#include <string>

#include "platform/base/codepage.h"
#include "platform/controls/tests/dialog_fixture.h"
#include "platform/gdi/surface.h"

using namespace dlgtest;

namespace {

TEST(MessageBoxHookTest, RecorderAnswersAndKeepsWhatWasAsked) {
  platform::MessageBoxRecorder rec(IDCANCEL);
  rec.QueueAnswer(IDYES);
  EXPECT_EQ(MessageBoxA(nullptr, "删除该客户?", "提示", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(MessageBoxW(nullptr, u"保存失败", nullptr, MB_OK), IDCANCEL);
  MSGBOXPARAMSA p{};
  p.cbSize = 40;
  p.lpszText = "间接";
  p.dwStyle = MB_OKCANCEL;
  EXPECT_EQ(MessageBoxIndirectA(&p), IDCANCEL);
  ASSERT_EQ(rec.Calls().size(), 3u);
  EXPECT_EQ(rec.Calls()[0].text, "删除该客户?");
  EXPECT_EQ(rec.Calls()[0].caption, "提示");
  EXPECT_EQ(rec.Calls()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(rec.Calls()[1].text, "保存失败");
  EXPECT_EQ(rec.Calls()[1].caption, "错误");  // the default caption
  EXPECT_EQ(rec.Calls()[2].type, static_cast<UINT>(MB_OKCANCEL));
}

class MessageBoxTest : public DialogTest {
 protected:
  // An owner that presses `keys` (one batch per idle moment) in the box
  // that goes idle, and remembers what the box showed.
  struct Script {
    std::vector<std::vector<UINT>> keys;
    size_t next = 0;
    std::u16string buttons;
    HWND box = nullptr;
    RECT boxRect{}, ownerRect{};
    bool shot = false;
    std::string png;
  };
  static Script& S() {
    static Script s;
    return s;
  }
  HWND Owner() {
    S() = Script();
    return Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 420, nullptr,
                [](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
                  if (m != WM_ENTERIDLE) return false;
                  Script& s = S();
                  HWND box = reinterpret_cast<HWND>(l);
                  if (!s.box) {
                    s.box = box;
                    GetWindowRect(box, &s.boxRect);
                    GetWindowRect(h, &s.ownerRect);
                    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                      WCHAR cls[16] = {}, text[32] = {};
                      GetClassNameW(c, cls, 16);
                      GetWindowTextW(c, text, 32);
                      if (std::u16string(cls) == u"Button") s.buttons += std::u16string(text) + u"|";
                    }
                  }
                  if (!s.png.empty() && !s.shot) {
                    s.shot = true;
                    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
                    platform::display::ComposeScreen();
                    platform::SaveScreenForInspection(s.png.c_str());
                  }
                  if (s.next < s.keys.size()) {
                    const std::vector<UINT>& batch = s.keys[s.next++];
                    if (batch.size() == 2 && batch[0] == VK_MENU)
                      WithModifier(VK_MENU, batch[1]);
                    else
                      for (UINT k : batch) Press(k);
                  }
                  return false;
                });
  }
};

TEST_F(MessageBoxTest, EnterAnswersWithTheDefaultButton) {
  struct Case {
    UINT type;
    std::vector<std::vector<UINT>> keys;
    int answer;
    const char16_t* buttons;
  } cases[] = {
      {MB_OKCANCEL, {{VK_RETURN}}, IDOK, u"确定|取消|"},
      {MB_YESNO | MB_DEFBUTTON2, {{VK_RETURN}}, IDNO, u"是(&Y)|否(&N)|"},
      {MB_YESNOCANCEL | MB_ICONQUESTION, {{VK_ESCAPE}}, IDCANCEL, u"是(&Y)|否(&N)|取消|"},
      {MB_OK | MB_ICONEXCLAMATION, {{VK_ESCAPE}}, IDOK, u"确定|"},
      // Escape means nothing without a Cancel button; the mnemonic answers.
      {MB_YESNO, {{VK_ESCAPE}, {VK_MENU, 'N'}}, IDNO, u"是(&Y)|否(&N)|"},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | MB_ICONHAND, {{VK_TAB}, {VK_RETURN}}, IDABORT,
       u"中止(&A)|重试(&R)|忽略(&I)|"},
      {MB_RETRYCANCEL, {{'R'}}, IDRETRY, u"重试(&R)|取消|"},
  };
  for (const Case& c : cases) {
    HWND owner = Owner();
    S().keys = c.keys;
    int r = MessageBoxA(owner, "订单已保存。", "提示", c.type);
    EXPECT_EQ(r, c.answer) << c.type;
    EXPECT_EQ(S().buttons, c.buttons) << c.type;
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(S().box));
    // Centred on the owner.
    int boxMid = (S().boxRect.left + S().boxRect.right) / 2, ownerMid = (S().ownerRect.left + S().ownerRect.right) / 2;
    EXPECT_NEAR(boxMid, ownerMid, 1);
    DestroyWindow(owner);
  }
}

// A key typed before the box appeared (queued while the program was busy)
// was meant for what the screen showed then: it never answers the box,
// which waits for the keys typed once it shows.
TEST_F(MessageBoxTest, AKeyQueuedBeforeTheBoxShowsDoesNotAnswerIt) {
  struct Case {
    UINT type;
    UINT before;
    std::vector<std::vector<UINT>> keys;
    int answer;
  } cases[] = {
      {MB_OKCANCEL, VK_RETURN, {{VK_ESCAPE}}, IDCANCEL},
      {MB_YESNO, 'Y', {{VK_TAB}, {VK_RETURN}}, IDNO},
      {MB_YESNOCANCEL, VK_ESCAPE, {{VK_RETURN}}, IDYES},
  };
  for (const Case& c : cases) {
    HWND owner = Owner();
    S().keys = c.keys;
    Press(c.before);
    EXPECT_EQ(MessageBoxA(owner, "确定要退出吗?", "提示", c.type), c.answer) << c.type;
    EXPECT_NE(S().box, nullptr);
    DestroyWindow(owner);
  }
}

// A watcher sees the box and lets it show: the answer is the one given on
// the screen; a hook, while one is set, answers instead and the watcher
// sees nothing.
struct Watched {
  int calls = 0;
  std::string text, caption;
  UINT type = 0;
};
Watched& SeenBoxes() {
  static Watched w;
  return w;
}
void Watch(HWND, const char* text, const char* caption, UINT type) {
  Watched& w = SeenBoxes();
  ++w.calls;
  w.text = text;
  w.caption = caption;
  w.type = type;
}

TEST_F(MessageBoxTest, AWatcherSeesTheBoxThatShowsAndIsAnsweredOnTheScreen) {
  SeenBoxes() = Watched();
  const platform::MessageBoxWatcher previous = platform::SetMessageBoxWatcher(&Watch);
  HWND owner = Owner();
  S().keys = {{VK_TAB}, {VK_RETURN}};
  EXPECT_EQ(MessageBoxA(owner, "删除该客户?", nullptr, MB_YESNO), IDNO);
  EXPECT_NE(S().box, nullptr);
  EXPECT_EQ(SeenBoxes().calls, 1);
  EXPECT_EQ(SeenBoxes().text, "删除该客户?");
  EXPECT_EQ(SeenBoxes().caption, "错误");  // the default caption, as shown
  EXPECT_EQ(SeenBoxes().type, static_cast<UINT>(MB_YESNO));
  {
    platform::MessageBoxRecorder answering(IDYES);
    EXPECT_EQ(MessageBoxA(owner, "再次删除?", "提示", MB_YESNO), IDYES);
  }
  EXPECT_EQ(SeenBoxes().calls, 1);
  platform::SetMessageBoxWatcher(previous);
}

TEST_F(MessageBoxTest, LongTextWrapsAndWidensTheBox) {
  HWND owner = Owner();
  S().keys = {{VK_RETURN}};
  MessageBoxA(owner, "短", "提示", MB_OK);
  int narrow = S().boxRect.right - S().boxRect.left;
  S() = Script();
  S().keys = {{VK_RETURN}};
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "会员积分将在年底清零，请及时兑换。";
  MessageBoxA(owner, longText.c_str(), "提示", MB_OK);
  int wide = S().boxRect.right - S().boxRect.left;
  int high = S().boxRect.bottom - S().boxRect.top;
  EXPECT_GT(wide, narrow);
  EXPECT_LE(wide, 1280 * 5 / 8 + 60);  // wrapped, not one long line
  EXPECT_GT(high, 120);
}

TEST_F(MessageBoxTest, ScreenshotOfADialogWithAMessageBox) {
  HWND owner = Owner();
  HWND d = CreateDialogParamA(Program(), MAKEINTRESOURCEA(IDD_ORDER), owner, RecordingProc, 0);
  ASSERT_TRUE(d);
  dialogs_.push_back(d);
  SetWindowPos(d, nullptr, 140, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(d, SW_SHOW);
  SetDlgItemTextA(d, IDC_NAME, "张三 & 李四");
  SendDlgItemMessageA(d, IDC_PACKAGE, CB_SETCURSEL, 1, 0);
  CheckRadioButton(d, IDC_CASH, IDC_POINTS, IDC_CARD);
  CheckDlgButton(d, IDC_URGENT, BST_CHECKED);
  PumpDialog(d);
  S().png = "dialog.png";
  S().keys = {{VK_RETURN}};
  EXPECT_EQ(MessageBoxA(owner, "确定要提交该订单吗？\n提交后将发送短信通知客户。", "订单资料", MB_OKCANCEL | MB_ICONQUESTION),
            IDOK);
  EXPECT_TRUE(S().shot);
}

}  // namespace
