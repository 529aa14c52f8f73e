/*
 * Holds the settings of one page and lets them be archived. The base class offers getters and
 * private_ setters, which the mutable subclass forwards to under plain names, so both share the
 * same fields and the same coding methods. An entry may exist without a name, but a page map's
 * constructor and decoder leave such an entry out.
 */
#pragma once

#include "Classes/Model/VQFCardTypes.h"
#include "platform/foundation/Archivable.h"

#include <memory>
#include <optional>
#include <string>

// One page of the page map: its name, type, fetch query template and two flags.
class VQFPageMapEntry : public platform::Archivable {
public:
    // The registry and the page map's list of archivable classes both use this string, so it has
    // to stay the same for stored archives.
    static constexpr const char* kClassName = "VQFPageMapEntry";

    VQFPageMapEntry() = default;
    VQFPageMapEntry(std::optional<std::string> pageName, VQFPageType pageType)
        : pageName_(std::move(pageName)), pageType_(pageType) {}

    bool shouldDoServerUpdate() const { return shouldDoServerUpdate_; }
    bool showBannerAd() const { return showBannerAd_; }
    const std::optional<std::string>& pageName() const { return pageName_; }
    VQFPageType pageType() const { return pageType_; }
    const std::optional<std::string>& pageUpdateURLTemplate() const { return pageUpdateURLTemplate_; }

    // Public despite the prefix: any holder of a non-const entry can call these setters, and an
    // entry shared with a page map changes there too.
    void private_setPageName(std::optional<std::string> v) { pageName_ = std::move(v); }
    void private_setPageType(VQFPageType v) { pageType_ = v; }
    void private_setPageUpdateURLTemplate(std::optional<std::string> v) { pageUpdateURLTemplate_ = std::move(v); }
    void private_setShouldDoServerUpdate(bool v) { shouldDoServerUpdate_ = v; }
    void private_setShowBannerAd(bool v) { showBannerAd_ = v; }

    std::string className() const override { return kClassName; }
    // Missing flags decode as true, a missing type as 0.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    // Both flags start as true, the same value that decoding gives to a missing flag.
    bool shouldDoServerUpdate_ = true;
    bool showBannerAd_ = true;
    std::optional<std::string> pageName_;
    // 0 means no known type; the page report neither lists nor opens such a page.
    VQFPageType pageType_ = 0;
    std::optional<std::string> pageUpdateURLTemplate_;
};

// The entry with public setters, as the page map's builders make it.
class VQFMutablePageMapEntry : public VQFPageMapEntry {
public:
    static constexpr const char* kClassName = "VQFMutablePageMapEntry";

    using VQFPageMapEntry::VQFPageMapEntry;

    void setPageName(std::optional<std::string> v) { private_setPageName(std::move(v)); }
    void setPageType(VQFPageType v) { private_setPageType(v); }
    void setPageUpdateURLTemplate(std::optional<std::string> v) { private_setPageUpdateURLTemplate(std::move(v)); }
    void setShouldDoServerUpdate(bool v) { private_setShouldDoServerUpdate(v); }
    void setShowBannerAd(bool v) { private_setShowBannerAd(v); }

    std::string className() const override { return kClassName; }
    // Runs from the class itself up to the root, naming the base entry class in between.
    std::vector<std::string> classHierarchy() const override { return {kClassName, VQFPageMapEntry::kClassName, "NSObject"}; }
};
