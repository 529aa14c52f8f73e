/*
 * Supplies the app's fonts, colours, sizes and bar styling. What is kept between calls lives in
 * one FactoryState behind one mutex: shared caches keyed by name or hex text, single values filled
 * in by once(), and the blurring answer. Other values are built anew at each call. The mutex is
 * not recursive, so code that holds it must not call back into a method that takes it.
 */
#include "Classes/ui/VQUIAppearanceFactory.h"

#include "Classes/ui/UIColor+VQF.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/ui/NavigationBar.h"

#include "platform/foundation/ResetRegistry.h"
#include <mutex>
#include <optional>

using platform::ColorPtr;
using platform::FontPtr;

namespace {

// One struct holds everything the factory remembers, so that a reset is a single assignment. An
// empty pointer or optional means the value has not been made yet.
struct FactoryState {
    VQUIAppearanceFactory::Caches caches;
    std::optional<bool> blurringSupported;
    FontPtr sponsorTitleFont;
    ColorPtr cardContent, feedHeaderBackground, cardBackgroundOpaque, innerCollectionCellBackground;
};

std::mutex& stateMutex() {
    // A function-local static is built on first use, so it is ready even for a caller that runs
    // during static initialisation.
    static std::mutex mutex;
    return mutex;
}

// With stateMutex() held.
FactoryState& state() {
    static FactoryState current;
    // The four caches are always filled together, so an empty fonts pointer stands for all of
    // them. This is true on the first call and again after a reset, which is how the caches come
    // back.
    if (!current.caches.fonts) {
        current.caches = {std::make_shared<VQUIAppearanceFontCache>(), std::make_shared<VQUIAppearanceColorCache>(),
                          std::make_shared<VQUIAppearanceFontCache>(), std::make_shared<VQUIAppearanceColorCache>()};
    }
    return current;
}

// A value made on first use and kept.
template <typename T, typename Make>
T once(T FactoryState::*member, Make make) {
    std::lock_guard<std::mutex> lock(stateMutex());
    T& slot = state().*member;
    // make() runs with the lock held, so it must not use sharedCache(), isBlurringSupported() or
    // another once(): that would lock the same mutex twice. A null result is returned but not
    // kept, and the next call tries again.
    if (!slot) slot = make();
    return slot;
}

bool isPadIdiom() { return deviceType_vqf() == 1; }

// "42" gives 42; text that does not start with digits gives nothing.
std::optional<long> leadingNumber(const std::string& text) {
    std::size_t i = 0;
    // No further digit is read once value reaches 100000, so the result cannot pass 999999 or
    // overflow: "1234567" gives 123456.
    long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000) value = value * 10 + (text[i++] - '0');
    if (i == 0) return std::nullopt;
    return value;
}

// One of the shared caches, without copying the others: fonts and colours are asked for per row.
template <typename T>
std::shared_ptr<T> sharedCache(std::shared_ptr<T> VQUIAppearanceFactory::Caches::*member) {
    std::lock_guard<std::mutex> lock(stateMutex());
    // Only the pointer is copied under the lock. The caller then uses the cache without holding
    // stateMutex(), and the cache lives on for that caller even if a reset drops it.
    return state().caches.*member;
}

} // namespace

VQUIAppearanceFactory::Caches VQUIAppearanceFactory::sharedCaches() {
    std::lock_guard<std::mutex> lock(stateMutex());
    return state().caches;
}

void VQUIAppearanceFactory::initialize() { sharedCaches(); }

void VQUIAppearanceFactory::resetForTesting() {
    std::lock_guard<std::mutex> lock(stateMutex());
    // Objects already handed out stay valid for their holders, but later calls get new caches and
    // values, so the two must not be expected to be the same instances.
    state() = FactoryState{};
}

FontPtr VQUIAppearanceFactory::fontWithName(const std::string& name, double size, const std::string& sizeString) {
    return sharedCache(&Caches::fonts)->fontWithName(name, size, sizeString);
}

// The size is passed as number and as text; deriving the text here keeps the two in step.
FontPtr VQUIAppearanceFactory::cachedFont(const char* face, int size) { return fontWithName(face, size, std::to_string(size)); }

FontPtr VQUIAppearanceFactory::fontWithFallback(const char* face, const char* fallback, int size) {
    // The fallback is tried only when the first face gives no font. If it gives none either, the
    // result is null.
    if (FontPtr font = cachedFont(face, size)) return font;
    return cachedFont(fallback, size);
}

ColorPtr VQUIAppearanceFactory::cachedColor(const char* hex) { return sharedCache(&Caches::colors)->colorWithRGBAHex(hex); }

// Reads the two numbers after the first underscore: "x_3.3" gives major 3 and minor 3, which is
// enough for device type 1 (3 > 2) but not for other types, which need a major above 3. For type
// 1, "x_2.5" passes and "x_2.4" does not. A text without an underscore, or without a dot after it,
// counts as not supported.
bool VQUIAppearanceFactory::isBlurringSupportedForDevice(const std::string& modelString, unsigned long deviceType) {
    std::size_t underscore = modelString.find('_');
    if (underscore == std::string::npos) return false;
    std::string version = modelString.substr(underscore + 1);
    std::size_t dot = version.find('.');
    if (dot == std::string::npos) return false;
    // Read as decimal integers: text without digits reads as 0.
    long major = leadingNumber(version.substr(0, dot)).value_or(0);
    long minor = leadingNumber(version.substr(dot + 1)).value_or(0);
    if (deviceType != 1) return major > 3;
    if (major <= 1) return false;
    if (major == 2) return minor > 4;
    if (major == 3) return minor > 2;
    return true;
}

bool VQUIAppearanceFactory::isBlurringSupported() {
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        if (state().blurringSupported) return *state().blurringSupported;
    }
    // Worked out between the two locked sections, so the device queries run without the mutex. Two
    // first callers may both get here; each stores its answer, and later calls reuse the stored
    // one.
    bool supported = isBlurringSupportedForDevice(deviceTypeAndModelString_vqf(), deviceType_vqf());
    std::lock_guard<std::mutex> lock(stateMutex());
    state().blurringSupported = supported;
    return supported;
}

void VQUIAppearanceFactory::applyStyleToNavigationBarDefaultDark(platform::NavigationBar& bar) {
    bar.setBarStyle(static_cast<platform::BarStyle>(navigationBarStyle()));
    bar.setTranslucent(true);
    bar.setBarTintColor(navigationBarTintColor());
    platform::TextAttributes title;
    title.foregroundColor = platform::Color::whiteColor();
    bar.setTitleTextAttributes(title);
}

// Fonts given in words.

FontPtr VQUIAppearanceFactory::cardSystemFontCardSponsorTitle() {
    return once(&FactoryState::sponsorTitleFont, [] { return platform::Font::fontWithName("HelveticaNeue", 12); });
}

FontPtr VQUIAppearanceFactory::cardSystemFontCardContent() { return cardSystemFontListRowTitle(); }

// Colours given in words.

ColorPtr VQUIAppearanceFactory::globalTintColor() { return vqf_colorFromString("ch,F89F1E"); }
ColorPtr VQUIAppearanceFactory::defaultVCBackgroundColor() { return vqf_colorFromString("ch,0E0E0F"); }
ColorPtr VQUIAppearanceFactory::navigationBarOpaqueTintColor() { return vqf_colorFromString("ch,3A3A3A"); }

ColorPtr VQUIAppearanceFactory::navigationBarTintColor() {
    // Depends on isBlurringSupported(), which takes stateMutex(), so this colour must not be moved
    // into a once() slot as it stands.
    return vqf_colorFromString(isBlurringSupported() ? "ch,2E2E2E" : "ch,3B3B3B");
}

ColorPtr VQUIAppearanceFactory::globalDimmedTintColor() { return platform::Color::redColor(); }
ColorPtr VQUIAppearanceFactory::micRequestBlockScreenTitleColor() { return platform::Color::whiteColor(); }

// The hex text is a temporary string, but it lives until the whole call is done, by which time
// cachedColor() has finished with the pointer.
ColorPtr VQUIAppearanceFactory::cardSystemColorCardTitle() { return cachedColor(cardSystemColorHexCardTitle().c_str()); }
ColorPtr VQUIAppearanceFactory::cardSystemColorCardSubtitle() { return cachedColor(cardSystemColorHexCardSubtitle().c_str()); }
ColorPtr VQUIAppearanceFactory::cardSystemColorCardBackgroundTranslucent() {
    return cachedColor(cardSystemColorHexCardBackgroundTranslucent().c_str());
}

ColorPtr VQUIAppearanceFactory::cardSystemColorCardContent() {
    return once(&FactoryState::cardContent, [] { return vqf_colorFromString("ch,8a8a8a"); });
}
ColorPtr VQUIAppearanceFactory::cardSystemColorFeedHeaderBackground() {
    // A grey of 63 / 255, about 0.25, on all three channels and slightly see-through at alpha 0.9;
    // the card background below is darker, about 0.18, and opaque.
    return once(&FactoryState::feedHeaderBackground,
                [] { return platform::Color::colorWithRed(63 / 255.0, 63 / 255.0, 63 / 255.0, 0.9); });
}
ColorPtr VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque() {
    return once(&FactoryState::cardBackgroundOpaque,
                [] { return platform::Color::colorWithRed(45 / 255.0, 45 / 255.0, 45 / 255.0, 1); });
}
ColorPtr VQUIAppearanceFactory::cardSystemColorCardInnerCollectionCellBackgroundColor() {
    return once(&FactoryState::innerCollectionCellBackground, [] { return platform::Color::colorWithRed(0.2, 0.2, 0.2, 1); });
}

// Sizes, numbers, insets and images.

long VQUIAppearanceFactory::navigationBarStyle() { return 1; }
double VQUIAppearanceFactory::defaultTopLayoutGuideLengthWithNavigationBarAndStatusBar() { return 64.0; }
double VQUIAppearanceFactory::defaultTopLayoutGuideLengthWithStatusBar() { return 20.0; }
platform::Size VQUIAppearanceFactory::spotifyAlertSize() {
    return isPadIdiom() ? platform::Size{540, 612} : platform::Size{270, 365};
}
platform::Size VQUIAppearanceFactory::addToPlaylistAlertSize() {
    return isPadIdiom() ? platform::Size{540, 612} : platform::Size{270, 335};
}
// Repeats the two heights from addToPlaylistAlertSize(), 612 / 335 or about 1.83; a change to
// either height has to be made here too.
double VQUIAppearanceFactory::addToPlaylistAlertPadPhoneHeightRatio() { return 612.0 / 335.0; }
platform::Size VQUIAppearanceFactory::permissionPreScreenAlertSize() { return {300, 269}; }
platform::EdgeInsets VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets() { return {0, 8, 0, 8}; }

std::shared_ptr<const platform::Image> VQUIAppearanceFactory::imageForForwardSegmentedControlDivider() {
    return platform::Image::imageNamed("ios7_control-nav-divider");
}
std::shared_ptr<const platform::Image> VQUIAppearanceFactory::imageForBlackNavigationBarButtonItemWithControlState(unsigned) {
    // Null for every control state: the argument is ignored here and in the two functions below,
    // so callers must cope with having no image.
    return nullptr;
}
std::shared_ptr<const platform::Image> VQUIAppearanceFactory::imageForBlackNavigationBarBackButtonWithControlState(unsigned) {
    return nullptr;
}
std::shared_ptr<const platform::Image>
VQUIAppearanceFactory::imageForRegistrationNavigationBarButtonItemWithControlState(unsigned) {
    return nullptr;
}

namespace {
// The variable exists only for its initialiser, which registers the reset during static
// initialisation; nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool kVQUIAppearanceFactoryResetRegistered =
    platform::ResetRegistry::add(&VQUIAppearanceFactory::resetForTesting);
} // namespace
