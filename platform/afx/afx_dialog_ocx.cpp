// ActiveX controls named in dialog templates: the dialog manager hands each
// to this factory, which looks the class id up among the creators the
// control container registered.
#include <map>
#include <mutex>
#include <string>

#include "platform/afx/afx_dialog.h"

namespace platform {
namespace {

struct ControlRegistry {
  std::mutex lock;
  std::map<std::u16string, AfxDialogControlCreator> creators;  // upper-case class ids
};

ControlRegistry& Registry() {
  static ControlRegistry* p = new ControlRegistry;
  return *p;
}

std::u16string Upper(const char16_t* s) {
  std::u16string out;
  for (; s && *s; ++s) out.push_back(*s >= u'a' && *s <= u'z' ? (char16_t)(*s - 32) : *s);
  return out;
}

HWND CreateTemplateControl(const DialogControlRequest& request) {
  AfxDialogControlCreator creator = nullptr;
  {
    ControlRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.creators.find(Upper(request.classId));
    if (it != r.creators.end()) creator = it->second;
  }
  return creator ? creator(request) : nullptr;  // unknown: as a system without it
}

[[maybe_unused]] const bool g_factoryInstalled = (SetDialogControlFactory(&CreateTemplateControl), true);

}  // namespace

void AfxRegisterDialogControl(const char16_t* classId, AfxDialogControlCreator creator) {
  ControlRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  if (creator)
    r.creators[Upper(classId)] = creator;
  else
    r.creators.erase(Upper(classId));
}

}  // namespace platform
