#include "platform/key_decoder.h"

#include <algorithm>

#include "platform/cp437.h"

namespace torvanix {
namespace {

constexpr char kEsc = '\x1b';

// Returns the length of the control sequence (ESC [ parameters intermediates final) at the
// start of text, 0 when it has not ended yet, or -1 when text does not start with one.
int ControlSequenceLength(std::string_view text) {
  if (text.size() < 2 || text[0] != kEsc || text[1] != '[') return -1;
  std::size_t at = 2;
  while (at < text.size() && text[at] >= 0x30 && text[at] <= 0x3F) ++at;  // parameters
  while (at < text.size() && text[at] >= 0x20 && text[at] <= 0x2F) ++at;  // intermediates
  if (at == text.size()) return 0;
  if (text[at] >= 0x40 && text[at] <= 0x7E) return static_cast<int>(at + 1);
  return -1;
}

// Returns how many bytes the UTF-8 sequence with this lead byte has, or 0 for a bad lead byte.
int Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

DecodedKey Taken(int length, String key) {
  return {DecodeStatus::Key, length, std::move(key)};
}

}  // namespace

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) {
  for (const KeySequence& sequence : CommonKeySequences())
    AddSequence(sequence.bytes, sequence.key);
}

void KeyDecoder::AddSequence(const String& bytes, const String& key) {
  if (bytes.empty()) return;
  sequences_[bytes] = key;
  longest_ = std::max(longest_, bytes.size());
}

bool KeyDecoder::IsProperPrefix(std::string_view pending) const {
  const auto next = sequences_.upper_bound(pending);
  return next != sequences_.end() && next->first.size() > pending.size() &&
         next->first.compare(0, pending.size(), pending) == 0;
}

DecodedKey KeyDecoder::Decode(std::string_view pending, bool moreMayCome) const {
  if (pending.empty()) return {};
  // Step 1: the start of a known sequence waits for the rest while it may come.
  if (moreMayCome && IsProperPrefix(pending)) return {DecodeStatus::Incomplete, 0, {}};
  // Step 2: the longest known sequence at the front.
  for (std::size_t length = std::min(longest_, pending.size()); length > 0; --length) {
    const auto found = sequences_.find(pending.substr(0, length));
    if (found != sequences_.end()) return Taken(static_cast<int>(length), found->second);
  }
  // Step 3: an unknown control sequence is one key without a character code, not a
  // burst of characters; anything else after Esc is Esc followed by keys of its own.
  if (pending[0] == kEsc) {
    const int length = ControlSequenceLength(pending);
    if (length > 0) return Taken(length, kUnknownKeyText);
    if (length == 0 && moreMayCome) return {DecodeStatus::Incomplete, 0, {}};
    return Taken(1, String(1, kEsc));
  }
  // Step 4: a character.
  const auto lead = static_cast<unsigned char>(pending[0]);
  if (lead < 0x80) return Taken(1, String(1, pending[0]));
  if (!utf8_) return Taken(1, kUnknownKeyText);
  return DecodeUtf8(pending, moreMayCome);
}

DecodedKey KeyDecoder::DecodeUtf8(std::string_view pending, bool moreMayCome) const {
  const int length = Utf8Length(static_cast<unsigned char>(pending[0]));
  if (length == 0) return Taken(1, kUnknownKeyText);
  char32_t codePoint = static_cast<unsigned char>(pending[0]) & (0x7F >> length);
  for (int at = 1; at < length; ++at) {
    if (at == static_cast<int>(pending.size())) {
      if (moreMayCome) return {DecodeStatus::Incomplete, 0, {}};
      return Taken(at, kUnknownKeyText);
    }
    const auto next = static_cast<unsigned char>(pending[at]);
    if ((next & 0xC0) != 0x80) return Taken(at, kUnknownKeyText);
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are no characters.
  const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
  if (overlong || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
    return Taken(length, kUnknownKeyText);
  }
  // Only the upper half of the PC set is typed as characters: the glyphs of the
  // control codes (such as "☺" for 1) would act as editing keys.
  const int code = Cp437FromUnicode(codePoint);
  if (code < 0x80) return Taken(length, kUnknownKeyText);
  return Taken(length, String(1, static_cast<char>(code)));
}

}  // namespace torvanix
