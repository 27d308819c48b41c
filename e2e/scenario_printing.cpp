// Printing as the front desk does it: customers sent from the list's menu
// to the print list, its preview on the file printer (and to the SMS page,
// which opens as the print list does, active); an order and a
// payment voucher printed from a record's edit dialog to the file printer
// and read back from the PDF it wrote (each text at its place on the
// form); and the receipt that a new record prints when the receipt option
// is ticked, whose raw bytes land in a .prn file.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/res/contact_ids.h"
#include "app/res/records_ids.h"
#include "app/res/reports_ids.h"
#include "e2e/driver.h"
#include "e2e/driver_extra.h"
#include "e2e/pages.h"
#include "platform/afx/afx_commdlg.h"
#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/display/inject.h"

#ifdef TAMS_HAVE_POPPLER
#include <poppler.h>
#endif

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The file printer's PDF of the order and voucher dialog's document.
constexpr const char* kOrderDocument = "Lumora-Velvetline Print";

// The active window and the focus of the program's window thread, which
// `frame` belongs to.
GUITHREADINFO ThreadInfoOf(HWND frame) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  ::GetGUIThreadInfo(::GetWindowThreadProcessId(frame, nullptr), &info);
  return info;
}
HWND ActiveOf(HWND frame) { return ThreadInfoOf(frame).hwndActive; }
HWND FocusOf(HWND frame) { return ThreadInfoOf(frame).hwndFocus; }

int SelectedCount(HWND list) { return static_cast<int>(::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0)); }

// Selects every row of the list from the first, picks the item of the
// list's menu by its mnemonic and waits for the window of that caption.
HWND WholeListMenu(HWND list, char mnemonic, const char* caption, std::vector<Check>& checks) {
  ClickRow(list, 0);
  Key(VK_END, platform::display::kModShift);
  RightClickRow(list, ListCount(list) - 1);
  checks.push_back({std::string("the list's menu opens on the selection for ") + mnemonic, WaitForMenu() != nullptr});
  Key(static_cast<UINT>(mnemonic));
  return WaitForTop(caption);
}

// Picks the file printer in the system's print dialog and confirms it.
bool PrintToFile() {
  HWND dialog = WaitForTop("打印");
  if (!dialog) return false;
  HWND printers = Descendant(dialog, lst1);
  const int index = static_cast<int>(::SendMessageA(printers, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>("打印到文件")));
  if (index < 0) return false;
  Click(printers);
  Key(VK_HOME);
  for (int i = 0; i < index; ++i) Key(VK_DOWN);
  Click(Descendant(dialog, IDOK));
  return WaitGone("打印");
}

// A file of the print folder, once it is there and no longer growing.
bool WaitForFile(const std::string& path) {
  uintmax_t last = static_cast<uintmax_t>(-1);
  return WaitUntil([&] {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size == 0) return false;
    const bool steady = size == last;
    last = size;
    return steady;
  }, 20000);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A text placed on a form: the format file's rectangle (hundredths of an
// inch on paper) and what the record puts there (GBK).
struct Placed {
  const char* what;
  int x, y, w, h;
  std::string text;
};

#ifdef TAMS_HAVE_POPPLER
// The text of the PDF's first page whose characters lie inside a rectangle
// given in hundredths of an inch from the top left corner (a character
// counts by its box's centre), as UTF-8. Poppler's selection by area runs
// in reading order from corner to corner and so picks up neighbours on the
// form's other column; the characters' own boxes do not.
std::string PdfTextAt(PopplerPage* page, const Placed& p) {
  const double left = p.x * 0.72, top = p.y * 0.72, right = (p.x + p.w) * 0.72, bottom = (p.y + p.h) * 0.72;
  char* text = poppler_page_get_text(page);
  PopplerRectangle* boxes = nullptr;
  guint count = 0;
  std::string out;
  if (text && poppler_page_get_text_layout(page, &boxes, &count)) {
    const char* c = text;
    for (guint i = 0; i < count && *c; ++i) {
      const char* next = g_utf8_next_char(c);
      const double cx = (boxes[i].x1 + boxes[i].x2) / 2, cy = (boxes[i].y1 + boxes[i].y2) / 2;
      if (cx >= left && cx <= right && cy >= top && cy <= bottom) out.append(c, next);
      c = next;
    }
  }
  g_free(boxes);
  g_free(text);
  return out;
}
#endif

// Checks each placed text of the PDF's first page; also the page's height
// in points.
void CheckPdf(const std::string& path, const char* form, double heightPoints, const std::vector<Placed>& placed,
              std::vector<Check>& checks) {
  checks.push_back({std::string(form) + " is written to " + path, WaitForFile(path)});
#ifdef TAMS_HAVE_POPPLER
  const std::string uri = "file://" + path;
  PopplerDocument* doc = poppler_document_new_from_file(uri.c_str(), nullptr, nullptr);
  checks.push_back({std::string(form) + ": the PDF reads", doc != nullptr});
  if (!doc) return;
  checks.push_back({std::string(form) + ": one page", poppler_document_get_n_pages(doc) == 1});
  PopplerPage* page = poppler_document_get_page(doc, 0);
  if (page) {
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    checks.push_back({std::string(form) + ": an A4 sheet", std::abs(w - 595.3) < 2 && std::abs(h - 841.9) < 2});
    (void)heightPoints;
    for (const Placed& p : placed) {
      const std::string got = PdfTextAt(page, p);
      const std::string want = platform::GbkToUtf8(p.text);
      checks.push_back({std::string(form) + ": " + p.what + " at its place reads " + p.text + " (read: " +
                            platform::Utf8ToGbk(got) + ")",
                        got.find(want) != std::string::npos});
    }
    g_object_unref(page);
  }
  g_object_unref(doc);
#else
  (void)heightPoints;
  (void)placed;
#endif
}

TEST(EndToEnd, Printing) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  const std::string printed = folder.Root() + "/print/";
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    HWND list = Descendant(PageOfTab(0), IDC_CLIENTDATA_LIST, "SysListView32");

    // ---- A new record with the receipt option: its receipt ----
    ASSERT_TRUE(ListMenu(list, -1, 'A'));
    HWND dialog = WaitForTop("添加新客资料");
    ASSERT_TRUE(dialog);
    HWND receiptOption = Item(dialog, IDC_EDITLIST_PRINT_RECEIPT_OPTION);
    Click(receiptOption);
    checks.push_back({"the receipt option is ticked",
                      ::SendMessageA(receiptOption, BM_GETCHECK, 0, 0) == BST_CHECKED});
    const size_t before = boxes.Count();
    checks.push_back({"the first record is saved",
                      EnterCouple(dialog, {"00000P001", "周杰", "吴倩", "13800000031", "8800", true})});
    checks.push_back({"no printer message: " + boxes.TextsFrom(before), boxes.Count() == before});
    // File names on disk are UTF-8; the program's narrow texts are GBK.
    const std::string receipt = printed + platform::GbkToUtf8("小票打印.prn");
    checks.push_back({"the receipt lands in the print folder", WaitForFile(receipt)});
    const std::string bytes = ReadAll(receipt);
    const std::string expectedStart = std::string(13, ' ') + "Lumora\n" + std::string(16, ' ') + "\n" +
                                      "单号:00000P001\t\t门市:未选择\n" + "先生:周杰\t\t小姐:吴倩\n" + "套系金:8800\n" +
                                      "订单日期:2026-06-10\n";
    checks.push_back({"the receipt's first lines, as raw bytes with line feeds: " + bytes.substr(0, 120),
                      bytes.compare(0, expectedStart.size(), expectedStart) == 0});
    checks.push_back({"its closing line is filled to 32 columns",
                      bytes.find("\n========欢迎您的下次光临========\n") != std::string::npos});
    checks.push_back({"and no carriage return", bytes.find('\r') == std::string::npos});

    // A second record, with the option now off again.
    ASSERT_TRUE(ListMenu(list, -1, 'A'));
    dialog = WaitForTop("添加新客资料");
    ASSERT_TRUE(dialog);
    receiptOption = Item(dialog, IDC_EDITLIST_PRINT_RECEIPT_OPTION);
    checks.push_back({"the receipt option is remembered",
                      ::SendMessageA(receiptOption, BM_GETCHECK, 0, 0) == BST_CHECKED});
    Click(receiptOption);
    checks.push_back({"the second record is saved",
                      EnterCouple(dialog, {"00000P002", "郑凯", "王丽", "13800000032", "5999", false})});
    checks.push_back({"two customers listed", WaitUntil([&] { return ListCount(list) == 2; }, 3000)});
    checks.push_back({"the second record prints no receipt",
                      !fs::exists(printed + platform::GbkToUtf8("小票打印 (2).prn"))});

    // ---- The print list and its preview ----
    HWND printList = WholeListMenu(list, 'P', "预打印的数据", checks);
    checks.push_back({"(P) sends the two rows to the print list", printList != nullptr});
    checks.push_back({"which opens as the active window",
                      printList && WaitUntil([&] { return ActiveOf(frame) == printList; }, 3000)});
    if (printList) {
      HWND rows = Descendant(printList, IDC_PRINTDATA_LIST);
      checks.push_back({"which lists both customers", ListCount(rows) == 2 && FindRow(rows, "00000P001") >= 0 &&
                                                          FindRow(rows, "00000P002") >= 0});
      Click(Descendant(printList, IDOK));
      checks.push_back({"the preview asks for a printer", PrintToFile()});
      HWND preview = WaitForTop("打印预览");
      checks.push_back({"the preview opens", preview != nullptr});
      if (preview) {
        Settle();
        HWND pages = Descendant(preview, IDC_PRINTVIEW_PAGE);
        checks.push_back({"two rows make one page",
                          ::SendMessageA(pages, CB_GETCOUNT, 0, 0) == 1 && TextOf(pages) == "001"});
        // At 70 % the A4 page (595 points) shows 416 pixels wide below the
        // 21-pixel strip, on black; its table's first rule lies 20 points
        // (14 pixels) down.
        checks.push_back({"the page shows white on black",
                          WaitUntil([&] { return PixelAt(preview, 300, 21 + 5) == 0xFFFFFF; }, 3000) &&
                              PixelAt(preview, 450, 100) == 0x000000});
        bool rule = false;
        for (int y = 21 + 12; y <= 21 + 16 && !rule; ++y) rule = PixelAt(preview, 200, y) != 0xFFFFFF;
        checks.push_back({"the table's top rule is drawn", rule});
        Key(VK_ESCAPE);
        checks.push_back({"Esc closes the preview", WaitGone("打印预览")});
      }
      Key(VK_ESCAPE);
      WaitGone("预打印的数据");
    }

    // ---- The SMS page, opened from the same menu ----
    // It comes up active as the print list does: its caption lit and the
    // keys its own, none left to the customer list behind it.
    HWND compose = WholeListMenu(list, 'S', "短信发送", checks);
    checks.push_back({"(S) sends the two couples to the SMS page", compose != nullptr});
    if (compose) {
      HWND recipients = Descendant(compose, IDC_MSGSEND_LIST);
      checks.push_back({"which lists both numbers", ListCount(recipients) == 2});
      checks.push_back({"the SMS page opens as the active window",
                        WaitUntil([&] { return ActiveOf(frame) == compose; }, 3000)});
      checks.push_back({"with the focus in it", ::IsChild(compose, FocusOf(frame)) != FALSE});
      checks.push_back({"and the customer rows let go", SelectedCount(list) == 0});
      Key(VK_DOWN);
      checks.push_back({"a key moves in the page's list",
                        WaitUntil([&] { return SelectedCount(recipients) == 1; }, 3000)});
      checks.push_back({"not in the customer list", SelectedCount(list) == 0});
      Key(VK_ESCAPE);
      checks.push_back({"Esc hides the page", WaitGone("短信发送")});
    }

    // ---- An order and a voucher from the edit dialog ----
    for (const char* form : {"打印订单", "打印凭证"}) {
      DoubleClickRow(list, FindRow(list, "00000P001"));
      dialog = WaitForTop("修改新客资料");
      checks.push_back({std::string("the record opens for ") + form, dialog != nullptr});
      if (!dialog) continue;
      Click(Item(dialog, std::string(form) == "打印订单" ? IDC_EDITLIST_PRINT_ORDER : IDC_EDITLIST_PRINT_VOUCHER));
      HWND printing = WaitForTop(form);
      checks.push_back({std::string(form) + " shows its preview", printing != nullptr});
      if (!printing) continue;
      Click(Descendant(printing, IDOK));
      checks.push_back({std::string(form) + " asks for a printer", PrintToFile()});
      checks.push_back({std::string(form) + " closes after printing", WaitGone(form)});
    }
    // The balance: 8800 less the 1000 paid.
    CheckPdf(printed + kOrderDocument + ".pdf", "the order", 841.9,
             {{"the customer number", 160, 117, 280, 22, "00000P001"},
              {"the husband", 160, 167, 280, 22, "周杰"},
              {"the bride", 160, 217, 280, 22, "吴倩"},
              {"the package amount", 160, 417, 280, 22, "8800"},
              {"the balance", 160, 509, 280, 34, "7800"},
              {"the shooting date", 160, 567, 280, 22, "2026年6月10日"}},
             checks);
    CheckPdf(printed + kOrderDocument + " (2).pdf", "the voucher", 841.9,
             {{"the customer number", 160, 117, 280, 22, "00000P001"},
              {"the husband", 160, 169, 280, 22, "周杰"},
              {"the bride", 160, 221, 280, 22, "吴倩"},
              {"the order date", 460, 273, 290, 22, "2026年6月10日"},
              {"the balance", 460, 325, 290, 22, "7800"}},
             checks);
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
