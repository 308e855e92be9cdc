/*
 * Reads a positions file into an ObservationTable and turns its angles into the units and vectors
 * the fit works with. LoadObservations takes three heading lines, which fix the date form, the
 * station mode and the number format, then pulls the rest through NumberScanner as one stream of
 * numbers. How many numbers an observation has depends on the station mode and on values already
 * read, so the order of the reads is the file format itself. NormaliseObservationAngles runs at
 * the end of loading and leaves degrees, which ObservationVectors expects when it overwrites the
 * same columns with Cartesian components.
 */
#include "orbitfit/observation_loader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "common/blank_text.h"
#include "common/file_contents.h"
#include "common/free_format.h"
#include "common/rounding.h"
#include "engine/math_constants.h"
#include "engine/time_scales.h"
#include "orbitfit/positions_file.h"

namespace {

constexpr Ext kAuInGm = 149.5978707L;

// The numbers of a text one after the other, each with the line it stands
// on; a token that is not a number stops the reading.
class NumberScanner {
 public:
  // Keeps a reference to the text, which must outlive the scanner.
  NumberScanner(const std::string& text, size_t pos, int32_t line)
      : text_(text), pos_(pos), line_(line) {}

  // True when another number follows (separators skipped).
  bool More() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != ',' && c != '\r') {
        return true;
      }
      ++pos_;
    }
    return false;
  }

  // The next number; false (with error set) when none follows or its token
  // is not a number.
  bool Next(Ext& value) {
    if (!More()) {
      // More() may have run past trailing line ends, so the message names the line of the last
      // number read, where the observation broke off.
      error = "Line " + std::to_string(lastLine) + ": the observation is incomplete.";
      return false;
    }
    size_t end = pos_;
    while (end < text_.size() && text_[end] != ' ' && text_[end] != '\t' && text_[end] != ',' &&
           text_[end] != '\n' && text_[end] != '\r')
      ++end;
    std::string token = text_.substr(pos_, end - pos_);
    // Fortran writes exponents with D, which strtold does not accept: "1.5D-3" is read as 1.5E-3.
    // The error message quotes the token as it stands in the file.
    for (char& c : token)
      if (c == 'D' || c == 'd') c = 'E';
    char* stop = nullptr;
    errno = 0;
    value = std::strtold(token.c_str(), &stop);
    // The whole token must be used up, so "12abc" is refused rather than read as 12. A number too
    // large for the type comes back infinite and is refused too.
    if (stop != token.c_str() + token.size() || std::isnan(value) || std::isinf(value)) {
      error = "Line " + std::to_string(line_) + ": \"" + text_.substr(pos_, end - pos_) +
              "\" is not a number.";
      return false;
    }
    lastLine = line_;
    pos_ = end;
    return true;
  }

  int32_t Line() const { return line_; }
  int32_t lastLine = 0;
  std::string error;

 private:
  const std::string& text_;
  size_t pos_;
  int32_t line_;
};

// Position after the n-th line end of text (text.size() when fewer).
size_t AfterLines(const std::string& text, int n, std::vector<std::string>& lines) {
  size_t pos = 0;
  for (int k = 0; k < n; ++k) {
    size_t end = text.find('\n', pos);
    std::string l = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
    if (end == std::string::npos) return text.size();
    pos = end + 1;
  }
  return pos;
}

}  // namespace

// Each pass drops everything up to the first blank, so the last word remains, cut to 8 characters:
// a heading ending in "GEOGRAPHOS" gives "GEOGRAPH".
std::string HeadingBodyName(const std::string& firstLine) {
  std::string name = TrimBlanks(firstLine);
  for (size_t b = name.find(' '); b != std::string::npos; b = name.find(' ')) name.erase(0, b + 1);
  return name.substr(0, 8);
}

// Returns an empty string when there is nothing to tell. When a number is missing or wrong, the
// observation being read is dropped and the complete ones before it stay in the table, so a
// message does not mean an empty table.
std::string LoadObservations(const std::string& PositionsFileName,
                             const ObservationOptions& opt, ObservationTable& obs,
                             const std::function<Ext()>& uniform) {
  std::string text;
  if (!ReadFileContents(PositionsFileName, text)) {
    obs.Resize(0);
    obs.LastObs = -1;
    return "Cannot read " + PositionsFileName + ".";
  }
  obs.NObsLines = 0;
  for (char c : text) obs.NObsLines += c == '\n';
  if (!text.empty() && text.back() != '\n') ++obs.NObsLines;

  // Magnitudes companion: pairs (time, magnitude) matched in file order.
  FreeFormatReader magFile;
  std::string magText;
  const bool haveMags = ReadFileContents(CompanionName(PositionsFileName, ".MAG"), magText);
  obs.MagnitudesLoaded = haveMags ? -1 : 0;
  if (haveMags) magFile = FreeFormatReader::FromText(magText);

  std::vector<std::string> head;
  const size_t start = AfterLines(text, 3, head);
  head.resize(3);
  obs.ObservedBodyName = HeadingBodyName(head[0]);
  obs.CalendarDates = ToInt32(NumericValue(head[0]));
  obs.StationMode = ToInt32(NumericValue(head[1]));
  obs.ParallaxStations = obs.StationMode < 0 ? -1 : 0;
  const std::string fmt = TrimBlanks(head[2]);
  const int32_t formatCode = fmt.empty() ? 0 : ToInt32(NumericValue(fmt.substr(0, 1)));

  // The line count, heading included, is only a first size: numbers are not bound to lines, so
  // several observations may share one, and the loop enlarges the table when needed.
  obs.Resize(static_cast<size_t>(obs.NObsLines) + 1);
  obs.RadarPresent = 0;
  NumberScanner in(text, start, 4);
  Ext pendingTime = 0, pendingMag = 0;
  if (haveMags) {
    pendingTime = magFile.ReadNumber();
    pendingMag = magFile.ReadNumber();
  }
  std::string message;
  int32_t i = -1;
  while (in.More()) {
    ++i;
    if (static_cast<size_t>(i) >= obs.ObsTime.size()) obs.Resize(obs.ObsTime.size() * 2 + 1);
    Ext t;
    if (!in.Next(t)) {
      message = in.error;
      --i;
      break;
    }
    // Saved now because lastLine moves on with each number read, and an observation may run over
    // several lines.
    obs.ObsLineNo[i] = in.lastLine;
    if (haveMags && t != 0) {
      // An excluded observation keeps its magnitude: its time is negated in
      // the positions file only.
      if (std::fabs(t) == pendingTime) {
        // The pending pair is replaced only after a match, so an observation without a magnitude
        // does not use up the pair of a later one. The comparison uses the time as written, before
        // any calendar conversion, so both files must write it alike.
        obs.Mag[i] = pendingMag;
        obs.MagFlag[i] = -1;
        if (!magFile.AtEnd()) {
          pendingTime = magFile.ReadNumber();
          pendingMag = magFile.ReadNumber();
        }
      } else {
        obs.Mag[i] = 99;
        obs.MagFlag[i] = 0;
      }
    }
    Ext time = t;
    if (obs.CalendarDates != 0 && t != 0) {
      // The sign marks an excluded observation and is no part of the date, so it is set aside and
      // put back. 20240315.25 splits into y = 2024, r = 315.25, m = 3 and d = 15.25.
      const Ext s = t < 0 ? -1 : 1;
      const Ext v = std::fabs(t);
      Ext y = std::floor(v / 10000);
      const Ext r = v - 10000 * y;
      Ext m = std::floor(r / 100);
      Ext d = r - 100 * m;
      time = (2451545 + JulianDayExt(y, m, d)) * s;
    }
    // A time of 0 closes the list, and its slot is given back. In station mode 0 two more numbers
    // may follow, in degrees, which place every observation at the same site.
    if (time == 0) {
      --i;
      if (obs.StationMode == 0 && in.More()) {
        Ext a = 0, b = 0;
        if (in.Next(a) && in.Next(b)) {
          for (int32_t k = 0; k <= i; ++k) {
            obs.StationA[k] = a / DegPerRad;
            obs.StationB[k] = b / DegPerRad;
          }
        } else {
          message = in.error;
        }
      }
      break;
    }
    obs.ExcludedFlag[i] = time < 0 ? -1 : 0;
    time = std::fabs(time);
    // Days from J2000 (JD 2451545), rounded to 1e-9 day, about 0.09 ms. The rounding comes before
    // the change from UT to TT.
    obs.ObsTime[i] = RoundHalfEven((time - 2451545) * 1e9L) / 1e9L;
    if (opt.UniversalTime != 0) obs.ObsTime[i] = OrbitFitUtToTt(obs.ObsTime[i]);
    obs.RadarType[i] = 0;
    if (!in.Next(obs.ObsA[i]) || !in.Next(obs.ObsB[i]) || !in.Next(obs.ObsC[i])) {
      message = in.error;
      --i;
      break;
    }
    // A negative first value marks a radar record when the coordinates are not orthogonal. ObsA
    // then gets its magnitude with the sign of ObsB: -5 with ObsB = -1 stays -5, with ObsB = 1 it
    // becomes 5. The type must be known before the stations are read, because it decides whether a
    // second station follows.
    if (opt.OrthogonalCoords == 0 && obs.ObsA[i] < 0) {
      if (obs.ObsB[i] == 0) {
        obs.ObsA[i] = -obs.ObsA[i];
        obs.RadarType[i] = -1;
      } else {
        obs.ObsA[i] = -obs.ObsA[i] * (obs.ObsB[i] < 0 ? -1 : 1);
        obs.RadarType[i] = 1;
      }
      obs.RadarPresent = -1;
    }
    if (obs.StationMode != 0) {
      Ext s1, s2, s3;
      if (!in.Next(s1) || !in.Next(s2) || !in.Next(s3)) {
        message = in.error;
        --i;
        break;
      }
      // In a negative station mode the size of the first number tells two forms apart: below 1 the
      // third number is an angle in degrees, otherwise all three are stored as they stand. Reading
      // the wrong count here would shift every number after it.
      if (obs.StationMode < 0 && std::fabs(s1) < 1) {
        obs.StationA[i] = s1;
        obs.StationB[i] = s2;
        obs.StationC[i] = s3 / DegPerRad;
        if (obs.RadarType[i] != 0) {
          Ext r1, r2, r3;
          if (!in.Next(r1) || !in.Next(r2) || !in.Next(r3)) {
            message = in.error;
            --i;
            break;
          }
          obs.SecondStationA[i] = r1;
          obs.SecondStationB[i] = r2;
          obs.SecondStationC[i] = r3 / DegPerRad;
        }
      } else if (obs.StationMode < 0) {
        obs.StationA[i] = s1;
        obs.StationB[i] = s2;
        obs.StationC[i] = s3;
      } else {
        obs.StationA[i] = s1 / DegPerRad;
        obs.StationB[i] = s2 / DegPerRad;
        obs.StationC[i] = s3 / 1e9L;
      }
    }
    // Orthogonal coordinates with a nonzero format code are in astronomical units and become
    // gigametres; with code 0 they are stored unchanged.
    if (opt.OrthogonalCoords != 0 && formatCode != 0) {
      obs.ObsA[i] *= kAuInGm;
      obs.ObsB[i] *= kAuInGm;
      obs.ObsC[i] *= kAuInGm;
    }
    obs.ObsWeight[i] = 1;
    obs.ObsWeight2[i] = 1;
    if (opt.OrthogonalCoords == 0 && opt.WeightedFitting != 0) {
      const Ext x = obs.ObsC[i];
      // Written as a negation so that negative uncertainties are caught along with 0. Only the
      // first such line is told, and a later reading error replaces that message.
      if (!(x > 0)) {
        // No weight follows from an uncertainty of 0: the observation is
        // kept out of the fit.
        obs.ExcludedFlag[i] = -1;
        if (message.empty())
          message = "Line " + std::to_string(obs.ObsLineNo[i]) +
                    ": uncertainty 0, the observation is excluded.";
      } else if (obs.RadarType[i] == 0) {
        // The constant is kept in single precision; a long double literal would shift the weights
        // slightly.
        obs.ObsWeight[i] = 1 / (x / static_cast<Ext>(1378.8f));
        // The uncertainty is in arcseconds, and this is its inverse in radians: 0.5 gives about
        // 206264.8 / 0.5 = 412529.6.
        obs.ObsWeight2[i] = DegPerRad * 3600 / x;
      } else {
        const Ext scale = obs.RadarType[i] < 0 ? 1000000 : 86400;
        obs.ObsWeight[i] = scale / (x * static_cast<Ext>(1.4f));
        // Needs ObsA with its final sign and size, so the radar decoding above has to come first.
        obs.ObsWeight2[i] = obs.ObsWeight[i] * obs.ObsA[i];
      }
    }
    if (i > 0 && opt.MonteCarloExclude != 0 && uniform) {
      // With uniform() in [0, 1) r runs from 0 to 99, so a setting of 30 drops the draws 0 to 29.
      // Slot 0 is exempt, which keeps at least one observation.
      const Ext r = std::floor(100 * uniform());
      if (opt.MonteCarloExcludePercent > r) --i;  // the next observation takes this slot
    }
  }
  obs.LastObs = i;
  // Left until after the loop, when LastObs is set, since that bounds the rows converted.
  if (formatCode != 0) NormaliseObservationAngles(opt.OrthogonalCoords, opt.EquatorialCoords, formatCode, obs);
  return message;
}

void NormaliseObservationAngles(int32_t OrthogonalCoords, int32_t EquatorialCoords,
                                int32_t formatCode, ObservationTable& obs) {
  if (OrthogonalCoords != 0) return;
  for (int32_t i = 0; i <= obs.LastObs; ++i) {
    // The first value of a radar record is not an angle, so scaling it would spoil the
    // measurement.
    if (obs.RadarType[i] != 0) continue;
    if (formatCode == 1) {
      obs.ObsA[i] *= 15;
    } else if (formatCode == 2) {
      obs.ObsA[i] = SexagesimalToDegrees(EquatorialCoords != 0 ? 1 : 0, obs.ObsA[i]);
      obs.ObsB[i] = SexagesimalToDegrees(0, obs.ObsB[i]);
    }
  }
}

Ext SexagesimalToDegrees(int32_t hoursFlag, Ext v) {
  const Ext h = std::trunc(v);
  // Without the rounding, a binary fraction just under a whole minute, such as 29.999... for 30,
  // would lose that minute in the truncation.
  const Ext t = RoundHalfEven((v - h) * 100 * 1e11L) / 1e11L;
  const Ext m = std::trunc(t);
  const Ext s = (t - m) * 100;
  return hoursFlag != 0 ? 15 * h + m / 4 + s / 240 : h + m / 60 + s / 3600;
}

// Converts in place, so it must run only once on a set of rows. Angles are expected in degrees and
// the results are in gigametres; with AngularOnly the distance is a fixed one, since only the
// direction counts.
void ObservationVectors(int32_t last, int32_t AngularOnly, int32_t EarthSatellite,
                        const std::vector<int32_t>& RadarType, std::vector<Ext>& A,
                        std::vector<Ext>& B, std::vector<Ext>& C) {
  for (int32_t i = 0; i <= last; ++i) {
    Ext r;
    if (AngularOnly != 0) {
      if (RadarType[i] != 0) {
        // A radar row has no direction; its value is repeated in all three components.
        B[i] = A[i];
        C[i] = A[i];
        continue;
      }
      r = EarthSatellite != 0 ? 0.01L : kAuInGm;
    } else {
      r = kAuInGm * C[i];
    }
    // Both angles, and the distance from C above, are taken before the columns they come from are
    // overwritten.
    const Ext alpha = A[i] / DegPerRad, delta = B[i] / DegPerRad;
    A[i] = r * std::cos(delta) * std::cos(alpha);
    B[i] = r * std::cos(delta) * std::sin(alpha);
    C[i] = r * std::sin(delta);
  }
}
