// The integration options panel: its status words, the key effects and the
// typed values alone, then the panel on a headless console as the start
// menu (X) and the text option menu (!) open it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/integration_options.h"
#include "core/integration_options_dialog.h"
#include "core/main_program.h"
#include "core/start_menu_screen.h"
#include "engine/extrapolation_table.h"
#include "platform/headless_console.h"
#include "services/help_pages.h"
#include "services/message_box.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::HeadlessBackend;

// The cut-off that stands for no cut. The tests expect exactly this value from a typed 0 or 1e-9
// and from an empty answer in the panel.
constexpr double kNoCut = 9.9e99;

TEST(IntegrationOptionLine, StatusWordsAndColoursFollowTheValue) {
  struct Case {
    int32_t line;
    // A pointer to member, so that one loop can set whichever option the row names.
    int32_t OptionFlags::*member;
    int32_t value;
    const char* status;
    int32_t color;
  };
  const Case cases[] = {
      {2, &OptionFlags::PlanetPerturbMode, 0, "  Locked", 10},
      {2, &OptionFlags::PlanetPerturbMode, -1, "Unlocked", 12},
      {3, &OptionFlags::MinorBodyPerturb, -1, " On", 12},
      {4, &OptionFlags::Relativity, -1, " On", 10},
      {4, &OptionFlags::Relativity, 0, "Off", 12},
      {5, &OptionFlags::PointMassOnly, 0, "Off", 10},
      {6, &OptionFlags::SolarMassLoss, -1, " Forced", 10},
      {6, &OptionFlags::SolarMassLoss, 0, "Ignored", 12},
      {7, &OptionFlags::IntegOrder, 0, "14  Normal", 12},
      {7, &OptionFlags::IntegOrder, -1, "16  Medium", 10},
      {7, &OptionFlags::IntegOrder, 1, "18    High", 11},
      {8, &OptionFlags::ExtendedPrecision, 0, "Pl.-Sun", 10},
      {8, &OptionFlags::ExtendedPrecision, -1, "   Full", 11},
      {9, &OptionFlags::CollisionTrapOn, -1, " On", 11},
      {10, &OptionFlags::SkipRotations, 0, "Off", 10},
      {11, &OptionFlags::AddedPrecessionTerm, 0, "Off", 12},
      {12, &OptionFlags::NonGravModel, -1, "Marsden ", 10},
      {12, &OptionFlags::NonGravModel, 0, " None   ", 12},
      {12, &OptionFlags::NonGravModel, 1, "Yarkov. ", 11},
      {13, &OptionFlags::SingleImpulse, -1, " On", 10},
      {14, &OptionFlags::AsymmetricNonGrav, 0, "Off", 12},
  };
  for (const Case& c : cases) {
    // Fresh options for each row: a value set for an earlier row cannot change the line under
    // test.
    OptionFlags o;
    o.*c.member = c.value;
    const IntegrationLine l = IntegrationOptionLine(o, 0, c.line);
    EXPECT_EQ(l.Status, c.status) << c.line << " " << c.value;
    EXPECT_EQ(l.Color, c.color) << c.line << " " << c.value;
  }
  OptionFlags o;
  EXPECT_EQ(IntegrationOptionLine(o, 0, 1).Status, "Default");
  EXPECT_EQ(IntegrationOptionLine(o, 0, 1).Color, 10);
  EXPECT_EQ(IntegrationOptionLine(o, 25.826, 1).Status, "25.83 \"");
  EXPECT_EQ(IntegrationOptionLine(o, 25.826, 1).Color, 12);
  EXPECT_EQ(IntegrationOptionLine(o, 0, 15).Label, " Esc.                 Accept ");
}

TEST(ToggleIntegrationOption, CyclesInversionsAndTheExclusivePair) {
  OptionFlags o;
  // G: 14, 16, 18 and back to 14 after three presses.
  std::vector<int32_t> orders;
  // The stored codes are not in the order of the integration orders: 0 is 14, -1 is 16 and 1 is
  // 18, so the presses give -1, 1, 0.
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(ToggleIntegrationOption(o, 'G'));
    orders.push_back(o.IntegOrder);
  }
  EXPECT_EQ(orders, (std::vector<int32_t>{-1, 1, 0}));
  // Y: Marsden, None, Yarkovsky, Marsden.
  o.NonGravModel = -1;
  std::vector<int32_t> models;
  // Starting from -1, set just above, the cycle runs 0, 1, -1 and does not depend on the model a
  // new OptionFlags begins with.
  for (int k = 0; k < 3; ++k) {
    ToggleIntegrationOption(o, 'Y');
    models.push_back(o.NonGravModel);
  }
  EXPECT_EQ(models, (std::vector<int32_t>{0, 1, -1}));
  // The plain switches invert and come back.
  const std::pair<char, int32_t OptionFlags::*> switches[] = {
      {'B', &OptionFlags::PlanetPerturbMode}, {'C', &OptionFlags::MinorBodyPerturb},
      {'D', &OptionFlags::Relativity},        {'E', &OptionFlags::PointMassOnly},
      {'F', &OptionFlags::SolarMassLoss},     {'H', &OptionFlags::ExtendedPrecision},
      {'J', &OptionFlags::SkipRotations},     {'L', &OptionFlags::AddedPrecessionTerm}};
  // These members must start at 0, since the first press is expected to give -1. On is stored as
  // -1, not 1, here and in the checks of the other tests.
  for (const auto& [key, member] : switches) {
    ToggleIntegrationOption(o, key);
    EXPECT_EQ(o.*member, -1) << key;
    ToggleIntegrationOption(o, key);
    EXPECT_EQ(o.*member, 0) << key;
  }
  // ^ and < are never both on.
  ToggleIntegrationOption(o, '^');
  EXPECT_EQ(o.SingleImpulse, -1);
  // Switching one on clears the other: after ^ then < only AsymmetricNonGrav is -1, and ^ again
  // swaps them back.
  ToggleIntegrationOption(o, '<');
  EXPECT_EQ(o.AsymmetricNonGrav, -1);
  EXPECT_EQ(o.SingleImpulse, 0);
  ToggleIntegrationOption(o, '^');
  EXPECT_EQ(o.SingleImpulse, -1);
  EXPECT_EQ(o.AsymmetricNonGrav, 0);
  // Keys that need a value or belong to no line change nothing here.
  const OptionFlags before = o;
  // The false result tells the caller that the key was not handled here. The lower-case b is
  // refused too, although the panel takes g as G, so a key has to be a capital by the time it gets
  // here.
  for (char key : std::string("AIKX!b")) EXPECT_FALSE(ToggleIntegrationOption(o, key)) << key;
  EXPECT_EQ(o.SingleImpulse, before.SingleImpulse);
  EXPECT_EQ(o.CollisionTrapOn, before.CollisionTrapOn);
}

TEST(TypedValues, CutoffAndMoonTidalAcceleration) {
  // The cut-off is the typed distance in AU times this length: 2 gives 299.1957414. The table also
  // fixes the lower edge, where 1e-9 still means no cut and 1e-8 is a real distance, and shows
  // that kMostCutoffAu itself is accepted.
  const Ext au = 149.5978707L;
  const std::pair<double, double> cutoffs[] = {
      {0, kNoCut}, {1e-9, kNoCut}, {2, 2 * 149.5978707}, {1e-8, 1e-8 * 149.5978707},
      {kMostCutoffAu, kMostCutoffAu * 149.5978707},
  };
  for (const auto& [typed, want] : cutoffs)
    EXPECT_DOUBLE_EQ(EjectionCutoffOfDistance(typed, au), want) << typed;
  EXPECT_EQ(MoonTidalFromAnswer(""), 0);
  // The sign is dropped: -26.5 gives 26.5, while 24 typed in the start menu test below stays 24.
  EXPECT_EQ(MoonTidalFromAnswer("-26.5"), 26.5);
}

// The panel on an 81 x 27 console, as the start menu opens it.
struct Panel : ::testing::Test {
  // Declared before the console because MakeHeadlessConsole fills it in while c is initialised.
  // The tests only borrow it and never delete it.
  HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 81, 27);
  OptionFlags options;
  TempFolder dir;
  // Built from c, options and dir, so it has to stay declared after them: members are initialised
  // in the order of declaration. The last two strings are the folder of the help pages and the one
  // where the logs are written.
  IntegrationOptionsState state{*c, options, 149.5978707L, std::string(SUITE_HOME) + "/HLP/",
                                dir.Path() + "/"};
  double moon = 0;
  std::vector<std::string> boxes;
  Panel() {
    options.Relativity = -1;
    // Help boxes are recorded as "title|text" instead of being shown, and 1 is returned as the
    // answer.
    SetMessageBoxPresenter([this](const std::string& text, int32_t, const std::string& title) {
      boxes.push_back(title + "|" + text);
      return 1;
    });
  }
  // The presenter captured this fixture, so it must be taken off before the fixture goes, or a
  // later box would call into a destroyed object.
  ~Panel() override { SetMessageBoxPresenter({}); }
  void Run(int32_t locked = 0) { IntegrationOptions(state, moon, locked, 10, 2); }
};

TEST_F(Panel, DrawsEveryLineAndTakesTheMoonValueWhenEditable) {
  // G and g both step the order, 0 to -1 to 1, which is why row 16 reads 18 High. The A then opens
  // the prompt that takes the next typed text.
  be->Type("GgA");
  be->Type("-26.5\r");
  be->Type("x");
  Run();
  EXPECT_EQ(moon, 26.5);
  EXPECT_EQ(options.IntegOrder, 1);
  // RowText counts from 0, so index 1 is the panel's column 2.
  EXPECT_EQ(c->RowText(10).substr(1, 28), " A. Moon Tid. Accel: 26.50 \"");
  EXPECT_EQ(c->RowText(13).substr(1, 28), " D. Relativ. Perturb:     On");
  EXPECT_EQ(c->RowText(16).substr(1, 28), " G. Integ. Order: 18    High");
  EXPECT_EQ(c->RowText(24).substr(1, 29), " Esc.                 Accept ");
  EXPECT_EQ(c->CellAt(16, 20).fg, 11u);  // the status word in light cyan
  EXPECT_EQ(c->CellAt(16, 2).fg, 14u);   // the label in yellow
  // An empty answer is the model's default again; ! also closes the panel.
  be->Type("A\r!");
  Run();
  EXPECT_EQ(moon, 0);
  EXPECT_NE(c->RowText(10).find("Default"), std::string::npos);
}

TEST_F(Panel, LockedMoonValueIsNotAsked) {
  moon = 25.82;
  be->Type("A\x1B");  // a prompt would take the Esc as its answer and wait
  Run(-1);
  EXPECT_EQ(moon, 25.82);
  EXPECT_EQ(c->ScreenText().find("Input val."), std::string::npos);
}

TEST_F(Panel, CollisionTrapAsksTheCutoffAndRecreatesTheLogs) {
  const std::string collisHeader = "     TJ2000          #1      #2   \n";
  const std::string ejectedHeader = "     TJ2000          #\n";
  be->Type("I\r\x1B");
  Run();
  EXPECT_EQ(options.CollisionTrapOn, -1);
  EXPECT_EQ(options.EjectionCutoff, kNoCut);
  // Switching the trap on also switches the adaptive step on.
  EXPECT_EQ(options.AdaptiveStep, -1);
  EXPECT_EQ(dir.Read("COLLIS.LOG"), collisHeader);
  EXPECT_EQ(dir.Read("EJECTED.LOG"), ejectedHeader);

  // Switching off leaves the logs and the cut-off; on again starts afresh.
  dir.Write("COLLIS.LOG", collisHeader + "old record\n");
  dir.Write("EJECTED.LOG", ejectedHeader + "old record\n");
  options.AdaptiveStep = 0;
  be->Type("I\x1B");
  Run();
  EXPECT_EQ(options.CollisionTrapOn, 0);
  EXPECT_EQ(options.EjectionCutoff, kNoCut);
  EXPECT_EQ(options.AdaptiveStep, 0);
  EXPECT_NE(dir.Read("COLLIS.LOG").find("old record"), std::string::npos);
  be->Type("I");
  be->Type("2\r\x1B");
  Run();
  EXPECT_EQ(options.CollisionTrapOn, -1);
  EXPECT_DOUBLE_EQ(options.EjectionCutoff, 2 * 149.5978707);
  EXPECT_EQ(dir.Read("COLLIS.LOG"), collisHeader);
  EXPECT_EQ(dir.Read("EJECTED.LOG"), ejectedHeader);
}

// A cut-off that is no distance (no number, negative, beyond the 64-bit
// reals or the largest taken) is asked again with a note, never taken as
// no cut or as its absolute value.
TEST_F(Panel, ACutoffThatIsNoDistanceIsAskedAgain) {
  const struct {
    const char* typed;
    const char* note;
  } refused[] = {{"nan", "Not a number"}, {"0x10", "Not a number"},
                 {"1e999", "0 to 1e6 AU only"}, {"-1", "0 to 1e6 AU only"},
                 {"2e6", "0 to 1e6 AU only"}};
  for (const auto& r : refused) {
    options.CollisionTrapOn = 0;
    // A value that no answer here would give, so a refused answer that was stored all the same
    // would be noticed.
    options.EjectionCutoff = 1;
    be->Type("I");
    be->Type(std::string(r.typed) + "\r");
    // The script ends after the refused answer, so the exception proves that the prompt is waiting
    // for another one.
    EXPECT_THROW(Run(), platform::InputScriptExhausted) << r.typed;
    EXPECT_EQ(options.EjectionCutoff, 1) << r.typed;
    EXPECT_NE(c->RowText(13).find(r.note), std::string::npos) << r.typed << "\n" << c->ScreenText();
    // Asked again: the next answer is taken.
    options.CollisionTrapOn = 0;
    be->Type("I");
    be->Type(std::string(r.typed) + "\r3\r\x1B");
    Run();
    EXPECT_DOUBLE_EQ(options.EjectionCutoff, 3 * 149.5978707) << r.typed;
  }
}

TEST_F(Panel, ClicksActAsKeysAndRightClicksShowHelpOnly) {
  // One help record for each of the panel's 15 lines. With another size the texts compared below
  // could belong to other lines.
  ASSERT_EQ(std::filesystem::file_size(std::string(SUITE_HOME) + "/HLP/HELP5.HLP"),
            15u * kHelpRecordLength);
  // Click takes the column first and then the row, the reverse of CellAt.
  be->Click(10, 16);                              // G
  // The line covers columns 2 to 28, so 29 is the first one outside. If it counted, the order
  // would go on from -1 to 1.
  be->Click(29, 16);                              // beyond the line's 27 columns
  be->Click(10, 12, platform::mouse::kRight);     // help of C
  be->Click(10, 24, platform::mouse::kRight);     // help of Esc, not Esc
  be->Click(3, 24);                               // Esc
  Run();
  EXPECT_EQ(options.IntegOrder, -1);
  EXPECT_EQ(options.MinorBodyPerturb, 0);
  ASSERT_EQ(boxes.size(), 2u);
  // Only the first line of the help text is compared, up to its line break.
  EXPECT_EQ(boxes[0].substr(0, boxes[0].find('\n')), "Help message|Perturbations by minor bodies.");
  EXPECT_EQ(boxes[1].substr(0, boxes[1].find('\n')), "Help message|Accept.");
}

TEST(StartMenuExtraOptions, XOpensThePanelAndTheMoonValueIsKept) {
  HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 81, 27);
  OptionFlags options;
  BodyTable bodies;
  std::array<std::string, 6> lines{};
  StartMenuState menu{*c, options, bodies, lines, 27, 81, std::string(SUITE_HOME) + "/HLP/"};
  int32_t choice = 0, library = 0;
  double moon = 7;
  // x opens the panel, A24 and Return set the Moon value, E switches point masses on, the second x
  // closes the panel and 3 is the menu's own choice.
  be->Type("xA24\rEx3");
  StartupMenu(menu, choice, library, moon);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(moon, 24);
  EXPECT_EQ(options.PointMassOnly, -1);
  EXPECT_NE(c->ScreenText().find("Select Option"), std::string::npos);  // drawn again
}

TEST(OptionMenuExtraOptions, ShowsTheModelsMoonValueAndMapsTheOrder) {
  HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  auto m = std::make_unique<MainProgram>(*c);
  SetConstantTables(m->Constants);
  m->Values.TextWidth = 108;
  m->Values.TextRows = 36;
  m->Bodies.Resize(20);
  m->Bodies.ArrayBoundCopy = 20;
  m->Bodies.LastMajorBody = 10;
  m->LastBody = 10;
  m->Options.MoonTidalAccel = 0.2;
  // The model holds the acceleration scaled down by this factor, and the panel has to turn it back
  // into 25.83 for display.
  m->Model.MoonTidalTerm = 25.83L / 5.02967e15L;
  OptionMenuDialogs d;
  // The menu reaches the panel through this callback, so it must be set before "!" is typed.
  d.IntegrationOptions = IntegrationOptionsDialog;
  // The Moon value is locked here: A opens no prompt, so the Esc closes the panel instead of
  // answering one.
  be->Type("!GA\x1B");
  TextToggles(*m, d);
  EXPECT_EQ(m->Options.IntegOrder, -1);
  int32_t stages = 0;
  // The expected stage count comes from the same mapping, so the check is that the run's order
  // follows the option changed in the panel.
  StagesForOrder(-1, stages);
  EXPECT_EQ(m->Run.ExtrapolationOrder, stages);
  // Line A on row 21 at the menu's column minus 5, the model's value.
  EXPECT_EQ(c->RowText(21).substr(78, 28), " A. Moon Tid. Accel: 25.83 \"");
  // The option's own value differs from the model's on purpose: the panel shows 25.83 and leaves
  // this 0.2 as it was.
  EXPECT_EQ(m->Options.MoonTidalAccel, 0.2);
}

}  // namespace
