/*
 * Composes the text of the start files, the fit log and the logs of random runs from the fit's
 * state and the report values. StartPairFiles and AppendFitLog build whole files, while
 * WriteRandomRunLogs appends lines run by run. The latter must first see the nominal fit, with
 * RandomRunActive at 0: that call stores the parameters, normal matrix and chi-square against
 * which later calls measure their deviations. ResetFitLog starts a new log before AppendFitLog
 * fills it.
 */
#include "orbitfit/run_files.h"

#include "common/file_contents.h"
#include "common/file_names.h"
#include "common/free_format.h"
#include "common/number_text.h"
#include "orbitfit/clone_colour_ramp.h"
#include "orbitfit/normal_equations.h"
#include "orbitfit/record_columns.h"
#include "orbitfit/report_masks.h"

namespace {

std::string Num(Ext x) { return GeneralNumberPrinted(x); }

// Pads a line with blanks up to column n (1-based).
std::string Column(std::string line, size_t n) {
  if (line.size() + 1 < n) line.resize(n - 1, ' ');
  return line;
}

bool Fitted(const FitState& s, int32_t k) { return s.FitParamFlags[static_cast<size_t>(k)] != 0; }


// The field order must match ReadStartBody, which reads three numbers, a fourth number and then
// the name.
std::string BodyLine(const FitState& s) {
  return Num(s.FittedBodyMass) + " " + Num(s.FittedBodyRadius) + " " + Num(s.FittedBodyMagnitude) + " " +
         FormatUsing("##.#######^^^^  ", s.SolarAttractionCorrection[s.NBodies]) + s.ObservedBodyName;
}

// The body line of a start file (after its epoch line): the fitted body's
// mass, radius and magnitude are read into s; the line's fourth number and
// its name are returned.
struct StartBody {
  Ext Fourth = 0;
  std::string Name;
};
StartBody ReadStartBody(FitState& s, const std::string& file) {
  FreeFormatReader in = FreeFormatReader::FromFile(FindFileNoCase("", file));
  // Passes over the epoch, so that the numbers that follow come from the body line.
  in.ReadText();
  s.FittedBodyMass = in.ReadNumber();
  s.FittedBodyRadius = in.ReadNumber();
  s.FittedBodyMagnitude = in.ReadNumber();
  StartBody b;
  b.Fourth = in.ReadNumber();
  b.Name = in.ReadText();
  return b;
}

// The body line of the current random run in a set of random runs: the
// fitted body's mass, radius and magnitude, the start's fourth number, the
// first four characters of its name followed by the run's number, and the
// colour code.
std::string RandomRunBodyLine(const FitState& s, const StartBody& b, int32_t colour) {
  // "Ceres" in run 12 becomes "Cere00012"; a name shorter than four characters is used whole.
  const std::string name = b.Name.substr(0, 4) + FormatPicture(s.MonteCarloRunCount, "00000");
  return Num(s.FittedBodyMass) + " " + Num(s.FittedBodyRadius) + " " + Num(s.FittedBodyMagnitude) + " " +
         Num(b.Fourth) + " " + name + "   " + FormatPicture(colour, "000000") + "\n";
}

// The tail after A1 to A3 has three forms, told apart by NonGravA4. Zero or more without asymmetry
// is written alone; exactly -1, or an asymmetric model, writes -1 and the time shift; any other
// negative value is followed by the three impulse components, so -0.5 takes that form.
std::string NonGravLine(const FitState& s) {
  std::string l = FormatUsing(report_masks::kN, s.NonGravA1, s.NonGravA2, s.NonGravA3);
  if (s.NonGravA4 >= 0 && s.AsymmetricNonGrav == 0)
    l += FormatUsing(report_masks::kN, s.NonGravA4);
  else if (s.NonGravA4 == -1 || s.AsymmetricNonGrav != 0)
    l += " -1 " + FormatUsing("#####.######", s.AsymmetryDT);
  else
    l += FormatUsing(report_masks::kN, s.NonGravA4, s.ImpulseRadial, s.ImpulseTransverse, s.ImpulseNormal);
  return l;
}

}  // namespace

// The epoch counts days from 2451545; satellite mode adds 90000000 to mark the file, so epoch 0 is
// written as 92451545 instead of 2451545.
Ext FileEpoch(const FitState& s, Ext epoch) {
  return (s.EarthSatellite != 0 ? 2451545 + 90000000.0L : 2451545.0L) + epoch;
}

std::vector<std::pair<std::string, std::string>> StartPairFiles(const FitState& s, const ReportValues& v,
                                                                Ext epoch, const std::string& stateFile,
                                                                const std::string& elementsFile) {
  const Ext jd = FileEpoch(s, epoch);
  const auto& d = v.d;
  const auto& E = v.E;
  std::string st = Num(jd) + "\n" + BodyLine(s) + "\n";
  st += FormatUsing(report_masks::kF, d[1], d[2], d[3]) + "\n";
  st += FormatUsing(report_masks::kF, d[4], d[5], d[6]) + "\n";
  st += NonGravLine(s) + "\n";
  // The elements file carries its epoch negated, which sets it apart from the state file with its
  // similar layout.
  std::string el = Num(-jd) + "\n" + BodyLine(s) + "\n";
  el += FormatUsing(report_masks::kF, E[1], E[2], E[3]) + "\n";
  el += FormatUsing(report_masks::kF, E[4]);
  // A parabola has no finite semi-major axis, so both it and the mean anomaly are written as 0,
  // and the perihelion distance and date fill the last two places. The test is exact: an
  // eccentricity of 0.9999999 takes the ordinary form.
  if (E[1] == 1)
    el += " 0  0 " + FormatUsing(report_masks::kF, E[8]) + Num(jd + E[10]);
  else
    el += FormatUsing(report_masks::kF, E[5], E[6]) + "  0  0";
  el += "\n" + NonGravLine(s) + "\n";
  return {{stateFile, st}, {elementsFile, el}};
}

bool WriteStartPair(const FitState& s, const ReportValues& v, Ext epoch, const std::string& stateFile,
                    const std::string& elementsFile, FailedWriteList& failed) {
  return WriteFitFiles(StartPairFiles(s, v, epoch, stateFile, elementsFile), failed);
}

void ResetFitLog(FitState& s) {
  s.FitLogText.clear();
  // No cycle counted from 0 equals -1, so the next block is added as new.
  s.FitLogCycle = -1;
}

void AppendFitLog(FitState& s, const ReportValues& v, bool elementErrors) {
  const auto& d = v.d;
  const auto& E = v.E;
  const auto& P = v.P;
  std::string r = "Iteration n. " + Num(static_cast<Ext>(s.Cycle)) + ";  Sigma =" +
                  FormatUsing("##.#####^^^^", s.Sigma) + " deg" + "  dSigma =" +
                  FormatUsing("##.##^^^^", s.Sigma - s.SigmaPrevious) + "  wrms =" +
                  FormatUsing("##.####^^^^", s.FitRms) + "\n\n";
  // The fitted set, elements or state, is printed first with its corrections and errors; the loop
  // over 1 to 6 further down prints the other set.
  const bool kepler = s.FitKeplerElements != 0;
  const char* dmask = kepler ? report_masks::kD2 : report_masks::kD1;
  auto three = [&](const char* label, const char* mask, Ext a, Ext b, Ext c) {
    r += std::string(label) + FormatUsing(mask, a, b, c) + "\n";
  };
  if (!kepler) {
    three(" X, Y, Z:    ", report_masks::kF, d[1], d[2], d[3]);
    three("VX,VY,VZ:    ", report_masks::kF, d[4], d[5], d[6]);
  } else {
    three(" e,  i,  w:    ", report_masks::kB, E[1], E[2], E[3]);
    three("Nod, a, M0:    ", report_masks::kB, E[4], E[5], E[6]);
  }
  const auto& C = s.ParamCorrection;
  const auto& Err = s.ParamError;
  three(kepler ? "Dif  e, i, w:  " : "Dif  X,Y,Z:  ", dmask, C[1], C[2], C[3]);
  three(kepler ? "Dif Nod,a,M0:  " : "Dif VX,VY,VZ:", dmask, C[4], C[5], C[6]);
  three(kepler ? "Err  e, i, w:  " : "Err  X,Y,Z:  ", dmask, Err[1], Err[2], Err[3]);
  three(kepler ? "Err Nod,a,M0:  " : "Err VX,VY,VZ:", dmask, Err[4], Err[5], Err[6]);
  // P ends at index 12, so the mass, parameter 13, is taken from ParamSolution.
  if (Fitted(s, 13)) {
    r += "Mass: " + FormatUsing("##.###^^^^ ", s.ParamSolution[13]) + " Err: " +
         FormatUsing("##.##^^^^", Err[13]) + "\n";
    r += "Dif M:" + FormatUsing("##.##^^^^  ", C[13]) + " Inc M:" +
         FormatUsing("##.##^^^^", s.ParamIncrement[13]) + "\n";
  }
  r += "Relat.Param: " + FormatUsing("##.######^^^^ ", s.SolarAttractionCorrection[s.NBodies]) + "\n";
  for (int32_t k = 7; k <= 12; ++k) {
    if (!Fitted(s, k)) continue;
    r += s.ParamLabels[k] + "=" + FormatUsing("##.######^^^^ ", P[k]) + "  Err: " +
         FormatUsing("   ##.##^^^^ ", Err[k]) + "  Inc.: " +
         FormatUsing(kepler ? "##.#####^^^^ " : "##.###^^^^ ", C[k]) + "\n";
  }
  for (int32_t k = 1; k <= 6; ++k) {
    std::string line = kepler ? std::string(report_masks::kStateNames[k]) : std::string(report_masks::kElementNames[k]);
    line = Column(line, 20) + (kepler ? FormatUsing(report_masks::kE, P[k]) : FormatUsing(report_masks::kL, E[k]));
    if (elementErrors) line += " s=" + FormatUsing(report_masks::kS, s.ElementError[k]);
    r += line + "\n";
  }
  r += "\n";
  const auto& I = s.ParamIncrement;
  three(kepler ? "Inc  e, i, w:  " : "Inc  X,Y,Z:  ", dmask, I[1], I[2], I[3]);
  three(kepler ? "Inc Nod,a,M0:  " : "Inc VX,VY,VZ:", dmask, I[4], I[5], I[6]);
  r += "Inc Param.: ";
  for (int32_t k = 7; k <= 12; ++k) r += s.ParamLabels[k] + FormatUsing(" ##.##^^^^   ", I[k]);
  r += "\n\n";
  // A second report of the same cycle replaces the first: the log is cut back to where that
  // cycle's block began. A new cycle records its start instead, which must happen before the block
  // is added.
  if (s.Cycle == s.FitLogCycle) {
    s.FitLogText.resize(s.FitLogCycleStart);
  } else {
    s.FitLogCycle = s.Cycle;
    s.FitLogCycleStart = s.FitLogText.size();
  }
  s.FitLogText += r;
  // The file is rewritten whole from the text in memory, since an earlier block may just have been
  // replaced.
  WriteFitFile("ORBIT.LOG", s.FitLogText, s.FailedWrites);
}

bool FirstLines(const std::string& from, int32_t n, std::string& out) {
  out.clear();
  std::string text;
  if (!ReadFileContents(FindFileNoCase("", from), text)) return false;
  // Without this return the loop would still copy one line, because it appends before it tests the
  // count. A text with fewer than n lines is copied entirely, with LF line ends.
  if (n <= 0) return true;
  int32_t k = 0;
  ForEachLine(text, [&](std::string_view line, int) {
    out += std::string(line) + "\n";
    return ++k < n;
  });
  return true;
}

void WriteRandomRunLogs(FitState& s, const ReportValues& v) {
  auto append = [&s](const std::string& name, const std::string& text) {
    AppendFitFile(name, text, s.FailedWrites);
  };
  const auto& d = v.d;
  const auto& E = v.E;
  const auto& P = v.P;
  // The counters are cleared before the failure test, so a failed nominal fit still resets them. A
  // failed run writes no line and does not advance the count.
  if (s.RandomRunActive == 0) {
    s.MonteCarloRunCount = 0;
    s.DChi2Sum = 0;
  }
  if (s.FailFlag != 0) return;
  const int32_t m = s.NFree;
  Ext dchi2 = 0;
  int32_t colour = 9900;
  if (s.RandomRunActive != 0) {
    s.MonteCarloRunCount += 1;
    ParamVector dev{};
    ParamMatrix Ns{};
    int32_t a = 0;
    // Packs the fitted parameters into consecutive slots: with 1 to 6 and 8 fitted, parameter 8
    // goes to slot 7. Rows and columns of the nominal matrix are packed alike, so both agree with
    // the order NFree = m counts.
    for (int32_t i = 1; i <= s.NParams; ++i) {
      if (!Fitted(s, i)) continue;
      ++a;
      dev[a] = s.ParamSolution[i] - s.NominalParams[i];
      int32_t b = 0;
      for (int32_t j = 1; j <= s.NParams; ++j)
        if (Fitted(s, j)) Ns[a][++b] = s.NominalNormalMatrix[i][j];
    }
    const Ext wf2 = s.WeightFactor * s.WeightFactor;
    dchi2 = ScaledQuadraticForm(m, s.CovarianceScale, Ns, dev) / wf2;
    // The quadratic form holds near the nominal solution; beyond 4 per free parameter (24 for six)
    // the actual difference of the chi-squares is used instead.
    if (dchi2 > 4 * m) dchi2 = (s.MonteCarloChiSquare - s.NominalChiSquare) / wf2;
    s.DChi2Sum += dchi2;
    const Ext chiMed = s.DChi2Sum / s.MonteCarloRunCount;
    colour = CloneColorCode(s, dchi2);
    append("DChi2R.LOG", FormatUsing("##### ####.### ####.###", s.MonteCarloRunCount, dchi2, chiMed) +
                             FormatUsing(" ##.####^^^^  ", static_cast<float>(s.MonteCarloSigma)) +
                             FormatPicture(colour, "000000") + "\n");
  }
  const std::string run = FormatUsing("##### ", s.MonteCarloRunCount);
  append("POSVEL.LOG", run + FormatUsing(report_masks::kF, d[1], d[2], d[3], d[4], d[5], d[6]) + "\n");
  append("MASS.LOG", run + FormatUsing(" ##.######^^^^", s.BodyMass[s.LastAddedBody]) + "\n");
  // The angles go out as argument of perihelion, node, inclination and mean anomaly, not in the
  // order of E. The line stays open here, as its last column depends on the kind of run.
  std::string classel = run + FormatUsing("####.#######", E[3], E[4], E[2], E[6]) +
                        FormatUsing("##.######## ", E[1]) +
                        FormatUsing("###.########", E[5] * v.DistanceScale, E[8] * v.DistanceScale) +
                        FormatUsing("#######.###### ", v.PeriodYears * v.PeriodScale, E[10]) +
                        FormatUsing("##.###^^^^ ", static_cast<float>(s.MonteCarloSigma));

  // The body line of the starting file names the run.
  std::string rq = RandomRunBodyLine(s, ReadStartBody(s, "STARTING.DAT"), colour);
  rq += FormatUsing(report_masks::kF, d[1], d[2], d[3]) + "\n" + FormatUsing(report_masks::kF, d[4], d[5], d[6]) + "\n";
  rq += FormatUsing(report_masks::kN, s.NonGravA1, s.NonGravA2, s.NonGravA3, s.NonGravA4);
  if (s.ImpulseMode != 0 && s.NonGravA4 < 0)
    rq += Num(s.ImpulseRadial) + Num(s.ImpulseTransverse) + Num(s.ImpulseNormal);
  else if (s.AsymmetricNonGrav != 0)
    rq += FormatUsing("#####.######", s.AsymmetryDT);
  append("RANDOM.QVX", rq + "\n");
  // NonGravA4 is negative in this mode and is logged with its sign reversed, as
  // ComputeReportValues does for P[10].
  if (s.ImpulseMode == -1 && s.NonGravA4 < 0)
    append("IMPULSE.LOG", FormatUsing("##.#######^^^^  ", -s.NonGravA4, s.ImpulseRadial,
                                      s.ImpulseTransverse, s.ImpulseNormal) + "\n");
  if (s.AsymmetricNonGrav == -1)
    append("NONGRAV.LOG", FormatUsing("##.#######^^^^  ", s.NonGravA1, s.NonGravA2, s.NonGravA3,
                                      s.AsymmetryDT) + "\n");

  if (s.FitExtended != 0) {
    // This read overwrites the mass, radius and magnitude in s with the second body's, so it must
    // follow the RANDOM.QVX line, which needs the first body's. A fitted mass is put in
    // afterwards, or the read would replace it.
    const StartBody second = ReadStartBody(s, "STARTING.QVX");
    if (Fitted(s, 13)) s.FittedBodyMass = s.BodyMass[s.LastAddedBody];
    std::string cx = run;
    for (int32_t k = 7; k <= 12; ++k) cx += FormatUsing("####.######## ", P[k]) + " ";
    cx += FormatUsing("####.### ", s.FittedBodyMass) +
          FormatUsing("##.###^^^^ ", static_cast<float>(s.MonteCarloSigma)) +
          FormatUsing("####.## ", dchi2) + "\n";
    append("CLASSELX.LOG", cx);
    std::string rx = RandomRunBodyLine(s, second, colour);
    rx += FormatUsing(report_masks::kF, P[8], P[9], P[10]) + "\n";
    // P[7] goes between P[11] and P[12], the place StartPairFiles gives the semi-major axis in an
    // elements file.
    rx += FormatUsing(report_masks::kF, P[11], P[7], P[12]) + "0 0\n";
    rx += "0 0 0 " + Num(static_cast<Ext>(s.MonteCarloRunCount)) + "\n";
    append("RANDOMX.QVX", rx);
  }

  if (s.RandomRunActive != 0) {
    classel += FormatUsing("####.## ", dchi2);
  } else {
    // The nominal fit becomes the reference for the runs that follow. Setting RandomRunActive to
    // -1 sends the next call down the random branch, so these values are not stored again until it
    // returns to 0.
    for (int32_t i = 1; i <= s.NParams; ++i) {
      s.NominalParams[i] = s.ParamSolution[i];
      for (int32_t j = 1; j <= s.NParams; ++j) s.NominalNormalMatrix[i][j] = s.SavedNormalMatrix[i][j];
    }
    s.RandomRunActive = -1;
    s.NominalSigma = s.Sigma;
    s.NominalAngularRms = s.AngularRms;
    s.NominalChiSquare = s.ChiSquare;
    s.MonteCarloScale = s.Sigma * s.ObsSigmaScale * static_cast<Ext>(0.72f);
    classel += "   0.00";
    if (s.MonteCarloRuns != 0) s.MonteCarloRunCount = 0;
    // The count then starts at 1, and the next run, which adds one before writing, is numbered 2.
    if (s.MonteCarloExclude != 0) s.MonteCarloRunCount += 1;
  }
  append("CLASSEL.LOG", classel + "\n");
}
