// Dialog initialisation data (RT_DLGINIT, named like its dialog): records of
// control id, message, 32-bit length and that many bytes, ended by a 0 word.
// Combo and list box strings are ANSI (GBK) and terminated; the messages are
// the 16-bit add-string codes the resource editors write or the class
// library's OLE-control messages.
#pragma once

#include <vector>

#include "platform/resources/template_common.h"

namespace platform::res {

constexpr WORD kDlgInitLbAddString16 = 0x0401;  // list box strings, as the editors write them
constexpr WORD kDlgInitCbAddString16 = 0x0403;  // combo box strings, likewise
constexpr WORD kDlgInitOccLoadFromStream = 0x0376;
constexpr WORD kDlgInitOccLoadFromStorage = 0x0377;
constexpr WORD kDlgInitOccInitNew = 0x0378;
constexpr WORD kDlgInitOccLoadFromStreamEx = 0x037A;
constexpr WORD kDlgInitOccLoadFromStorageEx = 0x037B;

struct DlgInitRecord {
  WORD controlId = 0;
  WORD message = 0;
  const BYTE* data = nullptr;  // points into the resource
  DWORD size = 0;
};

// Parses `size` bytes of DLGINIT data; false when a record runs past the end
// or the final 0 word is missing.
bool ParseDlgInit(const void* data, size_t size, std::vector<DlgInitRecord>* out);

// The records for a dialog of a module (NULL: the program): true with none
// when the dialog has no DLGINIT resource, false when it has a damaged one.
bool FindDlgInit(HMODULE hModule, LPCSTR lpDialogName, std::vector<DlgInitRecord>* out);

}  // namespace platform::res
