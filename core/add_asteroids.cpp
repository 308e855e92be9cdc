#include "core/add_asteroids.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "core/asteroid_filter.h"
#include "engine/random_numbers.h"
#include "platform/console.h"
#include "platform/system_services.h"
#include "services/failed_write.h"
#include "services/file_text.h"
#include "services/path_lookup.h"
#include "services/safe_write.h"

namespace {

// The planetary sets' own asteroids after their major bodies, in the order
// of the shipped files: set 1 (list A: Juno and the 31 next largest) and
// set 6 (list B: Juno and the rest of the big sixteen).
constexpr int32_t kListA[] = {3,  10,  704, 52,  511, 31,  15, 451, 87,  16, 65,
                              88, 7,   324, 48,  375, 107, 9,  29,  121, 117, 106,
                              41, 94,  6,   13,  45,  19,  334, 39,  24,  154};
constexpr int32_t kListB[] = {3, 7, 10, 15, 16, 31, 52, 65, 87, 88, 107, 511, 704};

// Whether a planetary set carries Ceres, Pallas and Vesta (among its major
// bodies): sets 1, 2, 4, 6 and 7.
bool CarriesFirstAsteroids(int32_t model) {
  return model == 1 || model == 2 || model == 4 || model == 6 || model == 7;
}

constexpr int32_t kPluto = 134340;

std::string Padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string WithoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// The text cut to width characters, "..." marking a cut.
std::string FitText(const std::string& text, int32_t width) {
  const size_t w = static_cast<size_t>(std::max(width, 4));
  return text.size() <= w ? text : text.substr(0, w - 3) + "...";
}

int32_t IntegerValue(const std::string& text) {
  return RoundToInt32(NumberValue(text));
}

// The number after an option such as "/C" in u, or def when none follows.
int32_t OptionNumber(const std::string& u, size_t at, int32_t def) {
  const std::string rest = TrimBlanks(u.substr(at + 2));
  if (rest.empty() || !(std::isdigit(static_cast<unsigned char>(rest[0])) || rest[0] == '-' ||
                        rest[0] == '+' || rest[0] == '.'))
    return def;
  return IntegerValue(rest);
}

// The state of one call.
struct Session {
  Session(AsteroidLibraryContext& context, int32_t libraryChoice) : ctx(context), choice(libraryChoice) {}
  AsteroidLibraryContext& ctx;
  int32_t choice;
  AsteroidLibraryFile library;
  std::ifstream differences;
  std::ifstream factorFile, normalFile;  // covariance files, open while clones are made
  std::vector<double> nonGrav;           // the NeoDyS library's A2 values
  int32_t gStart = 0;
  int32_t room = 0;                      // bodies the call may add in all
  bool plutoRefused = false;
  int32_t model = 0;                     // the planetary model
  int32_t written = 0;                   // bodies written by this call
  AsteroidFilter filter;
  bool filterOn = false;
  // The texts of "AST.TMP", "FOUNDAST.LST" and "CLONEDEV.DAT", written when
  // the dialog ends: a program stopped meanwhile leaves the files it had.
  std::ostringstream ast, found, clonedev;
  std::string message;                   // shown above the next prompt
  // What the current entry did: the bodies it added and why others were not.
  std::vector<std::string> added;        // "433 Eros", or a clone's name
  int32_t notFound = 0, takenBefore = 0, inModel = 0, filteredOut = 0;
  std::vector<int32_t> notFoundLines;    // of a list file: the lines of no asteroid
  std::string refusedName;               // "433 Eros" of the last refusal
};

AsteroidDifference ReadDifference(Session& s, int32_t n) {
  AsteroidDifference d;
  unsigned char bytes[kDifferenceRecordBytes];
  s.differences.clear();
  s.differences.seekg(static_cast<std::streamoff>(kDifferenceRecordBytes * static_cast<size_t>(n - 1)));
  if (s.differences.read(reinterpret_cast<char*>(bytes), sizeof bytes)) d = DecodeDifference(bytes);
  return d;
}

// Writes the bodies of asteroid n; false when they were refused with a
// message (no covariance for clones, no room left).
bool TakeAsteroid(Session& s, int32_t n, const AsteroidEntry& entry) {
  AsteroidLibraryContext& ctx = s.ctx;
  AsteroidRecord r;
  s.library.Read(n, r);
  const AsteroidValues values = ValuesOfRecord(r);
  const double mass = AsteroidMass(n, r.SizeWord);
  const bool clones = entry.Clones > 0;
  int32_t bodies = 1;
  AsteroidDifference diff;
  if (clones || s.choice != kAverageLibrary) diff = ReadDifference(s, n);
  if (s.choice == kTwinLibrary) bodies = 2;
  if (clones) bodies = entry.Clones;
  // In 64 bits: a clone count typed as 1e12 is the largest 32-bit number.
  if (int64_t{s.ctx.List.Count()} + bodies > s.room) {
    s.message = "No room for the " + std::to_string(bodies) + " bodies of asteroid " + r.Name;
    return false;
  }
  const std::string a2Text = FormatUsing("#######.# ", values.A2);
  const std::string a3Text = FormatUsing("#######.# ", values.A3);
  const int32_t params = s.choice == kNeoDysLibrary && n > s.gStart ? 7 : 6;
  std::string name = r.Name;
  CovarianceTable L{}, A{};
  if (clones) {
    if (!ReadCovarianceMatrices(params, s.gStart, n, s.factorFile, s.normalFile, L, A)) {
      s.message = TrimBlanks(r.Name) + " has no covariance: no clones, nothing added; " +
                  std::to_string(n) + " alone adds it";
      return false;
    }
    s.clonedev << Padded(r.Name, kAsteroidNameLength) << "\n";
    // A provisional designation as name: its year is dropped.
    if (NumberValue(name) != 0) name = name.size() > 4 ? name.substr(4) : "";
  }
  std::array<double, 8> dev{};
  for (int32_t c = 1; c <= bodies; ++c) {
    int32_t code = 9900;
    std::string outName = name;
    if (clones && c > 1) {
      std::array<double, 8> g{};
      for (int32_t k = 1; k <= params; ++k) {
        double one = 1;
        g[static_cast<size_t>(k)] = GaussianRandom(ctx.Random, one);
      }
      for (int32_t k = 1; k <= params; ++k) {
        double sum = 0;
        for (int32_t j = 1; j <= k; ++j) sum += L[static_cast<size_t>(k)][static_cast<size_t>(j)] * g[static_cast<size_t>(j)];
        dev[static_cast<size_t>(k)] = sum;
      }
      code = ColorRampCode(params, QuadraticForm(params, A, dev));
      outName = CloneName(name, c, entry.KeepNames);
    }
    int32_t f = 0;
    switch (s.choice) {
      case kTwinLibrary:
        f = c == 1 ? -1 : 1;
        outName = TrimBlanks(name).substr(0, kAsteroidNameLength - 1) + (c == 1 ? "B" : "M");
        break;
      case kAstorbLibrary: f = -1; break;
      case kAstDysLibrary: f = 1; break;
      default: break;
    }
    const AsteroidBodyElements el = BodyElementsOf(r, diff, f, dev);
    if (clones) {
      for (const double x : {dev[2], dev[3], dev[5], dev[4], dev[1], dev[6], 1e-10 * dev[7]})
        s.clonedev << FormatUsing("##.####^^^^ ", x);
    }
    double a2 = values.A2;
    if (s.choice == kNeoDysLibrary) {
      a2 = 0;
      if (n > s.gStart && n - s.gStart <= static_cast<int32_t>(s.nonGrav.size()))
        a2 = s.nonGrav[static_cast<size_t>(n - s.gStart - 1)] + 1e-10 * dev[7];
    }
    const int32_t color = entry.ColorCode >= 0 ? entry.ColorCode : code;
    const std::array<double, kFilterCount> quantities{
        values.H, values.DiameterKm, el.a, el.e, el.a * (1 - el.e), el.a * (1 + el.e), el.i, el.w, el.Node};
    if (!s.filterOn || s.filter.Passes(quantities)) {
      ctx.List.Taken.push_back(n);
      ++s.written;
      std::string body = FormatUsing("##.######### ", mass) + FormatUsing("#.######## ", values.DiameterKm * 1e-6 / 2) +
                         FormatUsing("###.# ", values.H) + "0  " + Padded(outName, kAsteroidNameLength);
      if (clones) body += "   " + GeneralNumber(color);
      s.ast << body << "\n";
      s.ast << GeneralNumber(el.e) << " " << GeneralNumber(el.i) << " " << GeneralNumber(el.w) << "\n";
      // A mean anomaly of exactly 0 would be taken as "derive M from T": T is
      // then the epoch itself.
      const std::string t = el.M == 0 ? GeneralNumber(s.library.EpochJd()) : std::string(" 0");
      s.ast << GeneralNumber(el.Node) << " " << GeneralNumber(el.a) << " " << GeneralNumber(el.M) << "  0 " << t
            << "\n";
      if (s.choice == kNeoDysLibrary)
        s.ast << "0  " << FormatUsing("##.###^^^^ ", a2) << " 0 " << GeneralNumber(ctx.Model.NonGravAlpha) << "\n";
      else
        s.ast << "0 " << a2Text << a3Text << " " << GeneralNumber(n) << "\n";
      s.found << FormatUsing("###### ", n) << Padded(outName, kAsteroidNameLength) << "\n";
      s.added.push_back(clones || s.choice == kTwinLibrary
                            ? TrimBlanks(outName)
                            : std::to_string(n) + " " + TrimBlanks(outName));
    } else {
      ++s.filteredOut;
    }
    if (clones) s.clonedev << GeneralNumber(color) << "\n";
  }
  return true;
}

// Searches and takes the asteroid of number n (n > 0) or of the name key,
// counting in s what was not found or refused.
void SearchAndTake(Session& s, int32_t n, const std::string& key, const AsteroidEntry& entry) {
  if (n <= 0) n = FindAsteroidByName(s.library, key);
  if (n <= 0 || s.library.Name(n).empty()) {
    ++s.notFound;
    return;
  }
  s.ctx.Options.NonGravModel = 0;
  // Refused: taken before in this run, or a body of the planetary model.
  const AsteroidList& list = s.ctx.List;
  const bool before = list.Took(n);
  const bool model =
      list.InPreloaded(n) ||
      ((n == 1 || n == 2 || n == 4) && CarriesFirstAsteroids(s.model) && s.choice != kNeoDysLibrary) ||
      (n == kPluto && s.plutoRefused);
  if (before || model) {
    ++(before ? s.takenBefore : s.inModel);
    s.refusedName = std::to_string(n) + " " + TrimBlanks(s.library.Name(n));
    return;
  }
  TakeAsteroid(s, n, entry);
}

// " (line 5)", " (lines 2, 5, 9 and 4 more)": the lines of a list file
// named in a word; "" for none.
std::string LinesText(const std::vector<int32_t>& lines) {
  if (lines.empty()) return "";
  constexpr size_t kNamed = 3;
  std::string text = lines.size() == 1 ? " (line " : " (lines ";
  for (size_t k = 0; k < lines.size() && k < kNamed; ++k)
    text += (k > 0 ? ", " : "") + std::to_string(lines[k]);
  if (lines.size() > kNamed) text += " and " + std::to_string(lines.size() - kNamed) + " more";
  return text + ")";
}

// The word above the next prompt on what an entry added, or why it added
// nothing.
std::string EntryOutcome(const Session& s, const AsteroidEntry& entry, const std::string& typed) {
  if (!s.message.empty()) return s.message;
  const int32_t count = static_cast<int32_t>(s.added.size());
  if (entry.Kind == AsteroidEntry::kRange && entry.Last < entry.First) {
    const std::string after = TrimBlanks(entry.Key.substr(entry.Key.find('-') + 1));
    if (after.empty() || !std::isdigit(static_cast<unsigned char>(after[0])))
      return "Range " + typed + " has no last number: type it as 100-110";
    if (entry.First > s.library.Count())
      return "Range " + typed + " starts beyond the library's " +
             std::to_string(s.library.Count()) + " asteroids";
    return "Range " + typed + " runs backward: type the lower number first, as 100-110";
  }
  if ((entry.Kind == AsteroidEntry::kNumber || entry.Kind == AsteroidEntry::kName) && count == 0) {
    if (s.notFound > 0) return "Asteroid " + typed + " not in Library";
    if (s.takenBefore > 0) return "Asteroid " + s.refusedName + " was added before: not again";
    if (s.inModel > 0) return "Asteroid " + s.refusedName + " is a body of the planetary model";
  }
  std::string text;
  if (count == 0)
    text = "Nothing added";
  else if (count <= 3) {
    text = "Added ";
    for (int32_t k = 0; k < count; ++k)
      text += (k > 0 ? ", " : "") + s.added[static_cast<size_t>(k)];
  } else {
    text =
        "Added " + std::to_string(count) + " bodies, " + s.added.front() + " to " + s.added.back();
  }
  // Why the others of a range, a list or a cloud were left out.
  std::vector<std::string> why;
  if (s.takenBefore > 0) why.push_back(std::to_string(s.takenBefore) + " added before");
  if (s.inModel > 0) why.push_back(std::to_string(s.inModel) + " of the model");
  if (s.filteredOut > 0) why.push_back(std::to_string(s.filteredOut) + " filtered out");
  if (s.notFound > 0)
    why.push_back(std::to_string(s.notFound) + " not in Library" + LinesText(s.notFoundLines));
  for (size_t k = 0; k < why.size(); ++k) text += (k == 0 ? "; " : ", ") + why[k];
  return text;
}

bool OpenCovarianceFiles(Session& s) {
  const std::string& bin = s.ctx.Folders.BinFolder;
  const bool neo = s.choice == kNeoDysLibrary;
  s.factorFile = std::ifstream(ResolvePath(bin + (neo ? "NEOCHOL.BIN" : "CHOLESKY.BIN")), std::ios::binary);
  s.normalFile = std::ifstream(ResolvePath(bin + (neo ? "NEOALPHA.BIN" : "ALPHA.BIN")), std::ios::binary);
  return s.factorFile && s.normalFile;
}

void EditAndReadFilter(Session& s) {
  AsteroidLibraryContext& ctx = s.ctx;
  platform::Console& c = ctx.Con;
  const std::string path = ctx.Folders.CfgFolder + "FILTER.AST";
  const int width = c.Columns();
  c.SetSize(80, 25);
  c.Cls();
  if (ctx.EditFilter)
    ctx.EditFilter(ResolvePath(path));
  else
    platform::EditFile(ResolvePath(path));
  c.SetSize(width, ctx.TextRows);
  c.Cls();
  s.filter = ReadAsteroidFilter(path);
}

}  // namespace

bool AsteroidList::Took(int32_t number) const {
  return std::find(Taken.begin(), Taken.end(), number) != Taken.end();
}

bool AsteroidList::InPreloaded(int32_t number) const {
  return std::find(Preloaded.begin(), Preloaded.end(), number) != Preloaded.end();
}

void StartAsteroidList(AsteroidList& list, bool keep, int32_t choice, int32_t model) {
  list.Preloaded.clear();
  if (!keep) list.Taken.clear();
  if (choice == kNeoDysLibrary) return;
  if (model == 1) list.Preloaded.assign(std::begin(kListA), std::end(kListA));
  if (model == 6) list.Preloaded.assign(std::begin(kListB), std::end(kListB));
}

AsteroidEntry ParseAsteroidEntry(const std::string& text, int32_t recordCount, int32_t choice) {
  AsteroidEntry e;
  const std::string trimmed = TrimBlanks(text);
  if (trimmed.empty() || trimmed == "0") return e;
  int32_t n = IntegerValue(trimmed);
  std::string u = UpperCase(trimmed);
  // Options: clones (/C n, or /K n keeping the names) and the colour (/L n).
  const size_t cAt = u.find("/C"), kAt = u.find("/K"), lAt = u.find("/L");
  if (kAt != std::string::npos) {
    e.Clones = std::max(3, OptionNumber(u, kAt, 3));
    e.KeepNames = true;
  } else if (cAt != std::string::npos) {
    e.Clones = std::max(3, OptionNumber(u, cAt, 3));
  }
  if (lAt != std::string::npos) {
    e.ColorCode = OptionNumber(u, lAt, 0);
    if (e.ColorCode <= 0) e.ColorCode = 808080;
  }
  const size_t cut = std::min({cAt, kAt, lAt});
  if (cut != std::string::npos) u = TrimBlanks(u.substr(0, cut));
  if (choice == kTwinLibrary || n > recordCount) e.Clones = 0;
  if (e.Clones == 0) e.KeepNames = false;

  if (u.find(".LST") != std::string::npos) {
    e.Kind = AsteroidEntry::kListFile;
    e.Key = TrimBlanks(trimmed.substr(0, cut == std::string::npos ? trimmed.size() : cut));
    return e;
  }
  const size_t dash = u.find('-');
  if (dash != std::string::npos && n > 0) {
    e.Kind = AsteroidEntry::kRange;
    e.First = n;
    e.Last = std::min(IntegerValue(u.substr(dash + 1)), recordCount);
    e.Filter = u.size() >= 2 && u.compare(u.size() - 2, 2, "/F") == 0;
    e.Key = u;
    return e;
  }
  if ((u.size() > 5 && u != std::to_string(n)) || n > recordCount || n <= 0) n = 0;
  e.Kind = n > 0 ? AsteroidEntry::kNumber : AsteroidEntry::kName;
  e.First = e.Last = n;
  e.Key = u;
  return e;
}

std::string AsteroidNameKey(const std::string& text) {
  return WithoutBlanks(UpperCase(TrimBlanks(text)).substr(0, kAsteroidNameLength));
}

int32_t FindAsteroidByName(const AsteroidLibraryFile& library, const std::string& key) {
  if (key.empty()) return 0;
  for (int pass = 1; pass <= 2; ++pass) {
    for (int32_t n = 1; n <= library.Count(); ++n) {
      const std::string name = library.Name(n);
      if (name.empty()) continue;
      const std::string k = WithoutBlanks(UpperCase(name));
      if (pass == 1 ? k == key : k.find(key) != std::string::npos) return n;
    }
  }
  return 0;
}

std::string CloneName(const std::string& name, int32_t c, bool keepNames) {
  const std::string t = TrimBlanks(name);
  const std::string head = TrimBlanks(t.substr(0, 3));
  const std::string tail = t.size() > 3 ? TrimBlanks(t.substr(3, 3)) : "";
  return head + (keepNames ? "" : std::to_string(c)) + tail;
}

AsteroidBodyElements BodyElementsOf(const AsteroidRecord& r, const AsteroidDifference& d, int32_t f,
                                    const std::array<double, 8>& dev) {
  const double fs = f * std::exp2(static_cast<double>(d.ScaleExponent));
  auto angle = [](double x) { return x < 0 ? x + 360 : x; };
  AsteroidBodyElements el;
  el.e = (r.E + fs * d.D[0]) / 2e9 + dev[2];
  el.i = angle((r.I + fs * d.D[1]) / 1e7 + dev[3]);
  el.w = angle((r.Peri + fs * d.D[2]) / 1e7 + dev[5]);
  el.Node = angle((r.Node + fs * d.D[3]) / 1e7 + dev[4]);
  el.a = r.AInt + (r.AFrac + fs * d.D[4]) / 2e9 + dev[1];
  el.M = angle((r.M + fs * d.D[5]) / 1e7 + dev[6]);
  return el;
}

void AddAsteroids(AsteroidLibraryContext& ctx, int32_t& found, int32_t& cloneCount, int32_t choice,
                  int32_t model) {
  platform::Console& c = ctx.Con;
  BodyTable& b = ctx.Bodies;
  Session s(ctx, choice);
  s.model = model;
  cloneCount = 0;
  found = 0;
  // Centred on the columns the user sees (the console may be wider than
  // the terminal), so that the prompt opens in view.
  const int32_t M = std::max(0, (c.ViewColumns() - 81) / 2);
  s.room = b.Capacity - b.LastMajorBody - 2;
  s.clonedev << "     e           i           w          Nod          a           M           A2\n";
  s.plutoRefused = b.FullNBody == 0;
  for (int32_t i = 1; i <= b.LastMajorBody && i < static_cast<int32_t>(b.BodyName.size()); ++i)
    if (UpperCase(TrimBlanks(b.BodyName[static_cast<size_t>(i)])) == "PLUTO") s.plutoRefused = true;
  StartAsteroidList(ctx.List, ctx.Options.KeepAsteroidList != 0, choice, model);

  const std::string libraryName = choice == kNeoDysLibrary ? "NEODYS.BIN" : "ASTEREL2.BIN";
  c.Color(14, 1);
  c.Cls();
  std::string refused;
  if (!s.library.Open(ResolvePath(ctx.Folders.BinFolder + libraryName), &refused)) {
    WriteFileOrTell("CLONEDEV.DAT", s.clonedev.str(), "CLONEDEV.DAT");
    c.PrintAt(9, M + 5, refused.empty() ? "Asteroid library " + libraryName + " not found" : refused);
    c.PrintAt(11, M + 5, "Press a key to continue");
    c.FlushInput();
    c.WaitKey();
    return;
  }
  s.differences.open(ResolvePath(ctx.Folders.BinFolder + "MIBODIF2.BIN"), std::ios::binary);
  if (choice == kNeoDysLibrary) {
    FileTextReader in;
    in.Open(ResolvePath(ctx.Folders.AscFolder + "NONGPAR.DAT"));
    for (int32_t k = 0; k < s.library.G(); ++k) s.nonGrav.push_back(static_cast<double>(in.ReadNumber()));
    s.gStart = s.library.Count() - s.library.G();
  }
  const double epoch = s.library.EpochJd();
  s.ast << GeneralNumber(-epoch) << "\n";
  ctx.Run.LibraryEpoch = std::fabs(epoch) - 2451545;
  const int32_t count = s.library.Count();

  for (;;) {
    c.Color(14, 1);
    for (int r = 9; r <= 11; ++r) c.PrintAt(r, 1, std::string(static_cast<size_t>(c.Columns()), ' '));
    if (ctx.List.Count() >= s.room) break;
    c.Locate(9, M + 5);
    if (!s.message.empty()) {
      // Two rows at most, within the columns in view: the prompt below
      // stays whole.
      const int32_t width = c.ViewColumns() - M - 5;
      const std::vector<std::string> rows =
          WrapAtBlanks(s.message, static_cast<size_t>(std::max(width, 4)));
      for (size_t k = 0; k < rows.size() && k < 2; ++k)
        c.PrintAt(9 + static_cast<int>(k), M + 5,
                  k == 1 && rows.size() > 2 ? FitText(rows[1] + " " + rows[2], width) : rows[k]);
      c.Locate(9 + static_cast<int>(std::min<size_t>(rows.size(), 2)), 1);
    }
    s.message.clear();
    c.Locate(c.CursorRow(), M + 3);
    c.Print("Enter Asteroid Name, Number, Range or .LST FileName (0 to end): ");
    c.ShowCursor(true);
    const std::string typed = c.LineInput(60);
    c.ShowCursor(false);
    const AsteroidEntry entry = ParseAsteroidEntry(typed, count, choice);
    if (entry.Kind == AsteroidEntry::kEnd) break;
    s.added.clear();
    s.notFound = s.takenBefore = s.inModel = s.filteredOut = 0;
    s.notFoundLines.clear();
    if (entry.Clones > 0) {
      cloneCount = entry.Clones;
      if (!OpenCovarianceFiles(s)) {
        s.message = "No covariance files: clones cannot be made, nothing added";
        continue;
      }
    }
    // A range that runs backward (or ends before it starts) takes nothing:
    // it is said at once, with no filter to edit first.
    s.filterOn = entry.Kind == AsteroidEntry::kRange && entry.Filter && entry.Last >= entry.First;
    if (s.filterOn) EditAndReadFilter(s);
    c.Color(14, 1);
    c.PrintAt(c.CursorRow(), M + 32, " Searching ... ");
    c.Refresh();

    switch (entry.Kind) {
      case AsteroidEntry::kNumber:
      case AsteroidEntry::kName:
        SearchAndTake(s, entry.First, AsteroidNameKey(entry.Key), entry);
        break;
      case AsteroidEntry::kRange:
        for (int32_t n = entry.First; n <= entry.Last && ctx.List.Count() < s.room && s.message.empty(); ++n)
          SearchAndTake(s, n, "", entry);
        break;
      case AsteroidEntry::kListFile: {
        FileTextReader list;
        std::string refused;
        if (!list.Open(ResolvePath(entry.Key), kListFile, &refused)) {
          s.message = refused.empty() ? "List file " + entry.Key + " not found" : refused;
          break;
        }
        for (int32_t lineNo = 1; !list.AtEnd() && ctx.List.Count() < s.room && s.message.empty();
             ++lineNo) {
          std::string line = UpperCase(TrimBlanks(list.ReadLine()));
          const int32_t n = IntegerValue(line);
          if (line.rfind("0 ", 0) == 0) line = TrimBlanks(line.substr(2));
          if (line.empty()) continue;
          // A line that gives no asteroid of the library is told with its
          // number.
          const int32_t notFound = s.notFound;
          if (n > count)
            ++s.notFound;
          else
            SearchAndTake(s, n > 0 ? n : 0, AsteroidNameKey(line), entry);
          if (s.notFound > notFound) s.notFoundLines.push_back(lineNo);
        }
        break;
      }
      case AsteroidEntry::kEnd:
        break;
    }
    s.message = EntryOutcome(s, entry, TrimBlanks(typed));
    s.factorFile.close();
    s.normalFile.close();
    s.filterOn = false;
  }
  c.Color(14, 1);
  for (int r = 9; r <= 11; ++r) c.PrintAt(r, 1, std::string(static_cast<size_t>(c.Columns()), ' '));
  // Without its element set no body found is added: the user is told so,
  // and the lists of what was taken keep what they held.
  std::string why;
  if (!WriteFileSafely("AST.TMP", s.ast.str(), &why)) {
    ReportFailedWrite("AST.TMP", why, "Asteroids not added",
                      s.written > 0 ? "None of the " + std::to_string(s.written) +
                                          " bodies found is added."
                                    : "");
    return;
  }
  WriteFileOrTell("CLONEDEV.DAT", s.clonedev.str(), "CLONEDEV.DAT");
  WriteFileOrTell("FOUNDAST.LST", s.found.str(), "FOUNDAST.LST");
  found = s.written > 0 ? -1 : 0;
}
