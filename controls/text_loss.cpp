#include "controls/text_loss.h"

#include <string>

#include "platform/user/lost_characters.h"
#include "platform/user/user.h"

namespace {

constexpr const char* kTextLossCaption = "无法保存的字符";
constexpr const char* kLabelSeparator = "、";

// A window that takes wide text still holds what was typed: whether its
// text would need the code page's default character.
bool WideTextLoses(HWND window) {
  int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return false;
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  length = ::GetWindowTextW(window, text.data(), length + 1);
  return platform::LosesInAnsi(text.data(), length);
}

// An ANSI window holds "?" already where a character was lost on the way
// in; the layer marked it. A mark whose "?" the user has since deleted no
// longer counts.
bool AnsiTextLost(HWND window) {
  if (!platform::HasLostCharacters(window)) return false;
  CString text;
  int length = ::GetWindowTextLengthA(window);
  if (length <= 0) return false;
  ::GetWindowTextA(window, text.GetBuffer(length + 1), length + 1);
  text.ReleaseBuffer();
  return text.Find('?') >= 0;
}

bool WindowLoses(HWND window) { return ::IsWindowUnicode(window) ? WideTextLoses(window) : AnsiTextLost(window); }

}  // namespace

bool TextLosesCharacters(HWND window) {
  if (!window || !::IsWindow(window)) return false;
  if (WindowLoses(window)) return true;
  // A combo box's text is typed into its edit field, a child of its own.
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (AnsiTextLost(child)) return true;
  return false;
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
