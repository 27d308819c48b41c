// The application root: images several windows share. The costume manager
// takes its eleven small icons for its tree; printing lays the voucher or
// the order background under the form. The icons are made at start-up;
// the backgrounds are only looked for then, and decoded when a form is
// first drawn, so that the splash does not wait for them.
#pragma once

#include <mutex>

#include "app/singleton.h"
#include "platform/afx/afx_imagelist.h"

namespace Gdiplus {
class Bitmap;
}

inline constexpr const char* kVoucherBackground = "P_FMT\\PING_ZHENG.png";
inline constexpr const char* kOrderBackground = "P_FMT\\DING_DAN.png";
inline constexpr const char* kMsgVoucherBackgroundFailed = "严重错误，读取凭证背景失败!";
inline constexpr const char* kMsgOrderBackgroundFailed = "严重错误，读取订单背景失败!";

// Icon resources of the image list, in list order.
constexpr int kRootIconCount = 11;
extern const UINT kRootIconIds[kRootIconCount];

class RQ_Root : public ZV_Common::Singleton<RQ_Root> {
 public:
  RQ_Root();
  ~RQ_Root() override;

  // Fills the image list and makes sure both backgrounds are in the
  // program's folder. A missing background is reported in a message box
  // and gives false: the program cannot print without it.
  bool LoadImages();

  // The backgrounds. One that LoadImages found is decoded on the first
  // call; a file that does not decode is reported in a message box, once,
  // and gives null: the form is then drawn without it.
  Gdiplus::Bitmap* VoucherBackground();
  Gdiplus::Bitmap* OrderBackground();

  CImageList m_icons;
  // The decoded backgrounds; one set here beforehand is used as it is.
  Gdiplus::Bitmap* m_pVoucherBackground = nullptr;
  Gdiplus::Bitmap* m_pOrderBackground = nullptr;

 private:
  // One background: where it is, what a failure says, and whether it is
  // still to be decoded.
  struct Background {
    const char* relative;
    const char* failure;
    bool pending = false;
  };
  Gdiplus::Bitmap* Decoded(Gdiplus::Bitmap** slot, Background* background);

  std::mutex m_decodeLock;
  Background m_voucher{kVoucherBackground, kMsgVoucherBackgroundFailed};
  Background m_order{kOrderBackground, kMsgOrderBackgroundFailed};
};
