/*
 * Turns one search event into fixed-column text and sends it to the event files. WriteContact
 * splits the pair key, formats the time and then takes one of two ways: an impact writes its own
 * two files and returns early, while other events have their positions brought into the frame of
 * the record, their angles, limits and errors computed, and one line built for one or more files.
 * The event is both input and output. The small helpers answer an index outside their table with 0
 * or blanks.
 */
#include "engine/event_records.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/number_text.h"
#include "engine/elementary.h"
#include "engine/math_constants.h"
#include "engine/rotations.h"
#include "engine/time_scales.h"

namespace {

// -LOG10(|x|), or 99.99 for 0.
double PValue(double x) { return x == 0 ? 99.99 : -std::log10(std::fabs(x)); }

double Radius(const BodyTable& b, int32_t i) {
  return (i >= 0 && static_cast<size_t>(i) < b.BodyRadius.size()) ? b.BodyRadius[i] : 0;
}

// Position uncertainty (km) of body i at y years from the library epoch.
double Sigma(const BodyTable& b, int32_t i, double y) {
  // Only NonGravA2 is measured, so NonGravA3 must be at least as long.
  if (i < 0 || static_cast<size_t>(i) >= b.NonGravA2.size()) return 0;
  return b.NonGravA2[i] + y * b.NonGravA3[i];
}

// The unresolved encounter body i's motion has come through (0: none).
int32_t PassOf(const BodyTable& b, int32_t i) {
  return (i >= 0 && static_cast<size_t>(i) < b.UnresolvedPass.size()) ? b.UnresolvedPass[i] : 0;
}

std::string Name(const BodyTable& b, int32_t i) {
  std::string s = (i >= 0 && static_cast<size_t>(i) < b.BodyName.size()) ? b.BodyName[i] : "";
  s.resize(9, ' ');
  return s;
}

}  // namespace

std::string BodyNumberField(const BodyTable& b, int32_t i) {
  const double number =
      (i >= 0 && static_cast<size_t>(i) < b.BodyNumber.size()) ? b.BodyNumber[i] : 0;
  // A number with a fraction gives way to the body index and a C. Both forms are seven characters
  // wide, so the columns after them keep their place.
  if (number != std::trunc(number)) return FormatUsing("#####", i) + "C ";
  return FormatUsing("###### ", number);
}

void WriteContact(const EventRecordInputs& in, ContactEvent& ev) {
  const OptionFlags& o = in.Options;
  const BodyTable& bt = in.Bodies;
  const double degPerRad = static_cast<double>(DegPerRad);
  // Undoes PairKeyOf: 50331658 is 3 * 16777216 + 10, so A is 3 and B is 10.
  const int32_t A = static_cast<int32_t>(ev.PairKey / kPairKeyBase);
  const int32_t B = static_cast<int32_t>(ev.PairKey % kPairKeyBase);
  const bool closeApproach = o.SearchCloseApproach != 0;
  const bool twoBodies = o.SearchConjunction != 0;
  const bool star = !closeApproach && !twoBodies && o.SearchSkyEvents != 0;

  // Common start.
  int32_t year, month, day, hour, minute, second, thousandths;
  std::string dateText, timeText, shortText;
  if (ev.ImpactFlag != 0) {
    // The impact files are labelled UT (IMPACT.OCC is read as a path file):
    // their times take no local zone, whatever the listing shows.
    CalendarOfZoneTime(ev.T, 0, year, month, day, hour, minute, second, dateText, timeText,
                       thousandths, shortText);
  } else {
    JulianToCalendar(o, in.Site, ev.T, year, month, day, hour, minute, second, dateText,
                     timeText, thousandths, shortText);
  }
  std::string smallStep;
  // Only a step really shorter than the base step is noted, as the power of ten between them: a
  // tenth of it gives " S1.0". The factor just below 1 keeps rounding from counting as a shorter
  // step.
  if (ev.H < in.Run.BaseStep * 0.999999999L)
    smallStep = " S" + FormatUsing("#.#", std::log10(static_cast<double>(in.Run.BaseStep / ev.H)));

  std::string distanceText, speedText, pImpText, pDeflText, signText, pDaText, pDnText;
  const double y = std::fabs(ev.T - in.Run.LibraryEpoch) / 365.25;
  double sigmaA = 0, sigmaB = 0;
  std::string coordMask, distMask;
  if (closeApproach) {
    const int32_t e = bt.EarthIndex, m = bt.MoonIndex;
    // The Earth and Moon pair is told in thousands of km, 0.384 Gm becoming 384. The change stays
    // in ev.D, so the same event must not be passed twice.
    if ((A == e && B == m) || (A == m && B == e)) ev.D *= 1000;
    const double pImp = std::log10(ev.D / (Radius(bt, A) + Radius(bt, B) + 1e-24));
    distanceText = FormatUsing(" ####.###### ", ev.D);
    speedText = FormatUsing("###.#### ", ev.V);
    pImpText = FormatUsing("##.## ", pImp);
    pDeflText = FormatUsing("###.## ", PValue(ev.Deflection));
    signText = ev.PDa >= 0 ? " +" : " -";
    pDaText = FormatUsing("###.## ", std::min(PValue(ev.PDa), 99.99));
    pDnText = FormatUsing("###.## ", PValue(ev.PDn));
    coordMask = "###.#### ";
    distMask = "##.###### ";
    sigmaA = Sigma(bt, A, y) / 1e6;
    sigmaB = Sigma(bt, B, y) / 1e6;
  } else {
    distanceText = FormatUsing(" ###.##### ", ev.D);
  }
  const std::string numberA = BodyNumberField(bt, A);
  std::string numberB = BodyNumberField(bt, B), nameB = Name(bt, B);
  // For a star, B indexes the star tables, so the number and name taken above from the body tables
  // are replaced.
  if (star && in.Stars) {
    const int32_t rec = static_cast<size_t>(B) < in.Stars->RecordNumber.size()
                            ? in.Stars->RecordNumber[B]
                            : 0;
    numberB = FormatUsing("####### ", rec);
    nameB = static_cast<size_t>(B) < in.Stars->Label.size() ? in.Stars->Label[B] : "";
    nameB.resize(33, ' ');
  }
  std::string title = "  " + numberA + Name(bt, A) + " / " + numberB + nameB;

  // Impact: its own two files.
  if (ev.ImpactFlag != 0) {
    const bool earth = A == bt.EarthIndex;
    const std::string place =
        earth ? FormatUsing("####.### ", ev.M2) + FormatUsing(" ###.###  ", ev.M1)
              : std::string(18, ' ');
    // For an impact Flag16 arrives as the azimuth x 1000: 123456 is 123.456 and prints as 123.
    const std::string azEl =
        FormatUsing("###  ", ev.Flag16 / 1000.0) + FormatUsing("###  ", ev.E);
    WriteEventText(in.Files, "IMPACT.DAT",
                   numberA + numberB + dateText + " " + timeText + distanceText + speedText +
                       place + azEl + Name(bt, A) + " " + Name(bt, B) + '\n');
    std::error_code ec;
    const auto size = std::filesystem::file_size("IMPACT.OCC", ec);
    std::string occ;
    // A missing file, or one under 60 bytes, first gets a line with DeltaT, turned from days into
    // seconds by 86400. T runs half a day ahead, which is taken off before the call.
    if (ec || size < 60)
      occ = FormatUsing("######.#", DeltaT(in.Run, static_cast<Ext>(ev.T) - 0.5L) * 86400.0) + '\n';
    occ += dateText.substr(1) + " " + timeText + " " + place + azEl +
           "   100     100    100   100\n";
    // Only a point that reached its file makes the path map worth offering.
    if (WriteEventText(in.Files, "IMPACT.OCC", occ) && earth && in.PathWritten)
      *in.PathWritten = -1;
    ev.Title = title;
    return;
  }

  // Other events: the positions in the frame of the record.
  std::array<double, 3> a = ev.PosA, b = ev.PosB;
  if (o.Precession == 0 && o.SearchExtremum == 0 && o.CustomPoint == 0) {
    std::array<double, 1> x{a[0]}, yy{a[1]}, z{a[2]};
    RotateAllBack(in.Frame, 0, x, yy, z);
    a = {x[0], yy[0], z[0]};
    x = {b[0]};
    yy = {b[1]};
    z = {b[2]};
    RotateAllBack(in.Frame, 0, x, yy, z);
    b = {x[0], yy[0], z[0]};
  }
  ev.Flag16 = 0;
  if (o.Ecliptic != 0 || closeApproach) {
    const bool ofDate = o.CustomPoint != 0 || o.Precession != 0;
    const double c = static_cast<double>(ofDate ? in.Frame.CosObliq : in.Model.ObliquityCos);
    const double s = static_cast<double>(ofDate ? in.Frame.SinObliq : in.Model.ObliquitySin);
    // Turns both positions about the x axis by the obliquity, from the equator to the ecliptic. y
    // and z are saved first because each new value needs both old ones.
    for (auto* v : {&a, &b}) {
      const double yv = (*v)[1], zv = (*v)[2];
      (*v)[1] = c * yv + s * zv;
      (*v)[2] = c * zv - s * yv;
    }
  }
  const double rA = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double rB = star ? static_cast<double>(in.Model.AuInGm)
                         : std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  double lonB = degPerRad * ArcTan2(b[1], b[0]);
  if (lonB < 0) lonB += 360;
  const double latB = degPerRad * std::atan(b[2] / std::sqrt(b[0] * b[0] + b[1] * b[1]));
  // Body A takes the direction of B unless it has an x or y part of its own; this avoids a
  // division by zero in the atan below.
  double lonA = lonB, latA = latB;
  if (a[0] != 0 || a[1] != 0) {
    lonA = degPerRad * ArcTan2(a[1], a[0]);
    if (lonA < 0) lonA += 360;
    latA = degPerRad * std::atan(a[2] / std::sqrt(a[0] * a[0] + a[1] * a[1]));
  }

  std::string extra, errText;
  bool topoContact = false;
  double diam = 0, lim = 0;
  std::string paText, mText;
  if (!closeApproach) {
    double dl = lonA - lonB;
    // Takes the short way round the circle: 359 - 1 = 358 becomes -2.
    if (std::fabs(dl) > 180) dl -= 360 * (dl > 0 ? 1 : -1);
    const double cosLatA = std::sqrt(a[0] * a[0] + a[1] * a[1]) / rA;
    dl *= cosLatA;
    // The angle points from A to B, counted from north through growing longitude: with A due north
    // of B, ArcTan2 gives 90, so pa is -180 and becomes 180.
    double pa = -(degPerRad * ArcTan2(latA - latB, dl) + 90);
    if (pa < 0) pa += 360;
    paText = FormatUsing("### ", pa) + FormatUsing("####", ev.E);
    mText = (ev.M1 < -99.95 ? std::string(6, ' ') : FormatUsing(" ###.#", ev.M1)) +
            (ev.M2 < -99.95 ? std::string(6, ' ') : FormatUsing(" ###.#", ev.M2));
    const double rO = Radius(bt, bt.CentreBody);
    const double rAd = Radius(bt, A);
    if (twoBodies) {
      const double rBd = Radius(bt, B);
      diam = 2 * degPerRad * (rAd / rA + rBd / rB);
      const bool aFarther = rB <= rA;
      const int32_t nb = aFarther ? B : A, fb = aFarther ? A : B;
      const double rn = aFarther ? rB : rA, rf = aFarther ? rA : rB;
      // The largest separation at which the discs still touch for some observer on the centre
      // body, whose radius rO shifts the near body more than the far one. With rO 0.0064, a near
      // radius of 0.0017 at 0.384 and a far one of 0.696 at 150 (all Gm), it is about 1.47
      // degrees.
      lim = degPerRad * ((rO + Radius(bt, nb)) / rn + (Radius(bt, fb) - rO) / rf);
      topoContact = o.Topocentric != 0 &&
                    degPerRad * (Radius(bt, nb) / rn + Radius(bt, fb) / rf) > ev.D;
      // From here sigmaA belongs to the nearer body, which need not be A; the sum below treats
      // both alike.
      sigmaA = Sigma(bt, nb, y) * 1e-6 * degPerRad / rn;
      sigmaB = Sigma(bt, fb, y) * 1e-6 * degPerRad / rf;
      coordMask = "###.## ";
    } else {
      diam = 2 * degPerRad * rAd / rA;
      lim = (rO + rAd) * degPerRad / rA;
      topoContact = o.Topocentric != 0 && rAd * degPerRad / rA > ev.D;
      sigmaA = Sigma(bt, A, y) * 1e-6 * degPerRad / rA;
      const int32_t q = (in.Stars && static_cast<size_t>(B) < in.Stars->ScaleCode.size())
                            ? in.Stars->ScaleCode[B]
                            : 0;
      // Milliarcseconds to degrees: q = 10 gives 2 / 3600000. A star without a code counts with q
      // = 0, or 1 mas.
      sigmaB = std::pow(2.0, q / 10.0) / 3600000;
      coordMask = "###.### ";
    }
    distMask = "##.###### ";
    extra = o.Topocentric != 0 ? FormatUsing("###.##  ", ev.Altitude) : FormatUsing("#.##### ", lim);
    if (lim > ev.D) ev.Flag16 = -1;
  }
  // The two errors are taken as independent and add as squares: 0.003 and 0.004 give 0.005.
  const double err = std::sqrt(sigmaA * sigmaA + sigmaB * sigmaB);
  errText = FormatUsing(closeApproach ? "#.###### " : "#.##### ", err);

  auto distance = [&](int32_t body, double r) {
    // Distances are printed in AU, except that of the Moon in an angular event seen from the
    // Earth, which stays in Gm.
    const bool inGm = !closeApproach && bt.CentreBody == bt.EarthIndex && body == bt.MoonIndex;
    return FormatUsing(distMask, inGm ? r : r / static_cast<double>(in.Model.AuInGm));
  };

  std::string rec = numberA + numberB + dateText + " " + timeText +
                    FormatUsing("##########.##### ", ev.T - 0.5) + distanceText;
  if (closeApproach)
    rec += speedText + pImpText + pDeflText + signText + pDaText + pDnText;
  else
    rec += extra;
  rec += errText + FormatUsing(coordMask, lonA) + FormatUsing(coordMask, latA) +
         FormatUsing(coordMask, latB) + distance(A, rA);
  if (!star) rec += distance(B, rB);
  if (!closeApproach) {
    rec += paText + mText;
    if (ev.Flag16 != 0) {
      // Seconds of contact: the central crossing diam / V, shortened by how far off centre the
      // path runs. With D = 0.6 lim the root is 0.8, so diam 0.5 and V 0.0005 give 800. Flag16 is
      // set only for lim > D, which keeps the root real.
      const double tm = std::sqrt(1 - ev.D * ev.D / (lim * lim)) * diam / ev.V;
      rec += tm > 999.94 ? FormatUsing(" ###### ", tm) : FormatUsing(" ####.# ", tm);
    } else {
      rec += std::string(8, ' ');
    }
    rec += (o.QuadratureSearch != 0 || o.OppositionSearch != 0) ? std::string(10, ' ')
                                                                  : FormatUsing("######.#  ", ev.Tw);
  }
  rec += Name(bt, A) + " " + nameB;
  // "*": the step did not resolve this event; "!": it did, but a body of
  // the record had come through an encounter that its step did not resolve.
  const int32_t pass = std::max(PassOf(bt, A), star ? 0 : PassOf(bt, B));
  // The mark * goes before !, so a record whose own step was too long is not counted among those
  // after a passage. When both bodies have come through one, pass holds only the larger index.
  const bool after = in.InterpolationWarning == 0 && pass != 0;
  // Index 5 is the last place of the first number, or the C of an index field. The mark replaces
  // that character, so the line keeps its width.
  if (in.InterpolationWarning != 0) rec[5] = '*';
  if (after) {
    rec[5] = '!';
    if (in.AfterPasses) {
      in.AfterPasses->Records += 1;
      std::vector<int32_t>& p = in.AfterPasses->Passes;
      if (std::find(p.begin(), p.end(), pass) == p.end()) p.push_back(pass);
    }
  }
  rec += smallStep;

  WriteEventText(in.Files, "MINDIST.DAT", rec + '\n');
  // An approach the step did not resolve goes to the warnings too (the
  // angular refinements write theirs themselves), and so does every record
  // after an unresolved encounter.
  if ((closeApproach && in.InterpolationWarning != 0) || after)
    WriteEventText(in.Files, "WARNING.DAT", rec + '\n');
  // ECLIPSES.DAT takes lines only without Topocentric and TOPOCECL.DAT only with it, so one event
  // does not reach both.
  if (ev.Flag16 != 0 && o.Topocentric == 0) WriteEventText(in.Files, "ECLIPSES.DAT", rec + '\n');
  if (topoContact && !closeApproach) WriteEventText(in.Files, "TOPOCECL.DAT", rec + '\n');
  // The caller gets the record with its mark but without a line end, even when a file could not
  // take it.
  ev.Record = rec;
  ev.Title = title;
}
