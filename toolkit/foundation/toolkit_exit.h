// The toolkit's exit-time teardown. Handlers run when the process exits, the
// most recently armed first, among the run time's other exit work: singletons
// arm theirs when they are first built, and the start-up registration arms a
// fixed slot for each object of a higher subsystem, which that subsystem
// fills with its handler (a slot never filled does nothing).
#pragma once

#include "platform/base/wintypes.h"

typedef void (*KTEXITHANDLER)();

// In the order the start-up registration arms them.
enum KTExitSlot {
  KTExitSkinThreadState,     // the skin framework's per-thread hook state
  KTExitSkinManager,         // the skin-manager instance
  KTExitPaintManager,        // the global paint-manager reference
  KTExitPrintState,          // the printing state
  KTExitInputManagers,       // the keyboard and mouse managers of each thread
  KTExitResourceManager,     // the resource manager
  KTExitDockingThreadState,  // the docking panes' per-thread state
  KTExitSlotCount
};

// Runs pfn at process exit.
void KTArmExitHandler(KTEXITHANDLER pfn);
// Arms a slot: at exit it runs whatever handler the slot holds by then.
// Arming a slot a second time is ignored.
void KTArmExitSlot(KTExitSlot slot);
BOOL KTIsExitSlotArmed(KTExitSlot slot);
// Fills a slot (null empties it); allowed before or after arming.
void KTSetExitSlotHandler(KTExitSlot slot, KTEXITHANDLER pfn);
KTEXITHANDLER KTGetExitSlotHandler(KTExitSlot slot);
