// Finds the program's skins folder and loads the window skin through the
// toolkit's skin manager; without a usable package the program simply
// keeps the standard look.
#pragma once

#include <string>

#include "app/singleton.h"
#include "platform/base/cstring.h"

class CKTSkinManager;

inline constexpr const char* kSkinPackage = "Tarnwell.twstyles";
inline constexpr const char* kSkinScheme = "NormalRed.ini";

class skinManager : public ZV_Common::Singleton<skinManager> {
 public:
  // The program's folder followed by "\skins\", computed once for each
  // load.
  CString& GetSkinsFolder();
  // Loads `packageFile` of the skins folder with `scheme`, switches the
  // skinning of new windows on and returns the toolkit's manager.
  CKTSkinManager* LoadSkin(std::string packageFile, std::string scheme);

 private:
  CString m_strSkinsFolder;
};
