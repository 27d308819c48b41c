// Base types of the platform layer: the Win32 widths on a 64-bit build.
// BYTE, WORD, DWORD, LONG, UINT, INT and BOOL keep their 32-bit sizes;
// handles and the message parameters are pointer-sized. WCHAR is UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define WINAPIV
// Functions declared this way get C linkage, so their names are not mangled and they cannot be
// overloaded.
#define STDAPI extern "C" HRESULT
#define STDMETHODCALLTYPE
#define PASCAL
#define FAR
#define NEAR
#define CONST const
#define VOID void
#define IN
#define OUT
#define OPTIONAL
#define UNREFERENCED_PARAMETER(p) ((void)(p))

// BOOL is a 4-byte int, not C++ bool, so it can carry values other than 0 and 1. Test it against
// zero instead of comparing it with TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
// Built on int32_t because plain long is 64 bits under the LP64 model of 64-bit Linux, which would
// change structure layouts and sign tests on HRESULT.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef unsigned int UINT;
typedef int INT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
// A distinct type from wchar_t, so text constants for it need the u prefix; an L literal does not
// convert.
typedef char16_t WCHAR;
typedef char TCHAR;  // the program is a multi-byte build
typedef float FLOAT;
typedef double DOUBLE;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef int64_t INT64;
typedef uint64_t UINT64;
typedef uint64_t DWORD64;
typedef int32_t INT32;
typedef uint32_t UINT32;
typedef int16_t INT16;
typedef uint16_t UINT16;
typedef int8_t INT8;
typedef uint8_t UINT8;
// One byte wide, unlike BOOL, so the two cannot stand in for each other in a structure or behind a
// pointer.
typedef BYTE BOOLEAN;
typedef WORD LANGID;
typedef DWORD LCID;
// COLORREF, LCID and DWORD are one type to the compiler, so overloads cannot tell them apart.
typedef DWORD COLORREF;
typedef WORD ATOM;
typedef LONG HRESULT;

// The _PTR integers are wide enough to hold a pointer. Putting a pointer through LONG or DWORD
// instead would cut off its upper 32 bits.
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef LONG_PTR SSIZE_T;
// WPARAM is unsigned while LPARAM and LRESULT are signed, so widening a negative int keeps its
// numeric value only in the latter two.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef CHAR* LPSTR;
typedef CHAR* PSTR;
typedef const CHAR* LPCSTR;
typedef const CHAR* PCSTR;
typedef WCHAR* LPWSTR;
typedef WCHAR* PWSTR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* PCWSTR;
typedef TCHAR* LPTSTR;
typedef const TCHAR* LPCTSTR;
typedef BOOL* LPBOOL;
typedef BOOL* PBOOL;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef WORD* LPWORD;
typedef WORD* PWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef LONG* PLONG;
typedef UINT* LPUINT;
typedef UINT* PUINT;
typedef INT* LPINT;
typedef INT* PINT;
typedef ULONG* PULONG;
typedef ULONG_PTR* PULONG_PTR;
typedef DWORD_PTR* PDWORD_PTR;
// The LONG pointed to is volatile, not the pointer itself.
typedef LONG volatile* LPLONG_VOLATILE;

// The text macros add no prefix because TCHAR is char, so _T("x") is an ordinary narrow literal.
#define _T(x) x
#define TEXT(x) x
#define _TEXT(x) x

typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
// Each use creates its own struct and a pointer to it, so passing an HPEN where an HBRUSH is
// expected fails to compile. The struct only gives the pointer a type; a handle should not be
// dereferenced on the strength of it.
#define DECLARE_HANDLE(name) \
  struct name##__ {          \
    int unused;              \
  };                         \
  typedef struct name##__* name
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HKEY);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HRGN);
DECLARE_HANDLE(HPALETTE);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HACCEL);
DECLARE_HANDLE(HRSRC);
DECLARE_HANDLE(HMONITOR);
DECLARE_HANDLE(HHOOK);
DECLARE_HANDLE(HWINEVENTHOOK);
DECLARE_HANDLE(HDWP);
DECLARE_HANDLE(HIMAGELIST);
DECLARE_HANDLE(HTREEITEM);
DECLARE_HANDLE(HKL);
DECLARE_HANDLE(HMETAFILE);
DECLARE_HANDLE(HENHMETAFILE);
DECLARE_HANDLE(HGLRC);
DECLARE_HANDLE(HDESK);
DECLARE_HANDLE(HWINSTA);
// As a void pointer it accepts an HPEN, HBRUSH, HFONT or HBITMAP without a cast, but C++ demands a
// cast to go back.
typedef void* HGDIOBJ;
// HCURSOR is the same type as HICON, and HMODULE the same as HINSTANCE, so these pairs mix freely
// and cannot be used to overload a function.
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HKEY* PHKEY;
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)

// In C++ the empty parentheses mean no parameters, so a pointer of this type must be cast to the
// function's real signature before it is called with arguments.
typedef INT_PTR(WINAPI* FARPROC)();
typedef INT_PTR(WINAPI* NEARPROC)();
typedef INT_PTR(WINAPI* PROC)();

#ifndef NULL
// The standard <cstddef> included above already defines NULL, so this fallback applies only if
// that definition has been removed.
#define NULL 0
#endif
#define FALSE 0
#define TRUE 1
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu
// All bits set, and therefore not null: a plain null test does not detect this value.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// By Win32 convention right and bottom lie just outside the area, so the width is right - left. A
// left of 10 and a right of 30 span 20 columns, 10 to 29.
struct RECT {
  LONG left, top, right, bottom;
};
typedef RECT* LPRECT;
typedef RECT* PRECT;
typedef const RECT* LPCRECT;
// An alias, not a second struct, so RECT and RECTL pointers are interchangeable without a cast.
typedef RECT RECTL;
typedef RECT* LPRECTL;
typedef const RECT* LPCRECTL;

struct POINT {
  LONG x, y;
};
typedef POINT* LPPOINT;
typedef POINT* PPOINT;
typedef POINT POINTL;
typedef POINT* PPOINTL;

struct SIZE {
  LONG cx, cy;
};
typedef SIZE* LPSIZE;
typedef SIZE* PSIZE;
typedef SIZE SIZEL;

// Coordinates are 16 bits here, so a value from a POINT fits only between -32768 and 32767.
struct POINTS {
  SHORT x, y;
};
typedef POINTS* LPPOINTS;

struct SYSTEMTIME {
  WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;
typedef SYSTEMTIME* PSYSTEMTIME;

// Two DWORDs need only 4-byte alignment, so join the halves by shifting or through ULARGE_INTEGER
// instead of casting the address to a 64-bit pointer.
struct FILETIME {
  DWORD dwLowDateTime, dwHighDateTime;
};
typedef FILETIME* LPFILETIME;
typedef FILETIME* PFILETIME;

// The halves overlay QuadPart with the low one first, which matches a little-endian machine. A
// QuadPart of 0x100000002 reads as HighPart 1 and LowPart 2; the sign lives in HighPart alone.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};
typedef LARGE_INTEGER* PLARGE_INTEGER;
union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
};
typedef ULARGE_INTEGER* PULARGE_INTEGER;

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
// IID and CLSID are the same type as GUID, so the compiler does not notice a class id passed where
// an interface id is expected.
typedef GUID IID;
typedef GUID CLSID;
typedef GUID* LPGUID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
// Compares field by field, with the three integers first so that most unequal ids are settled
// before the byte loop runs.
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
#define IsEqualGUID(a, b) ((a) == (b))
#define IsEqualIID(a, b) ((a) == (b))
#define IsEqualCLSID(a, b) ((a) == (b))

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* PSECURITY_ATTRIBUTES;

// Offset and OffsetHigh are the two halves of a 64-bit file position: 0x140000000 is stored as
// Offset 0x40000000 and OffsetHigh 1.
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;

// Word and byte packing, with the platform's truncation to 16 and 8 bits.
#define MAKEWORD(a, b) ((WORD)(((BYTE)((DWORD_PTR)(a) & 0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b) & 0xff))) << 8))
// Each half is masked before joining, so a negative low part cannot spill into the high one:
// MAKELONG(-1, 2) gives 0x0002FFFF.
#define MAKELONG(a, b) ((LONG)(((WORD)((DWORD_PTR)(a) & 0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b) & 0xffff))) << 16))
// The result is unsigned, so a signed coordinate must be cast to SHORT afterwards: -5 packed in
// the low word comes back as 65531 until then.
#define LOWORD(l) ((WORD)((DWORD_PTR)(l) & 0xffff))
#define HIWORD(l) ((WORD)(((DWORD_PTR)(l) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w) & 0xff))
#define HIBYTE(w) ((BYTE)(((DWORD_PTR)(w) >> 8) & 0xff))
// The step through DWORD stops sign extension to 64 bits. With a high word of 0x8000 the result is
// 0x80000000, not 0xFFFFFFFF80000000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The primary language takes the low 10 bits and the sublanguage the bits above: MAKELANGID(0x09,
// 0x01) is 0x0409, which the two macros below split again into 9 and 1.
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid) ((WORD)(lgid) & 0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
// The language id fills the low 16 bits and the sort id sits above it, so LANGIDFROMLCID needs
// only a truncating cast.
#define MAKELCID(lgid, srtid) ((DWORD)((((DWORD)((WORD)(srtid))) << 16) | ((DWORD)((WORD)(lgid)))))
#define LANGIDFROMLCID(lcid) ((WORD)(lcid))

// Red is the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211. Components are cut to 8 bits, not
// clamped, so 256 becomes 0.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// HRESULT
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#define HRESULT_CODE(hr) ((hr) & 0xFFFF)
#define HRESULT_FACILITY(hr) (((hr) >> 16) & 0x1fff)
#define HRESULT_SEVERITY(hr) (((hr) >> 31) & 0x1)
// The parts are joined as unsigned long and then narrowed, which puts the severity into the sign
// bit. MAKE_HRESULT(1, 7, 5) gives 0x80070005, the value of E_ACCESSDENIED.
#define MAKE_HRESULT(sev, fac, code) \
  ((HRESULT)(((unsigned long)(sev) << 31) | ((unsigned long)(fac) << 16) | ((unsigned long)(code))))
#define FACILITY_WIN32 7
#define FACILITY_ITF 4
#define FACILITY_DISPATCH 2
#define FACILITY_STORAGE 3
#define FACILITY_NULL 0
#define SEVERITY_SUCCESS 0
#define SEVERITY_ERROR 1
// Zero stays S_OK and a value that is already negative passes through, so converting twice is
// harmless. Other codes keep their low 16 bits: 87 (0x57) becomes 0x80070057, which is
// E_INVALIDARG.
inline HRESULT HRESULT_FROM_WIN32(DWORD x) {
  return (HRESULT)x <= 0 ? (HRESULT)x : (HRESULT)((x & 0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000);
}
#define S_OK ((HRESULT)0L)
// Not negative, so SUCCEEDED accepts it; code that must tell it from S_OK has to compare the value
// itself.
#define S_FALSE ((HRESULT)1L)
// The cast to a 32-bit HRESULT is what makes these constants negative, and FAILED depends on that.
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_ABORT ((HRESULT)0x80004004L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#define E_ACCESSDENIED ((HRESULT)0x80070005L)
#define E_HANDLE ((HRESULT)0x80070006L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define E_PENDING ((HRESULT)0x8000000AL)

// Win32 error codes (GetLastError)
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
// Only code 14 below converts to E_OUTOFMEMORY through HRESULT_FROM_WIN32; this one becomes
// 0x80070008.
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_INVALID_DRIVE 15L
#define ERROR_CURRENT_DIRECTORY 16L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_EOF 38L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_CANNOT_MAKE 82L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_OPEN_FAILED 110L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_DISK_FULL 112L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_SEM_TIMEOUT 121L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_BUSY 170L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_WAIT_TIMEOUT 258L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_NOT_OWNER 288L
#define ERROR_TOO_MANY_POSTS 298L
#define ERROR_INVALID_ADDRESS 487L
#define ERROR_ARITHMETIC_OVERFLOW 534L
#define ERROR_NOACCESS 998L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
// The entries are not in strict numeric order, so look for an existing code by value before adding
// one.
#define ERROR_BADKEY 1010L
#define ERROR_KEY_DELETED 1018L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_NOT_FOUND 1168L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#define ERROR_INVALID_ACCEL_HANDLE 1403L
#define ERROR_INVALID_HOOK_HANDLE 1404L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_WINDOW_OF_OTHER_THREAD 1408L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_INVALID_ICON_HANDLE 1414L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_HOTKEY_ALREADY_REGISTERED 1409L
#define ERROR_NO_SYSTEM_RESOURCES 1450L
#define ERROR_TIMEOUT 1460L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L
#define ERROR_INVALID_PIXEL_FORMAT 2000L
#define ERROR_INVALID_PRINTER_NAME 1801L
#define ERROR_NOT_READY 21L
#define ERROR_WRITE_FAULT 29L
#define ERROR_GEN_FAILURE 31L
#define ERROR_INVALID_LEVEL 124L
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
