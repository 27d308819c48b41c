/*
 * Builds the shared icon list and hands out the two form backgrounds, decoding each one late.
 * LoadImages marks a background pending once its file is found; the first request then goes
 * through Decoded, which decodes it under the lock and keeps the bitmap in its slot. Without that
 * mark and with an empty slot, a request gives null.
 */
#include "app/app_root.h"

#include "app/program_paths.h"
#include "platform/afx/afx_win.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/fileapi.h"

const UINT kRootIconIds[kRootIconCount] = {208, 185, 207, 205, 181, 184, 128, 210, 211, 182, 254};

namespace {

Gdiplus::Bitmap* DecodeBackground(const char* relative) {
  CStringW path(ProgramPath(relative));
  Gdiplus::Bitmap* image = Gdiplus::Bitmap::FromFile(path.GetString());
  // FromFile can return an object even when the load failed, so the status decides, not the
  // pointer alone.
  if (image && image->GetLastStatus() != Gdiplus::Ok) {
    delete image;
    image = nullptr;
  }
  return image;
}

// Whether the program's folder holds the file (not a folder of that name).
bool HasFile(const char* relative) {
  const DWORD attributes = ::GetFileAttributesA(ProgramPath(relative));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

RQ_Root::RQ_Root() = default;

RQ_Root::~RQ_Root() {
  // The slots own their bitmaps, including one set from outside. GDI+ must still be running when
  // they are deleted.
  delete m_pVoucherBackground;
  m_pVoucherBackground = nullptr;
  delete m_pOrderBackground;
  m_pOrderBackground = nullptr;
  m_icons.DeleteImageList();
}

bool RQ_Root::LoadImages() {
  m_icons.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, kRootIconCount);
  HINSTANCE res = AfxGetResourceHandle();
  for (UINT id : kRootIconIds) {
    HICON icon = static_cast<HICON>(::LoadImageA(res, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, 0));
    m_icons.Add(icon);
    if (icon) ::DestroyIcon(icon);
  }
  for (Background* background : {&m_voucher, &m_order}) {
    // The first missing file ends the loop, so a missing voucher background leaves the order
    // background unmarked too.
    if (!HasFile(background->relative)) {
      ::MessageBoxA(nullptr, background->failure, "消息", MB_OK);
      return false;
    }
    std::lock_guard<std::mutex> guard(m_decodeLock);
    background->pending = true;
  }
  return true;
}

Gdiplus::Bitmap* RQ_Root::VoucherBackground() { return Decoded(&m_pVoucherBackground, &m_voucher); }

Gdiplus::Bitmap* RQ_Root::OrderBackground() { return Decoded(&m_pOrderBackground, &m_order); }

Gdiplus::Bitmap* RQ_Root::Decoded(Gdiplus::Bitmap** slot, Background* background) {
  bool failed = false;
  Gdiplus::Bitmap* image = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_decodeLock);
    if (!*slot && background->pending) {
      *slot = DecodeBackground(background->relative);
      failed = !*slot;
    }
    // Cleared after a failure as well, so the file is not tried again and the message is not
    // repeated.
    background->pending = false;
    image = *slot;
  }
  // Told outside the lock: the box's message loop may draw the form again.
  if (failed) ::MessageBoxA(nullptr, background->failure, "消息", MB_OK);
  return image;
}
