#include "groundmap/ground_track_main.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "common/blank_text.h"
#include "common/replace_file.h"
#include "groundmap/draw_path_block.h"
#include "groundmap/occ_chooser.h"
#include "groundmap/path_config.h"
#include "groundmap/path_points.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"
#include "platform/system_services.h"
#include "services/home_folder.h"

GroundTrackFolders FindGroundTrackFolders() {
  GroundTrackFolders f;
  f.Base = "./";
  std::string cwd = platform::CurrentFolder();
  while (cwd.size() > 1 && cwd.back() == '/') cwd.pop_back();
  const std::string tail = UpperCase(cwd.size() >= 8 ? cwd.substr(cwd.size() - 8) : cwd);
  if (tail == "USERDATA") {
    f.Base = "../";
  } else {
    FindHomeFolder(f.Base);
    if (FileExists("USERDATA") && platform::ChangeFolder(platform::ResolveSuitePath("USERDATA"))) f.Base = "../";
  }
  f.ImgFolder = f.Base + "IMG/";
  f.CfgFolder = f.Base + "CFG/";
  return f;
}

namespace {

// Shows the notes that are not empty, one paragraph each, white on red on
// the program's own console of 80 x 25 (the last lines kept off when they
// would not fit), and waits for a key; does nothing when all are empty.
void ShowNotes(platform::Console& con, const std::vector<std::string>& notes, const std::string& prompt) {
  if (std::all_of(notes.begin(), notes.end(), [](const std::string& n) { return n.empty(); })) return;
  con.SetSize(80, 25);
  con.Color(15, 4);
  con.Cls();
  int row = 2;
  for (const std::string& note : notes) {
    if (note.empty()) continue;
    for (const std::string& line : WrapAtBlanks(note, 78))
      if (row <= 22) con.PrintAt(row++, 1, " " + line);
    ++row;
  }
  con.PrintAt(std::min(row, 24), 1, prompt);
  con.FlushInput();
  con.WaitKey();
  con.Color(15, 1);
  con.Cls();
}

}  // namespace

int GroundTrackMain() {
  platform::Console& con = *platform::CurrentConsole();
  try {
    con.Cls();
    int32_t status = 0;
    platform::InitConsoleTools(0, 0, 0, 3, &status, 0);
    const GroundTrackFolders folders = FindGroundTrackFolders();
    // A picture half saved when the program was stopped is dropped.
    RemoveStaleTemporaries("");
    PathDrawContext ctx;
    ctx.ImgFolder = folders.ImgFolder;
    ctx.BigMapPresent = BigMapPresent(folders.ImgFolder + "WMAPBIG.RLE");
    ChooserState chooser;
    for (;;) {
      con.EnableMouse(platform::mouse::kPress);
      con.SetSize(81, 25);
      int32_t row = 10, column = 10, defaults = -1, exit_flag = 0;
      std::string name;
      ChooseOccFile(chooser, row, column, name, defaults, exit_flag);
      if (exit_flag != 0) {
        con.Color(7, 0);
        con.Cls();
        con.SetSize(80, 25);
        platform::Pause(100);
        con.Cls();
        con.ShowCursor(true);
        return ctx.PicturesNotSaved > 0 ? 1 : 0;
      }
      const std::string cfg_path = folders.CfgFolder + "QUILMAR4.CFG";
      if (defaults == 0) platform::EditFile(platform::ResolveSuitePath(cfg_path));
      // What the settings and the site list hold that cannot be used is
      // said before the drawing, which goes on without it.
      std::string config_fault, sites_fault;
      ctx.Config = ReadPathConfig(cfg_path, &config_fault);
      ctx.Sites.clear();
      if (ctx.Config.ShowSites != 0) ctx.Sites = ReadSiteList(folders.CfgFolder + "SITES.CRD", &sites_fault);
      ShowNotes(con, {config_fault, sites_fault}, " Press a key to draw ");
      con.Cls();
      if (name.find('.') == std::string::npos) name += ".OCC";
      con.ShowCursor(false);
      // A large file takes seconds to read: the list does not stay as if
      // nothing had happened.
      con.PrintAt(1, 1, " Reading " + UpperCase(name) + " ");
      con.Refresh();
      const PathFileOutcome read =
          ReadPathFile(name, ctx.Config, [&ctx](const PathBlock& b) { return DrawPathBlock(b, ctx); });
      // A file that is no path file, holds no point or points that were not
      // drawn, is said so.
      const std::string file = UpperCase(name);
      ShowNotes(con,
                {read.Error.empty() ? "" : file + ", " + read.Error,
                 read.Error.empty() && read.Drawings == 0 ? file + " holds no path points: nothing to draw" : "",
                 read.Skipped.empty() ? "" : file + ", " + read.Skipped + "."},
                " Press a key to choose another file ");
    }
  } catch (const GroundTrackError& e) {
    platform::GfxWindow(1);
    // The console may have the drawing's size: the program's own, for the words.
    con.SetSize(80, 25);
    con.Color(7, 0);
    con.Cls();
    // What went wrong, in words: which file, and where it was looked for.
    con.PrintLine();
    for (const std::string& line : WrapAtBlanks(e.what(), 78)) con.PrintLine(" " + line);
    con.PrintLine();
    con.Print(" Press a key to end ");
  } catch (const platform::InputScriptExhausted&) {
    throw;
  } catch (const std::exception&) {
    platform::GfxWindow(1);
    con.Color(7, 0);
    con.Cls();
    con.Print("Error 51");
  }
  con.FlushInput();
  con.WaitKey();
  return 1;
}
