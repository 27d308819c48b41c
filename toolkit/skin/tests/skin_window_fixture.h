// What the tests of the loaded skin share: a package with a WINDOW class
// whose caption has transparent corners, colours a test can recognise, and
// a fixture that loads it through the process-wide manager and tears the
// manager (and with it every replacement and skin object) down afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/replaceable.h"
#include "platform/user/tests/wm_fixture.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_api_hook.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_object.h"
#include "toolkit/skin/skin_object_frame.h"
#include "toolkit/skin/tests/skin_fixture.h"

namespace skintest {

// The skin's colours, none of them a system colour.
constexpr COLORREF kSkinFace = RGB(10, 20, 30);
constexpr COLORREF kSkinWindow = RGB(250, 240, 230);
constexpr COLORREF kSkinCaption = RGB(200, 16, 32);
constexpr COLORREF kSkinInactiveCaption = RGB(120, 120, 140);
constexpr COLORREF kSkinFrame = RGB(90, 26, 36);
constexpr COLORREF kSkinButton = RGB(30, 160, 40);
constexpr int kSkinCaptionBarHeight = 24;  // the metrics add one
// The caption image: 40 wide, two frames of 20 rows; its top-left and
// top-right corners have 3 by 2 transparent pixels.
constexpr int kCaptionImageWidth = 40;
constexpr int kCaptionFrameHeight = 20;
constexpr int kCornerWidth = 3;
constexpr int kCornerHeight = 2;

inline std::string WindowScheme() {
  return "[SysMetrics]\n"
         "BtnFace = 10 20 30\n"
         "Window = 250 240 230\n"
         "ActiveCaption = 200 16 32\n"
         "CaptionText = 255 255 255\n"
         "InactiveCaptionText = 200 200 200\n"
         "CaptionBarHeight = 24\n"
         "SmCaptionBarHeight = 18\n"
         "ScrollbarWidth = 21\n"
         "ScrollbarHeight = 21\n"
         "[Window.Caption]\nImageFile = Caption.png\nImageCount = 2\nImageLayout = Vertical\n"
         "SizingMargins = 8, 8, 4, 4\n"
         "[Window.SmallCaption]\nImageFile = Caption.png\nImageCount = 2\nImageLayout = Vertical\n"
         "SizingMargins = 8, 8, 4, 4\n"
         "[Window.FrameLeft]\nImageFile = Frame.png\nImageCount = 2\nImageLayout = Vertical\n"
         "SizingMargins = 0, 0, 2, 2\n"
         "[Window.FrameRight]\nImageFile = Frame.png\nImageCount = 2\nImageLayout = Vertical\n"
         "SizingMargins = 0, 0, 2, 2\n"
         "[Window.FrameBottom]\nImageFile = Frame.png\nImageCount = 2\nImageLayout = Vertical\n"
         "SizingMargins = 2, 2, 0, 0\n"
         "[Window.SmallFrameLeft]\nImageFile = Frame.png\nImageCount = 2\nImageLayout = Vertical\n"
         "[Window.SmallFrameRight]\nImageFile = Frame.png\nImageCount = 2\nImageLayout = Vertical\n"
         "[Window.SmallFrameBottom]\nImageFile = Frame.png\nImageCount = 2\nImageLayout = Vertical\n"
         "[Window.CloseButton]\nImageFile = Button.png\nImageCount = 8\nImageLayout = Vertical\n"
         "[Window.SmallCloseButton]\nImageFile = Button.png\nImageCount = 8\nImageLayout = Vertical\n"
         "[Window.MaxButton]\nImageFile = Button.png\nImageCount = 8\nImageLayout = Vertical\n"
         "[Window.MinButton]\nImageFile = Button.png\nImageCount = 8\nImageLayout = Vertical\n"
         "[Window.RestoreButton]\nImageFile = Button.png\nImageCount = 8\nImageLayout = Vertical\n"
         "[Window.HelpButton]\nImageFile = Button.png\nImageCount = 8\nImageLayout = Vertical\n";
}

inline std::vector<std::pair<std::u16string, Rgba>> WindowImages() {
  Rgba caption(kCaptionImageWidth, 2 * kCaptionFrameHeight, Opaque(kSkinCaption));
  caption.Fill(0, kCaptionFrameHeight, kCaptionImageWidth, 2 * kCaptionFrameHeight, Opaque(kSkinInactiveCaption));
  for (int frame = 0; frame < 2; ++frame) {
    const int top = frame * kCaptionFrameHeight;
    caption.Fill(0, top, kCornerWidth, top + kCornerHeight, 0);
    caption.Fill(kCaptionImageWidth - kCornerWidth, top, kCaptionImageWidth, top + kCornerHeight, 0);
  }
  Rgba frame(8, 16, Opaque(kSkinFrame));
  Rgba button = StateStrip(8, 16, 16, [](int state) { return Opaque(RGB(30, 160, 40 + state)); });
  return {{u"Caption_png", caption}, {u"Frame_png", frame}, {u"Button_png", button}};
}

// The slot's current implementation is the platform's own.
inline bool SlotIsOriginal(const char* module, const char* name) {
  platform::ReplaceableSlot* slot = platform::FindReplaceableSlot(module, name);
  return slot && slot->Current() == slot->Original();
}

class LoadedSkinTest : public SkinFixture {
 protected:
  void SetUp() override {
    SkinFixture::SetUp();  // the scratch folder the packages go in
    CKTSkinManager::DestroySkinManager();
    package_ = WriteModule("Window.twstyles", WindowScheme(), WindowImages());
  }
  void TearDown() override {
    for (HWND w : windows_)
      if (IsWindow(w)) DestroyWindow(w);
    CKTSkinManager::DestroySkinManager();
    CKTSkinManager::SetLowColorTest(nullptr);
    wmtest::ExpectNothingHeld();
    SkinFixture::TearDown();
  }
  // Loads the package with the options; the manager is the process's one.
  CKTSkinManager* Load(UINT options = 15) {
    CKTSkinManager* manager = KTSkinManager();
    manager->SetApplyOptions(options);
    EXPECT_TRUE(manager->LoadSkin(package_.c_str(), "Scheme.ini"));
    return manager;
  }
  HWND Track(HWND w) {
    windows_.push_back(w);
    return w;
  }
  // A window of the given class, style and size, tracked for clean-up.
  HWND Make(LPCSTR cls, DWORD style, DWORD exStyle = 0, int w = 200, int h = 150, HWND parent = nullptr) {
    return Track(CreateWindowExA(exStyle, cls, "Skinned", style, 10, 10, w, h, parent, nullptr, nullptr, nullptr));
  }
  CKTSkinObjectFrame* FrameOf(HWND w) {
    CKTSkinObject* object = KTSkinManager()->Lookup(w);
    return object ? object->AsFrame() : nullptr;
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }

  std::string package_;
  std::vector<HWND> windows_;
};

}  // namespace skintest
