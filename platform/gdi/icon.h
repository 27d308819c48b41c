// Icons, cursors and images (user32): the icon object (a colour bitmap, an
// AND mask, a hot spot and the icon/cursor kind), its creation from memory,
// resources and .ico/.cur/.bmp files, the system icons, cursors and bitmaps
// the layer draws itself, and icon drawing.
#pragma once

#include <memory>

#include "platform/gdi/gdidefs.h"
#include "platform/kernel/modules.h"

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define IMAGE_ENHMETAFILE 3

#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_COLOR 0x00000002
#define LR_COPYRETURNORG 0x00000004
#define LR_COPYDELETEORG 0x00000008
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_VGACOLOR 0x00000080
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
#define LR_COPYFROMRESOURCE 0x00004000
#define LR_SHARED 0x00008000

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008
#define DI_NOMIRROR 0x0010

// System icons and cursors (hInstance NULL).
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

// System bitmaps (LoadBitmap with hInstance NULL).
#define OBM_CLOSE 32754
#define OBM_UPARROW 32753
#define OBM_DNARROW 32752
#define OBM_RGARROW 32751
#define OBM_LFARROW 32750
#define OBM_REDUCE 32749
#define OBM_ZOOM 32748
#define OBM_RESTORE 32747
#define OBM_REDUCED 32746
#define OBM_ZOOMD 32745
#define OBM_RESTORED 32744
#define OBM_UPARROWD 32743
#define OBM_DNARROWD 32742
#define OBM_RGARROWD 32741
#define OBM_LFARROWD 32740
#define OBM_MNARROW 32739
#define OBM_COMBO 32738
#define OBM_UPARROWI 32737
#define OBM_DNARROWI 32736
#define OBM_RGARROWI 32735
#define OBM_LFARROWI 32734
#define OBM_SIZE 32766
#define OBM_BTSIZE 32761
#define OBM_CHECK 32760
#define OBM_CHECKBOXES 32759
#define OBM_BTNCORNERS 32758

#pragma pack(push, 2)
// The header of a group-icon or group-cursor resource and of an .ico file.
struct NEWHEADER {
  WORD Reserved;
  WORD ResType;  // 1 icon, 2 cursor
  WORD ResCount;
};
#pragma pack(pop)

HICON CreateIconIndirect(PICONINFO info);
HICON CreateIcon(HINSTANCE hInstance, int width, int height, BYTE planes, BYTE bitsPixel, const BYTE* andBits,
                 const BYTE* xorBits);
HCURSOR CreateCursor(HINSTANCE hInstance, int xHotSpot, int yHotSpot, int width, int height, const void* andPlane,
                     const void* xorPlane);
HICON CreateIconFromResource(PBYTE bits, DWORD size, BOOL icon, DWORD version);
HICON CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL icon, DWORD version, int cx, int cy, UINT flags);
int LookupIconIdFromDirectory(PBYTE dir, BOOL icon);
int LookupIconIdFromDirectoryEx(PBYTE dir, BOOL icon, int cx, int cy, UINT flags);
BOOL GetIconInfo(HICON icon, PICONINFO info);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
#define CopyCursor(c) ((HCURSOR)CopyIcon((HICON)(c)))
HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags);
HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT flags);
HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
#define LoadImage LoadImageA
HBITMAP LoadBitmapA(HINSTANCE hInst, LPCSTR name);
HBITMAP LoadBitmapW(HINSTANCE hInst, LPCWSTR name);
#define LoadBitmap LoadBitmapA
HICON LoadIconA(HINSTANCE hInst, LPCSTR name);
HICON LoadIconW(HINSTANCE hInst, LPCWSTR name);
#define LoadIcon LoadIconA
HCURSOR LoadCursorA(HINSTANCE hInst, LPCSTR name);
HCURSOR LoadCursorW(HINSTANCE hInst, LPCWSTR name);
#define LoadCursor LoadCursorA
HCURSOR LoadCursorFromFileA(LPCSTR file);
HCURSOR LoadCursorFromFileW(LPCWSTR file);
#define LoadCursorFromFile LoadCursorFromFileA
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags);

namespace platform {

struct Surface;

// What an icon or cursor handle stands for. The window manager reads cursors
// through this (or GetIconInfo) to draw and hit-test them.
struct IconData {
  bool icon = true;            // false: a cursor
  int width = 0, height = 0;   // the image size (the mask is twice as high for monochrome icons)
  POINT hotSpot{0, 0};
  std::shared_ptr<Surface> color;  // null for a monochrome icon: its mask holds AND over XOR
  std::shared_ptr<Surface> mask;   // 1 bpp
  bool alpha = false;              // the colour image is 32 bpp with a meaningful alpha
  bool shared = false;             // LR_SHARED / system: DestroyIcon leaves it alone
};

// The data of an icon or cursor handle, or null.
std::shared_ptr<const IconData> FindIcon(HICON icon);
// Registers an icon; the handle lives until DestroyIcon (or forever when shared).
HICON AddIcon(std::shared_ptr<IconData> data);

}  // namespace platform
