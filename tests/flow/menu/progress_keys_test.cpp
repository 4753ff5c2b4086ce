/*
 * Checks how progress::gunKey writes an item index into the caller's buffer, reused for each key.
 */
#include <gtest/gtest.h>

#include "flow/progress_keys.h"

namespace precinct::testing {
namespace {

TEST(ProgressKeysTest, GunKeysAreGunAndThePlainDecimalItemIndex) {
    progress::GunKeyBuffer buffer;
    EXPECT_EQ(progress::gunKey(0, buffer), "Gun0");
    EXPECT_EQ(progress::gunKey(3, buffer), "Gun3");
    EXPECT_EQ(progress::gunKey(12, buffer), "Gun12");
    // Written as a subtraction because the literal 2147483648 does not fit an int.
    EXPECT_EQ(progress::gunKey(-2147483647 - 1, buffer), "Gun-2147483648") << "the buffer holds any int";
}

}  // namespace
}  // namespace precinct::testing
