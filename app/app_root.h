// The application root: images several windows share, loaded once at
// start-up. The costume manager takes its eleven small icons for its tree;
// printing lays the voucher or the order background under the form.
#pragma once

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

  // Fills the image list and loads both backgrounds from the program's
  // folder. A background that cannot be loaded is reported in a message box
  // and gives false: the program cannot print without it.
  bool LoadImages();

  CImageList m_icons;
  Gdiplus::Bitmap* m_pVoucherBackground = nullptr;
  Gdiplus::Bitmap* m_pOrderBackground = nullptr;
};
