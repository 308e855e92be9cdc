/*
 * Asks which stars to load, filters the binary star library and unpacks the stars kept into
 * parallel tables indexed from 1. LoadStarLibrary leads: it finds the faintest magnitude, repeats
 * the prompt until the answer gives a usable range, fetches the sky window or the list of selected
 * stars if asked for, then fills the star and constellation tables. Magnitudes are handled in
 * fortieths, angles in units of 1/5e8 radian. The stars keep their file order, and a load marks
 * the brightness index as not built.
 */
#include "core/star_library.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "common/blank_text.h"
#include "common/file_contents.h"
#include "common/free_format.h"
#include "common/rounding.h"
#include "core/console_frame.h"
#include "core/input_dialogs.h"
#include "core/star_records.h"
#include "core/command_line_setup.h"
#include "platform/console.h"
#include "platform/system_services.h"
#include "services/path_lookup.h"

namespace {

constexpr int64_t kFullCircle = 3141592654;  // 2 pi x 5e8
constexpr int64_t kHalfCircle = 1570796327;  // pi x 5e8
constexpr size_t kSelectedCapacity = 1001;   // list numbers before the closing 0

// A whole number text: optional sign, digits with at most one point, at
// least one digit. Its value in v.
bool PlainNumber(const std::string& t, double& v) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(t[i]))) {
      digit = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // Refuses texts such as "." or "+", which pass the loop without a digit. An exponent form like
  // 1e3 has already failed there, and v is left untouched on failure.
  if (!digit) return false;
  v = NumericValueDouble(t);
  return true;
}

// Magnitude 6.5 becomes 260.
int32_t Code40(double magnitude) { return ToInt32(40 * magnitude); }

// The 16-character record k (from 1) of a text file's content, or blanks.
std::string TextRecord(const std::string& content, int32_t k) {
  // Record 3 starts at byte 32. For k = 0 the unsigned product wraps round, but the test of k
  // below returns blanks before it is used.
  const size_t at = static_cast<size_t>(k - 1) * kStarTextBytes;
  if (k < 1 || at + kStarTextBytes > content.size()) return std::string(kStarTextBytes, ' ');
  return content.substr(at, kStarTextBytes);
}

// The last three characters of a designation as a code, the first in the low byte.
int32_t DesignationCode(const std::string& d) {
  // "And" gives 65 + 256 x 110 + 65536 x 100 = 6581825; a text shorter than three characters gives
  // 0.
  if (d.size() < 3) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(d.data() + d.size() - 3);
  return p[0] + 256 * p[1] + 65536 * p[2];
}

// Swapping with a new vector also gives back the old capacity, which assign would keep, so a small
// load after a large one frees memory. Spans on the old storage become invalid.
template <class T>
void Fresh(std::vector<T>& v, size_t n) {
  std::vector<T>(n, T{}).swap(v);
}

}  // namespace

// Works on a local selection and writes sel only on success. "3-6 /f" is put in upper case and
// split at the slash: option /F sets Window, and the rest gives Low 120 and High 240. An empty
// answer succeeds with the defaults of StarSelection.
bool ParseStarAnswer(const std::string& answer, StarSelection& sel) {
  std::string t = UpperCase(TrimBlanks(answer));
  StarSelection s;
  const size_t slash = t.find('/');
  if (slash != std::string::npos) {
    const std::string option = TrimBlanks(t.substr(slash));
    if (option == "/F")
      s.Window = true;
    else if (option == "/N")
      s.FlaggedOnly = true;
    else if (option == "/S")
      s.SelectedOnly = true;
    else
      return false;
    t = TrimBlanks(t.substr(0, slash));
  }
  if (!t.empty()) {
    // The search starts at the second character so that a leading minus stays a sign: "-1-3"
    // splits into -1 and 3, codes -40 to 120.
    const size_t dash = t.find('-', 1);
    if (dash != std::string::npos) {
      double a = 0, b = 0;
      if (!PlainNumber(TrimBlanks(t.substr(0, dash)), a) || !PlainNumber(TrimBlanks(t.substr(dash + 1)), b))
        return false;
      s.Low = Code40(a);
      s.High = Code40(b);
      if (s.Low > s.High) std::swap(s.Low, s.High);
    } else {
      double v = 0;
      if (!PlainNumber(t, v)) return false;
      // A single number sets the upper limit alone.
      s.High = Code40(v);
    }
  }
  sel = s;
  return true;
}

// An upper limit of 0 stands for magnitude 7.0 (code 280). The cap cmax is applied last, so it
// wins even when it is below 4. Low is not adjusted: with cmax 260, "8-9" ends as Low 320 above
// High 260, which LoadStarLibrary answers by asking again.
void ClampStarLimits(StarSelection& sel, int32_t cmax) {
  if (sel.High == 0) sel.High = 280;
  sel.High = std::min(std::max(sel.High, 4), cmax);
}

int32_t LibraryMaximum(const std::string& libraryPath) {
  std::ifstream in(ResolvePath(libraryPath), std::ios::binary);
  int32_t cmax = 0;
  unsigned char rec[kStarRecordBytes];
  // Looks at the first 64 records alone, so the result is the library's limit when one of its
  // faintest stars is among them. A word whose low part is 291 gives 291 - 31 = 260, magnitude
  // 6.5; a file that cannot be read gives 0.
  for (int k = 0; k < 64 && in.read(reinterpret_cast<char*>(rec), kStarRecordBytes); ++k) {
    const StarRecordFields f = DecodeStarRecord(rec);
    cmax = std::max(cmax, (f.ClassMagWord % 512) - 31);
  }
  return cmax;
}

bool StarLibraryPresent(const std::string& libraryPath) {
  std::ifstream in(ResolvePath(libraryPath), std::ios::binary);
  unsigned char rec[kStarRecordBytes];
  // A zero declination field ends the star list, so a file that starts with one counts as absent,
  // like a file too short for one record.
  return in.read(reinterpret_cast<char*>(rec), kStarRecordBytes) &&
         DecodeStarRecord(rec).DecField != 0;
}

std::vector<std::string> NoStarsLines(bool libraryPresent) {
  if (libraryPresent) return {"No stars loaded:", "key 0 of the start", "menu loads them."};
  return {"No stars loaded:", "STARS3D.BIN is", "missing; the suite's", "scripts/setup.sh",
          "builds it."};
}

SkyWindow ReadSkyWindow(const std::string& path) {
  std::string content;
  ReadFileContents(ResolvePath(path), content);
  std::istringstream lines(content);
  std::string comment, raLine, decLine;
  std::getline(lines, comment);
  std::getline(lines, raLine);
  std::getline(lines, decLine);
  FreeFormatReader ra = FreeFormatReader::FromText(raLine), dec = FreeFormatReader::FromText(decLine);
  const double raCentre = ra.ReadDouble(), raHalf = ra.ReadDouble();
  const double decCentre = dec.ReadDouble(), decHalf = dec.ReadDouble();
  // k is half a circle in library units, equal to 12 hours or 180 degrees. Declinations are
  // counted from the south pole, hence the 90 added below: centre 0 with half-width 90 gives 0 to
  // 1570796327.
  const double k = kStarAngleScale * 3.14159265358979323846;
  SkyWindow w;
  // A centre outside 0..24 h is taken round the circle.
  w.RaCentre = ToInt64(raCentre * k / 12) % kFullCircle;
  // The remainder keeps the sign of the dividend: -1 h gives -130899694, which becomes 3010692960,
  // or 23 h.
  if (w.RaCentre < 0) w.RaCentre += kFullCircle;
  w.RaHalfWidth = ToInt64(raHalf * k / 12);
  w.DecLow = ToInt64((90 + decCentre - decHalf) * k / 180);
  w.DecHigh = ToInt64((90 + decCentre + decHalf) * k / 180);
  return w;
}

// The default values take in the whole sky, so a file left unedited filters nothing out.
void WriteDefaultSkyWindow(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "Sky window of the star library (answer /F): centre and half-width\n"
         "  0    12     RA centre, RA half-width (hours)\n"
         "  0    90     Dec centre, Dec half-width (degrees)\n";
}

bool InSkyWindow(const SkyWindow& w, int32_t raField, int32_t decField) {
  // Computed in 64 bits: RA + 2 pi x 5e8 does not fit in 32.
  const int64_t ra = raField < 0 ? static_cast<int64_t>(raField) + kFullCircle : raField;
  int64_t d = ra > w.RaCentre ? ra - w.RaCentre : w.RaCentre - ra;
  // Takes the shorter way round the circle: a centre at 23 h and a star at 1 h are 22 h apart by
  // subtraction, but 2 h across 0 h.
  if (d > kHalfCircle) d = kFullCircle - d;
  // The sign of the declination field is a flag; its absolute value is the angle from the south
  // pole.
  const int64_t dec = decField < 0 ? -static_cast<int64_t>(decField) : decField;
  return d <= w.RaHalfWidth && w.DecLow <= dec && dec <= w.DecHigh;
}

std::vector<int32_t> ReadSelectedStars(const std::string& path, bool& cut) {
  cut = false;
  std::vector<int32_t> list;
  FreeFormatReader in = FreeFormatReader::FromFile(ResolvePath(path));
  while (in.IsOpen() && !in.AtEnd()) {
    const int32_t k = in.ReadInt32();
    if (k == 0) break;
    // Tested after the closing 0, so a list of exactly 1001 numbers is not reported as cut. The
    // numbers kept are the first in file order, before sorting.
    if (list.size() == kSelectedCapacity) {
      cut = true;
      break;
    }
    list.push_back(k);
  }
  // ReadStarLibrary walks this list in step with the records, which needs ascending order.
  std::sort(list.begin(), list.end());
  return list;
}

void ReadStarLibrary(const StarLibraryFiles& files, const StarSelection& sel,
                     const SkyWindow& window, const std::vector<int32_t>& selected,
                     StarCatalog& cat) {
  std::string library, names, desigs;
  ReadFileContents(ResolvePath(files.Library), library);
  ReadFileContents(ResolvePath(files.Names), names);
  ReadFileContents(ResolvePath(files.Designations), desigs);
  const int32_t nameCount = static_cast<int32_t>(names.size() / kStarTextBytes);
  const int32_t desigCount = static_cast<int32_t>(desigs.size() / kStarTextBytes);

  // The tables hold every record the file has room for (no overrun whatever
  // the file's length), then shrink to the stars kept.
  const size_t records = library.size() / kStarRecordBytes;
  // Slot 0 and one slot past the last star come on top of the records. Files that yield no content
  // still leave tables of two entries.
  const size_t bound = records + 2;
  for (auto* v : {&cat.StarIntX, &cat.StarIntY, &cat.StarIntZ, &cat.StarRateX, &cat.StarRateY,
                  &cat.StarRateZ, &cat.StarDistCode, &cat.StarRecordNumber, &cat.StarInfoWord})
    Fresh(*v, bound);
  Fresh(cat.StarMagCode, bound);
  Fresh(cat.StarScaleCode, bound);
  cat.StarNames.assign(static_cast<size_t>(nameCount) + 2, std::string(kStarTextBytes, ' '));
  cat.StarDesigs.assign(static_cast<size_t>(desigCount) + 2, std::string(kStarTextBytes, ' '));
  Fresh(cat.StarDesigIndex, static_cast<size_t>(desigCount) + 2);
  cat.StarLoadTable.fill(0);
  cat.StarLoadTable[0] = 1;

  const auto* bytes = reinterpret_cast<const unsigned char*>(library.data());
  size_t next = 0;  // next unmatched entry of the selection list
  int32_t count = 0;
  for (size_t i = 0; i < records; ++i) {
    const StarRecordFields f = DecodeStarRecord(bytes + i * kStarRecordBytes);
    if (f.DecField == 0) break;
    // r is the record's place in the library file, which the selection list refers to; j below
    // counts the stars kept and indexes the tables.
    const int32_t r = static_cast<int32_t>(i + 1);
    const int32_t m = (f.ClassMagWord % 512) - 31;
    if (m > sel.High || m < sel.Low) continue;
    if (sel.Window && !InSkyWindow(window, f.RaField, f.DecField)) continue;
    if (sel.FlaggedOnly && f.DecField > 0) continue;
    if (sel.SelectedOnly) {
      while (next < selected.size() && selected[next] < r) ++next;
      // Entries below r were skipped above, among them duplicates and stars that the earlier
      // filters dropped, so one forward pass over the list is enough.
      if (next == selected.size() || selected[next] != r) continue;
      ++next;
    }
    const int32_t j = ++count;
    // Turns the angles into a vector of length 2e9, which fits in 32 bits and becomes a unit
    // vector when multiplied by 5e-10. As h is measured from the south pole, z is -cos h: h = 0
    // gives -2e9.
    const double ra = f.RaField / kStarAngleScale;
    const double h = std::fabs(static_cast<double>(f.DecField)) / kStarAngleScale;
    cat.StarIntX[j] = ToInt32(2e9 * std::cos(ra) * std::sin(h));
    cat.StarIntY[j] = ToInt32(2e9 * std::sin(ra) * std::sin(h));
    cat.StarIntZ[j] = ToInt32(-2e9 * std::cos(h));
    cat.StarRateX[j] = f.RateX;
    cat.StarRateY[j] = f.RateY;
    cat.StarRateZ[j] = f.RateZ;
    // The flag in the sign of the declination field moves to the distance code, since the x, y and
    // z codes no longer carry it.
    cat.StarDistCode[j] = f.DecField < 0 ? -f.DistCode : f.DistCode;
    cat.StarRecordNumber[j] = r;
    const StarIndexParts x = SplitIndexWord(f.IndexWord);
    const int32_t c = f.ClassMagWord % 512;
    // The flag adds 1024, which StarKey removes again with its remainder: 291 and 1315 sort alike.
    cat.StarMagCode[j] = static_cast<int16_t>(x.SecondFlag ? c + 1024 : c);
    // A name or designation number beyond its file is taken as none.
    const int32_t name = x.Name <= nameCount ? x.Name : 0;
    const int32_t desig = x.Designation <= desigCount ? x.Designation : 0;
    cat.StarInfoWord[j] = name * 2097152 + (f.ClassMagWord / 512) * 8192 + desig;
    cat.StarScaleCode[j] = static_cast<uint8_t>(x.Scale);
    // Text is filled in for the stars kept; entries that no kept star uses stay blank.
    if (name != 0) cat.StarNames[name] = TextRecord(names, name);
    if (desig != 0) {
      cat.StarDesigs[desig] = TextRecord(desigs, desig);
      cat.StarDesigIndex[desig] = DesignationCode(cat.StarDesigs[desig]);
    }
  }

  cat.StarCount = count;
  const size_t kept = static_cast<size_t>(count) + 2;
  for (auto* v : {&cat.StarIntX, &cat.StarIntY, &cat.StarIntZ, &cat.StarRateX, &cat.StarRateY,
                  &cat.StarRateZ, &cat.StarDistCode, &cat.StarRecordNumber, &cat.StarInfoWord}) {
    v->resize(kept);
    v->shrink_to_fit();
  }
  cat.StarMagCode.resize(kept);
  cat.StarMagCode.shrink_to_fit();
  cat.StarScaleCode.resize(kept);
  cat.StarScaleCode.shrink_to_fit();
  Fresh(cat.StarDirX, kept);
  Fresh(cat.StarDirY, kept);
  Fresh(cat.StarDirZ, kept);
  // Slot 0 belongs to no star and keeps the upper magnitude limit of this load.
  cat.StarMagCode[0] = static_cast<int16_t>(sel.High);
  cat.StarNames[0] = cat.StarDesigs[0] = std::string(kStarTextBytes, ' ');
  // The brightness index belongs to the stars it was built for.
  cat.IndexBuilt = false;
}

void ReadConstellations(const std::string& labelsPath, const std::string& boundaryPath,
                        StarCatalog& cat) {
  std::string labels, points;
  ReadFileContents(ResolvePath(labelsPath), labels);
  cat.ConstellationLabels.assign(91, "   ");
  // Label k takes bytes 3k to 3k + 2, for k up to 88; a short file leaves the remaining labels
  // blank.
  for (size_t k = 0; k <= 88 && 3 * k + 3 <= labels.size(); ++k)
    cat.ConstellationLabels[k] = labels.substr(3 * k, 3);

  ReadFileContents(ResolvePath(boundaryPath), points);
  const int32_t count = static_cast<int32_t>(points.size() / kBoundaryRecordBytes);
  const size_t bound = static_cast<size_t>(count) + 1;
  for (auto* v : {&cat.BoundaryCodeX, &cat.BoundaryCodeY, &cat.BoundaryCodeZ,
                  &cat.BoundaryConstellation, &cat.BoundaryViewA, &cat.BoundaryViewB})
    Fresh(*v, bound);
  Fresh(cat.BoundaryDirX, bound);
  Fresh(cat.BoundaryDirY, bound);
  Fresh(cat.BoundaryDirZ, bound);
  cat.BoundaryDirsMade = false;  // catalogue directions until a pass turns them
  const auto* bytes = reinterpret_cast<const unsigned char*>(points.data());
  // Points are indexed from 1. The factor 5e-10 undoes the 2e9 scale of the codes, so the
  // directions are usable before the first output pass.
  for (int32_t p = 1; p <= count; ++p) {
    const BoundaryRecord r = DecodeBoundaryRecord(bytes + static_cast<size_t>(p - 1) * kBoundaryRecordBytes);
    cat.BoundaryCodeX[p] = r.X;
    cat.BoundaryCodeY[p] = r.Y;
    cat.BoundaryCodeZ[p] = r.Z;
    cat.BoundaryConstellation[p] = r.Code;
    cat.BoundaryDirX[p] = r.X * 5e-10;
    cat.BoundaryDirY[p] = r.Y * 5e-10;
    cat.BoundaryDirZ[p] = r.Z * 5e-10;
  }
  cat.BoundaryPointCount = count;
}

void LoadStarLibrary(platform::Console& c, const StarLoadSetup& setup, StarCatalog& cat) {
  static const std::array<std::string, 6> kNoTitle{};
  const auto& title = setup.TitleLines ? *setup.TitleLines : kNoTitle;
  const StarLibraryFiles files{setup.BinFolder + "STARS3D.BIN", setup.BinFolder + "STNAMS3D.BIN",
                               setup.BinFolder + "STDES3D.BIN", setup.AscFolder + "COSTLAB.DAT",
                               setup.BinFolder + "COSTBND.BIN"};
  c.ShowCursor(false);
  c.Cls();
  c.SetSize(80, setup.TextRows);
  DrawConsoleFrame(c, 14, 1, setup.TextRows, setup.StartWidth);
  ShowBanner(c, title, 11, 2, 14, setup.StartWidth);

  StarSelection sel;
  if (!StarLibraryPresent(files.Library)) {
    // Nothing to ask for: the user is told what is missing, and the run
    // goes on without stars.
    c.Color(14, 1);
    c.PrintAt(12, 8, "The star library STARS3D.BIN is missing from the folder");
    std::string folder = setup.BinFolder;
    // Keeps the end of a long path: three dots and the last 65 characters make 68.
    if (folder.size() > 68) folder = "..." + folder.substr(folder.size() - 65);
    c.PrintAt(13, 8, folder);
    c.PrintAt(14, 8, "No stars are loaded; the suite's scripts/setup.sh builds it.");
    c.PrintAt(16, 8, "Press a key to continue");
    c.WaitKey();
    c.PrintAt(16, 8, std::string(23, ' '));
    // Runs without a library too, so that the tables of an earlier load give way to empty ones and
    // StarCount becomes 0.
    ReadStarLibrary(files, sel, {}, {}, cat);
    ReadConstellations(files.Labels, files.Boundaries, cat);
    return;
  }
  const int32_t cmax = LibraryMaximum(files.Library);
  for (;;) {
    // Fortieths are rounded to tenths for the prompt: 260 / 4 = 65 gives 6.5.
    const std::string answer = AskStarMagnitude(c, std::nearbyint(cmax / 4.0) / 10);
    if (ParseStarAnswer(answer, sel)) {
      ClampStarLimits(sel, cmax);
      // A range wholly fainter than the library fails here, because ClampStarLimits has lowered
      // High below Low.
      if (sel.Low <= sel.High) break;
    }
    // Nothing would be loaded: the prompt is shown again.
    c.Beep();
    c.Color(14, 1);
    // The floor of 0 keeps a narrow window from turning a negative width into a huge unsigned
    // length.
    c.PrintAt(12, 8, std::string(static_cast<size_t>(std::max(0, setup.StartWidth - 9)), ' '));
    c.PrintAt(13, 8, "Type a magnitude or a range like 3-6, then /F, /N or /S if wanted");
  }
  c.PrintAt(13, 8, std::string(static_cast<size_t>(std::max(0, setup.StartWidth - 9)), ' '));

  SkyWindow window;
  if (sel.Window) {
    const std::string filter = setup.CfgFolder + "FILTER.STR";
    // Resolved once, so that the check, the default file, the editor and the final reading all use
    // the same path.
    const std::string path = ResolvePath(filter);
    std::string content;
    if (!ReadFileContents(path, content)) WriteDefaultSkyWindow(path);
    c.SetSize(80, 25);
    c.Cls();
    platform::EditFile(path);
    c.SetSize(setup.StartWidth, setup.TextRows);
    c.Color(14, 1);
    c.Cls();
    window = ReadSkyWindow(path);
  }
  std::vector<int32_t> selected;
  bool cut = false;
  if (sel.SelectedOnly) {
    if (FileExists("SelStar.dat") != 0) {
      selected = ReadSelectedStars("SelStar.dat", cut);
    } else {
      sel.SelectedOnly = false;  // no list: no selection
    }
  }
  c.Color(14, 1);
  c.PrintAt(14, 27, "Reading Star Library ... ");
  if (cut) c.PrintAt(16, 8, "SelStar.dat lists more than 1001 stars: the first 1001 are read");
  // Brings the message to the screen before the long read starts.
  c.Refresh();
  ReadStarLibrary(files, sel, window, selected, cat);
  ReadConstellations(files.Labels, files.Boundaries, cat);
}
