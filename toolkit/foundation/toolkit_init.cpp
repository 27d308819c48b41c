#include "toolkit/foundation/toolkit_init.h"

#include <atomic>

#include "toolkit/foundation/registered_messages.h"
#include "toolkit/foundation/toolkit_exit.h"

namespace {

std::atomic<bool> g_started{false};

// Exit handlers run in the reverse order of arming, so the order here fixes
// the order of teardown. Slot handlers come from their subsystems:
// - the skin manager and the skin framework's per-thread hook state: the
//   skin framework fills KTExitSkinManager and KTExitSkinThreadState (empty
//   until it does);
// - the paint manager, the printing state and the docking panes' state:
//   their subsystems, likewise;
// - the keyboard and mouse managers: the class library deletes each thread's
//   managers when the thread ends, the main thread's at exit before these
//   handlers run, so their slot stays empty;
// - the resource manager is never destroyed (late callers still load texts
//   through it), so its slot stays empty too.
struct ToolkitStartup {
  ToolkitStartup() {
    KTArmExitSlot(KTExitSkinThreadState);
    KTArmExitSlot(KTExitSkinManager);
    KTArmExitSlot(KTExitPaintManager);
    KTArmExitSlot(KTExitPrintState);
    KTGetSkinUpdateStateMessage();
    KTGetSkinQueryStateMessage();
    KTGetToolBarImageFormat();
    KTGetAlphaBitmapFormat();
    KTArmExitSlot(KTExitInputManagers);
    KTGetNotifySinkMessage();
    KTArmExitSlot(KTExitResourceManager);
    KTGetSinkRemovedMessage();
    KTArmExitSlot(KTExitDockingThreadState);
    g_started = true;
  }
};

ToolkitStartup g_startup;

}  // namespace

BOOL KTIsToolkitStarted() { return g_started.load(); }
