/*
 * Checks that the wrapper does not own its object: it reads as null before one is set and after
 * the last owner lets go.
 */
#include "library/VQFoundation/VQFWeakWrapper.h"

#include <gtest/gtest.h>

TEST(VQFWeakWrapper, ReadsAsNullOnceTheObjectIsGone) {
    VQFWeakWrapper<int> wrapper;
    EXPECT_EQ(wrapper.innerObject(), nullptr);

    auto object = std::make_shared<int>(7);
    wrapper.setInnerObject(object);
    EXPECT_EQ(wrapper.innerObject(), object);
    EXPECT_EQ(object.use_count(), 1); // the wrapper does not keep it alive

    object.reset();
    EXPECT_EQ(wrapper.innerObject(), nullptr);
}
