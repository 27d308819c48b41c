#include "app/startup/skin_loader.h"

#include "platform/base/mbcs.h"
#include "platform/kernel/modules.h"
#include "toolkit/skin/skin_manager.h"

CString& skinManager::GetSkinsFolder() {
  if (m_strSkinsFolder.IsEmpty()) {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    int last = -1;
    for (int i = 0; path[i]; ++i) {
      if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && path[i + 1]) {
        ++i;
        continue;
      }
      if (path[i] == '\\') last = i;
    }
    m_strSkinsFolder = last > 0 ? CString(path, last) : CString();
    m_strSkinsFolder += "\\skins\\";
  }
  return m_strSkinsFolder;
}

CKTSkinManager* skinManager::LoadSkin(std::string packageFile, std::string scheme) {
  CString path = GetSkinsFolder();
  path += packageFile.c_str();
  CKTSkinManager* manager = KTSkinManager();
  manager->LoadSkin(path, scheme.c_str());
  manager->SetAutoApplyNewWindows(TRUE);
  return manager;
}
