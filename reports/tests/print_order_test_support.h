// What the order and voucher printing tests share: a program folder with
// the format files as a test writes them, the application root with the
// form pictures, the customer record's current values, a print folder and
// a recorded CUPS server, and scripts for the modal dialogs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/app_root.h"
#include "app/columns.h"
#include "app/program_paths.h"
#include "platform/afx/afx_win.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/print/tests/print_test_support.h"
#include "platform/user/display_port.h"
#include "platform/user/user.h"

#ifndef TAMS_DATA_DIR
#define TAMS_DATA_DIR "../../app/data"
#endif

namespace printordertest {

inline void Pump() {
  MSG m;
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

// Runs `step` from the modal loop that starts next (a thread timer fires
// once the loop runs).
inline void WhenModal(std::function<void()> step) {
  static std::function<void()> pending;
  pending = std::move(step);
  ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    std::function<void()> run = std::move(pending);
    pending = nullptr;
    if (run) run();
  });
}

inline void PressKey(UINT vk) {
  UINT scan = vk == VK_RETURN ? 0x1C : vk == VK_ESCAPE ? 0x01 : 0x50;
  platform::display::InjectKey(vk, scan, true);
  platform::display::InjectKey(vk, scan, false);
}

class PrintOrderFixture : public printtest::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    ASSERT_TRUE(FillCustomerColumns());
    std::filesystem::create_directories(root_ + "/program/P_FMT");
    SetProgramFolderForTesting((root_ + "/program").c_str());
    root_object_ = new RQ_Root();
  }
  void TearDown() override {
    delete root_object_;
    FillCustomerColumns();
    SetProgramFolderForTesting(nullptr);
    PrintFixture::TearDown();
  }
  // The form pictures of the program, as start-up loads them.
  void LoadBackgrounds() {
    std::u16string order = platform::GbkToUtf16(std::string(TAMS_DATA_DIR) + "/P_FMT/DING_DAN.png");
    std::u16string voucher = platform::GbkToUtf16(std::string(TAMS_DATA_DIR) + "/P_FMT/PING_ZHENG.png");
    root_object_->m_pOrderBackground = Gdiplus::Bitmap::FromFile(reinterpret_cast<const WCHAR*>(order.c_str()));
    root_object_->m_pVoucherBackground = Gdiplus::Bitmap::FromFile(reinterpret_cast<const WCHAR*>(voucher.c_str()));
    ASSERT_EQ(root_object_->m_pOrderBackground->GetLastStatus(), Gdiplus::Ok);
  }
  void WriteFormat(const char* name, const std::string& text) {
    std::ofstream(root_ + "/program/P_FMT/" + name, std::ios::binary) << text;
  }
  static void SetValue(int column, const char* value) { g_ColCustomer[column].strValue = value; }

  RQ_Root* root_object_ = nullptr;
};

}  // namespace printordertest
