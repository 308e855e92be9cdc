#include "groundmap/path_points.h"

#include <cmath>

#include "common/free_format.h"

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

}  // namespace

bool OnTheGlobe(double longitude, double colatitude) {
  return std::fabs(longitude - 180) <= 360 && colatitude >= 0 && colatitude <= 180;
}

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

PathFileReader::PathFileReader(const std::string& text, const PathConfig& config)
    : text_(text), config_(config) {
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
  pos_ = end;
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return true;
}

bool PathFileReader::Next(PathBlock& block) {
  if (stopped_) return false;
  block.Points.clear();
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
    ++records;
    // A thinning step below 0 keeps every record.
    if (keep_every > 0 && (records - 1) % keep_every != 0) continue;
    // The table holds kGroundTableCapacity points; later ones are dropped.
    if (static_cast<int>(block.Points.size()) >= kGroundTableCapacity) continue;
    // A point off the globe (a damaged record) is not drawn.
    const PathPoint p = ParsePointLine(rec);
    if (!OnTheGlobe(p.Longitude, p.Colatitude)) continue;
    if (block.Points.empty()) block.DateText = rec.substr(0, 12);
    block.Points.push_back(p);
  }
  block.DeltaT = delta_t_;
  stopped_ = true;
  return !block.Points.empty();
}
