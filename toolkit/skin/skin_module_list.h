// The modules of a process, enumerated through the process-status library
// when it loads, else through the ToolHelp snapshot functions of the kernel
// (chosen once for the process). The skin keeps this beside its
// replacements as the list of modules it applies to; with the platform's
// function table nothing is patched module by module.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/kernel/module_enum.h"

class CKTSkinManagerModuleList {
 public:
  class CModuleEnumerator {
   public:
    explicit CModuleEnumerator(DWORD processId) : m_dwProcessId(processId) {}
    virtual ~CModuleEnumerator() = default;
    virtual HMODULE GetFirstModule() = 0;
    virtual HMODULE GetNextModule() = 0;
    virtual BOOL GetModuleInformation(HMODULE module, MODULEINFO* info) = 0;

   protected:
    DWORD m_dwProcessId;
  };
  class CPsapiModuleEnumerator;
  class CToolHelpModuleEnumerator;

  explicit CKTSkinManagerModuleList(DWORD processId);
  ~CKTSkinManagerModuleList();

  HMODULE GetFirstModule() { return m_pEnumerator ? m_pEnumerator->GetFirstModule() : nullptr; }
  HMODULE GetNextModule() { return m_pEnumerator ? m_pEnumerator->GetNextModule() : nullptr; }
  BOOL GetModuleInformation(HMODULE module, MODULEINFO* info) {
    return m_pEnumerator ? m_pEnumerator->GetModuleInformation(module, info) : FALSE;
  }

  // Which enumerator the process uses: 1 the process-status library, 2 the
  // ToolHelp functions, 0 none.
  static int GetEnumeratorKind();
  static BOOL IsAvailable() { return GetEnumeratorKind() != 0; }

 private:
  std::unique_ptr<CModuleEnumerator> m_pEnumerator;
};
