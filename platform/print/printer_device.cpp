// The drawing layer's printer DCs over print jobs: a DC made for a printer
// name asks here for the printer's geometry and hands its pages to a page job.
#include "platform/print/print_internal.h"

namespace platform {
namespace print {
namespace {

class JobDevice : public PrinterDevice {
 public:
  explicit JobDevice(Printer p) : printer_(std::move(p)) {}
  Geometry Caps() const override { return printer_.geometry; }
  DWORD BeginDocument(const std::string& docName) override {
    job_ = std::make_unique<Job>(printer_, false);
    DWORD err = job_->Begin(docName);
    if (err) job_.reset();
    return err;
  }
  void AddPage(std::shared_ptr<Surface> page) override {
    if (job_) job_->AddPage(std::move(page));
  }
  std::shared_ptr<VectorPage> NewVectorPage() override {
    const Geometry& g = printer_.geometry;
    return NewRecordedPage(g.printWidth, g.printHeight);
  }
  void AddVectorPage(std::shared_ptr<VectorPage> page) override {
    if (job_) job_->AddPage(std::move(page));
  }
  DWORD FinishDocument() override {
    if (!job_) return ERROR_INVALID_PARAMETER;
    DWORD err = job_->Finish();
    job_.reset();
    return err;
  }
  void CancelDocument() override { job_.reset(); }

 private:
  Printer printer_;
  std::unique_ptr<Job> job_;
};

[[maybe_unused]] const bool g_registered = [] {
  SetPrinterDeviceFactory([](const std::string& name) -> std::shared_ptr<PrinterDevice> {
    Printer p;
    if (!FindPrinter(name, &p)) return nullptr;
    return std::make_shared<JobDevice>(p);
  });
  return true;
}();

}  // namespace
}  // namespace print
}  // namespace platform
