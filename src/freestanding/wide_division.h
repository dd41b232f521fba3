// The 64-bit division of a 32-bit processor without a C library's helpers: the compiler calls
// __udivdi3 and its kin for every 64-bit / and %, which the bare PC's runtime answers with
// this. The compiler's own libgcc has them too, but Debian builds it for CPUs with ENDBR32,
// which a 386 or 486 refuses.
#pragma once

#include <cstdint>

namespace torvanix {

// Returns dividend / divisor (divisor not 0) and sets remainder to dividend % divisor, with
// 32-bit divisions alone: one where both fit in 32 bits, else a shift and subtract a bit.
std::uint64_t DivideWide(std::uint64_t dividend, std::uint64_t divisor, std::uint64_t& remainder);

}  // namespace torvanix
