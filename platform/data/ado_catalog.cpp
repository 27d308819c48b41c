// The catalog that creates database files, the engine that compacts them,
// and the registration of every data-access class under its class and
// program identifiers.
#include "platform/data/ado_internal.h"

namespace platform::data {
namespace {

// Creates a database file from a connection string and can hand back a connection already open on
// it. CLSID_ADOXCatalog and CreateCatalog both make it through CreatePlain.
class CatalogImpl final : public platform::com::ComObject<_Catalog, ISupportErrorInfo> {
 public:
  TAMS_NO_TYPEINFO_DISPATCH
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }

  STDMETHODIMP raw_Create(BSTR connectString, VARIANT* result) override {
    // The result is set to empty before anything can fail, so an early return leaves the caller a
    // valid VARIANT. VariantInit does not free earlier contents.
    if (result) VariantInit(result);
    ConnectionParts parts;
    std::string error;
    // The provider that reads saved recordsets parses without an error but has no database file to
    // create, so it is refused here too, with the general text when error is empty.
    if (!ParseConnectionString(GbkOf(connectString), &parts, &error) || parts.persistProvider)
      return AdoFail(adErrProviderNotFound, "ADOX.Catalog",
                     error.empty() ? "Provider cannot be found. It may not be properly installed." : error);
    DbError err;
    // The file has to exist before raw_Open below can open it with the same connection string.
    if (!Database::Create(parts.dataSource, parts.password, &err)) return AdoFailDb(err, "ADOX.Catalog");
    _ConnectionPtr conn;
    HRESULT hr = CreateConnection(IID__Connection, reinterpret_cast<void**>(&conn));
    if (FAILED(hr)) return hr;
    hr = conn->raw_Open(connectString, nullptr, nullptr, adConnectUnspecified);
    if (FAILED(hr)) return hr;
    if (result) {
      result->vt = VT_DISPATCH;
      // Detach moves the reference into the VARIANT, whose owner must clear it. With no result
      // pointer, conn drops the last reference on return and the new connection closes again.
      result->pdispVal = conn.Detach();
    }
    return S_OK;
  }
};

class JetEngineImpl final : public platform::com::ComObject<IJetEngine, ISupportErrorInfo> {
 public:
  TAMS_NO_TYPEINFO_DISPATCH
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }

  STDMETHODIMP raw_CompactDatabase(BSTR source, BSTR dest) override {
    ConnectionParts from, to;
    std::string error;
    // The destination is parsed only once the source has passed, so error describes the first
    // string that failed.
    if (!ParseConnectionString(GbkOf(source), &from, &error) || from.persistProvider ||
        !ParseConnectionString(GbkOf(dest), &to, &error) || to.persistProvider)
      return AdoFail(adErrProviderNotFound, "JRO.JetEngine",
                     error.empty() ? "Provider cannot be found. It may not be properly installed." : error);
    DbError err;
    // Each side brings its own password, so the compacted copy can carry a different one from the
    // source.
    if (!Database::CompactTo(from.dataSource, from.password, to.dataSource, to.password, &err))
      return AdoFailDb(err, "JRO.JetEngine");
    return S_OK;
  }
  STDMETHODIMP raw_RefreshCache(_Connection*) override { return S_OK; }
};

// A new object starts with one reference and QueryInterface adds the caller's. Release then drops
// the first, leaving a count of one on success and destroying the object when the interface is not
// supported.
template <class T>
HRESULT CreatePlain(REFIID riid, void** ppv) {
  auto* o = new T;
  HRESULT hr = o->QueryInterface(riid, ppv);
  o->Release();
  return hr;
}

using Maker = HRESULT (*)(REFIID, void**);

void Register(REFCLSID clsid, const char* progid, const char* versioned, Maker make) {
  platform::com::RegisterClassFactory(clsid, progid, [make](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
    // The out pointer is cleared before the aggregation check, so a refused caller does not read a
    // stale pointer.
    if (ppv) *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return make(riid, ppv);
  });
  if (versioned) platform::com::RegisterProgId(versioned, clsid);
}

// The bool exists to run the registrations during static initialisation, before any class can be
// looked up by its identifiers. If the linker left out this object file, none of these classes
// would be registered.
const bool g_registered = [] {
  Register(CLSID_ADOConnection, "ADODB.Connection", "ADODB.Connection.6.0", &CreateConnection);
  Register(CLSID_ADORecordset, "ADODB.Recordset", "ADODB.Recordset.6.0", &CreateRecordset);
  Register(CLSID_ADOCommand, "ADODB.Command", "ADODB.Command.6.0", &CreateCommand);
  Register(CLSID_ADOParameter, "ADODB.Parameter", "ADODB.Parameter.6.0", &CreateParameter);
  Register(CLSID_ADOXCatalog, "ADOX.Catalog", "ADOX.Catalog.6.0", &CreatePlain<CatalogImpl>);
  Register(CLSID_JROJetEngine, "JRO.JetEngine", "JRO.JetEngine.2.6", &CreatePlain<JetEngineImpl>);
  return true;
}();

}  // namespace

HRESULT CreateCatalog(REFIID riid, void** ppv) { return CreatePlain<CatalogImpl>(riid, ppv); }
HRESULT CreateJetEngine(REFIID riid, void** ppv) { return CreatePlain<JetEngineImpl>(riid, ppv); }

}  // namespace platform::data
