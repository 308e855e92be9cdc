/*
 * Parses JSON by recursive descent into a tree of JsonValue. ParseJson runs Document, which reads
 * one Value and accepts only white space after it; Value calls itself for nested items and String
 * for keys and texts, all moving the same position p_. A fault throws from Fail with the current
 * byte offset, and ReadJsonFile puts the path in front. Numbers stay text until Number converts
 * them.
 */
#include "data/libraries/json_value.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "common/file_contents.h"

namespace {

class Parser {
 public:
  explicit Parser(const std::string& t) : t_(t) {}

  JsonValue Document() {
    JsonValue v = Value();
    Space();
    if (p_ != t_.size()) Fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void Fail(const char* what) const {
    throw std::runtime_error(std::string("JSON: ") + what + " at byte " + std::to_string(p_));
  }
  void Space() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t')) ++p_;
  }
  // Skips white space, then consumes c only if it comes next, so callers can use it to test for
  // optional characters.
  bool Take(char c) {
    Space();
    if (p_ < t_.size() && t_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail("unexpected character");
  }

  static void AppendUtf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::string String() {
    Expect('"');
    std::string s;
    while (p_ < t_.size() && t_[p_] != '"') {
      char c = t_[p_++];
      if (c == '\\') {
        if (p_ >= t_.size()) Fail("unfinished escape");
        c = t_[p_++];
        switch (c) {
          case 'n': s += '\n'; break;
          case 't': s += '\t'; break;
          case 'r': s += '\r'; break;
          case 'b': s += '\b'; break;
          case 'f': s += '\f'; break;
          case 'u': {
            if (p_ + 4 > t_.size()) Fail("short \\u escape");
            AppendUtf8(s, static_cast<unsigned>(std::strtoul(t_.substr(p_, 4).c_str(), nullptr, 16)));
            p_ += 4;
            break;
          }
          // Covers the quote, the backslash and the slash, which stand for themselves.
          default: s += c; break;
        }
      } else {
        // Other bytes are copied as they are, so UTF-8 in the source passes through unchanged.
        s += c;
      }
    }
    if (p_ >= t_.size()) Fail("unfinished string");
    ++p_;
    return s;
  }

  JsonValue Value() {
    Space();
    if (p_ >= t_.size()) Fail("missing value");
    JsonValue v;
    const char c = t_[p_];
    if (c == '{') {
      ++p_;
      v.Kind = JsonValue::kObject;
      // The empty object is handled first because the loop demands a member. For the same reason a
      // comma before the closing brace fails in String.
      if (Take('}')) return v;
      do {
        Space();
        std::string key = String();
        Expect(':');
        // A repeated key replaces the earlier value.
        v.Members[key] = Value();
      } while (Take(','));
      Expect('}');
    } else if (c == '[') {
      ++p_;
      v.Kind = JsonValue::kArray;
      if (Take(']')) return v;
      do v.Items.push_back(Value());
      while (Take(','));
      Expect(']');
    } else if (c == '"') {
      v.Kind = JsonValue::kString;
      v.Text = String();
    } else if (t_.compare(p_, 4, "null") == 0) {
      // Kind is kNull from the start, so only the position moves.
      p_ += 4;
    } else if (t_.compare(p_, 4, "true") == 0 || t_.compare(p_, 5, "false") == 0) {
      v.Kind = JsonValue::kBool;
      v.Text = t_[p_] == 't' ? "true" : "false";
      p_ += v.Text.size();
    } else {
      const size_t start = p_;
      while (p_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[p_])) || t_[p_] == '-' ||
                                t_[p_] == '+' || t_[p_] == '.' || t_[p_] == 'e' || t_[p_] == 'E'))
        ++p_;
      if (p_ == start) Fail("unexpected character");
      v.Kind = JsonValue::kNumber;
      // Kept as written, so no digits are lost before a caller asks for a double.
      v.Text = t_.substr(start, p_ - start);
    }
    return v;
  }

  // Only a reference: the text must outlive the parser.
  const std::string& t_;
  size_t p_ = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& name) const {
  // One shared null value stands for every missing member, so a chain such as v["a"]["b"] works
  // even when "a" is absent.
  static const JsonValue kNone;
  const auto it = Members.find(name);
  return it == Members.end() ? kNone : it->second;
}

double JsonValue::Number(double fallback) const {
  if ((Kind != kNumber && Kind != kString) || Text.empty()) return fallback;
  char* end = nullptr;
  const double v = std::strtod(Text.c_str(), &end);
  // strtod leaves end at the start when it finds no number. Text after a number is ignored, so "12
  // km" gives 12.
  return end == Text.c_str() ? fallback : v;
}

JsonValue ParseJson(const std::string& text) { return Parser(text).Document(); }

JsonValue ReadJsonFile(const std::string& path) {
  std::string text;
  if (!ReadFileContents(path, text)) throw std::runtime_error("cannot read " + path);
  try {
    return ParseJson(text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}
