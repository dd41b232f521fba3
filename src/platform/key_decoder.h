// Turns the bytes a terminal sends into PC key texts, one key at a time.
#pragma once

#include <map>
#include <string_view>

#include "base/types.h"
#include "platform/pc_keys.h"

namespace torvanix {

enum class DecodeStatus {
  Empty,       // nothing pending
  Incomplete,  // the start of a sequence whose rest may still be on its way
  Key,         // a whole key: length bytes give key
};

struct DecodedKey {
  DecodeStatus status = DecodeStatus::Empty;
  int length = 0;  // bytes taken from the front of the input
  String key;      // PC key text: one character code, or a zero byte and a scan code
};

class KeyDecoder {
 public:
  // Starts with the common sequences; utf8 says whether characters arrive as UTF-8.
  explicit KeyDecoder(bool utf8);

  // Teaches the decoder one more sequence (from terminfo); it wins over an earlier one.
  void AddSequence(const String& bytes, const String& key);

  // Decodes the first key of pending. While moreMayCome, a lone Esc or the start of a
  // sequence is reported Incomplete; otherwise whatever is there is taken as it stands.
  DecodedKey Decode(std::string_view pending, bool moreMayCome) const;

 private:
  bool IsProperPrefix(std::string_view pending) const;
  DecodedKey DecodeUtf8(std::string_view pending, bool moreMayCome) const;

  bool utf8_;
  std::map<String, String, std::less<>> sequences_;
  std::size_t longest_ = 0;
};

}  // namespace torvanix
