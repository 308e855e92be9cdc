// A small reader of JSON texts for the data tools: objects, arrays, strings,
// numbers (kept as their text), true, false and null.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct JsonValue {
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } Kind = kNull;
  std::string Text;  // a string's value, or a number's or boolean's text
  std::vector<JsonValue> Items;
  std::map<std::string, JsonValue> Members;

  bool IsNull() const { return Kind == kNull; }
  // The member of that name, or a null value when there is none.
  const JsonValue& operator[](const std::string& name) const;
  // A number or a string read as a number; fallback for null or other kinds.
  double Number(double fallback = 0) const;
};

// Parses a whole JSON text. Throws std::runtime_error with the byte offset on
// a malformed text.
JsonValue ParseJson(const std::string& text);
// Reads and parses a file; throws when it cannot be read or parsed.
JsonValue ReadJsonFile(const std::string& path);
