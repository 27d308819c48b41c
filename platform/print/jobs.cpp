// A job's output. A file printer opens a new file in its folder when the job
// begins ("<name>.pdf" or "<name>.prn", numbered when taken); a CUPS queue
// gets a job at the start and its one document at the end. Page jobs become
// a PDF whose pages are the page bitmaps at the paper's size.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/base/codepage.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/paths.h"
#include "platform/print/print_internal.h"
#include "platform/shell/shlobj.h"

namespace platform {
namespace print {
namespace {

// Turns one print job into either a new file or one CUPS document. Begin settles where the output
// goes, Write passes bytes to the open file or gathers them for the queue, and Finish renders the
// collected pages through PdfOfPages, hands the result to that same Write, then closes the file or
// sends the document. Cancel, which the destructor also runs, drops whatever Finish has not
// already closed. A job that gets through Finish leaves its pages and path in mutex-guarded
// globals, which LastJobPages and LastJobFile read.
const double kPointsPerInch = 72.0;
const int kMaxNumberedName = 9999;

std::mutex g_lastLock;
std::vector<PrintedPage> g_lastPages;
std::string g_lastFile;

// The printer's own folder wins, then a non-empty TAMS_PRINT_DIR, then the personal folder. A
// variable set to an empty string counts as unset.
std::string OutputFolder(const Printer& p) {
  if (!p.folder.empty()) return HostPath(p.folder.c_str());
  const char* env = std::getenv("TAMS_PRINT_DIR");
  if (env && *env) return env;
  return shell::SpecialFolderHostPath(CSIDL_PERSONAL);
}

// A document name as a file name: characters a file name cannot hold become "_".
std::string FileStem(const std::string& docName) {
  // Converting first matters: the second byte of a GBK character can equal '\\' or '|', and the
  // loop below would break such a character. In UTF-8 the bytes of a multibyte character are all
  // 0x80 or higher.
  std::string s = GbkToUtf8(docName);
  // The cast to unsigned char keeps those high bytes out of the control character test, since a
  // signed char would make them negative and so less than 32.
  for (char& c : s)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        (static_cast<unsigned char>(c) < 32))
      c = '_';
  if (s.empty() || s == "." || s == "..") s = "document";
  return s;
}

DWORD ErrorOfErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENOSPC: return ERROR_DISK_FULL;
    default: return ERROR_GEN_FAILURE;
  }
}

// Cairo's write callback: closure is the std::string that PdfOfPages passes in, and the PDF
// arrives in pieces that are joined in order.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Job::~Job() { Cancel(); }

DWORD Job::Begin(const std::string& docName) {
  docName_ = docName;
  if (printer_.backend == Backend::kCups) {
    // A page job reaches the queue when it ends with pages (Finish).
    if (!raw_) return 0;
    cupsJob_ = Cups().CreateJob(printer_.name, docName);
    return cupsJob_ > 0 ? 0 : ERROR_NOT_READY;
  }
  std::string folder = OutputFolder(printer_);
  std::error_code ec;
  // The error is dropped on purpose here, because the is_directory test below decides: an existing
  // folder passes and a plain file in its place does not.
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return ERROR_PATH_NOT_FOUND;
  std::string stem = folder + "/" + FileStem(docName), ext = raw_ ? ".prn" : ".pdf";
  // The first try has no number, so a taken "a.pdf" leads to "a (2).pdf", then "a (3).pdf", up to
  // 9999.
  for (int n = 1; n <= kMaxNumberedName; ++n) {
    std::string path = n == 1 ? stem + ext : stem + " (" + std::to_string(n) + ")" + ext;
    // O_EXCL makes the check and the creation one step, so two jobs with the same name cannot open
    // the same file. Errors other than EEXIST end the search at once.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return ErrorOfErrno(errno);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
      ::close(fd);
      return ERROR_GEN_FAILURE;
    }
    path_ = path;
    return 0;
  }
  return ERROR_FILE_EXISTS;
}

bool Job::Write(const void* bytes, size_t n) {
  if (file_) return std::fwrite(bytes, 1, n, file_) == n;
  if (cupsJob_ > 0) {
    bytes_.append(static_cast<const char*>(bytes), n);
    return true;
  }
  return false;
}

std::string Job::PdfOfPages() const {
  const PrinterDevice::Geometry& g = printer_.geometry;
  // Pixels to points: at 300 dpi the factor is 72 / 300 = 0.24, so a paper 2480 pixels wide
  // becomes 595.2 points.
  double sx = kPointsPerInch / g.dpiX, sy = kPointsPerInch / g.dpiY;
  std::string pdf;
  cairo_surface_t* doc = cairo_pdf_surface_create_for_stream(AppendToString, &pdf, g.paperWidth * sx, g.paperHeight * sy);
  cairo_t* cr = cairo_create(doc);
  for (const PrintedPage& page : pages_) {
    // Either branch yields one reference that the loop's destroy gives back. Without the extra
    // reference on a recording, that destroy would take the one its vector page holds.
    cairo_surface_t* img =
        page.vector ? cairo_surface_reference(page.vector->Recording())
                    : cairo_image_surface_create_for_data(page.raster->bits, CAIRO_FORMAT_RGB24, page.raster->width,
                                                          page.raster->height, page.raster->stride);
    // Save and restore keep the scale to one page; otherwise the second page would be scaled by
    // 0.24 twice.
    cairo_save(cr);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, img, g.offsetX, g.offsetY);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_show_page(cr);
    cairo_surface_destroy(img);
  }
  cairo_destroy(cr);
  // Finishing writes the rest of the PDF through the callback, so it has to happen before the
  // string is returned.
  cairo_surface_finish(doc);
  cairo_surface_destroy(doc);
  return pdf;
}

DWORD Job::Finish() {
  DWORD err = 0;
  if (!raw_ && pages_.empty()) {
    // A document without a page sends nothing: no file, no queued job.
    Cancel();
    RememberJob(pages_, std::string());
    return 0;
  }
  if (!raw_ && printer_.backend == Backend::kCups) {
    // The job id must be set before Write runs below, because with no file open Write accepts
    // bytes only for a positive id.
    cupsJob_ = Cups().CreateJob(printer_.name, docName_);
    if (cupsJob_ <= 0) {
      cupsJob_ = 0;
      pages_.clear();
      return ERROR_NOT_READY;
    }
  }
  if (!raw_) {
    std::string pdf = PdfOfPages();
    if (!Write(pdf.data(), pdf.size())) err = ERROR_WRITE_FAULT;
  }
  if (file_) {
    // Closing flushes the stdio buffer, so a full disk may show up only here. An earlier error is
    // kept.
    if (std::fclose(file_) != 0 && !err) err = ERROR_WRITE_FAULT;
    file_ = nullptr;
  } else if (cupsJob_ > 0) {
    if (!Cups().SendDocument(printer_.name, cupsJob_, docName_, raw_ ? kRawFormat : kPdfFormat, bytes_) && !err)
      err = ERROR_NOT_READY;
    cupsJob_ = 0;
    bytes_.clear();
  }
  RememberJob(pages_, path_);
  return err;
}

void Job::Cancel() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  cupsJob_ = 0;
  bytes_.clear();
  pages_.clear();
}

void RememberJob(const std::vector<PrintedPage>& pages, const std::string& file) {
  std::lock_guard<std::mutex> g(g_lastLock);
  // A job without pages, such as a raw one, leaves the previous pages in place while the file name
  // is still replaced.
  if (!pages.empty()) g_lastPages = pages;
  g_lastFile = file;
}

std::vector<std::shared_ptr<Surface>> LastJobPages() {
  std::lock_guard<std::mutex> g(g_lastLock);
  std::vector<std::shared_ptr<Surface>> rasters;
  // Taken by reference so that the raster made below is stored in g_lastPages and reused by the
  // next call.
  for (PrintedPage& page : g_lastPages) {
    // A vector page is drawn on white paper the first time it is asked for.
    if (!page.raster && page.vector) {
      cairo_surface_t* rec = page.vector->Recording();
      cairo_rectangle_t extents{0, 0, 0, 0};
      cairo_recording_surface_get_extents(rec, &extents);
      auto raster = NewSurface((int)extents.width, (int)extents.height, 32);
      std::memset(raster->bits, 0xFF, static_cast<size_t>(raster->stride) * raster->height);
      page.vector->Rasterize(*raster);
      page.raster = raster;
    }
    rasters.push_back(page.raster);
  }
  return rasters;
}

std::string LastJobFile() {
  std::lock_guard<std::mutex> g(g_lastLock);
  return g_lastFile;
}

}  // namespace print
}  // namespace platform
