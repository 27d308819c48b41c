/*
 * Sets up and takes down the windows the tab client tests run on. MakeFrame comes first, because
 * MakeChild and ClientArea use the frame it stores, and so does AttachClient unless it is given
 * another. Layout reads the client attached last. TearDown takes the clients off and deletes them
 * while the frame window still stands.
 */
#include "toolkit/tabs/tests/tab_client_fixture.h"

namespace tabtest {

LRESULT TabChild::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KT_GETTABCAPTION:
      // The answer points into the member's own buffer, so it holds only until the test changes
      // the caption.
      return caption.IsEmpty() ? 0 : (LRESULT)(LPCTSTR)caption;
    case WM_KT_GETTABTOOLTIP:
      return tooltip.IsEmpty() ? 0 : (LRESULT)(LPCTSTR)tooltip;
    case WM_KT_GETTABICON:
      return (LRESULT)icon;
    case WM_KT_GETTABCOLOR:
      return (LRESULT)color;
    case WM_GETICON:
      return (LRESULT)(wParam == ICON_SMALL ? smallIcon : bigIcon);
    default:
      return CMDIChildWnd::WindowProc(message, wParam, lParam);
  }
}

void TabClientFixture::SetUp() { TabFixture::SetUp(); }

void TabClientFixture::TearDown() {
  for (CKTTabClientWnd* p : clients) {
    p->Detach();
    delete p;
  }
  // Emptied so that a test calling TearDown in its body does not have the clients deleted twice.
  clients.clear();
  if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
  frame = nullptr;
  TabFixture::TearDown();
}

CMDIFrameWnd* TabClientFixture::MakeFrame(bool bCommandBars, int nTheme, CRect rc) {
  CMDIFrameWnd* pFrame = bCommandBars ? static_cast<CMDIFrameWnd*>(new BarsFrame) : new PlainFrame;
  if (!pFrame->Create(nullptr, "工作区", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc)) return nullptr;
  if (bCommandBars) {
    auto* pBars = static_cast<BarsFrame*>(pFrame);
    // The bars must exist before the theme is set, and both come before AttachClient, which takes
    // the theme over.
    pBars->InitCommandBars();
    pBars->GetCommandBars()->SetTheme(nTheme);
  }
  frame = pFrame;
  return pFrame;
}

TabChild* TabClientFixture::MakeChild(const char* title) {
  auto* pChild = new TabChild;
  if (!pChild->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame))
    return nullptr;
  return pChild;
}

CKTTabClientWnd* TabClientFixture::AttachClient(BOOL bGroups, CMDIFrameWnd* pFrame) {
  auto* pClient = new CKTTabClientWnd;
  UseTestFont(pClient->GetPaintManager());
  clients.push_back(pClient);
  pClient->Attach(pFrame ? pFrame : frame, bGroups);
  client = pClient;
  return pClient;
}

std::string TabClientFixture::Layout() const {
  std::string out;
  for (int i = 0; i < client->GetWorkspaceCount(); ++i) {
    if (i) out += "|";
    CKTTabClientWnd::CWorkspace* pWorkspace = client->GetWorkspace(i);
    for (int j = 0; j < pWorkspace->GetItemCount(); ++j) {
      if (j) out += ",";
      CKTTabManagerItem* pItem = pWorkspace->GetItem(j);
      // With the second of two tabs selected and a third alone in the next group, this gives
      // "a,b*|c*": each group stars its own selection.
      out += pItem == pWorkspace->m_pNewWindowItem ? "+" : Caption(pItem);
      if (pItem == pWorkspace->GetSelectedItem()) out += "*";
    }
  }
  return out;
}

CRect TabClientFixture::ClientArea() const {
  // Screen coordinates at first; mapping both corners as two points turns them into the frame's
  // client coordinates.
  CRect rc;
  ::GetWindowRect(frame->m_hWndMDIClient, rc);
  ::MapWindowPoints(nullptr, frame->m_hWnd, (LPPOINT)&rc, 2);
  return rc;
}

}  // namespace tabtest
