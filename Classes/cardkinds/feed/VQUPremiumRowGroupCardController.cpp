/*
 * Turns the links of a premium data source into table rows, and logs their display and taps. The
 * factory from install() accepts only that kind of source; the table callbacks then find their
 * link by row number through linkAtRow, so the controller keeps no copy of the rows. isSingle()
 * picks the row class, the height and the icon size, which have to change together. The lifetime
 * value logged with a row comes from one provider shared by all controllers.
 */
#include "Classes/cardkinds/feed/VQUPremiumRowGroupCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/feed/VQULargeTitleSubtitleLeftImageCardRow.h"
#include "Classes/cardkinds/item/VQUTitleSubtitleLeftImageCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQFPremiumRowsContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQULargeTitleSubtitleCardRow.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUTitleSubtitleCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UTF16Units.h"
#include "platform/ui/Label.h"

namespace {

VQUPremiumRowGroupCardController::LifetimeValue& lifetimeValueProvider() {
    // A local static is built on first use, so the provider can be set or cleared during static
    // initialisation too.
    static VQUPremiumRowGroupCardController::LifetimeValue provider;
    return provider;
}
// The variable exists only so that its initialiser registers the callback. Once that has emptied
// the provider, valueParameters gives no value until another is installed.
[[maybe_unused]] const bool kVQUPremiumRowGroupCardControllerResetRegistered =
    platform::ResetRegistry::add([] { lifetimeValueProvider() = nullptr; });

bool premiumHasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// The text from UTF-16 position `from` to its end set in the font; the rest unchanged.
platform::AttributedString withFontFrom(const platform::AttributedString& text, std::size_t from, const platform::FontPtr& font) {
    // Works run by run because the position may fall inside one. With runs of 5 and 8 units and
    // `from` 7, the first is copied whole and the second is split at 2: two units keep their font
    // and six take the new one.
    platform::AttributedString out;
    std::size_t position = 0; // in UTF-16 units
    for (const auto& run : text.runs()) {
        // Runs hold UTF-8 but `from` counts UTF-16 units, so a run is converted before it is
        // measured or cut.
        const std::u16string units = platform::utf16FromUTF8(run.text);
        const std::size_t end = position + units.size();
        if (end <= from) {
            out.append(run.text, run.attributes);
        } else {
            // A run that starts at or after `from` is split at 0 and takes the font whole. The
            // comparison also keeps the unsigned subtraction from wrapping.
            const std::size_t split = from > position ? from - position : 0;
            if (split > 0) out.append(platform::utf8FromUTF16(units.substr(0, split)), run.attributes);
            // A copy of the run's attributes, so that everything but the font is kept.
            auto bold = run.attributes;
            bold.font = font;
            out.append(platform::utf8FromUTF16(units.substr(split)), bold);
        }
        position = end;
    }
    return out;
}

} // namespace

void VQUPremiumRowGroupCardController::setLifetimeValueProvider(LifetimeValue provider) {
    lifetimeValueProvider() = std::move(provider);
}

void VQUPremiumRowGroupCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // A null result refuses content of another kind, from which premiumContent() could
            // read no rows.
            if (!std::dynamic_pointer_cast<VQFPremiumRowsContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUPremiumRowGroupCardController>(content);
        });
}

std::shared_ptr<VQFPremiumRowsContentDataSource> VQUPremiumRowGroupCardController::premiumContent() const {
    return std::dynamic_pointer_cast<VQFPremiumRowsContentDataSource>(contentDataSource());
}

bool VQUPremiumRowGroupCardController::isSingle() const {
    const auto content = premiumContent();
    return content && content->singlePremiumRowCardDataSource();
}

std::shared_ptr<PeravoExternalLink> VQUPremiumRowGroupCardController::linkAtRow(long row) const {
    const auto content = premiumContent();
    // Gives null outside the list: with three links, rows 0 to 2 are valid, and -1 is turned away
    // before the cast to an unsigned index.
    if (!content || row < 0 || row >= static_cast<long>(content->premiumRows().size())) return nullptr;
    return content->premiumRows()[static_cast<std::size_t>(row)];
}

std::string VQUPremiumRowGroupCardController::logElementForLink(const PeravoExternalLink& link) {
    // The titles are compared whole and by case, so a link whose wording differs at all is logged
    // as "premiumRow".
    const auto title = link.title().value_or("");
    if (title == "Follow @Varnello") return "followUs";
    if (title == "Loving Varnello?") return "rateUs";
    return "premiumRow";
}

std::optional<platform::Dictionary> VQUPremiumRowGroupCardController::valueParameters(const PeravoExternalLink& link,
                                                                                      int action) const {
    const auto& provider = lifetimeValueProvider();
    // Without a provider the log entry carries no value at all, which differs from a logged value
    // of 0.
    if (!provider) return std::nullopt;
    return platform::Dictionary{{"value", platform::Value(provider(0, link.ID().value_or(""), action))}};
}

bool VQUPremiumRowGroupCardController::canBePresented() {
    const auto content = premiumContent();
    return content && !content->premiumRows().empty();
}

long VQUPremiumRowGroupCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                          const VQFCardIdentifierPtr&) {
    const auto content = premiumContent();
    return content ? static_cast<long>(content->premiumRows().size()) : 0;
}

const VQUCardRowClass* VQUPremiumRowGroupCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                            const VQFCardRowIdentifierPtr&,
                                                                                            const VQFCardIdentifierPtr&) {
    const auto link = linkAtRow(row);
    // An empty image URL counts as no icon, as a missing one does. A group can therefore mix rows
    // with and without icons, while a single link takes one of the two large classes.
    if (link && premiumHasText(link->imageURL()))
        return isSingle() ? &cardRowClass<VQULargeTitleSubtitleLeftImageCardRow>()
                          : &cardRowClass<VQUTitleSubtitleLeftImageCardRow>();
    return isSingle() ? &cardRowClass<VQULargeTitleSubtitleCardRow>() : &cardRowClass<VQUTitleSubtitleCardRow>();
}

std::optional<double> VQUPremiumRowGroupCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row,
                                                                                           double, Card) {
    // The icon size in cardTableViewPrepareCardRow follows the same test: 36 points in a row of
    // 60, 26 in a row of 44. Change them together.
    return isSingle() ? 60.0 : 44.0;
}

bool VQUPremiumRowGroupCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long rowIndex, Row,
                                                                   Card) {
    // The cast to the shared base gives access to the labels and image whichever class was chosen
    // for the row.
    auto* textRow = dynamic_cast<VQUImageTitleSubtitleAccessoryViewCardRow*>(&row);
    const auto link = linkAtRow(rowIndex);
    if (!textRow || !link) return true;
    if (auto label = textRow->titleLabel())
        label->setAttributedText(
            vq_attributedStringFromSimpleHTMLWithBaseFont(link->title().value_or(""), VQUIAppearanceFontColorClass::font(7, 0)));
    const double iconSize = isSingle() ? 36 : 26;
    if (const auto& image = textRow->imageView()) {
        // Cleared before the new URL is set, so that a reused row doesn't go on showing the
        // previous link's icon while its own loads.
        image->setImage(nullptr);
        image->setImageURL(link->imageURL(), static_cast<long>(iconSize));
    }
    textRow->setImageViewSize({iconSize, iconSize});
    if (auto label = textRow->subtitleLabel()) {
        label->setText("");
        const std::string subtitle = link->subtitle().value_or("");
        auto text = vq_attributedStringFromSimpleHTMLWithBaseFont(subtitle, VQUIAppearanceFontColorClass::font(0, 7));
        const auto content = premiumContent();
        // Tour dates: the date after "place - " in bold.
        if (content && content->cardName() == "on_tour") {
            if (const auto hyphen = platform::utf16FromUTF8(subtitle).find(u'-'); hyphen != std::u16string::npos) {
                // Steps over the hyphen and the space after it. In "Paris - May 3" the hyphen is
                // at 6, so the bold starts at 8, with "May 3".
                const std::size_t from = hyphen + 2;
                // Leaves the text as it is when nothing follows the separator, as in "Paris -",
                // where 7 units don't reach position 8.
                if (platform::utf16FromUTF8(text.string()).size() > from)
                    text = withFontFrom(text, from, VQUIAppearanceFactory::cardSystemFontBumperLabelBold());
            }
        }
        label->setAttributedText(std::move(text));
    }
    return true;
}

bool VQUPremiumRowGroupCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long row, Row, Card) {
    // A link without an action URL is logged here too, though a tap on it is not.
    if (const auto link = linkAtRow(row))
        logExternalRowItemDisplay(link, logElementForLink(*link), row, valueParameters(*link, 1));
    return true;
}

bool VQUPremiumRowGroupCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row,
                                                                              Row, Card card) {
    // Comes before the checks, so the row loses its highlight even when it has nothing to open.
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    const auto link = linkAtRow(row);
    if (!link || !premiumHasText(link->actionURLString())) return true;
    // Logged before the link is opened, and also when no openExternalLink hook is set.
    logExternalRowItemTap(link, logElementForLink(*link), row, valueParameters(*link, 0));
    if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(link, {});
    return true;
}
