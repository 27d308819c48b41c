#include "app/app_root.h"

#include "app/program_paths.h"
#include "platform/afx/afx_win.h"
#include "platform/gdiplus/gdiplus.h"

const UINT kRootIconIds[kRootIconCount] = {208, 185, 207, 205, 181, 184, 128, 210, 211, 182, 254};

namespace {

Gdiplus::Bitmap* LoadBackground(const char* relative) {
  CStringW path(ProgramPath(relative));
  Gdiplus::Bitmap* image = Gdiplus::Bitmap::FromFile(path.GetString());
  if (image && image->GetLastStatus() != Gdiplus::Ok) {
    delete image;
    image = nullptr;
  }
  return image;
}

}  // namespace

RQ_Root::RQ_Root() = default;

RQ_Root::~RQ_Root() {
  delete m_pVoucherBackground;
  m_pVoucherBackground = nullptr;
  delete m_pOrderBackground;
  m_pOrderBackground = nullptr;
  m_icons.DeleteImageList();
}

bool RQ_Root::LoadImages() {
  m_icons.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 11);
  HINSTANCE res = AfxGetResourceHandle();
  for (UINT id : kRootIconIds) {
    HICON icon = static_cast<HICON>(::LoadImageA(res, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, 0));
    m_icons.Add(icon);
    if (icon) ::DestroyIcon(icon);
  }
  m_pVoucherBackground = LoadBackground(kVoucherBackground);
  if (!m_pVoucherBackground) {
    ::MessageBoxA(nullptr, kMsgVoucherBackgroundFailed, "消息", MB_OK);
    return false;
  }
  m_pOrderBackground = LoadBackground(kOrderBackground);
  if (!m_pOrderBackground) {
    ::MessageBoxA(nullptr, kMsgOrderBackgroundFailed, "消息", MB_OK);
    return false;
  }
  return true;
}
