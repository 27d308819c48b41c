// What the demonstrations load for the looks they show: the Office 2007
// picture package the program carries beside itself (office2007.twstyles),
// loaded into the toolkit's resource images for the image tabs (tab
// appearances 10 and 11) and the docking themes built on them; and the
// colour scheme the Office 2003 family imitates, which a system without
// visual styles does not report.
#pragma once

#include "platform/kernel/modules.h"

// The package's name in its resources.
inline constexpr char kDemoPackageIni[] = "OFFICE2007BLUE_INI";

// The package loaded as data from beside the program, for the rest of the
// run; null, with a word on the error stream, when it cannot be loaded.
HMODULE LoadDemoPackageModule();

// False when the package cannot be loaded; the looks then draw without
// pictures.
bool LoadDemoPicturePackage();

// Under the paint themes that follow the system's colour scheme (Office
// 2003 and Whidbey), asks the toolkit for the blue scheme, so that the
// demonstration shows the theme's own colours rather than the neutral set
// of a system without visual styles. Call before the theme is made.
void UseDemoColourScheme(int nTheme);
