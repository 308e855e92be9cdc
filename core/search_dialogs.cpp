// The search set-up dialogs: the search-type menu with its body, distance,
// angle and window questions, the extremum-search menu, and the overwrite
// warning for earlier result files.
#include "core/search_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "core/console_frame.h"
#include "core/main_program.h"
#include "core/small_dialogs.h"
#include "core/star_library.h"
#include "core/text_toggles.h"
#include "platform/console.h"
#include "platform/console_input.h"
#include "services/help_pages.h"

namespace {

// Nine digits, so it fits the 32-bit switch SearchCloseApproach. Ten times it does not, which is
// why distances are carried in 64 bits until ApplyDistanceAnswer caps them.
constexpr int64_t kNoLimit = 999999999;

// A negative count gives an empty string; converted to size_t unchecked it would become a huge
// length.
std::string Blanks(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }

// Reads only the number at the start and cuts it toward zero: "4/7" and "4.9" both give 4. The
// value is bounded before the cast, because converting a double outside the range of int32_t is
// undefined.
int32_t WholeNumber(const std::string& text) {
  const double v = LeadingNumber(text);
  if (v > 2e9) return 2000000000;
  if (v < -2e9) return -2000000000;
  return static_cast<int32_t>(std::trunc(v));
}

// A typed line at (row, column), trimmed.
std::string AnswerAt(platform::Console& c, int row, int column, size_t width) {
  c.Locate(row, column);
  return TrimBlanks(ReadTypedAnswer(c, width, false));
}

// The key of a press on the menu lines: rows first..first+keys.size()-1,
// from column 78 to the end of the line's text (ending at lastColumn[i]).
char ClickedLine(int row, int column, int firstRow, const std::string& keys,
                 const std::vector<int>& lastColumn) {
  // A hidden menu line has last column 0, and a click must be at column 78 or beyond, so a hidden
  // line can never be hit.
  const int i = row - firstRow;
  if (i < 0 || i >= static_cast<int>(keys.size())) return '\0';
  if (column < 78 || column > lastColumn[static_cast<size_t>(i)]) return '\0';
  return keys[static_cast<size_t>(i)];
}

// A refused body answer in the box's rows first..last (from column 77, 19
// wide), until a key is pressed; the rows are blanked again.
void ShowRefusal(platform::Console& c, int first, int last, const std::string& refusal) {
  std::vector<std::string> lines = NoSuchBodyLines(refusal, 19);
  lines.push_back("Press a key");
  const int shown = std::min<int>(static_cast<int>(lines.size()), last - first + 1);
  c.Beep();
  for (int r = first; r <= last; ++r) c.PrintAt(r, 77, Blanks(19));
  for (int i = 0; i < shown; ++i)
    c.PrintAt(first + i, 77, lines[static_cast<size_t>(i == shown - 1 ? lines.size() - 1 : i)]);
  c.FlushInput();
  c.WaitKey();
  for (int r = first; r <= last; ++r) c.PrintAt(r, 77, Blanks(19));
}

// The common way out of both menus, also after Esc: it undoes the mouse and cursor that each menu
// switched on at its start.
void CloseDialog(platform::Console& c) {
  c.Color(14, 1);
  c.Cls();
  c.DisableMouse();
  c.ShowCursor(false);
}

}  // namespace

// Copies sign, digits and one point into t and stops at the first other character, so strtod never
// sees an exponent or a suffix: "1e5" gives 1, "2.5/C" gives 2.5 and "-.5" gives -0.5.
double LeadingNumber(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  std::string t;
  if (text[i] == '-' || text[i] == '+') t += text[i++];
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    // The cast is needed because isdigit is undefined for negative char values, which characters
    // above 127 may have.
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      digits = true;
      t += ch;
    } else if (ch == '.' && !point) {
      point = true;
      t += ch;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  return std::strtod(t.c_str(), nullptr);
}

// The lowest matching number wins when several names hold the fragment. Index 0 is not searched,
// so 0 is free to mean "none". An empty fragment is turned away first, as it would match the first
// name.
int32_t BodyByName(const std::vector<std::string>* names, int32_t n, const std::string& fragment) {
  if (names == nullptr || fragment.empty()) return 0;
  const std::string f = UpperCase(fragment);
  for (int32_t i = 1; i <= n && i < static_cast<int32_t>(names->size()); ++i)
    if (UpperCase((*names)[static_cast<size_t>(i)]).find(f) != std::string::npos) return i;
  return 0;
}

namespace {

// True when text is a body number: an optional sign and digits with at
// most one decimal point (no exponent, unlike the numbers of other answers).
bool IsBodyNumberText(const std::string& text) {
  // The whole text must fit the pattern, unlike LeadingNumber, which ignores what follows: "4A" is
  // refused here although LeadingNumber reads 4 from it.
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (std::isdigit(static_cast<unsigned char>(ch)))
      digits = true;
    else if (ch == '.' && !point)
      point = true;
    else
      return false;
  }
  // A sign or a point without a digit is no number, and neither is empty text.
  return digits;
}

// A typed body field: a number, or a name fragment of three or more
// characters that a body 1..n holds. body is the number found; false with
// the refusal's words when the text is neither.
bool ReadBodyField(const std::vector<std::string>* names, int32_t n, const std::string& text,
                   int32_t& body, std::string& refusal) {
  // The number is not compared with n here; the callers decide what a number beyond the last body
  // means.
  if (IsBodyNumberText(text)) {
    body = WholeNumber(text);
    return true;
  }
  // Fragments of one or two characters are not looked up at all. After a refusal body is 0.
  body = text.size() > 2 ? BodyByName(names, n, text) : 0;
  if (body > 0) return true;
  refusal = text.size() > 2 ? "No body is named " + text : text + " is no body number";
  return false;
}

// True for a range "a-b" of two numbers (an empty side reads 0).
bool IsRangeText(const std::string& text) {
  // The search starts at the second character, so a leading minus counts as a sign: "-5" is no
  // range, "3-7" is one.
  const size_t dash = text.find('-', 1);
  if (dash == std::string::npos) return false;
  const std::string a = text.substr(0, dash), b = text.substr(dash + 1);
  // Both sides must be numbers, so that a name with a dash in it still reaches the name lookup.
  return (a.empty() || IsBodyNumberText(a)) && (b.empty() || IsBodyNumberText(b));
}

// The field of a typed body choice that may end in the longitude mark "C"
// ("4/C", "4/7C"): the field without it when the rest is a number or empty.
std::string WithoutLongitudeMark(const std::string& field) {
  // The mark is removed only from a number or when it stands alone: "7C" becomes "7" and "C"
  // becomes empty, while a name that ends in C keeps its last letter. Expects upper case, which
  // ApplyBodySelection supplies.
  if (field.empty() || field.back() != 'C') return field;
  const std::string rest = field.substr(0, field.size() - 1);
  return rest.empty() || IsBodyNumberText(rest) ? rest : field;
}

}  // namespace

std::vector<std::string> NoSuchBodyLines(const std::string& refusal, size_t width) {
  std::vector<std::string> lines = WrapAtBlanks(refusal + ".", width);
  for (const std::string& l : WrapAtBlanks(
           "Body numbers are the rows of the list of key /, 0 the Sun; a name needs 3 "
           "letters.",
           width))
    lines.push_back(l);
  return lines;
}

// Goes over the text twice. The first pass checks the fields and may refuse while no switch has
// been touched; the second sets the switches, reading numbers again from t and taking names from
// firstByName and secondByName, where -1 means no name was typed.
std::string ApplyBodySelection(SearchSelection& s, const std::string& answer) {
  OptionFlags& o = s.Options;
  const int32_t n = s.BodyCount;
  std::string t = UpperCase(TrimBlanks(answer));
  // The fields are read before anything is set: a name where a number is
  // asked is taken as the body it names, or refused; never read as 0, the
  // Sun.
  int32_t firstByName = -1, secondByName = -1;
  {
    const size_t slash = t.find('/');
    const bool lastField = slash == std::string::npos;
    std::string head = t.substr(0, slash);
    // With a custom point no slash is needed before the mark, so "4C" has to pass as body 4.
    if (lastField && o.CustomPoint != 0) head = WithoutLongitudeMark(head);
    std::string refusal;
    int32_t body = 0;
    if (IsRangeText(head)) {
      // A range a-b of numbers.
    } else if (!head.empty()) {
      if (!ReadBodyField(s.Names, n, head, body, refusal)) return refusal;
      if (!IsBodyNumberText(head)) firstByName = body;
    }
    // In a star search the field after the slash is a catalogue number, so it is not checked as a
    // body.
    if (!lastField && o.SearchSkyEvents == 0) {
      const std::string tail = WithoutLongitudeMark(TrimBlanks(t.substr(slash + 1)));
      if (!tail.empty()) {
        if (!ReadBodyField(s.Names, n, tail, body, refusal)) return refusal;
        if (!IsBodyNumberText(tail)) secondByName = body;
      }
    }
  }
  // WholeNumber stops at a slash or dash, so "4/7" gives 4 and "3-7" gives 3. An empty answer
  // gives 0.
  o.SearchFirstBody = firstByName >= 0 ? firstByName : WholeNumber(t);
  o.SearchSecondBody = -1;
  o.SearchRangeFirst = 0;
  o.SearchRangeLast = n;
  // "-5" is rewritten as "0-5" and then handled by the range code below, so this must come before
  // the slash and dash are looked for. -1 is left alone, as it stands for all bodies.
  if (o.SearchFirstBody < -1) {
    o.SearchFirstBody = std::abs(o.SearchFirstBody);
    t = "0-" + std::to_string(o.SearchFirstBody);
  }
  const size_t slash = t.find('/');
  // A leading minus is the sign of -1, not a range; a dash inside a name
  // is the name's.
  const size_t dash =
      o.SearchFirstBody >= 0 && firstByName < 0 ? t.find('-') : std::string::npos;
  if (slash != std::string::npos || o.CustomPoint != 0) {
    if (!t.empty() && t.back() == 'C') o.LongitudeConjunction = -1;
    const std::string after = slash != std::string::npos ? t.substr(slash + 1) : "";
    if (o.SearchSkyEvents != 0) {
      // A custom point takes star slot 0, which holds no catalogue star, so the single-star
      // switches can serve both.
      if (o.CustomPoint != 0) {
        o.SingleStar = -1;
        o.SingleStarIndex = 0;
        o.SearchSecondBody = -1;
      } else {
        // The typed catalogue number is turned into the slot that holds it. A number found in no
        // slot leaves SingleStar as it was, so no single star is picked.
        const int32_t k = WholeNumber(after);
        if (k > 0) {
          for (size_t i = 1; i < s.StarNumbers.size(); ++i) {
            if (s.StarNumbers[i] == k) {
              o.SingleStar = -1;
              o.SingleStarIndex = static_cast<int32_t>(i);
              o.SearchSecondBody = -1;
              break;
            }
          }
        }
      }
    } else if (slash != std::string::npos) {
      const std::string a = TrimBlanks(after);
      const int32_t k = secondByName >= 0 ? secondByName : WholeNumber(a);
      // Text without a number also reads as 0, so body 0 is accepted only when "0" itself was
      // typed: "4/0" sets second body 0, while "4/C" leaves it at -1.
      if (a == "0")
        o.SearchSecondBody = 0;
      else
        o.SearchSecondBody = k > 0 ? k : -1;
    }
  }
  // A number past the last body has two meanings. With n = 9, "15" becomes body 10 with
  // OriginAsBody on in a spatial search, and -1, all bodies, in the others.
  if (o.SearchFirstBody > n) {
    if (s.Spatial) {
      o.SearchFirstBody = n + 1;
      o.OriginAsBody = -1;
    } else {
      o.SearchFirstBody = -1;
      o.OriginAsBody = 0;
    }
  }
  if (dash != std::string::npos && dash > 0) {
    int32_t first = WholeNumber(t.substr(0, dash));
    int32_t last = WholeNumber(t.substr(dash + 1));
    // The ends may be typed in either order: "12-5" is the range 5 to 12.
    if (last < first) std::swap(first, last);
    first = std::max(first, 0);
    last = std::clamp(last, 0, n);
    o.SearchRangeFirst = first;
    o.SearchRangeLast = last;
    // A range that covers 0 to n is the same as all bodies, so the range switch stays off for it.
    o.SearchRangeOn = last - first < n ? -1 : 0;
    // Tests the difference, not the count: 5-15 is narrow and 5-16 is not. DefaultMaxDistance then
    // allows ten times the distance.
    if (last - first < 11) s.NarrowRange = true;
    // A range search has no single first body; the range switches carry the choice instead.
    o.SearchFirstBody = -1;
  }
  // A second body out of range, or equal to the first as in "4/4", is dropped to -1.
  if (o.SearchSecondBody < 0 || o.SearchSecondBody > n || o.SearchSecondBody == o.SearchFirstBody)
    o.SearchSecondBody = -1;
  return "";
}

// The limit shrinks as the body count grows, but only when firstBody is -1, which includes ranges.
// For n = 600 it is 30000, or 300000 for a narrow range; with one chosen body it stays at kNoLimit
// whatever n is.
int64_t DefaultMaxDistance(int32_t n, int32_t firstBody, bool narrowRange) {
  int64_t d = kNoLimit;
  if (firstBody == -1) {
    if (n > 8191)
      d = 5000;
    else if (n > 2023)
      d = 15000;
    else if (n > 512)
      d = 30000;
    else if (n > 128)
      d = 60000;
  }
  return narrowRange ? d * 10 : d;
}

void ApplyDistanceAnswer(OptionFlags& o, const std::string& answer, int64_t dmax, int32_t n) {
  // The sign is ignored, so "-500" means 500.
  const double v = std::fabs(LeadingNumber(answer));
  // The switch is 32-bit: no limit is wider than the widest default.
  const int64_t cap = std::min<int64_t>(dmax, kNoLimit);
  // The cap is applied while the value is still a double, so no typed number can overflow the
  // cast. A value that rounds to 0, such as 0.4, leaves no search.
  o.SearchCloseApproach = static_cast<int32_t>(std::min<double>(std::nearbyint(v), static_cast<double>(cap)));
  const std::string u = UpperCase(answer);
  // The same condition decides in InputSearchType whether the "/A" hint is shown, so the two must
  // be changed together. "/A" replaces any number typed with it.
  if (u.find("/A") != std::string::npos && (o.SearchFirstBody > 0 || n < 64)) {
    o.SearchCloseApproach = static_cast<int32_t>(kNoLimit);
    o.FarthestDistance = -1;
  }
}

// The steps go by n squared, computed as a double because it passes the 32-bit range from n =
// 46341 on. For n = 100 (j = 10000) the limit is 8 with all bodies, 45 with one chosen body and 75
// with two.
double DefaultMaxAngle(int32_t n, int32_t firstBody, int32_t secondBody, bool singleStar) {
  const double j = static_cast<double>(n) * n;
  double d;
  if (firstBody >= 0 && j < 1024)
    d = 90;
  else if (j < 257)
    d = 60;
  else if (j < 1025 || firstBody >= 0)
    d = secondBody >= 0 ? 75 : 45;
  else if (j < 4097)
    d = 20;
  else if (j < 65536)
    d = 8;
  else if (j < 1100000)
    d = 4;
  else if (j < 8100000)
    d = 2;
  else if (j < 21000000)
    d = 1;
  else if (j < 65000000)
    d = 0.75;
  else if (j < 1e9)
    d = 0.4;
  else
    d = 0.2;
  // A single star doubles the limit, up to 30: 8 becomes 16, but 45 becomes 30.
  return singleStar ? std::min(30.0, 2 * d) : d;
}

void ApplyAngleAnswer(OptionFlags& o, const std::string& answer, double maxAngle, char key) {
  const std::string u = UpperCase(TrimBlanks(answer));
  // Held to the default limit before it becomes an integer, so that no typed
  // number can overflow the switch.
  const double limit = std::nearbyint(maxAngle * 1000);
  // Angles are kept in thousandths of a degree: "2.5" becomes 2500, and "200" with a limit of 45
  // becomes 45000.
  int32_t angle = ToInt32(std::clamp(LeadingNumber(u) * 1000, -limit, limit));
  const size_t m = u.find("/M");
  if (m != std::string::npos) {
    o.MultipleConjunction = -1;
    // The typed count is stored less 2 and never below 1: "/M5" gives 3, "/M3" and a bare "/M"
    // give 1.
    o.MultipleCount = std::max(1, WholeNumber(u.substr(m + 2)) - 2);
  }
  if (u.find('/') != std::string::npos) {
    // Only the last character is looked at, so a mark can follow a count: "2/M4/C" sets both
    // multiple and longitude conjunctions.
    const char last = u.back();
    if (last == 'C') o.LongitudeConjunction = -1;
    // These marks need a chosen body. Keys M and E always have one, the Moon; key A has one only
    // if it was typed. The hints in InputSearchType follow the same rule.
    if ((o.SearchFirstBody >= 0 && key == 'A') || key == 'M' || key == 'E') {
      if (last == 'O') {
        o.OppositionSearch = -1;
        o.LongitudeConjunction = -1;
        // The mark fixes the angle, 180 degrees here and 90 for quadratures, and the typed number
        // is dropped.
        angle = 180000;
      } else if (last == 'Q') {
        o.QuadratureSearch = -1;
        o.LongitudeConjunction = -1;
        angle = 90000;
      } else if (last == 'E') {
        o.ElongationSearch = -1;
        o.LongitudeConjunction = 0;
        angle = 180000;
      }
    }
  }
  o.SearchConjunction = angle;
  // In star searches SearchSkyEvents held only -1 as a marker until now; it receives the angle and
  // SearchConjunction is cleared. A typed 0 therefore leaves both at 0, which cancels the search.
  if (o.SearchSkyEvents != 0) {
    o.SearchSkyEvents = angle;
    o.SearchConjunction = 0;
  }
}

double GeoWindowAnswer(const std::string& answer) {
  const double v = LeadingNumber(answer);
  if (v == 0) return 15;
  // Numbers outside the range go to the nearer end: 3 and -20 give 5, 60 gives 45.
  return std::clamp(v, 5.0, 45.0);
}

bool ResultFilesExist(const std::string& folder) {
  namespace fs = std::filesystem;
  // With an error code the file calls report failure instead of throwing, so a folder that cannot
  // be read counts as holding no result files.
  std::error_code ec;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  if (fs::exists(dir / "MINDIST.DAT", ec)) return true;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // The name is compared in upper case, so "maxmi1.dat" is found too. Lengths 9 to 12 allow
    // "MAXMI.DAT" up to "MAXMI123.DAT"; the first dot must be the one of the extension, which
    // excludes "MAXMI.1.DAT".
    const std::string name = UpperCase(it->path().filename().string());
    // As the wildcard "MAXMI???.DAT" does: up to three characters after MAXMI.
    if (name.size() >= 9 && name.size() <= 12 && name.compare(0, 5, "MAXMI") == 0 &&
        name.compare(name.size() - 4, 4, ".DAT") == 0 &&
        name.find('.') == name.size() - 4)
      return true;
  }
  return false;
}

// Asks until the answer is accepted. A refused answer has set no switches, so each new try starts
// from the same state.
void SelectSearchBodies(platform::Console& c, SearchSelection& s) {
  for (;;) {
    c.PrintAt(20, 77, "Enter Name or # ");
    c.PrintAt(21, 77, "of Selected body ");
    c.PrintAt(22, 77, "-1=All,#-#=Range ");
    c.PrintAt(23, 77, Blanks(17));
    const std::string answer = AnswerAt(c, 23, 77, 16);
    const std::string refusal = ApplyBodySelection(s, answer);
    if (refusal.empty()) break;
    ShowRefusal(c, 20, 28, refusal);
  }
  for (int r = 21; r <= 23; ++r) c.PrintAt(r, 77, Blanks(17));
}

void InputSearchType(platform::Console& c, SearchSelection& s, const SearchTypeInputs& in) {
  OptionFlags& o = s.Options;
  const int32_t n = s.BodyCount;
  // The answer functions mostly switch things on and seldom off, so whatever an earlier set-up
  // left on has to be cleared before the menu.
  o.SearchFirstBody = -1;
  o.MoonEvents = o.MoonSunEvents = o.MultipleConjunction = o.MultipleCount = 0;
  o.SingleStar = o.LongitudeConjunction = o.OppositionSearch = o.QuadratureSearch = 0;
  o.CustomPoint = o.SearchRangeOn = o.FarthestDistance = o.OriginAsBody = 0;
  o.ElongationSearch = o.SearchChosen = 0;
  s.Spatial = s.NarrowRange = false;

  // The Moon searches are offered only when the bodies reach as far as the Moon's number.
  const bool moon = n >= s.MoonIndex;
  c.Color(0, 14);
  c.ShowCursor(true);
  c.EnableMouse();
  auto blank = [&] {
    DialogBox(c, 19, 29, 76, 21);
  };
  blank();
  const std::vector<std::string> lines{" S = Spatial ",   " A = Angular ",  " M = Moon-Planets",
                                       " E = Moon-Sun ",  " * = Star Conj.", " X = Moon-Stars",
                                       " C = Custom Coord."};
  std::vector<int> lastColumn;
  // Line i belongs to kSearchHelpKeys[i], so the texts and the key string must keep the same
  // order.
  for (size_t i = 0; i < lines.size(); ++i) {
    const char k = kSearchHelpKeys[i];
    const bool shown = moon || (k != 'M' && k != 'E' && k != 'X');
    if (shown) c.PrintAt(20 + static_cast<int>(i), 77, lines[i]);
    lastColumn.push_back(shown ? 76 + static_cast<int>(lines[i].size()) : 0);
  }
  c.PrintAt(28, 83, "?");

  // Typed keys: the lines shown, and Esc.
  std::string typed = "\x1B";
  // The filter is the one used for the lines shown; otherwise a hidden search could still be
  // started by typing its key.
  for (const char k : kSearchHelpKeys)
    if (moon || (k != 'M' && k != 'E' && k != 'X')) typed += k;
  char key = WaitChoice(c, typed, [&](int row, int column, int buttons) {
    const char ch = ClickedLine(row, column, 20, kSearchHelpKeys, lastColumn);
    // A right click shows the help page of that line and returns no key, so it does not choose the
    // search.
    if (ch != '\0' && (buttons & platform::mouse::kRight)) {
      ShowHelpPage(in.HlpFolder, in.HelpLanguage, kSearchHelpMenu, kSearchHelpKeys,
                   std::string(1, ch));
      return '\0';
    }
    return ch;
  });
  blank();
  if ((key == '*' || key == 'X') && !in.NoStarsNote.empty()) {
    // No star to search: said in the box, and no search is set up.
    c.Color(0, 14);
    for (size_t i = 0; i < in.NoStarsNote.size(); ++i)
      c.PrintAt(20 + static_cast<int>(i), 77, in.NoStarsNote[i]);
    c.PrintAt(21 + static_cast<int>(in.NoStarsNote.size()), 77, "Press a key");
    c.FlushInput();
    c.WaitKey();
    // From here the case is handled like Esc. Key C is not stopped by the note, as its direction
    // is typed and needs no loaded star.
    key = 27;
  }
  if (key == 27) {
    CloseDialog(c);
    return;
  }

  // A search type is chosen: the jump that runs it goes by whole steps.
  o.SearchChosen = -1;
  if (key == 'S') {
    o.SearchConjunction = o.MoonEvents = o.SearchSkyEvents = o.StarsShown = 0;
    // Must be set before the body question, because ApplyBodySelection reads it to decide what a
    // number above n means.
    s.Spatial = true;
    SelectSearchBodies(c, s);
    // Can only be worked out after the body question, which sets both the first body and
    // NarrowRange.
    const int64_t dmax = DefaultMaxDistance(n, o.SearchFirstBody, s.NarrowRange);
    const bool farthest = o.SearchFirstBody > 0 || n < 64;
    c.Color(0, 14);
    c.PrintAt(21, 77, "Dmax (/1000 Km)");
    c.PrintAt(22, 77, "1-" + FormatUsing("#######", static_cast<double>(dmax)) + " (0=Cancel)");
    if (farthest) {
      c.Color(2, 14);
      c.PrintAt(26, 77, "/A = Farthest dist.");
      c.Color(0, 14);
    }
    const std::string answer = AnswerAt(c, 23, 77, 16);
    ApplyDistanceAnswer(o, answer, dmax, n);
    CloseDialog(c);
    return;
  }

  o.SearchCloseApproach = 0;
  // Set before the body question, so that ApplyBodySelection takes the field after the slash as a
  // star and not as a body.
  if (key == '*' || key == 'X' || key == 'C') o.SearchSkyEvents = -1;
  if (key == 'C') {
    double x = 1, y = 0, z = 0;
    InputCustomCoordinates(c, o, 22, x, y, z);
    if (in.CustomPoint != nullptr) *in.CustomPoint = {x, y, z};
    // Also needed before the body question: it allows the mark without a slash and makes the
    // search use star slot 0.
    o.CustomPoint = -1;
  }
  if (key == 'M' || key == 'E' || key == 'X') {
    o.MoonEvents = -1;
    // The Moon is the first body of these three searches, so the body question is skipped for them
    // below.
    o.SearchFirstBody = s.MoonIndex;
  }
  if (key == 'E') {
    o.MoonSunEvents = -1;
    // The Moon-Sun search is the Moon against body 0.
    o.SearchSecondBody = 0;
  } else {
    o.MoonSunEvents = 0;
  }
  if (o.MoonEvents == 0) {
    c.Color(0, 14);
    SelectSearchBodies(c, s);
  }

  // The limit depends on the bodies and the single star just chosen, so it cannot be computed
  // earlier.
  const double d = DefaultMaxAngle(n, o.SearchFirstBody, o.SearchSecondBody, o.SingleStar != 0);
  DialogBox(c, 20, 20, 76, 21);
  c.PrintAt(20, 78, "Max Angle \xF8 ?");
  c.PrintAt(21, 77, ".001-" + FormatUsing("##.#", d) + "(0=Cancel)");
  c.Color(2, 14);
  if (key != 'C') {
    c.PrintAt(24, 78, "/M = Multiple conj.");
    c.PrintAt(25, 78, "/C = Conjunctions ");
    // Offers the three marks just where ApplyAngleAnswer accepts them.
    if (o.SearchFirstBody >= 0 && o.SearchSkyEvents == 0) {
      c.PrintAt(26, 78, "/O = Oppositions  ");
      c.PrintAt(27, 78, "/Q = Quadratures  ");
      c.PrintAt(28, 78, "/E = Max Elongat. ");
    }
  } else {
    c.PrintAt(24, 78, "/C = Conjunctions ");
  }
  c.Color(0, 14);
  const std::string angle = AnswerAt(c, 22, 78, 16);
  ApplyAngleAnswer(o, angle, d, key);

  // The window is asked only for a topocentric run; otherwise GeoWindow keeps its value.
  if (o.Topocentric != 0) {
    c.PrintAt(21, 77, std::string("Geogr. Window ") + "\xF8" + " ?");
    c.PrintAt(22, 77, " 5-45 (default=15) ");
    c.PrintAt(23, 77, Blanks(16));
    o.GeoWindow = GeoWindowAnswer(AnswerAt(c, 23, 78, 8));
  }
  // In a star search the other object is the star, so no second body may remain.
  if (o.SearchSkyEvents != 0) o.SearchSecondBody = -1;
  CloseDialog(c);
}

void InputExtremumSearch(platform::Console& c, OptionFlags& o, int32_t lastBody,
                         const std::vector<std::string>* names) {
  // SearchExtremum has to be 0 before the menu: after Esc the caller takes that 0 as "no search".
  o.SearchFirstBody = -1;
  o.SearchZero = o.SearchExtremum = o.SearchLongitude = 0;
  c.Color(0, 14);
  c.ShowCursor(true);
  DialogBox(c, 20, 25, 76, 22);
  c.PrintAt(21, 77, " M = MinMax    ");
  c.PrintAt(22, 77, " 0 = Zero      ");
  c.PrintAt(23, 77, " S = Stationary");
  c.PrintAt(24, 83, "?");
  c.EnableMouse();
  const std::string keys = "M0S";
  const char key = WaitChoice(c, keys + '\x1B', [&](int row, int column, int) {
    return ClickedLine(row, column, 21, keys, {90, 90, 90});
  });
  if (key == 27) {
    CloseDialog(c);
    return;
  }
  // Set for all three keys; 0 and S add their own switch to it, and M is the case with neither.
  o.SearchExtremum = -1;
  if (key == '0') o.SearchZero = -1;
  if (key == 'S') o.SearchLongitude = -1;

  // The question fills the box's rows whole: nothing of the key lines
  // before it ("Stationary") is left beside it.
  int32_t body = 0;
  for (;;) {
    for (int r = 21; r <= 24; ++r) c.PrintAt(r, 77, Blanks(21));
    c.PrintAt(21, 77, "Enter Name or # ");
    c.PrintAt(22, 77, "of Selected body ");
    c.PrintAt(23, 77, "   -1=All  ");
    const std::string answer = UpperCase(AnswerAt(c, 24, 77, 15));
    std::string refusal;
    // An empty answer leaves body at 0, also after a refusal, since ReadBodyField sets it to 0
    // then.
    if (answer.empty() || ReadBodyField(names, lastBody, answer, body, refusal)) break;
    // The refusal needs more rows than the menu box has, so a taller box is drawn first.
    DialogBox(c, 20, 29, 76, 22);
    ShowRefusal(c, 20, 29, refusal);
  }
  // A number beyond the last body means all bodies here.
  o.SearchFirstBody = body > lastBody ? -1 : body;
  o.SearchSecondBody = -1;
  CloseDialog(c);
}

int32_t ConfirmOverwrite(platform::Console& c, int32_t textRows, const std::string& folder) {
  if (textRows < 50) {
    c.Color(14, 1);
    c.Cls();
    DrawConsoleFrame(c, 14, 1, textRows, c.Columns());
  }
  // The console has already been cleared and framed at this point, so that happens even when there
  // is nothing to warn about.
  if (!ResultFilesExist(folder)) return 0;
  // Centres a layout 81 columns wide: 120 columns give a margin of 19. With 80 columns the
  // division cuts -1/2 to 0, so the margin does not become negative.
  const int m = (c.Columns() - 81) / 2;
  c.Color(1, 14);
  for (int r = 11; r <= 18; ++r) c.PrintAt(r, m + 19, Blanks(43));
  c.PrintAt(12, m + 37, "Warning");
  c.PrintAt(14, m + 21, "Existing datafiles will be overwritten ");
  c.PrintAt(15, m + 20, "Rename the files if you want to save them");
  c.PrintAt(17, m + 22, " Press Y key when ready, N to abort");
  // Only Y and N end the loop; other keys, Esc among them, are ignored.
  for (;;) {
    const std::string k = c.InKey();
    if (k.empty()) {
      c.Idle(10);
      continue;
    }
    if (k == "y" || k == "Y") return 0;
    if (k == "n" || k == "N") return -1;
  }
}

void AddSearchDialogs(MainProgram& m, OptionMenuDialogs& dialogs) {
  dialogs.SearchType = [](MainProgram& p) {
    OptionFlags& o = p.Options;
    // The selection refers to the program's own options, names and star numbers, so the answers go
    // straight into the switches of the run. It lives only for this call.
    SearchSelection s{o, p.LastBody - o.OriginAsBody, p.Bodies.MoonIndex, &p.Bodies.BodyName,
                      {p.Stars.StarRecordNumber.data(), p.Stars.StarRecordNumber.size()}};
    SearchTypeInputs in;
    in.HlpFolder = p.Folders.HlpFolder;
    in.HelpLanguage = o.HelpLanguage;
    in.CustomPoint = &p.Integration.CustomPointDir;
    if (p.Stars.StarCount <= 0)
      in.NoStarsNote = NoStarsLines(StarLibraryPresent(p.Folders.BinFolder + "STARS3D.BIN"));
    InputSearchType(p.Con, s, in);
    DialogOutcome out;
    // An answer of 0 leaves all three limits at 0, which is how a search is cancelled at its last
    // question.
    out.Done = o.SearchCloseApproach != 0 || o.SearchConjunction != 0 || o.SearchSkyEvents != 0;
    // The overwrite warning comes only when a search was set up, and N leaves Done true with
    // Confirmed false.
    if (out.Done) out.Confirmed = ConfirmOverwrite(p.Con, p.Values.TextRows, ".") == 0;
    return out;
  };
  dialogs.ExtremumSearch = [](MainProgram& p) {
    InputExtremumSearch(p.Con, p.Options, p.LastBody, &p.Bodies.BodyName);
    DialogOutcome out;
    // SearchExtremum is cleared when the dialog opens and set once a key is chosen, so it tells
    // Esc from a choice.
    out.Done = p.Options.SearchExtremum != 0;
    if (out.Done) out.Confirmed = ConfirmOverwrite(p.Con, p.Values.TextRows, ".") == 0;
    return out;
  };
  (void)m;
}
