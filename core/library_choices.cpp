/*
 * Links the program's state to the asteroid and comet library dialogs and records in MainProgram
 * what the run must know about the bodies taken. The two Take functions do the work and report
 * success as a bool. AddLibraryDialogs wraps them as option menu callbacks that pass this result
 * on in Done. A failed asteroid conversion is shown by the callback, since TakeLibraryAsteroids
 * only hands its text back.
 */
#include "core/library_choices.h"

#include <cmath>

#include "core/add_asteroids.h"
#include "core/body_set_format.h"
#include "core/convert_body_file.h"
#include "core/extract_comet.h"
#include "core/main_program.h"
#include "core/small_dialogs.h"
#include "core/text_toggles.h"
#include "engine/random_numbers.h"
#include "platform/console.h"
#include "services/file_text.h"

bool TakeLibraryAsteroids(MainProgram& m, std::string& message) {
  AsteroidLibraryContext ctx{m.Con,     m.Bodies,        m.Options,           m.Run,
                             m.Model,   m.Folders,       m.Values.TextRows,   m.Asteroids,
                             ProcessRandomState(), {}};
  int32_t found = 0, clones = 0;
  AddAsteroids(ctx, found, clones, m.LibraryChoice, m.PlanetaryModel);
  if (found == 0) return false;
  m.Options.KeepAsteroidList = -1;
  ConversionState conv{m.Options, m.Bodies, m.Model, m.Frame};
  std::string file = "AST.TMP";
  const ConvertResult cr = ConvertBodyFile(conv, 0, file);
  if (!cr.Ok) {
    message = cr.Message;
    return false;
  }
  // Copied only after a good conversion, so a failed one leaves the earlier values standing.
  m.NearSun1 = cr.NearSun1;
  m.NearSun2 = cr.NearSun2;
  return true;
}

bool TakeLibraryComet(MainProgram& m) {
  CometLibraryContext ctx{m.Con, m.Options, m.Folders, m.Values.TextRows, m.Con.Columns(),
                          m.CometLabel};
  int32_t found = 0;
  ExtractComet(ctx, found);
  if (found != 0) {
    // The body the label names: the name field of the comet's line, as the
    // body-set reader takes it.
    FileTextReader in;
    in.Open("COMET.TMP");
    // The name follows five numbers, which are read only to move the reader on to it.
    for (int k = 0; k < 5; ++k) in.ReadNumber();
    m.CometLabelBody = ParseNameField(in.ReadText()).Name;
  }
  return found != 0;
}

// Counts Julian years of 365.25 days from J2000.0: 2451545 gives 2000, and 2488070, which is 36525
// days later, gives 2100.
double YearOfJulianDate(double jd) { return 2000 + (jd - 2451545) / 365.25; }

void AddLibraryDialogs(MainProgram& m, OptionMenuDialogs& dialogs) {
  (void)m;
  dialogs.AddAsteroids = [](MainProgram& p) {
    DialogOutcome outcome;
    std::string message;
    outcome.Done = TakeLibraryAsteroids(p, message);
    // The text stays empty when no asteroid was taken, so leaving the dialog without a choice
    // shows no screen.
    if (!message.empty()) {
      p.Con.Color(14, 1);
      p.Con.Cls();
      PrintWrapped(p.Con, "  " + message);
      p.Con.PrintLine("  Press a key to continue  ");
      // Drops keys typed earlier, which could otherwise end the wait before the message is read.
      p.Con.FlushInput();
      p.Con.WaitKey();
    }
    return outcome;
  };
  dialogs.AddComet = [](MainProgram& p) {
    DialogOutcome outcome;
    outcome.Done = TakeLibraryComet(p);
    return outcome;
  };
}
