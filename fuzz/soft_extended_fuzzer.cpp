// Feeds SoftExtended and the x87 unit the same bytes and stops at the first
// result that differs in any bit. Input: one byte choosing the operation,
// then the 80 bits of each operand (significand, then sign and exponent,
// little-endian as the unit stores them); missing bytes are zero. For the
// conversions from a double or an integer the first operand's significand
// is taken as the double's or the integer's bits.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/testing/x87_reference.h"

namespace {

using tpm::ExtendedBits;
using tpm::x87::Operation;

ExtendedBits Operand(const std::uint8_t* bytes) { return tpm::x87::BitsFromBytes(bytes); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t input[21] = {};
  std::memcpy(input, data, size < sizeof input ? size : sizeof input);
  const auto operation = static_cast<Operation>(input[0] % static_cast<int>(Operation::Count));
  if (const auto difference = tpm::x87::Disagreement(operation, Operand(input + 1), Operand(input + 11))) {
    std::fprintf(stderr, "SoftExtended differs from the x87 unit: %s\n", difference->c_str());
    std::abort();
  }
  return 0;
}
