// The MDI client's state, shared by its window procedure and the default
// procedures of the frame and the document windows.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/mdi.h"

namespace platform::controls {

struct MdiClient {
  HWND hwnd = nullptr;
  HWND frame = nullptr;
  HMENU windowMenu = nullptr;
  UINT firstId = 0;
  std::vector<HWND> children;  // creation order; ids follow it
  HWND active = nullptr;
  HWND maximized = nullptr;
  std::string frameTitle;
  bool settingTitle = false;
  bool listedSeparator = false;

  HWND Create(const MDICREATESTRUCTA& mcs);
  void Activate(HWND child);
  void Remember(HWND child);
  void Forget(HWND child);
  void RenumberIds();
  void RefreshMenu();
  void SetMaximized(HWND child);
  void UpdateFrameTitle();
  void Arrange(UINT msg, UINT flags);
};

MdiClient* MdiClientOf(HWND client);
MdiClient* MdiClientOfChild(HWND child);

}  // namespace platform::controls
