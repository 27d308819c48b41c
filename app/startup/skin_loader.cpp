#include "app/startup/skin_loader.h"

#include "app/program_paths.h"
#include "toolkit/skin/skin_manager.h"

CString& skinManager::GetSkinsFolder() {
  if (m_strSkinsFolder.IsEmpty()) m_strSkinsFolder = ProgramPath("skins\\");
  return m_strSkinsFolder;
}

CKTSkinManager* skinManager::LoadSkin(std::string packageFile, std::string scheme) {
  // Each load looks beside the program afresh: a program started again in
  // the same process (as the end-to-end runs do) may live in another folder.
  m_strSkinsFolder.Empty();
  CString path = GetSkinsFolder();
  path += packageFile.c_str();
  CKTSkinManager* manager = KTSkinManager();
  manager->LoadSkin(path, scheme.c_str());
  manager->SetAutoApplyNewWindows(TRUE);
  return manager;
}
