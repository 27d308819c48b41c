// The exchange form of the whole state: schema gates of the bar and
// control keys, the archive round trip of bars and layout, the options,
// shortcuts and actions parts, and the status bar's placeholder.
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/persist_fixture.h"

namespace cbtest {
namespace {

using ExchangeForm = PersistFixture;

// An INI section of hand-written values, read at a schema.
class IniSection {
 public:
  // The first argument opens the exchange for loading. The schema is set by hand after the file is
  // assigned, so one file can be read as if different versions had written it.
  IniSection(const std::string& path, UINT nSchema) : m_px(TRUE, nullptr, "X") {
    m_px.AssignFile(path.c_str());
    m_px.m_nSchema = nSchema;
  }
  // The pointer is into this object, so the section must outlive the DoPropExchange call that uses
  // it.
  CKTPropExchange* Get() { return &m_px; }

 private:
  CKTPropExchangeIniFile m_px;
};

// Each table reads the same two stored values at schema numbers on either side of a gate. Whatever
// differs between two rows therefore comes from the schema, not from the file.
TEST_F(ExchangeForm, SchemaGatesOfBarsAndControls) {
  const std::string ini = Path("gates.ini");
  WritePrivateProfileStringA("X", "CustomStyle", "0", ini.c_str());
  WritePrivateProfileStringA("X", "Type", "0", ini.c_str());

  // The file holds "0" for every row. It comes out as -1 at schema 17 and as 0 at 18, so the gate
  // lies between those two.
  struct ControlRow {
    UINT schema;
    int customStyle;
  } controlRows[] = {{17, -1}, {18, 0}, {7, -1}};  // at 7 the key is not read
  for (const ControlRow& r : controlRows) {
    SCOPED_TRACE(r.schema);
    CKTControlButton control;
    IniSection px(ini, r.schema);
    control.DoPropExchange(px.Get());
    EXPECT_EQ(control.GetCustomStyle(), r.customStyle);
  }

  // The file has no gripper value and the popup starts with its gripper hidden. A load at 19 has
  // to turn the gripper on, while one at 20 has to leave it off.
  struct PopupRow {
    UINT schema;
    BOOL gripper;
  } popupRows[] = {{19, TRUE}, {20, FALSE}};
  for (const PopupRow& r : popupRows) {
    SCOPED_TRACE(r.schema);
    CKTPopupBar* popup = static_cast<CKTPopupBar*>(CKTCommandBars::CreatePopupBar(nullptr));
    popup->ShowGripper(FALSE);
    popup->SetBorders(CRect(9, 9, 9, 9));
    IniSection px(ini, r.schema);
    popup->DoPropExchange(px.Get());
    EXPECT_EQ(popup->IsGripperVisible(), r.gripper);
    EXPECT_EQ(popup->GetType(), ktBarTypeMenuBar);  // the stored "Type"
    // A missing "Borders" reads as its default.
    popup->SetPositionField(ktBarPopup);
    popup->InternalRelease();
  }

  // The bar is made closeable before the load and the file says nothing about it, so the FALSE
  // expected at 16 can only come from the load itself.
  struct MenuRow {
    UINT schema;
    BOOL closeable;
  } menuRows[] = {{16, FALSE}, {17, TRUE}};
  for (const MenuRow& r : menuRows) {
    SCOPED_TRACE(r.schema);
    CKTMenuBar* menuBar = new CKTMenuBar;
    menuBar->SetCloseable(TRUE);
    IniSection px(ini, r.schema);
    menuBar->DoPropExchange(px.Get());
    EXPECT_EQ(menuBar->IsCloseable(), r.closeable);
    menuBar->InternalRelease();
  }

  // The popup bar's borders default to (2, 4, 2, 4) in a stream that
  // stores every value.
  CMemFile mem;
  {
    CKTPopupBar* popup = static_cast<CKTPopupBar*>(CKTCommandBars::CreatePopupBar(nullptr));
    CArchive ar(&mem, CArchive::store);
    CKTPropExchangeArchive px(ar);
    popup->DoPropExchange(&px);
    popup->InternalRelease();
  }
  // The storing archive buffers its writes and flushes them when it is destroyed at the end of its
  // block. Rewinding any earlier would leave the load a short stream.
  mem.SeekToBegin();
  {
    CKTPopupBar* popup = static_cast<CKTPopupBar*>(CKTCommandBars::CreatePopupBar(nullptr));
    // Zero borders differ from the default, so finding (2, 4, 2, 4) afterwards proves that the
    // load set them.
    popup->SetBorders(CRect(0, 0, 0, 0));
    CArchive ar(&mem, CArchive::load);
    CKTPropExchangeArchive px(ar);
    popup->DoPropExchange(&px);
    EXPECT_EQ(popup->GetStoredBorders(), CRect(2, 4, 2, 4));
    popup->InternalRelease();
  }
}

// The state is built once, then saved, spoiled and loaded through each format in turn. The second
// pass saves what the first one loaded, so a loss in the archive pass would also upset the XML
// pass.
TEST_F(ExchangeForm, TheWholeStateRoundTrips) {
  CustomizableFrame* frame = MakeFrameOf<CustomizableFrame>();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  ASSERT_NE(bars->SetMenu("Menu Bar", kFrameResource), nullptr);
  CKTToolBar* bar = bars->Add("工具", 0x500);
  ASSERT_NE(bar, nullptr);
  const UINT ids[] = {100, 101};
  bar->SetButtons(ids, 2);
  bar->SetBuiltIn(FALSE);  // a toolbar of the user's: always saved
  bars->DockCommandBar(bar, ktBarLeft);
  bars->GetShortcutManager()->AddShortcut(100, "Ctrl+K, C");
  bars->GetCommandBarsOptions()->Animation = 3;
  bars->CreateAction(100)->SetCaption("动作");
  // Asking again for id 100 gives the same action, which is why the caption and the key set by
  // separate calls are both expected after the load.
  bars->CreateAction(100)->SetKey("K");

  for (const char* kind : {"archive", "xml"}) {
    SCOPED_TRACE(kind);
    CKTCommandBarsExchangeParam param;
    param.bSerializeControls = param.bSerializeOptions = param.bSerializeActions = TRUE;
    CMemFile mem;
    const std::string path = Path("state.xml");
    if (std::string(kind) == "archive") {
      CArchive ar(&mem, CArchive::store);
      CKTPropExchangeArchive px(ar);
      bars->DoPropExchange(&px, &param);
    } else {
      CKTPropExchangeXMLNode px(FALSE, nullptr, "State");
      bars->DoPropExchange(&px, &param);
      ASSERT_EQ(px.SaveToFile(path.c_str()), S_OK);
    }
    // Everything changes before the load.
    bars->DockCommandBar(bar, ktBarRight);
    // With the table emptied first, the count of 1 expected below means the shortcut came from the
    // stream and was not added twice.
    bars->GetShortcutManager()->GetAccelerators()->RemoveAll();
    bars->GetCommandBarsOptions()->Animation = 0;
    // The bar is taken out so that the load has to bring it back. The old pointer is not used
    // again until it is fetched anew by id.
    bars->Remove(bar);
    bars->CreateAction(100)->SetCaption("别的");

    CKTCommandBarsExchangeParam in;
    in.bSerializeControls = in.bSerializeOptions = in.bSerializeActions = TRUE;
    in.bLoadSilent = TRUE;
    if (std::string(kind) == "archive") {
      mem.SeekToBegin();
      CArchive ar(&mem, CArchive::load);
      CKTPropExchangeArchive px(ar);
      bars->DoPropExchange(&px, &in);
    } else {
      CKTPropExchangeXMLNode px(TRUE, nullptr, "State");
      ASSERT_TRUE(px.LoadFromFile(path.c_str()));
      bars->DoPropExchange(&px, &in);
    }
    bar = bars->GetToolBar(0x500);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetPosition(), ktBarLeft);
    EXPECT_EQ(bar->GetTitle(), CString("工具"));
    EXPECT_EQ(bars->GetShortcutManager()->GetAccelerators()->GetCount(), 1);
    EXPECT_EQ(bars->GetCommandBarsOptions()->Animation, 3);
    EXPECT_EQ(bars->GetAction(100)->GetOwnCaption(), CString("动作"));
    EXPECT_EQ(bars->GetAction(100)->GetKey(), CString("K"));
    // The two bars are the menu bar and the toolbar. A third would mean that the load had
    // duplicated one that was already there.
    EXPECT_EQ(bars->GetCount(), 2);
  }
}

// The archive form cut short anywhere: each load ends in the archive's
// exception with every section and enumerator it held released (the
// sanitizer build's leak check sees any left behind: the dock bars' rows,
// the layout and the menu bar's MDI menus held theirs by raw pointer).
TEST_F(ExchangeForm, AnArchiveCutShortAnywhereReleasesWhatTheLoadHeld) {
  CustomizableFrame* frame = MakeFrameOf<CustomizableFrame>();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  ASSERT_NE(bars->SetMenu("Menu Bar", kFrameResource), nullptr);
  CKTToolBar* bar = bars->Add("工具", 0x500);
  ASSERT_NE(bar, nullptr);
  const UINT ids[] = {100, 101};
  bar->SetButtons(ids, 2);
  bar->SetBuiltIn(FALSE);
  bars->DockCommandBar(bar, ktBarLeft);
  bars->GetShortcutManager()->AddShortcut(100, "Ctrl+K, C");
  bars->CreateAction(100)->SetCaption("动作");
  CKTCommandBarsExchangeParam param;
  param.bSerializeControls = param.bSerializeOptions = param.bSerializeActions = TRUE;
  CMemFile mem;
  {
    CArchive ar(&mem, CArchive::store);
    CKTPropExchangeArchive px(ar);
    bars->DoPropExchange(&px, &param);
  }
  const ULONGLONG whole = mem.GetLength();
  // A stream of at least 65 bytes gives the loop below 22 cuts or more, at 0, 3, 6 and so on up to
  // 63.
  ASSERT_GT(whole, 64u);
  std::vector<BYTE> bytes(static_cast<size_t>(whole));
  mem.SeekToBegin();
  mem.Read(bytes.data(), static_cast<UINT>(whole));
  int thrown = 0;
  // The first cut is an empty stream and no cut reaches the full length. Steps of 3 fall at every
  // offset within a four-byte unit: 0, 3, 6 and 9 leave remainders 0, 3, 2 and 1.
  for (size_t cut = 0; cut < bytes.size(); cut += 3) {
    CMemFile part;
    part.Write(bytes.data(), static_cast<UINT>(cut));
    part.SeekToBegin();
    CKTCommandBarsExchangeParam in = param;
    in.bLoadSilent = TRUE;
    try {
      // The archive and the exchange live inside the try block, so both are destroyed before the
      // handler runs.
      CArchive ar(&part, CArchive::load);
      CKTPropExchangeArchive px(ar);
      bars->DoPropExchange(&px, &in);
    } catch (CException* e) {
      ++thrown;
      // MFC exceptions are caught by pointer and must be deleted by the handler, or the leak check
      // would report them too.
      e->Delete();
    }
  }
  // Only some cut has to throw; the test does not demand it of each one.
  EXPECT_GT(thrown, 0);
  // The whole stream still loads afterwards.
  CMemFile again;
  again.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  again.SeekToBegin();
  {
    CArchive ar(&again, CArchive::load);
    CKTPropExchangeArchive px(ar);
    CKTCommandBarsExchangeParam in = param;
    in.bLoadSilent = TRUE;
    bars->DoPropExchange(&px, &in);
  }
  // The same manager has been through all the cut loads by now, so this also shows that they did
  // not spoil it for a good one.
  ASSERT_NE(bars->GetToolBar(0x500), nullptr);
  EXPECT_EQ(bars->GetToolBar(0x500)->GetPosition(), ktBarLeft);
}

// A list that cannot be loaded stops the exchange before the layout.
TEST_F(ExchangeForm, AFailedListLoadStopsBeforeTheLayout) {
  CustomizableFrame* frame = MakeFrameOf<CustomizableFrame>();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTToolBar* bar = bars->Add("工具", 0x500);
  ASSERT_NE(bar, nullptr);
  const std::string ini = Path("bad.ini");
  WritePrivateProfileStringA("S\\CommandBars", "Count", "1", ini.c_str());
  // The list announces one bar whose class does not exist, so creating it fails.
  WritePrivateProfileStringA("S\\CommandBars\\CommandBar0", "Class", "CNoSuchBar", ini.c_str());
  WritePrivateProfileStringA("S\\Layout\\DockBars\\DockBar2", "Count", "3", ini.c_str());
  // 1280 is 0x500, the id of the live bar. The file thus carries a layout entry for it, and the
  // bar still being at the top afterwards is the sign that the layout was not reached.
  WritePrivateProfileStringA("S\\Layout\\DockBars\\DockBar2", "Id1", "1280", ini.c_str());
  CKTPropExchangeIniFile px(TRUE, nullptr, "S");
  px.AssignFile(ini.c_str());
  CKTCommandBarsExchangeParam param;
  param.bSerializeControls = TRUE;
  bars->DoPropExchange(&px, &param);
  // The bar that was there before survives the failed load, and the bad entry adds none.
  EXPECT_EQ(bars->GetCount(), 1);
  EXPECT_EQ(bar->GetPosition(), ktBarTop);
}

}  // namespace
}  // namespace cbtest
