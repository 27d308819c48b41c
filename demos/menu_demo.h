// "--menu-demo": a frame window whose classic menu bar the skin draws and
// tracks, with the program's package loaded as start-up loads it. With
// "--screenshot <file.png>" it writes <file.png> with "文件(&F)" and its
// submenu open, <file>-classic.png with the owner-drawn popup (drawn in the
// classic style) and <file>-sysmenu.png with the system menu, each closed
// with Esc, and then closes.
#pragma once

int RunMenuDemo();
