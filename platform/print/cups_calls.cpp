// The libcups calls: destinations with their default paper, job creation
// and one document per job. Without a server every call fails quietly and
// there are no destinations.
#include <cups/cups.h>

#include <atomic>

#include "platform/base/codepage.h"
#include "platform/print/print_internal.h"

namespace platform {
namespace print {

// Puts libcups behind the CupsCalls interface and keeps the implementation in use in one atomic
// pointer. Callers go through Cups(), create a job and pass its id to SendDocument. Names are GBK
// on the caller's side and UTF-8 towards CUPS.
const char kRawFormat[] = "application/vnd.cups-raw";
const char kPdfFormat[] = "application/pdf";

namespace {

class LibCups : public CupsCalls {
 public:
  std::vector<CupsDestination> Destinations() override {
    std::vector<CupsDestination> out;
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < n; ++i) {
      CupsDestination d;
      d.name = Utf8ToGbk(dests[i].name);
      d.isDefault = dests[i].is_default != 0;
      // A destination whose details cannot be had is still listed, just without paper values. CUPS
      // gives these sizes in hundredths of a millimetre: A4 is 21000 by 29700.
      if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, &dests[i])) {
        cups_size_t size;
        if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, &dests[i], info, 0, &size)) {
          d.widthHmm = size.width;
          d.lengthHmm = size.length;
          d.marginLeftHmm = size.left;
          d.marginTopHmm = size.top;
          d.marginRightHmm = size.right;
          d.marginBottomHmm = size.bottom;
        }
        cupsFreeDestInfo(info);
      }
      out.push_back(d);
    }
    cupsFreeDests(n, dests);
    return out;
  }

  // Returns the new job's id, or 0 when CUPS refuses.
  int CreateJob(const std::string& dest, const std::string& title) override {
    return cupsCreateJob(CUPS_HTTP_DEFAULT, GbkToUtf8(dest).c_str(), GbkToUtf8(title).c_str(), 0, nullptr);
  }

  bool SendDocument(const std::string& dest, int job, const std::string& docName, const char* format,
                    const std::string& bytes) override {
    std::string d = GbkToUtf8(dest);
    // The final 1 marks this as the job's last document.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, d.c_str(), job, GbkToUtf8(docName).c_str(), format, 1) !=
        HTTP_STATUS_CONTINUE)
      return false;
    if (!bytes.empty() && cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
      // The started request is finished even after a failed write, so the shared connection is not
      // left in the middle of it.
      cupsFinishDocument(CUPS_HTTP_DEFAULT, d.c_str());
      return false;
    }
    return cupsFinishDocument(CUPS_HTTP_DEFAULT, d.c_str()) == IPP_STATUS_OK;
  }
};

LibCups g_libCups;
std::atomic<CupsCalls*> g_calls{&g_libCups};

}  // namespace

CupsCalls& Cups() { return *g_calls.load(); }

// Returns the previous implementation so it can be put back; null selects libcups. The pointer is
// not owned, so the object must outlive its use.
CupsCalls* SetCupsCalls(CupsCalls* calls) { return g_calls.exchange(calls ? calls : &g_libCups); }

}  // namespace print
}  // namespace platform
