#include "controls/text_loss.h"

#include <string>

#include "platform/base/codepage.h"
#include "platform/user/user.h"

namespace {

constexpr const char* kTextLossCaption = "无法保存的字符";
constexpr const char* kLabelSeparator = "、";

}  // namespace

bool TextLosesCharacters(HWND window) {
  if (!window) return false;
  int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return false;
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  length = ::GetWindowTextW(window, text.data(), length + 1);
  if (length <= 0) return false;
  // The same conversion the narrow read makes; its default character
  // stands for what the code page cannot hold.
  BOOL usedDefault = FALSE;
  ::WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr,
                        &usedDefault);
  return usedDefault != FALSE;
}

CString TextLossQuestion(const std::vector<CString>& labels) {
  CString names;
  for (const CString& label : labels) {
    if (!names.IsEmpty()) names += kLabelSeparator;
    names += label;
  }
  CString question;
  question.Format("%s中有无法保存的字符(如表情符号、生僻字)，保存后将显示为\"?\"。\n是否仍然保存?",
                  names.GetString());
  return question;
}

bool ConfirmTextLoss(CWnd* owner, const std::vector<StoredTextField>& fields) {
  std::vector<CString> losing;
  for (const StoredTextField& field : fields)
    if (TextLosesCharacters(field.window)) losing.push_back(field.label);
  if (losing.empty()) return true;
  CString question = TextLossQuestion(losing);
  UINT type = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
  int answer = owner ? owner->MessageBox(question, kTextLossCaption, type)
                     : ::AfxMessageBox(question, type);
  return answer == IDYES;
}
