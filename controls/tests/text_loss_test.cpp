// Text the code page cannot hold: which texts of an edit and a combo box
// would lose characters when read as GBK, and the question before a save.
#include "controls/text_loss.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/controls/msgbox.h"

namespace {

class TextLossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = ::CreateWindowExA(0, "STATIC", "dialog", WS_OVERLAPPEDWINDOW, 100, 100, 400, 200, nullptr, nullptr,
                                nullptr, nullptr);
    edit_ = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_AUTOHSCROLL, 10, 10, 200, 24, parent_, nullptr,
                              nullptr, nullptr);
    combo_ = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWN, 10, 40, 200, 200, parent_, nullptr,
                               nullptr, nullptr);
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
  }
  void TearDown() override {
    boxes_.reset();
    ::DestroyWindow(parent_);
  }

  HWND parent_ = nullptr, edit_ = nullptr, combo_ = nullptr;
  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
};

TEST_F(TextLossTest, TextsOutsideGbkAreFoundInEditsAndComboBoxes) {
  struct Case {
    const char16_t* text;
    bool loses;
  };
  const Case cases[] = {
      {u"", false},
      {u"王小明", false},
      {u"Zhang 13800138000", false},
      {u"囍 兀 ＡＢ", false},
      {u"王\U0001F600", true},         // an emoji
      {u"李\U00020001", true},         // CJK extension B, a surrogate pair
      {u"\u3400", true},              // CJK extension A
      {u"\U0001F600王", true},
  };
  for (const Case& c : cases) {
    for (HWND window : {edit_, combo_}) {
      ASSERT_TRUE(::SetWindowTextW(window, c.text));
      EXPECT_EQ(TextLosesCharacters(window), c.loses) << (window == edit_ ? "edit " : "combo ")
                                                       << std::u16string(c.text).size();
    }
  }
  EXPECT_FALSE(TextLosesCharacters(nullptr));
}

TEST_F(TextLossTest, TheQuestionNamesEveryFieldAndDefaultsToNo) {
  HWND second = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 10, 70, 200, 24, parent_, nullptr, nullptr, nullptr);
  ::SetWindowTextW(edit_, u"王\U0001F600");
  ::SetWindowTextW(combo_, u"李");
  ::SetWindowTextW(second, u"\U00020001");
  const std::vector<StoredTextField> fields = {{edit_, "先生姓名"}, {combo_, "门市"}, {second, "备注"}};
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
  ::SetWindowTextW(edit_, u"王");
  ::SetWindowTextW(second, u"");
  EXPECT_TRUE(ConfirmTextLoss(nullptr, fields));
  EXPECT_EQ(boxes_->Calls().size(), 2u);
}

}  // namespace
