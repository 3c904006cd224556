// The run-time's extended arithmetic against results of the 80-bit type, one case a row: a plain
// program, so that the WebAssembly build runs the same table under node as the native build runs
// natively. Every expected value has at most 64 significant bits and so is exact in both.

#include <cstdio>
#include <limits>

#include "services/extended.h"

namespace {

using plim::services::Extended;

struct Case {
    const char* what;
    Extended result;
    long double expected;
};

Extended one_plus(long double tiny) {
    return Extended{1} + tiny;
}

}  // namespace

int main() {
    const Extended three = 3;
    const long double infinity = std::numeric_limits<long double>::infinity();
    const Case cases[] = {
        {"1 / 3 rounds to 64 bits", Extended{1} / three, 0xa.aaaaaaaaaaaaaabp-5L},
        {"2 / 3", Extended{2} / three, 0xa.aaaaaaaaaaaaaabp-4L},
        {"-1 / 3 rounds the magnitude alike", Extended{-1} / three, -0xa.aaaaaaaaaaaaaabp-5L},
        {"a tie below an even last bit stays", one_plus(0x1p-64L), 1},
        {"a tie below an odd last bit goes up", Extended{1 + 0x1p-63L} + 0x1p-64L,
         0x8.000000000000002p-3L},
        {"above the tie goes up", one_plus(0x1.8p-64L), 0x8.000000000000001p-3L},
        {"below the tie goes down", one_plus(0x1p-65L), 1},
        {"the carry of a full significand moves the exponent",
         Extended{0x1.fffffffffffffffep0L} + 0x1p-64L, 2},
        {"a product's low bits are dropped", Extended{1 + 0x1p-40L} * (1 + 0x1p-40L),
         0x8.000000001p-3L},
        {"one tenth times ten", Extended{1} / 10 * 10, 1},
        {"a literal rounds as the 80-bit type reads it", Extended{0.1L}, 0xc.ccccccccccccccdp-7L},
        {"a subnormal tie goes to even", Extended{0x1p-16445L} * 1.5L, 0x1p-16444L},
        {"a subnormal tie stays at even", Extended{0x1p-16445L} * 2.5L, 0x1p-16444L},
        {"rounding up past the largest value overflows",
         Extended{0x1.fffffffffffffffep16383L} + 0x1p16319L, infinity},
        {"a clock reading", Extended{8639999} / 100, 0xa.8bffeb851eb851fp+13L},
    };
    int failures = 0;
    for (const Case& c : cases) {
        const auto result = static_cast<long double>(c.result);
        if (result != c.expected) {
            // printf's %La shows only a double's digits on some libraries: the error shows all.
            std::printf("FAIL %s: %.17g off by %g\n", c.what, static_cast<double>(c.expected),
                        static_cast<double>(result - c.expected));
            ++failures;
        }
    }
    const int total = static_cast<int>(sizeof cases / sizeof cases[0]);
    std::printf("%d of %d cases as the 80-bit type computes them\n", total - failures, total);
    return failures == 0 ? 0 : 1;
}
