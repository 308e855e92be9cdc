#include <cctype>
#include <cmath>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "core/convert_body_file.h"
#include "core/body_set_reader.h"
#include "engine/time_scales.h"
#include "services/file_text.h"
#include "services/path_lookup.h"
#include "services/safe_write.h"

namespace {

// A number as a printed item: its general form and the blank after it.
std::string Item(Ext x) { return GeneralNumber(x) + " "; }

}  // namespace

ConvertResult ConvertBodyFile(ConversionState& s, int32_t full, std::string& file_name) {
  ConvertResult result;
  auto fail = [&](int32_t line, const std::string& why) {
    result.Ok = false;
    result.Message = "Error in the element file " + file_name +
                     (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": " + why;
    return result;
  };
  BodyTable& b = s.Bodies;
  auto set_mass = [&](int32_t j, Ext m) {
    if (j >= 0 && static_cast<size_t>(j) < b.BodyMass.size()) b.BodyMass[static_cast<size_t>(j)] = m;
  };
  s.FrameEpochGiven = 0;
  s.Full = full;
  FileTextReader in;
  if (!OpenBodySet(in, file_name, b, result.Message)) {
    result.Ok = false;
    return result;
  }

  std::string out;
  const Ext first = in.ReadNumber();  // the epoch as the file gives it
  Ext epoch = first;
  // A geocentric set: a and q are divided by AuInGm * 1000, the factor the
  // end-of-run files multiply them by (so their unit is 1000 km).
  bool km = false;
  Ext sun_mass = 0, earth_mass = 0;
  bool earth_seen = false;
  if (!full) {
    epoch = std::fabs(epoch);
    if (epoch > 90000000) {
      epoch -= 90000000;
      km = true;
    }
    // Past this point the epoch is the start file's: a date it cannot be is
    // refused here, with the number of the user's file. The marker is taken
    // off once; an epoch that still bears one would lose it again when the
    // start file is read.
    if (epoch > 90000000 || !JulianDateShown(static_cast<double>(epoch)))
      return fail(1, "the epoch " + TrimBlanks(GeneralNumber(first, 15)) +
                         " is no date the suite can show: an element set starts with minus its "
                         "Julian Date, a set of the Earth's satellites with minus (90000000 + "
                         "its Julian Date)");
    out += GeneralNumber(epoch) + "\n";
  } else {
    const Ext step = in.ReadNumber();
    sun_mass = in.ReadNumber();
    const Ext radius = in.ReadNumber();
    in.ReadNumber();
    in.ReadNumber();
    const std::string sun_name = in.ReadText();
    if (in.PastEnd()) return fail(0, "the file ends inside the Sun's line");
    if (!JulianDateShown(static_cast<double>(epoch)))
      return fail(1, "the epoch " + TrimBlanks(GeneralNumber(first, 15)) +
                         " is no date the suite can show: a Julian Date from " +
                         TrimBlanks(GeneralNumber(kFirstShownJulianDate, 15)) + " to " +
                         TrimBlanks(GeneralNumber(kLastShownJulianDate, 15)) + " is needed");
    out += GeneralNumber(epoch) + "\n";
    out += Item(-step) + Item(sun_mass) + Item(radius) + Item(0.0f) + Item(0.0f) + " " + sun_name +
           "\n";
    set_mass(0, sun_mass);
    // The Sun's position and velocity lines are copied as they stand; each
    // must hold its three numbers.
    for (int k = 0; k < 2; ++k) {
      const int32_t line = in.Line();
      const std::string state = in.ReadLine();
      FileTextReader numbers(state);
      for (int c = 0; c < 3; ++c) numbers.ReadNumber();
      if (in.PastEnd() || numbers.PastEnd() || numbers.Malformed())
        return fail(line, "the Sun's state is not complete");
      out += state + "\n";
    }
  }
  if (in.Malformed()) return fail(in.MalformedLine(), "a number cannot be read");

  for (int32_t j = 1; !in.AtEnd(); ++j) {
    const int32_t line = in.Line();
    const std::string cut = "the file ends inside the line of body " + std::to_string(j);
    Ext m = in.ReadNumber();
    if (in.AtEnd()) {
      if (in.PastEnd()) break;  // blank lines after the last body
      if (m >= 0) return fail(line, cut);
      out += GeneralNumber(m) + "\n";  // the end mark
      break;
    }
    const Ext r = in.ReadNumber();
    if (in.AtEnd()) {
      // A negative number as the last or last but one number is the end mark.
      if (m >= 0) return fail(line, cut);
      out += GeneralNumber(m) + "\n";
      break;
    }
    s.FrameEpochGiven = 0;
    if (m < 0) {
      m = -m;
      s.FrameEpochGiven = -1;
    }
    const Ext c3 = in.ReadNumber();
    if (in.AtEnd()) return fail(line, cut);
    const Ext c4 = in.ReadNumber();
    if (in.AtEnd()) return fail(line, cut);
    if (s.FrameEpochGiven) s.FrameEpoch = static_cast<double>(in.ReadNumber());
    // A comet-type body (negative radius) has its photometric value in the
    // mass field and no mass of its own.
    const Ext mass = r < 0 ? 0 : m;
    const std::string name = in.ReadText();
    const std::string n = UpperCase(TrimBlanks(name));
    // A full set is the whole table: its masses and its Earth are kept there
    // for the conversions that need them. The bodies of a minor-body set go
    // after the planets, often into a running set (bodies added during a
    // run): slot j is then another body's, which must keep its mass.
    if (full) {
      set_mass(j, mass);
      if (n == "EARTH" || n == "TERRA") b.EarthIndex = j;
    }
    if (n == "EARTH" || n == "TERRA") {
      earth_mass = mass;
      earth_seen = true;
    }
    std::string body = Item(m) + Item(r) + Item(c3) + Item(c4) + " " + name + "\n";

    Ext el[6];
    for (Ext& v : el) v = in.ReadNumber();
    Ext q = 0, T = 0, ratio = 0;
    if (!full) {
      q = in.ReadNumber();
      T = in.ReadNumber();
    } else if (n == "MOON" || n == "LUNA") {
      if (!earth_seen || earth_mass <= 0)
        return fail(line, "the Moon is listed before the Earth (its elements need the Earth's mass)");
      ratio = mass / earth_mass;
      s.Options.MinorBodiesGeocentric = -1;
      b.MoonIndex = j;
    } else {
      ratio = sun_mass > 0 ? mass / sun_mass : 0;
      s.Options.MinorBodiesGeocentric = 0;
    }
    if (in.Malformed()) return fail(in.MalformedLine(), "a number cannot be read");
    if (in.PastEnd()) return fail(line, "the file ends inside the elements of " + n);
    Ext a = el[4];
    if (km) {
      a /= s.Model.AuInGm * 1000;
      q /= s.Model.AuInGm * 1000;
    }
    Ext e = el[0], inc = el[1], w = el[2], node = el[3], M = el[5];
    Ext x, y, z, vx, vy, vz;
    std::string why;
    const bool ok = ElementsToState(s, ratio, static_cast<double>(epoch), e, inc, w, node, a, M, q,
                                    T, x, y, z, vx, vy, vz, &why);
    if (full) s.Options.MinorBodiesGeocentric = 0;
    if (!ok) return fail(line, "the elements of " + (n.empty() ? std::string("a body") : n) +
                                   " are refused: " + why);
    out += body;
    out += MaskState(x) + MaskState(y) + MaskState(z) + "\n";
    out += MaskState(vx) + MaskState(vy) + MaskState(vz) + "\n";
    if (!full) {
      in.ReadRestOfLine();  // whatever follows T on its line
      out += in.ReadLine() + "\n";
      if (!km) {
        if (q < 0.25L) result.NearSun1 = -1;
        if (q < 0.125L) result.NearSun2 = -1;
      }
    }
  }
  std::string why;
  if (!WriteFileSafely("DAT.TMP", out, &why))
    return fail(0, "its start file DAT.TMP cannot be written (" + why + ")");
  file_name = "DAT.TMP";
  return result;
}
