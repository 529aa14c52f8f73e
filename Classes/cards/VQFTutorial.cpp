#include "Classes/cards/VQFTutorial.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/ui/UIColor+VQF.h"

#include <cctype>

namespace {

platform::ColorPtr tutorialColorAttribute(const platform::Dictionary& attributes, std::string_view key) {
    auto text = attributeText(attributes, key);
    return text ? vqf_colorFromHexString(*text) : nullptr;
}

// The leading digits after white space; 0 without any. A negative count means nothing, so it is
// none rather than a huge unsigned interval.
std::optional<std::uint64_t> tutorialFrequencyFromText(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at < text.size() && text[at] == '-') return std::nullopt;
    if (at < text.size() && text[at] == '+') ++at;
    std::uint64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        if (value > (UINT64_MAX - digit) / 10) return UINT64_MAX;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::shared_ptr<VQFTutorial> VQFTutorial::initWithXMLAttributes(const platform::Dictionary& attributes) {
    auto tutorial = std::make_shared<VQFTutorial>();
    tutorial->title_ = attributeText(attributes, "title");
    tutorial->subtitle_ = attributeText(attributes, "subtitle");
    tutorial->ctaText_ = attributeText(attributes, "cta");
    tutorial->titleColor_ = tutorialColorAttribute(attributes, "title_color");
    tutorial->subtitleColor_ = tutorialColorAttribute(attributes, "subtitle_color");
    tutorial->ctaColor_ = tutorialColorAttribute(attributes, "cta_color");
    tutorial->backgroundColor_ = tutorialColorAttribute(attributes, "background_color");
    if (auto num = attributeText(attributes, "num")) tutorial->frequency_ = tutorialFrequencyFromText(*num);
    return tutorial;
}
