/*
 * Turns a colour into four keyed numbers and back, and registers the class under its archive name
 * during static initialisation.
 */
#include "platform/ui/ArchivedColor.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace platform {

namespace {
[[maybe_unused]] const bool kArchivedColorRegistered =
    ArchivableRegistry::registerClass<ArchivedColor>(ArchivedColor::kClassName);
} // namespace

void ArchivedColor::encodeWithCoder(KeyedArchiver& coder) const {
    // With no colour held, the default RGBA values are written, so the four keys are present in
    // either case.
    const Color::RGBA rgba = color_ ? color_->rgba() : Color::RGBA{};
    coder.encodeDouble(rgba.red, "UIRed");
    coder.encodeDouble(rgba.green, "UIGreen");
    coder.encodeDouble(rgba.blue, "UIBlue");
    coder.encodeDouble(rgba.alpha, "UIAlpha");
}

void ArchivedColor::initWithCoder(KeyedUnarchiver& coder) {
    // Values are found by key, so the order of reading does not matter. The old colour is replaced
    // whole.
    color_ = Color::colorWithRed(coder.decodeDouble("UIRed"), coder.decodeDouble("UIGreen"), coder.decodeDouble("UIBlue"),
                                 coder.decodeDouble("UIAlpha"));
}

} // namespace platform
