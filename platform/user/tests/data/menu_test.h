// Resource ids of the menu tests' own resources.
#pragma once

#define IDR_MAIN 100
#define IDR_EXT 101
#define IDR_FRAME 102

#define ID_FILE_NEW 200
#define ID_FILE_OPEN 201
#define ID_RECENT1 202
#define ID_RECENT2 203
#define ID_FILE_PRINT 204
#define ID_VIEW_TOOLBAR 205
#define ID_APP_EXIT 206
#define ID_EDIT_COPY 210
#define ID_EDIT_PASTE 211
#define ID_APP_ABOUT 220
