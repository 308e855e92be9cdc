// The observer site: "GEOLOC.CRD" read as the start-menu loop reads it, then
// the site dialog of key G with keys typed (the site shown and accepted, an
// observatory code, a named site or typed values), "GEOLOC.CRD" written and
// read back, and each site used as the listings use it: its position and
// sidereal angle, and the local date and time of its longitude.
//   input: GEOLOC.CRD, "@@FILE@@", the keys typed in the dialog
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/file_contents.h"
#include "core/observatory_codes.h"
#include "core/site_dialogs.h"
#include "engine/math_constants.h"
#include "engine/observer.h"
#include "engine/time_scales.h"
#include "platform/headless_console.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr double kDegPerRad = static_cast<double>(DegPerRad);  // as the program passes it

// The site where the listings use it.
void UseSite(const ObserverSite& site) {
  OptionFlags o;
  o.Topocentric = -1;
  o.Geocentric = -1;
  o.Horizon = -1;
  RunState run;
  run.Step = 1;
  run.StepDirection = 1;
  FrameAngles frame;
  double p[3], v[3], u[3];
  ObserverPosition(o, run, site, frame, 9000.25L, site.SiteHeight, p[0], p[1], p[2], v[0], v[1], v[2], u[0], u[1],
                   u[2]);
  int32_t year, month, day, hour, minute, second, thousandths;
  std::string date, time, shortTime;
  for (const int32_t meanLocal : {0, -1}) {
    o.MeanLocalTime = meanLocal;
    JulianToCalendar(o, site, 9000.25L, year, month, day, hour, minute, second, date, time, thousandths, shortTime);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::WorkFolder();
  const auto parts = fuzz::SplitFiles(data, size, 2);
  fuzz::WriteFile("GEOLOC.CRD", parts[0]);
  std::string text;
  ReadFileContents(folder + "GEOLOC.CRD", text);
  ObserverSite site;
  ReadObserverSiteText(text, kDegPerRad, site);
  UseSite(site);

  static GeoSiteTable sites = [] {
    GeoSiteTable t;
    int32_t count = 0;
    ParseGeoSites("Rome                     Italy                41.900  12.483    21\n"
                  "Madrid                   Spain                40.417  -3.700   667\n",
                  t, count);
    fuzz::WriteFile("OBSCODES.TXT", "568  204.5278  0.94171  +0.33725 Maunakea\n"
                                    "G96 249.21128 0.845107 +0.533611 Mt. Lemmon Survey\n");
    return t;
  }();
  platform::HeadlessBackend* keys = nullptr;
  auto console = platform::MakeHeadlessConsole(keys, 108, 36);
  keys->SetIdleLimitMs(200);
  keys->Type(parts[1]);
  double eccSq = 0.00669438;
  const SiteDialogData dialog{folder, sites, eccSq};
  try {
    InputObserverSite(*console, dialog, site);
  } catch (const platform::InputScriptExhausted&) {
    return 0;  // the keys ended inside the dialog
  }
  UseSite(site);
  ReadFileContents(folder + "GEOLOC.CRD", text);
  ObserverSite back;
  ReadObserverSiteText(text, kDegPerRad, back);
  UseSite(back);
  return 0;
}
