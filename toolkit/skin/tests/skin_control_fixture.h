// What the tests of the control skin objects share: a package whose control
// parts are images of one colour per part and state (a pixel tells which
// part was drawn in which state), a parent window class whose background
// answers a test chooses, controls in the fixed-metric face "TamsTest",
// and printing a control into a canvas.
#pragma once

#include <string>
#include <vector>

#include "platform/comctl/commctrl.h"
#include "platform/controls/button.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "toolkit/skin/tests/skin_window_fixture.h"

namespace skintest {

// Tags of the skin classes in the colours of their parts.
enum ControlTag { kTagButton = 101, kTagScrollBar = 102, kTagSpin = 103, kTagTrackBar = 104, kTagProgress = 105, kTagHeader = 106, kTagTab = 107, kTagComboBox = 108, kTagToolbar = 109 };

// The colour of part `part` in state `state` of the class tagged `tag`.
constexpr COLORREF PartColor(int tag, int part, int state) {
  return RGB(tag, part * 12 + 1, state * 12 + 1);
}

// One image section: `frames` vertical frames of 8 x 8.
inline std::string StripSection(const std::string& section, const std::string& file, int frames) {
  return "[" + section + "]\nBgType = ImageFile\nImageFile = " + file + "\nImageCount = " + std::to_string(frames) +
         "\nImageLayout = Vertical\n";
}

struct StripPart {
  const char* section;  // "Button.PushButton"
  const char* file;     // "PushButton.png"
  int tag, part, frames;
};

inline const std::vector<StripPart>& ControlParts() {
  static const std::vector<StripPart> parts = {
      {"Button.PushButton", "PushButton.png", kTagButton, 1, 5},
      {"Button.RadioButton", "RadioButton.png", kTagButton, 2, 8},
      {"Button.CheckBox", "CheckBox.png", kTagButton, 3, 12},
      {"Button.GroupBox", "GroupBox.png", kTagButton, 4, 2},
      {"ScrollBar.ArrowBtn", "ArrowBtn.png", kTagScrollBar, 1, 16},
      {"ScrollBar.ThumbBtnHorz", "ThumbBtnHorz.png", kTagScrollBar, 2, 4},
      {"ScrollBar.ThumbBtnVert", "ThumbBtnVert.png", kTagScrollBar, 3, 4},
      {"ScrollBar.LowerTrackHorz", "LowerTrackHorz.png", kTagScrollBar, 4, 4},
      {"ScrollBar.UpperTrackHorz", "UpperTrackHorz.png", kTagScrollBar, 5, 4},
      {"ScrollBar.LowerTrackVert", "LowerTrackVert.png", kTagScrollBar, 6, 4},
      {"ScrollBar.UpperTrackVert", "UpperTrackVert.png", kTagScrollBar, 7, 4},
      {"ScrollBar.SizeBox", "SizeBox.png", kTagScrollBar, 10, 2},
      {"Spin.Up", "SpinUp.png", kTagSpin, 1, 4},
      {"Spin.Down", "SpinDown.png", kTagSpin, 2, 4},
      {"Spin.UpHorz", "SpinUpHorz.png", kTagSpin, 3, 4},
      {"Spin.DownHorz", "SpinDownHorz.png", kTagSpin, 4, 4},
      {"TrackBar.Track", "Track.png", kTagTrackBar, 1, 1},
      {"TrackBar.TrackVert", "TrackVert.png", kTagTrackBar, 2, 1},
      {"TrackBar.Thumb", "Thumb.png", kTagTrackBar, 3, 5},
      {"TrackBar.ThumbBottom", "ThumbBottom.png", kTagTrackBar, 4, 5},
      {"TrackBar.ThumbTop", "ThumbTop.png", kTagTrackBar, 5, 5},
      {"TrackBar.ThumbVert", "ThumbVert.png", kTagTrackBar, 6, 5},
      {"TrackBar.ThumbLeft", "ThumbLeft.png", kTagTrackBar, 7, 5},
      {"TrackBar.ThumbRight", "ThumbRight.png", kTagTrackBar, 8, 5},
      {"Progress.Bar", "Bar.png", kTagProgress, 1, 1},
      {"Progress.BarVert", "BarVert.png", kTagProgress, 2, 1},
      {"Progress.Chunk", "Chunk.png", kTagProgress, 3, 1},
      {"Progress.ChunkVert", "ChunkVert.png", kTagProgress, 4, 1},
      {"Header", "Header.png", kTagHeader, 0, 1},
      {"Header.HeaderItem", "HeaderItem.png", kTagHeader, 1, 3},
      {"Tab.TopTabItem", "TopTabItem.png", kTagTab, 5, 3},
      {"Tab.TopTabItemLeftEdge", "TopTabItemLeftEdge.png", kTagTab, 6, 3},
      {"Tab.TopTabItemRightEdge", "TopTabItemRightEdge.png", kTagTab, 7, 3},
      {"Tab.Pane", "Pane.png", kTagTab, 9, 1},
      {"Tab.Body", "Body.png", kTagTab, 10, 1},
      {"ComboBox.DropDownButton", "DropDownButton.png", kTagComboBox, 1, 4},
      {"Toolbar.Button", "ToolbarButton.png", kTagToolbar, 1, 6},
      {"Toolbar.SplitButton", "SplitButton.png", kTagToolbar, 3, 6},
      {"Toolbar.SplitButtonDropDown", "SplitButtonDropDown.png", kTagToolbar, 4, 6},
      {"Toolbar.Separator", "Separator.png", kTagToolbar, 5, 1},
  };
  return parts;
}

inline std::string ControlScheme(const std::string& extra = "") {
  std::string ini = WindowScheme();
  for (const StripPart& p : ControlParts()) ini += StripSection(p.section, p.file, p.frames);
  ini += "[Button.CheckBox(CheckedHot)]\nTextColor = 1 2 250\n";
  ini += "[ComboBox]\nBgType = BorderFill\nBorderColor = 9 8 7\n";
  ini += "[TrackBar.Tics]\nColor = 104 0 9\n";
  ini += "[Progress]\nProgressChunkSize = 6\nProgressSpaceSize = 2\n";
  ini += "[Progress.Bar]\nContentMargins = 2, 2, 2, 2\n";
  return ini + extra;
}

inline std::vector<std::pair<std::u16string, Rgba>> ControlImages() {
  auto images = WindowImages();
  for (const StripPart& p : ControlParts()) {
    std::u16string name;
    for (const char* c = p.file; *c; ++c) name += (char16_t)(*c == '.' ? '_' : *c);
    const int tag = p.tag, part = p.part;
    images.emplace_back(name, StateStrip(p.frames, 8, 8, [&](int state) { return Opaque(PartColor(tag, part, state)); }));
  }
  return images;
}

// Sets the common-controls version and the platform flag the manager found
// at start-up, for the branches of older systems.
struct ManagerSystem : CKTSkinManager {
  static void Set(CKTSkinManager* manager, DWORD comCtlVersion, bool windows9x) {
    DWORD CKTSkinManager::*version = &ManagerSystem::m_dwCommonControlsVersion;
    bool CKTSkinManager::*platform9x = &ManagerSystem::m_bWindows9x;
    manager->*version = comCtlVersion;
    manager->*platform9x = windows9x;
  }
};

// The parent's answer to WM_CTLCOLORBTN and WM_CTLCOLORSTATIC: null leaves
// the message to the default procedure.
inline HBRUSH& ParentBrush() {
  static HBRUSH brush = nullptr;
  return brush;
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if ((msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORSTATIC) && ParentBrush())
    return reinterpret_cast<LRESULT>(ParentBrush());
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ControlSkinTest : public LoadedSkinTest {
 protected:
  void SetUp() override {
    LoadedSkinTest::SetUp();
    package_ = WriteModule("Controls.twstyles", ControlScheme(ExtraScheme()), ControlImages());
    SYSTEMTIME st{2024, 5, 0, 20, 9, 0, 0, 0};
    platform::FakeClock::Enable(st);
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = &ParentProc;
      wc.lpszClassName = "SkinControlParent";
      RegisterClassA(&wc);
      platform::RegisterButtonClass();
      INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
      InitCommonControlsEx(&icc);
      registered = true;
    }
    ParentBrush() = nullptr;
    font_ = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "TamsTest");
  }
  void TearDown() override {
    LoadedSkinTest::TearDown();
    ParentBrush() = nullptr;
    DeleteObject(font_);
    platform::FakeClock::Disable();
  }
  virtual std::string ExtraScheme() { return ""; }

  HWND Parent() {
    if (!parent_) parent_ = Make("SkinControlParent", WS_POPUP | WS_VISIBLE, 0, 400, 300);
    return parent_;
  }
  // A child control of the parent in the test face.
  HWND Control(LPCSTR cls, DWORD style, int x, int y, int w, int h, LPCSTR text = "") {
    HWND c = Track(CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, Parent(), nullptr,
                                   nullptr, nullptr));
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return c;
  }
  // The control's client area printed into a canvas of `fill`.
  static void Print(HWND c, Canvas& canvas) { SendMessageA(c, WM_PRINTCLIENT, (WPARAM)canvas.hdc(), PRF_CLIENT); }

  HWND parent_ = nullptr;
  HFONT font_ = nullptr;
};

}  // namespace skintest
