/*
 * Answers system queries with a mix of fixed and live values. Version, page size and address range
 * are constants, while the processor count and memory figures are read from Linux on each call.
 * Both memory calls share one reading and differ in width: the older one caps its values to 32
 * bits, the Ex one reports them in full. Structures that carry a size field have it checked where
 * the caller must set it, since it tells how much may be written.
 */
#include "platform/kernel/sysinfo.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstring>

#include "platform/base/error.h"

namespace {

constexpr DWORD kMajor = 5, kMinor = 1, kBuild = 2600;
constexpr char kServicePack[] = "Service Pack 3";
constexpr ULONGLONG kUserSpace = 0x7FFE0000ULL;  // a 32-bit process's 2 GB

// Fills the fields that the plain and extended records share; Char is the element type of the
// service pack text.
template <class Info, class Char>
void FillVersion(Info* info) {
  info->dwMajorVersion = kMajor;
  info->dwMinorVersion = kMinor;
  info->dwBuildNumber = kBuild;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  // The loop below stops before the terminator, so this clearing is what ends the string.
  std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
  for (size_t i = 0; kServicePack[i]; ++i) info->szCSDVersion[i] = static_cast<Char>(kServicePack[i]);
}

template <class InfoEx>
void FillExtra(InfoEx* info) {
  info->wServicePackMajor = 3;
  info->wServicePackMinor = 0;
  info->wSuiteMask = VER_SUITE_SINGLEUSERTS;
  info->wProductType = VER_NT_WORKSTATION;
  info->wReserved = 0;
}

struct Memory {
  ULONGLONG total, avail, swapTotal, swapAvail;
  DWORD load;
};

Memory ReadMemory() {
  Memory m{};
  struct sysinfo si;
  if (sysinfo(&si) == 0) {
    // sysinfo counts memory in units of mem_unit bytes; 0 is taken as 1. The 64-bit unit also
    // makes the products 64-bit.
    ULONGLONG unit = si.mem_unit ? si.mem_unit : 1;
    m.total = si.totalram * unit;
    m.avail = (si.freeram + si.bufferram) * unit;
    // The page file figures include physical memory: 2 GB of RAM and 1 GB of swap give 3 GB.
    m.swapTotal = (si.totalram + si.totalswap) * unit;
    m.swapAvail = (si.freeram + si.bufferram + si.freeswap) * unit;
  }
  // Keeps the unsigned subtraction below from wrapping. With total 1000 and avail 250 the load is
  // 75; if sysinfo failed, total is 0 and so is the load.
  if (m.avail > m.total) m.avail = m.total;
  m.load = m.total ? static_cast<DWORD>((m.total - m.avail) * 100 / m.total) : 0;
  return m;
}

SIZE_T Cap32(ULONGLONG v) { return static_cast<SIZE_T>(v > 0xFFFFFFFFULL ? 0xFFFFFFFFULL : v); }

}  // namespace

// Build in the high word, minor version in the second byte, major in the lowest: 0x0A280105.
DWORD GetVersion() { return (kBuild << 16) | (kMinor << 8) | kMajor; }

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  // Five DWORDs and 128 characters make 148 bytes; the extended record adds 8.
  if (!info || (info->dwOSVersionInfoSize != 148 && info->dwOSVersionInfoSize != 156)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  FillVersion<OSVERSIONINFOA, CHAR>(info);
  // The cast relies on the size the caller declared: only 156 promises room for the extra fields.
  if (info->dwOSVersionInfoSize == 156) FillExtra(reinterpret_cast<OSVERSIONINFOEXA*>(info));
  return TRUE;
}

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  // As in the narrow form, but 128 two-byte characters bring the sizes to 276 and 284.
  if (!info || (info->dwOSVersionInfoSize != 276 && info->dwOSVersionInfoSize != 284)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  FillVersion<OSVERSIONINFOW, WCHAR>(info);
  if (info->dwOSVersionInfoSize == 284) FillExtra(reinterpret_cast<OSVERSIONINFOEXW*>(info));
  return TRUE;
}

void GetSystemInfo(LPSYSTEM_INFO info) {
  if (!info) return;
  std::memset(info, 0, sizeof(*info));
  long cpus = sysconf(_SC_NPROCESSORS_ONLN);
  if (cpus < 1) cpus = 1;
  if (cpus > 32) cpus = 32;  // the mask is 32 bits wide on the platform
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
  info->dwPageSize = 4096;
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x00010000);
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(0x7FFEFFFF);
  // One bit per processor, so 4 give 0xF. 32 is handled apart because shifting a 32-bit value by
  // 32 is undefined.
  info->dwActiveProcessorMask = cpus >= 32 ? 0xFFFFFFFFu : ((1u << cpus) - 1);
  info->dwNumberOfProcessors = static_cast<DWORD>(cpus);
  info->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
  info->dwAllocationGranularity = 65536;
  info->wProcessorLevel = 6;
  info->wProcessorRevision = 0;
}

void GlobalMemoryStatus(LPMEMORYSTATUS buffer) {
  if (!buffer) return;
  Memory m = ReadMemory();
  // Written, not checked, unlike in the Ex form, so the caller need not set it.
  buffer->dwLength = 32;
  buffer->dwMemoryLoad = m.load;
  buffer->dwTotalPhys = Cap32(m.total);
  buffer->dwAvailPhys = Cap32(m.avail);
  buffer->dwTotalPageFile = Cap32(m.swapTotal);
  buffer->dwAvailPageFile = Cap32(m.swapAvail);
  buffer->dwTotalVirtual = Cap32(kUserSpace);
  buffer->dwAvailVirtual = Cap32(kUserSpace - 0x01000000);
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX buffer) {
  // Two DWORDs and seven 64-bit fields make 64 bytes; any other size is refused before anything is
  // written.
  if (!buffer || buffer->dwLength != 64) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Memory m = ReadMemory();
  buffer->dwMemoryLoad = m.load;
  buffer->ullTotalPhys = m.total;
  buffer->ullAvailPhys = m.avail;
  buffer->ullTotalPageFile = m.swapTotal;
  buffer->ullAvailPageFile = m.swapAvail;
  buffer->ullTotalVirtual = kUserSpace;
  buffer->ullAvailVirtual = kUserSpace - 0x01000000;
  buffer->ullAvailExtendedVirtual = 0;
  return TRUE;
}

// A zero-length range passes even with a null pointer, since nothing would be read.
BOOL IsBadReadPtr(const void* lp, UINT_PTR ucb) { return ucb != 0 && lp == nullptr; }
BOOL IsBadWritePtr(LPVOID lp, UINT_PTR ucb) { return ucb != 0 && lp == nullptr; }
BOOL IsBadStringPtrA(LPCSTR lpsz, UINT_PTR ucchMax) { return ucchMax != 0 && lpsz == nullptr; }
BOOL IsBadStringPtrW(LPCWSTR lpsz, UINT_PTR ucchMax) { return ucchMax != 0 && lpsz == nullptr; }
BOOL IsBadCodePtr(FARPROC lpfn) { return lpfn == nullptr; }
