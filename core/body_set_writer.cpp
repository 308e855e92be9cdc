/*
 * Turns the final states of a run into text body sets, one kind holding states and the other
 * osculating elements, and packs the same states into a binary companion. WriteFile checks the
 * index and the states before it builds any text, so a refusal there leaves the disk untouched. It
 * then builds the minor-body texts, followed by the full sets, where the Sun leads with a zero
 * state. Both loops share one element basis, switched between the Sun and the Earth before the
 * elements are computed. Finished texts pass through a local writer that gathers failures, and
 * these decide the result.
 */
#include "core/body_set_writer.h"

#include <cmath>
#include <string>

#include "common/blank_text.h"
#include "common/name_field.h"
#include "common/number_text.h"
#include "core/body_set_format.h"
#include "engine/elements.h"
#include "services/failed_write.h"
#include "services/file_text.h"
#include "services/safe_write.h"

namespace {

std::string Plain(Ext x) { return GeneralNumber(x); }
std::string Plain(double x) { return GeneralNumber(x); }

// The marked form of a number: its general form without the leading blank,
// followed by the type mark "#".
std::string Marked(Ext x) {
  // A text " 5" becomes "5#"; one that starts with its sign keeps all its characters.
  std::string t = GeneralNumber(x);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t + "#";
}

std::string M25(Ext x) { return MaskState(x); }
// The pattern gives eight decimals and ends in a blank, which keeps neighbouring columns apart.
std::string M12(Ext x) { return FormatUsing("###.######## ", x); }

}  // namespace

bool WriteFile(const WriteFileState& s, int32_t last_index, Ext T, std::span<const Ext> X,
               std::span<const Ext> Y, std::span<const Ext> Z, std::span<const Ext> VX,
               std::span<const Ext> VY, std::span<const Ext> VZ, std::string& message,
               const std::string& folder) {
  const BodyTable& b = s.Bodies;
  const bool geo = s.Options.MinorBodiesGeocentric != 0;
  const Ext au = s.Model.AuInGm;
  const int32_t lmb = b.LastMajorBody;
  const int32_t bound = static_cast<int32_t>(b.PosX.size()) - 1;
  // A negative index is refused here too, since the cast turns it into a huge unsigned value. Only
  // X is measured, so the other five spans must be at least as long.
  if (last_index > bound || static_cast<size_t>(last_index) >= X.size()) {
    message = "Body " + std::to_string(last_index) + " lies beyond the tables";
    return false;
  }
  // A state no body can have (not a number, beyond a hundred light years or
  // faster than light) is a failed integration: the files stay as they were.
  for (int32_t i = 0; i <= last_index; ++i) {
    const size_t u = static_cast<size_t>(i);
    const Ext state[6] = {X[u], Y[u], Z[u], VX[u], VY[u], VZ[u]};
    if (!IsBodyState(state)) {
      message = "The state of " + TrimBlanks(b.BodyName[u]) +
                " is not a body's state; the files are kept as they were";
      return false;
    }
  }
  // Elements always refer to the J2000 ecliptic, whatever the listings use.
  ElementBasis basis = ElementBasisOf(s.Options, b, s.Model, s.Frame, 0);
  basis.Ecliptic = true;
  // The basis is captured by reference: AboutEarth must be set before a call, and the value then
  // in force applies. The d arguments shift the origin of the state, and zeros leave it as stored.
  auto elements_of = [&](int32_t i, Ext ratio, Ext dx, Ext dy, Ext dz, Ext dvx, Ext dvy, Ext dvz) {
    const size_t u = static_cast<size_t>(i);
    return StateToElementsExt(basis, ratio, X[u] + dx, Y[u] + dy, Z[u] + dz, VX[u] + dvx,
                              VY[u] + dvy, VZ[u] + dvz);
  };
  auto colour = [&](int32_t i) {
    return b.BodyColorGiven ? ColorCodeText(b.BodyColor[static_cast<size_t>(i)]) : std::string();
  };
  // Every file is tried; a file that cannot be written keeps its old content.
  std::string failed, failure;
  // The names of all failed files are joined with ", ", but only the first reason is kept for the
  // message.
  auto write = [&](const std::string& name, const std::string& text) {
    std::string why;
    if (WriteFileSafely(folder + name, text, &why)) return;
    failed += (failed.empty() ? "" : ", ") + name;
    if (failure.empty()) failure = why;
  };

  const Ext jd = T + 2451545;
  if (last_index > lmb) {
    // A geocentric set is marked by 90000000 added to its epoch: T = 0 gives 92451545 instead of
    // 2451545. The element set carries the same number negated.
    const Ext jd_marked = geo ? jd + 90000000 : jd;
    std::string qvx = Plain(jd_marked) + "\n";
    std::string qve = Plain(-jd_marked) + "\n";
    std::string finel = Plain(jd_marked) + "\n" +
                        "   N         e           i            w          Node           a"
                        "            M\n";
    basis.AboutEarth = geo ? -1 : 0;
    for (int32_t i = lmb + 1; i <= last_index; ++i) {
      const size_t u = static_cast<size_t>(i);
      OsculatingElements el = elements_of(i, 0, 0, 0, 0, 0, 0, 0);
      // Geocentric orbits get their lengths in a smaller unit, au * 1000 times the number. M and n
      // stay as computed, so the perihelion time below is not affected.
      if (geo) {
        el.a *= au * 1000;
        el.q *= au * 1000;
      }
      const double num = b.BodyNumber[u];
      // Divisors that bring the non-gravitational terms back to file scale. A number of 5 gives s1
      // = 5 au and s2 = 1; 0.5 gives 0.5 au for both; 0 gives 16.64456 and 1. In geocentric runs
      // both are 1 and the terms go out unscaled.
      Ext s1 = num * au;
      if (s1 <= 0) s1 = 16.64456L;
      if (geo) s1 = 1;
      const Ext s2 = (num > 0 && num < 1) ? s1 : 1;
      // The index test must come first, because RadiusFlag is consulted only up to ArrayBoundCopy.
      // A flagged body is written with the mass as read and a negative radius.
      const bool radius_flag = i <= b.ArrayBoundCopy && b.RadiusFlag[u];

      std::string body = (radius_flag ? Plain(b.BodyMassRead[u]) : Plain(b.BodyMass[u])) + " " +
                         Plain(radius_flag ? -b.BodyRadius[u] : b.BodyRadius[u]) + " " +
                         Plain(b.MagnitudeParam[u]) + " " +
                         FormatUsing("##.######^^^^  ", b.AttractionTermGiven[u]) +
                         Name9(b.BodyName[u]) + colour(i) + "\n";
      std::string param;
      if (b.NonGravA1[u] == 0 && num > 0.99) {
        param = " 0  0  0  ";
      } else {
        param = Plain(b.NonGravA1[u] / s1) + " " + Plain(b.NonGravA2[u] / s2) + " " +
                Plain(b.NonGravA3[u] / s2) + " ";
      }
      // The tail of the parameter line depends on the run options: a fixed fourth number when
      // neither is set, the impulse time and its three components for a single impulse, otherwise
      // -1 with the body's list parameter. The impulse time is stored with opposite sign and
      // another origin, so a stored 0 is written as -51544.5.
      if (!s.Options.SingleImpulse && !s.Options.AsymmetricNonGrav) {
        param += " 0.111262";
      } else if (s.Options.SingleImpulse == -1) {
        param += " " + FormatUsing("#######.#### ", -b.ImpulseTime[u] - 51544.5) +
                 Plain(b.ImpulseRadial[u]) + " " + Plain(b.ImpulseTransverse[u]) + " " +
                 Plain(b.ImpulseNormal[u]);
      } else {
        param += "  -1 " + FormatUsing("#####.###", b.ListParam[u]);
      }
      param += "\n";

      finel += FormatUsing("#####  ", num) + M12(el.e) + M12(el.i) + M12(el.w) + M12(el.node) +
               M12(el.a) + M12(el.M) + "\n";
      // The body line and parameter line are common to both sets, so a change to either reaches
      // QVX and QVE alike.
      qvx += body + M25(X[u]) + M25(Y[u]) + M25(Z[u]) + "\n" + M25(VX[u]) + M25(VY[u]) +
             M25(VZ[u]) + "\n" + param;
      qve += body + M25(el.e) + M25(el.i) + M25(el.w) + "\n" + M25(el.node);
      // A parabola has no finite semi-major axis, so e exactly 1 switches to perihelion distance
      // and time, with zeros in the places of a and M. Both forms put five numbers on this line,
      // counting the node.
      if (el.e != 1) {
        qve += M25(el.a) + M25(el.M) + "0 0";
      } else {
        // The perihelion time as a Julian Date (without the geocentric marker).
        qve += "0  0 " + M25(el.q) + Plain(jd - el.M / el.n);
      }
      qve += "\n" + param;
    }
    write("FINAL.QVX", qvx);
    write("FINAL.QVE", qve);
    write("FINEL.DAT", finel);
  }

  // The Sun is the origin of the full sets, hence its two zero rows and a loop that starts at 1.
  // Here the epoch keeps its sign and the base step tells the sets apart: positive for states,
  // negated for elements.
  const std::string sun = Plain(b.BodyMass[0]) + " " + Plain(b.BodyRadius[0]) + " " +
                          Plain(b.MagnitudeParam[0]) + " 0 " + b.BodyName[0] + "\n";
  std::string qvf = Plain(jd) + "\n" + Plain(s.Run.BaseStep) + " " + sun + "0  0  0\n0  0  0\n";
  std::string ele = Plain(jd) + "\n" + Plain(-s.Run.BaseStep) + " " + sun + "0  0  0\n0  0  0\n";
  const size_t earth = static_cast<size_t>(b.EarthIndex);
  for (int32_t i = 1; i <= last_index; ++i) {
    const size_t u = static_cast<size_t>(i);
    const bool minor = i > lmb;
    basis.AboutEarth = (i == b.MoonIndex || (geo && minor)) ? -1 : 0;
    // A comet-type body keeps its mark, the negative radius, and its
    // photometric value in the mass field, so that it reads back massless.
    const bool comet = i <= b.ArrayBoundCopy && b.RadiusFlag[u];
    std::string mass;
    // Bodies past ArrayBoundCopy get the mass with the "#" mark and are never treated as
    // comet-type.
    if (i <= b.ArrayBoundCopy)
      mass = comet ? Plain(b.BodyMassRead[u]) : Plain(b.BodyMass[u]);
    else
      mass = Marked(b.BodyMass[u]) + " ";
    const std::string body = mass + " " + Plain(comet ? -b.BodyRadius[u] : b.BodyRadius[u]) +
                             " " + Plain(b.MagnitudeParam[u]) +
                             " " + Marked(b.AttractionTermGiven[u]) + "  " + Name9(b.BodyName[u]) +
                             colour(i) + "\n";
    // The full state set is heliocentric for minor bodies, so in geocentric runs the Earth's own
    // state is added back. The Moon gets no offset and stays relative to the Earth.
    Ext d[6] = {0, 0, 0, 0, 0, 0};
    if (geo && minor) {
      d[0] = X[earth];
      d[1] = Y[earth];
      d[2] = Z[earth];
      d[3] = VX[earth];
      d[4] = VY[earth];
      d[5] = VZ[earth];
    }
    // Mass of the body relative to its central body: the Earth for the Moon, the Sun for the other
    // major bodies. Minor bodies count as massless with ratio 0, which also stands in when the
    // central mass is 0 and the division would fail.
    Ext ratio = 0;
    if (i == b.MoonIndex && b.BodyMass[earth] != 0)
      ratio = b.BodyMass[u] / b.BodyMass[earth];
    else if (!minor && b.BodyMass[0] != 0)
      ratio = b.BodyMass[u] / b.BodyMass[0];
    const OsculatingElements el = elements_of(i, ratio, d[0], d[1], d[2], d[3], d[4], d[5]);
    qvf += body + M25(X[u] + d[0]) + M25(Y[u] + d[1]) + M25(Z[u] + d[2]) + "\n" +
           M25(VX[u] + d[3]) + M25(VY[u] + d[4]) + M25(VZ[u] + d[5]) + "\n";
    ele += body + M25(el.e) + M25(el.i) + M25(el.w) + M25(el.node) + M25(el.a) + M25(el.M) + "\n";
  }
  // The closing mark depends on the last major body, not on the number of bodies written: with lmb
  // = 10 it is -11.
  if (last_index > lmb) {
    const std::string mark = Plain(static_cast<double>(-(lmb + 1))) + "\n";
    qvf += mark;
    ele += mark;
  }
  write("FINAL.QVF", qvf);
  write("FINAL.ELE", ele);
  if (failed.empty()) return true;
  message = FailedWriteText(failed, failure);
  return false;
}

bool WriteStateBinary(const std::string& path, int32_t last_index, std::span<const Ext> X,
                      std::span<const Ext> Y, std::span<const Ext> Z, std::span<const Ext> VX,
                      std::span<const Ext> VY, std::span<const Ext> VZ) {
  // The whole content is gathered in memory first, so an index beyond X returns false before the
  // file is touched.
  std::string data;
  for (int32_t i = 0; i <= last_index; ++i) {
    const size_t u = static_cast<size_t>(i);
    if (u >= X.size()) return false;
    unsigned char rec[kStateRecordBytes];
    const Ext v[6] = {X[u], Y[u], Z[u], VX[u], VY[u], VZ[u]};
    // Ten bytes per value: the position takes bytes 0 to 29 of the record and the velocity 30 to
    // 59.
    for (size_t c = 0; c < 6; ++c) EncodeExtended(v[c], rec + 10 * c);
    data.append(reinterpret_cast<const char*>(rec), kStateRecordBytes);
  }
  return WriteFileSafely(path, data);
}
