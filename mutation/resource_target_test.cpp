// Resource-module files (the .res layout a skin package is), loaded as data
// files: every resource is found, its bytes read, and what the program would
// make of it made: bitmaps, icons, cursors, strings, PNG images and the
// dialog, menu, accelerator, toolbar and dialog-data templates.
#include <gtest/gtest.h>

#include <string>

#include "mutation/mutation.h"
#include "platform/afx/afx_memfile.h"
#include "platform/afx/afx_win.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/kernel/modules.h"
#include "platform/resources/rc/rc.h"
#include "platform/resources/resources.h"
#include "platform/resources/template_accelerators.h"
#include "platform/resources/template_dialog.h"
#include "platform/resources/template_dlginit.h"
#include "platform/resources/template_menu.h"
#include "platform/resources/template_toolbar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/png_loader.h"
#include "toolkit/foundation/tests/png_fixture.h"

namespace {

using mutation::Bytes;

constexpr WORD kToolBar = 241;
constexpr WORD kDlgInit = 240;

// A type or a name as enumeration gives it: a number, or text.
struct ResName {
  bool isId;
  WORD id;
  std::string text;
  // For a text name the pointer leads into this object's own string, so it is good only while the
  // object lives unchanged. A numeric name is packed into the pointer value itself.
  LPCSTR Get() const { return isId ? MAKEINTRESOURCEA(id) : text.c_str(); }
};

// Takes a copy, so the name can be used after the enumeration callback has returned. The test for
// a number must come first, since a numeric name is not an address that a string could be read
// from.
ResName Keep(LPCSTR s) {
  return IS_INTRESOURCE(s) ? ResName{true, (WORD)(ULONG_PTR)s, {}} : ResName{false, 0, s};
}

// What the program would make of one resource.
void Use(HMODULE h, const ResName& type, const ResName& name) {
  HRSRC r = FindResourceA(h, name.Get(), type.Get());
  if (!r) return;
  DWORD n = SizeofResource(h, r);
  const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(h, r)));
  if (!p) return;
  // Reading up to the stated size lets the sanitizer catch a resource whose size runs past the
  // loaded file. The volatile sum keeps the loop from being optimized away.
  volatile unsigned sum = 0;  // every byte said to be there is read
  for (DWORD i = 0; i < n; ++i) sum = sum + p[i];
  // Of the types named by text only PNG has a reader here. The others are done once their bytes
  // have been read.
  if (!type.isId) {
    if (type.text == "PNG") {
      CKTGraphicBitmapPng png;
      png.LoadFromResource(h, r);
    }
    return;
  }
  switch (type.id) {
    case 2:
      // Loaded twice, once as an ordinary bitmap and once as a DIB section, and each handle is
      // freed before the next load.
      for (UINT flags : {0u, (UINT)LR_CREATEDIBSECTION})
        if (HANDLE b = LoadImageA(h, name.Get(), IMAGE_BITMAP, 0, 0, flags)) DeleteObject(b);
      break;
    // These two types are loaded by name through LoadImageA, as an icon for 14 and as a cursor for
    // 12. Types 1 and 3 below are single images, made straight from the resource bytes and their
    // size.
    case 14:
    case 12:
      if (HANDLE i = LoadImageA(h, name.Get(), type.id == 14 ? IMAGE_ICON : IMAGE_CURSOR, 0, 0, 0))
        DestroyIcon(static_cast<HICON>(i));
      break;
    case 1:
    case 3:
      if (HICON i = CreateIconFromResourceEx(const_cast<BYTE*>(p), n, type.id == 3, 0x00030000, 0, 0, 0))
        DestroyIcon(i);
      break;
    case 6:
      // String resources come in blocks of 16, numbered from 1: block 3 holds the strings 32 to
      // 47. Block 0 does not exist and is passed over.
      if (name.isId && name.id > 0)
        for (UINT id = (UINT)(name.id - 1) * 16; id < (UINT)name.id * 16; ++id) {
          char narrow[64];
          // Room for three characters and the terminator, so longer strings go through the
          // cutting-off path.
          WCHAR wide[4];
          LoadStringA(h, id, narrow, sizeof narrow);
          LoadStringW(h, id, wide, 4);
        }
      break;
    // This and the template cases below give the parser the resource's exact size and ignore its
    // result: a damaged template may be refused, but must not be read past its end.
    case 5: {
      platform::res::DialogTemplate d;
      platform::res::ParseDialogTemplate(p, n, &d);
      break;
    }
    case 4: {
      platform::res::MenuTemplate m;
      platform::res::ParseMenuTemplate(p, n, &m);
      break;
    }
    case 9: {
      std::vector<platform::res::AcceleratorTemplate> a;
      platform::res::ParseAcceleratorTable(p, n, &a);
      break;
    }
    case kToolBar: {
      platform::res::ToolBarTemplate t;
      platform::res::ParseToolBarTemplate(p, n, &t);
      break;
    }
    case kDlgInit: {
      std::vector<platform::res::DlgInitRecord> d;
      platform::res::ParseDlgInit(p, n, &d);
      break;
    }
    default:
      break;
  }
}

void ReadModule(const Bytes& b) {
  std::string path = mutation::WriteTempFile("module.res", b);
  HMODULE h = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!h) return;
  // Types are gathered before any is used, and the names of each type likewise, so no resource is
  // loaded from inside an enumeration callback. The callbacks capture nothing and get their vector
  // through the LONG_PTR argument. Returning TRUE asks for the next entry.
  std::vector<ResName> types;
  EnumResourceTypesA(
      h,
      [](HMODULE, LPSTR type, LONG_PTR p) -> BOOL {
        reinterpret_cast<std::vector<ResName>*>(p)->push_back(Keep(type));
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&types));
  for (const ResName& type : types) {
    std::vector<ResName> names;
    EnumResourceNamesA(
        h, type.Get(),
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR p) -> BOOL {
          reinterpret_cast<std::vector<ResName>*>(p)->push_back(Keep(name));
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    for (const ResName& name : names) Use(h, type, name);
  }
  FreeLibrary(h);
}

// The resource scripts the tests compile, and a block holding a PNG image.
std::vector<Bytes> ModuleSeeds() {
  rc::Options options;
  // Lets the scripts name their includes relative to the root of the source folder.
  options.includeDirs.push_back(mutation::SourcePath(""));
  std::vector<Bytes> out;
  for (const char* script : {"platform/resources/tests/data/templates.rc", "platform/resources/tests/data/embedded.rc",
                             "platform/gdi/tests/data/gdi_test.rc", "platform/user/tests/data/menu_test.rc"}) {
    rc::Result r = rc::CompileFile(mutation::SourcePath(script), options);
    out.emplace_back(r.res.begin(), r.res.end());
  }
  pngtest::PngSpec spec;
  spec.width = 2;
  spec.height = 2;
  // Six values for a row two pixels wide, three to a pixel.
  spec.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
  std::vector<BYTE> block;
  // The empty record that opens a .res file comes first, before the one with the image.
  pngtest::AppendRes(block, u"", 0, 0, {});
  pngtest::AppendRes(block, u"PNG", 0, 7, pngtest::WritePng(spec));
  out.emplace_back(block.begin(), block.end());
  return out;
}

TEST(Mutation, ResourceModules) {
  mutation::Target t;
  t.name = "resource modules";
  t.seeds = ModuleSeeds();
  // No mutator is set, so the driver's byte-level Mutate works on the whole module: record headers
  // are damaged as well as the resources in them.
  t.feed = ReadModule;
  t.mutants = 1500;
  t.seed = 0x4E5;
  mutation::Run(t);
}

// The same modules through the consumers of their templates: each dialog
// created modeless and as a dialog bar from the module's resources (read
// within the resource's size), each toolbar resource loaded into a bar.
void UseThroughConsumers(const Bytes& b, CKTFrameWnd* frame) {
  std::string path = mutation::WriteTempFile("consumers.res", b);
  HMODULE h = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!h) return;
  HINSTANCE previous = AfxGetResourceHandle();
  // The resource handle is a setting of the whole process. It points at the mutant while the
  // dialogs and bars look up their templates, and is put back before FreeLibrary, so that it does
  // not refer to an unloaded module.
  AfxSetResourceHandle(h);
  auto names = [h](WORD type) {
    std::vector<ResName> out;
    EnumResourceNamesA(
        h, MAKEINTRESOURCEA(type),
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR p) -> BOOL {
          reinterpret_cast<std::vector<ResName>*>(p)->push_back(Keep(name));
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&out));
    return out;
  };
  for (const ResName& name : names(5)) {
    CDialog dialog;
    // A damaged template may make Create fail, so the window is destroyed only when there is one.
    // The dialog bar below follows the same rule.
    if (dialog.Create(name.Get(), nullptr)) dialog.DestroyWindow();
    CDialogBar bar;
    if (bar.Create(frame, name.Get(), CBRS_TOP, 0xE801)) bar.DestroyWindow();
  }
  for (const ResName& name : names(kToolBar)) {
    // LoadToolBar is given a number here, so toolbars named by text are left out.
    if (!name.isId) continue;
    CKTToolBar* bar = frame->GetCommandBars()->Add("bar", 0x600);
    if (bar) {
      bar->LoadToolBar(name.id);
      // The frame outlives all the inputs, so each bar is taken out again and they do not pile up
      // from one mutant to the next. The pointer is not used after this.
      frame->GetCommandBars()->Remove(bar);
    }
  }
  AfxSetResourceHandle(previous);
  FreeLibrary(h);
}

TEST(Mutation, ResourceModulesThroughTheirConsumers) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  // One frame serves every input. It is made after COM is initialized and destroyed before COM is
  // shut down, and the feed holds its plain pointer, so it must last until Run returns.
  CKTFrameWnd* frame = new CKTFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "consumers", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
  ASSERT_TRUE(frame->InitCommandBars());
  mutation::Target t;
  t.name = "resource modules (dialogs and toolbars through their consumers)";
  t.seeds = ModuleSeeds();
  // The dialog template cut short that was read past its resource.
  std::vector<BYTE> block;
  pngtest::AppendRes(block, u"", 0, 0, {});
  // A dialog resource, type 5 and number 700, with only 20 bytes of data. As a fixed input it is
  // fed unchanged before the mutants.
  pngtest::AppendRes(block, u"", 5, 700, {0x01, 0x00, 0xff, 0xff, 0xcc, 0x2d, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x65, 0x00, 0x6c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  t.fixed.emplace_back(block.begin(), block.end());
  t.feed = [frame](const Bytes& b) { UseThroughConsumers(b, frame); };
  t.mutants = 300;
  t.seed = 0xD1A;
  mutation::Run(t);
  frame->DestroyWindow();
  CoUninitialize();
}

}  // namespace
