// System metrics and parameters at 96 dpi in the classic look of the pinned
// system, and its one monitor. Effects (menu animation and fading, cursor
// and drop shadows, keyboard cues) are reported off.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"
#include "platform/user/beep.h"
#include "platform/user/core.h"
#include "platform/user/display_port.h"
#include "platform/user/test_monitors.h"

namespace platform::user {

// The metrics a test monitor list answers (below); false without a list.
bool TestMonitorMetric(int nIndex, int* pValue);

// Goes straight to the built-in body in platform::original, not through the global
// GetSystemMetrics.
int Metric(int index) { return ::platform::original::GetSystemMetrics(index); }

namespace {

// A negative lfHeight asks for the character height rather than the cell height, so the default
// means 12-pixel characters.
void CaptionFont(LOGFONTW* lf, bool bold, int height = -12) {
  memset(lf, 0, sizeof(*lf));
  lf->lfHeight = height;
  lf->lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf->lfCharSet = GB2312_CHARSET;
  lf->lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf->lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf->lfQuality = DEFAULT_QUALITY;
  lf->lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const char16_t* face = u"宋体";
  // Stopping at LF_FACESIZE - 1 leaves the last element as the zero written by memset, so the name
  // is terminated.
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf->lfFaceName[i] = face[i];
}

// LOGFONTW and LOGFONTA have the same layout up to lfFaceName, so that part is copied as bytes and
// only the name is converted to GBK. At most LF_FACESIZE - 1 bytes are copied into a zeroed field,
// which keeps it terminated.
void ToA(const LOGFONTW& w, LOGFONTA* a) {
  memcpy(a, &w, offsetof(LOGFONTW, lfFaceName));
  std::string n = platform::Utf16ToGbk(std::u16string(w.lfFaceName));
  memset(a->lfFaceName, 0, LF_FACESIZE);
  memcpy(a->lfFaceName, n.data(), std::min<size_t>(n.size(), LF_FACESIZE - 1));
}

void FillNcm(NONCLIENTMETRICSW* m) {
  // The memset would wipe the caller's cbSize, so it is saved first and put back.
  UINT size = m->cbSize;
  memset(m, 0, sizeof(*m));
  m->cbSize = size;
  // The caption, menu and small caption heights below are 18, 18 and 15, each one less than the
  // 19, 19 and 16 that GetSystemMetrics gives for SM_CYCAPTION, SM_CYMENU and SM_CYSMCAPTION. A
  // change to one side needs the matching change on the other.
  m->iBorderWidth = 1;
  m->iScrollWidth = 16;
  m->iScrollHeight = 16;
  m->iCaptionWidth = 18;
  m->iCaptionHeight = 18;
  CaptionFont(&m->lfCaptionFont, true);
  m->iSmCaptionWidth = 12;
  m->iSmCaptionHeight = 15;
  CaptionFont(&m->lfSmCaptionFont, false);
  m->iMenuWidth = 18;
  m->iMenuHeight = 18;
  CaptionFont(&m->lfMenuFont, false);
  CaptionFont(&m->lfStatusFont, false);
  CaptionFont(&m->lfMessageFont, false);
}

// 32-bit record sizes: the structure without XP's later padding member.
constexpr UINT kNcmSizeA = 340;
// Ten 4-byte fields plus five LOGFONTW of 92 bytes make 500. The ANSI size is the same ten fields
// plus five LOGFONTA of 60 bytes, 340.
constexpr UINT kNcmSizeW = 500;

// Shared body of both SystemParametersInfo entry points. The ansi flag matters only where the
// answer holds text: the two metrics records, the icon title font and the wallpaper path. A null
// pv fails a query without setting an error, while an unknown action or a wrong record size sets
// ERROR_INVALID_PARAMETER. The last argument is ignored, as nothing is stored or broadcast.
BOOL SpiCore(UINT action, UINT param, PVOID pv, UINT, bool ansi) {
  switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
      if (!pv) return FALSE;
      if (ansi) {
        auto* a = static_cast<NONCLIENTMETRICSA*>(pv);
        // Either record size is accepted, and any other is turned away before a byte of the
        // caller's buffer is written.
        if (a->cbSize != kNcmSizeA && a->cbSize != sizeof(NONCLIENTMETRICSA)) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        // The values come from FillNcm through a wide temporary, so both character sets report the
        // same numbers. The fields are copied one by one because each font needs its name
        // converted, and the caller's cbSize is left as it was.
        NONCLIENTMETRICSW w{};
        w.cbSize = a->cbSize;
        FillNcm(&w);
        a->iBorderWidth = w.iBorderWidth;
        a->iScrollWidth = w.iScrollWidth;
        a->iScrollHeight = w.iScrollHeight;
        a->iCaptionWidth = w.iCaptionWidth;
        a->iCaptionHeight = w.iCaptionHeight;
        ToA(w.lfCaptionFont, &a->lfCaptionFont);
        a->iSmCaptionWidth = w.iSmCaptionWidth;
        a->iSmCaptionHeight = w.iSmCaptionHeight;
        ToA(w.lfSmCaptionFont, &a->lfSmCaptionFont);
        a->iMenuWidth = w.iMenuWidth;
        a->iMenuHeight = w.iMenuHeight;
        ToA(w.lfMenuFont, &a->lfMenuFont);
        ToA(w.lfStatusFont, &a->lfStatusFont);
        ToA(w.lfMessageFont, &a->lfMessageFont);
        return TRUE;
      }
      auto* w = static_cast<NONCLIENTMETRICSW*>(pv);
      if (w->cbSize != kNcmSizeW && w->cbSize != sizeof(NONCLIENTMETRICSW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      FillNcm(w);
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT: {
      if (!pv) return FALSE;
      LOGFONTW lf;
      CaptionFont(&lf, false);
      if (ansi)
        ToA(lf, static_cast<LOGFONTA*>(pv));
      else
        *static_cast<LOGFONTW*>(pv) = lf;
      return TRUE;
    }
    case SPI_GETICONMETRICS: {
      if (!pv) return FALSE;
      LOGFONTW lf;
      CaptionFont(&lf, false);
      if (ansi) {
        auto* m = static_cast<ICONMETRICSA*>(pv);
        m->iHorzSpacing = 75;
        m->iVertSpacing = 75;
        m->iTitleWrap = 1;
        ToA(lf, &m->lfFont);
      } else {
        auto* m = static_cast<ICONMETRICSW*>(pv);
        m->iHorzSpacing = 75;
        m->iVertSpacing = 75;
        m->iTitleWrap = 1;
        m->lfFont = lf;
      }
      return TRUE;
    }
    case SPI_GETWORKAREA:
      if (!pv) return FALSE;
      *static_cast<RECT*>(pv) = WorkAreaRect();
      return TRUE;
    // Accepted but not stored: later SPI_GETWORKAREA queries still answer from WorkAreaRect.
    case SPI_SETWORKAREA:
      return TRUE;
    case SPI_GETMINIMIZEDMETRICS: {
      if (!pv) return FALSE;
      auto* m = static_cast<MINIMIZEDMETRICS*>(pv);
      m->iWidth = 160;
      m->iHorzGap = 0;
      m->iVertGap = 0;
      m->iArrange = 8;  // ARW_HIDE: minimised windows go off the screen
      return TRUE;
    }
    case SPI_GETANIMATION: {
      if (!pv) return FALSE;
      // Only iMinAnimate is written; cbSize stays the caller's and is not checked.
      static_cast<ANIMATIONINFO*>(pv)->iMinAnimate = 0;
      return TRUE;
    }
    case SPI_GETHIGHCONTRAST: {
      if (!pv) return FALSE;
      // The ANSI record serves both character sets, since the only text member is a pointer and it
      // is set to null.
      auto* h = static_cast<HIGHCONTRASTA*>(pv);
      h->dwFlags = 0;
      h->lpszDefaultScheme = nullptr;
      return TRUE;
    }
    // Yes/no settings, all off on the pinned system.
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETKEYBOARDCUES:
    case SPI_GETHOTTRACKING:
    case SPI_GETMENUFADE:
    case SPI_GETSELECTIONFADE:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETTOOLTIPFADE:
    case SPI_GETCURSORSHADOW:
    case SPI_GETDROPSHADOW:
    case SPI_GETFLATMENU:
    case SPI_GETMOUSESONAR:
    case SPI_GETMOUSECLICKLOCK:
    case SPI_GETMOUSEVANISH:
    case SPI_GETACTIVEWINDOWTRACKING:
    case SPI_GETACTIVEWNDTRKZORDER:
    case SPI_GETSCREENREADER:
    case SPI_GETSHOWSOUNDS:
    case SPI_GETKEYBOARDPREF:
    case SPI_GETSCREENSAVEACTIVE:
    case SPI_GETSCREENSAVERRUNNING:
    case SPI_GETLOWPOWERACTIVE:
    case SPI_GETPOWEROFFACTIVE:
    case SPI_GETSNAPTODEFBUTTON:
    case SPI_GETMENUDROPALIGNMENT:
    case SPI_GETBLOCKSENDINPUTRESETS:
      if (!pv) return FALSE;
      *static_cast<BOOL*>(pv) = FALSE;
      return TRUE;
    // These settings answer TRUE, except SPI_GETUIEFFECTS, which shares the case but answers FALSE
    // to agree with the individual effects reported off above.
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFONTSMOOTHING:
    case SPI_GETUIEFFECTS:
    case SPI_GETICONTITLEWRAP:
    case SPI_GETBEEP:
    case SPI_GETSHOWIMEUI:
    case SPI_GETFASTTASKSWITCH:
      if (!pv) return FALSE;
      *static_cast<BOOL*>(pv) = action == SPI_GETUIEFFECTS ? FALSE : TRUE;
      return TRUE;
    case SPI_GETFONTSMOOTHINGTYPE:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 1;  // standard smoothing
      return TRUE;
    case SPI_GETFONTSMOOTHINGCONTRAST:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 1400;
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 3;
      return TRUE;
    case SPI_GETMENUSHOWDELAY:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 400;
      return TRUE;
    case SPI_GETMOUSEHOVERTIME:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 400;
      return TRUE;
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 4;
      return TRUE;
    case SPI_GETCARETWIDTH:
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT:
    case SPI_GETBORDER:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 1;
      return TRUE;
    case SPI_GETKEYBOARDSPEED:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 31;
      return TRUE;
    case SPI_GETKEYBOARDDELAY:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 1;
      return TRUE;
    case SPI_GETMOUSESPEED:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 10;
      return TRUE;
    // The caller's buffer must hold three ints: the two mouse thresholds, 6 and 10, then the
    // acceleration, 1.
    case SPI_GETMOUSE: {
      if (!pv) return FALSE;
      int* v = static_cast<int*>(pv);
      v[0] = 6;
      v[1] = 10;
      v[2] = 1;
      return TRUE;
    }
    case SPI_GETFOREGROUNDLOCKTIMEOUT:
      if (!pv) return FALSE;
      *static_cast<DWORD*>(pv) = 200000;
      return TRUE;
    case SPI_GETFOREGROUNDFLASHCOUNT:
      if (!pv) return FALSE;
      *static_cast<DWORD*>(pv) = 3;
      return TRUE;
    // Only SPI_GETMOUSECLICKLOCKTIME gives a time here, 1200 milliseconds; the other three answer
    // 0.
    case SPI_GETACTIVEWNDTRKTIMEOUT:
    case SPI_GETMOUSECLICKLOCKTIME:
    case SPI_GETSCREENSAVETIMEOUT:
    case SPI_GETMOUSETRAILS:
      if (!pv) return FALSE;
      *static_cast<DWORD*>(pv) = action == SPI_GETMOUSECLICKLOCKTIME ? 1200 : 0;
      return TRUE;
    // These actions read when pv is given and set when it is null. The set form succeeds but
    // ignores param, so the spacing stays 75, the same value as SM_CXICONSPACING and
    // SM_CYICONSPACING.
    case SPI_ICONHORIZONTALSPACING:
    case SPI_ICONVERTICALSPACING:
      if (pv) *static_cast<int*>(pv) = 75;
      return TRUE;
    case SPI_GETDEFAULTINPUTLANG:
      if (!pv) return FALSE;
      *static_cast<HKL*>(pv) = reinterpret_cast<HKL>(static_cast<ULONG_PTR>(0x08040804));
      return TRUE;
    case SPI_GETDESKWALLPAPER:
      // param is the buffer's length in characters, so zero means there is no room even for the
      // terminator. The path reported is the empty string, which needs just that one character.
      if (!pv || !param) return FALSE;
      if (ansi)
        static_cast<char*>(pv)[0] = 0;
      else
        static_cast<WCHAR*>(pv)[0] = 0;
      return TRUE;
    case SPI_SETANIMATION:
    case SPI_SETKEYBOARDCUES:
    case SPI_SETNONCLIENTMETRICS:
    case SPI_SETDOUBLECLICKTIME:
    case SPI_SETBEEP:
    case SPI_SETDESKWALLPAPER:
    case SPI_SETDOUBLECLKWIDTH:
    case SPI_SETDOUBLECLKHEIGHT:
      // Settings of the whole desktop are not the program's to change.
      return TRUE;
  }
  // Reached only by actions without a case above, as every case returns.
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace
}  // namespace platform::user

namespace platform::original {

// Answers are fixed numbers except those derived from the screen size, the work area or a test
// monitor list. SpiCore and FillNcm repeat several of the same sizes as their own literals, so the
// two must be kept in step by hand.
int GetSystemMetrics(int i) {
  using namespace platform;
using namespace platform::user;
  SIZE s = platform::display::ScreenSize();
  RECT work = WorkAreaRect();
  int nTestMetric = 0;
  // The test list goes first, because the switch below would answer the monitor count and virtual
  // screen for a single monitor. Indexes the list doesn't cover fall through, so SM_CXSCREEN and
  // SM_CYSCREEN still come from the display.
  if (TestMonitorMetric(i, &nTestMetric)) return nTestMetric;
  switch (i) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
      return s.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return s.cy;
    // With one monitor the virtual screen is the screen itself, so its origin is 0,0 and its size
    // is shared with the cases above.
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
      return 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 16;
    case SM_CYCAPTION:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
      return 19;
    case SM_CXFULLSCREEN:
      return work.right - work.left;
    case SM_CYFULLSCREEN:
      // The client height of a full-screen window is the work area less the 19-pixel caption of
      // SM_CYCAPTION: a work area 740 high gives 721.
      return work.bottom - work.top - 19;
    case SM_CYKANJIWINDOW:
      return 0;
    case SM_MOUSEPRESENT:
      return 1;
    case SM_DEBUG:
    case SM_SWAPBUTTON:
    case SM_PENWINDOWS:
    case SM_SECURE:
    case SM_SLOWMACHINE:
    case SM_MIDEASTENABLED:
    case SM_NETWORK:
    case SM_CLEANBOOT:
    case SM_SHOWSOUNDS:
    case SM_REMOTESESSION:
    case SM_SHUTTINGDOWN:
    case SM_REMOTECONTROL:
    case SM_TABLETPC:
    case SM_MEDIACENTER:
    case SM_STARTER:
    case SM_SERVERR2:
    case SM_MENUDROPALIGNMENT:
      // SM_NETWORK shares the case but answers 3; the rest are 0.
      return i == SM_NETWORK ? 3 : 0;
    case SM_CXMIN:
      return 112;
    case SM_CYMIN:
      return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 18;
    case SM_CXMINTRACK:
      return 112;
    // 27 equals the 19-pixel caption plus a 4-pixel frame above and below.
    case SM_CYMINTRACK:
      return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return 75;
    case SM_DBCSENABLED:
    case SM_IMMENABLED:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
    case SM_SAMEDISPLAYFORMAT:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXMINSPACING:
      return 160;
    case SM_CYMINSPACING:
      return 24;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYSMCAPTION:
      return 16;
    case SM_CXSMSIZE:
      return 12;
    case SM_CYSMSIZE:
      return 15;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
      return 18;
    // Same value as iArrange in SPI_GETMINIMIZEDMETRICS, so both ways of asking agree that
    // minimized windows are hidden.
    case SM_ARRANGE:
      return 8;
    case SM_CXMINIMIZED:
      return 160;
    case SM_CYMINIMIZED:
      return 24;
    case SM_CXMAXTRACK:
      return s.cx + 12;
    case SM_CYMAXTRACK:
      return s.cy + 12;
    // A maximized window extends past the work area by its 4-pixel frame on each side, hence 8
    // more: a work area 1024 wide gives 1032.
    case SM_CXMAXIMIZED:
      return work.right - work.left + 8;
    case SM_CYMAXIMIZED:
      return work.bottom - work.top + 8;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
      return 1;
  }
  // An unknown index gives 0 and sets no error, so callers can't tell it from a metric that really
  // is 0.
  return 0;
}

BOOL SystemParametersInfoA(UINT action, UINT param, PVOID pv, UINT winIni) {
  return platform::user::SpiCore(action, param, pv, winIni, true);
}

BOOL SystemParametersInfoW(UINT action, UINT param, PVOID pv, UINT winIni) {
  return platform::user::SpiCore(action, param, pv, winIni, false);
}

}  // namespace platform::original

PLATFORM_REPLACEABLE("user32.dll", int, GetSystemMetrics, (int index), (index))
PLATFORM_REPLACEABLE("user32.dll", BOOL, SystemParametersInfoA, (UINT action, UINT param, PVOID pv, UINT winIni),
                     (action, param, pv, winIni))
PLATFORM_REPLACEABLE("user32.dll", BOOL, SystemParametersInfoW, (UINT action, UINT param, PVOID pv, UINT winIni),
                     (action, param, pv, winIni))

LONG GetDialogBaseUnits() {
  // The system font of the pinned Chinese system: 6 by 12 pixels per
  // average character at 96 dpi.
  return MAKELONG(6, 12);
}

namespace {
// A made-up value that is only handed out and compared, never dereferenced.
const HMONITOR kMonitor = reinterpret_cast<HMONITOR>(static_cast<ULONG_PTR>(0x00010001));

// The single monitor is both the primary and the nearest, so only MONITOR_DEFAULTTONULL can lead
// to null, and only when the rectangle misses the screen.
HMONITOR Pick(const RECT& r, DWORD flags) {
  SIZE s = platform::display::ScreenSize();
  RECT screen{0, 0, s.cx, s.cy}, tmp;
  if (IntersectRect(&tmp, &r, &screen) || flags != MONITOR_DEFAULTTONULL) return kMonitor;
  return nullptr;
}

// ---- The test monitors: handle i + 1 stands for entry i.
std::mutex g_testMonitorsLock;
// Empty means the one built-in monitor is in use. Entry 0 is the primary. Guarded by
// g_testMonitorsLock.
std::vector<platform::user::TestMonitor> g_testMonitors;

// The added 1 keeps entry 0 from becoming a null handle, which callers read as no monitor.
HMONITOR TestHandle(size_t nIndex) { return reinterpret_cast<HMONITOR>(static_cast<ULONG_PTR>(nIndex + 1)); }

// Copies the list so that no lock is held while a caller's callback runs.
std::vector<platform::user::TestMonitor> TestMonitors() {
  std::lock_guard<std::mutex> lock(g_testMonitorsLock);
  return g_testMonitors;
}

// The horizontal gap plus the vertical gap, not the straight-line distance; a direction in which
// the two overlap adds 0. A rectangle ending at x 20 and a target starting at x 100 are 80 apart,
// and a further gap of 10 downwards makes 90.
LONG DistanceTo(const RECT& r, const RECT& target) {
  LONG dx = std::max<LONG>({0, target.left - r.right, r.left - target.right});
  LONG dy = std::max<LONG>({0, target.top - r.bottom, r.top - target.bottom});
  return dx + dy;
}

// The monitor a rectangle meets most; else by the flags (none, the primary,
// or the nearest).
HMONITOR PickTest(const std::vector<platform::user::TestMonitor>& monitors, const RECT& r, DWORD flags) {
  long long nBestArea = 0;
  // An index one past the end stands for no overlap found.
  size_t nBest = monitors.size();
  for (size_t i = 0; i < monitors.size(); ++i) {
    RECT tmp;
    RECT probe = r;
    // A point or an empty rectangle counts by its top-left corner.
    if (probe.right <= probe.left) probe.right = probe.left + 1;
    if (probe.bottom <= probe.top) probe.bottom = probe.top + 1;
    if (!IntersectRect(&tmp, &probe, &monitors[i].rcMonitor)) continue;
    // Widened before multiplying, so the area of very large rectangles doesn't overflow a 32-bit
    // LONG.
    long long nArea = static_cast<long long>(tmp.right - tmp.left) * (tmp.bottom - tmp.top);
    // The strict comparison leaves a tie with the earlier entry, so a window split evenly between
    // entries 0 and 1 belongs to entry 0.
    if (nArea > nBestArea) {
      nBestArea = nArea;
      nBest = i;
    }
  }
  if (nBest < monitors.size()) return TestHandle(nBest);
  if (flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return TestHandle(0);
  // Starts from entry 0, so the list must not be empty; the callers check that before calling.
  // Equal distances again go to the earlier entry.
  size_t nNearest = 0;
  for (size_t i = 1; i < monitors.size(); ++i)
    if (DistanceTo(r, monitors[i].rcMonitor) < DistanceTo(r, monitors[nNearest].rcMonitor)) nNearest = i;
  return TestHandle(nNearest);
}

// Handles are checked against the list as it is now, so one from an earlier, longer list fails
// here. On failure the outputs are left untouched.
bool TestMonitorOf(HMONITOR m, platform::user::TestMonitor* pMonitor, bool* pPrimary) {
  std::vector<platform::user::TestMonitor> monitors = TestMonitors();
  ULONG_PTR nHandle = reinterpret_cast<ULONG_PTR>(m);
  if (nHandle == 0 || nHandle > monitors.size()) return false;
  *pMonitor = monitors[nHandle - 1];
  *pPrimary = nHandle == 1;
  return true;
}

// The record is treated as the extended form, so callers must first check that cbSize covers
// szDevice. Number 2 gives the name \\.\DISPLAY2.
void FillDeviceName(LPMONITORINFO info, int nNumber, bool bWide) {
  char szName[32];
  snprintf(szName, sizeof(szName), "\\\\.\\DISPLAY%d", nNumber);
  if (bWide) {
    auto* ex = reinterpret_cast<MONITORINFOEXW*>(info);
    int i = 0;
    // The name is plain ASCII, so widening each char is a full conversion. The bound leaves room
    // for the terminator.
    for (; szName[i] && i < CCHDEVICENAME - 1; ++i) ex->szDevice[i] = static_cast<WCHAR>(szName[i]);
    ex->szDevice[i] = 0;
  } else {
    auto* ex = reinterpret_cast<MONITORINFOEXA*>(info);
    snprintf(ex->szDevice, sizeof(ex->szDevice), "%s", szName);
  }
}
}  // namespace

namespace platform::user {

// Replaces the whole list; an empty one brings back the built-in monitor. Handles are just
// positions, so one given out earlier now means whatever entry has that position in the new list.
void SetTestMonitors(const std::vector<TestMonitor>& monitors) {
  std::lock_guard<std::mutex> lock(g_testMonitorsLock);
  g_testMonitors = monitors;
}

bool HasTestMonitors() {
  std::lock_guard<std::mutex> lock(g_testMonitorsLock);
  return !g_testMonitors.empty();
}

// Covers only the monitor count and the virtual screen, returning false for anything else without
// touching pValue.
bool TestMonitorMetric(int nIndex, int* pValue) {
  std::vector<TestMonitor> monitors = TestMonitors();
  if (monitors.empty()) return false;
  RECT rcVirtual = monitors[0].rcMonitor;
  // The union of all monitors may start at negative coordinates: one spanning x 0 to 1024 and
  // another spanning -800 to 0 give left -800 and width 1824.
  for (const TestMonitor& m : monitors) UnionRect(&rcVirtual, &rcVirtual, &m.rcMonitor);
  switch (nIndex) {
    case SM_CMONITORS:
      *pValue = static_cast<int>(monitors.size());
      return true;
    case SM_XVIRTUALSCREEN:
      *pValue = rcVirtual.left;
      return true;
    case SM_YVIRTUALSCREEN:
      *pValue = rcVirtual.top;
      return true;
    case SM_CXVIRTUALSCREEN:
      *pValue = rcVirtual.right - rcVirtual.left;
      return true;
    case SM_CYVIRTUALSCREEN:
      *pValue = rcVirtual.bottom - rcVirtual.top;
      return true;
    default:
      return false;
  }
}

}  // namespace platform::user

HMONITOR MonitorFromPoint(POINT pt, DWORD flags) {
  std::vector<platform::user::TestMonitor> monitors = TestMonitors();
  // The point becomes a one-pixel rectangle, because IntersectRect finds no overlap for an empty
  // one. Right and bottom edges are exclusive, so x 1024 lies off a monitor spanning 0 to 1024.
  if (!monitors.empty()) return PickTest(monitors, RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, flags);
  return Pick(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, flags);
}
HMONITOR MonitorFromRect(LPCRECT rc, DWORD flags) {
  // A null rectangle gives null whatever the flags say.
  if (!rc) return nullptr;
  std::vector<platform::user::TestMonitor> monitors = TestMonitors();
  if (!monitors.empty()) return PickTest(monitors, *rc, flags);
  return Pick(*rc, flags);
}
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  // Taken once, so the checks and the choice below work on the same list even if another thread
  // replaces it meanwhile.
  std::vector<platform::user::TestMonitor> monitors = TestMonitors();
  RECT r;
  // A window whose rectangle can't be read has no position to compare, so the flags alone decide,
  // and nearest is treated as primary.
  if (!GetWindowRect(hwnd, &r)) {
    if (flags == MONITOR_DEFAULTTONULL) return nullptr;
    return monitors.empty() ? kMonitor : TestHandle(0);
  }
  // A minimized window still belongs to a monitor it overlaps. If it overlaps none it gets the
  // primary, even when the caller asked for null.
  if (!monitors.empty()) return PickTest(monitors, r, IsIconic(hwnd) ? MONITOR_DEFAULTTOPRIMARY : flags);
  if (IsIconic(hwnd)) return kMonitor;
  return Pick(r, flags);
}

BOOL GetMonitorInfoW(HMONITOR m, LPMONITORINFO info) {
  if (!info) return FALSE;
  if (platform::user::HasTestMonitors()) {
    platform::user::TestMonitor monitor;
    bool bPrimary = false;
    // The list is read again here, separately from the test above. If it was emptied in between,
    // the handle matches nothing and the call fails instead of indexing a missing entry.
    if (!TestMonitorOf(m, &monitor, &bPrimary)) return FALSE;
    info->rcMonitor = monitor.rcMonitor;
    info->rcWork = monitor.rcWork;
    info->dwFlags = bPrimary ? MONITORINFOF_PRIMARY : 0;
    // cbSize tells the plain record from the extended one, and szDevice is written only when the
    // caller's record has room for it. The display number is the handle value, so entry 0 is
    // number 1.
    if (info->cbSize >= sizeof(MONITORINFOEXW))
      FillDeviceName(info, static_cast<int>(reinterpret_cast<ULONG_PTR>(m)), true);
    return TRUE;
  }
  // With no test list the fixed handle is the only valid one.
  if (m != kMonitor) return FALSE;
  SIZE s = platform::display::ScreenSize();
  info->rcMonitor = RECT{0, 0, s.cx, s.cy};
  info->rcWork = platform::user::WorkAreaRect();
  info->dwFlags = MONITORINFOF_PRIMARY;
  if (info->cbSize >= sizeof(MONITORINFOEXW)) FillDeviceName(info, 1, true);
  return TRUE;
}

BOOL GetMonitorInfoA(HMONITOR m, LPMONITORINFO info) {
  if (!info) return FALSE;
  DWORD size = info->cbSize;
  // Posing as the plain record makes the wide version fill the common fields and stop before the
  // name, whose layout differs in ANSI. The caller's size is put back before any return.
  info->cbSize = sizeof(MONITORINFO);
  BOOL bResult = GetMonitorInfoW(m, info);
  info->cbSize = size;
  if (!bResult) return FALSE;
  if (size >= sizeof(MONITORINFOEXA)) {
    // The number matches the one GetMonitorInfoW uses: the handle value for a test monitor, 1 for
    // the built-in one.
    int nNumber = platform::user::HasTestMonitors() ? static_cast<int>(reinterpret_cast<ULONG_PTR>(m)) : 1;
    FillDeviceName(info, nNumber, false);
  }
  return TRUE;
}

// The device context is ignored, and the callback always receives a null one.
BOOL EnumDisplayMonitors(HDC, LPCRECT clip, MONITORENUMPROC proc, LPARAM data) {
  if (!proc) return FALSE;
  // The loop runs on a copy with no lock held, so the callback may itself call the monitor
  // functions or replace the list.
  std::vector<platform::user::TestMonitor> monitors = TestMonitors();
  if (!monitors.empty()) {
    for (size_t i = 0; i < monitors.size(); ++i) {
      RECT r = monitors[i].rcMonitor;
      // The callback gets the part of the monitor inside clip, not the whole monitor, and monitors
      // outside it are skipped.
      if (clip && !IntersectRect(&r, &r, clip)) continue;
      if (!proc(TestHandle(i), nullptr, &r, data)) break;
    }
    return TRUE;
  }
  SIZE s = platform::display::ScreenSize();
  RECT r{0, 0, s.cx, s.cy};
  if (clip && !IntersectRect(&r, &r, clip)) return TRUE;
  proc(kMonitor, nullptr, &r, data);
  return TRUE;
}

namespace {
std::atomic<int> beeps{0};
std::atomic<UINT> lastBeep{0};
}  // namespace

namespace platform {
int MessageBeepCount() { return beeps.load(); }
UINT LastMessageBeepType() { return lastBeep.load(); }
}  // namespace platform

// Plays nothing here, just records the call for MessageBeepCount and LastMessageBeepType.
BOOL MessageBeep(UINT type) {
  // The type is stored before the count goes up, so a reader that sees the new count also sees
  // this type or a later one.
  lastBeep.store(type);
  beeps.fetch_add(1);
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "GetSystemMetrics", &GetSystemMetrics);
PLATFORM_EXPORT("USER32.dll", "SystemParametersInfoA", &SystemParametersInfoA);
PLATFORM_EXPORT("USER32.dll", "SystemParametersInfoW", &SystemParametersInfoW);
PLATFORM_EXPORT("USER32.dll", "GetDialogBaseUnits", &GetDialogBaseUnits);
PLATFORM_EXPORT("USER32.dll", "MonitorFromPoint", &MonitorFromPoint);
PLATFORM_EXPORT("USER32.dll", "MonitorFromRect", &MonitorFromRect);
PLATFORM_EXPORT("USER32.dll", "MonitorFromWindow", &MonitorFromWindow);
PLATFORM_EXPORT("USER32.dll", "GetMonitorInfoA", &GetMonitorInfoA);
PLATFORM_EXPORT("USER32.dll", "GetMonitorInfoW", &GetMonitorInfoW);
PLATFORM_EXPORT("USER32.dll", "EnumDisplayMonitors", &EnumDisplayMonitors);
PLATFORM_EXPORT("USER32.dll", "MessageBeep", &MessageBeep);
