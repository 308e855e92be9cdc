/*
 * Words the eight header texts from the options and draws them, with model, body set and site, in
 * rows 1 to 4 of the console. BuildHeaderTexts is the one source of the wording: ShowStatusHeader
 * stores its result in the caller's texts before drawing, and CurrentHeaderTexts gives a
 * file-output run the same wording without drawing. The first two rows are filled only up to
 * column 53, since the state-vector listing writes its clock and date rows from column 55 of the
 * same lines.
 */
#include "output/status_header.h"

#include <cmath>

#include "common/number_text.h"
#include "engine/math_constants.h"

namespace {

constexpr char kDegreeSign[] = "\xF8";  // code page 437
// As long as the first header line can take before its end in column 53.
constexpr char kBarycentreText[] = "EM-Barycentric ";

struct ModelName {
  const char* name;
  int colour;
};

ModelName ModelOf(int32_t model) {
  // Model 10, the satellite sets' own, is named after its state file PLXSH
  // (made from DE431).
  static const ModelName names[] = {{"DE431L", 10}, {"DE431M", 10},  {"DE431S", 10},
                                    {"D431NM", 10}, {"PL431 ", 10},  {"DE431MB", 14},
                                    {"DE406M", 13}, {"DE406S", 13},  {"PL406 ", 13},
                                    {"PLXSH ", 10}};
  // Model numbers start at 1, so 6 gives "DE431MB" in colour 14; a number out of range gives an
  // empty name in colour 0.
  if (model >= 1 && model <= 10) return names[model - 1];
  return {"", 0};
}

}  // namespace

HeaderTexts BuildHeaderTexts(const OptionFlags& opt, const BodyTable& bodies, int32_t orthogonal,
                             int32_t ecliptic, int32_t precession, int32_t aberration,
                             int32_t lightTime, double equinoxYear) {
  HeaderTexts t;
  // Later tests overrule earlier ones: planetocentric wins over topocentric, that over the
  // barycentre, and that over plain geocentric.
  t.CentreText = opt.Geocentric != 0 ? "Geocentric  " : "Heliocentric ";
  // A model without a Moon of its own carries the Earth and the Moon as one
  // body at their barycentre: the view "from the Earth" is from there.
  if (opt.Geocentric != 0 && bodies.NoMoonModel != 0) t.CentreText = kBarycentreText;
  if (opt.Topocentric != 0) t.CentreText = "Topocentric ";
  if (opt.Planetocentric != 0) {
    std::string name;
    // An index outside the name table leaves the name blank. Five letters are kept, so "Jupiter"
    // would read "JupitCentric ".
    if (bodies.CentreBody >= 0 && static_cast<size_t>(bodies.CentreBody) < bodies.BodyName.size())
      name = bodies.BodyName[bodies.CentreBody];
    name.resize(9, ' ');
    t.CentreText = name.substr(0, 5) + "Centric ";
  }
  t.ProjectionText = orthogonal != 0 ? "Orthogonal " : "  Angular  ";
  if (ecliptic != 0)
    t.PlaneText = " Ecliptic  ";
  else
    t.PlaneText = opt.Horizon != 0 ? "Horizontal " : "Equatorial ";
  // Tested last because the mean plane replaces whichever plane was chosen above.
  if (opt.MeanPlane != 0) t.PlaneText = "Mean Plane ";
  t.CoordinatesText = "Coordinates ";
  t.NutationText = opt.Nutation != 0 ? "True " : "Mean ";
  t.EquinoxText = "Equinox ";
  if (precession != 0)
    t.EquinoxDateText = equinoxYear == 0 ? "of Date " : "of " + FormatUsing("#####", equinoxYear);
  else
    t.EquinoxDateText = "of J2000";
  if (lightTime != 0)
    t.CorrectionText = aberration != 0 ? " (Corrected for Aberr. & L-time)"
                                       : " (Corrected for Light-time) ";
  else
    t.CorrectionText = " (Geometric Positions)  ";
  return t;
}

HeaderTexts CurrentHeaderTexts(const OptionFlags& opt, const BodyTable& bodies) {
  return BuildHeaderTexts(opt, bodies, opt.Orthogonal, opt.Ecliptic, opt.Precession,
                          opt.Aberration, opt.LightTime, opt.EquinoxYear);
}

void ShowStatusHeader(TextConsole& con, const OptionFlags& opt, const BodyTable& bodies,
                      const ObserverSite& site, HeaderTexts& texts, int32_t model,
                      int32_t orthogonal, int32_t ecliptic, int32_t precession,
                      int32_t aberration, int32_t lightTime, int32_t bodySetLoaded,
                      double equinoxYear, const std::string& bodySetFile) {
  texts = BuildHeaderTexts(opt, bodies, orthogonal, ecliptic, precession, aberration, lightTime,
                           equinoxYear);

  con.Locate(1, 1);
  con.Color(15, 4);
  con.PadTo(5);
  // From column 5 the longest centre text gives 15 + 11 + 11 + 12 = 49 characters, ending in
  // column 53; longer texts would run into the clock at column 55.
  con.Print(texts.CentreText + texts.ProjectionText + texts.PlaneText + texts.CoordinatesText);
  con.PadTo(54);

  con.Locate(2, 1);
  con.Print(texts.NutationText + texts.EquinoxText + texts.EquinoxDateText +
            texts.CorrectionText);
  con.PadTo(54);

  const ModelName m = ModelOf(model);
  con.Locate(3, 1);
  con.Color(m.colour, 1);
  con.Print(m.name);
  // The right end of the line: the body-set name ending in column 53, or the
  // model name again from column 48. Drawn after the texts from column 10,
  // whose trailing blanks would otherwise wipe the head of a long name.
  auto rightEnd = [&] {
    if (bodySetLoaded != 0) {
      const std::string stem = bodySetFile.substr(0, bodySetFile.find('.'));
      // The stem ends at the first point; one of 8 letters starts in column 46 and ends in 53.
      con.Locate(3, 54 - static_cast<int>(stem.size()));
      con.Color(15, 2);
      con.Print(stem);
    } else {
      con.Locate(3, 48);
      con.Color(m.colour, 1);
      con.Print(m.name);
    }
  };

  con.Color(15, 1);
  std::string kind(29, ' ');
  const bool apparent =
      opt.Nutation != 0 && opt.Geocentric != 0 && aberration != 0 && ecliptic == 0;
  if (apparent && opt.Topocentric == 0) kind = " - Apparent Coordinates -  ";
  if (precession == 0 && opt.Geocentric != 0 && lightTime != 0 && aberration == 0 &&
      ecliptic == 0 && opt.Topocentric == 0)
    kind = "- Astrometric Coordinates -";
  // Replaces either text above: with the Sun or a planet as centre, the Moon's row is still
  // measured from the Earth.
  if (opt.Geocentric == 0 || opt.Planetocentric != 0) kind = "  - Moon is Geocentric -   ";

  con.Locate(3, 10);
  if (opt.Topocentric != 0) {
    const double deg = static_cast<double>(DegPerRad);
    // The angles are held in radians and printed without sign, so the letter carries it; exactly 0
    // reads S or W.
    const char* ns = site.SiteLatitude > 0 ? "N" : "S";
    const char* ew = site.SiteLongitude > 0 ? "E" : "W";
    con.Print(FormatUsing("Lat =###.###", std::fabs(site.SiteLatitude) * deg) + kDegreeSign +
              " " + ns);
    con.Print(FormatUsing("   Lon =####.###", std::fabs(site.SiteLongitude) * deg) +
              kDegreeSign + " " + ew + "  ");
    con.Locate(4, 10);
    // SiteHeight is in Gm: 0.0000001 is 100 m.
    con.Print(FormatUsing("Alt =###### m     ", site.SiteHeight * 1000000000.0) + site.SiteName);
  } else {
    con.Print("   " + kind + "     ");
  }
  // Drawing the right end moves the cursor and changes the colours, so the place after the main
  // text is kept and restored; the header ends there with foreground 14.
  const int row = con.CursorRow(), column = con.CursorColumn(), bg = con.Background();
  rightEnd();
  con.Locate(row, column);
  con.Color(14, bg);
}
