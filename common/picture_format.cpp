// Pictures: FormatPicture (see number_text.h).
#include <cmath>
#include <vector>

#include "common/decimal_digits.h"
#include "common/number_text.h"

namespace {

enum class Kind { Zero, Hash, Point, Literal };
struct Token {
  Kind kind;
  char c;
};

std::vector<Token> ParsePicture(std::string_view p) {
  std::vector<Token> t;
  bool point = false;
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (c == '\\') {
      t.push_back({Kind::Literal, i + 1 < p.size() ? p[++i] : '\\'});
    } else if (c == '*') {
      ++i;  // fill directive and its character: no fill is printed
    } else if (c == '0') {
      t.push_back({Kind::Zero, c});
    } else if (c == '#') {
      t.push_back({Kind::Hash, c});
    } else if (c == '.' && !point) {
      point = true;
      t.push_back({Kind::Point, c});
    } else {
      t.push_back({Kind::Literal, c});
    }
  }
  return t;
}

bool IsDigitPlace(const Token& t) { return t.kind == Kind::Zero || t.kind == Kind::Hash; }

}  // namespace

std::string FormatPicture(long double x, std::string_view picture) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
  std::vector<Token> t = ParsePicture(picture);
  size_t point = t.size();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].kind == Kind::Point) point = i;

  // Integer places (left to right) and decimal places.
  std::vector<size_t> int_places, dec_places;
  for (size_t i = 0; i < t.size(); ++i)
    if (IsDigitPlace(t[i])) (i < point ? int_places : dec_places).push_back(i);

  const bool neg = x < 0;
  std::string s = common_detail::FixedDigits(std::fabs(x), static_cast<int>(dec_places.size()));
  size_t dot = s.find('.');
  std::string ip = s.substr(0, dot);
  std::string fp = dot == std::string::npos ? std::string() : s.substr(dot + 1);

  // Zero padding from the leftmost "0" place; "#" places stay empty.
  size_t min_int = 0;
  for (size_t k = 0; k < int_places.size(); ++k)
    if (t[int_places[k]].kind == Kind::Zero) {
      min_int = int_places.size() - k;
      break;
    }
  if (ip == "0" && min_int == 0) ip.clear();
  if (ip.size() < min_int) ip.insert(0, min_int - ip.size(), '0');

  // Trailing "#" decimal places drop their zeros.
  size_t dec_shown = fp.size();
  while (dec_shown > 0 && t[dec_places[dec_shown - 1]].kind == Kind::Hash && fp[dec_shown - 1] == '0')
    --dec_shown;

  std::string out;
  bool sign_pending = neg;
  auto put_sign = [&] {
    if (sign_pending) out += '-';
    sign_pending = false;
  };
  // Integer digits fill the places from the right; surplus digits go to the
  // leftmost place; with no integer place they go before the point.
  const size_t n = int_places.size();
  size_t int_k = 0, dec_k = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (n == 0 && !ip.empty() && i == point) {
      put_sign();
      out += ip;
      ip.clear();
    }
    switch (t[i].kind) {
      case Kind::Literal:
        out += t[i].c;
        break;
      case Kind::Point:
        put_sign();
        out += '.';
        break;
      case Kind::Zero:
      case Kind::Hash:
        if (i < point) {
          // Place int_k shows ip[last]; the leftmost place also the surplus.
          long long last = static_cast<long long>(ip.size()) - static_cast<long long>(n - int_k);
          long long first = int_k == 0 ? 0 : last;
          if (last >= 0) {
            put_sign();
            out.append(ip, static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
          }
          ++int_k;
        } else {
          if (dec_k < dec_shown) {
            put_sign();
            out += fp[dec_k];
          }
          ++dec_k;
        }
        break;
    }
  }
  if (!ip.empty() && n == 0) {  // no point and no place: digits at the end
    put_sign();
    out += ip;
  }
  return out;
}
