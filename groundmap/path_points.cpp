#include "groundmap/path_points.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "common/blank_text.h"
#include "common/free_format.h"
#include "engine/calendar.h"

namespace {

constexpr size_t kRecordLength = 154;

std::string Record(const std::string& line) {
  std::string r = line.substr(0, kRecordLength);
  r.resize(kRecordLength, ' ');
  return r;
}

// Columns first..last (1-based) of a record.
std::string Columns(const std::string& r, size_t first, size_t last) {
  return r.substr(first - 1, last - first + 1);
}

double ValueOf(const std::string& s) { return NumericValueDouble(s); }

// True when the columns hold one number and nothing else but blanks.
bool IsNumberField(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return false;
  const std::string t = s.substr(a, s.find_last_not_of(' ') - a + 1);
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  return end == t.c_str() + t.size() && t.find_first_of("nNiI") == std::string::npos;
}

// A point line has its longitude and latitude in columns 23-31 and 33-40.
bool IsPointRecord(const std::string& r) {
  return IsNumberField(Columns(r, 23, 31)) && IsNumberField(Columns(r, 33, 40));
}

bool IsBlankLine(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

PathPoint ParsePointLine(const std::string& line) {
  const std::string r = Record(line);
  PathPoint p;
  p.TimeText = Columns(r, 14, 21);
  p.Longitude = ValueOf(Columns(r, 23, 31)) + 180.0;
  p.Colatitude = 90.0 - ValueOf(Columns(r, 33, 40));
  p.Direction = 90.0 - ValueOf(Columns(r, 41, 45));
  if (p.Direction < 0) p.Direction += 360.0;
  p.Width[0] = ValueOf(Columns(r, 52, 58));
  p.Width[1] = ValueOf(Columns(r, 60, 66));
  p.Width[2] = ValueOf(Columns(r, 68, 74));
  p.Width[3] = ValueOf(Columns(r, 76, 82));
  return p;
}

namespace {

// The value of two digits of a text at pos, or -1.
int TwoDigits(const std::string& t, size_t pos) {
  if (pos + 2 > t.size() || !std::isdigit(static_cast<unsigned char>(t[pos])) ||
      !std::isdigit(static_cast<unsigned char>(t[pos + 1])))
    return -1;
  return (t[pos] - '0') * 10 + (t[pos + 1] - '0');
}

// A date as the engine writes it: a year of up to seven places (a sign
// among them), "/", the month, "/", the day; or the engine's own text for a
// moment the calendar cannot show.
bool IsPathDate(const std::string& text) {
  const std::string t = TrimBlanks(text);
  if (t == "out of range") return true;
  const size_t slash = t.find('/');
  if (slash == std::string::npos || slash == 0 || slash > 7 || t.size() != slash + 6 || t[slash + 3] != '/')
    return false;
  const size_t digits = t[0] == '-' ? 1 : 0;
  if (slash == digits || t.find_first_not_of("0123456789", digits) != slash) return false;
  const int64_t year = std::stoll(t.substr(0, slash));
  const int month = TwoDigits(t, slash + 1), day = TwoDigits(t, slash + 4);
  return month >= 0 && day >= 0 && IsCalendarDate(year, month, day);
}

// A time "HH:MM:SS" of a day, or the engine's "--:--:--" beside a date it
// cannot show.
bool IsPathTime(const std::string& t) {
  if (t == "--:--:--") return true;
  const int h = TwoDigits(t, 0), m = TwoDigits(t, 3), s = TwoDigits(t, 6);
  return t.size() == 8 && t[2] == ':' && t[5] == ':' && h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60;
}

}  // namespace

std::string PointRefusal(const std::string& record, const PathPoint& p) {
  if (!OnTheGlobe(p.Longitude, p.Colatitude)) return "a place off the globe, not drawn";
  if (!IsPathDate(Columns(record, 1, 12)))
    return "no such date \"" + TrimBlanks(Columns(record, 1, 12)) + "\", not drawn";
  if (!IsPathTime(p.TimeText)) return "no such time \"" + p.TimeText + "\", not drawn";
  return "";
}

PathFileReader::PathFileReader(std::string text, const PathConfig& config)
    : text_(std::move(text)), config_(config) {
  std::string first;
  if (ReadLine(first)) {
    delta_t_ = ValueOf(first.size() > 8 ? first.substr(first.size() - 8) : first);
    title_ = first.size() > 85 ? first.substr(85, 60) : "";
    size_t len = title_.size();
    while (len > 0 && title_[len - 1] == ' ') --len;
    title_length_ = static_cast<int32_t>(len) + 1;
  }
}

bool PathFileReader::ReadLine(std::string& line) {
  if (pos_ >= text_.size()) return false;
  size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string::npos) end = text_.size();
  line = text_.substr(pos_, end - pos_);
  ++line_no_;
  pos_ = end;
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return true;
}

bool PathFileReader::Next(PathBlock& block) {
  if (stopped_) return false;
  block.Points.clear();
  // Room for the points the rest of the file may hold (a point line has 83
  // characters and its line end), taken once for a file of many points.
  block.Points.reserve(std::min<size_t>(kGroundTableCapacity, (text_.size() - pos_) / 85 + 1));
  block.DateText.clear();
  block.Title = title_;
  block.TitleLength = title_length_;
  const int64_t keep_every = static_cast<int64_t>(config_.ThinningStep) + 1;
  int64_t records = 0;
  std::string line, rec;
  for (;;) {
    if (pending_header_) {
      // The header of the path after the one just drawn: its Delta T, then
      // the new path's first point.
      pending_header_ = false;
      delta_t_ = ValueOf(pending_line_.substr(kRecordLength - 8));
      if (!ReadLine(line)) break;
      rec = Record(line);
    } else {
      if (!ReadLine(line)) break;
      if (IsBlankLine(line)) continue;
      rec = Record(line);
      if (NumericValue(rec) == 0 && records > 0) {
        if (config_.OnePictureSwitch == 0) {
          pending_header_ = true;
          pending_line_ = rec;
          block.DeltaT = delta_t_;
          return true;
        }
        delta_t_ = ValueOf(rec.substr(kRecordLength - 8));
        if (!ReadLine(line)) break;
        rec = Record(line);
      }
    }
    // A line that is no point (text where the position should be) is not a
    // path file's: nothing of it is drawn at a made-up place.
    if (!IsPointRecord(rec)) {
      error_ = "line " + std::to_string(line_no_) +
               ": not a path point (no position in columns 23-40)";
      stopped_ = true;
      return false;
    }
    ++records;
    // A thinning step below 0 keeps every record.
    if (keep_every > 0 && (records - 1) % keep_every != 0) continue;
    // The table holds kGroundTableCapacity points; later ones are dropped.
    if (static_cast<int>(block.Points.size()) >= kGroundTableCapacity) continue;
    // A damaged record is not drawn, and said.
    PathPoint p = ParsePointLine(rec);
    if (const std::string why = PointRefusal(rec, p); !why.empty()) {
      skipped_.Add(line_no_, why);
      continue;
    }
    if (block.Points.empty()) block.DateText = rec.substr(0, 12);
    block.Points.push_back(std::move(p));
  }
  block.DeltaT = delta_t_;
  stopped_ = true;
  return !block.Points.empty();
}
