// The movie control: takes its movie, plays nothing and shows only its
// background, so pages that host a banner run as they would with it.
#include <string>

#include "platform/afx/afx_olestand.h"
#include "platform/user/user.h"

namespace platform {
namespace {

// Answers a few dispatch members of a movie object, keeping only a playing flag of its own and
// leaving other properties to the base class's table. IdOfName turns a member name into one of
// these ids, and Invoke then acts on the id. A static initializer registers the class factory and
// a program id before a host asks for the control.
constexpr DISPID kMovie = 102;
constexpr DISPID kPlay = 112;
constexpr DISPID kStop = 113;
constexpr DISPID kRewind = 114;
constexpr DISPID kPlaying = 125;
constexpr DISPID kReadyState = -525;

class MovieControl : public StandInControl {
 public:
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      // Refused because reads return a fixed value, so a stored one would never be seen.
      if (id == kReadyState) return DISP_E_MEMBERNOTFOUND;
      return PutStored(id, params);
    }
    switch (id) {
      // The flag changes even when the caller passes no result.
      case kPlay: m_playing = true; return Empty(result);
      case kStop: m_playing = false; return Empty(result);
      case kRewind: return Empty(result);
      case kPlaying:
        if (result) {
          result->vt = VT_BOOL;
          result->boolVal = m_playing ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
      case kReadyState:
        if (result) {
          result->vt = VT_I4;
          result->lVal = 4;
        }
        return S_OK;
      // kMovie has no case of its own: the value put earlier comes back from the table here.
      default:
        // Methods the banner does not use and properties never set answer
        // empty: the control is inert.
        return GetStored(id, result);
    }
  }

 protected:
  const char16_t* ClassName() const override { return u"TamsMovieControl"; }
  DISPID IdOfName(std::u16string_view name) const override {
    if (name == u"Movie") return kMovie;
    if (name == u"Play") return kPlay;
    if (name == u"StopPlay") return kStop;
    if (name == u"Rewind") return kRewind;
    if (name == u"Playing") return kPlaying;
    if (name == u"ReadyState") return kReadyState;
    return DISPID_UNKNOWN;
  }

 private:
  static HRESULT Empty(VARIANT* result) {
    if (result) ::VariantInit(result);
    return S_OK;
  }
  // Playing answers false until Play is called.
  bool m_playing = false;
};

// The variable exists for the side effect of its initializer, which does the registering.
[[maybe_unused]] const bool g_registered = [] {
  com::RegisterClassFactory(CLSID_MovieStandIn, "ShockwaveFlash.ShockwaveFlash",
                            [](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
                              if (outer) return CLASS_E_NOAGGREGATION;
                              auto* object = new MovieControl;
                              HRESULT hr = object->QueryInterface(riid, ppv);
                              // Gives up the creation reference: after a successful QueryInterface
                              // the caller holds the remaining one, and after a failure the object
                              // is deleted here.
                              object->Release();
                              return hr;
                            });
  com::RegisterProgId("ShockwaveFlash.ShockwaveFlash.9", CLSID_MovieStandIn);
  return true;
}();

}  // namespace
}  // namespace platform
