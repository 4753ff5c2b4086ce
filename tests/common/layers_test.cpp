/*
 * Pins the layer masks: numbers 0 to 31 give one bit, numbers outside give an empty mask, and the
 * default query mask leaves out a single layer of the thirty-two.
 */
#include "common/layers.h"

#include <gtest/gtest.h>

namespace precinct {
namespace {

TEST(Layers, LayerBitIsEmptyOutsideTheThirtyTwoLayers) {
    EXPECT_EQ(layerBit(layer::kNpc), 1u << 13);
    EXPECT_EQ(layerBit(31), 0x80000000u);
    EXPECT_EQ(layerBit(32), 0u);
    EXPECT_EQ(layerBit(-1), 0u);
}

TEST(Layers, DefaultQueriesSkipOnlyTheIgnoredLayer) {
    EXPECT_FALSE(maskHas(kDefaultQueryMask, layer::kIgnoreQueries));
    for (int n = 0; n < layer::kCount; ++n) {
        if (n == layer::kIgnoreQueries) continue;
        EXPECT_TRUE(maskHas(kDefaultQueryMask, n)) << n;
    }
}

}  // namespace
}  // namespace precinct
