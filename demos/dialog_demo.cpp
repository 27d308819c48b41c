/*
 * Shows one modal dialog from the program's resources and fills it with sample data.
 * DialogBoxParamA runs the dialog's own message loop, and DemoProc ends it either on OK or Cancel
 * or, on a scripted run, from a timer that first writes the screen.
 */
#include "demos/dialog_demo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "demos/demo_screen.h"
#include "app/res/resource.h"
#include "app/startup/skin_loader.h"
#include "platform/controls/controls.h"
#include "platform/kernel/modules.h"
#include "platform/user/user.h"

namespace {

// Timers come after painting, so the screen shows the painted dialog.
constexpr UINT_PTR kScreenshotTimer = 1;

INT_PTR CALLBACK DemoProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      HWND packages = GetDlgItem(dlg, IDC_DEMO_PACKAGE);
      for (const char* name : {"婚纱套系 A", "婚纱套系 B", "艺术写真"})
        SendMessageA(packages, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      // Follows the CB_ADDSTRING calls: an empty list has no entry 0 to select.
      SendMessageA(packages, CB_SETCURSEL, 0, 0);
      SetDlgItemTextA(dlg, IDC_DEMO_GROOM, "张先生");
      SetDlgItemTextA(dlg, IDC_DEMO_BRIDE, "李小姐");
      CheckRadioButton(dlg, IDC_DEMO_SOLAR, IDC_DEMO_LUNAR, IDC_DEMO_SOLAR);
      CheckDlgButton(dlg, IDC_DEMO_SMS, BST_CHECKED);
      if (!DemoScreenshotPath().empty()) SetTimer(dlg, kScreenshotTimer, 500, nullptr);
      return TRUE;
    }
    case WM_TIMER: {
      // SetTimer repeats every 500 ms, so it is stopped before the writing, which can take long.
      KillTimer(dlg, kScreenshotTimer);
      WriteDemoScreen(DemoScreenshotPath());
      EndDialog(dlg, IDOK);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dlg, LOWORD(wParam));
        return TRUE;
      }
      break;
  }
  // FALSE leaves the message to the dialog manager's default handling.
  return FALSE;
}

}  // namespace

int RunDialogDemo() {
  // The dialog as the program shows its dialogs: skinned when the package
  // is there, as the start-up loads it.
  skinManager skins;
  // skins is a local of this function, so it outlives the modal dialog below.
  skins.LoadSkin(kSkinPackage, kSkinScheme);
  INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_DEMO_DIALOG), nullptr, &DemoProc, 0);
  // -1 means the dialog could not be made; OK and Cancel both exit with 0.
  return r == -1 ? 1 : 0;
}
