// The points of a ground path as the drawing uses them, and the reading of a
// path file (".OCC") into them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "groundmap/path_config.h"

struct PathPoint {
  std::string TimeText;   // "HH:MM:SS"
  double Longitude = 0;   // longitude + 180, degrees (0 to 360)
  double Colatitude = 0;  // 90 - latitude, degrees
  double Direction = 0;   // 90 - azimuth, plus 360 when negative, degrees
  double Width[4] = {};   // the four path widths, km (the first may be negative)
};

// The points of one drawing with its legend.
struct PathBlock {
  std::vector<PathPoint> Points;  // kept points, at most kGroundTableCapacity
  std::string DateText;           // date of the first kept point
  double DeltaT = 0;              // seconds, from the path's header line
  std::string Title;              // event title of the file's first line
  int32_t TitleLength = 0;        // title without trailing blanks, plus 1
};

// A point line of a path file, cut or padded to 154 characters.
PathPoint ParsePointLine(const std::string& record);

// Why a point line is not drawn ("" when it is drawn): a place off the
// globe, or a date or time that the calendar or the clock does not have (the
// date would go into the legend, the time into a label).
std::string PointRefusal(const std::string& record, const PathPoint& p);

// What the reading of a path file came to: the drawings handed over, and
// what was wrong with the file ("" when nothing was).
struct PathFileOutcome {
  int32_t Drawings = 0;
  std::string Error;  // "line N: ..." of the first line that is no path point
  std::string Skipped;  // "line N: ..." of the points not drawn, "" when none
};

// Reads the path file and hands each drawing to draw (every path on its own
// when OnePictureSwitch is 0, else the whole file at once), keeping every
// (ThinningStep + 1)-th record of a path. draw returns the key that ended
// its wait; Esc (27) ends the file. A missing file is an error (thrown); a
// line that is neither a header nor a point (no longitude and latitude in
// its columns) ends the file before anything more is drawn. A kept point
// that PointRefusal refuses is not drawn, and named in Skipped.
template <typename Draw>
PathFileOutcome ReadPathFile(const std::string& path, const PathConfig& config, Draw&& draw);

// Implementation detail of ReadPathFile.
class PathFileReader {
 public:
  PathFileReader(std::string text, const PathConfig& config);
  // The next drawing; false when the file has none left.
  bool Next(PathBlock& block);
  // After an Esc the rest of the file is dropped.
  void Stop() { stopped_ = true; }
  // "line N: ..." once a line was found that is no path point; the reader
  // then hands over nothing more.
  const std::string& Error() const { return error_; }
  // The kept points refused by PointRefusal, with their lines.
  const LineNotes& Skipped() const { return skipped_; }

 private:
  bool ReadLine(std::string& line);
  const std::string text_;
  const PathConfig config_;
  size_t pos_ = 0;
  bool stopped_ = false;
  bool pending_header_ = false;
  std::string pending_line_;
  std::string error_;
  LineNotes skipped_;
  int64_t line_no_ = 0;  // lines read so far
  std::string title_;
  int32_t title_length_ = 0;
  double delta_t_ = 0;
};

template <typename Draw>
PathFileOutcome ReadPathFile(const std::string& path, const PathConfig& config, Draw&& draw) {
  PathFileReader reader(ReadWholeFile(path, "path file"), config);
  PathFileOutcome outcome;
  PathBlock block;
  while (reader.Next(block)) {
    ++outcome.Drawings;
    if (draw(block) == "\x1b") reader.Stop();
  }
  outcome.Error = reader.Error();
  if (reader.Skipped().Count() > 0) outcome.Skipped = reader.Skipped().Text();
  return outcome;
}
