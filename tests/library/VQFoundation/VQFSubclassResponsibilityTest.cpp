/*
 * Checks that calling a method a subclass did not override ends the process with a message naming
 * the object's dynamic class, even through a base reference.
 */
#include "library/VQFoundation/VQFSubclassResponsibility.h"

#include <gtest/gtest.h>

namespace {

class AbstractStep {
public:
    virtual ~AbstractStep() = default;
    virtual void run() { raiseSubclassResponsibility(*this, "run"); }
};

class ForgetfulStep : public AbstractStep {};

} // namespace

TEST(VQFSubclassResponsibilityDeathTest, EndsTheProgramNamingTheDynamicClass) {
    ForgetfulStep step;
    AbstractStep& base = step;
    EXPECT_DEATH(base.run(), "'VQFSubclassResponsibility'.*Must subclass .*ForgetfulStep and override the method run\\.");
}
