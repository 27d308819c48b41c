// A window hosting a markup page: a grid with a rounded, gradient-filled
// border around a wrapped Chinese text with bold and italic runs and a
// link, beside a stack of translucent coloured borders. The window relays
// its mouse messages to the page and repaints when the page asks; over the
// link the cursor is the hand and the link turns red, and each click is
// counted in a line of the page.
//
// "--page controls" shows the second page instead: shapes, a path star and
// curve, a scroll viewer around a long text, buttons, check boxes and radio
// buttons whose clicks are counted, and a bitmap of the program.
//
// With "--screenshot <path>" on the command line the page is rendered
// without a window into that PNG file.
#pragma once

// 0 when the window ran (or the picture was written); 1 otherwise.
int RunMarkupDemo();
