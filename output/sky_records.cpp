/*
 * Builds the text lines of the sky ephemeris for file output and queues them. For each row
 * WriteSkyRecords may queue a log line with all values, and then, if the body is selected, a
 * record for that body's own output, preceded by SkyFileHeader when the files are new. Values
 * arrive ready in the row, so the work here is choosing masks and columns. Nothing is flushed
 * here; the caller does that once all rows are queued.
 */
#include "output/sky_records.h"

#include "common/number_text.h"
#include "engine/math_constants.h"

namespace {

// Pads a line with blanks up to (not including) column c, counting
// characters, not bytes.
void PadTo(std::string& line, int c) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte degree sign
  // counts as one column. With c = 32 and 20 characters, 11 blanks are added; a line already long
  // enough stays as it is.
  int chars = 0;
  for (unsigned char ch : line)
    if ((ch & 0xC0) != 0x80) ++chars;
  if (chars < c - 1) line.append(c - 1 - chars, ' ');
}

// The rate texts: Va with "####.##" and the blank that follows it, Vb with
// "####.##".
std::string RateAText(const SkyRow& r) { return FormatUsing("####.##", r.Va) + " "; }
std::string RateBText(const SkyRow& r) { return FormatUsing("####.##", r.Vb); }

}  // namespace

// With LastMajorBody = 9 and n = 20, the value -1 gives 10 to 20, 1 gives 0 to 9 and 0 gives 0 to
// 20. If there are no bodies after the major ones, -1 gives first > last, which no index
// satisfies.
void OutputBodyRange(const OptionFlags& opt, const BodyTable& bodies, int32_t n, int32_t& first,
                     int32_t& last) {
  first = 0;
  last = n;
  if (opt.FileOutputBodies == -1) first = bodies.LastMajorBody + 1;
  if (opt.FileOutputBodies == 1) last = bodies.LastMajorBody;
}

std::string SkyFileHeader(const OptionFlags& opt, const RunState& run, const HeaderTexts& t,
                          const SkyTitles& titles, const std::string& name9) {
  std::string s = t.CentreText + t.ProjectionText + t.PlaneText + t.CoordinatesText + " of " +
                  name9 + "\n";
  s += t.NutationText + t.EquinoxText + t.EquinoxDateText + t.CorrectionText + "\n";
  s += "Time is ";
  if (opt.Horizon == 0) {
    s += run.DeltaTMode != 0 ? "UT" : " TT";
    s += std::string(opt.TimeRecordFormat == 0 ? 12 : 5, ' ');
    s += opt.Ecliptic != 0 ? titles.ecliptic : titles.equatorial;
  } else {
    s += opt.MeanLocalTime != 0 ? "MLT" : "LT ";
    s += "                Azim     Alt.    Phas   Magn   Elong  LunEl   Rise  Azim   H-Trans   "
         "Trans     Set   Azim";
  }
  // The last title line has no newline at its end, just like the records queued after it.
  return s;
}

void WriteSkyRecords(SkyFileContext& f, const SkyRow& r, const std::string& M, double A,
                     int32_t n) {
  const OptionFlags& opt = f.ctx.opt;
  const BodyTable& bodies = f.ctx.bodies;
  OutputFiles& files = f.ctx.out.Files;
  const double deg = static_cast<double>(DegPerRad);
  const int32_t i = r.index;
  std::string name9 = bodies.BodyName[i];
  name9.resize(9, ' ');
  const bool sexagesimal = opt.DecimalUnits == 0 && opt.Horizon == 0;
  const char* angleMask = opt.Horizon != 0 ? "###.###  " : "####.####### ";

  // This comes before the selection test below, so the log also receives bodies that get no record
  // of their own.
  if (opt.FileOutputBodies == 0 && opt.LogAllowed == -1) {
    std::string line = FormatUsing("#### ", i) + name9 + " ";
    if (sexagesimal) {
      line += r.firstText;
      PadTo(line, 32);
      line += r.secondText;
    } else {
      line += FormatUsing(angleMask, A) + FormatUsing(angleMask, deg * r.b);
    }
    PadTo(line, 51);
    if (opt.Horizon == 0) {
      line += FormatUsing(M, r.D) + "     " + RateAText(r) + " " + RateBText(r) +
              FormatUsing("  ###.#", r.PA);
      if (r.gmRow) line += " (Gm)";
    } else {
      line += FormatUsing("##.##  ", r.phase) + FormatUsing("###.#  ", r.magnitude) +
              FormatUsing("####  ", r.elongation) + FormatUsing("####  ", r.lunarElongation) +
              r.riseText + "  " + r.riseAzText + r.transitShortText + "  " + r.setText + " " +
              r.setAzText;
    }
    QueueLogLine(files, line);
    if (i == n) QueueLogLine(files, "");
  }

  int32_t first, last;
  OutputBodyRange(opt, bodies, n, first, last);
  // A record needs a non-zero HiddenFlag as well as an index inside the range.
  if (i < first || i > last || bodies.HiddenFlag[i] == 0) return;
  const int32_t k = bodies.OutputSelect[i];
  // The header is queued on every call while newFiles is not 0, so later epochs of the same files
  // must pass 0.
  if (f.newFiles != 0)
    QueueBodyLine(files, k, SkyFileHeader(opt, f.ctx.run, f.ctx.out.Header, f.titles, name9));

  std::string rec;
  const Ext days = f.JD - 2451545;
  // Cases 2, 3 and 4 count Julian years, centuries and millennia from J2000.0: JD 2488070 is 36525
  // days on and gives 100, 1 and 0.1.
  switch (opt.TimeRecordFormat) {
    case 0: rec = f.dateText + "  " + f.timeText + "  "; break;
    case 2: rec = FormatUsing("#######.#######  ", days / 365.25L); break;
    case 3: rec = FormatUsing("#####.#########  ", days / 36525); break;
    case 4: rec = FormatUsing("####.##########  ", days / 365250); break;
    default: rec = FormatUsing("########.######  ", f.JD); break;
  }
  if (sexagesimal)
    rec += r.firstText + "    " + r.secondText;
  else
    rec += FormatUsing(angleMask, A) + FormatUsing(angleMask, deg * r.b);
  if (opt.Horizon == 0) {
    // The rate unit and its blank substitute both take three characters, so the position angle
    // keeps its column.
    rec += "   " + FormatUsing(M, r.D) + "  " + RateAText(r) + " " + RateBText(r) +
           (r.degreeRates ? f.titles.degreeRate : "   ") + FormatUsing("  ###.#", r.PA);
  } else {
    rec += FormatUsing("##.##  ", r.phase) + FormatUsing("###.#  ", r.magnitude) +
           FormatUsing("####.# ", r.elongation) + FormatUsing("####.#  ", r.lunarElongation) +
           r.riseText + "  " + r.riseAzText + r.transitAltText + r.transitTimeText + "  " +
           r.setText + " " + r.setAzText;
  }
  QueueBodyLine(files, k, rec);
}
