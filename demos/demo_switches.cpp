/*
 * Turns the command line into at most one demonstration run. RunDemoSwitches walks the arguments
 * from left to right and offers each to RunNamed, which compares it with the known switches and
 * runs the match to its end. Options such as "--theme" are looked up over the whole line, so they
 * may stand before or after the switch they belong to.
 */
#include "demos/demo_switches.h"

#include <cstdlib>
#include <cstring>

#include "demos/commandbars_demo.h"
#include "demos/controls_demo.h"
#include "demos/demo.h"
#include "demos/dialog_demo.h"
#include "demos/docking_demo.h"
#include "demos/input_demo.h"
#include "demos/markup_demo.h"
#include "demos/mdi_tabs_demo.h"
#include "demos/menu_demo.h"
#include "demos/ribbon_demo.h"
#include "demos/ribbon_demo_look.h"
#include "demos/sdi_demo.h"
#include "demos/tabs_demo.h"

namespace {

// Whether a switch is on the command line.
bool HasArgument(int argc, char** argv, const char* pszSwitch) {
  // Starts at 1, since argv[0] is the program.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], pszSwitch) == 0) return true;
  return false;
}

// The number after an option ("--theme <id>", "--tooltip-kind <n>"), or -1.
int NumberArgument(int argc, char** argv, const char* option) {
  // Stops one short of the end so that argv[i + 1] exists; an option that comes last counts as
  // absent. Text that is no number gives 0 through atoi, not -1.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], option) == 0) return std::atoi(argv[i + 1]);
  return -1;
}

// The demonstration a switch names, run; -1 when it names none.
int RunNamed(int argc, char** argv, int i, bool* pbFound) {
  *pbFound = true;
  const char* arg = argv[i];
  if (std::strcmp(arg, "--dialog-demo") == 0) return RunDialogDemo();
  if (std::strcmp(arg, "--sdi-demo") == 0) return RunSdiDemo();
  if (std::strcmp(arg, "--commandbars-demo") == 0)
    return RunCommandBarsDemo(NumberArgument(argc, argv, "--theme"), NumberArgument(argc, argv, "--tooltip-kind"),
                              HasArgument(argc, argv, "--animate"));
  if (std::strcmp(arg, "--input-demo") == 0) return RunInputDemo(i + 1 < argc ? argv[i + 1] : "");
  if (std::strcmp(arg, "--markup-demo") == 0) return RunMarkupDemo();
  if (std::strcmp(arg, "--docking-demo") == 0)
    return RunDockingDemo(HasArgument(argc, argv, "--stickers"), NumberArgument(argc, argv, "--theme"),
                          HasArgument(argc, argv, "--themed-frames"));
  if (std::strcmp(arg, "--tabs-demo") == 0) return RunTabsDemo();
  if (std::strcmp(arg, "--menu-demo") == 0) return RunMenuDemo();
  // A following word that starts with '-' is another switch, not a name: "--controls-demo
  // --screenshot a.png" passes "".
  if (std::strcmp(arg, "--controls-demo") == 0)
    return RunControlsDemo(i + 1 < argc && argv[i + 1][0] != '-' ? argv[i + 1] : "");
  if (std::strcmp(arg, "--mdi-tabs-demo") == 0)
    return RunMdiTabsDemo(NumberArgument(argc, argv, "--theme"), HasArgument(argc, argv, "--groups"));
  if (std::strcmp(arg, "--ribbon-demo") == 0) return RunRibbonDemo(NumberArgument(argc, argv, "--width"));
  if (std::strcmp(arg, "--demo") == 0) return RunDemo();
  *pbFound = false;
  // The caller goes by *pbFound, not by this value.
  return -1;
}

}  // namespace

bool RunDemoSwitches(int argc, char** argv, int* pnExitCode) {
  // The ribbon demo's paint theme ("--ribbon-demo --theme <id>").
  SetRibbonDemoTheme(NumberArgument(argc, argv, "--theme"));
  // "--tabs-demo --menu-demo" runs the tabs alone. When nothing matches, *pnExitCode is left as it
  // was.
  for (int i = 1; i < argc; ++i) {
    bool bFound = false;
    int nCode = RunNamed(argc, argv, i, &bFound);
    if (bFound) {
      *pnExitCode = nCode;
      return true;
    }
  }
  return false;
}
