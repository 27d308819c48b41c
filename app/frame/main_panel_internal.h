// The main panel's numbers, shared by its files:
//   main_panel.cpp           life, pages and tabs, check boxes, balance
//   main_panel_paint.cpp     layout of tabs and pages, the status texts
//   main_panel_tray.cpp      the tray icon, its double click and its menu
//   main_panel_card_poll.cpp the card reader's poll
#pragma once

#include "platform/base/wintypes.h"
#include "platform/user/notifyicon.h"
#include "platform/user/userdefs.h"

namespace main_panel {

// ---- tray (main_panel_tray.cpp) ----
// The tray icon, its identifier and the callback message it sends the panel.
constexpr UINT kAppIconId = 128;
constexpr UINT kTrayIconId = 128;
constexpr UINT kTrayCallback = WM_USER + 10;
// The record's size, read by the notification area as its version marker.
constexpr DWORD kTrayRecordSize = 508;
constexpr UINT kTrayFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

// ---- card poll (main_panel_card_poll.cpp) ----
constexpr UINT_PTR kCardTimerId = 1;
constexpr UINT kCardTimerMs = 50;
// The command no control of the panel sends; it is swallowed.
constexpr UINT kUnusedCommand = 1120;

// ---- layout (main_panel_paint.cpp) ----
// The tab strip starts below the banner; the pages below the tabs' captions.
constexpr int kTabsTop = 70;
constexpr int kTabsExtraWidth = 5;
constexpr int kPagesTop = 95;
// The user name shows at most this many bytes before "..".
constexpr int kUserNameShownBytes = 8;

// ---- banner (main_panel.cpp) ----
constexpr int kBannerMovieWidth = 371;
constexpr int kBannerMovieHeight = 69;
constexpr int kProgramFolderBytes = 500;
// The movie below the program's folder and its query parameter.
inline constexpr const char* kBannerMovieFile = "\\help\\top.swf";
inline constexpr const char* kBannerMovieQuery = "?g=";
inline constexpr const char* kBannerMovieVendor = "Lumora";
// The product title of the tray tip.
inline constexpr const char* kTrayProductTitle = "Lumora-Velvetline";

// ---- balance ----
// The count the SMS queue window reports for a gateway account not activated.
constexpr int kSmsBalanceNotActivated = -900;

}  // namespace main_panel
