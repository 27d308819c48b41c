// The edit box's right-button menu: what it greys, what its commands do to
// the text and the clipboard (bytes of GBK text), and that password and
// read-only boxes show no menu. Each session is answered from the menu's
// idle message, as a user would pick an item.
#include "controls/my_edit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "controls/res/controls_ids.h"
#include "controls/tests/menu_answer.h"
#include "platform/kernel/globalmem.h"
#include "platform/user/display_port.h"
#include "platform/user/menu.h"

namespace {

// The edit box with its menu answered as a user would.
class ScriptedEdit : public menutest::MenuAnswering<MyEdit> {
 public:
  // Sent, not posted, so the whole menu session is over on return and its results can be checked
  // at once. Without Rearm a second menu would be dismissed unrecorded.
  void RightClick() {
    Rearm();
    SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  }
};

// Null leaves the clipboard empty, while "" stores a lone zero byte: the text format is then
// present but holds nothing.
void SetClipboardText(const char* text) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  if (text) {
    size_t n = strlen(text) + 1;
    // SetClipboardData wants movable memory and owns the block once it succeeds, so it is not
    // freed here.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
    memcpy(::GlobalLock(h), text, n);
    ::GlobalUnlock(h);
    ::SetClipboardData(CF_TEXT, h);
  }
  ::CloseClipboard();
}

// A clipboard that cannot be opened gives a marker text, so that failure is not mistaken for an
// empty clipboard.
std::string ClipboardText() {
  std::string s;
  if (!::OpenClipboard(nullptr)) return "<not opened>";
  if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
    s.assign(static_cast<const char*>(::GlobalLock(h)));
    ::GlobalUnlock(h);
  }
  ::CloseClipboard();
  return s;
}

// Another program holding the clipboard open: a thread that opens it and
// keeps it until released.
class ClipboardHolder {
 public:
  // Returns only once the thread has tried to open the clipboard, so held() is settled by then.
  // The release flag is never reset: one holder serves one hold.
  void Start() {
    thread_ = std::thread([this] {
      held_ = ::OpenClipboard(nullptr) != FALSE;
      opened_ = true;
      while (!release_) std::this_thread::yield();
      if (held_) ::CloseClipboard();
    });
    while (!opened_) std::this_thread::yield();
  }
  // May be called again, or without Start: only a running thread is joined.
  void Release() {
    release_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // Covers a test left early by a failed ASSERT; destroying a thread still joinable would end the
  // program.
  ~ClipboardHolder() { Release(); }
  bool held() const { return held_; }

 private:
  std::thread thread_;
  std::atomic<bool> opened_{false}, release_{false}, held_{false};
};

void Pick(char16_t mnemonic) { platform::display::InjectChar(mnemonic); }

class MyEditMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = ::CreateWindowExA(0, "STATIC", "dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 200,
                                nullptr, nullptr, nullptr, nullptr);
    parentWnd_.Attach(parent_);
    // The clipboard outlives a test, so each one starts with it empty.
    SetClipboardText(nullptr);
  }
  void TearDown() override {
    if (edit_.m_hWnd) edit_.DestroyWindow();
    parentWnd_.Detach();
    ::DestroyWindow(parent_);
    // Messages still waiting are used up here, so the next test does not receive them.
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
  }
  void MakeEdit(const char* text, DWORD style = 0) {
    ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style, CRect(10, 10, 300, 34),
                             &parentWnd_, 1001));
    edit_.SetWindowText(text);
    edit_.SetFocus();
  }
  std::string Text() const {
    CString s;
    edit_.GetWindowText(s);
    return std::string(s.GetString(), s.GetLength());
  }

  HWND parent_ = nullptr;
  CWnd parentWnd_;
  ScriptedEdit edit_;
};

TEST_F(MyEditMenu, PasswordAndReadOnlyBoxesShowNoMenu) {
  SetClipboardText("剪贴板");
  MakeEdit("secret", ES_PASSWORD);
  edit_.SetSel(0, -1);
  edit_.RightClick();
  EXPECT_EQ(edit_.seen.sessions, 0);
  edit_.DestroyWindow();

  MakeEdit("只读文字");
  edit_.SetReadOnly(TRUE);
  // Positions count bytes and a Chinese character takes two, so 0 to 4 selects the first two
  // characters.
  edit_.SetSel(0, 4);
  // Would cut the selection if a menu did appear, and the text and clipboard checks below would
  // then show it.
  edit_.choose = [] { Pick(u'x'); };
  edit_.RightClick();
  EXPECT_EQ(edit_.seen.sessions, 0);
  EXPECT_EQ(Text(), "只读文字");
  EXPECT_EQ(ClipboardText(), "剪贴板");
}

TEST_F(MyEditMenu, GreysWhatTheSelectionAndTheClipboardDoNotAllow) {
  struct Case {
    const char* name;
    int selStart, selEnd;
    const char* clipboard;  // null: empty clipboard
    bool holdClipboard;     // another program has it open
    bool copyGrayed, cutGrayed, pasteGrayed;
  };
  // Copy and cut depend on the selection alone; paste needs text that is not empty and a clipboard
  // that can be opened.
  const Case cases[] = {
      {"nothing selected, empty clipboard", 2, 2, nullptr, false, true, true, true},
      {"nothing selected, text on the clipboard", 2, 2, "abc", false, true, true, false},
      {"selection, empty clipboard", 0, 4, nullptr, false, false, false, true},
      {"selection, text on the clipboard", 0, 4, "abc", false, false, false, false},
      {"empty text on the clipboard", 0, 4, "", false, false, false, true},
      {"clipboard held by another program", 0, 4, "abc", true, false, false, true},
  };
  MakeEdit("张三abc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the holder starts, as the clipboard could not be opened after that.
    SetClipboardText(c.clipboard);
    ClipboardHolder holder;
    if (c.holdClipboard) {
      holder.Start();
      ASSERT_TRUE(holder.held());
    }
    edit_.SetSel(c.selStart, c.selEnd);
    // Clears the session count, which would otherwise reach 2 in the second case.
    edit_.seen = menutest::MenuSeen{};
    edit_.RightClick();
    holder.Release();
    ASSERT_EQ(edit_.seen.sessions, 1);
    EXPECT_EQ(edit_.seen.Grayed(ID_EDITPOPUP_COPY), c.copyGrayed);
    EXPECT_EQ(edit_.seen.Grayed(ID_EDITPOPUP_CUT), c.cutGrayed);
    EXPECT_EQ(edit_.seen.Grayed(ID_EDITPOPUP_PASTE), c.pasteGrayed);
    EXPECT_EQ(Text(), "张三abc") << "dismissing the menu changes nothing";
  }
}

TEST_F(MyEditMenu, CopyAndCutPutTheSelectedBytesOnTheClipboard) {
  MakeEdit("张三abc");
  // The first character fills bytes 0 and 1, the second 2 and 3, and "a" is byte 4.
  edit_.SetSel(2, 5);  // "三a"
  edit_.choose = [] { Pick(u'c'); };
  edit_.RightClick();
  EXPECT_EQ(ClipboardText(), "三a");
  EXPECT_EQ(Text(), "张三abc");

  edit_.SetSel(0, 2);  // "张"
  edit_.choose = [] { Pick(u'x'); };
  edit_.RightClick();
  EXPECT_EQ(ClipboardText(), "张");
  EXPECT_EQ(Text(), "三abc");
}

TEST_F(MyEditMenu, PasteReplacesTheSelectionOrInsertsAtTheCaret) {
  MakeEdit("张三abc");
  SetClipboardText("李四");
  edit_.SetSel(2, 4);  // "三"
  edit_.choose = [] { Pick(u'v'); };
  edit_.RightClick();
  EXPECT_EQ(Text(), "张李四abc");
  EXPECT_EQ(ClipboardText(), "李四") << "paste leaves the clipboard as it was";

  // The text now has 2 + 4 bytes before "a", which is byte 6, so the caret belongs at 7.
  edit_.SetSel(7, 7);  // between "a" and "bc"
  edit_.RightClick();
  EXPECT_EQ(Text(), "张李四a李四bc");
}

TEST_F(MyEditMenu, CutWhileAnotherProgramHoldsTheClipboardChangesNothing) {
  MakeEdit("张三abc");
  SetClipboardText("old");
  ClipboardHolder holder;
  edit_.SetSel(0, 4);
  // The other program takes the clipboard while the menu is open.
  edit_.choose = [&holder] {
    // The menu was built while the clipboard was free, so cut is still offered and the command
    // itself meets the held clipboard. Start waits for the hold, so the key comes after it.
    holder.Start();
    Pick(u'x');
  };
  edit_.RightClick();
  EXPECT_TRUE(holder.held());
  // Needed before ClipboardText, which could not open the clipboard otherwise.
  holder.Release();
  EXPECT_EQ(Text(), "张三abc");
  EXPECT_EQ(ClipboardText(), "old");
}

}  // namespace
