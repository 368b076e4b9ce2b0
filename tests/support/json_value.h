#pragma once
// A strict reader of one JSON value (RFC 8259), for checking files the
// program writes: a text that is not exactly one well-formed value is
// refused with the offset where it went wrong.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx415::testing {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;  // kNumber: as written; kString: the decoded UTF-8
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  bool Is(Kind k) const { return kind == k; }
  // The member `name` of an object, or nullptr.
  const JsonValue* Member(const std::string& name) const;
};

// The value `text` holds, or nothing with `error` set.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error);

}  // namespace qx415::testing
