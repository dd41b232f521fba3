// Standard output and standard error of the program started from DOS: DOS file handles,
// written through INT 21h (function 40h) in real mode, each line end as CR LF, as DOS's files
// and its console have them. A redirected report (`TORVANIX --check > REPORT.TXT`) goes out in
// pieces as large as the real-mode half's buffer; on the console, or any other device, a line
// at a time as it is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "barepc/real_mode.h"
#include "freestanding/text_sink.h"

namespace torvanix::bare {

inline constexpr std::uint16_t kStandardOutput = 1;
inline constexpr std::uint16_t kStandardError = 2;

// What DOS does with a file handle, as a DosOutput needs it.
class DosHandles {
 public:
  virtual ~DosHandles() = default;
  // The most bytes one Write takes.
  virtual std::size_t MostBytes() const = 0;
  // What a write did: the bytes written (fewer than asked, where the disk is full), or the
  // DOS error code that refused it.
  struct Written {
    std::size_t count = 0;
    std::uint16_t error = 0;  // 0: none
  };
  virtual Written Write(std::uint16_t handle, std::string_view bytes) = 0;
  // Returns the handle's device information word (INT 21h AX 4400h), or nothing on an error.
  virtual std::optional<std::uint16_t> DeviceInformation(std::uint16_t handle) = 0;
};

// DOS's own handles, through the real-mode half's buffer.
class RealModeDos final : public DosHandles {
 public:
  explicit RealModeDos(RealMode& realMode) : realMode_(realMode) {}
  std::size_t MostBytes() const override;
  Written Write(std::uint16_t handle, std::string_view bytes) override;
  std::optional<std::uint16_t> DeviceInformation(std::uint16_t handle) override;

 private:
  RealMode& realMode_;
};

class DosOutput final : public TextSink {
 public:
  DosOutput(DosHandles& dos, std::uint16_t handle);
  // Takes text; after a failed write, drops it.
  void Write(std::string_view text) override;
  // Writes what is held.
  void Flush();
  // Returns true where the handle is the console (a device for its output).
  bool IsConsole() const { return console_; }
  // Returns true where the last character taken ended a line, or none was taken.
  bool AtLineStart() const { return atLineStart_; }
  // Returns why the first write that failed did ("the disk is full", "DOS error 5"), or "".
  const std::string& Error() const { return error_; }
  // Returns how many writes it has asked DOS for.
  std::size_t Writes() const { return writes_; }

 private:
  DosHandles& dos_;
  std::uint16_t handle_;
  bool device_ = false;
  bool console_ = false;
  bool atLineStart_ = true;
  std::size_t writes_ = 0;
  std::string held_;
  std::string error_;
};

}  // namespace torvanix::bare
