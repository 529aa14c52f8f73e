/*
 * Checks that numbers print as unsigned 64-bit text, where -1 wraps to 2^64 - 1, and that zero is
 * no valid identifier.
 */
#include "library/VQFoundation/NSNumber+VQF.h"

#include <gtest/gtest.h>

using platform::Value;

TEST(NSNumberVQF, UnsignedTextAndValidIdentifiers) {
    EXPECT_EQ(unsignedLongLongString(Value(1234567890123LL)), "1234567890123");
    EXPECT_EQ(unsignedLongLongString(Value(-1)), "18446744073709551615");
    EXPECT_FALSE(isValidUUID(Value(0)));
    EXPECT_FALSE(isValidUUID(Value(0.0)));
    EXPECT_TRUE(isValidUUID(Value(42)));
    EXPECT_TRUE(isValidUUID(Value(0.5)));
}
