#pragma once

#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"

#include <cstdint>
#include <optional>
#include <string>

// A page whose one list card the client makes from the page's parameters, under a masthead image
// card when the opener handed one over. The cards go in once, after the first page XML.
class VQUCustomListPageViewController : public VQUGenericPageViewController {
public:
    static constexpr const char* kClassName = "VQUCustomListPageViewController";

    using VQUGenericPageViewController::VQUGenericPageViewController;
    std::string className() const override { return kClassName; }

    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);

    const std::optional<std::string>& defaultCardType() const { return defaultCardType_; }
    void setDefaultCardType(std::optional<std::string> v) { defaultCardType_ = std::move(v); }
    const std::optional<std::string>& defaultCardTypeVariant() const { return defaultCardTypeVariant_; }
    void setDefaultCardTypeVariant(std::optional<std::string> v) { defaultCardTypeVariant_ = std::move(v); }
    const std::optional<std::string>& defaultCardName() const { return defaultCardName_; }
    void setDefaultCardName(std::optional<std::string> v) { defaultCardName_ = std::move(v); }
    std::uint64_t defaultCardSubtitleMinLines() const { return defaultCardSubtitleMinLines_; }
    void setDefaultCardSubtitleMinLines(std::uint64_t v) { defaultCardSubtitleMinLines_ = v; }
    std::uint64_t defaultCardSubtitleMaxLines() const { return defaultCardSubtitleMaxLines_; }
    void setDefaultCardSubtitleMaxLines(std::uint64_t v) { defaultCardSubtitleMaxLines_ = v; }
    const std::optional<std::string>& listUpdateURL() const { return listUpdateURL_; }
    void setListUpdateURL(std::optional<std::string> v) { listUpdateURL_ = std::move(v); }

    void cardPageControllerDidUpdatePage() override;
    // The insertion requests of the page's cards, by the page's data and defaults.
    std::vector<VQUInsertCardConfig> cardsToInsert();

private:
    std::optional<std::string> defaultCardType_;
    std::optional<std::string> defaultCardTypeVariant_;
    std::optional<std::string> defaultCardName_;
    std::uint64_t defaultCardSubtitleMinLines_ = 1;
    std::uint64_t defaultCardSubtitleMaxLines_ = 1;
    std::optional<std::string> listUpdateURL_;
};
