/*
 * Each function registers its string on its first call and keeps the number in a function-local
 * static. The system gives the same number to every module that registers the same string, so the
 * strings themselves must stay unchanged.
 */
#include "toolkit/foundation/registered_messages.h"

#include "platform/user/user.h"

UINT KTGetSkinUpdateStateMessage() {
  static const UINT nMessage = RegisterWindowMessageA("WM_SKINFRAMEWORK_UPDATESTATE");
  return nMessage;
}

UINT KTGetSkinQueryStateMessage() {
  static const UINT nMessage = RegisterWindowMessageA("WM_SKINFRAMEWORK_QUERYSTATE");
  return nMessage;
}

UINT KTGetSinkRemovedMessage() {
  static const UINT nMessage = RegisterWindowMessageA("WM_HOOKMANAGER_SINKREMOVED");
  return nMessage;
}

UINT KTGetNotifySinkMessage() {
  static const UINT nMessage = RegisterWindowMessageA("KTNotificationSinkMTOnEvent");
  return nMessage;
}

WORD KTGetToolBarImageFormat() {
  // Registered clipboard formats lie between 0xC000 and 0xFFFF, so the cast to WORD loses nothing.
  static const WORD nFormat = static_cast<WORD>(RegisterClipboardFormatA("Brisel ToolBar Image"));
  return nFormat;
}

WORD KTGetAlphaBitmapFormat() {
  static const WORD nFormat = static_cast<WORD>(RegisterClipboardFormatA("Alpha Bitmap Image"));
  return nFormat;
}
