// The members of a JSON object as the reader of a comparison's report takes them: each looked
// at for its type before it is taken, so that nothing here raises, and a member of another
// type is as good as missing.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace torvanix {

using Json = nlohmann::json;

// Each sets out from member key of object when it is there with the type; returns whether.
inline bool TakeCount(const Json& object, const char* key, std::uint64_t& out) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_number_unsigned()) return false;
  out = member->get<std::uint64_t>();
  return true;
}
inline bool TakeText(const Json& object, const char* key, std::string& out) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_string()) return false;
  out = member->get<std::string>();
  return true;
}
inline bool TakeFlag(const Json& object, const char* key, bool& out) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_boolean()) return false;
  out = member->get<bool>();
  return true;
}
// A text or null, null read as "".
inline bool TakeTextOrNull(const Json& object, const char* key, std::string& out) {
  const auto member = object.find(key);
  if (member != object.end() && member->is_null()) {
    out.clear();
    return true;
  }
  return TakeText(object, key, out);
}

// Returns the sum of counts in total, false when it would not fit in 64 bits.
inline bool AddCount(std::uint64_t& total, std::uint64_t count) {
  return !__builtin_add_overflow(total, count, &total);
}

}  // namespace torvanix
