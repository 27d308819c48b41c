// The program's own files and the gateway's replies: the print-layout file
// PrintInfo.dat beside the program, the print format files (seeded with the
// formats the program ships), delimited text files through the spreadsheet
// class, the resource-image INI text of a style module (seeded with the
// styles the tests keep), and replies of the SMS gateway written byte for
// byte by a local server (status line and headers included) to the
// gateway client's balance and send requests.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "app/app_globals.h"
#include "app/columns.h"
#include "app/frame/print_info.h"
#include "app/program_paths.h"
#include "contact/sms_gateway_config.h"
#include "contact/sms_http_client.h"
#include "mutation/mutation.h"
#include "platform/kernel/modules.h"
#include "reports/format_ini.h"
#include "reports/spreadsheet.h"
#include "toolkit/foundation/resource_images.h"

namespace {

using mutation::Bytes;

// Writes an empty file of that name only to learn where the driver's temporary folder is, and
// returns the path up to its last slash, without the slash.
std::string Folder(const std::string& file) {
  std::string path = mutation::WriteTempFile(file.c_str(), Bytes());
  return path.substr(0, path.rfind('/'));
}

TEST(Mutation, PrintInfoFile) {
  // The column tables must be filled before the seed is built, because the seed takes its widths
  // from them.
  ASSERT_TRUE(FillCustomerColumns());
  ASSERT_TRUE(FillCardColumns());
  // From here the program folder is the driver's temporary one, the same folder in which the feed
  // below writes each input under the same file name.
  SetProgramFolderForTesting(Folder(kPrintInfoFile).c_str());
  mutation::Target t;
  t.name = "PrintInfo.dat";
  // A file as the program writes it: the version, then width and shown
  // flag of each customer and card column.
  Bytes seed(g_strVersion.GetString(), g_strVersion.GetString() + g_strVersion.GetLength());
  // Pads the version with zero bytes, or cuts it, to a fixed length, so the column values after it
  // start at the same offset whatever the version text is.
  seed.resize(kPrintInfoVersionBytes, 0);
  // One index runs over both tables: customer columns first, then card columns from
  // kColCustomerCount on. Each column gives two 32-bit values, lowest byte first, so a width of
  // 100 becomes 64 00 00 00 and is followed by 01 00 00 00 for the shown flag, eight bytes in all.
  for (int i = 0; i < kColCustomerCount + kColCardCount; ++i)
    for (int value : {i < kColCustomerCount ? g_ColCustomer[i].nPrintWidth : g_ColCard[i - kColCustomerCount].nPrintWidth, 1})
      for (int shift = 0; shift < 32; shift += 8) seed.push_back(static_cast<uint8_t>(value >> shift));
  t.seeds.push_back(seed);
  // Nothing here refills the tables between inputs, so a width that one read leaves alone carries
  // over to the next input.
  t.feed = [](const Bytes& b) {
    mutation::WriteTempFile(kPrintInfoFile, b);
    ReadWritePrintInfo(false);
    for (int i = 0; i < kColCustomerCount; ++i)
      if (g_ColCustomer[i].nPrintWidth < 0 || g_ColCustomer[i].nPrintWidth > 32767) {
        ADD_FAILURE() << "a width out of range: " << g_ColCustomer[i].nPrintWidth;
        // A recorded test failure alone would let the run go on to the next mutant. Aborting stops
        // at this input, so the driver can name it.
        abort();
      }
  };
  t.mutants = 1500;
  t.seed = 0x9D1;
  mutation::Run(t);
  SetProgramFolderForTesting(nullptr);
  // The tables are shared by the whole process and hold what the last mutants left in them, so
  // they are filled again for the tests that follow.
  FillCustomerColumns();
  FillCardColumns();
}

TEST(Mutation, PrintFormatFiles) {
  mutation::Target t;
  t.name = "print format files";
  for (const char* f : {"app/data/P_FMT/DING_DAN.ini", "app/data/P_FMT/PING_ZHENG.ini"})
    t.seeds.push_back(mutation::ReadFile(mutation::SourcePath(f)));
  const std::vector<std::string> words = {"[", "]", "=", "#", "\r\n", "\n", " ", "\t", "x=", "y=", "font=", "0"};
  // The lambda takes its own copy of the seeds, so every seed has to be added before this line.
  // One added later would be fed as it is but never mutated.
  t.mutate = [seeds = t.seeds, words](mutation::Random& r) { return mutation::MutateText(seeds, words, r); };
  t.feed = [](const Bytes& b) {
    std::string path = mutation::WriteTempFile("format.ini", b);
    CFormatIni ini;
    if (!ini.LoadFile(path.c_str())) return;
    // Every section of the file, walked whole.
    std::string text(b.begin(), b.end());
    // Section names come from the raw text and not from the reader, and a bracket counts wherever
    // it stands, even inside a value. The reader is therefore also asked for names it may not hold
    // as sections.
    for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
      size_t end = text.find_first_of("] \r\n", at + 1);
      // The name ends at the first closing bracket, space or line end. For "[ding]" at 0, end is 5
      // and the length 5 - 0 - 1 = 4. With no such character left, the name runs to the end of the
      // text.
      std::string name = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
      if (!ini.FindSection(name.c_str())) continue;
      // FindSection sets the place the walk starts from, so it has to succeed before AtEnd, Next
      // and the current key and value are used.
      for (; !ini.AtEnd(); ini.Next()) {
        // Building strings reads key and value up to their terminators, and the volatile total
        // keeps the compiler from dropping those reads.
        volatile size_t n = std::string(ini.CurrentKey()).size() + std::string(ini.CurrentValue()).size();
        (void)n;
      }
    }
  };
  t.mutants = 1500;
  t.seed = 0xF0F;
  mutation::Run(t);
}

TEST(Mutation, SpreadsheetTextFiles) {
  mutation::Target t;
  t.name = "spreadsheet class (delimited text)";
  t.seeds.push_back(mutation::FromText("\"客户编号\",\"新郎\",\"新娘\"\r\n\"A001\",\"张三\",\"李四\"\r\n\"A002\",\"\",\"王五\"\r\n"));
  // This sample has a comma inside quotes, a last row with fewer fields than the heading and a
  // line end without a carriage return.
  t.seeds.push_back(mutation::FromText("\"Name\",\"Age\",\"City\"\r\n\"Tom\",\"30\",\"Rome, Italy\"\r\n\"Bob\",\"7\"\n"));
  const std::vector<std::string> words = {"\"", ",", "\",\"", "\r\n", "\n", "\"\"", "A", "1"};
  t.mutate = [seeds = t.seeds, words](mutation::Random& r) { return mutation::MutateText(seeds, words, r); };
  t.feed = [](const Bytes& b) {
    std::string path = mutation::WriteTempFile("sheet.txt", b);
    CSpreadSheet sheet(path.c_str(), ",", false);
    CStringArray fields;
    // Rows count from 1, and the loop asks for one row past the last: with 3 rows it reads 1 to 4.
    // The limits of 200 rows and 50 columns keep a mutant with very many of them within its time.
    for (int row = 1; row <= sheet.RowCount() + 1 && row < 200; ++row) sheet.ReadRow(fields, row);
    for (int column = 1; column <= sheet.ColumnCount() + 1 && column < 50; ++column) sheet.ReadColumn(fields, column);
    CString cell;
    // These lookups are made for every input, whether or not the damaged sheet still has such a
    // cell or heading.
    sheet.ReadCell(cell, "B", true, 2);
    sheet.ColumnIndex("Age", false);
  };
  t.mutants = 1500;
  t.seed = 0x5EE;
  mutation::Run(t);
}

// A resource module holding one TEXTFILE resource named STYLE_INI.
void Put16(Bytes& out, unsigned v) {
  // Low byte first: 0x1030 is stored as 30 10. Put32 keeps the same order by writing its low half
  // first.
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One record of the .res layout: sizes, type and name (text, or the empty
// record's ordinals), then the fixed fields and the data.
void AppendRecord(Bytes& out, const char* type, const char* name, const Bytes& data) {
  // The header is built apart from the output because its length has to be written ahead of it.
  Bytes header;
  for (const char* s : {type, name}) {
    // An empty string stands for the ordinal 0, written as the marker 0xFFFF and then the number.
    // Text is written as 16-bit units with a zero unit at the end.
    if (!*s) {
      Put16(header, 0xFFFF);
      Put16(header, 0);
      continue;
    }
    // Each byte is widened to one unit, which suits ASCII names. The unsigned cast keeps a byte
    // above 127 from being sign-extended.
    for (const char* p = s; *p; ++p) Put16(header, static_cast<unsigned char>(*p));
    Put16(header, 0);
  }
  while ((header.size() + 8) % 4) header.push_back(0);
  Put32(header, 0);       // data version
  Put16(header, 0x1030);  // memory flags
  Put16(header, 0);       // language
  Put32(header, 0);       // version
  Put32(header, 0);       // characteristics
  Put32(out, static_cast<unsigned>(data.size()));
  // The header size counts the two size fields themselves, hence the 8. For TEXTFILE and STYLE_INI
  // the names take 18 + 20 = 38 bytes, two bytes of padding make 40, the fixed fields add 16, and
  // 64 is written. The data size before it leaves out the padding that follows the data.
  Put32(out, static_cast<unsigned>(header.size() + 8));
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), data.begin(), data.end());
  while (out.size() % 4) out.push_back(0);
}

// Only the INI text is mutated. The module is built whole around it each time, so the damage
// reaches the INI reader and is not stopped by the module loader.
Bytes StyleModule(const Bytes& ini) {
  Bytes out;
  AppendRecord(out, "", "", {});
  AppendRecord(out, "TEXTFILE", "STYLE_INI", ini);
  return out;
}

TEST(Mutation, ResourceImageIni) {
  mutation::Target t;
  t.name = "resource-image INI";
  for (const char* f : {"toolkit/themes/tests/data/empty2007.ini", "toolkit/themes/tests/data/ribbon_spacing.ini",
                        "toolkit/ribbon/tests/data/ribbon_variant.ini", "toolkit/docking/tests/data/docking2007.ini"})
    t.seeds.push_back(mutation::ReadFile(mutation::SourcePath(f)));
  const std::vector<std::string> words = {"[", "]", "=", ";", "\r\n", " ", ",", "255", "-1", "Color", "Rect"};
  t.mutate = [seeds = t.seeds, words](mutation::Random& r) { return mutation::MutateText(seeds, words, r); };
  t.feed = [](const Bytes& ini) {
    std::string path = mutation::WriteTempFile("style.res", StyleModule(ini));
    HMODULE h = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!h) return;
    {
      // The inner block ends the life of this object before FreeLibrary unloads the module it was
      // given.
      CKTResourceImages images;
      if (images.SetHandle(h, "STYLE_INI")) {
        // Every key of every section, read in each of its forms.
        std::string text(ini.begin(), ini.end());
        std::string section;
        size_t start = 0;
        while (start < text.size()) {
          size_t end = text.find('\n', start);
          std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
          start = end == std::string::npos ? text.size() : end + 1;
          if (!line.empty() && line[0] == '[') {
            // For "[Button]" the closing bracket is at 7 and the length is 6. The bracket cannot
            // be at 0, where the opening one stands, so the subtraction does not wrap. Without a
            // closing bracket the rest of the line is the name.
            section = line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1);
            continue;
          }
          // A line without an equals sign is used whole as a key. Each key is then read as text,
          // colour, rectangle and number whatever its value looks like, so values of the wrong
          // form reach every conversion.
          std::string key = line.substr(0, line.find('='));
          images.GetImageString(section.c_str(), key.c_str());
          images.GetImageColor(section.c_str(), key.c_str());
          images.GetImageRect(section.c_str(), key.c_str());
          images.GetImageInt(section.c_str(), key.c_str());
        }
      }
    }
    FreeLibrary(h);
  };
  t.mutants = 800;
  t.seed = 0x1A1;
  mutation::Run(t);
}

// A local server that answers each connection with the bytes of the input
// it is given, then closes.
class ReplyServer {
 public:
  ReplyServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one, and getsockname then fetches it for
    // port(). The address is loopback, which keeps the server out of reach of other machines.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 4);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~ReplyServer() { ::close(fd_); }
  int port() const { return port_; }
  // Serves one connection with `reply` on a thread of its own while `ask`
  // runs on this one.
  void Serve(const Bytes& reply, const std::function<void()>& ask) {
    // The thread uses `reply` by reference, which holds because Serve joins it before returning.
    // `ask` has to open a connection: accept waits for one, and join waits for accept.
    std::thread server([&] {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string in;
      char buffer[2048];
      // The request's header block and its body (the client announces it).
      for (;;) {
        size_t end = in.find("\r\n\r\n");
        if (end != std::string::npos) {
          size_t at = in.find("Content-Length:");
          // 15 is the length of "Content-Length:", and strtoul skips the space after it. A request
          // without that field counts as having no body.
          size_t want = at == std::string::npos ? 0 : std::strtoul(in.c_str() + at + 15, nullptr, 10);
          // With the blank line at 100 and a body of 20 bytes, 124 bytes must have arrived.
          // Replying and closing with request bytes still unread could reset the connection and
          // lose the reply.
          if (in.size() >= end + 4 + want) break;
        }
        ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        in.append(buffer, static_cast<size_t>(n));
      }
      ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::shutdown(c, SHUT_RDWR);
      ::close(c);
    });
    ask();
    server.join();
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(Mutation, GatewayReplies) {
  ReplyServer server;
  // Host and port are global settings of the program, kept here and put back after the run.
  CString oldHost = g_strSmsHost;
  int oldPort = g_nSmsPort;
  g_strSmsHost = "127.0.0.1";
  g_nSmsPort = server.port();
  mutation::Target t;
  t.name = "SMS gateway replies";
  for (const char* reply :
       {"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nok1234",
        "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n3\r\n567\r\n0\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n-900",
        "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\nboom"})
    t.seeds.push_back(mutation::FromText(reply));
  // Some of these words, such as the gzip header and "ffffffff", are in no seed, so only insertion
  // brings them into a reply.
  const std::vector<std::string> words = {"\r\n", "HTTP/1.1 ", "200", "Content-Length: ", "Transfer-Encoding: chunked",
                                          "Content-Encoding: gzip", "ok", "\n", "ffffffff", "0"};
  t.mutate = [seeds = t.seeds, words](mutation::Random& r) { return mutation::MutateText(seeds, words, r); };
  CSmsHttpClient client;
  // Serve answers a single connection, so each request gets its own call with the same reply. The
  // client object is shared by all inputs.
  t.feed = [&](const Bytes& reply) {
    server.Serve(reply, [&] {
      int balance = 0;
      client.GetBalance(balance);
    });
    server.Serve(reply, [&] { client.Send("13800000000", "测试"); });
  };
  t.mutants = 400;
  t.seed = 0x6A7;
  mutation::Run(t);
  g_strSmsHost = oldHost;
  g_nSmsPort = oldPort;
}

}  // namespace
