// Print masks: UsingFormat and FormatUsing (see number_text.h).
#include <cmath>

#include "common/decimal_digits.h"
#include "common/number_text.h"

using common_detail::ExponentText;
using common_detail::FixedDigits;
using common_detail::ScientificDigits;

struct UsingFormat::Field {
  bool text = false;        // "&"
  bool plus = false;        // leading "+"
  int before = 0;           // "#" places before the point
  bool point = false;       // "." present
  int decimals = 0;         // "#" places after the point
  bool exponent = false;    // "^^^^"
  int Width() const { return (plus ? 1 : 0) + before + (point ? 1 : 0) + decimals + (exponent ? 4 : 0); }
};

namespace {

// Does a field (number or "&" text) start at mask[i]?
bool FieldStarts(std::string_view m, size_t i) {
  char c = m[i];
  if (c == '#' || c == '&') return true;
  auto at = [&](size_t k, char ch) { return k < m.size() && m[k] == ch; };
  if (c == '.') return at(i + 1, '#');
  if (c == '+') return at(i + 1, '#') || (at(i + 1, '.') && at(i + 2, '#'));
  return false;
}

void PadLeft(std::string& out, const std::string& s, int width) {
  if (static_cast<int>(s.size()) < width) out.append(static_cast<size_t>(width) - s.size(), ' ');
  out += s;
}

}  // namespace

UsingFormat::UsingFormat(std::string_view mask) : mask_(mask) {
  for (size_t i = 0; i < mask_.size() && !has_field_; ++i) has_field_ = FieldStarts(mask_, i);
}

bool UsingFormat::NextField(Field& f) {
  // Copy literals up to the next field, starting again at the head of the
  // mask once when its end is reached.
  if (!has_field_) {
    // A mask without fields is copied once; the values follow it.
    out_.append(mask_.substr(pos_ < mask_.size() ? pos_ : mask_.size()));
    pos_ = mask_.size();
    return false;
  }
  bool wrapped = false;
  for (;;) {
    if (pos_ >= mask_.size()) {
      if (wrapped || mask_.empty()) return false;
      wrapped = true;
      pos_ = 0;
      continue;
    }
    if (FieldStarts(mask_, pos_)) break;
    out_ += mask_[pos_++];
  }
  f = Field{};
  if (mask_[pos_] == '&') {
    f.text = true;
    ++pos_;
    return true;
  }
  if (mask_[pos_] == '+') {
    f.plus = true;
    ++pos_;
  }
  while (pos_ < mask_.size() && mask_[pos_] == '#') ++f.before, ++pos_;
  if (pos_ < mask_.size() && mask_[pos_] == '.') {
    f.point = true;
    ++pos_;
    while (pos_ < mask_.size() && mask_[pos_] == '#') ++f.decimals, ++pos_;
  }
  if (mask_.substr(pos_, 4) == "^^^^") {
    f.exponent = true;
    pos_ += 4;
  }
  return true;
}

UsingFormat& UsingFormat::Add(std::string_view text) {
  Field f;
  NextField(f);  // a mask without fields: the text follows it
  out_ += text;
  return *this;
}

namespace {

std::string FixedNumber(long double ax, bool neg, const UsingFormat::Field& f) {
  std::string s = FixedDigits(ax, f.decimals);
  size_t dot = s.find('.');
  std::string ip = s.substr(0, dot);
  std::string fp = dot == std::string::npos ? std::string() : s.substr(dot + 1);
  // A lone "0" before the point only when a place is free for it.
  if (ip == "0" && f.point) {
    int free_places = f.before - (neg && !f.plus ? 1 : 0);
    if (free_places < 1) ip.clear();
  }
  std::string r = neg ? "-" : (f.plus ? "+" : "");
  r += ip;
  if (f.point) r += '.' + fp;
  return r;
}

std::string ExponentNumber(long double ax, bool neg, const UsingFormat::Field& f) {
  int lead = f.plus ? f.before : f.before - 1;  // one place kept for the sign
  if (lead < 0) lead = 0;
  int sig = lead + f.decimals;
  if (sig == 0) lead = sig = 1;
  std::string digits;
  int e = 0;
  ScientificDigits(ax, sig, digits, e);
  // The sign place stays even when a long exponent widens the field.
  std::string r = neg ? "-" : (f.plus ? "+" : (lead < f.before ? " " : ""));
  r.append(digits, 0, static_cast<size_t>(lead));
  if (f.point) r += '.' + digits.substr(static_cast<size_t>(lead));
  r += ExponentText(ax == 0 ? 0 : e - (lead - 1));
  return r;
}

}  // namespace

UsingFormat& UsingFormat::Add(long double x) {
  Field f;
  if (!NextField(f)) {
    out_ += GeneralNumber(x, 15);  // a mask without fields: the value follows it
    return *this;
  }
  if (f.text) {
    out_ += GeneralNumber(x, 15);
    return *this;
  }
  std::string s;
  if (std::isnan(x)) {
    s = "NaN";
  } else if (std::isinf(x)) {
    s = x < 0 ? "-Inf" : (f.plus ? "+Inf" : "Inf");
  } else {
    bool neg = x < 0;  // -0 prints as 0
    long double ax = std::fabs(x);
    s = f.exponent ? ExponentNumber(ax, neg, f) : FixedNumber(ax, neg, f);
  }
  PadLeft(out_, s, f.Width());
  return *this;
}

std::string UsingFormat::Finish() {
  while (pos_ < mask_.size() && !FieldStarts(mask_, pos_)) out_ += mask_[pos_++];
  pos_ = mask_.size();
  return std::move(out_);
}
