#include "orbitfit/fit_report.h"

#include <cmath>

#include "common/number_text.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/body_set_export.h"
#include "orbitfit/element_errors.h"
#include "orbitfit/fit_corrections.h"
#include "orbitfit/fit_verdict.h"
#include "orbitfit/fitted_body_in_set.h"
#include "orbitfit/message_lines.h"
#include "orbitfit/run_files.h"
#include "orbitfit/run_menu.h"
#include "orbitfit/report_masks.h"
#include "platform/console.h"

namespace {

// The first row of the note on the set's copy of the fitted body: below the
// geocentric place (or the failed fit's advice) and the run menu.
constexpr int32_t kCopyNoteRow = 29;

bool Fitted(const FitState& s, int32_t k) { return s.FitParamFlags[static_cast<size_t>(k)] != 0; }

std::string Blanks(int n) { return std::string(static_cast<size_t>(n > 0 ? n : 0), ' '); }

// The screen part of one drawing of the report.
class ReportScreen {
 public:
  ReportScreen(FitState& s, platform::Console& con, const ReportValues& v, int32_t fullReport,
               int32_t converged, bool failed, bool narrow)
      : s_(s), con_(con), v_(v), full_(fullReport), converged_(converged), failed_(failed),
        narrow_(narrow) {}

  void Draw(bool firstDrawing);

 private:
  void Value(const std::string& text) {
    con_.Color(value_);
    con_.Print(text);
  }
  void Label(const std::string& text) {
    con_.Color(label_);
    con_.Print(text);
  }
  // The formal errors: of a full report only, and not of a failed fit,
  // whose covariance means nothing (their columns stay blank).
  void ParamError(int32_t r) {
    if (full_ == 0) return;
    if (Fitted(s_, r) && !failed_) {
      con_.Color(10);
      con_.Print(" s=" + FormatUsing(report_masks::kS, s_.ParamError[r]));
      con_.Color(14);
    } else {
      con_.Print(Blanks(11));
    }
  }
  void ElementError(int32_t r) {
    if (full_ != 0 && failed_) {
      con_.Print(Blanks(narrow_ ? 17 : 18));
    } else if (full_ != 0) {
      con_.Color(10);
      con_.Print(" s=" + FormatUsing(report_masks::kS, sErr_ * s_.ElementError[r]));
      con_.Color(14);
      con_.Print(Blanks(narrow_ ? 6 : 7));
    }
    if (r > 0) con_.PrintLine();
    sErr_ = 1;
  }
  void ParameterLine(int32_t r) {
    con_.Locate(con_.CursorRow(), 1);
    Label(s_.ParamLabels[r] + ": ");
    Value(FormatUsing(s_.FitExtended != 0 ? "####.######## " : report_masks::kE, v_.P[r]));
    ParamError(r);
  }

  FitState& s_;
  platform::Console& con_;
  const ReportValues& v_;
  int32_t full_, converged_;
  bool failed_;  // ended, but no fit (fit_verdict.h)
  bool narrow_;
  int label_ = 15, value_ = 14;
  Ext sErr_ = 1;
};

void ReportScreen::Draw(bool firstDrawing) {
  const auto& E = v_.E;
  const auto& P = v_.P;
  const bool jump = s_.JumpMode != 0;
  // The band of the call.
  int row = 4 + 7 * (((s_.Cycle % 3) + 3) % 3);
  int a = ((s_.Cycle / 3) % 2 + 2) % 2;
  int bg;
  if (a != 0) {
    label_ = 15, bg = 4, value_ = 10;
  } else {
    label_ = 11, bg = 2, value_ = 14;
  }
  const int I = full_ != 0 ? 12 : 0;
  if (full_ != 0) {
    bg = 0, label_ = 15, value_ = 14;
    row = jump ? 15 : 4;
    // The report of a date goes below the fit's, which stays in view.
    con_.Color(14, 1);
    for (int r = row; r <= (jump ? s_.ConsoleRows - 1 : 25); ++r) con_.PrintAt(r, 1, Blanks(80));
  }
  // Summary line.
  con_.Color(15, bg);
  con_.Locate(row, 1);
  const std::string degree(1, static_cast<char>(248));
  if (!jump) {
    const std::string G = full_ == 0   ? Blanks(I + 14)
                          : failed_    ? "   Failed fit " + Blanks(I)
                          : converged_ ? "   Converged  " + Blanks(I)
                                       : Blanks(I + 14);
    con_.Print("Itr:" + FormatUsing("###", s_.Cycle) + G + (s_.WeightedFitting != 0 ? "sw=" : "s =") +
               FormatUsing("##.####^^^^", s_.Sigma) + degree + Blanks(I + 13 - full_));
    con_.PrintLine();
  } else {
    con_.Print("Projection:");
    con_.Locate(row, 35);
    con_.Print("s =" + FormatUsing("##.#^^^^", s_.Sigma) + degree);
    con_.Locate(row, 74);
    con_.Print(" ");
    con_.PrintLine();
  }

  // Parameter rows.
  con_.Color(label_, 1);
  if (full_ != 0) PropagateElementErrors(s_, v_);
  const Ext sa = v_.DistanceScale;
  const std::string maskDistance =
      (std::fabs(E[5]) < 1000 || s_.ParabolicFix != 0) ? "####.######## " : "########.#### ";
  const bool kepler = s_.FitKeplerElements != 0;
  for (int32_t r = 1; r <= 6; ++r) {
    con_.Locate(con_.CursorRow(), 1);
    Label(s_.ParamLabels[r] + ": ");
    if (!kepler)
      Value(FormatUsing(report_masks::kE, P[r]));
    else
      Value("#" + FormatUsing("####.######## ", (s_.ParabolicElements != 0 && r == 5) ? E[8] : E[r]));
    ParamError(r);
    if (!kepler) {
      Label(std::string("  ") + report_masks::kElementNames[r] + ":");
      if (r != 5) {
        Value(" " + FormatUsing(report_masks::kA, E[r]));
        ElementError(r);
      } else if (s_.ParabolicFix == 0 && std::fabs(E[5]) < 999999) {
        Value(FormatUsing(maskDistance, E[5] * sa));
        sErr_ = sa;
        ElementError(r);
      } else if (full_ != 0) {
        con_.PrintLine();
      } else {
        con_.Print(Blanks(14));
        ElementError(r);
      }
    } else {
      con_.Print(Blanks(10));
      Label(std::string(report_masks::kStateNames[r]) + ": ");
      Value(FormatUsing(report_masks::kE, P[r]));
      ElementError(r);
    }
  }
  if (full_ == 0) return;

  con_.Color(0, 2);
  con_.Locate(con_.CursorRow(), 1);
  con_.Print("Rj0: " + FormatUsing("##.#####^^^^    ", s_.SolarAttractionCorrection[s_.NBodies]));
  con_.Color(0, 7);
  const int rj = con_.CursorRow();
  if (!jump) con_.Print(" Used Observations: " + FormatUsing("####", s_.NObsUsed));
  con_.Locate(rj, 51);
  con_.Print("Time Span:" + FormatUsing("######.###", jump ? s_.JumpSpan : s_.ObsSpan) + " d");
  con_.Locate(rj, 75);
  con_.Color(14, 1);
  con_.PrintLine();

  int periodRow = con_.CursorRow();
  if (!jump) {
    ParameterLine(7);
    const int Q = con_.CursorRow();
    con_.Locate(Q, 34);
    Label("  M. Motion:");
    Value(FormatUsing(" ####.########## ", E[7]));
    ElementError(7);
    ParameterLine(8);
    con_.Locate(Q + 1, 34);
    Label("  Perih Dist : ");
    Value(FormatUsing(maskDistance, E[8] * sa));
    sErr_ = sa;
    ElementError(8);
    ParameterLine(9);
    con_.Locate(Q + 2, 34);
    Label("  Perih Long :  ");
    Value(FormatUsing(report_masks::kA, E[9]));
    ElementError(9);
    ParameterLine(10);
    periodRow = con_.CursorRow();
    if (s_.FitExtended != 0) {
      con_.PrintLine();
      ParameterLine(11);
      con_.PrintLine();
      ParameterLine(12);
    }
    if (firstDrawing && (s_.MonteCarloRuns != 0 || s_.MonteCarloExclude != 0)) WriteRandomRunLogs(s_, v_);
  }
  con_.Locate(periodRow, 34);
  Label(std::string("  Period ") + (s_.EarthSatellite != 0 ? " (h): " : "(JY): "));
  if (E[1] < 0.99999999L && s_.ParabolicFix == 0) {
    Value(FormatUsing(report_masks::kV, v_.PeriodYears * v_.PeriodScale));
    s_.ElementError[0] = E[7] != 0 ? s_.ElementError[7] * (360 / 365.25L) / (E[7] * E[7]) : 0;
    sErr_ = v_.PeriodScale;
    ElementError(0);
  } else {
    con_.Print(Blanks(14));
  }
  con_.Locate(periodRow + 1, 34);
  Label("  Perih Time : ");
  Value(FormatUsing(report_masks::kV, E[10]));
  ElementError(10);
}

}  // namespace

void WriteCovarianceFiles(FitState& s) {
  if (s.Cycle == 0 || s.JumpMode != 0) return;
  const Ext cs = s.CovarianceScale;
  std::string cm = "              Covariances and Correlation Coefficients\n";
  std::string ce;
  std::string l2, l3;
  for (int32_t i = 1; i <= s.NParams; ++i) {
    if (!Fitted(s, i)) continue;
    l2 += FormatUsing("      ##  ", i);
    l3 += "      " + s.ParamLabels[i] + " ";
  }
  cm += l2 + " \n" + l3 + "\n";
  for (int32_t i = 1; i <= s.NParams; ++i) {
    if (!Fitted(s, i)) continue;
    std::string row = s.ParamLabels[i] + " ", xrow;
    for (int32_t j = 1; j <= s.NParams; ++j) {
      if (!Fitted(s, j)) continue;
      if (i <= j) {
        const Ext c = cs * cs * s.Covariance[i][j];
        row += FormatUsing(report_masks::kCV, c);
        xrow += FormatUsing(report_masks::kXV, c);
      } else {
        const Ext den = std::sqrt(std::fabs(s.Covariance[j][j] * s.Covariance[i][i]));
        const Ext rho = den != 0 ? s.Covariance[i][j] / den : 0;
        row += FormatUsing(report_masks::kCR, rho);
        xrow += FormatUsing(report_masks::kXR, rho);
      }
    }
    cm += row + "\n";
    ce += xrow + "\n";
    s.ParamError[i] = std::sqrt(std::fabs(s.Covariance[i][i])) * cs;
  }
  WriteFitFiles({{"CovMat.DAT", cm}, {"CovarExt.dat", ce}}, s.FailedWrites);
  s.ParamError[0] = 0;
}

void SetNextIncrements(FitState& s, Ext scale) {
  for (int32_t i = 1; i <= s.NParams; ++i) {
    if (!Fitted(s, i)) continue;
    const Ext error = std::sqrt(std::fabs(s.Covariance[i][i])) * scale;
    Ext t = std::sqrt(std::fabs(s.ParamCorrection[i]) * error);
    if (!(t > 0) || !std::isfinite(t)) t = static_cast<Ext>(1e-9f);
    const Ext cap = (s.ImpulseMode == -1 && i == 10) ? 9 : static_cast<Ext>(0.25f);
    s.ParamIncrement[i] = std::fmin(static_cast<Ext>(0.25f) * s.ParamIncrementScale * t, cap);
  }
}

void PrintOut(FitState& s, platform::Console& con, int32_t& fullReport, int32_t converged,
              const ReportStates& st, Ext epoch, Ext absMag) {
  s.CovarianceScale = s.WeightedFitting != 0 ? 1 : s.FitRms;
  if (s.MagnitudesLoaded != 0) s.FittedBodyMagnitude = absMag;
  const bool narrow = con.Columns() == 81;
  if (s.Cycle == 0) ResetFitLog(s);
  WriteCovarianceFiles(s);
  const ReportValues v = ComputeReportValues(s, st);
  const bool jumpCall = s.JumpMode != 0;
  // A full report, whatever its menu leaves in fullReport.
  const bool reportCall = fullReport != 0;
  // A run that ended (settled, given up or stopped) is judged: one that is
  // no fit is told so, and kept out of the random-run logs like a
  // continuous run that gave up.
  std::string failure;
  if (fullReport != 0 && !jumpCall) {
    failure = s.FailFlag != 0
                  ? "the run did not settle within " + std::to_string(CyclesToSettle(s)) + " cycles"
                  : FitFailure(s, v);
    if (!failure.empty()) s.FailFlag = -1;
  }

  int32_t quit = 0;
  bool first = true;
  for (;;) {
    if (jumpCall) {
      // The state of a date is shown, written and exported as the date's,
      // with the date's menu, however often a command (S, X) redraws it; it
      // is never drawn as a cycle of the fit (I ends the call).
      if (fullReport == 0) break;
      s.JumpMode = -1;
    }
    ReportScreen screen(s, con, v, fullReport, converged, !failure.empty(), narrow);
    screen.Draw(first);
    if (fullReport == 0) break;
    const bool jump = s.JumpMode != 0;
    // The start files of the report's state are written once: a command
    // that draws the report again shows the same state, and a file that
    // could not be written is told once.
    if (first) {
      WriteStartPair(s, v, epoch, jump ? "START1.DAT" : "START0.DAT", jump ? "STARTEL1.DAT" : "STARTEL0.DAT",
                     s.FailedWrites);
      if (jump)
        ExportBodySet(s, s.NBodies, epoch, st.X, st.Y, st.Z, st.VX, st.VY, st.VZ, 0, "LAST1", s.FailedWrites);
    }
    first = false;
    if (!failure.empty()) {
      // What a failed fit is and what to try, where its meaningless
      // geocentric place would stand.
      con.Color(15, 4);
      con.PrintAt(18, 1, "Failed fit ");
      con.Color(12, 1);
      PrintMessageLines(con, 19, 27, 1, 42, FailedFitAdvice(failure, s.StartingDistance));
      con.Color(14, 1);
    } else if (!jump && s.EarthSatellite == 0) {
      const int32_t b = s.NBodies, e = s.EarthIndex;
      con.Color(15, 0);
      con.Locate(18, 1);
      con.Print("Geocentric Positions ");
      con.PrintLine();
      con.Color(15, 4);
      const Ext g[7] = {0, st.X[b] - st.X[e], st.Y[b] - st.Y[e], st.Z[b] - st.Z[e],
                        st.VX[b] - st.VX[e], st.VY[b] - st.VY[e], st.VZ[b] - st.VZ[e]};
      for (int32_t r = 1; r <= 6; ++r) {
        con.Print((s.FitKeplerElements != 0 ? std::string(report_masks::kStateNames[r]) : s.ParamLabels[r]) + ": " +
                  FormatUsing(report_masks::kE, g[r]));
        con.PrintLine();
      }
      const Ext rho = std::sqrt(v.d[1] * v.d[1] + v.d[2] * v.d[2] + v.d[3] * v.d[3]);
      con.Print("Rho: " + FormatUsing(report_masks::kE, rho));
      con.PrintLine();
      con.PrintLine();
      if (s.MagnitudesLoaded != 0) con.Print("AbsMagnitude:  " + FormatUsing("##.#", absMag) + "  ");
      if (Fitted(s, 13)) {
        con.PrintAt(27, 1, "MB: " + FormatUsing(report_masks::kE, s.BodyMass[s.LastAddedBody]) + " s=" +
                               FormatUsing(report_masks::kS, s.ParamError[13]));
      }
    }
    // The set's own copy of the fitted body, left out of its perturbers, is
    // named under the report.
    if (!jump && s.FittedBodyCopy > 0) {
      con.Color(11, 1);
      PrintMessageLines(con, kCopyNoteRow, kCopyNoteRow + 2, 1, 42,
                        FittedBodyCopyNote(s.BodyName[static_cast<size_t>(s.FittedBodyCopy)]));
      con.Color(14, 1);
    }
    // The files of the report that could not be written are told before
    // the menu offers to use them.
    TellFailedWritesOfRun(s.FailedWrites, s.ToldInRun);
    if (!RunMenu(s, con, fullReport, quit)) break;
  }

  // End of the call: the best solution so far and the cycle's log record. A
  // date's state and projection sigma are no cycle of the fit: they never
  // replace the best nor enter the fit's log.
  if (s.Sigma < s.BestSigma && !jumpCall) {
    s.BestSigma = s.Sigma;
    auto best = StartPairFiles(s, v, epoch, "BESTPOS.QVX", "BESTELE.QVX");
    std::string extended;
    if (s.FitExtended != 0 && FirstLines("START0X.QVX", 5, extended)) best.push_back({"BESTELEX.QVX", extended});
    WriteFitFiles(best, s.FailedWrites);
    s.BestCycle = s.Cycle;
    con.Color(14, 1);
    con.PrintAt(s.ConsoleRows, 1, FormatUsing("####", s.BestCycle));
  }
  if (!jumpCall) AppendFitLog(s, v, reportCall && failure.empty());
  // A failure told before in the run is not told again in a box: the
  // cycle's screen says that it goes on (a full report has its menu there).
  const std::string again = TellFailedWritesOfRun(s.FailedWrites, s.ToldInRun);
  if (!reportCall) {
    con.Color(12, 1);
    for (int32_t r = s.ConsoleRows - 4; r < s.ConsoleRows; ++r) con.PrintAt(r, 1, std::string(80, ' '));
    if (!again.empty())
      PrintMessageLines(con, s.ConsoleRows - 4, s.ConsoleRows - 1, 1, 80,
                        "Still not written (the fit goes on): " + again);
  }
  con.Color(14, 1);
  if (quit != 0) {
    con.Color(7, 0);
    con.Cls();
    s.QuitRequested = -1;
  }
}
