// The demonstrations' switches on the program's command line:
// "--dialog-demo", "--sdi-demo", "--commandbars-demo" (with "--theme <id>"
// for a paint theme, "--tooltip-kind <n>" for the kind of its tooltips and
// "--animate" for fading bars; its other switches it reads itself),
// "--input-demo <name>", "--markup-demo", "--docking-demo" (with
// "--stickers" and "--theme <id>"), "--tabs-demo", "--menu-demo",
// "--controls-demo" ("--controls-demo sheet" for a property sheet),
// "--mdi-tabs-demo" (with "--theme <id>" and "--groups"), "--ribbon-demo"
// (with "--width <n>" for the frame's width and "--theme <id>") and "--demo".
// docs/demos.md lists what each shows.
#pragma once

// Runs the demonstration the first such switch names and gives its exit
// code in *pnExitCode; false, and nothing run, when no switch names one.
bool RunDemoSwitches(int argc, char** argv, int* pnExitCode);
