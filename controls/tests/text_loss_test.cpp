// Text the code page cannot hold: characters typed or pasted into the
// program's (ANSI) edits and combo boxes that arrive as "?", a wide window's
// text, and the question before a save.
#include "controls/text_loss.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "controls/tests/page_test_support.h"
#include "platform/controls/msgbox.h"
#include "platform/display/inject.h"
#include "platform/kernel/globalmem.h"
#include "platform/user/lost_characters.h"

namespace {

// Each test gets a visible parent with an ANSI edit and a drop-down combo box, and a recorder that
// takes the message boxes. Extra fields are made as children of parent_, so destroying it in
// TearDown removes them too.
class TextLossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = ::CreateWindowExA(0, "STATIC", "dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 200,
                                nullptr, nullptr, nullptr, nullptr);
    edit_ = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200, 24, parent_,
                              nullptr, nullptr, nullptr);
    combo_ = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 40, 200, 200, parent_,
                               nullptr, nullptr, nullptr);
    ::SetForegroundWindow(parent_);
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
  }
  void TearDown() override {
    boxes_.reset();
    ::DestroyWindow(parent_);
    // Takes what the destroyed windows left in the queue, so the next test starts without it.
    pagetest::Pump();
  }
  // Types the text into the window as a user would (through the input
  // queue and the ANSI message loop).
  static void TypeInto(HWND window, const std::u16string& text) {
    ::SetFocus(window);
    // The characters go to whichever window has the focus and reach it only once the queue is
    // pumped, hence focus, type, pump in this order.
    platform::display::TypeTextW(text);
    pagetest::Pump();
  }
  static std::string Text(HWND window) {
    char buffer[256] = {};
    ::GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
  }
  // The first child of a CBS_DROPDOWN combo is its edit field, which is where the typing has to
  // go.
  static HWND ComboEdit(HWND combo) { return ::GetWindow(combo, GW_CHILD); }

  HWND parent_ = nullptr, edit_ = nullptr, combo_ = nullptr;
  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
};

TEST_F(TextLossTest, CharactersTypedOutsideGbkAreFoundInEditsAndComboBoxes) {
  struct Case {
    const char16_t* typed;
    // One "?" stands for each UTF-16 unit lost, so a surrogate pair leaves two and U+3400 leaves
    // one.
    const char* held;  // what the window holds, in GBK
    bool loses;
  };
  const Case cases[] = {
      {u"王小明", "王小明", false},
      {u"Li? 13800138000", "Li? 13800138000", false},  // a "?" of its own
      {u"囍 兀", "囍 兀", false},
      {u"王\U0001F600", "王??", true},  // an emoji: a surrogate pair
      {u"李\U00020001", "李??", true},  // CJK extension B
      {u"\u3400", "?", true},           // CJK extension A
  };
  for (const Case& c : cases) {
    for (HWND window : {edit_, combo_}) {
      SCOPED_TRACE(std::string(c.held) + (window == edit_ ? " edit" : " combo"));
      HWND typedInto = window == combo_ ? ComboEdit(combo_) : edit_;
      ASSERT_NE(typedInto, nullptr);
      ::SetWindowTextA(window, "");
      // The windows are reused from case to case; a mark left by the emoji row could otherwise
      // make the later rows pass without their own typing being noticed.
      platform::ClearLostCharacters(typedInto);
      TypeInto(typedInto, c.typed);
      EXPECT_EQ(Text(window), c.held);
      // Asks the combo box itself, though the typing went into its child, so this also covers the
      // search through the children.
      EXPECT_EQ(TextLosesCharacters(window), c.loses);
    }
  }
  // The user deletes the "?": nothing is lost any more.
  ::SetWindowTextA(edit_, "");
  TypeInto(edit_, u"王\U0001F600");
  ASSERT_TRUE(TextLosesCharacters(edit_));
  ::SetWindowTextA(edit_, "王");
  // With no "?" left in the text the answer is false, even if the window is still marked.
  EXPECT_FALSE(TextLosesCharacters(edit_));
  EXPECT_FALSE(TextLosesCharacters(nullptr));
}

TEST_F(TextLossTest, APasteOfTextOutsideGbkIsFound) {
  const std::u16string text = u"赵\U0001F600";
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  // Room for the terminator that CF_UNICODETEXT requires: 3 units of text plus 1. After
  // SetClipboardData the system owns the block, so the test does not free it.
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
  std::memcpy(::GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  ::GlobalUnlock(h);
  ::SetClipboardData(CF_UNICODETEXT, h);
  ::CloseClipboard();
  ::SendMessageA(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit_), "赵??");
  EXPECT_TRUE(TextLosesCharacters(edit_));
}

TEST_F(TextLossTest, AWideWindowsTextIsCheckedAsItIs) {
  // A Unicode window keeps the real characters, so its text is tested for conversion and no mark
  // is needed; a plain "?" converts and does not count.
  HWND wide = ::CreateWindowExW(0, u"EDIT", u"", WS_CHILD, 10, 70, 200, 24, parent_, nullptr, nullptr, nullptr);
  ::SetWindowTextW(wide, u"王\U0001F600");
  EXPECT_TRUE(TextLosesCharacters(wide));
  ::SetWindowTextW(wide, u"王?");
  EXPECT_FALSE(TextLosesCharacters(wide));
}

TEST_F(TextLossTest, TheQuestionNamesEveryFieldAndDefaultsToNo) {
  HWND second = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 70, 200, 24, parent_, nullptr, nullptr,
                                  nullptr);
  TypeInto(edit_, u"王\U0001F600");
  TypeInto(ComboEdit(combo_), u"李");
  TypeInto(second, u"\U00020001");
  // The combo's 李 fits the code page, so its label 门市 must be missing from the question; the other
  // two appear in the order given here.
  const std::vector<StoredTextField> fields = {{edit_, "先生姓名"}, {combo_, "门市"}, {second, "备注"}};
  // Answers are queued before the call, because the box is shown and answered inside
  // ConfirmTextLoss.
  boxes_->QueueAnswer(IDNO);
  EXPECT_FALSE(ConfirmTextLoss(nullptr, fields));
  boxes_->QueueAnswer(IDYES);
  EXPECT_TRUE(ConfirmTextLoss(nullptr, fields));
  ASSERT_EQ(boxes_->Calls().size(), 2u);
  const auto& call = boxes_->Calls()[0];
  EXPECT_EQ(call.text, "先生姓名、备注中有无法保存的字符(如表情符号、生僻字)，保存后将显示为\"?\"。\n是否仍然保存?");
  EXPECT_EQ(call.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(call.type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));

  // Nothing lost: no question.
  ::SetWindowTextA(edit_, "王");
  ::SetWindowTextA(second, "");
  EXPECT_TRUE(ConfirmTextLoss(nullptr, fields));
  // Still two calls: the true above came without a box.
  EXPECT_EQ(boxes_->Calls().size(), 2u);
}

}  // namespace
