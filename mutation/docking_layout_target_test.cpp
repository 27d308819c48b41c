// Stored docking-pane layouts: layouts the docking tests build (tabbed
// groups, nested splitters, floating frames, auto-hide panels, side panels
// on every edge, overlapping and at extreme rectangles) saved as INI
// text, XML text, archive bytes and registry keys (as a text listing of
// keys and values), damaged and loaded through the manager's
// ExchangeLayout. A failed load leaves the live layout as it was.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "mutation/mutation.h"
#include "platform/kernel/registry.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/foundation/prop_exchange_ini.h"
#include "toolkit/foundation/prop_exchange_registry.h"
#include "toolkit/foundation/prop_exchange_xml.h"

namespace {

using mutation::Bytes;

const char kSection[] = "DockingPaneLayouts\\NormalLayout";

// The panes of the corpus: two tabbed on the left, one at the bottom beside
// a nested splitter, one floating, two auto-hidden on the right.
void BuildLayout(CKTDockingPaneManager* m, int variant) {
  m->ResetLayout();
  CKTDockingPane* a = m->CreatePane(1, CRect(0, 0, 200, 150), KTDockLeft);
  CKTDockingPane* b = m->CreatePane(2, CRect(0, 0, 200, 150), KTDockLeft);
  m->AttachPane(b, a);
  a->SetTitle("输出\nOut");
  CKTDockingPane* c = m->CreatePane(3, CRect(0, 0, 300, 100), KTDockBottom);
  m->CreatePane(4, CRect(0, 0, 150, 100), KTDockRight, c);
  if (variant > 0) m->FloatPane(m->CreatePane(5, CRect(0, 0, 120, 120), KTDockTop), CRect(50, 50, 250, 250));
  if (variant > 1) {
    CKTDockingPane* e = m->CreatePane(6, CRect(0, 0, 120, 120), KTDockRight);
    CKTDockingPane* f = m->CreatePane(7, CRect(0, 0, 120, 120), KTDockRight, e);
    m->HidePane(e);
    m->HidePane(f);
    m->ClosePane(m->FindPane(4));
  }
  if (variant > 2) {
    // Side panels on all four edges, two of them overlapping on the left.
    const struct {
      int id, side;
      CRect rc;
    } panels[] = {{8, KTDockLeft, CRect(0, 20, 150, 220)},  {9, KTDockLeft, CRect(0, 120, 150, 320)},
                  {10, KTDockRight, CRect(0, 0, 120, 90)},  {11, KTDockTop, CRect(40, 0, 240, 80)},
                  {12, KTDockBottom, CRect(10, 0, 310, 70)}};
    for (const auto& p : panels) m->DockAsSidePanel(m->CreatePane(p.id, CRect(0, 0, 100, 100), KTDockLeft), p.side, p.rc);
  }
  if (variant > 3) {
    // Stored rectangles at the ends of the range.
    const CRect extremes[] = {CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), CRect(INT_MAX, 0, INT_MIN, 5),
                              CRect(0, INT_MAX - 1, 10, INT_MAX)};
    int id = 20;
    for (const CRect& rc : extremes)
      m->DockAsSidePanel(m->CreatePane(id++, CRect(0, 0, 100, 100), KTDockLeft), KTDockLeft, rc);
  }
}

std::string Shape(CKTDockingPaneManager* m) {
  std::ostringstream os;
  CKTDockingPaneLayout* pLayout = m->GetLayout();
  os << pLayout->GetNodes().size() << ":";
  for (auto& info : pLayout->GetPaneList())
    os << info.pPane->GetId() << "@" << m->GetPaneDirection(info.pPane) << (info.pPane->IsClosed() ? "c" : "") << ",";
  return os.str();
}

enum Form { kIni, kXml, kArchive, kRegistry };

// The registry form as text: "K path" opens a key below the layout's,
// "V name<TAB>type<TAB>hex" gives it a value. The listing of a saved
// layout is a seed; a damaged listing is written back as it reads.
const char kRegistryRoot[] = "Software\\TamsMutation";

void ListKey(HKEY key, const std::string& path, std::string* out) {
  *out += "K " + path + "\n";
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD cch = sizeof name;
    DWORD type = 0;
    BYTE data[4096];
    DWORD size = sizeof data;
    if (RegEnumValueA(key, i, name, &cch, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    char hex[3];
    std::string line = "V " + std::string(name, cch) + "\t" + std::to_string(type) + "\t";
    for (DWORD k = 0; k < size; ++k) {
      std::snprintf(hex, sizeof hex, "%02x", data[k]);
      line += hex;
    }
    *out += line + "\n";
  }
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD cch = sizeof name;
    if (RegEnumKeyExA(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY child = nullptr;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    ListKey(child, path.empty() ? std::string(name, cch) : path + "\\" + std::string(name, cch), out);
    RegCloseKey(child);
  }
}

void WriteListing(const Bytes& bytes) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryRoot);
  // The listing's paths are below the layout's own key, as ListKey wrote
  // them.
  HKEY root = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kRegistryRoot) + "\\NormalLayout").c_str(), 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &root, nullptr) != ERROR_SUCCESS)
    return;
  HKEY key = nullptr;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("K ", 0) == 0) {
      if (key) RegCloseKey(key);
      key = nullptr;
      std::string sub = line.substr(2);
      if (sub.empty()) RegOpenKeyExA(root, nullptr, 0, KEY_ALL_ACCESS, &key);
      else RegCreateKeyExA(root, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    } else if (line.rfind("V ", 0) == 0 && key) {
      size_t t1 = line.find('\t', 2), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
      if (t2 == std::string::npos) continue;
      std::string name = line.substr(2, t1 - 2);
      DWORD type = static_cast<DWORD>(std::strtoul(line.substr(t1 + 1, t2 - t1 - 1).c_str(), nullptr, 10));
      std::vector<BYTE> data;
      for (size_t k = t2 + 1; k + 1 < line.size(); k += 2)
        data.push_back(static_cast<BYTE>(std::strtoul(line.substr(k, 2).c_str(), nullptr, 16)));
      RegSetValueExA(key, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    }
  }
  if (key) RegCloseKey(key);
  RegCloseKey(root);
}

Bytes Save(CKTDockingPaneManager* m, Form form) {
  if (form == kArchive) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      CKTPropExchangeArchive px(ar);
      m->ExchangeLayout(&px);
    }
    ULONGLONG n = file.GetLength();
    BYTE* p = file.Detach();
    Bytes bytes(p, p + n);
    free(p);
    return bytes;
  }
  if (form == kRegistry) {
    RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryRoot);
    HKEY root = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kRegistryRoot, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr);
    {
      CKTPropExchangeRegistry px(FALSE, root, "NormalLayout");
      m->ExchangeLayout(&px);
    }
    std::string listing;
    HKEY layout = nullptr;
    if (RegOpenKeyExA(root, "NormalLayout", 0, KEY_READ, &layout) == ERROR_SUCCESS) {
      ListKey(layout, "", &listing);
      RegCloseKey(layout);
    }
    RegCloseKey(root);
    return mutation::FromText(listing);
  }
  std::string path = mutation::WriteTempFile(form == kIni ? "seed.ini" : "seed.xml", Bytes());
  if (form == kIni) {
    CKTPropExchangeIniFile px(FALSE, nullptr, kSection);
    px.AssignFile(path.c_str());
    m->ExchangeLayout(&px);
  } else {
    CKTPropExchangeXMLNode px(FALSE, nullptr, "DockingPaneLayouts");
    CKTPropExchange* section = px.GetSection("NormalLayout");
    m->ExchangeLayout(section);
    section->InternalRelease();
    px.SaveToFile(path.c_str());
  }
  return mutation::ReadFile(path);
}

BOOL Load(CKTDockingPaneManager* m, Form form, const Bytes& bytes) {
  if (form == kArchive) {
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CKTPropExchangeArchive px(ar);
    return m->ExchangeLayout(&px);
  }
  if (form == kRegistry) {
    WriteListing(bytes);
    HKEY root = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRegistryRoot, 0, KEY_ALL_ACCESS, &root) != ERROR_SUCCESS) return FALSE;
    BOOL ok;
    {
      CKTPropExchangeRegistry px(TRUE, root, "NormalLayout");
      ok = m->ExchangeLayout(&px);
    }
    RegCloseKey(root);
    return ok;
  }
  std::string path = mutation::WriteTempFile(form == kIni ? "in.ini" : "in.xml", bytes);
  if (form == kIni) {
    CKTPropExchangeIniFile px(TRUE, nullptr, kSection);
    px.AssignFile(path.c_str());
    return m->ExchangeLayout(&px);
  }
  CKTPropExchangeXMLNode px(TRUE, nullptr, "DockingPaneLayouts");
  if (!px.LoadFromFile(path.c_str())) return FALSE;
  CKTPropExchange* section = px.GetSection("NormalLayout");
  if (!section) return FALSE;
  BOOL ok = m->ExchangeLayout(section);
  section->InternalRelease();
  return ok;
}

class DockingLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetRegistryForTests();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "docking", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    manager = new CKTDockingPaneManager;
    ASSERT_TRUE(manager->InstallDockingPanes(frame));
  }
  void TearDown() override {
    delete manager;
    frame->DestroyWindow();
    CoUninitialize();
    platform::ResetRegistryForTests();
  }
  void RunForm(Form form, const char* name, uint64_t seed) {
    mutation::Target t;
    t.name = name;
    for (int variant = 0; variant < 5; ++variant) {
      BuildLayout(manager, variant);
      t.seeds.push_back(Save(manager, form));
    }
    std::vector<std::string> words = {"Pane-", "Type=", "Panes=", "TopContainer=", "TopContaner=",
                                            "Direction=", "Selected=", "1", "2", "3", "5", "-1", "\n",
                                            "[", "]", "<", "/>", "\"", "0"};
    if (form == kRegistry)
      words.insert(words.end(), {"K ", "V ", "\t4\t", "\t3\t", "\t1\t", "ffffffff", "00000080", "\\"});
    if (form != kArchive) {
      t.mutate = [seeds = t.seeds, words](mutation::Random& r) { return mutation::MutateText(seeds, words, r); };
    }
    CKTDockingPaneManager* m = manager;
    int loaded = 0;
    t.feed = [m, form, &loaded](const Bytes& bytes) {
      std::string before = Shape(m);
      if (!Load(m, form, bytes)) {
        if (Shape(m) != before) {
          ADD_FAILURE() << "a failed load changed the live layout";
          abort();
        }
        return;
      }
      ++loaded;
      // What loaded is live: the site lays it out (packing and placing the
      // side panels, making their windows), and it saves again (not as INI
      // text, which writes its file key by key).
      static_cast<CFrameWnd*>(m->GetSite())->RecalcLayout();
      if (form != kIni && form != kRegistry) Save(m, form);
    };
    // The INI form goes through a file for every load and save.
    t.mutants = form == kIni || form == kRegistry ? 250 : 800;
    t.seed = seed;
    mutation::Run(t);
    // The seeds and some mutants load; the rest fail cleanly.
    EXPECT_GE(loaded, static_cast<int>(t.seeds.size())) << name;
    std::printf("%s: %d inputs loaded\n", name, loaded);
  }

  CFrameWnd* frame = nullptr;
  CKTDockingPaneManager* manager = nullptr;
};

TEST_F(DockingLayouts, IniText) { RunForm(kIni, "docking layouts (INI)", 0x36); }
TEST_F(DockingLayouts, XmlText) { RunForm(kXml, "docking layouts (XML)", 0x37); }
TEST_F(DockingLayouts, ArchiveBytes) { RunForm(kArchive, "docking layouts (archive)", 0x38); }
TEST_F(DockingLayouts, RegistryKeys) { RunForm(kRegistry, "docking layouts (registry)", 0x39); }

}  // namespace
