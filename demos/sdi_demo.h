// The single-document demo: an application object with a frame (menu,
// toolbar, status bar), a document and a view that draws a greeting and
// holds a small customer panel. Runs the class library's message loop and
// returns the program's exit code.
#pragma once

int RunSdiDemo();
