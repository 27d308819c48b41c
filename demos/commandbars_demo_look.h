// The command-bars demo's Office 2007 look: the resource-image package the
// program carries beside itself (office2007.twstyles), loaded into the
// Office 2007 theme, and the frame hook that "--frame-hook" attaches to the
// demo frame (the image frame with theme 5, the system frame theme drawn
// from markup with the others).
#pragma once

class CKTCommandBars;
class CKTOffice2007FrameHook;

// With the Office 2007 theme in force, its images and colours from the
// package beside the program; FALSE when the package cannot be loaded
// (the theme then draws without images).
bool LoadDemoOffice2007Package(CKTCommandBars* pBars);
// A frame hook attached to the command bars' frame; the caller deletes it
// before the frame closes.
CKTOffice2007FrameHook* AttachDemoFrameHook(CKTCommandBars* pBars);
