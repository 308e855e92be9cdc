/*
 * Runs the dialog that takes one comet from the library and stores it as a one-body set. Each
 * answer is looked up and written; an unknown comet or a failed write brings the list back with a
 * note. Options, label and found change only after the file is written, so they agree with its
 * content.
 */
#include "core/extract_comet.h"

#include <algorithm>
#include <vector>

#include "core/comet_library.h"
#include "core/file_dialogs.h"
#include "platform/console.h"
#include "services/path_lookup.h"
#include "services/safe_write.h"

void ExtractComet(CometLibraryContext& ctx, int32_t& found) {
  platform::Console& c = ctx.Con;
  found = 0;
  std::vector<CometRecord> records;
  const bool opened = ReadCometLibrary(ResolvePath(ctx.Folders.BinFolder + "COMETS.BIN"), records);
  // "COMET.TMP" is replaced only once the dialog is over (empty when no comet
  // was taken): a program stopped meanwhile leaves the file it had, whole.
  auto noComet = [] { WriteFileSafely("COMET.TMP", ""); };
  c.Color(14, 1);
  c.Cls();
  if (!opened || records.empty()) {
    noComet();
    c.PrintAt(9, 13, "Comet library COMETS.BIN not found");
    c.PrintAt(11, 13, "Press a key to continue");
    // Keys already waiting are dropped, so that the message stays until a new key is pressed.
    c.FlushInput();
    c.WaitKey();
    return;
  }
  // SelectComet draws its screen afresh, so the reason for a refusal is handed to the next round.
  std::string note;
  for (;;) {
    const std::string entry = SelectComet(c, 9, 13, records, ctx.TextRows, ctx.Width, note);
    if (entry.empty() || entry == "0") {
      noComet();
      return;
    }
    const int32_t k = FindComet(records, entry);
    if (k < 0) {
      note = "Comet " + entry + " not in Library";
      continue;
    }
    const CometRecord& rec = records[static_cast<size_t>(k)];
    if (std::string why; !WriteFileSafely("COMET.TMP", CometFileText(rec), &why)) {
      note = "COMET.TMP cannot be written (" + why + ")";
      continue;
    }
    ctx.Options.NonGravModel = -1;
    std::string label = rec.Name.substr(0, 11);
    // A name such as "P/Halley" gives the label "P_Halley".
    std::replace(label.begin(), label.end(), '/', '_');
    ctx.CometLabel = label;
    found = -1;
    return;
  }
}
