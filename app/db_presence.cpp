#include "app/db_presence.h"

#include "platform/kernel/paths.h"
#include "platform/kernel/program_presence.h"

platform::ProgramPresence* g_pPresence = nullptr;

void TakeProgramPresence(const CString& path) {
  DropProgramPresence();
  g_pPresence = new platform::ProgramPresence(platform::HostPath(path.GetString()));
}

void DropProgramPresence() {
  delete g_pPresence;
  g_pPresence = nullptr;
}
