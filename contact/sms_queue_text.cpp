#include "contact/sms_queue_text.h"

CString SmsGreeting(const CString& husband, const CString& wife) {
  CString greeting;
  if (!husband.IsEmpty())
    greeting.Format("%s先生", husband.GetString());
  else if (!wife.IsEmpty())
    greeting.Format("%s小姐", wife.GetString());
  return greeting;
}

CString FillSmsGreeting(CString content, const CString& greeting) {
  content.Replace(kSmsGreetingMark, greeting);
  return content;
}

CString WithoutQuotes(CString text) {
  text.Remove('\'');
  text.Remove('"');
  return text;
}
