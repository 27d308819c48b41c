/*
 * Turns a named resource of a module into a pointer and a byte count by finding, loading and
 * locking it, and writes neither output unless all three steps succeed.
 */
#include "platform/resources/template_common.h"

#include "platform/resources/resources.h"

namespace platform::res {

bool LockResourceBytes(HMODULE hModule, LPCSTR lpName, LPCSTR lpType, const BYTE** data, DWORD* size) {
  HRSRC r = FindResourceA(hModule, lpName, lpType);
  if (!r) return false;
  HGLOBAL g = LoadResource(hModule, r);
  const void* p = g ? LockResource(g) : nullptr;
  if (!p) return false;
  *data = static_cast<const BYTE*>(p);
  *size = SizeofResource(hModule, r);
  return true;
}

}  // namespace platform::res
