// The reason a report did not reach standard output, kept from the write that failed.
#pragma once

#include <streambuf>

namespace torvanix {

// A stream buffer that passes every character on to another and keeps the errno of the
// first write the other refused. The C library's standard output loses that reason: a
// report longer than its buffer fails part-way, later calls overwrite errno, and the last
// flush finds nothing left to say why.
class WriteErrorKeeper final : public std::streambuf {
 public:
  explicit WriteErrorKeeper(std::streambuf& target) : target_(target) {}

  // Returns the errno of the first refused write (EIO where the refusal set none), or 0
  // while every write has gone through.
  int writeErrno() const { return writeErrno_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  // Notes the reason of a refusal, unless an earlier one is already kept.
  void KeepReason();

  std::streambuf& target_;
  int writeErrno_ = 0;
};

}  // namespace torvanix
