/*
 * Turns the text of the settings file and of the site list into checked values, and gathers in
 * words whatever had to be refused. The two Read functions load a whole file through
 * ReadWholeFile, which throws when it cannot be opened, and hand the text to the matching Parse
 * function. The parsers do not throw for a bad value themselves: they put a note in a LineNotes,
 * keep a default or leave the site out, and go on. Line numbers are counted along with the reading
 * so that each note points at the line at fault.
 */
#include "groundmap/path_config.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/blank_text.h"
#include "common/free_format.h"
#include "common/number_text.h"
#include "platform/graphic_window.h"
#include "services/file_text.h"
#include "services/labelled_settings.h"

// Both outcomes carry the same error number; the words alone tell a file that exists from one that
// does not. The error_code overloads keep a failing file system query from throwing in place of
// the error being built.
GroundTrackError FileNotReadable(const std::string& path, const std::string& what) {
  namespace fs = std::filesystem;
  const fs::path found(platform::ResolveSuitePath(path));
  std::error_code ec;
  fs::path folder = fs::absolute(found, ec).parent_path().lexically_normal();
  if (ec) folder = found.parent_path();
  std::string where = folder.string();
  // A root folder already ends in a slash, so one is added just where it is lacking.
  if (where.empty() || where.back() != '/') where += '/';
  const std::string name = found.filename().string();
  if (fs::is_regular_file(found, ec))
    return GroundTrackError(kErrorFileNotFound, "The " + what + " " + name + " in " + where + " cannot be read.");
  return GroundTrackError(kErrorFileNotFound, "The " + what + " " + name + " is missing: it was looked for in " +
                                                  where + ".");
}

std::string ReadWholeFile(const std::string& path, const std::string& what) {
  // Binary mode leaves the line ends as they are in the file. An empty file gives an empty string,
  // not an error.
  std::ifstream f(platform::ResolveSuitePath(path), std::ios::binary);
  if (!f) throw FileNotReadable(path, what);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A NaN fails these comparisons and so counts as off the globe.
bool OnTheGlobe(double longitude, double colatitude) {
  return std::fabs(longitude - 180) <= 360 && colatitude >= 0 && colatitude <= 180;
}

void LineNotes::Add(int64_t line, const std::string& what) {
  if (notes_.size() < kept_) notes_.push_back("line " + std::to_string(line) + ": " + what);
  // Counts the notes not kept as well; Text takes the difference. With 6 kept and 8 added it ends
  // in "; and 2 more".
  ++count_;
}

std::string LineNotes::Text() const {
  std::string text;
  for (const std::string& n : notes_) text += (text.empty() ? "" : "; ") + n;
  if (count_ > static_cast<int64_t>(notes_.size()))
    text += "; and " + std::to_string(count_ - static_cast<int64_t>(notes_.size())) + " more";
  return text;
}

namespace {

// A number in words: the general form without its leading blank.
std::string NumberWords(long double v) { return TrimBlanks(GeneralNumber(v)); }

// The thirteen numbers of "QUILMAR4.CFG" in line order: what each sets, and
// the values it may take. A window smaller than the least limits leaves no
// room for the legend and the console's notes; the switches are 0 off, -1
// or 1 on.
struct SettingLine {
  const char* name;
  // One of the two member pointers is set in each row and the other is null; whole is tested
  // first, and real is used when it is null. Both limits are themselves allowed values.
  int32_t PathConfig::*whole;
  double PathConfig::*real;
  double least, most;
};
// The row order is the file's line order, so moving a row changes which line sets which field.
constexpr SettingLine kSettingLines[] = {
    {"window width limit", &PathConfig::WindowWidthLimit, nullptr, 400, 100000},
    {"window height limit", &PathConfig::WindowHeightLimit, nullptr, 300, 100000},
    {"longitude margin", nullptr, &PathConfig::LongitudeMargin, -360, 360},
    {"latitude margin", nullptr, &PathConfig::LatitudeMargin, -180, 180},
    {"font size", &PathConfig::FontSize, nullptr, 4, 200},
    {"time label offset to the right", &PathConfig::LabelOffsetX, nullptr, -10000, 10000},
    {"time label offset upward", &PathConfig::LabelOffsetY, nullptr, -10000, 10000},
    {"thinning step", &PathConfig::ThinningStep, nullptr, -1, kGroundTableCapacity},
    {"label step", &PathConfig::LabelStep, nullptr, -1, kGroundTableCapacity},
    {"error band switch", &PathConfig::ErrorBandSwitch, nullptr, -1, 1},
    {"one picture switch", &PathConfig::OnePictureSwitch, nullptr, -1, 1},
    {"observer sites switch", &PathConfig::ShowSites, nullptr, -1, 1},
    {"big map switch", &PathConfig::BigMapSwitch, nullptr, -1, 1},
};

std::string SettingValue(const PathConfig& c, const SettingLine& s) {
  return s.whole ? std::to_string(c.*s.whole) : NumberWords(c.*s.real);
}

bool HasControlCharacters(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char ch) { return static_cast<unsigned char>(ch) < 32 || ch == 127; });
}

}  // namespace

PathConfig ParsePathConfig(const std::string& text, std::string* fault) {
  PathConfig c;
  FreeFormatReader lines = FreeFormatReader::FromText(text);
  int64_t line_no = 0;
  // No limit is needed, as there is at most one note for the name and one for each setting.
  LineNotes notes(SIZE_MAX);
  std::string kept;  // the settings left at their defaults, with them
  auto keep = [&kept](const std::string& what) { kept += (kept.empty() ? "" : ", ") + what; };
  // Line 1: the picture name, a text field; line 2: a heading, not used.
  std::string name;
  if (!lines.AtEnd()) {
    ++line_no;
    name = TrimBlanks(FreeFormatReader::FromText(lines.ReadLine()).ReadText());
  }
  if (HasControlCharacters(name)) {
    notes.Add(line_no, "the picture name holds control characters");
    name.clear();
  }
  if (name.empty()) name = "NONAME";
  c.PictureName = name + ".BMP";
  if (!lines.AtEnd()) {
    ++line_no;
    lines.ReadLine();
  }
  // Each number is taken from the head of its own line, so that a line
  // spoilt or a label with a comma moves no other setting.
  size_t k = 0;
  for (; k < std::size(kSettingLines); ++k) {
    std::string line;
    while (!lines.AtEnd() && TrimBlanks(line = lines.ReadLine()).empty()) ++line_no;
    if (TrimBlanks(line).empty()) break;
    // A refused line still uses up its setting: if the longitude margin's line holds no number,
    // the margin stays 2 and the next line that is not blank still sets the latitude margin.
    ++line_no;
    const SettingLine& s = kSettingLines[k];
    Ext v = 0;
    // The range is tested before rounding, so a font size of 3.9 is refused although it would
    // round to 4, while 4.5 is taken and becomes 4. The negated test refuses NaN too.
    if (!LeadingNumberOfLine(line, v)) {
      notes.Add(line_no, "no number for the " + std::string(s.name));
    } else if (!(v >= s.least && v <= s.most)) {
      notes.Add(line_no, "the " + std::string(s.name) + " " + NumberWords(v) + " is not within " +
                             NumberWords(s.least) + " to " + NumberWords(s.most));
    } else {
      if (s.whole) c.*s.whole = RoundToInt32(v);
      else c.*s.real = static_cast<double>(v);
      continue;
    }
    // Reached for refused lines alone; the field has not been assigned yet, so the value shown is
    // the default.
    keep(std::string(s.name) + " " + SettingValue(c, s));
  }
  std::string missing;
  for (size_t m = k; m < std::size(kSettingLines); ++m) {
    missing += (missing.empty() ? "" : ", ") + std::string(kSettingLines[m].name);
    keep(std::string(kSettingLines[m].name) + " " + SettingValue(c, kSettingLines[m]));
  }
  if (fault == nullptr) return c;
  fault->clear();
  std::string what = notes.Text();
  if (line_no == 0) {
    what = "the file is empty";
  } else if (!missing.empty()) {
    what += (what.empty() ? "" : "; ") + std::string("the file ends at line ") + std::to_string(line_no) +
            ", before the " + missing;
  }
  // If there is something to report but no setting was kept, the picture name was the one thing
  // refused, hence the other closing sentence.
  if (what.empty()) return c;
  *fault = "QUILMAR4.CFG: " + what + ". " +
           (kept.empty() ? "The picture is saved as " + c.PictureName + "."
                         : "These settings keep their defaults: " + kept + ".");
  return c;
}

PathConfig ReadPathConfig(const std::string& path, std::string* fault) {
  return ParsePathConfig(ReadWholeFile(path, "settings file"), fault);
}

std::vector<SiteMark> ParseSiteList(const std::string& text, std::string* fault) {
  FreeFormatReader r = FreeFormatReader::FromText(text);
  const std::string& all = r.Text();
  // The line of an offset of the text, counted on as the reading goes.
  size_t counted = 0;
  int64_t line = 1;
  auto line_at = [&](size_t offset) {
    for (; counted < offset && counted < all.size(); ++counted)
      if (all[counted] == '\n' || (all[counted] == '\r' && (counted + 1 == all.size() || all[counted + 1] != '\n')))
        ++line;
    return line;
  };
  // Tells whether reading a bad field already took its line end; skipping a line then would lose
  // the next site.
  auto at_line_start = [&] {
    const size_t p = r.Position();
    return p == 0 || all[p - 1] == '\n' || all[p - 1] == '\r';
  };
  static constexpr const char* kField[3] = {"latitude", "longitude", "marker radius"};
  std::vector<SiteMark> sites;
  LineNotes notes;
  r.ReadLine();  // header
  while (!r.AtEnd() && static_cast<int>(sites.size()) < kGroundTableCapacity) {
    // Blank lines at the end of the file hold no site.
    if (all.find_first_not_of(" \t\r\n", r.Position()) == std::string::npos) break;
    Ext v[3] = {};
    int64_t site_line = 0;
    int bad = -1;
    for (int k = 0; k < 3 && bad < 0; ++k) {
      const std::string_view field = r.ReadNumberText();
      // The field must be a view into the reader's own text, since its offset is a difference of
      // pointers.
      const int64_t field_line = line_at(static_cast<size_t>(field.data() - all.data()));
      if (k == 0) site_line = field_line;
      bool ok = false;
      v[k] = NumberValue(std::string(field), &ok);
      if (!ok) {
        bad = k;
        // A site may span lines, so the note moves from the latitude's line to that of the field
        // at fault.
        site_line = field_line;
      }
    }
    if (bad >= 0) {
      // A site spoilt: the reading goes on with the next line.
      notes.Add(site_line, std::string("no number for the ") + kField[bad] + ", the site is not drawn");
      if (!at_line_start()) r.ReadLine();
      continue;
    }
    SiteMark m;
    // Latitude 40 and longitude -75 become colatitude 50 and longitude 105.
    m.Colatitude = 90.0 - static_cast<double>(v[0]);
    m.Longitude = static_cast<double>(v[1]) + 180.0;
    // Read before the place is checked, so that a site left out has its name consumed and the next
    // read starts at the following site.
    m.Name = r.ReadText();
    if (!OnTheGlobe(m.Longitude, m.Colatitude)) {
      notes.Add(site_line, "latitude " + NumberWords(v[0]) + " and longitude " + NumberWords(v[1]) +
                               " are off the globe, the site is not drawn");
      continue;
    }
    // The marker is a circle of at most kMaxSiteRadius pixels.
    m.Radius = std::clamp(RoundToInt32(v[2]), -kMaxSiteRadius, kMaxSiteRadius);
    if (std::fabs(v[2]) > kMaxSiteRadius)
      notes.Add(site_line, "marker radius " + NumberWords(v[2]) + " drawn as " + std::to_string(m.Radius));
    sites.push_back(std::move(m));
  }
  if (fault != nullptr) *fault = notes.Count() == 0 ? "" : "SITES.CRD: " + notes.Text() + ".";
  return sites;
}

// As with the settings, an unreadable file throws before parsing starts, and *fault is then left
// untouched.
std::vector<SiteMark> ReadSiteList(const std::string& path, std::string* fault) {
  return ParseSiteList(ReadWholeFile(path, "site list"), fault);
}
