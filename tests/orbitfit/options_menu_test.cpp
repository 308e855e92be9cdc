// The fit program's options screen on a headless console: every key and
// what it switches (one table), a click on each line giving the same as its
// key, a right click on each line giving its help page, the weight-factor
// field, the dialogs it opens (date, fixed semi-major axis, file chooser,
// editor, one-body test), and values that no status table holds.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time_scales.h"
#include "observation_fixtures.h"
#include "orbitfit/fit_config.h"
#include "orbitfit/fit_help_keys.h"
#include "orbitfit/fit_parameters.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/fit_state.h"
#include "orbitfit/options_menu.h"
#include "platform/headless_console.h"
#include "services/help_pages.h"
#include "services/message_box.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::mouse::kLeft;
using platform::mouse::kRight;

// A test bed for one run of the options screen: a scratch folder, a headless console of 83 by 33
// cells and a state with the startup defaults. A test sets options in s and queues keys and clicks
// through be, nothing of which acts until Run hands them to ToggleOptions. After that it reads the
// state, the screen rows, the files in dir and the recorded message boxes.
struct Menu {
  TempFolder dir;
  // Must stay declared before con. Members are initialized in this order, and the call that makes
  // con fills this pointer; declared later, its nullptr would overwrite what the call stored.
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> con = platform::MakeHeadlessConsole(be, 83, 33);
  std::unique_ptr<FitState> s = std::make_unique<FitState>();
  std::vector<std::string> shown;  // texts of the message boxes
  // Screen rows for which the screen asked to edit a starting value, recorded by the service that
  // Run installs.
  std::vector<int32_t> editedRows;

  // The working directory, the current console and the message box presenter belong to the whole
  // process. While several Menus live, the one built last holds all three, and the first one
  // destroyed clears the console and the presenter for the others too.
  Menu() {
    std::filesystem::current_path(dir.Path());
    SetStartupDefaults(*s);
    // Set after SetStartupDefaults, so that the defaults cannot replace the folders. The help
    // folder is the suite's own, because the help test compares with the real pages.
    s->CfgFolder = s->AscFolder = dir.Path() + "/";
    s->HlpFolder = std::string(SUITE_HOME) + "/HLP/";
    platform::SetCurrentConsole(con.get());
    // Records the text and answers 0 at once, so a message box takes no key from the script. The
    // lambda holds this, so a Menu must stay where it was built.
    SetMessageBoxPresenter([this](const std::string& text, int32_t, const std::string&) {
      shown.push_back(text);
      return 0;
    });
  }
  ~Menu() {
    // The presenter points into this object and the current console is owned by con, so both are
    // detached before the members go.
    SetMessageBoxPresenter({});
    platform::SetCurrentConsole(nullptr);
  }
  // Runs the screen on the keys and clicks given so far, then Enter.
  void Run() {
    // The closing Enter comes last in the queue, so a script must finish the dialogs it opens: one
    // left open would take this Enter as its own answer. After an Esc that ends the screen, the
    // Enter stays in the queue.
    be->Key("\r");
    OptionsMenuServices services;
    // Stands in for the real editing dialog and notes the row, leaving the state as it is. Tests
    // of a double click therefore see just what the screen itself did to the flag.
    services.EditStartingValue = [this](FitState&, platform::Console&, int32_t row) {
      editedRows.push_back(row);
    };
    ToggleOptions(*s, *con, services);
  }
  std::string Screen() const { return con->ScreenText(); }
  std::string Row(int r) const { return con->RowText(r); }
  // Indexed by parameter number, 1 to 13, not from zero. As in the other switches, -1 is on and 0
  // is off.
  int32_t& Flag(int32_t i) { return s->FitParamFlags[static_cast<size_t>(i)]; }
  // An editor that runs a shell command on the file it is given.
  void Editor(const std::string& command) {
    // The command finds the name of the edited file in "$1". The script needs its execute bit to
    // be started. VISUAL is set for the whole process, replacing an earlier value, so a test that
    // calls this removes it again after its run.
    dir.Write("editor.sh", "#!/bin/sh\n" + command + "\n");
    chmod((dir / "editor.sh").c_str(), 0755);
    setenv("VISUAL", (dir / "editor.sh").c_str(), 1);
  }
};

// The options that the screen switches, as one text, to compare two runs.
std::string Fingerprint(const FitState& s) {
  // The flags and the fields below are appended one by one, so a difference in them shows whether
  // or not the configuration text holds them. The commas keep neighbouring numbers from running
  // together.
  std::string t = FitConfigText(s);
  for (int32_t i = 1; i <= 13; ++i) t += std::to_string(s.FitParamFlags[static_cast<size_t>(i)]) + ",";
  for (int32_t v : {s.MonteCarloRuns, s.MonteCarloExclude, s.YarkovskyFit, s.ImpulseMode,
                    s.AsymmetricNonGrav, s.FixSemiMajorAxis, s.FitExtended, s.QuitRequested})
    t += std::to_string(v) + ",";
  return t;
}

}  // namespace

// Table of scripts: setUp changes options and queues keys, Run plays them, check reads the result.
// Options that setUp leaves alone have their startup value, so many expected values are simply the
// opposite of a default. Setting an option beforehand to what the key must undo is what proves the
// side effects.
TEST(ToggleOptions, EveryKeyDoesWhatItSays) {
  struct Case {
    const char* what;
    std::function<void(Menu&)> setUp;  // options and script
    std::function<void(Menu&)> check;
  };
  const std::vector<Case> cases = {
      {"O: orthogonal coordinates are not angles",
       [](Menu& m) { m.be->Type("O"); },
       [](Menu& m) {
         EXPECT_EQ(m.s->OrthogonalCoords, -1);
         EXPECT_EQ(m.s->AngularOnly, 0);
       }},
      {"G: heliocentric clears apparent and topocentric",
       [](Menu& m) {
         m.s->ApparentCoords = m.s->TopocentricCoords = -1;
         m.be->Type("g");  // lower case is the same key
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->GeocentricCoords, 0);
         EXPECT_EQ(m.s->ApparentCoords, 0);
         EXPECT_EQ(m.s->TopocentricCoords, 0);
       }},
      {"Q R V U Z W flip their options; \\ is no key",
       [](Menu& m) { m.be->Type("Q\\RVUZW"); },
       [](Menu& m) {
         // Equatorial, relativistic and automatic start are on by default and go to 0, while the
         // other three go from 0 to -1. The backslash sits between the keys to show that it flips
         // none of them back.
         EXPECT_EQ(m.s->EquatorialCoords, 0);
         EXPECT_EQ(m.s->RelativisticPerturb, 0);
         EXPECT_EQ(m.s->AdaptiveStep, -1);
         EXPECT_EQ(m.s->AutoStartingCond, 0);
         EXPECT_EQ(m.s->UniversalTime, -1);
         EXPECT_EQ(m.s->WeightedFitting, -1);
         EXPECT_NE(m.Row(19).find("Weighted Fitting       On  WF 1.000"), std::string::npos);
       }},
      {"P: J2000.0, then a custom equinox typed in the date box",
       [](Menu& m) { m.be->Type("P2015\r7\r1\r"); },
       [](Menu& m) {
         EXPECT_EQ(m.s->RefEquinox, 1);
         Ext y = 2015, mo = 7, d = 1;
         EXPECT_EQ(m.s->CustomEquinoxEpoch, JulianDayExt(y, mo, d));
         EXPECT_NE(m.Row(11).find("Reference Equinox      J2015.6"), std::string::npos);
       }},
      {"P from Date: J2000.0, then the prompt; abandoned gives Date",
       [](Menu& m) {
         m.s->RefEquinox = -1;
         m.be->Type("PP\r");
       },
       [](Menu& m) {
         // From Date the first P goes to J2000.0 and the second opens the prompt. The typed Enter
         // gives it up, and the option falls back to Date instead of staying at J2000.0.
         EXPECT_EQ(m.s->RefEquinox, -1);
         EXPECT_EQ(m.s->CustomEquinoxEpoch, 0);
         EXPECT_NE(m.Row(11).find("Reference Equinox      Date"), std::string::npos);
       }},
      {"M: astrometric is geocentric, not apparent",
       [](Menu& m) {
         m.s->GeocentricCoords = 0, m.s->ApparentCoords = -1;
         m.be->Type("M");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->AstrometricCoords, -1);
         EXPECT_EQ(m.s->GeocentricCoords, -1);
         EXPECT_EQ(m.s->ApparentCoords, 0);
       }},
      {"A: apparent is geocentric, not astrometric",
       [](Menu& m) {
         m.s->GeocentricCoords = 0, m.s->AstrometricCoords = -1;
         m.be->Type("A");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->ApparentCoords, -1);
         EXPECT_EQ(m.s->GeocentricCoords, -1);
         EXPECT_EQ(m.s->AstrometricCoords, 0);
       }},
      {"T: topocentric is geocentric",
       [](Menu& m) {
         m.s->GeocentricCoords = 0;
         m.be->Type("T");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->TopocentricCoords, -1);
         EXPECT_EQ(m.s->GeocentricCoords, -1);
       }},
      {"N: angles only is not orthogonal",
       [](Menu& m) {
         m.s->AngularOnly = 0, m.s->OrthogonalCoords = -1;
         m.be->Type("N");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->AngularOnly, -1);
         EXPECT_EQ(m.s->OrthogonalCoords, 0);
       }},
      {"*: random runs on create the logs and end the random exclusion",
       [](Menu& m) {
         m.s->MonteCarloExclude = -1, m.s->MonteCarloRunCount = 5;
         m.dir.Write("STARTING.DAT", "-2459000.5\n");
         m.be->Type("*");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->MonteCarloRuns, -1);
         EXPECT_EQ(m.s->MonteCarloExclude, 0);
         EXPECT_EQ(m.s->MonteCarloRunCount, 0);
         // The number from STARTING.DAT is written without its minus, and a blank takes the place
         // of the sign.
         EXPECT_EQ(m.dir.Read("RANDOM.QVX"), " 2459000.5 \n");
         EXPECT_EQ(m.dir.Read("DChi2R.LOG"), "Clone   DChi2   ChiMed   Sigma0    ColCode\n");
         EXPECT_EQ(m.dir.Read("MASS.LOG"), "");
         EXPECT_TRUE(std::filesystem::exists(m.dir / "POSVEL.LOG"));
         EXPECT_TRUE(std::filesystem::exists(m.dir / "CLASSEL.LOG"));
         // This log belongs to the impulse mode, which is off here; the case of the "-" key has it
         // on and expects the file.
         EXPECT_FALSE(std::filesystem::exists(m.dir / "IMPULSE.LOG"));
       }},
      {"* twice: off again clears the scale",
       [](Menu& m) {
         m.s->MonteCarloScale = 3;
         m.be->Type("**");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->MonteCarloRuns, 0);
         EXPECT_EQ(m.s->MonteCarloScale, 0);
         // Written by the first press, which found no STARTING.DAT and used 0. Switching off again
         // leaves the file in place.
         EXPECT_EQ(m.dir.Read("RANDOM.QVX"), " 0 \n");  // no STARTING.DAT
       }},
      {"-: random exclusion ends the random runs; the impulse, asymmetric and extended logs",
       [](Menu& m) {
         m.s->MonteCarloRuns = -1, m.s->MonteCarloScale = 3;
         m.s->ImpulseMode = m.s->AsymmetricNonGrav = -1;
         m.s->FitExtended = -1;
         m.dir.Write("STARTING.QVX", "2459000.5\n");
         m.be->Type("-");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->MonteCarloExclude, -1);
         EXPECT_EQ(m.s->MonteCarloRuns, 0);
         EXPECT_EQ(m.s->MonteCarloScale, 0);
         EXPECT_EQ(m.dir.Read("IMPULSE.LOG"), "     Timp         P1          P2          P3\n");
         EXPECT_EQ(m.dir.Read("NONGRAV.LOG"), "     A1          A2         A3         Tau\n");
         // The source here is STARTING.QVX, because a second body is fitted. The number gets a
         // minus in front, the reverse of what "*" does in RANDOM.QVX.
         EXPECT_EQ(m.dir.Read("RANDOMX.QVX"), "-2459000.5 \n");
         EXPECT_TRUE(std::filesystem::exists(m.dir / "CLASSELX.LOG"));
       }},
      {"D seven times from 1 AU: 2, 4, 8, 16, then 0.0625, 0.125, 0.25",
       [](Menu& m) { m.be->Type("DDDDDDD"); },
       [](Menu& m) {
         // Four presses double 1 to 16, the fifth wraps to 0.0625 and two more doublings give
         // 0.25. These are powers of two, exact in binary, so the comparison needs no tolerance.
         EXPECT_EQ(m.s->StartingDistance, 0.25L);
         EXPECT_NE(m.Row(20).find("Starting Dist (AU)      .25"), std::string::npos);
       }},
      {"S on: a satellite close to the Earth, no impulse or asymmetric law",
       [](Menu& m) {
         m.s->GeocentricCoords = 0, m.s->FixSemiMajorAxis = -1;
         m.s->ImpulseMode = m.s->AsymmetricNonGrav = -1, m.s->AsymmetryDT = 5;
         m.be->Type("S");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->EarthSatellite, -1);
         EXPECT_EQ(m.s->GeocentricCoords, -1);
         EXPECT_EQ(m.s->FixSemiMajorAxis, 0);
         // 5e-05 AU is about 7,480 km, a distance that suits an Earth satellite where the usual 1
         // AU would not.
         EXPECT_EQ(m.s->StartingDistance, 5e-05L);
         EXPECT_EQ(m.s->ImpulseMode, 0);
         EXPECT_EQ(m.s->AsymmetricNonGrav, 0);
         EXPECT_EQ(m.s->AsymmetryDT, 0);
         EXPECT_EQ(m.s->ParamLabels[7], " Qd");
       }},
      {"S off: back to 1 AU",
       [](Menu& m) {
         m.s->EarthSatellite = -1, m.s->StartingDistance = 5e-05L;
         m.be->Type("S");
       },
       [](Menu& m) { EXPECT_EQ(m.s->StartingDistance, 1); }},
      {"X: a fixed semi-major axis of 2.5 AU",
       [](Menu& m) {
         m.s->EarthSatellite = -1, m.Flag(2) = 0, m.Flag(8) = -1;
         m.be->Type("X2.5\r");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->FixSemiMajorAxis, -1);
         // The prompt takes AU but the state keeps Gm: 2.5 AU is stored as about 374 Gm.
         EXPECT_EQ(m.s->FixedSemiMajorAxis, 2.5L * m.s->AuInGm);
         EXPECT_EQ(m.s->ParabolicFix, 0);
         EXPECT_EQ(m.s->EarthSatellite, 0);
         EXPECT_EQ(m.Flag(2), -1);
         EXPECT_EQ(m.Flag(8), 0);
       }},
      {"X: -1 (or anything negative or beyond 1e6 Gm) holds a parabola",
       [](Menu& m) { m.be->Type("X-1\r"); },
       [](Menu& m) {
         EXPECT_EQ(m.s->ParabolicFix, -1);
         // A parabola has no finite semi-major axis, so this huge value takes its place, with
         // ParabolicFix telling the two cases apart.
         EXPECT_EQ(m.s->FixedSemiMajorAxis, 9.9e99L);
       }},
      {"X: a value that is no number or beyond 1e6 AU is refused and asked again",
       [](Menu& m) { m.be->Type("X1e999\rnan\r-2e6\r3\r"); },
       [](Menu& m) {
         // One beep for each refused entry: 1e999, nan and -2e6. The prompt stays open after each,
         // so the 3 is read as the fourth answer. A small negative number such as -1 is no error
         // but asks for a parabola.
         EXPECT_EQ(m.be->Beeps(), 3);
         EXPECT_EQ(m.s->FixedSemiMajorAxis, 3 * m.s->AuInGm);
         EXPECT_EQ(m.s->ParabolicFix, 0);
       }},
      {"X: 0 switches the fix off again",
       [](Menu& m) { m.be->Type("X0\r"); },
       [](Menu& m) {
         EXPECT_EQ(m.s->FixSemiMajorAxis, 0);
         EXPECT_EQ(m.s->ParabolicFix, 0);
       }},
      {"X with elements fitted: no fix, but parameters 1 to 6 on",
       [](Menu& m) {
         m.s->FitKeplerElements = -1, m.Flag(5) = 0;
         m.be->Type("X");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->FixSemiMajorAxis, 0);
         // With elements fitted, the semi-major axis is parameter 5 itself, so X does not set a
         // separate fix and turns the parameter back on.
         EXPECT_EQ(m.Flag(5), -1);
         EXPECT_EQ(m.s->ParamLabels[5], " a ");
       }},
      {"C: a custom start file takes no minor-planet set; B adds bodies",
       [](Menu& m) {
         m.s->MinorPlanetSet = 2;
         m.be->Type("CB");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->CustomFile, -1);
         EXPECT_EQ(m.s->MinorPlanetSet, 0);
         EXPECT_EQ(m.s->AddBody, -1);
       }},
      {"K: elements fitted, no fixed semi-major axis",
       [](Menu& m) {
         m.s->FixSemiMajorAxis = -1;
         m.be->Type("K");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->FitKeplerElements, -1);
         EXPECT_EQ(m.s->FixSemiMajorAxis, 0);
         EXPECT_EQ(m.s->ParamLabels[1], " e ");
       }},
      {"+ without STARTING.QVX: refused with a message",
       [](Menu& m) { m.be->Type("+ "); },
       [](Menu& m) {
         EXPECT_EQ(m.s->FitExtended, 0);
         EXPECT_EQ(m.s->AddBody, 0);
       }},
      {"+ with a one-body STARTING.QVX of 6 lines: second body added",
       [](Menu& m) {
         // The screen judges the number of bodies by the number of lines: six make one body, and
         // the seventh line of the next case makes the file unfit.
         m.dir.Write("STARTING.QVX", "1\n2\n3\n4\n5\n6\n");
         m.s->YarkovskyFit = -1;
         m.be->Type("+");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->FitExtended, -1);
         EXPECT_EQ(m.s->AddBody, -1);
         // With a second body the Y key stands for parameter 12, so the Yarkovsky law that it
         // otherwise switches has to end.
         EXPECT_EQ(m.s->YarkovskyFit, 0);
         EXPECT_EQ(m.s->ParamLabels[7], " a+");
       }},
      {"+ with 7 lines: more than one body, refused",
       [](Menu& m) {
         m.dir.Write("STARTING.QVX", "1\n2\n3\n4\n5\n6\n7\n");
         m.be->Type("+x");
       },
       [](Menu& m) { EXPECT_EQ(m.s->FitExtended, 0); }},
      {"+ off: no added body, parameters 7 to 13 off",
       [](Menu& m) {
         m.s->FitExtended = m.s->AddBody = -1;
         for (int32_t i = 7; i <= 13; ++i) m.Flag(i) = -1;
         m.be->Type("+");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->AddBody, 0);
         for (int32_t i = 7; i <= 13; ++i) EXPECT_EQ(m.Flag(i), 0);
       }},
      {"L from Off: 3, 35, B16, Off",
       [](Menu& m) { m.be->Type("LLL"); },
       [](Menu& m) {
         // The stored number is a code and not a place in the cycle: B16 is the third step from
         // Off but is kept as 1.
         EXPECT_EQ(m.s->MinorPlanetSet, 1);
         EXPECT_NE(m.Row(11).find("L Minor Pl.B16"), std::string::npos);
       }},
      {"L with a custom file stays Off",
       [](Menu& m) {
         m.s->CustomFile = -1;
         m.be->Type("L");
       },
       [](Menu& m) { EXPECT_EQ(m.s->MinorPlanetSet, 0); }},
      {"digits flip their parameters; 10 goes off without an impulse or asymmetric law",
       [](Menu& m) {
         m.Flag(10) = -1;
         m.be->Type("178");
       },
       [](Menu& m) {
         EXPECT_EQ(m.Flag(1), 0);
         EXPECT_EQ(m.Flag(7), -1);
         EXPECT_EQ(m.Flag(8), -1);
         // Parameter 10 cannot stay on beside 7 to 9 unless an impulse or an asymmetric law gives
         // it a meaning. The case of the 0 key shows the same rule from the other side.
         EXPECT_EQ(m.Flag(10), 0);
       }},
      {"digits without a non-gravitational law scale: 7 to 9 stay off, 1 to 6 still flip",
       [](Menu& m) {
         m.s->NonGravA4 = 0;
         m.be->Type("711");
       },
       [](Menu& m) {
         EXPECT_EQ(m.Flag(7), 0);
         EXPECT_EQ(m.Flag(1), -1);
       }},
      {"0: parameter 10 on takes 7 to 9 off",
       [](Menu& m) {
         m.Flag(7) = m.Flag(9) = -1;
         m.be->Type("0");
       },
       [](Menu& m) {
         EXPECT_EQ(m.Flag(10), -1);
         EXPECT_EQ(m.Flag(7), 0);
         EXPECT_EQ(m.Flag(9), 0);
         EXPECT_EQ(m.s->ParamLabels[10], " AF");
       }},
      {"0 for a satellite: parameter 10 stays off",
       [](Menu& m) {
         m.s->EarthSatellite = -1;
         m.be->Type("0");
       },
       [](Menu& m) { EXPECT_EQ(m.Flag(10), 0); }},
      {"@ Y J without a second body: 11 and 12 off, Yarkovsky law flips, 13 flips",
       [](Menu& m) {
         m.Flag(11) = m.Flag(12) = -1;
         m.be->Type("@YJ");
       },
       [](Menu& m) {
         EXPECT_EQ(m.Flag(11), 0);
         EXPECT_EQ(m.Flag(12), 0);
         EXPECT_EQ(m.s->YarkovskyFit, -1);
         EXPECT_EQ(m.Flag(13), -1);
         EXPECT_NE(m.Row(29).find(" Y  Yark.  On "), std::string::npos);
       }},
      {"@ Y with a second body: 11 and 12 flip, no Yarkovsky law",
       [](Menu& m) {
         m.s->FitExtended = -1, m.s->YarkovskyFit = -1;
         m.be->Type("@Y");
       },
       [](Menu& m) {
         EXPECT_EQ(m.Flag(11), -1);
         EXPECT_EQ(m.Flag(12), -1);
         EXPECT_EQ(m.s->YarkovskyFit, 0);
         EXPECT_NE(m.Row(29).find(" Y   M0+   On"), std::string::npos);
       }},
      {"^ from Off: Fix clears 7 to 10 and the asymmetric law",
       [](Menu& m) {
         m.s->AsymmetricNonGrav = -1, m.s->AsymmetryDT = 4;
         for (int32_t i = 7; i <= 10; ++i) m.Flag(i) = -1;
         m.be->Type("^");
       },
       [](Menu& m) {
         // The codes of the impulse mode are 1 for Fix, -1 for On and 0 for Off, stepped through
         // in that order from Off. The asymmetric law uses the same codes and the same steps.
         EXPECT_EQ(m.s->ImpulseMode, 1);
         EXPECT_EQ(m.s->AsymmetricNonGrav, 0);
         EXPECT_EQ(m.s->AsymmetryDT, 0);
         for (int32_t i = 7; i <= 10; ++i) EXPECT_EQ(m.Flag(i), 0);
         EXPECT_NE(m.Row(15).find("^ Impulse  Fix"), std::string::npos);
       }},
      {"^ twice: On, impulse labels; three times: Off",
       [](Menu& m) { m.be->Type("^^"); },
       [](Menu& m) {
         EXPECT_EQ(m.s->ImpulseMode, -1);
         EXPECT_EQ(m.s->ParamLabels[10], "Tim");
       }},
      {"<: Fix, On, Off; On ends the impulse, Off clears the delay",
       [](Menu& m) {
         m.s->ImpulseMode = -1, m.Flag(10) = -1;
         m.be->Type("<<");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->AsymmetricNonGrav, -1);
         EXPECT_EQ(m.s->ImpulseMode, 0);
         // Parameter 10 changes its meaning here, from the time of the impulse (Tim) to the delay
         // (Tau), so its flag is not carried over.
         EXPECT_EQ(m.Flag(10), 0);
         EXPECT_EQ(m.s->ParamLabels[10], "Tau");
       }},
      {"< from On: Off clears the delay and parameter 10",
       [](Menu& m) {
         m.s->AsymmetricNonGrav = -1, m.s->AsymmetryDT = 7, m.Flag(10) = -1;
         m.be->Type("<");
       },
       [](Menu& m) {
         EXPECT_EQ(m.s->AsymmetricNonGrav, 0);
         EXPECT_EQ(m.s->AsymmetryDT, 0);
         EXPECT_EQ(m.Flag(10), 0);
       }},
      {"H: Ital, Deut, Engl",
       [](Menu& m) { m.be->Type("HH"); },
       [](Menu& m) {
         EXPECT_EQ(m.s->HelpLanguage, 2);
         EXPECT_NE(m.Row(32).find(" H  Help  Deut"), std::string::npos);
       }},
      {"Esc ends the program",
       [](Menu& m) { m.be->Key("\x1b"); },
       [](Menu& m) {
         EXPECT_EQ(m.s->QuitRequested, -1);
         // Leaving by Esc gives back the plain colour 7 and clears the screen; the next line holds
         // when row 8 is blank throughout.
         EXPECT_EQ(m.con->Foreground(), 7);
         EXPECT_EQ(m.Row(8).find_first_not_of(' '), std::string::npos);
       }},
      {"values no table holds are shown as numbers and step back into the tables",
       [](Menu& m) {
         m.s->MinorPlanetSet = 7, m.s->ImpulseMode = 5, m.s->RefEquinox = 4, m.s->HelpLanguage = 9;
         m.s->GeocentricCoords = 3, m.Flag(1) = 12345;
       },
       [](Menu& m) {
         EXPECT_NE(m.Row(11).find("L Minor Pl.  7"), std::string::npos);
         EXPECT_NE(m.Row(15).find("^ Impulse    5"), std::string::npos);
         EXPECT_NE(m.Row(9).find("Geocentric Coord.        3"), std::string::npos);
         // 12345 is too wide for the flag's field, which then shows stars instead of a cut number.
         EXPECT_NE(m.Row(18).find("X0   ***"), std::string::npos);
         // The language is the exception to the numbers: a value without a name is shown as
         // English.
         EXPECT_NE(m.Row(32).find("Help  Engl"), std::string::npos);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh Menu for each case, so neither files nor options reach the next one.
    Menu m;
    c.setUp(m);
    m.Run();
    c.check(m);
  }
  // Keys that step out of range come back into their tables.
  Menu m;
  m.s->MinorPlanetSet = 7, m.s->ImpulseMode = 5, m.s->RefEquinox = 4, m.s->HelpLanguage = 9;
  m.s->AsymmetricNonGrav = -3;
  // The order matters: "<" turns the asymmetric law on and sets the impulse from 5 to 0, so the
  // later "^" starts from Off and gets to Fix, ending the asymmetric law again. P goes from 4 to
  // Date without opening its prompt, so no date has to be typed.
  m.be->Type("<L^HP");
  m.Run();
  EXPECT_EQ(m.s->MinorPlanetSet, 2);
  EXPECT_EQ(m.s->ImpulseMode, 1);        // 0 by <, then Fix
  EXPECT_EQ(m.s->AsymmetricNonGrav, 0);  // On by <, then off by ^
  EXPECT_EQ(m.s->HelpLanguage, 0);
  EXPECT_EQ(m.s->RefEquinox, -1);
}

TEST(ToggleOptions, AClickOnALineIsItsKey) {
  // Each line of the main column (clicked at column 30) and of the left
  // column (column 5) does what its key does; the keys that open a dialog
  // are walked in the table above.
  struct Line {
    int column, row;
    const char* key;
  };
  // Columns and rows as the mouse reports them, with the keys that must give the same result. An
  // empty key means that the click leaves the options as they were.
  const Line lines[] = {
      {30, 8, "O"},  {30, 9, "G"},  {30, 10, "Q"}, {30, 12, "M"}, {30, 13, "A"}, {30, 14, "T"},
      {30, 15, "N"}, {30, 16, "R"}, {30, 17, "S"}, {30, 18, "Z"}, {30, 19, "W"}, {30, 20, "D"},
      {57, 21, "U"}, {30, 22, "*"}, {30, 23, "-"}, {5, 8, "X0\r"}, {5, 9, "B"}, {14, 10, "C"},
      {5, 11, "L"},  {5, 12, "V"},  {5, 13, "K"},  {5, 15, "^"},  {5, 16, "<"},  {5, 18, "1"},
      {5, 24, "7"},  {5, 27, "0"},  {5, 28, "@"},  {5, 29, "Y"},  {5, 30, "J"},  {5, 32, "H"},
      {20, 32, ""},  {60, 32, "\x1b"},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.key);
    // Both Menus start from the same defaults. Run passes each one's own console, so it does not
    // matter that the current console belongs to the second.
    Menu typed, clicked;
    typed.be->Type(l.key);
    typed.Run();
    clicked.be->Click(l.column, l.row, kLeft);
    // The click stands for the X alone and opens the prompt, so the rest of the typed script, its
    // 0 and Enter, still has to follow.
    if (l.key[0] == 'X') clicked.be->Type("0\r");
    clicked.Run();
    EXPECT_EQ(Fingerprint(*clicked.s), Fingerprint(*typed.s));
  }
  // Cells without a line do nothing: the headers, the title area (which in
  // the key table's numbering would reach the keys of rows 32 and 33), the
  // file head lines, the space between the columns.
  Menu idle, reference;
  for (auto [column, row] : std::vector<std::pair<int, int>>{
           {5, 7}, {5, 17}, {5, 6}, {5, 1}, {5, 2}, {30, 7}, {30, 30}, {20, 20}, {70, 10}})
    idle.be->Click(column, row, kLeft);
  idle.Run();
  reference.Run();
  EXPECT_EQ(Fingerprint(*idle.s), Fingerprint(*reference.s));
  EXPECT_EQ(idle.s->QuitRequested, 0);
  // Equal options alone would not reveal a click that acted as Enter. It would end the screen
  // early and leave the events after it in the queue.
  EXPECT_EQ(idle.be->Pending(), 0u) << "the screen returned before its Enter";
}

TEST(ToggleOptions, ARightClickShowsTheHelpPageOfItsLine) {
  const std::string file = std::string(SUITE_HOME) + "/HLP/HELPTU1.HLP";
  // An assertion, so that a missing help file stops the test here instead of failing at each line
  // below.
  ASSERT_TRUE(std::filesystem::exists(file)) << "the build writes the fit program's help pages";
  struct Line {
    int column, row;
    char key;
  };
  std::vector<Line> lines;
  const std::string main = "OGQPMATNRSZWDU*-#I$EF";
  // The place of a character gives its row: O at index 0 is row 8, U at index 13 is row 21 and F
  // at index 20 is row 28. A line moved on the screen must move in this string too.
  for (size_t i = 0; i < main.size(); ++i) lines.push_back({27, 8 + static_cast<int>(i), main[i]});
  const std::string left = "XBCLVK+^<";
  for (size_t i = 0; i < left.size(); ++i) lines.push_back({3, 8 + static_cast<int>(i), left[i]});
  // Row 17 is the header of the parameters. It has a help page of its own although no key switches
  // it.
  lines.push_back({3, 17, '!'});
  Menu m;
  for (const Line& l : lines) m.be->Click(l.column, l.row, kRight);
  // A right click on a row without a key shows nothing, and so does the
  // parameters' header while a second body is fitted.
  m.be->Click(30, 7, kRight);
  m.be->Click(30, 32, kRight);
  m.Run();
  // Equal counts show that the two clicks on rows without a key gave no box. It must hold before
  // shown is indexed with the positions of lines.
  ASSERT_EQ(m.shown.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(std::string(1, lines[i].key));
    std::string page;
    ASSERT_TRUE(ReadHelpPage(file, HelpPageNumber(kOptionsHelpKeys, std::string(1, lines[i].key)), page));
    // Without this check, an empty page and an empty box would pass as equal.
    EXPECT_FALSE(page.empty());
    EXPECT_EQ(m.shown[i], page);
  }
  // The pages of the chosen language, and nothing for "%".
  Menu it;
  it.s->HelpLanguage = 1;
  it.be->Click(27, 8, kRight);
  // Set after a click was queued but before Run, so it holds for both clicks. The header's page is
  // then not shown, and the one box left is the page of row 8, read from the Italian file.
  it.s->FitExtended = -1;
  it.be->Click(3, 17, kRight);
  it.Run();
  ASSERT_EQ(it.shown.size(), 1u);
  std::string page;
  ASSERT_TRUE(ReadHelpPage(std::string(SUITE_HOME) + "/HLP/IHELPTU1.HLP", 1, page));
  EXPECT_EQ(it.shown[0], page);
}

TEST(ToggleOptions, WeightFactorField) {
  // Left clicks go up by 2^0.2 from 0.25 to 4 and back to 0.25; right
  // clicks go down and wrap to 4; 0.1 from the file becomes 4 at once.
  Menu up;
  up.s->WeightedFitting = -1, up.s->WeightFactor = 0.25L;
  for (int i = 0; i < 20; ++i) up.be->Click(60, 19, kLeft);
  up.Run();
  // Twenty steps of 2^0.2 multiply by 2^4 = 16, and 0.25 * 16 = 4. The steps round a little, hence
  // the tolerance. The upper end must survive that rounding, or the field would wrap one click too
  // soon.
  EXPECT_NEAR(static_cast<double>(up.s->WeightFactor), 4.0, 1e-15);
  EXPECT_NE(up.Row(19).find("WF 4.000"), std::string::npos);
  Menu wrap;
  wrap.s->WeightedFitting = -1, wrap.s->WeightFactor = 0.25L;
  for (int i = 0; i < 21; ++i) wrap.be->Click(60, 19, kLeft);
  wrap.Run();
  EXPECT_NEAR(static_cast<double>(wrap.s->WeightFactor), 0.25, 1e-15);
  Menu down;
  down.s->WeightedFitting = -1, down.s->WeightFactor = 4;
  for (int i = 0; i < 21; ++i) down.be->Click(66, 19, kRight);
  down.Run();
  // Twenty steps down reach 0.25 and the twenty-first wraps. The wrap sets 4 itself instead of
  // computing it, so the comparison is exact.
  EXPECT_EQ(down.s->WeightFactor, 4);
  Menu low;
  low.s->WeightedFitting = -1, low.s->WeightFactor = 0.1L;
  low.be->Click(59, 19, kLeft);
  low.Run();
  EXPECT_EQ(low.s->WeightFactor, 4);
  // Without weighted fitting the field is not there.
  Menu off;
  off.s->WeightFactor = 0.5L;
  off.be->Click(60, 19, kLeft);
  off.Run();
  // The click falls on the same cell as above, but the factor keeps its value while weighting is
  // off.
  EXPECT_EQ(off.s->WeightFactor, 0.5L);
}

TEST(ToggleOptions, FilesEditorAndStartingValues) {
  // I imports an MPC file picked from the list: the new positions file,
  // its head lines on the screen, the options such data need.
  {
    Menu m;
    m.s->CfgFolder = obs_test::kHomeCfg;
    // Both options are put the wrong way round on purpose, so that the import has to change them.
    m.s->RelativisticPerturb = 0, m.s->OrthogonalCoords = -1;
    // The record has fixed columns, 80 in all with the station code in the last three, so its
    // blanks must not be tidied.
    m.dir.Write("OBJECT.MPC",
                "     K98Q55S  C2005 03 01.25000 01 02 03.45 +01 02 03.4                      568\n");
    m.be->Type("I\r");
    m.Run();
    EXPECT_EQ(m.s->PositionsFileName, "OBJECT.POS");
    EXPECT_EQ(m.s->RelativisticPerturb, -1);
    EXPECT_EQ(m.s->OrthogonalCoords, 0);
    EXPECT_NE(m.Row(29).find("Observations of OBJECT"), std::string::npos);
    EXPECT_NE(m.Row(28).find("Positions Filename    OBJECT.POS"), std::string::npos);
  }
  // $ left with Esc changes nothing; F picks a positions file.
  {
    Menu m;
    m.dir.Write("OTHERS.POS", "first head line\nsecond\nthird\n");
    m.be->Type("$");
    m.be->Key("\x1b");
    // Works because the Esc before it closed just the "$" dialog and not the whole screen.
    m.be->Type("F\r");
    m.Run();
    EXPECT_EQ(m.s->PositionsFileName, "OTHERS.POS");
    EXPECT_NE(m.Row(29).find("first head line"), std::string::npos);
  }
  // E edits the positions file; # writes the configuration, edits it and
  // reads it back.
  {
    Menu m;
    m.dir.Write("DEMO.POS", "one\n");
    // One script serves both keys by looking at the file name: in TULIK.CFG it switches
    // Topocentric from 0 to -1, and to other files it adds a line. The sed pattern relies on the
    // exact blanks of the configuration text, so a new layout there must be followed here.
    m.Editor("case \"$1\" in *TULIK.CFG) sed -i 's/^ 0            Topocentric/-1            Topocentric/' \"$1\";; "
             "*) echo edited >> \"$1\";; esac");
    m.be->Type("E#");
    m.Run();
    unsetenv("VISUAL");
    EXPECT_EQ(m.dir.Read("DEMO.POS"), "one\nedited\n");
    EXPECT_EQ(m.s->TopocentricCoords, -1);
    EXPECT_NE(m.Row(29).find("one"), std::string::npos);
    // The console is given up to the editor and taken back for each edit, so E and # make at least
    // two.
    EXPECT_GE(m.be->Suspends(), 2);
  }
  // A right click on parameters 1 to 6 opens STARTING.DAT, on 7 to 13
  // STARTING.QVX only with a second body; a double click edits the value
  // of its parameter (the first click of it flips the flag, the edit flips
  // it back).
  {
    Menu m;
    m.dir.Write("STARTING.DAT", "start\n");
    m.dir.Write("STARTING.QVX", "qvx\n");
    m.Editor("echo edited >> \"$1\"");
    // A parameter stands on row 17 plus its number: this is parameter 3, the next click parameter
    // 9, the double click on row 21 parameter 4.
    m.be->Click(5, 20, kRight);
    m.be->Click(5, 26, kRight);
    m.be->DoubleClick(5, 21, kLeft);
    m.Run();
    unsetenv("VISUAL");
    EXPECT_EQ(m.dir.Read("STARTING.DAT"), "start\nedited\n");
    EXPECT_EQ(m.dir.Read("STARTING.QVX"), "qvx\n");
    ASSERT_EQ(m.editedRows, std::vector<int32_t>{21});
    // The edit would flip the flag back, but the recording service does not touch it, so the
    // change made by the first click remains visible.
    EXPECT_EQ(m.Flag(4), 0) << "the single click of the double click";
  }
}

// A body of the chosen planetary set that is the fitted body itself (by the
// name of the observations, or of "STARTING.DAT" when the automatic start
// is off) is named beside the L line: the set's copy is left out of its
// perturbers. The sets without it, and a body of no set, show nothing.
TEST(ToggleOptions, AFittedBodyOfTheChosenSetIsNamedBesideItsLine) {
  if (!std::filesystem::exists(std::string(SUITE_HOME) + "/ASC/PL431BP.DAT"))
    GTEST_SKIP() << "no shipped planetary files in " << SUITE_HOME;
  // The observed body may be given by name or by number, and leading zeros do not count: 3 finds
  // JUNO and 00087 finds SYLVIA. In the Vesta row the heading still says QS55, which shows that
  // STARTING.DAT decides once the automatic start is off.
  const struct {
    const char* observed;  // the last word of the heading
    int32_t set;
    const char* started;  // the name in STARTING.DAT, with the automatic start off ("": on)
    const char* told;     // "" for nothing
  } cases[] = {
      {"JUNO", 2, "", "The set's JUNO is|the fitted body: it|is left out of the|perturbers"},
      {"3", 1, "", "The set's JUNO is"},
      {"JUNO", -1, "", ""},
      {"JUNO", 0, "", ""},
      {"QS55", 2, "", ""},
      {"QS55", -1, "Vesta", "The set's VESTA is"},
      {"00087", 1, "", "The set's SYLVIA is"},
  };
  for (const auto& c : cases) {
    Menu m;
    m.s->AscFolder = std::string(SUITE_HOME) + "/ASC/";
    m.s->BinFolder = std::string(SUITE_HOME) + "/BIN/";
    m.s->MinorPlanetSet = c.set;
    m.s->PositionsFileName = "OBS.POS";
    m.dir.Write("OBS.POS", std::string("1 Topocentric Observations of ") + c.observed + "\n-1\n2\n");
    if (*c.started != 0) {
      m.s->AutoStartingCond = 0;
      m.dir.Write("STARTING.DAT",
                  std::string("2451545\n0 0 0 0 ") + c.started + "\n1 2 3\n4 5 6\n0 0 0 2\n");
    }
    m.Run();
    // Columns 63 to 81 of rows 11 on (column 24 of row 7 holds "Toggle").
    const size_t at = m.Row(7).find("Toggle") + 63 - 24;
    std::string told;
    for (int r = 11; r <= 15; ++r) {
      std::string cell = m.Row(r).substr(at, 19);
      // For a blank cell find_last_not_of gives npos, and adding 1 wraps it to 0, so the whole
      // cell is erased and the line is skipped.
      cell.erase(cell.find_last_not_of(' ') + 1);
      if (!cell.empty()) told += (told.empty() ? "" : "|") + cell;
    }
    // rfind with position 0 tests for a beginning, so most rows give just the first line of the
    // message. An empty text is the beginning of any other, which is why the check below asks for
    // nothing at all in those rows.
    EXPECT_EQ(told.rfind(c.told, 0), 0u) << c.observed << " in set " << c.set << ": " << told;
    if (*c.told == 0) {
      EXPECT_EQ(told, "") << c.observed << " in set " << c.set;
    }
  }
}

// Sets options directly on a default state, without the screen, so that combinations the keys
// would prevent can be tried as well. Each label is three characters wide, blanks included, and
// the 13 labels are joined with bars.
TEST(SetParameterLabels, LabelsOfTheOptionsInForce) {
  auto labels = [](const std::function<void(FitState&)>& set) {
    auto s = std::make_unique<FitState>();
    SetStartupDefaults(*s);
    set(*s);
    SetParameterLabels(*s);
    std::string t;
    for (int32_t i = 1; i <= 13; ++i) t += s->ParamLabels[static_cast<size_t>(i)] + "|";
    return t;
  };
  EXPECT_EQ(labels([](FitState&) {}), " X0| Y0| Z0|Vx0|Vy0|Vz0| A1| A2| A3| AF|   |   | MB|");
  // Parabolic elements put q in place of the semi-major axis a as parameter 5, since a parabola
  // has no finite a.
  EXPECT_EQ(labels([](FitState& s) { s.FitKeplerElements = -1, s.ParabolicElements = -1; }),
            " e | i | w |Nod| q | M0| A1| A2| A3| AF|   |   | MB|");
  // From here on the cases show which option wins parameters 7 to 10: the second body over the
  // impulse, the impulse over the asymmetric law, and that over the satellite. The second body
  // also names 11 and 12, which are blank otherwise.
  EXPECT_EQ(labels([](FitState& s) { s.FitExtended = -1, s.ImpulseMode = -1; }),
            " X0| Y0| Z0|Vx0|Vy0|Vz0| a+| e+| i+| w+|Nd+|M0+| MB|");
  EXPECT_EQ(labels([](FitState& s) { s.ImpulseMode = -1, s.AsymmetricNonGrav = -1; }),
            " X0| Y0| Z0|Vx0|Vy0|Vz0| P1| P2| P3|Tim|   |   | MB|");
  // The value 1 is Fix: a held delay gets the label Tau just as a fitted one does.
  EXPECT_EQ(labels([](FitState& s) { s.AsymmetricNonGrav = 1, s.EarthSatellite = -1; }),
            " X0| Y0| Z0|Vx0|Vy0|Vz0| A1| A2| A3|Tau|   |   | MB|");
  EXPECT_EQ(labels([](FitState& s) { s.EarthSatellite = -1; }),
            " X0| Y0| Z0|Vx0|Vy0|Vz0| Qd|QE2|QE3|QEX|   |   | MB|");
}
