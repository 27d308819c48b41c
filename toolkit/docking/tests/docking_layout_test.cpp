// Layouts: the close-time save, persistence over every back end, and the
// load failures that must leave the live layout as it was.
#include <climits>
#include <ctime>
#include <fstream>
#include <sstream>

#include "toolkit/docking/tests/docking_fixture.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/foundation/prop_exchange_ini.h"
#include "toolkit/foundation/prop_exchange_registry.h"
#include "toolkit/foundation/prop_exchange_xml.h"
#include "platform/kernel/tests/registry_writes.h"

namespace {

using dockingtest::DockingFixture;

// Relative to HKEY_CURRENT_USER. Only the registry round trip uses it: it opens the key itself and
// passes the handle to the exchange, where the other tests pass nullptr.
const char kApp[] = "Software\\tams-docking-test";

class DockingLayout : public DockingFixture {
 protected:
  // Answers an empty string when the file can't be opened, so a search for text that must be
  // present fails as a plain expectation.
  std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The INI form of a layout the test writes by hand, loaded through
  // ExchangeLayout; answers the load result.
  BOOL LoadIni(const std::string& text) {
    // The unnamed ofstream is destroyed at the end of its statement, which flushes and closes the
    // file before the exchange opens it. Opening also truncates, so no text of an earlier case is
    // left behind.
    std::string path = Path("layout.ini");
    std::ofstream(path) << text;
    // TRUE makes the exchange load, FALSE makes it save. The section path has to match the headers
    // in the hand-written text, or no key of the case would be found.
    CKTPropExchangeIniFile px(TRUE, nullptr, "DockingPaneLayouts\\NormalLayout");
    px.AssignFile(path.c_str());
    return manager->ExchangeLayout(&px);
  }
  // A live layout with two panes tabbed on the left and one at the bottom.
  void BuildLayout() {
    // Pane 1 is the tab group's anchor and gets a two-part title, which the round trip later
    // checks as title "Output" and tab caption "Out".
    CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 200, 120), KTDockLeft);
    manager->CreatePane(2, CRect(0, 0, 200, 120), KTDockLeft);
    manager->AttachPane(manager->FindPane(2), a);
    manager->CreatePane(3, CRect(0, 0, 300, 90), KTDockBottom);
    a->SetTitle("Output\nOut");
  }
  // The shape of the live layout, for comparing before and after.
  std::string Shape() {
    // The form is the node count, a colon, then "id@direction," for each pane in list order:
    // "5:5@3," is five nodes with pane 5 on side 3, and "2:" is two nodes and no pane. Rectangles,
    // titles and the hidden state are not part of it, so a test that cares about those must check
    // them itself.
    std::ostringstream os;
    CKTDockingPaneLayout* pLayout = manager->GetLayout();
    os << pLayout->GetNodes().size() << ":";
    for (auto& info : pLayout->GetPaneList())
      os << info.pPane->GetId() << "@" << manager->GetPaneDirection(info.pPane) << ",";
    return os.str();
  }
};

// The program's close: a manager with no pane, its layout copied and saved
// as "NormalLayout" in the application's profile (registry or INI file).
TEST_F(DockingLayout, TheCloseTimeSaveOfAnEmptyManagerIsExact) {
  // Save and Load take only a section name, so the store is chosen on the application object
  // before either runs. Each round makes its own CWinApp, which keeps the registry choice of the
  // second round away from the first.
  for (BOOL bRegistry : {FALSE, TRUE}) {
    SCOPED_TRACE(bRegistry ? "registry" : "ini");
    CWinApp app("tams");
    std::string ini = Path("tams.ini");
    // As in MFC, the application object frees its profile name itself, so the INI path is given to
    // it as a heap copy and not as a pointer into the local string.
    if (bRegistry)
      app.SetRegistryKey("Studio");
    else
      app.m_pszProfileName = strdup(ini.c_str());

    // CreateLayout answers a detached layout that the caller must release. GetLayout with an
    // argument copies the live layout into it; without one it answers the live layout itself.
    CKTDockingPaneLayout* pLayout = manager->CreateLayout();
    manager->GetLayout(pLayout);
    {
      // Every pane's section and value, in one write of the registry's file.
      storetest::RegistryWrites writes;
      pLayout->Save("NormalLayout");
      EXPECT_EQ(writes.Count(), bRegistry ? 1 : 0);
    }
    pLayout->InternalRelease();

    CKTPropExchange* in;
    if (bRegistry) {
      in = new CKTPropExchangeRegistry(TRUE, nullptr, "DockingPaneLayouts\\NormalLayout");
    } else {
      // Kept in its own type until the file is assigned, since AssignFile is called on the INI
      // class and not through the base pointer.
      auto* pIni = new CKTPropExchangeIniFile(TRUE, nullptr, "DockingPaneLayouts\\NormalLayout");
      pIni->AssignFile(ini.c_str());
      in = pIni;
    }
    // Reads one integer with -99 as the default, so -99 in the checks below means the key is
    // missing. A named section is a separate object to be released after the read; with nullptr
    // the read goes to the root exchange, which must stay alive for later calls.
    auto value = [&](const char* section, const char* key) {
      CKTPropExchange* s = section ? in->GetSection(section) : in;
      int n = -99;
      PX_Int(s, key, n, -99);
      if (section) s->InternalRelease();
      return n;
    };
    // An empty manager still has two nodes. Summary refers to them by record number: Client=1 is
    // the record Pane-1 and TopContainer=2 is Pane-2. Inside Pane-2 the key Pane-1 is a child
    // position and its value 1 is again a record number, so the splitter holds the client.
    EXPECT_EQ(value("Summary", "Panes"), 2);
    EXPECT_EQ(value("Summary", "TopContainer"), 2);
    EXPECT_EQ(value("Summary", "Client"), 1);
    int schema = value(nullptr, "Schema");
    EXPECT_TRUE(schema == 38 || schema == -99) << schema;  // left out as the default
    EXPECT_EQ(value("Pane-1", "Type"), 4);
    EXPECT_EQ(value("Pane-2", "Type"), 2);
    EXPECT_EQ(value("Pane-2", "Horiz"), 1);
    EXPECT_EQ(value("Pane-2", "Panes"), 1);
    EXPECT_EQ(value("Pane-2", "Pane-1"), 1);
    // The sizes themselves are not pinned; it is enough that both records store them.
    for (const char* rec : {"Pane-1", "Pane-2"}) {
      EXPECT_NE(value(rec, "DockingCX"), -99) << rec;
      EXPECT_NE(value(rec, "DockingCY"), -99) << rec;
    }
    in->InternalRelease();
    // It loads back from the same place.
    CKTDockingPaneLayout* pBack = manager->CreateLayout();
    EXPECT_TRUE(pBack->Load("NormalLayout"));
    EXPECT_TRUE(pBack->IsValid());
    pBack->InternalRelease();
  }
}

// A long layout in the INI form (tabbed groups on every edge, floating
// panes and side panels, some at the ends of the rectangle range) loads in
// a small share of a second: each key read used to parse the whole file
// again, seconds of processor time for a few kilobytes.
TEST_F(DockingLayout, ALongIniLayoutLoadsQuickly) {
  // Ids run on through all three groups: 1 to 20 for the four edges with five tabs each, 21 to 23
  // for the floating panes, 24 to 26 for the side panels.
  int id = 1;
  const int sides[] = {KTDockLeft, KTDockRight, KTDockTop, KTDockBottom};
  for (int side : sides) {
    CKTDockingPane* first = manager->CreatePane(id++, CRect(0, 0, 200, 120), side);
    for (int k = 0; k < 4; ++k) manager->AttachPane(manager->CreatePane(id++, CRect(0, 0, 200, 120), side), first);
  }
  for (int k = 0; k < 3; ++k)
    manager->FloatPane(manager->CreatePane(id++, CRect(0, 0, 120, 120), KTDockTop), CRect(50 + k, 50, 250, 250));
  // The second rectangle spans the whole int range, so its width doesn't fit an int; the third has
  // its left edge right of its right edge. Both must get through saving and loading without
  // upsetting the panes.
  const CRect panels[] = {CRect(0, 20, 150, 220), CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), CRect(INT_MAX, 0, INT_MIN, 5)};
  for (const CRect& rc : panels)
    manager->DockAsSidePanel(manager->CreatePane(id++, CRect(0, 0, 100, 100), KTDockLeft), KTDockLeft, rc);
  const std::string path = Path("long.ini");
  {
    // The block ends the saving exchange before the file is read and loaded again.
    CKTPropExchangeIniFile px(FALSE, nullptr, "DockingPaneLayouts\\NormalLayout");
    px.AssignFile(path.c_str());
    ASSERT_TRUE(manager->ExchangeLayout(&px));
  }
  // Keeps the timing meaningful: with a short file even a slow reader would stay under the limit.
  ASSERT_GT(ReadFile(path).size(), 6000u);
  const std::string before = Shape();
  manager->ResetLayout();
  // std::clock counts the processor time of this process and not elapsed time, so waiting on a
  // busy machine adds nothing to the result. Opening the exchange is inside the measured part.
  const std::clock_t start = std::clock();
  {
    CKTPropExchangeIniFile px(TRUE, nullptr, "DockingPaneLayouts\\NormalLayout");
    px.AssignFile(path.c_str());
    EXPECT_TRUE(manager->ExchangeLayout(&px));
  }
  const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
  // The same panes in the same places (a load may collect an empty node).
  auto panes = [](const std::string& shape) { return shape.substr(shape.find(':')); };
  // Both shapes are cut at the colon, so "5:5@3," would be compared as ":5@3,". Ids, directions
  // and their order still have to match.
  EXPECT_EQ(panes(Shape()), panes(before));
  EXPECT_LT(seconds, 1.5) << "processor time of the load";
}

// One layout goes through four stores in turn. Each stage leaves its reloaded layout live and the
// next stage saves that one, so a loss in an early stage shows in the later ones as well. Every
// stage is compared with the one shape taken at the start.
TEST_F(DockingLayout, RoundTripsOverIniXmlArchiveAndRegistry) {
  BuildLayout();
  manager->FloatPane(manager->FindPane(3), CRect(100, 100, 300, 250));
  manager->CreatePane(4, CRect(0, 0, 150, 100), KTDockRight);
  manager->HidePane(manager->FindPane(4));
  std::string before = Shape();
  // Makes sure the layout really holds a floating and a hidden pane before anything is stored. The
  // hidden pane still reports the side it belongs to, so Shape shows it as docked right.
  ASSERT_EQ(manager->GetPaneDirection(manager->FindPane(3)), KTDockFloating);
  ASSERT_EQ(manager->GetPaneDirection(manager->FindPane(4)), KTDockRight);
  ASSERT_TRUE(manager->FindPane(4)->IsHidden());

  // INI.
  {
    std::string path = Path("round.ini");
    {
      CKTPropExchangeIniFile px(FALSE, nullptr, "DockingPaneLayouts\\NormalLayout");
      px.AssignFile(path.c_str());
      EXPECT_TRUE(manager->ExchangeLayout(&px));
    }
    // The format has two spellings: Summary uses TopContainer, while floating frames and side
    // panels use TopContaner. Stored layouts depend on the exact text, so the odd key must be kept
    // as it stands.
    EXPECT_NE(ReadFile(path).find("TopContaner"), std::string::npos);
    EXPECT_NE(ReadFile(path).find("WindowRectTopPos"), std::string::npos);
    manager->ResetLayout();
    // Proves that the reset changed something; otherwise the equal shape after loading would say
    // nothing about the load.
    EXPECT_NE(Shape(), before);
    CKTPropExchangeIniFile px(TRUE, nullptr, "DockingPaneLayouts\\NormalLayout");
    px.AssignFile(path.c_str());
    EXPECT_TRUE(manager->ExchangeLayout(&px));
    EXPECT_EQ(Shape(), before);
    EXPECT_EQ(manager->FindPane(1)->GetTitle(), CString("Output"));
    EXPECT_EQ(manager->FindPane(1)->GetTabCaption(), CString("Out"));
  }
  // XML file.
  {
    std::string path = Path("round.xml");
    manager->GetLayout()->SaveToFile(path.c_str(), "NormalLayout");
    // From here on a detached layout is loaded first and then made live with SetLayout. The local
    // reference is released before Shape is read, so the live layout must not depend on it.
    CKTDockingPaneLayout* pLayout = manager->CreateLayout();
    ASSERT_TRUE(pLayout->LoadFromFile(path.c_str(), "NormalLayout"));
    manager->ResetLayout();
    manager->SetLayout(pLayout);
    pLayout->InternalRelease();
    EXPECT_EQ(Shape(), before);
  }
  // Archive.
  {
    CMemFile file;
    {
      // The archive buffers its output and flushes when it is destroyed, so the block has to end
      // before the file is rewound. Without SeekToBegin the load would start at the end of the
      // data.
      CArchive ar(&file, CArchive::store);
      manager->GetLayout()->Serialize(ar);
    }
    file.SeekToBegin();
    CKTDockingPaneLayout* pLayout = manager->CreateLayout();
    {
      CArchive ar(&file, CArchive::load);
      // Saving went through Serialize but loading goes through the exchange, so both must agree on
      // the archive's format.
      CKTPropExchangeArchive px(ar);
      EXPECT_TRUE(pLayout->DoPropExchange(&px));
    }
    manager->ResetLayout();
    manager->SetLayout(pLayout);
    pLayout->InternalRelease();
    EXPECT_EQ(Shape(), before);
  }
  // Registry.
  {
    HKEY hApp = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kApp, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hApp, nullptr),
              ERROR_SUCCESS);
    {
      CKTPropExchangeRegistry px(FALSE, hApp, "Layout");
      EXPECT_TRUE(manager->ExchangeLayout(&px));
    }
    manager->ResetLayout();
    CKTPropExchangeRegistry px(TRUE, hApp, "Layout");
    EXPECT_TRUE(manager->ExchangeLayout(&px));
    EXPECT_EQ(Shape(), before);
    RegCloseKey(hApp);
  }
}

// Each stored layout is the two-node layout with one fault; none loads and
// the live layout stays as it was.
TEST_F(DockingLayout, FailedLoadsLeaveTheLiveLayoutUnchanged) {
  // Only the section header: each case appends its own Summary keys directly after it, before the
  // client record opens the next section.
  const std::string head = "[DockingPaneLayouts\\NormalLayout\\Summary]\n";
  // Type numbers as the records here use them: 0 pane, 1 tab group, 2 splitter, 3 floating frame,
  // 4 client, 5 auto-hide panel, 6 side panel.
  const std::string client = "[DockingPaneLayouts\\NormalLayout\\Pane-1]\nType=4\nDockingCX=0\nDockingCY=0\n";
  const std::string top =
      "[DockingPaneLayouts\\NormalLayout\\Pane-2]\nType=2\nDockingCX=0\nDockingCY=0\nHoriz=1\nPanes=1\nPane-1=1\n";
  // A group of one pane for a side panel to hold.
  const std::string sideGroup =
      "[DockingPaneLayouts\\NormalLayout\\Pane-3]\nType=1\nPanes=1\nPane-1=4\n"
      "[DockingPaneLayouts\\NormalLayout\\Pane-4]\nType=0\nTitle=x\nID=5\n";
  // The faults fall into groups: missing or too small counts, references to a record of the wrong
  // type or to none, sides just outside the range (-1 and 4), and nodes with two parents or a
  // cycle. The name is printed when a case fails.
  struct Case {
    const char* name;
    // Follow the record numbers to see a fault. In "splitters hold each other" record 2 lists 3
    // and record 3 lists 2, a cycle. In "pane in two groups" records 4 and 5 both list record 3.
    // In "splitter child names nothing" a child is record 7 while Panes is 2.
    std::string text;
  } cases[] = {
      {"no Panes", head + "TopContainer=2\nClient=1\n" + client + top},
      {"Panes 1", head + "Panes=1\nTopContainer=2\nClient=1\n" + client + top},
      {"side panel type", head + "Panes=3\nTopContainer=2\nClient=1\n" + client + top +
                              "[DockingPaneLayouts\\NormalLayout\\Pane-3]\nType=6\nDirection=0\n"},
      {"unknown type", head + "Panes=3\nTopContainer=2\nClient=1\n" + client + top +
                           "[DockingPaneLayouts\\NormalLayout\\Pane-3]\nType=9\n"},
      {"pane id 0", head + "Panes=3\nTopContainer=2\nClient=1\n" + client + top +
                        "[DockingPaneLayouts\\NormalLayout\\Pane-3]\nType=0\nTitle=x\nID=0\n"},
      {"tab names a non-pane",
       head + "Panes=3\nTopContainer=2\nClient=1\n" + client + top +
           "[DockingPaneLayouts\\NormalLayout\\Pane-3]\nType=1\nPanes=1\nPane-1=1\n"},
      {"splitter child names nothing",
       head + "Panes=2\nTopContainer=2\nClient=1\n" + client +
           "[DockingPaneLayouts\\NormalLayout\\Pane-2]\nType=2\nHoriz=1\nPanes=2\nPane-1=1\nPane-2=7\n"},
      {"no top container", head + "Panes=2\nClient=1\n" + client + top},
      {"top of the wrong type", head + "Panes=2\nTopContainer=1\nClient=1\n" + client + top},
      {"client of the wrong type", head + "Panes=2\nTopContainer=2\nClient=2\n" + client + top},
      {"auto-hide side 4", head + "Panes=3\nTopContainer=2\nClient=1\n" + client + top +
                               "[DockingPaneLayouts\\NormalLayout\\Pane-3]\nType=5\nDirection=4\nPanes=0\n"},
      {"auto-hide side -1", head + "Panes=3\nTopContainer=2\nClient=1\n" + client + top +
                                "[DockingPaneLayouts\\NormalLayout\\Pane-3]\nType=5\nDirection=-1\nPanes=0\n"},
      {"splitter holds itself",
       head + "Panes=2\nTopContainer=2\nClient=1\n" + client +
           "[DockingPaneLayouts\\NormalLayout\\Pane-2]\nType=2\nHoriz=1\nPanes=2\nPane-1=1\nPane-2=2\n"},
      {"splitters hold each other",
       head + "Panes=3\nTopContainer=2\nClient=1\n" + client +
           "[DockingPaneLayouts\\NormalLayout\\Pane-2]\nType=2\nPanes=2\nPane-1=1\nPane-2=3\n"
           "[DockingPaneLayouts\\NormalLayout\\Pane-3]\nType=2\nPanes=1\nPane-1=2\n"},
      {"client in two splitters",
       head + "Panes=3\nTopContainer=2\nClient=1\n" + client + top +
           "[DockingPaneLayouts\\NormalLayout\\Pane-3]\nType=2\nPanes=1\nPane-1=1\n"},
      {"pane in two groups",
       head + "Panes=5\nTopContainer=2\nClient=1\n" + client +
           "[DockingPaneLayouts\\NormalLayout\\Pane-2]\nType=2\nHoriz=1\nPanes=3\nPane-1=1\nPane-2=4\nPane-3=5\n"
           "[DockingPaneLayouts\\NormalLayout\\Pane-3]\nType=0\nTitle=x\nID=5\n"
           "[DockingPaneLayouts\\NormalLayout\\Pane-4]\nType=1\nPanes=1\nPane-1=3\n"
           "[DockingPaneLayouts\\NormalLayout\\Pane-5]\nType=1\nPanes=1\nPane-1=3\n"},
      {"side panel side 4",
       head + "Panes=5\nTopContainer=2\nClient=1\n" + client + top + sideGroup +
           "[DockingPaneLayouts\\NormalLayout\\Pane-5]\nType=6\nDirection=4\nTopContaner=3\n"},
      {"side panel side -1",
       head + "Panes=5\nTopContainer=2\nClient=1\n" + client + top + sideGroup +
           "[DockingPaneLayouts\\NormalLayout\\Pane-5]\nType=6\nDirection=-1\nTopContaner=3\n"},
      {"side panel holds the top",
       head + "Panes=5\nTopContainer=2\nClient=1\n" + client + top + sideGroup +
           "[DockingPaneLayouts\\NormalLayout\\Pane-5]\nType=6\nDirection=0\nTopContaner=2\n"},
      {"two side panels hold one group",
       head + "Panes=6\nTopContainer=2\nClient=1\n" + client + top + sideGroup +
           "[DockingPaneLayouts\\NormalLayout\\Pane-5]\nType=6\nDirection=0\nTopContaner=3\n"
           "[DockingPaneLayouts\\NormalLayout\\Pane-6]\nType=6\nDirection=1\nTopContaner=3\n"},
      {"floating frame holds the top",
       head + "Panes=3\nTopContainer=2\nClient=1\n" + client + top +
           "[DockingPaneLayouts\\NormalLayout\\Pane-3]\nType=3\nWindowRectTopPos=0\nWindowRectBottomPos=9\n"
           "WindowRectLeftPos=0\nWindowRectRightPos=9\nTopContaner=2\n"},
  };
  // The live layout has three panes, so a load that cleared or half replaced it before failing
  // would change the shape.
  BuildLayout();
  std::string before = Shape();
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadIni(c.text)) << c.name;
    EXPECT_EQ(Shape(), before) << c.name;
  }
  // A sound side panel loads; then the sound two-node layout.
  EXPECT_TRUE(LoadIni(head + "Panes=5\nTopContainer=2\nClient=1\n" + client + top + sideGroup +
                      "[DockingPaneLayouts\\NormalLayout\\Pane-5]\nType=6\nDirection=3\nTopContaner=3\n"));
  // Five records give five nodes. The pane is record 4 but its id is 5, and its side 3 comes from
  // the side panel's Direction. This load also shows that sideGroup is sound, so the side-panel
  // cases above fail by their own fault.
  EXPECT_EQ(Shape(), "5:5@3,");
  EXPECT_TRUE(LoadIni(head + "Panes=2\nTopContainer=2\nClient=1\n" + client + top));
  EXPECT_EQ(Shape(), "2:");
}

TEST_F(DockingLayout, SchemaGatesAndSavingEmptiesTheSectionFirst) {
  BuildLayout();
  CKTDockingPane* pane = manager->FindPane(1);
  // Colour and help id are the two values the schema loop looks for, so they must be set before
  // the first save.
  pane->SetItemColor(RGB(1, 2, 3));
  pane->m_nHelpId = 77;
  pane->m_dwData = 5;
  std::string path = Path("gates.ini");
  {
    CKTPropExchangeIniFile px(FALSE, nullptr, "L");
    px.AssignFile(path.c_str());
    manager->ExchangeLayout(&px);
  }
  // A stale key of a removed pane does not survive the next save. (The
  // live layout itself is saved: a copy has no tab colours or help ids.)
  manager->DestroyPane(manager->FindPane(3));
  {
    // Same file and same section as the first save, which stored pane 3; only then can a leftover
    // key show up.
    CKTPropExchangeIniFile px(FALSE, nullptr, "L");
    px.AssignFile(path.c_str());
    manager->GetLayout()->DoPropExchange(&px);
  }
  std::string text = ReadFile(path);
  EXPECT_EQ(text.find("ID=3"), std::string::npos);
  // Also guards the check above, which an empty or unreadable file would pass.
  EXPECT_NE(text.find("HelpId=77"), std::string::npos);

  for (int schema : {9, 10, 32, 33}) {
    SCOPED_TRACE(schema);
    std::string t = text;
    // "[L]" matches only the root section, as subsections continue with a backslash after the L.
    // If the root has no section of its own, one is put in front of the text; otherwise the Schema
    // line goes directly below its header.
    size_t at = t.find("[L]");
    if (at == std::string::npos) {
      t = "[L]\nSchema=" + std::to_string(schema) + "\n" + t;
    } else {
      t.insert(t.find('\n', at) + 1, "Schema=" + std::to_string(schema) + "\n");
    }
    std::string p2 = Path("gated.ini");
    std::ofstream(p2) << t;
    CKTPropExchangeIniFile px(TRUE, nullptr, "L");
    px.AssignFile(p2.c_str());
    CKTDockingPaneLayout* pLayout = manager->CreateLayout();
    ASSERT_TRUE(pLayout->DoPropExchange(&px));
    // Pane 1 is sought in the loaded layout's own list and not through the manager, whose pane 1
    // was given the expected values directly and would hide a failed read.
    CKTDockingPane* p = nullptr;
    for (auto& info : pLayout->GetPaneList())
      if (info.pPane->GetId() == 1) p = info.pPane;
    ASSERT_TRUE(p);
    // The gate lies between 9 and 10: a file of schema 9 leaves the help id at 0 although
    // HelpId=77 is in the text, while 10, 32 and 33 read it.
    EXPECT_EQ(p->m_nHelpId, schema > 9 ? 77 : 0);
    // Compares two truth values, so at schema 9 the stored colour must not appear.
    EXPECT_EQ(p->GetItemColor() == RGB(1, 2, 3), schema > 9);
    pLayout->InternalRelease();
  }
}

}  // namespace
