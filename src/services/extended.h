#pragma once
// The run-time's extended precision: reals with a 64-bit significand and a 15-bit exponent, in
// which the program's arithmetic is carried out before it is stored back as single precision.
//
// Held in a long double. Where long double is that type (x86), every operation is its own.
// Where it is wider (wasm32's 128-bit software float, 113 bits of significand, the same
// exponent), each result is rounded to 64 bits, to nearest with ties to even, so that every build
// computes the same numbers. That rounding of the wider result is the correct rounding whenever
// the wider result is exact, as the sums, differences and products of the program's singles,
// doubles and 16-bit integers are; the program divides only by 2, 5 and 100, whose wider
// quotients never lie halfway between two 64-bit values.

#include <cfloat>
#include <cmath>
#include <compare>
#include <cstdint>

namespace plim::services {

static_assert(LDBL_MANT_DIG == 64 || (LDBL_MANT_DIG == 113 && LDBL_MAX_EXP == 16384),
              "long double is neither the 80-bit extended type nor IEEE binary128");

// A long double rounded to a 64-bit significand; itself where long double has one.
constexpr long double to_64_bits(long double value) {
    if constexpr (LDBL_MANT_DIG == 64) {
        return value;
    } else {
        // binary128, little-endian: sign, 15-bit exponent and the top 48 fraction bits in
        // `high`, the low 64 fraction bits in `low`. Of its 112 fraction bits the 80-bit type has
        // 63; its subnormals, with the same smallest exponent, keep the same 63.
        struct Halves {
            std::uint64_t low;
            std::uint64_t high;
        };
        constexpr int kDropped = 112 - 63;
        constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDropped) - 1;
        constexpr std::uint64_t kHalf = std::uint64_t{1} << (kDropped - 1);
        constexpr std::uint64_t kUnit = std::uint64_t{1} << kDropped;
        auto bits = __builtin_bit_cast(Halves, value);
        if (((bits.high >> 48) & 0x7FFF) == 0x7FFF) {
            return value;  // infinite or not a number
        }
        const std::uint64_t dropped = bits.low & kDroppedMask;
        bits.low &= ~kDroppedMask;
        if (dropped > kHalf || (dropped == kHalf && (bits.low & kUnit) != 0)) {
            bits.low += kUnit;
            if (bits.low < kUnit) {
                ++bits.high;  // the carry; a full significand carries on into the exponent
            }
        }
        return __builtin_bit_cast(long double, bits);
    }
}

class Extended {
  public:
    constexpr Extended() = default;
    // From any integer, single, double or long double, as the built-in type converts them.
    constexpr Extended(long double value) : value_(to_64_bits(value)) {}

    constexpr explicit operator long double() const { return value_; }
    constexpr explicit operator double() const { return static_cast<double>(value_); }
    constexpr explicit operator float() const { return static_cast<float>(value_); }

    friend constexpr Extended operator+(Extended a, Extended b) { return a.value_ + b.value_; }
    friend constexpr Extended operator-(Extended a, Extended b) { return a.value_ - b.value_; }
    friend constexpr Extended operator*(Extended a, Extended b) { return a.value_ * b.value_; }
    friend constexpr Extended operator/(Extended a, Extended b) { return a.value_ / b.value_; }
    friend constexpr Extended operator-(Extended a) { return -a.value_; }
    friend constexpr bool operator==(Extended a, Extended b) { return a.value_ == b.value_; }
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b) {
        return a.value_ <=> b.value_;
    }

  private:
    long double value_ = 0;
};

// The whole numbers at or below, and toward zero; the magnitude. All exact, the sign of a zero
// kept. The floor comes from the nearest whole number, which is the floor or the one above it in
// any rounding mode: the library's floor sets the mode to round down and back on every call, which
// stalls the 80-bit type's unit.
inline Extended floor(Extended value) {
    const auto x = static_cast<long double>(value);
    const long double nearest = std::rint(x);
    return nearest > x ? nearest - 1 : nearest;
}
inline Extended trunc(Extended value) {
    const auto x = static_cast<long double>(value);
    return x < 0 ? -floor(-x) : floor(x);
}
inline Extended fabs(Extended value) {
    return std::fabs(static_cast<long double>(value));
}

}  // namespace plim::services
