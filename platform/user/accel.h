// Keyboard accelerator tables (user32): loading from resources, creating and
// copying them, and TranslateAccelerator, which turns a key message into the
// command of its table entry.
#pragma once

#include "platform/user/user.h"

#define FVIRTKEY TRUE
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
typedef ACCEL* LPACCEL;

HACCEL LoadAcceleratorsA(HINSTANCE inst, LPCSTR name);
HACCEL LoadAcceleratorsW(HINSTANCE inst, LPCWSTR name);
HACCEL CreateAcceleratorTableA(LPACCEL entries, int count);
HACCEL CreateAcceleratorTableW(LPACCEL entries, int count);
// With a null destination, returns the number of entries.
int CopyAcceleratorTableA(HACCEL table, LPACCEL dest, int count);
int CopyAcceleratorTableW(HACCEL table, LPACCEL dest, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg);
int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg);

#define LoadAccelerators LoadAcceleratorsA
#define CreateAcceleratorTable CreateAcceleratorTableA
#define CopyAcceleratorTable CopyAcceleratorTableA
#define TranslateAccelerator TranslateAcceleratorA
