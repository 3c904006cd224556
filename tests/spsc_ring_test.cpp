// The queue that carries tones from the program to the audio thread.

#include <gtest/gtest.h>

#include "hosts/sound/spsc_ring.h"

namespace plim::sound {
namespace {

TEST(SpscRing, KeepsOrderAndRefusesWhenFull) {
    SpscRing<int, 4> ring;
    EXPECT_EQ(ring.front(), nullptr);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(ring.push(i));
    }
    EXPECT_FALSE(ring.push(5));
    for (int i = 1; i <= 4; ++i) {
        ASSERT_NE(ring.front(), nullptr);
        EXPECT_EQ(*ring.front(), i);
        ring.pop();
        EXPECT_TRUE(ring.push(10 + i));  // wraps around
    }
    EXPECT_EQ(*ring.front(), 11);
}

}  // namespace
}  // namespace plim::sound
