// An MDI frame with command bars and a tab workspace: a menu bar whose
// Window menu holds the group commands, six children with Chinese titles and
// icons, their tabs in groups the client lays out.
//
// "--theme N" sets the command bars' theme, which the strips follow;
// "--groups" puts the last three children in a second group beside the
// first. With "--screenshot <path>" three pictures are written and the demo
// ends: the grouped layout at the path, the active-files popup open at the
// path with "-popup", and a tab dragged toward the right edge of a group with
// the drop marker showing at the path with "-drag".
#pragma once

// 0 when the window ran (or the pictures were written); 1 otherwise.
int RunMdiTabsDemo(int nTheme, bool bGroups);
