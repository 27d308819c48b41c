// Connects the MDI client to the frame's menu bar: a maximised document
// window's system menu and caption buttons move into the bar, as the
// platform shows them.
#include "platform/controls/mdi.h"
#include "platform/user/menubar.h"

namespace platform::controls {
namespace {

[[maybe_unused]] const bool kInstalled = [] {
  SetMdiMaximizedHook(&platform::user::ShowMdiChildInMenuBar);
  return true;
}();

}  // namespace
}  // namespace platform::controls
