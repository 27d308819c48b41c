// The tree view: notifications in the parent's character set, selection and
// expansion with their refusals, inserting (sorted, first, after), walking,
// hit tests, callbacks, custom draw, label editing and check boxes.
#include <cstring>
#include <string>

#include "platform/base/crt.h"
#include "platform/comctl/tests/treeview_fixture.h"

namespace {

using cctest::CcFixture;

// Exercises a tree view through its messages and through real mouse and key input, checking both
// the resulting tree and the notes its parent received. MakeTree stores the handle in the base
// fixture's tree member, which lets the parent callback note where the caret stood when each note
// came. The small helpers wrap one tree message each, so the tests read as steps: build with Add,
// clear events, act, then compare Codes or Of with the state. Replies placed in answers make the
// parent refuse or supply things, and they stay in force until cleared.
class TreeTest : public CcFixture {
 protected:
  // The last two arguments pick the parent's own character set and its WM_NOTIFYFORMAT reply;
  // together they decide whether the A or W notes arrive.
  HWND MakeTree(DWORD style, bool ansiWindow = false, LRESULT format = 0) {
    MakeParent(ansiWindow, format);
    tree = MakeChild(WC_TREEVIEWW, style, 10, 10, 300, 200);
    return tree;
  }
  // The text need only live for the call: tests pass temporaries and still read the label back
  // later.
  HTREEITEM Add(const std::u16string& text, HTREEITEM parentItem = TVI_ROOT, HTREEITEM after = TVI_LAST,
                LPARAM data = 0) {
    TVINSERTSTRUCTW ins{};
    ins.hParent = parentItem;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = const_cast<LPWSTR>(text.c_str());
    ins.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  }
  // The item may be null for codes that start from the tree itself, such as TVGN_ROOT, TVGN_CARET
  // and TVGN_FIRSTVISIBLE.
  HTREEITEM Next(HTREEITEM h, UINT code) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(h)));
  }
  // The buffer holds 63 characters and the terminator, so keep test labels shorter than that.
  std::u16string Text(HTREEITEM h) {
    char16_t buf[64] = {};
    TVITEMW it{};
    it.mask = TVIF_TEXT;
    it.hItem = h;
    it.pszText = buf;
    it.cchTextMax = 64;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    return buf;
  }
  HTREEITEM Caret() { return Next(nullptr, TVGN_CARET); }
  // False means that the selection did not go through, for instance because the parent refused it.
  bool Select(HTREEITEM h) { return SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(h)) != 0; }
  // A bare truth test on the result passes if any bit of the mask is set; to require several bits,
  // compare with the mask.
  UINT State(HTREEITEM h, UINT mask) {
    return static_cast<UINT>(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(h), mask));
  }
  // With text true this is the label alone, otherwise the full row. The reply is not checked, so
  // ask about an item that is on show.
  RECT Rect(HTREEITEM h, bool text) {
    RECT rc{};
    std::memcpy(&rc, &h, sizeof h);  // the item goes in where the rectangle comes back
    SendMessageW(tree, TVM_GETITEMRECT, text, reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
};

TEST_F(TreeTest, SelectionNotesComeInTheCharacterSetTheParentAsksFor) {
  // A format of 0 leaves the choice to the parent window's own character set. The last two rows
  // show that an NFR_ reply overrides the window's set in both directions.
  struct Case {
    bool ansiWindow;
    LRESULT format;
    UINT changing, changed;
  } cases[] = {
      {false, 0, TVN_SELCHANGINGW, TVN_SELCHANGEDW},
      {true, 0, TVN_SELCHANGINGA, TVN_SELCHANGEDA},
      {false, NFR_ANSI, TVN_SELCHANGINGA, TVN_SELCHANGEDA},
      {true, NFR_UNICODE, TVN_SELCHANGINGW, TVN_SELCHANGEDW},
  };
  for (const Case& c : cases) {
    MakeTree(TVS_HASLINES, c.ansiWindow, c.format);
    HTREEITEM a = Add(u"客户"), b = Add(u"订单");
    // Drops what building the tree caused, so that index 0 is the selection of a and index 1 the
    // move from a to b.
    events.clear();
    ASSERT_TRUE(Select(a));
    ASSERT_TRUE(Select(b));
    auto changing = Of(c.changing);
    auto changed = Of(c.changed);
    // A fatal check, because the lines below read index 1.
    ASSERT_EQ(changing.size(), 2u);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changing[1].oldItem, a);
    EXPECT_EQ(changing[1].newItem, b);
    // A selection made by message has neither mouse nor keyboard as its cause.
    EXPECT_EQ(changing[1].action, static_cast<UINT>(TVC_UNKNOWN));
    // While SELCHANGING runs the caret has not moved yet.
    EXPECT_EQ(changing[1].caretDuring, a);
    EXPECT_EQ(changed[1].caretDuring, b);
    EXPECT_TRUE(State(b, TVIS_SELECTED));
    EXPECT_FALSE(State(a, TVIS_SELECTED));
    // Takes the tree down with the parent, so the next case starts from a new pair.
    DestroyWindow(parent);
  }
}

TEST_F(TreeTest, RefusedSelectionKeepsTheCaretAndActionsNameTheCause) {
  MakeTree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM a = Add(u"一"), b = Add(u"二");
  ASSERT_TRUE(Select(a));
  // TRUE from the changing note forbids the move. The W code is the right key, as the parent here
  // is a Unicode window.
  answers[TVN_SELCHANGINGW] = [](NMHDR*) { return TRUE; };
  EXPECT_FALSE(Select(b));
  EXPECT_EQ(Caret(), a);
  EXPECT_TRUE(Of(TVN_SELCHANGEDW).size() == 1u);  // only the first selection

  // The refusal has to go first, or the key press below would be turned down as well.
  answers.clear();
  events.clear();
  SetFocus(tree);
  // Starts from a, where the refused selection left the caret, so one step down reaches b.
  Key(VK_DOWN);
  EXPECT_EQ(Caret(), b);
  ASSERT_EQ(Of(TVN_SELCHANGEDW).size(), 1u);
  EXPECT_EQ(Of(TVN_SELCHANGEDW)[0].action, static_cast<UINT>(TVC_BYKEYBOARD));
  EXPECT_EQ(Of(TVN_KEYDOWN).size(), 1u);

  events.clear();
  RECT ra = Rect(a, true);
  // Three pixels inside the label's left edge, so the click hits the text and not the button or
  // the lines.
  Click(tree, POINT{ra.left + 3, (ra.top + ra.bottom) / 2});
  EXPECT_EQ(Caret(), a);
  // The click is told before the caret moves.
  auto codes = Codes();
  // A lower bound and not an exact count: the click, changing and changed notes must be there, and
  // others may come with them.
  ASSERT_GE(codes.size(), 3u);
  auto click = Of(NM_CLICK);
  ASSERT_EQ(click.size(), 1u);
  EXPECT_EQ(click[0].caretDuring, b);
  ASSERT_EQ(Of(TVN_SELCHANGEDW).size(), 1u);
  EXPECT_EQ(Of(TVN_SELCHANGEDW)[0].action, static_cast<UINT>(TVC_BYMOUSE));
}

TEST_F(TreeTest, ExpandTellsTheParentOnceUnlessTheUserAsks) {
  MakeTree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM top = Add(u"会员");
  HTREEITEM kid = Add(u"金卡", top);
  EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(kid)));  // no children
  events.clear();
  EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top)));
  // The first expansion of an item notifies even when a message asks for it. It also sets
  // TVIS_EXPANDEDONCE, and that bit keeps the later message calls quiet.
  EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
  EXPECT_EQ(Of(TVN_ITEMEXPANDINGW)[0].action, static_cast<UINT>(TVE_EXPAND));
  EXPECT_TRUE(State(top, TVIS_EXPANDED | TVIS_EXPANDEDONCE) == (TVIS_EXPANDED | TVIS_EXPANDEDONCE));
  // The child has a visible row before it only if it is itself on show, so this confirms the
  // expansion in the layout.
  EXPECT_EQ(Next(kid, TVGN_PREVIOUSVISIBLE), top);

  events.clear();
  EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(top)));
  EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top)));
  EXPECT_TRUE(Codes().empty());  // expanded once: the caller's own calls are silent
  EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND | 0, reinterpret_cast<LPARAM>(nullptr)));

  // The user's keys always tell, and the parent may refuse.
  Select(top);
  SetFocus(tree);
  events.clear();
  answers[TVN_ITEMEXPANDINGW] = [](NMHDR*) { return TRUE; };
  // Left on an open item asks to collapse it. The refusal leaves the item open and stops the
  // process before the expanded note.
  Key(VK_LEFT);
  EXPECT_TRUE(State(top, TVIS_EXPANDED));
  EXPECT_EQ(Of(TVN_ITEMEXPANDINGW).size(), 1u);
  EXPECT_TRUE(Of(TVN_ITEMEXPANDEDW).empty());
  answers.clear();
  Key(VK_LEFT);
  EXPECT_FALSE(State(top, TVIS_EXPANDED));
  // events was not cleared since the refused attempt, so a total of 1 means that just the second
  // key press completed.
  EXPECT_EQ(Of(TVN_ITEMEXPANDEDW).size(), 1u);

  // Collapse-reset drops the children and starts over.
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
  events.clear();
  // The reset deletes the one child, hence one delete note, and takes back TVIS_EXPANDEDONCE, so a
  // later expansion would notify again. A count of 1 leaves the top item alone.
  EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, reinterpret_cast<LPARAM>(top)));
  EXPECT_EQ(Of(TVN_DELETEITEMW).size(), 1u);
  EXPECT_EQ(Next(top, TVGN_CHILD), nullptr);
  EXPECT_FALSE(State(top, TVIS_EXPANDEDONCE));
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 1);
}

TEST_F(TreeTest, CollapsingAroundTheCaretMovesItToTheCollapsedItem) {
  MakeTree(TVS_HASBUTTONS);
  HTREEITEM top = Add(u"父");
  HTREEITEM kid = Add(u"子", top);
  Select(kid);
  EXPECT_TRUE(State(top, TVIS_EXPANDED));  // selecting opened the way
  // The caret may not stay on a row that is no longer shown, so it goes up to the item being
  // closed.
  SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(top));
  EXPECT_EQ(Caret(), top);
}

TEST_F(TreeTest, InsertPlacesSortedFirstAndAfterAndTheWalkFollows) {
  MakeTree(TVS_HASLINES);
  // The four sorted inserts arrive out of order and settle as Alpha, bravo, charlie, delta. zulu
  // is then forced to the front, and after-c goes right behind the charlie handle, giving the
  // order compared below.
  Add(u"delta", TVI_ROOT, TVI_SORT);
  Add(u"Alpha", TVI_ROOT, TVI_SORT);
  HTREEITEM c = Add(u"charlie", TVI_ROOT, TVI_SORT);
  Add(u"bravo", TVI_ROOT, TVI_SORT);
  HTREEITEM first = Add(u"zulu", TVI_ROOT, TVI_FIRST);
  Add(u"after-c", TVI_ROOT, c);
  std::vector<std::u16string> order;
  // The usual walk over siblings: start at TVGN_ROOT and follow TVGN_NEXT until it gives null.
  for (HTREEITEM h = Next(nullptr, TVGN_ROOT); h; h = Next(h, TVGN_NEXT)) order.push_back(Text(h));
  EXPECT_EQ(order, (std::vector<std::u16string>{u"zulu", u"Alpha", u"bravo", u"charlie", u"after-c", u"delta"}));
  EXPECT_EQ(Next(first, TVGN_PREVIOUS), nullptr);
  EXPECT_EQ(Next(first, TVGN_PARENT), nullptr);
  EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), first);
  EXPECT_EQ(Text(Next(nullptr, TVGN_LASTVISIBLE)), u"delta");
  // A handle from nowhere is refused, not followed.
  EXPECT_EQ(Next(reinterpret_cast<HTREEITEM>(0x1234), TVGN_NEXT), nullptr);

  // Sorting with a callback orders by item data.
  for (HTREEITEM h = Next(nullptr, TVGN_ROOT); h; h = Next(h, TVGN_NEXT)) {
    TVITEMW it{};
    it.mask = TVIF_PARAM;
    it.hItem = h;
    // Item data becomes the label's length: 4 for zulu, 5 for Alpha, bravo and delta, 7 for
    // charlie and after-c.
    it.lParam = static_cast<LPARAM>(Text(h).size());
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  }
  // A negative result puts a first. Equal lengths keep their earlier order, so after-c stays
  // behind charlie and ends up last. The lambda captures nothing, which lets it convert to the
  // plain function pointer that the structure needs.
  TVSORTCB cb{TVI_ROOT, [](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a - b); }, 0};
  EXPECT_TRUE(SendMessageW(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&cb)));
  EXPECT_EQ(Text(Next(nullptr, TVGN_ROOT)), u"zulu");  // shortest; stable among equals
  EXPECT_EQ(Text(Next(nullptr, TVGN_LASTVISIBLE)), u"after-c");
}

TEST_F(TreeTest, HitTestNamesEachPartOfARow) {
  MakeTree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM top = Add(u"顶层");
  Add(u"下层", top);
  RECT label = Rect(top, true);
  RECT row = Rect(top, false);
  int mid = (row.top + row.bottom) / 2;
  // TVS_LINESATROOT gives root items an indent column of their own with the button in it, so half
  // an indent lands on the button.
  int indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
  // The points are in client coordinates of a tree 300 wide and 200 high. The one open row is near
  // the top, so y = 150 is empty space inside the window, while y = -5 and x = 400 lie outside it.
  struct Case {
    POINT pt;
    UINT flags;
    bool item;
  } cases[] = {
      {{label.left + 3, mid}, TVHT_ONITEMLABEL, true},
      {{label.right + 10, mid}, TVHT_ONITEMRIGHT, true},
      {{indent / 2, mid}, TVHT_ONITEMBUTTON, true},
      {{5, 150}, TVHT_NOWHERE, false},
      {{5, -5}, TVHT_ABOVE, false},
      {{400, 5}, TVHT_TORIGHT, false},
  };
  for (const Case& c : cases) {
    TVHITTESTINFO hti{c.pt, 0, nullptr};
    HTREEITEM got = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hti)));
    EXPECT_EQ(hti.flags, c.flags) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(got, c.item ? top : nullptr);
  }
  // A click on the button expands by mouse.
  events.clear();
  // top is the first row, so mid, measured while it was closed, still fits.
  Click(tree, POINT{indent / 2, mid});
  EXPECT_TRUE(State(top, TVIS_EXPANDED));
  EXPECT_EQ(Of(TVN_ITEMEXPANDEDW).size(), 1u);
}

TEST_F(TreeTest, CallbackTextIsAskedForInTheParentsCharacterSet) {
  MakeTree(TVS_HASLINES, true);
  answers[TVN_GETDISPINFOA] = [](NMHDR* nm) {
    auto* di = reinterpret_cast<NMTVDISPINFOA*>(nm);
    // The mask says what is being asked, and one note may ask for both things, so each bit is
    // tested separately. The copy is bounded by the size that the tree states for its buffer.
    if (di->item.mask & TVIF_TEXT) lstrcpynA(di->item.pszText, "回访", di->item.cchTextMax);
    if (di->item.mask & TVIF_CHILDREN) di->item.cChildren = 1;
    return 0;
  };
  TVINSERTSTRUCTA ins{};
  ins.hParent = TVI_ROOT;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_CHILDREN;
  // No text is stored with the item. Reading it back sends the A note to this parent, and the ANSI
  // answer is converted before the Unicode TVM_GETITEMW returns it.
  ins.item.pszText = LPSTR_TEXTCALLBACKA;
  ins.item.cChildren = I_CHILDRENCALLBACK;
  HTREEITEM h = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Text(h), u"回访");
  EXPECT_FALSE(Of(TVN_GETDISPINFOA).empty());
  EXPECT_TRUE(Of(TVN_GETDISPINFOW).empty());
  // Children asked for by callback: the item expands though it has none yet.
  EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(h)));
  // The children answer of 1 is what lets the expansion begin, giving a parent the chance to add
  // children at this point.
  EXPECT_EQ(Of(TVN_ITEMEXPANDINGA).size(), 1u);
}

TEST_F(TreeTest, DeletingTheCaretMovesItAndTellsOfEveryItem) {
  MakeTree(TVS_HASLINES);
  HTREEITEM a = Add(u"甲", TVI_ROOT, TVI_LAST, 1), b = Add(u"乙", TVI_ROOT, TVI_LAST, 2);
  Add(u"乙一", b);
  Select(a);
  events.clear();
  // The caret stands on a, so it has to move before the item goes; the next sibling, b, takes it
  // and a selection note is sent.
  EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a)));
  EXPECT_EQ(Caret(), b);
  ASSERT_EQ(Of(TVN_DELETEITEMW).size(), 1u);
  EXPECT_EQ(Of(TVN_DELETEITEMW)[0].oldItem, a);
  ASSERT_EQ(Of(TVN_SELCHANGEDW).size(), 1u);
  EXPECT_EQ(Of(TVN_SELCHANGEDW)[0].newItem, b);
  events.clear();
  EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  // Deleting TVI_ROOT empties the tree: b and its child are the two items left, so two notes come.
  EXPECT_EQ(Of(TVN_DELETEITEMW).size(), 2u);
  EXPECT_EQ(Caret(), nullptr);
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 0);
  // A handle to a deleted item is recognised as stale and refused.
  EXPECT_FALSE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b)));  // already gone
}

TEST_F(TreeTest, CustomDrawStagesFollowTheParentsAnswers) {
  MakeTree(TVS_HASLINES);
  HTREEITEM a = Add(u"一"), b = Add(u"二");
  recordCustomDraw = true;
  // Item notes come just because the first stage asked for them, and an item's post-paint note
  // because its own pre-paint answer did. Colours written into the structure at pre-paint are used
  // for that item's text.
  answers[NM_CUSTOMDRAW] = [](NMHDR* nm) -> LRESULT {
    auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(nm);
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      cd->clrText = RGB(200, 0, 0);
      return CDRF_NOTIFYPOSTPAINT;
    }
    return CDRF_DODEFAULT;
  };
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 300, 200);
  SelectObject(mem, bmp);
  events.clear();
  SendMessageW(tree, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
  std::vector<std::pair<DWORD, DWORD_PTR>> stages;
  for (const auto& e : Of(NM_CUSTOMDRAW)) stages.emplace_back(e.stage, e.spec);
  // Rows are drawn from top to bottom, and each row's pre and post notes stand together before the
  // next row starts. The item's handle is its spec.
  std::vector<std::pair<DWORD, DWORD_PTR>> want{
      {CDDS_PREPAINT, 0},
      {CDDS_ITEMPREPAINT, reinterpret_cast<DWORD_PTR>(a)},
      {CDDS_ITEMPOSTPAINT, reinterpret_cast<DWORD_PTR>(a)},
      {CDDS_ITEMPREPAINT, reinterpret_cast<DWORD_PTR>(b)},
      {CDDS_ITEMPOSTPAINT, reinterpret_cast<DWORD_PTR>(b)},
      {CDDS_POSTPAINT, 0},
  };
  EXPECT_EQ(stages, want);
  // The colour the parent chose is what the text was drawn with.
  RECT label = Rect(a, true);
  // Smoothed text blends with the background, so the search accepts a clearly red pixel and not
  // exactly 200, 0, 0. A white background fails the test on its green and blue, and the loops stop
  // at the first hit.
  bool red = false;
  for (int y = label.top; y < label.bottom && !red; ++y)
    for (int x = label.left; x < label.right && !red; ++x) {
        COLORREF c = GetPixel(mem, x, y);
        red = GetRValue(c) > 120 && GetGValue(c) < 90 && GetBValue(c) < 90;
      }
  EXPECT_TRUE(red);
  // Frees the DC first, since the bitmap is still selected into it.
  DeleteDC(mem);
  DeleteObject(bmp);
  ReleaseDC(nullptr, screen);
}

TEST_F(TreeTest, LabelEditingEndsThroughTheParent) {
  MakeTree(TVS_HASLINES | TVS_EDITLABELS);
  HTREEITEM a = Add(u"旧名");
  // TRUE here forbids the editing, so the message returns no edit control.
  answers[TVN_BEGINLABELEDITW] = [](NMHDR*) { return TRUE; };
  EXPECT_EQ(SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(a)), 0);
  answers.clear();
  HWND edit = reinterpret_cast<HWND>(SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(a)));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0)), edit);
  char16_t buf[32] = {};
  GetWindowTextW(edit, buf, 32);
  EXPECT_EQ(std::u16string(buf), u"旧名");
  SetWindowTextW(edit, u"新名");
  // A parent that answers FALSE keeps the old label.
  EXPECT_TRUE(SendMessageW(tree, TVM_ENDEDITLABELNOW, FALSE, 0));
  EXPECT_EQ(Text(a), u"旧名");
  EXPECT_FALSE(IsWindow(edit));

  answers[TVN_ENDLABELEDITW] = [](NMHDR* nm) -> LRESULT {
    // The text is null when the editing was cancelled, so this accepts a finished edit and nothing
    // else.
    return reinterpret_cast<NMTVDISPINFOW*>(nm)->item.pszText != nullptr;
  };
  edit = reinterpret_cast<HWND>(SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(a)));
  ASSERT_NE(edit, nullptr);
  SetWindowTextW(edit, u"新名");
  // No SetFocus is needed, because the edit control takes the focus when the editing starts;
  // Return then finishes it.
  Key(VK_RETURN);
  EXPECT_EQ(Text(a), u"新名");
  EXPECT_EQ(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0), 0);
  edit = reinterpret_cast<HWND>(SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(a)));
  SetWindowTextW(edit, u"作废");
  // The accepting handler is still in place, so it is the cancel, and not a refusal, that keeps
  // the label.
  Key(VK_ESCAPE);
  EXPECT_EQ(Text(a), u"新名");
}

TEST_F(TreeTest, CheckBoxesToggleWithSpaceAndAClickOnTheStateImage) {
  MakeTree(TVS_HASLINES | TVS_CHECKBOXES);
  HTREEITEM a = Add(u"短信");
  // State images count from 1, with 0 meaning none: 1 is the empty box and 2 the ticked one. The
  // macro shifts the index into bits 12 to 15, so these are 0x1000 and 0x2000.
  EXPECT_EQ(State(a, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1u));
  // The test supplies no images, so the tree must have made its own list for the check boxes.
  EXPECT_NE(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_STATE, 0), 0);
  Select(a);
  SetFocus(tree);
  Key(VK_SPACE);
  EXPECT_EQ(State(a, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2u));
  RECT row = Rect(a, false), label = Rect(a, true);
  // The state image sits just left of the label, so 8 pixels before the text hits it. The click
  // turns image 2 back into 1.
  Click(tree, POINT{label.left - 8, (row.top + row.bottom) / 2});
  EXPECT_EQ(State(a, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1u));
}

TEST_F(TreeTest, TypingFindsTheNextItemByItsStart) {
  MakeTree(TVS_HASLINES);
  Add(u"apple");
  HTREEITEM b = Add(u"banana");
  HTREEITEM b2 = Add(u"blueberry");
  SetFocus(tree);
  SendMessageW(tree, WM_CHAR, u'b', 0);
  EXPECT_EQ(Caret(), b);
  // Typed right after the b, this joins it to search for "bl", which passes over banana. Taken as
  // a new search, l would match none of the three labels.
  SendMessageW(tree, WM_CHAR, u'l', 0);
  EXPECT_EQ(Caret(), b2);
}

}  // namespace
