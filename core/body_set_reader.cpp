#include "core/body_set_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>

#include "common/blank_text.h"
#include "common/name_field.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "core/body_set_format.h"
#include "engine/relativistic_term.h"
#include "engine/time_scales.h"
#include "services/file_text.h"
#include "services/path_lookup.h"

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// True when another body line follows at the reader's position (a number
// that is not an end mark).
bool MoreBodiesFollow(FileTextReader peek) {
  const Ext m = peek.ReadNumber();
  return !peek.PastEnd() && m >= 0;
}

// A body of a full set (a planet of the user's own N-body file) moves about
// the Sun, body 0, wherever the file puts the origin (often the barycentre,
// a million kilometres from the Sun), and its relativistic mean motion
// depends on where it stands on its orbit, not on its energy alone: the
// file's term 0 gives such a body the term its state about the Sun calls for
// (RelativisticAttractionTerm) when it is bound to the Sun. Minor-body sets
// and unbound bodies keep the term of AttractionTermFromState (fallback).
double FullSetAttractionTerm(const ReadFileState& s, int32_t i, double fallback) {
  const BodyTable& b = s.Bodies;
  const Ext kms = s.Model.KmsPerGmDay;
  const Ext x = b.PosX[i] - b.PosX[0], y = b.PosY[i] - b.PosY[0], z = b.PosZ[i] - b.PosZ[0];
  const Ext vx = (b.VelX[i] - b.VelX[0]) * kms, vy = (b.VelY[i] - b.VelY[0]) * kms,
            vz = (b.VelZ[i] - b.VelZ[0]) * kms;
  const Ext gm = s.Model.GravConstant * (b.BodyMass[0] + b.BodyMass[i]);
  const Ext r = std::sqrt(x * x + y * y + z * z);
  if (!(r > 0) || (vx * vx + vy * vy + vz * vz) / 2 - gm / r >= 0) return fallback;
  return static_cast<double>(RelativisticAttractionTerm(gm, s.Model.LightSpeed, x, y, z, vx, vy, vz));
}

// True when the file is read as a full N-body set: in a run from a full
// N-body file, except for bodies added during the run (a minor-body set).
bool ReadingFullSet(const BodyTable& b) { return b.FullNBody != 0 && b.BodiesAdded == 0; }

}  // namespace

double AttractionTermFromState(const ReadFileState& s, double x, double y, double z, double vx,
                               double vy, double vz) {
  const Ext mass = ReadingFullSet(s.Bodies) ? s.Bodies.BodyMass[0] : 1989095.324L;
  const double gm = static_cast<double>(s.Model.GravConstant * mass);
  const double r = std::sqrt(x * x + y * y + z * z);
  if (!(r > 0)) return 0;  // a body at the Sun's place has no two-body energy
  const double w = vx * vx + vy * vy + vz * vz;
  const double energy = w / 2 - gm / r;
  const double c2 = s.Model.LightSpeed * s.Model.LightSpeed;
  return energy <= 0 ? 18 * energy / c2 : 2 * energy / c2;
}

bool OpenBodySet(FileTextReader& in, const std::string& name, const BodyTable& b, std::string& why) {
  if (in.Open(ResolvePath(name), BodySetLimit(b.ArrayBoundCopy), &why)) return true;
  if (why.empty()) why = name + ": there is no such file";
  return false;
}

std::string LeftOutText(const std::string& file_name, const std::vector<std::string>& left_out) {
  if (left_out.empty()) return "";
  constexpr size_t kNamed = 5;
  std::string names;
  for (size_t j = 0; j < left_out.size() && j < kNamed; ++j)
    names += (j == 0 ? "" : j + 1 == left_out.size() ? " and " : ", ") + left_out[j];
  if (left_out.size() > kNamed) names += " and " + std::to_string(left_out.size() - kNamed) + " more";
  return names + (left_out.size() == 1 ? " of " + file_name + " is a body" : " of " + file_name + " are bodies") +
         " of the planetary model: not read again, as a second copy of a body would be pulled by the "
         "first. To follow the file's own, start with a model that does not carry " +
         (left_out.size() == 1 ? "it." : "them.");
}

ReadFileResult ReadFile(const ReadFileState& s, int32_t start_index, int32_t model,
                        const std::string& file_name, double& epoch, int32_t& count) {
  BodyTable& b = s.Bodies;
  OptionFlags& o = s.Options;
  ReadFileResult result;
  count = 0;
  auto fail = [&](int32_t line, const std::string& why) {
    result.Ok = false;
    result.Message =
        file_name + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": " + why;
    return result;
  };

  // Bodies added during a run come as a minor-body set, also into a run
  // from a full N-body file: the run itself stays as it is (its kind, its
  // Moon, the colour codes of its bodies), so that bodies without mass
  // leave its motion unchanged.
  const bool adding = b.BodiesAdded != 0;
  const bool fullSet = ReadingFullSet(b);
  if (!adding && b.ArrayBoundCopy > 0) {
    // A new body set starts from the capacity of the start-up: a geocentric
    // set read before must not keep it at 500.
    b.Capacity = b.ArrayBoundCopy;
  }
  FileTextReader in;
  if (!OpenBodySet(in, file_name, b, result.Message)) {
    result.Ok = false;
    return result;
  }
  // The checkpoint pair: the whole name must be "FINSTAT.QVF".
  const bool pair = UpperCase(file_name) == "FINSTAT.QVF";
  std::ifstream bin;
  if (pair) {
    bin.open(ResolvePath("FINSTAT.BIN"), std::ios::binary);
    if (!bin) return fail(0, "its 80-bit companion FINSTAT.BIN cannot be opened");
  }

  Ext first = in.ReadNumber();
  if (in.Malformed()) return fail(in.MalformedLine(), "the epoch is not a number");
  if (in.PastEnd()) return fail(0, "the file is empty");
  if (!fullSet && first > 90000000) {
    first -= 90000000;
    // Satellite sets run with a capacity of 500, never above the size the
    // tables were created with (a smaller capacity from the command line).
    b.Capacity = std::min<int32_t>(500, b.ArrayBoundCopy > 0 ? b.ArrayBoundCopy : b.Capacity);
  }
  // The epoch starts the run's clock: beyond the dates the calendar shows
  // it would reach the listings as no date at all.
  if (!JulianDateShown(static_cast<double>(first)))
    return fail(in.LastNumberLine(),
                "the epoch " + TrimBlanks(GeneralNumber(first, 15)) +
                    " is no date the suite can show: a Julian Date from " +
                    TrimBlanks(GeneralNumber(kFirstShownJulianDate, 15)) + " to " +
                    TrimBlanks(GeneralNumber(kLastShownJulianDate, 15)) + " is needed");
  epoch = static_cast<double>(first - 2451545 - 0.5L);
  if (!adding) {
    b.NoMoonModel = (model == 4 || model == 5 || model == 9) ? -1 : 0;
    b.BodyColorGiven = 0;
  }
  int32_t limit = b.Capacity - b.LastMajorBody - 3;
  if (fullSet) {
    b.LastMajorBody = -1;
    limit = b.Capacity - 1;
    b.NoMoonModel = -1;
    const int32_t step_line = in.Line();
    s.Run.FileStep = in.ReadNumber();
    if (in.Malformed()) return fail(in.MalformedLine(), "the step is not a number");
    // The step sets the run's whole time grid: without a positive number
    // of days every row of the run would be made of nothing, and beyond
    // some centuries no orbit is followed.
    if (!(s.Run.FileStep > 0 && s.Run.FileStep <= kLongestFileStep))
      return fail(step_line, "the step of " + TrimBlanks(GeneralNumber(s.Run.FileStep)) +
                                 " days is not a step: a positive number of days up to " +
                                 TrimBlanks(GeneralNumber(kLongestFileStep)) + " is needed");
  }
  int32_t i0 = b.LastMajorBody;
  if (!fullSet) {
    if (model == 1) i0 = b.LastMajorBody + 32;
    if (model == 6) i0 = b.LastMajorBody + 13;
  }
  if (adding) i0 = start_index;

  // The run keeps the two slots after the last body (a fixed centre point
  // and the observer entry): bodies end two slots before the tables do.
  const int32_t array_bound = static_cast<int32_t>(b.PosX.size()) - 3;
  const int32_t display_bound = std::min(b.ArrayBoundCopy, array_bound);
  bool earth_found = false;
  int32_t k = 0;
  int32_t i = i0;
  // Bodies of the file in file order, and the places of those left out as
  // bodies of the planetary set.
  int32_t file_body = 0;
  std::vector<int32_t> left_out_at;
  const Ext kms = s.Model.KmsPerGmDay;
  while (!in.AtEnd()) {
    ++i;
    const int32_t line = in.Line();
    const Ext m = in.ReadNumber();
    if (in.Malformed()) return fail(in.MalformedLine(), "a number cannot be read");
    if (in.PastEnd()) break;  // only blank lines were left
    if (m < 0) k = ToInt32(-m);
    if (i < 0 || i > array_bound) {
      if (m < 0) break;  // the end mark needs no slot
      return fail(line, "more bodies than the body tables hold (up to body " +
                            std::to_string(array_bound) +
                            "); a larger capacity on the command line makes room");
    }
    const size_t u = static_cast<size_t>(i);
    if (i <= display_bound) b.RadiusFlag[u] = 0;
    b.BodyMassRead[u] = static_cast<double>(m);
    if (m < 0) break;
    if (!IsBodyMass(m))
      return fail(line, "a mass of " + TrimBlanks(GeneralNumber(m)) +
                            " x 10^24 kg is no body's (at most 1e9, about 500 Suns)");
    Ext radius = in.ReadNumber();
    const bool comet = radius < 0;
    if (comet) {
      radius = -radius;
      if (i <= display_bound) b.RadiusFlag[u] = -1;
    }
    b.BodyRadius[u] = static_cast<double>(radius);
    b.MagnitudeParam[u] = static_cast<double>(in.ReadNumber());
    const Ext t = in.ReadNumber();
    if (in.Malformed()) return fail(in.MalformedLine(), "a number cannot be read");
    const NameField name = ParseNameField(in.ReadText());
    b.BodyMass[u] = m;
    b.BodyName[u] = name.Name;
    b.NameKey[u] = NameKeyOf(name.Name);
    if (name.ColorCode > 5) {
      b.BodyColorGiven = -1;
      if (i <= display_bound) b.BodyColor[u] = ColorFromCode(name.ColorCode);
    }
    if (fullSet) {
      // A comet-type body of a full set carries its photometric value in the
      // mass field: it has no mass.
      if (comet) b.BodyMass[u] = 0;
      const std::string n = UpperCase(TrimBlanks(name.Name));
      if (StartsWith(n, "EARTH") || StartsWith(n, "EMB")) {
        b.EarthIndex = i;
        earth_found = true;
      }
      if (StartsWith(n, "MOON")) {
        b.MoonIndex = i;
        b.NoMoonModel = 0;
      }
    }
    if (in.AtEnd()) break;  // a body line without a state is not counted

    b.AttractionTerm[u] = t;
    b.AttractionTermGiven[u] = t;
    Ext st[6];
    int32_t st_line[6];
    for (size_t c = 0; c < 6; ++c) {
      st_line[c] = in.Line();
      st[c] = in.ReadNumber();
    }
    if (in.Malformed()) return fail(in.MalformedLine(), "a state number cannot be read");
    if (in.PastEnd()) return fail(line, "the file ends inside the state of " + name.Name);
    if (pair) {
      unsigned char rec[kStateRecordBytes];
      if (!bin.read(reinterpret_cast<char*>(rec), kStateRecordBytes))
        return fail(line, "FINSTAT.BIN ends before the state of " + name.Name);
      for (size_t c = 0; c < 6; ++c) {
        const Ext exact = DecodeExtended(rec + 10 * c);
        // The text holds the same state to 18 digits: a larger difference
        // means the two files come from different checkpoints (a run
        // stopped between writing them), and neither state can be trusted
        // to go with the other file's epoch and step.
        if (!(std::fabs(exact - st[c]) <= 1e-12L * std::fabs(st[c]) + 1e-30L))
          return fail(line, "FINSTAT.BIN does not match FINSTAT.QVF (the state of " +
                                name.Name + " differs): the two files were written by "
                                "different checkpoints; a copy of FINSTAT.QVF under another "
                                "name is read alone");
        st[c] = exact;
      }
    }
    if (!IsBodyState(st)) {
      size_t c = 0;
      while (c < 6 && std::fabs(st[c]) <= (c < 3 ? kFarthestGm : kFastestKms)) ++c;
      c = std::min<size_t>(c, 5);
      return fail(pair ? line : st_line[c],
                  "the state of " + name.Name + " is no body's: " +
                      (std::isnan(st[c]) ? "a value that is not a number"
                       : c < 3          ? "a position beyond 1e15 Gm (a hundred light years)"
                                        : "a velocity faster than light") +
                      (pair ? " in FINSTAT.BIN" : ""));
    }
    b.PosX[u] = st[0];
    b.PosY[u] = st[1];
    b.PosZ[u] = st[2];
    b.VelX[u] = st[3];
    b.VelY[u] = st[4];
    b.VelZ[u] = st[5];
    if (t == 0 && i > 0) {
      double term = AttractionTermFromState(
          s, static_cast<double>(st[0]), static_cast<double>(st[1]), static_cast<double>(st[2]),
          static_cast<double>(st[3] * kms), static_cast<double>(st[4] * kms),
          static_cast<double>(st[5] * kms));
      if (fullSet && i != b.MoonIndex) term = FullSetAttractionTerm(s, i, term);
      b.AttractionTerm[u] = term;
      b.AttractionTermGiven[u] = term;
    }

    if (!fullSet) {
      // Parameter line: A1 A2 A3 and the last field.
      Ext a1 = in.ReadNumber(), a2 = in.ReadNumber(), a3 = in.ReadNumber();
      if (in.Malformed()) return fail(in.MalformedLine(), "a parameter cannot be read");
      const std::string field = in.ReadText();
      const double v = static_cast<double>(NumberValue(field));
      b.BodyNumber[u] = v;
      if (v < 0) {
        b.BodyNumber[u] = s.Model.NonGravAlpha;
        std::array<double, 9> list{};
        if (ParseNumberList(field, list) < 0)
          return fail(in.Line() - 1, "the parameter list of " + name.Name +
                                         " holds more than 9 numbers");
        if (v == -1) {
          b.ListParam[u] = list[1];
        } else {
          b.ImpulseTime[u] = -list[0] - 51544.5;
          b.ImpulseRadial[u] = list[1];
          b.ImpulseTransverse[u] = list[2];
          b.ImpulseNormal[u] = list[3];
        }
      }
      Ext s1 = 0, s2 = 1;
      if (b.BodyNumber[u] > 0 && b.BodyNumber[u] < 1) s1 = s2 = s.Model.NonGravAlpha * s.Model.AuInGm;
      if (!o.MinorBodiesGeocentric) {
        a1 *= s1;
        a2 *= s2;
        a3 *= s2;
      }
      b.NonGravA1[u] = static_cast<double>(a1);
      b.NonGravA2[u] = static_cast<double>(a2);
      b.NonGravA3[u] = static_cast<double>(a3);
      const bool radius_flag = i <= display_bound && b.RadiusFlag[u];
      b.ExcludeFlag[u] =
          ((a1 != 0 && !o.MinorBodiesGeocentric) || radius_flag || o.NonGravModel == -1) ? -1 : 0;
      if (radius_flag && b.BodyMass[u] > 1) b.BodyMass[u] = 0;
      if (b.ExcludeFlag[u] || o.MinorBodiesGeocentric) b.BodyMass[u] = 0;
    }

    ++file_body;
    if (!b.FullNBody && s.SetBodies != nullptr &&
        std::any_of(s.SetBodies->begin(), s.SetBodies->end(),
                    [&](const std::string& n) { return SameBodyName(n, name.Name); })) {
      // The set's own body: its slot takes the next body of the file.
      result.LeftOut.push_back(TrimBlanks(name.Name));
      left_out_at.push_back(file_body);
      --i;
      continue;
    }
    ++count;
    if (count > limit) {
      if (MoreBodiesFollow(in))
        return fail(in.Line(), "more bodies than the capacity of " + std::to_string(b.Capacity) +
                                   " allows");
      break;
    }
  }

  if (fullSet && !earth_found) {
    b.EarthIndex = 0;
    o.Geocentric = 0;
    b.CentreBody = 0;
  }
  if (b.NoMoonModel) b.MoonIndex = b.Capacity;
  if (k != 0) {
    // The first k bodies of the file that were read perturb the others.
    k -= static_cast<int32_t>(std::count_if(left_out_at.begin(), left_out_at.end(),
                                            [k](int32_t at) { return at <= k; }));
    k = std::min(k, count);
    if (fullSet)
      b.LastMajorBody = std::min(k - 1, count - 1);
    else
      b.LastMajorBody += k;
  } else if (fullSet) {
    b.LastMajorBody = o.MinorBodiesGeocentric ? b.MoonIndex : count - 1;
  }
  return result;
}
