/*
 * Builds the header texts of the event files from the option switches and creates those files at
 * the start of a run. EventFileHeaders only assembles pairs of name and text, with the title and
 * column helpers choosing the wording. CreateRunStartFiles first clears old path files when a pair
 * search is on, then hands each pair to WriteEventText. The extremum search is handled apart from
 * the pair searches, so both kinds of file can come out of one run.
 */
#include "engine/run_start_files.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "engine/math_constants.h"

namespace {

const std::string kDeg = "\xC2\xB0";  // the degree sign in UTF-8

std::string OnOff(int32_t flag) { return flag != 0 ? "ON" : "OFF"; }

// True for the searches that record pairs of objects. SearchExtremum is left out on purpose of the
// test: alone it neither creates MINDIST.DAT nor has the path files deleted.
bool PairSearch(const OptionFlags& o) {
  return o.SearchCloseApproach != 0 || o.SearchConjunction != 0 || o.SearchSkyEvents != 0;
}

std::string CoordinateLabel(const OptionFlags& o) {
  std::string c = o.Ecliptic != 0 ? "   Lat (" + kDeg + ")  Lon" : "  Decl (" + kDeg + ")  RA ";
  if (o.MeanPlane != 0) c += "   (Mean Plane Coordinates)";
  return c;
}

std::string CloseApproachTitle(const OptionFlags& o) {
  std::string t = o.FarthestDistance != 0 ? "  Conditions of maximum spatial distance"
                                          : "  Conditions of minimum spatial distance";
  if (o.AdaptiveStep != 0) t += ", Adaptive stepsize ON";
  return t;
}

std::string CloseApproachColumns(bool timesInUt) {
  return "   #1     #2        Date       " + RunTimeLabel(timesInUt) +
         "           JD2000       Dm (Gm)   V(km/s)  pImp  pDefl     pDa    pDn  Err(Gm)    "
         "long  (" +
         kDeg + ") lat      lat2    r1    (AU)  r2  ";
}

// Time label of the conjunction and sky-event records.
std::string AngularTimeLabel(const OptionFlags& o, bool timesInUt) {
  // A topocentric run ignores timesInUt: its label is local time with Horizon on and UT otherwise.
  // The labels here and in RunTimeLabel are three characters wide, so the columns after them stay
  // in place.
  if (o.Topocentric != 0) return o.Horizon != 0 ? "LT " : "UT ";
  return RunTimeLabel(timesInUt);
}

std::string AngularTitle(const RunStartInputs& in) {
  const OptionFlags& o = in.Options;
  // Opposition wins over quadrature when both switches are on, and conjunction is what remains.
  // The word is used only when LongitudeConjunction is on; the other titles speak of angular
  // distance.
  const std::string k = o.OppositionSearch != 0   ? " Opposition "
                        : o.QuadratureSearch != 0 ? " Quadrature "
                                                  : "Conjunction ";
  const std::string in_coord = o.Ecliptic != 0 ? "in Longitude " : "in Right Asc. ";
  // The limit is held in radians and printed in degrees: about 0.0349066 comes out as 2.000.
  const std::string limit =
      "(within " + FormatUsing("##.###", static_cast<double>(in.LimitAngle * DegPerRad)) + kDeg +
      ")";
  // The topocentric title returns early, naming the site's coordinates instead of a centre body
  // and leaving out the light-time note.
  if (o.Topocentric != 0) {
    std::string t;
    if (o.LongitudeConjunction != 0)
      t = "  Conditions of topocentric " + k + in_coord;
    else
      t = o.ElongationSearch != 0 ? "  Conditions of maximum topocentric angular distance "
                                  : "  Conditions of minimum topocentric angular distance ";
    return t + limit + ". Lat = " +
           FormatUsing("###.##", static_cast<double>(in.Site.SiteLatitude * DegPerRad)) + kDeg +
           "  Long = " +
           FormatUsing("###.##", static_cast<double>(in.Site.SiteLongitude * DegPerRad)) + kDeg +
           "    " + in.Site.SiteName;
  }
  const BodyTable& b = in.Bodies;
  const int32_t c = b.CentreBody;
  // The prefix is completed by "centric" below: the Earth gives "geocentric", a body named Mars
  // "Mars-centric". The cast turns a negative index into a huge one, so the size test keeps it out
  // of the name table too.
  const std::string centre =
      c == b.EarthIndex ? "geo"
                        : (static_cast<size_t>(c) < b.BodyName.size() ? TrimBlanks(b.BodyName[c]) : "") +
                              "-";
  const std::string lt =
      o.LightTime != 0 ? " (Corrected for Light-Time) " : " (Geometric) ";
  std::string t;
  if (o.LongitudeConjunction != 0)
    t = "  Conditions of " + centre + "centric " + k + in_coord + lt;
  else
    t = (o.ElongationSearch != 0 ? "  Conditions of maximum " : "  Conditions of minimum ") +
        centre + "centric angular distance " + lt;
  return t + limit;
}

std::string AngularColumns(const OptionFlags& o, bool timesInUt) {
  const std::string l = AngularTimeLabel(o, timesInUt);
  // Both texts are four characters wide, which keeps the rest of the header aligned.
  const std::string a = o.Topocentric != 0 ? "Alt." : " Dl ";
  const bool ecl = o.Ecliptic != 0;
  const std::string lo = ecl ? "Lon" : " RA", la = ecl ? "Lat" : "Dec", la2 = ecl ? "Lat2" : "Dec2";
  // Conjunction records carry distances and magnitudes of two bodies (r1, r2, m1, m2). When both
  // searches are on, this layout wins over the sky-event one, which has a single distance and m*.
  if (o.SearchConjunction != 0)
    return "   #1     #2         Date      " + l + "         JD2000         Dm  (" + kDeg + ") " +
           a + "   Err     " + lo + " (" + kDeg + ") " + la + "    " + la2 +
           "     r1        r2    p (" + kDeg + ") e2   m1    m2   tm(s)    tw(h)";
  return "   #1     #2         Date      " + l + "         JD2000         Dm  (" + kDeg + ") " + a +
         "   Err     " + lo + " (" + kDeg + ")  " + la + "    " + la2 + "      r1    p (" + kDeg +
         ")  e   m1    m*   tm(s)   tw(h)";
}

}  // namespace

std::string RunTimeLabel(bool timesInUt) {
  return timesInUt ? " UT" : " TT";
}

std::string SettingsLine(const RunStartInputs& in) {
  const OptionFlags& o = in.Options;
  std::string e;
  // Precession is tested first: with it off the equinox reads 2000.0 whatever RefYear holds. A
  // nonzero RefYear only selects the fixed equinox; the number printed is RefEquinoxJD.
  if (o.Precession == 0)
    e = "2000.0";
  else if (in.RefYear == 0)
    e = "Date";
  else
    e = FormatUsing("######.##", in.RefEquinoxJD);
  std::string s = "Ref. Equinox: " + e + "; Nutation: " + OnOff(o.Nutation) +
                  "; Aberration: " + OnOff(o.Aberration) + "; Light Time: " + OnOff(o.LightTime);
  if (o.Topocentric != 0) s += "   Topocentric";
  return s;
}

std::string ExtremumFileName(const OptionFlags& o) {
  // SearchZero comes before SearchLongitude, so with both on the name is ZEROLAT.DAT. Latitude is
  // the case left when neither is on.
  if (o.SearchExtremum == 0) return "";
  if (o.SearchZero != 0) return "ZEROLAT.DAT";
  if (o.SearchLongitude != 0) return "MAXMILON.DAT";
  return "MAXMILAT.DAT";
}

// Touches no file, so the list can be examined without running a search. The order of the entries
// is the order in which CreateRunStartFiles creates them.
std::vector<std::pair<std::string, std::string>> EventFileHeaders(const RunStartInputs& in) {
  const OptionFlags& o = in.Options;
  std::vector<std::pair<std::string, std::string>> files;
  if (o.SearchExtremum != 0) {
    const std::string u = o.Topocentric != 0 ? (o.Horizon != 0 ? "LT" : "UT") : RunTimeLabel(in.TimesInUt);
    files.emplace_back(ExtremumFileName(o),
                       SettingsLine(in) + "\n\n" + "   #         JD2000          Date       " + u +
                           "           " + CoordinateLabel(o) + "\n");
  }
  if (!PairSearch(o)) return files;

  // A close-approach search decides the title and columns even when a conjunction or sky-event
  // search is on as well. The same two strings serve several of the files below.
  const bool close = o.SearchCloseApproach != 0;
  const std::string title = close ? CloseApproachTitle(o) : AngularTitle(in);
  const std::string columns = close ? CloseApproachColumns(in.TimesInUt) : AngularColumns(o, in.TimesInUt);

  std::string mindist;
  if (o.CustomPoint != 0) mindist += "  " + SettingsLine(in) + "\n";
  mindist += title + "\n";
  if (o.CustomPoint != 0) {
    const auto& p = in.CustomPointDir;
    // atan2 gives a longitude from -180 to 180 degrees, so western points print as negative: the
    // direction (0, -1, 0) gives longitude -90 and latitude 0.
    const double lon = std::atan2(p[1], p[0]) * static_cast<double>(DegPerRad);
    // Rounding can leave the z of a unit vector slightly above 1, where asin would return NaN; the
    // clamp makes that 90 degrees.
    const double lat = std::asin(std::fmax(-1.0, std::fmin(1.0, p[2]))) * static_cast<double>(DegPerRad);
    mindist += "  For custom position of coordinates: " + FormatUsing(" ###.###", lon) + kDeg +
               ", " + FormatUsing(" ###.### ", lat) + kDeg + "\n";
  }
  mindist += columns + "\n";
  files.emplace_back("MINDIST.DAT", mindist);
  // Gets the column line alone, without the title and the custom-point lines of MINDIST.DAT.
  files.emplace_back("WARNING.DAT", columns + "\n");
  // The site decides which eclipse and occultation files exist: a topocentric run gets these two
  // and no ECLIPSES.DAT, other runs the reverse.
  if (o.Topocentric != 0) {
    files.emplace_back("TOPOCECL.DAT", title + "\n" + columns + "\n");
    files.emplace_back("SELOCC.DAT", title + "\n" + columns + "\n");
  } else {
    files.emplace_back("ECLIPSES.DAT", title + "\n" + columns + "\n");
  }
  if (close) {
    // The impact headers say UT whatever TimesInUt is, unlike the column line above.
    files.emplace_back("IMPACT.DAT", "   #1     #2        Date       UT       Di (Gm)   Vi(km/s)  Glon (" +
                                         kDeg + ") Glat  Az (" + kDeg + ") Alt\n");
    files.emplace_back("IMPACT.OCC", "     Date       UT       long     lat    azim   alt  ");
  }
  if (o.MultipleConjunction != 0)
    files.emplace_back("MULTCNJ.DAT", "      Date     " +
                                          std::string(in.TimesInUt ? "UT " : "TT ") +
                                          "       JD2000    Dmed (" + kDeg +
                                          ") Dmax  emin     m2d  mmax\n");
  return files;
}

// Matches the last four characters of a name in upper case, so "path.occ" goes as well. Folders
// with such a name stay, and a file that cannot be removed is passed over without a report.
void DeletePathFiles() {
  { std::ofstream tmp("TMP.OCC", std::ios::trunc); }
  // The block above has closed TMP.OCC by now; Windows would not normally let a file be removed
  // while it is open.
  std::error_code ec;
  std::vector<std::filesystem::path> found;
  // Paths are gathered first and removed after the loop, because it is unspecified whether a
  // directory iterator notices files deleted during its walk. If the folder cannot be opened, the
  // loop has no entries.
  for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() < 4) continue;
    const std::string ext = UpperCase(name.substr(name.size() - 4));
    if (ext == ".OCC" && e.is_regular_file(ec)) found.push_back(e.path());
  }
  for (const auto& p : found) std::filesystem::remove(p, ec);
}

void CreateRunStartFiles(const RunStartInputs& in, EventFileWrites* writes) {
  const OptionFlags& o = in.Options;
  // The deletion has to come before the writing: IMPACT.OCC, created for close approaches, matches
  // the same pattern and would be removed again. A run with only an extremum search leaves the
  // path files of earlier runs in place.
  if (PairSearch(o)) DeletePathFiles();
  for (const auto& [name, text] : EventFileHeaders(in)) WriteEventText(writes, name, text, true);
}
