// The keyboard through the PS/2 controller and IRQ 1, with no BIOS: each byte the keyboard
// sends decoded as it comes (scan_codes.h), its keys queued in the order pressed, Ctrl-Break
// kept as a request apart from them, the lock lights kept with the locks, Ctrl-Alt-Del
// restarting the machine as the BIOS would.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "barepc/scan_codes.h"

namespace torvanix::bare {

// Keys in the order pressed, one side putting them in (the interrupt) and the other taking
// them out; a key that finds the queue full is dropped, as the BIOS drops it.
class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 32;

  // Puts key at the end; returns false, keeping nothing, where the queue is full.
  bool Put(const KeyEvent& key) {
    const std::size_t next = (tail_ + 1) % kCapacity;
    if (next == head_) return false;
    keys_[tail_] = key;
    // The key is whole before the taker can see it: the interrupt never runs halfway.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tail_ = next;
    return true;
  }
  // Takes the first key into key; returns false where there is none.
  bool Take(KeyEvent& key) {
    if (Empty()) return false;
    key = keys_[head_];
    std::atomic_signal_fence(std::memory_order_seq_cst);
    head_ = (head_ + 1) % kCapacity;
    return true;
  }
  bool Empty() const { return head_ == tail_; }

 private:
  KeyEvent keys_[kCapacity];
  volatile std::size_t head_ = 0;  // the next to take
  volatile std::size_t tail_ = 0;  // where the next goes
};

class Ps2Keyboard {
 public:
  // Starts taking the keyboard's bytes through IRQ 1, the BIOS's shift flags (0040:0017) the
  // state to go on from, and the lights set to match them.
  void Start(std::uint8_t biosFlags);
  // Masks IRQ 1 again and returns the shift flags as they stand, for the BIOS.
  std::uint8_t Stop();

  // Takes the next key, or returns false.
  bool TakeKey(KeyEvent& key) { return keys_.Take(key); }
  bool HasKey() const { return !keys_.Empty(); }
  // Returns whether Ctrl-Break was pressed since the last call, and forgets it.
  bool TakeBreak();
  bool BreakPending() const { return break_; }

  // Reads the byte the controller holds and acts on it: IRQ 1's work.
  void TakeByte();

 private:
  // Sends a byte to the keyboard once the controller can take one.
  void Send(std::uint8_t byte);
  // Starts setting the lights when they differ from what the keyboard shows.
  void UpdateLights();

  ScanCodeDecoder decoder_{0};
  KeyQueue keys_;
  volatile bool break_ = false;
  std::uint8_t lightsShown_ = 0xFF;  // none known
  bool lightsCommandSent_ = false;   // EDh sent: its acknowledgement asks for the lights' byte
};

}  // namespace torvanix::bare
