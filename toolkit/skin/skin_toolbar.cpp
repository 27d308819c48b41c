// The toolbar's skin object.
//
// A button's caption is read in two steps, its length first: the text
// message takes no buffer size, so a fixed buffer would overrun with a long
// caption.
#include "toolkit/skin/skin_toolbar.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/comctl/ccnotify.h"
#include "platform/comctl/imagelist.h"
#include "platform/comctl/tooltip.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_edit.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// State numbers passed to the skin class for plain buttons and for both halves of split buttons.
enum { kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4, kStateChecked = 5 };
constexpr int kParentClassChars = 100;
// The width and height assumed for images when the toolbar has no image list to ask.
constexpr int kDefaultImage = 16;
// The width a drop arrow takes off a button without a split arrow.
constexpr int kDropArrowWidth = 5;
// Where the whole-button drop arrow's tip sits from the right edge.
constexpr int kWholeArrowInset = 6;
// Paints the pattern where the mask is 0 and keeps the destination where it
// is 1.
constexpr DWORD kRopPatternThroughMask = 0xB8074A;

// Window classes whose toolbars are not painted by the skin; Paint passes them to the default
// painting. The names are compared exactly, including case.
const char* const kSpecialParents[] = {"Breadcrumb Parent", "TravelBand", "msctls_progress32", "Search Control"};

// The pen has the brush's colour, so the outline belongs to the filled shape. Both objects are
// selected out again before they are deleted, as GDI requires.
void FillTriangle(HDC dc, const POINT (&points)[3], COLORREF color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  HPEN pen = ::CreatePen(PS_SOLID, 1, color);
  HGDIOBJ oldBrush = ::SelectObject(dc, brush), oldPen = ::SelectObject(dc, pen);
  ::Polygon(dc, points, 3);
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldBrush);
  ::DeleteObject(pen);
  ::DeleteObject(brush);
}

}  // namespace

CKTSkinObjectToolBar::CKTSkinObjectToolBar() { m_strClassName = "TOOLBAR"; }

// ---- Queries ----

bool CKTSkinObjectToolBar::IsSpecialParent() {
  // A negative value means not yet asked. The answer is then kept, so a toolbar that is moved to
  // another parent later keeps its first answer.
  if (m_nSpecialParent < 0) {
    char name[kParentClassChars + 1] = {};
    HWND parent = ::GetParent(m_hWnd);
    if (parent) ::GetClassNameA(parent, name, kParentClassChars);
    m_nSpecialParent = 0;
    for (const char* special : kSpecialParents)
      if (std::strcmp(name, special) == 0) m_nSpecialParent = 1;
  }
  return m_nSpecialParent == 1;
}

// A kind other than hot or disabled gives the normal list. The result is null when the toolbar has
// no such list, and callers must allow for that.
HIMAGELIST CKTSkinObjectToolBar::GetImageList(int kind) const {
  const UINT message = kind == imagesHot ? TB_GETHOTIMAGELIST : kind == imagesDisabled ? TB_GETDISABLEDIMAGELIST
                                                                                      : TB_GETIMAGELIST;
  return reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, message, 0, 0));
}

// True when the arrow is a separate part beside the button: the toolbar draws arrows, and the
// button is a drop-down but not a whole drop-down.
bool CKTSkinObjectToolBar::HasSplitArrow(const TBBUTTON& button) const {
  const DWORD ex = (DWORD)::SendMessageA(m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0);
  return (ex & TBSTYLE_EX_DRAWDDARROWS) && (button.fsStyle & BTNS_DROPDOWN) && !(button.fsStyle & BTNS_WHOLEDROPDOWN);
}

// True for split arrows too, so a caller that wants just the arrow inside the button also tests
// HasSplitArrow. A whole drop-down has its arrow even without the extended style; a plain
// drop-down needs that style.
bool CKTSkinObjectToolBar::HasDropArrow(const TBBUTTON& button) const {
  const DWORD ex = (DWORD)::SendMessageA(m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0);
  return ((ex & TBSTYLE_EX_DRAWDDARROWS) && (button.fsStyle & BTNS_DROPDOWN)) ||
         (button.fsStyle & BTNS_WHOLEDROPDOWN);
}

bool CKTSkinObjectToolBar::HasButtonImage(const TBBUTTON& button) const {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  // False only when all three hold: list style, I_IMAGENONE and automatic size. Other buttons
  // without an image still count as having one for the layout, and DrawButtonImage then draws
  // nothing for their negative index.
  return !((style & TBSTYLE_LIST) && button.iBitmap == I_IMAGENONE && (button.fsStyle & BTNS_AUTOSIZE));
}

// Tells DrawButtonImage whether a disabled image can be drawn by ImageList_DrawIndirect with
// ILS_SATURATE, which needs version 6 of the common controls. The answer is remembered for each
// list, since finding it means going through a bitmap.
bool CKTSkinObjectToolBar::IsAlphaImageList(HIMAGELIST list) {
  if (!list || !m_pManager || m_pManager->GetComCtlVersion() < kSkinComCtlVersion6) return false;
  auto cached = m_alphaCache.find(list);
  if (cached != m_alphaCache.end()) return cached->second;
  // An empty list, or one whose first image cannot be read, has no alpha
  // and is asked again next time.
  IMAGEINFO info = {};
  if (ImageList_GetImageCount(list) <= 0 || !ImageList_GetImageInfo(list, 0, &info) || !info.hbmImage) return false;
  bool alpha = false;
  BITMAP bm = {};
  // Alpha is looked for only in 32 bit images of a list without a background colour. The image's
  // bitmap belongs to the list and must not be deleted here.
  if (::GetObjectA(info.hbmImage, sizeof bm, &bm) && bm.bmBitsPixel == 32 && ImageList_GetBkColor(list) == CLR_NONE) {
    int detect = -1;
    // The copy is made just for what it reports and is deleted at once. The list counts as having
    // alpha unless the report is 0, so a value left at -1 counts as alpha.
    if (HBITMAP copy = CreatePremultipliedBitmap(info.hbmImage, &detect)) ::DeleteObject(copy);
    alpha = detect != 0;
  }
  m_alphaCache.emplace(list, alpha);
  return alpha;
}

CString CKTSkinObjectToolBar::GetButtonText(int command) const {
  const LRESULT length = ::SendMessageA(m_hWnd, TB_GETBUTTONTEXTA, (WPARAM)command, 0);
  // A negative length is the answer for an unknown command, and 0 means an empty caption; both
  // give an empty string.
  if (length <= 0) return CString();
  std::vector<char> text((size_t)length + 1, '\0');
  ::SendMessageA(m_hWnd, TB_GETBUTTONTEXTA, (WPARAM)command, reinterpret_cast<LPARAM>(text.data()));
  text[(size_t)length] = '\0';
  return CString(text.data());
}

// Fills in the header and asks the parent synchronously. The parent may change the structure, and
// DrawButton reads the item state back from it. Without a parent the answer is 0, which is
// CDRF_DODEFAULT.
LRESULT CKTSkinObjectToolBar::SendCustomDraw(DWORD stage, NMTBCUSTOMDRAW* nmtb) {
  nmtb->nmcd.hdr.hwndFrom = m_hWnd;
  nmtb->nmcd.hdr.idFrom = (UINT_PTR)::GetDlgCtrlID(m_hWnd);
  nmtb->nmcd.hdr.code = (UINT)NM_CUSTOMDRAW;
  nmtb->nmcd.dwDrawStage = stage;
  HWND parent = ::GetParent(m_hWnd);
  return parent ? ::SendMessageA(parent, WM_NOTIFY, nmtb->nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(nmtb)) : 0;
}

// ---- Messages ----

BOOL CKTSkinObjectToolBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_PAINT: {
      CKTSkinObjectPaintDC dc(this);
      Paint(&dc);
      *pResult = 0;
      return TRUE;
    }
    case WM_ERASEBKGND:
      *pResult = OnEraseBackground(wParam, lParam);
      return TRUE;
    default:
      return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
}

LRESULT CKTSkinObjectToolBar::OnEraseBackground(WPARAM wParam, LPARAM lParam) {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  // Toolbars with custom erasing or a transparent background go to the base class; the brush
  // exchange below is for opaque ones.
  if (style & (TBSTYLE_CUSTOMERASE | TBSTYLE_TRANSPARENT)) return CKTSkinObjectFrame::OnEraseBkgnd(wParam, lParam);
  // The toolbar's own erasing is passed by; the class brush of a system
  // colour is the skin's for the time of the call.
  const ULONG_PTR brush = ::GetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND);
  CKTSkinManagerMetrics* metrics = GetMetrics();
  // A class brush from 1 to 30 is taken as a system colour index plus 1, so 16 stands for index
  // 15, COLOR_BTNFACE. Larger values are real brush handles and are left as they are.
  HBRUSH skin = brush >= 1 && brush <= 30 && metrics ? metrics->GetBrush((int)brush - 1) : nullptr;
  if (skin) ::SetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(skin));
  const LRESULT result = CallSystemDefWindowProc(WM_ERASEBKGND, wParam, lParam);
  // The class brush is shared by all windows of the class, so it must be put back right after the
  // call.
  if (skin) ::SetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND, (LONG_PTR)brush);
  return result;
}

// ---- Painting ----

void CKTSkinObjectToolBar::UpdateToolRects() {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  HWND tips = (style & TBSTYLE_TOOLTIPS) ? reinterpret_cast<HWND>(::SendMessageA(m_hWnd, TB_GETTOOLTIPS, 0, 0)) : nullptr;
  if (!tips) return;
  const int count = (int)::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0);
  for (int i = 0; i < count; ++i) {
    TBBUTTON button = {};
    if (!::SendMessageA(m_hWnd, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button))) continue;
    if ((button.fsState & TBSTATE_HIDDEN) || (button.fsStyle & BTNS_SEP)) continue;
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_hWnd;
    // The tooltip control finds a tool by its window and identifier together, here the toolbar and
    // the button's command. A button whose rectangle can't be read gets an empty one, so its tip
    // can't come up.
    tool.uId = (UINT_PTR)button.idCommand;
    if (!::SendMessageA(m_hWnd, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&tool.rect))) tool.rect = RECT{};
    ::SendMessageA(tips, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// Draws into a buffer in this order: face colour, the parent's pre-paint answer, the buttons, and
// the post-paint notice if the parent asked for one.
void CKTSkinObjectToolBar::Paint(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  UpdateToolRects();
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  CKTBufferDC buffer(pDC->GetSafeHdc(), client);
  if (!buffer.GetSafeHdc()) return;
  if (IsSpecialParent()) {
    // The default painting is given the buffer's DC as wParam, so its result still reaches the
    // window through the buffer.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(buffer.GetSafeHdc()), 0);
    return;
  }
  buffer.FillSolidRect(&client, GetColor(COLOR_BTNFACE));
  HGDIOBJ oldFont = nullptr;
  if (HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)))
    oldFont = ::SelectObject(buffer.GetSafeHdc(), font);
  NMTBCUSTOMDRAW nmtb = {};
  nmtb.nmcd.hdc = buffer.GetSafeHdc();
  nmtb.nmcd.rc = client;
  const LRESULT answer = SendCustomDraw(CDDS_PREPAINT, &nmtb);
  // CDRF_SKIPDEFAULT means that the parent has drawn the buttons itself.
  if (!(answer & CDRF_SKIPDEFAULT)) DrawButtons(&buffer);
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    // Cleared so that changes the parent made during the pre-paint stage don't come back to it in
    // the post-paint notice.
    nmtb = {};
    nmtb.nmcd.hdc = buffer.GetSafeHdc();
    nmtb.nmcd.rc = client;
    SendCustomDraw(CDDS_POSTPAINT, &nmtb);
  }
  if (oldFont) ::SelectObject(buffer.GetSafeHdc(), oldFont);
}

void CKTSkinObjectToolBar::DrawButtons(CDC* pDC) {
  CKTSkinManagerClass* skinClass = GetSkinClass();
  const int count = (int)::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0);
  for (int i = 0; i < count; ++i) {
    TBBUTTON button = {};
    if (!::SendMessageA(m_hWnd, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button))) continue;
    if (button.fsState & TBSTATE_HIDDEN) continue;
    CRect rect;
    if (!::SendMessageA(m_hWnd, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect))) continue;
    if (button.fsStyle & BTNS_SEP) {
      // A separator is drawn straight away, without a custom draw notice for the item, and not at
      // all when there is no skin class.
      if (skinClass) skinClass->DrawThemeBackground(pDC, TP_SEPARATOR, 0, &rect);
      continue;
    }
    DrawButton(pDC, i, button, rect);
  }
}

void CKTSkinObjectToolBar::DrawButton(CDC* pDC, int index, const TBBUTTON& button, const CRect& rect) {
  // 1. Ask the parent.
  NMTBCUSTOMDRAW nmtb = {};
  nmtb.nmcd.hdc = pDC->GetSafeHdc();
  nmtb.nmcd.rc = rect;
  nmtb.nmcd.dwItemSpec = (DWORD_PTR)button.idCommand;
  nmtb.nmcd.lItemlParam = (LPARAM)button.dwData;
  UINT itemState = 0;
  if ((int)::SendMessageA(m_hWnd, TB_GETHOTITEM, 0, 0) == index) itemState |= CDIS_HOT;
  if (button.fsState & TBSTATE_PRESSED) itemState |= CDIS_SELECTED;
  if (button.fsState & TBSTATE_CHECKED) itemState |= CDIS_CHECKED;
  // The toolbar stores an enabled flag, while custom draw uses a disabled one, so the test is
  // turned round.
  if (!(button.fsState & TBSTATE_ENABLED)) itemState |= CDIS_DISABLED;
  nmtb.nmcd.uItemState = itemState;
  const LRESULT answer = SendCustomDraw(CDDS_ITEMPREPAINT, &nmtb);
  if (answer & CDRF_SKIPDEFAULT) return;
  // The parent may have changed the state while answering, so everything below uses the returned
  // value and not the button's own flags.
  itemState = nmtb.nmcd.uItemState;
  const bool pressed = (itemState & CDIS_SELECTED) != 0, checked = (itemState & CDIS_CHECKED) != 0;
  const bool enabled = !(itemState & CDIS_DISABLED), hot = (itemState & CDIS_HOT) != 0;
  // Pressed and checked buttons shift their image and caption to look pushed in, unless the parent
  // answered TBCDRF_NOOFFSET.
  const bool offset = (pressed || checked) && !(answer & TBCDRF_NOOFFSET);

  // 2. Geometry.
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  const bool list = (style & TBSTYLE_LIST) != 0;
  const int cxEdge = ::GetSystemMetrics(SM_CXEDGE), cyEdge = ::GetSystemMetrics(SM_CYEDGE);
  // The room for the content, inside an edge on each side and less the drop arrow's share. The
  // image is centred in it; the caption has its own box, textBox.
  int contentWidth = rect.Width() - 2 * cxEdge;
  CRect textBox(rect.left + cxEdge, rect.top + cyEdge, rect.right - cxEdge, rect.bottom - cyEdge);
  const bool split = HasSplitArrow(button);
  const int arrowWidth = split ? ::GetSystemMetrics(SM_CYMENUCHECK) : 0;
  if (HasDropArrow(button)) {
    contentWidth -= kDropArrowWidth;
    textBox.right -= split ? arrowWidth : kDropArrowWidth;
  }
  const DWORD padding = (DWORD)::SendMessageA(m_hWnd, TB_GETPADDING, 0, 0);
  const int padX = LOWORD(padding), padY = HIWORD(padding);
  // The edges are part of the toolbar's vertical padding: with a padding of 6 and an edge of 2 the
  // offset is (6 - 4) / 2 = 1. A padding smaller than the edges gives 0.
  const int yOffset = std::max(0, (padY - 2 * cyEdge) / 2);
  int imageWidth = kDefaultImage, imageHeight = kDefaultImage;
  if (HIMAGELIST normal = GetImageList(imagesNormal)) ImageList_GetIconSize(normal, &imageWidth, &imageHeight);
  int xOffset = (contentWidth - imageWidth) / 2;
  if (list) xOffset = padX / 2;
  // Centres the image on the main part. For a button 38 wide, with an edge of 2, an arrow of 15
  // and an image of 16, contentWidth is 29 and the offset (4 + 29 - 16 - 15) / 2 = 1. The image
  // starts at 3, leaving 3 and 4 pixels around it in the 23 wide main part. Coming last, this also
  // replaces the list style's offset.
  if (split) xOffset = (2 * cxEdge + contentWidth - imageWidth - arrowWidth) / 2;

  // 3. The face.
  CKTSkinManagerClass* skinClass = GetSkinClass();
  if (skinClass && !(answer & TBCDRF_NOEDGES)) {
    // The first state that applies wins: disabled, pressed, checked, hot, normal. A checked button
    // therefore doesn't change its face under the pointer.
    const int state = !enabled ? kStateDisabled : pressed ? kStatePressed : checked ? kStateChecked
                                                           : hot             ? kStateHot
                                                                             : kStateNormal;
    if (split) {
      // Both parts get the same state and meet without a gap: 38 wide with an arrow of 15 gives 0
      // to 23 and 23 to 38.
      const CRect main(rect.left, rect.top, rect.right - arrowWidth, rect.bottom);
      const CRect arrow(rect.right - arrowWidth, rect.top, rect.right, rect.bottom);
      skinClass->DrawThemeBackground(pDC, TP_SPLITBUTTON, state, &main);
      skinClass->DrawThemeBackground(pDC, TP_SPLITBUTTONDROPDOWN, state, &arrow);
    } else {
      skinClass->DrawThemeBackground(pDC, TP_BUTTON, state, &rect);
    }
  }

  // 4. The image.
  const bool image = HasButtonImage(button);
  if (image) {
    int x = rect.left + cxEdge + xOffset + (offset ? 1 : 0);
    int y = rect.top + cyEdge + yOffset + (offset ? 1 : 0);
    // In the list style, when image and padding already fill the button, the edge is taken off
    // again so that the image isn't pushed out of it.
    if (list && imageHeight + padY >= rect.Height()) y -= cyEdge;
    if (list && imageWidth + padX >= rect.Width()) x -= cxEdge;
    DrawButtonImage(pDC, button, x, y, enabled, hot, checked);
  }

  // 5. The caption.
  const CString text = GetButtonText(button.idCommand);
  if (!text.IsEmpty()) {
    if (offset) textBox.OffsetRect(1, list ? 1 : 0);
    if (list && image && button.iBitmap != I_IMAGENONE)
      textBox.left += 2 * cxEdge + imageWidth;
    else if (!list)
      textBox.top += imageHeight + yOffset;
    // Fewer than two text rows give a single line; otherwise the caption may wrap.
    const int rows = (int)::SendMessageA(m_hWnd, TB_GETTEXTROWS, 0, 0);
    UINT format;
    if (list)
      format = rows < 2 ? (DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER)
                        : (DT_END_ELLIPSIS | DT_EDITCONTROL | DT_WORDBREAK | DT_SINGLELINE | DT_VCENTER);
    else
      format = rows < 2 ? (DT_END_ELLIPSIS | DT_SINGLELINE | DT_CENTER)
                        : (DT_END_ELLIPSIS | DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER);
    CRect box = textBox;
    box.OffsetRect(1, 1);
    // A narrow button can have no width left after the image and the arrow; the caption is then
    // left out.
    if (box.Width() > 0) {
      pDC->SetTextColor(GetColor(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
      pDC->SetBkMode(TRANSPARENT);
      pDC->DrawText(text, &box, format);
    }
  }

  // 6. The whole-button drop arrow.
  if (HasDropArrow(button) && !split) {
    // A triangle 5 pixels wide at the top that narrows to its tip 2 pixels below. For a button
    // from 0 to 22 high with its right edge at 60 the corners are (52, 10), (56, 10) and (54, 12).
    // When pressed, it moves 1 pixel right and down.
    const int c = (rect.top + rect.bottom) / 2;
    const int x = rect.right - kWholeArrowInset + (pressed ? 1 : 0);
    const int top = pressed ? c : c - 1;
    const POINT arrow[3] = {{x - 2, top}, {x + 2, top}, {x, top + 2}};
    FillTriangle(pDC->GetSafeHdc(), arrow, GetColor(COLOR_BTNTEXT));
  }

  // 7. After the item.
  if (answer & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(CDDS_ITEMPOSTPAINT, &nmtb);
}

void CKTSkinObjectToolBar::DrawButtonImage(CDC* pDC, const TBBUTTON& button, int x, int y, bool enabled, bool hot,
                                           bool checked) {
  // Negative values such as I_IMAGENONE name no image in the list.
  if (button.iBitmap < 0) return;
  HIMAGELIST normal = GetImageList(imagesNormal);
  HIMAGELIST list = normal;
  bool drawDisabled = false;
  // Hot or checked is tested before disabled. A missing hot list falls back to the normal one; a
  // missing disabled list means that the disabled look has to be made from the normal image.
  if (hot || checked) {
    if (HIMAGELIST hotList = GetImageList(imagesHot)) list = hotList;
  } else if (!enabled) {
    if (HIMAGELIST disabledList = GetImageList(imagesDisabled))
      list = disabledList;
    else
      drawDisabled = true;
  }
  if (!list) return;
  // Without alpha the disabled look is embossed from the image's shape. With alpha the drawing
  // goes on below, where ILS_SATURATE takes the colour out of the image.
  if (drawDisabled && !IsAlphaImageList(list)) {
    DrawEmbossed(pDC, list, button.iBitmap, x, y);
    return;
  }
  IMAGELISTDRAWPARAMS params = {};
  params.cbSize = sizeof params;
  params.himl = list;
  params.i = button.iBitmap;
  params.hdcDst = pDC->GetSafeHdc();
  params.x = x;
  params.y = y;
  params.rgbBk = GetColor(COLOR_BTNFACE);
  params.rgbFg = CLR_DEFAULT;
  params.fStyle = ILD_TRANSPARENT;
  if (drawDisabled) params.fState = ILS_SATURATE;
  ImageList_DrawIndirect(&params);
}

// Shows the image as a shape in two colours: a highlight copy 1 pixel right and down, with a
// shadow copy over it.
void CKTSkinObjectToolBar::DrawEmbossed(CDC* pDC, HIMAGELIST list, int index, int x, int y) {
  int cx = kDefaultImage, cy = kDefaultImage;
  ImageList_GetIconSize(list, &cx, &cy);
  // A mask of the image's shape without its lightest pixels: 0 where the
  // image is drawn, 1 elsewhere.
  HDC screen = ::GetDC(nullptr);
  HDC maskDC = ::CreateCompatibleDC(screen);
  HDC colorDC = ::CreateCompatibleDC(screen);
  HBITMAP mask = ::CreateBitmap(cx + 1, cy + 1, 1, 1, nullptr);
  HBITMAP color = ::CreateCompatibleBitmap(screen, cx + 1, cy + 1);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ oldMask = ::SelectObject(maskDC, mask), oldColor = ::SelectObject(colorDC, color);
  ::PatBlt(maskDC, 0, 0, cx + 1, cy + 1, WHITENESS);
  // ILD_MASK writes the list's mask: 0 for the image's pixels and 1 for the transparent ones.
  ImageList_Draw(list, index, maskDC, 0, 0, ILD_MASK);
  const COLORREF highlight = GetColor(COLOR_BTNHIGHLIGHT);
  const RECT whole = {0, 0, cx + 1, cy + 1};
  HBRUSH highlightBrush = ::CreateSolidBrush(highlight);
  ::FillRect(colorDC, &whole, highlightBrush);
  ::DeleteObject(highlightBrush);
  // The image is drawn over the highlight colour, which is then set as the background colour.
  // Copying from a colour to a monochrome bitmap turns pixels of the background colour into 1 and
  // others into 0. SRCPAINT adds those ones to the mask, so the image's highlight pixels drop out
  // of the shape.
  ImageList_Draw(list, index, colorDC, 0, 0, ILD_TRANSPARENT);
  ::SetBkColor(colorDC, highlight);
  ::BitBlt(maskDC, 0, 0, cx + 1, cy + 1, colorDC, 0, 0, SRCPAINT);

  HDC dc = pDC->GetSafeHdc();
  // Copying a monochrome bitmap to a colour DC uses the text colour for 0 and the background
  // colour for 1. Black and white make the mask's bits all zeros or all ones, which the raster
  // operation relies on; other colours would mix pattern and destination.
  const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0)), oldBk = ::SetBkColor(dc, RGB(255, 255, 255));
  CKTSkinManagerMetrics* metrics = GetMetrics();
  HBRUSH light = metrics ? metrics->GetBrush(COLOR_BTNHIGHLIGHT) : GetSysColorBrush(COLOR_BTNHIGHLIGHT);
  HBRUSH shadow = metrics ? metrics->GetBrush(COLOR_BTNSHADOW) : GetSysColorBrush(COLOR_BTNSHADOW);
  // The light copy goes first, so that the shadow covers it where they overlap and only a light
  // rim remains at the lower right. The brushes from the metrics or the system are not deleted
  // here.
  HGDIOBJ oldBrush = ::SelectObject(dc, light);
  ::BitBlt(dc, x + 1, y + 1, cx, cy, maskDC, 0, 0, kRopPatternThroughMask);
  ::SelectObject(dc, shadow);
  ::BitBlt(dc, x, y, cx, cy, maskDC, 0, 0, kRopPatternThroughMask);
  ::SelectObject(dc, oldBrush);
  ::SetTextColor(dc, oldText);
  ::SetBkColor(dc, oldBk);

  ::SelectObject(maskDC, oldMask);
  ::SelectObject(colorDC, oldColor);
  ::DeleteObject(mask);
  ::DeleteObject(color);
  ::DeleteDC(maskDC);
  ::DeleteDC(colorDC);
}
