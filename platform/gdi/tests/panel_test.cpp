// Draws a panel of edges, frame controls, icons, cursors and Chinese text
// into one picture, written where TAMS_GDI_PANEL points (for looking at the
// classic look by eye). Without the variable the panel is drawn and checked
// only for being drawn at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tests/gdi_fixture.h"
#include "platform/gdi/userdraw.h"

// The sections run down the picture at fixed coordinates, and the rectangles are spaced so that
// neighbours do not overlap. Later sections rely on the font and the transparent background mode
// set at the top.
TEST(Panel, DrawsTheClassicLook) {
  PixelSurface s(660, 470, GetSysColor(COLOR_BTNFACE));
  HDC dc = s.dc;
  HFONT song = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  HGDIOBJ oldFont = SelectObject(dc, song);
  SetBkMode(dc, TRANSPARENT);

  // Edges.
  const UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP, EDGE_RAISED, EDGE_SUNKEN, EDGE_RAISED};
  const UINT extra[] = {0, 0, 0, 0, BF_SOFT, BF_FLAT, BF_MONO};
  // The two arrays are read in step: entry 4 is a raised edge with BF_SOFT, entry 5 a sunken one
  // with BF_FLAT. Cells are 60 wide at a pitch of 70, so the last ends at x = 490, before the
  // diagonal at 510.
  for (int i = 0; i < 7; ++i) {
    RECT r{10 + i * 70, 10, 70 + i * 70, 50};
    DrawEdge(dc, &r, edges[i], BF_RECT | BF_MIDDLE | extra[i]);
  }
  RECT diag{510, 10, 550, 50};
  DrawEdge(dc, &diag, EDGE_RAISED, BF_DIAGONAL_ENDTOPRIGHT);

  // Buttons.
  const UINT buttons[] = {DFCS_BUTTONCHECK,
                          DFCS_BUTTONCHECK | DFCS_CHECKED,
                          DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE,
                          DFCS_BUTTON3STATE | DFCS_CHECKED,
                          DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT,
                          DFCS_BUTTONRADIO,
                          DFCS_BUTTONRADIO | DFCS_CHECKED,
                          DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE,
                          DFCS_BUTTONRADIO | DFCS_FLAT | DFCS_CHECKED};
  for (int i = 0; i < 9; ++i) {
    // Each box is 13 by 13, and the ninth ends at x = 215, clear of the push buttons that start at
    // 230.
    RECT r{10 + i * 24, 64, 23 + i * 24, 77};
    DrawFrameControl(dc, &r, DFC_BUTTON, buttons[i]);
  }
  const UINT pushes[] = {DFCS_BUTTONPUSH, DFCS_BUTTONPUSH | DFCS_PUSHED, DFCS_BUTTONPUSH | DFCS_CHECKED,
                         DFCS_BUTTONPUSH | DFCS_FLAT};
  for (int i = 0; i < 4; ++i) {
    RECT r{230 + i * 80, 58, 300 + i * 80, 82};
    DrawFrameControl(dc, &r, DFC_BUTTON, pushes[i]);
    RECT t = r;
    // DrawFrameControl draws no caption, so the text of a pushed button is moved by one pixel here
    // through the viewport origin. The opposite shift after the text is needed, or everything
    // drawn later would be offset too.
    if (pushes[i] & DFCS_PUSHED) OffsetViewportOrgEx(dc, 1, 1, nullptr);
    DrawTextA(dc, "确定(&O)", -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (pushes[i] & DFCS_PUSHED) OffsetViewportOrgEx(dc, -1, -1, nullptr);
  }

  // Caption buttons: normal, pushed, inactive, and at twice the size.
  const UINT caps[] = {DFCS_CAPTIONCLOSE, DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE, DFCS_CAPTIONHELP};
  for (int i = 0; i < 5; ++i) {
    const UINT states[] = {0, DFCS_PUSHED, DFCS_INACTIVE};
    for (int k = 0; k < 3; ++k) {
      // i steps through the five buttons, 20 apart, and k through the three states, 104 apart. The
      // last one ends at x = 314, before the large buttons at 330.
      RECT r{10 + i * 20 + k * 104, 96, 26 + i * 20 + k * 104, 110};
      DrawFrameControl(dc, &r, DFC_CAPTION, caps[i] | states[k]);
    }
    // 32 by 28 is exactly twice the 16 by 14 of the normal buttons, which shows how the glyphs
    // scale.
    RECT big{330 + i * 36, 90, 362 + i * 36, 118};
    DrawFrameControl(dc, &big, DFC_CAPTION, caps[i]);
  }

  // Scroll-bar parts and menu glyphs.
  const UINT scrolls[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT, DFCS_SCROLLCOMBOBOX,
                          DFCS_SCROLLUP | DFCS_INACTIVE, DFCS_SCROLLDOWN | DFCS_PUSHED, DFCS_SCROLLSIZEGRIP};
  for (int i = 0; i < 8; ++i) {
    RECT r{10 + i * 20, 130, 26 + i * 20, 146};
    DrawFrameControl(dc, &r, DFC_SCROLL, scrolls[i]);
  }
  const UINT menus[] = {DFCS_MENUCHECK, DFCS_MENUBULLET, DFCS_MENUARROW};
  for (int i = 0; i < 3; ++i) {
    RECT r{190 + i * 20, 131, 203 + i * 20, 144};
    DrawFrameControl(dc, &r, DFC_MENU, menus[i]);
  }
  RECT focus{260, 128, 360, 148};
  DrawFocusRect(dc, &focus);
  // With DST_TEXT the string travels in the LPARAM. Its length of 0 means it ends at the
  // terminating zero, and a width and height of 0 have the size measured from the text.
  DrawStateA(dc, nullptr, nullptr, (LPARAM) "禁用的文字", 0, 380, 131, 0, 0, DST_TEXT | DSS_DISABLED);

  // System icons at both sizes, and the standard cursors.
  const LPCSTR icons[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK, IDI_WINLOGO};
  for (int i = 0; i < 6; ++i) {
    // These icons are shared system images, so the loop does not destroy them.
    HICON big = LoadIconA(nullptr, icons[i]);
    DrawIcon(dc, 10 + i * 40, 160, big);
    HICON small = static_cast<HICON>(LoadImageA(nullptr, icons[i], IMAGE_ICON, 16, 16, LR_SHARED));
    // The offset of 8 centres the 16-pixel icon under the 32-pixel one: 8 + 16 + 8 = 32.
    DrawIconEx(dc, 18 + i * 40, 196, small, 16, 16, 0, nullptr, DI_NORMAL);
  }
  const LPCSTR cursors[] = {IDC_ARROW,  IDC_IBEAM,  IDC_WAIT,   IDC_CROSS, IDC_UPARROW,     IDC_SIZENWSE, IDC_SIZENESW,
                            IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,   IDC_HAND, IDC_APPSTARTING, IDC_HELP};
  // Two rows of seven. Cursor 9, for example, goes to column 2 of row 1, at (322, 192). Icon and
  // cursor handles are interchangeable, so DrawIcon takes both.
  for (int i = 0; i < 14; ++i) DrawIcon(dc, 250 + (i % 7) * 36, 156 + (i / 7) * 36, LoadCursorA(nullptr, cursors[i]));

  // Chinese text: word breaks, prefixes and ellipses.
  RECT para{10, 240, 210, 330};
  FrameRect(dc, &para, GetSysColorBrush(COLOR_BTNSHADOW));
  // Two pixels inside the frame on each side, so that the fill leaves the one-pixel border intact.
  RECT inner{12, 242, 208, 328};
  // FillRect accepts a system colour index plus one in place of a brush. The added one keeps index
  // 0 from looking like a null handle, and there is no brush to delete.
  FillRect(dc, &inner, (HBRUSH)(COLOR_WINDOW + 1));
  DrawTextA(dc, "婚纱摄影工作室的客户资料、会员卡积分与电话回访，都在这里管理。Wedding studio records.", -1, &inner,
            DT_WORDBREAK);
  RECT one{230, 240, 430, 256};
  // A single '&' underlines the letter after it and is not drawn, while "&&" draws one '&'. The
  // last item therefore shows "(&H)" without an underline.
  DrawTextA(dc, "文件(&F)  编辑(&E)  帮助(&&H)", -1, &one, DT_SINGLELINE);
  RECT path{230, 262, 400, 278};
  FillRect(dc, &path, (HBRUSH)(COLOR_WINDOW + 1));
  // DT_PATH_ELLIPSIS shortens the middle of the path and keeps the file name after the last
  // backslash, whereas DT_END_ELLIPSIS further down cuts the tail.
  DrawTextA(dc, "C:\\Program Files\\影楼管理\\数据\\客户资料表.mdb", -1, &path, DT_SINGLELINE | DT_PATH_ELLIPSIS);
  RECT end{230, 284, 400, 300};
  FillRect(dc, &end, (HBRUSH)(COLOR_WINDOW + 1));
  DrawTextA(dc, "这是一段很长很长的文字，放不下就显示省略号", -1, &end, DT_SINGLELINE | DT_END_ELLIPSIS);
  RECT centre{230, 306, 400, 330};
  // BF_ADJUST shrinks the rectangle to the inside of the edge. The fill and the text that follow
  // use the smaller rectangle, so the edge has to be drawn first or it would be painted over.
  DrawEdge(dc, &centre, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &centre, (HBRUSH)(COLOR_INFOBK + 1));
  DrawTextA(dc, "居中", -1, &centre, DT_SINGLELINE | DT_CENTER | DT_VCENTER);

  // Caption bar with a gradient, its buttons and title.
  RECT cap{10, 350, 420, 368};
  // Each colour channel is 16 bits wide with the usual 8-bit value in its high byte: 0x0a00,
  // 0x2400, 0x6a00 is RGB(10, 36, 106), and the right end is RGB(166, 202, 240).
  TRIVERTEX v[2] = {{cap.left, cap.top, 0x0a00, 0x2400, 0x6a00, 0}, {cap.right, cap.bottom, 0xa600, 0xca00, 0xf000, 0}};
  // The two numbers are indices into v, naming the corners of the rectangle.
  GRADIENT_RECT gr{0, 1};
  GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  RECT title{32, 350, 300, 368};
  DrawTextA(dc, "影楼客户管理系统", -1, &title, DT_SINGLELINE | DT_VCENTER);
  DrawIconEx(dc, 13, 351, LoadIconA(nullptr, IDI_APPLICATION), 16, 16, 0, nullptr, DI_NORMAL);
  const UINT capButtons[] = {DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONCLOSE};
  for (int i = 0; i < 3; ++i) {
    // The first two buttons touch, at 368 to 384 and 384 to 400. The close button is moved by 2
    // more, to 402 to 418, which leaves a gap before it and 2 pixels to the end of the bar.
    RECT r{cap.right - 52 + i * 16 + (i == 2 ? 2 : 0), 352, cap.right - 36 + i * 16 + (i == 2 ? 2 : 0), 366};
    DrawFrameControl(dc, &r, DFC_CAPTION, capButtons[i]);
  }
  // An icon mirrored with a negative width.
  DrawIconEx(dc, 480, 350, LoadCursorA(nullptr, IDC_ARROW), -32, 32, 0, nullptr, DI_NORMAL);
  HBITMAP checks = LoadBitmapA(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ oldBmp = SelectObject(mem, checks);
  BitBlt(dc, 520, 350, 52, 39, mem, 0, 0, SRCCOPY);
  // The bitmap must be out of the DC before it can be deleted.
  SelectObject(mem, oldBmp);
  DeleteDC(mem);
  DeleteObject(checks);

  SelectObject(dc, oldFont);
  DeleteObject(song);
  // The surface starts in the button face colour, so white pixels come from the drawing. The
  // threshold only shows that something was drawn, not that it looks right.
  EXPECT_GT(s.Count(RGB(255, 255, 255)), 1000);
  if (const char* out = getenv("TAMS_GDI_PANEL")) {
    EXPECT_TRUE(platform::SaveSurfacePng(s.bmp, out));
  }
  if (const char* zoom = getenv("TAMS_GDI_PANEL_ZOOM")) {
    // A part of the panel enlarged, for checking single pixels.
    int x = 0, y = 0, w = 220, h = 150, f = 4;
    // The variable holds "x,y", the top left corner in panel pixels. A part that sscanf cannot
    // read keeps its 0, so "300" alone moves only x.
    if (const char* at = getenv("TAMS_GDI_PANEL_AT")) sscanf(at, "%d,%d", &x, &y);
    PixelSurface big(w * f, h * f);
    // A part of 220 by 150 pixels is enlarged four times, to 880 by 600.
    StretchBlt(big.dc, 0, 0, w * f, h * f, s.dc, x, y, w, h, SRCCOPY);
    EXPECT_TRUE(platform::SaveSurfacePng(big.bmp, zoom));
  }
}
