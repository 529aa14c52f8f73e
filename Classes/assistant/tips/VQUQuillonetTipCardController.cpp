/*
 * Drives a card that cycles through tips, animating one body text after another. Preparing the row
 * measures the tip bodies, picks one font size for the whole set and then shows the current tip;
 * when the row's rotating view reports that its animation has finished, the index moves on and the
 * next tip is shown. Showing a tip also stores its links for later taps, so the tap handlers and
 * the footer's display log depend on a tip having been shown before them. Animation stops when the
 * card or its view goes away and starts again when the view comes back.
 */
#include "Classes/assistant/tips/VQUQuillonetTipCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/assistant/tips/VQFQuillonetTipCardContentDataSource.h"
#include "Classes/assistant/tips/VQFTip.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardRowSeparatorConfiguration.h"
#include "Classes/cards/VQUCardSponsorshipConfiguration.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/recognition/VQUAttributedCharacters.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQFDrawing.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Button.h"

namespace {

constexpr double kTipBodyFontSize = 26;
constexpr double kTipTitleFontSize = 22;

// The body's characters measured in the font alone.
double tipBodyHeight(const std::string& text, const platform::FontPtr& font, double width) {
    // Since one font covers the whole string here, markup that changes the font inside a body has
    // no effect on the measured height.
    platform::TextAttributes attributes;
    attributes.font = font;
    return VQFDrawing::calculateHeightForMultilineDrawing(platform::AttributedString(text, attributes), width);
}

// The body with one font over the whole text; colours, underlining and raising stay.
platform::AttributedString tipBodyInFont(const platform::AttributedString& text, const platform::FontPtr& font) {
    platform::AttributedString result;
    // The run is copied, so changing its font leaves the source text as it was.
    for (auto run : text.runs()) {
        run.attributes.font = font;
        result.append(run.text, run.attributes);
    }
    return result;
}

} // namespace

VQUQuillonetTipCardController::VQUQuillonetTipCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)), bodyFont_(platform::Font::fontWithName("HelveticaNeue", kTipBodyFontSize)) {}

void VQUQuillonetTipCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Showing a tip calls shared_from_this(), so the controller has to be owned by a
            // shared_ptr, as it is here.
            return std::make_shared<VQUQuillonetTipCardController>(content);
        });
}

const VQUCardRowClass* VQUQuillonetTipCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                         const VQFCardRowIdentifierPtr&,
                                                                                         const VQFCardIdentifierPtr&) {
    return &cardRowClass<VQUQuillonetTipCardRow>();
}

std::optional<double> VQUQuillonetTipCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row,
                                                                                        double, Card) {
    auto content = std::dynamic_pointer_cast<VQFQuillonetTipCardContentDataSource>(contentDataSource());
    return static_cast<double>(content ? content->height() : VQFQuillonetTipCardContentDataSource::kDefaultHeight);
}

bool VQUQuillonetTipCardController::cardTableViewPrepareCardRow(VQUCardTableView& table, VQUCardRow& cardRow, long, long, Row,
                                                                Card) {
    auto content = std::dynamic_pointer_cast<VQFQuillonetTipCardContentDataSource>(contentDataSource());
    auto* row = dynamic_cast<VQUQuillonetTipCardRow*>(&cardRow);
    if (!content || !row) return true;
    // Zero means not measured yet. Once a height is found it is kept, so later preparations skip
    // the parsing and the font search and stay with the width of the first one. If the tips have
    // no body text the result is zero again and the measuring repeats. The padding comes off both
    // sides: a 320 wide table with a padding of 10 gives 300. This must precede showCurrentTip(),
    // which reads the attributed bodies stored while measuring.
    if (preferredQueryHeight_ == 0)
        preferredQueryHeight_ = measureTipBodies(content->tips(), table.frame().width() - 2 * row->leftRightPadding());
    row->setMaximumSubtitleHeight(content->maxBodyHeight());
    row->setPreferredSubtitleHeight(preferredQueryHeight_);
    row->setShouldShowViewMore(showMoreButton_);
    showCurrentTip(*row);
    return true;
}

// Besides returning a height, this stores the parsed body on the tips and notes whether a footer
// title exists. The tip with the most characters stands for the rest: its plain text is fitted to
// the maximum height, and the size found is then applied to the whole set, so the text size
// doesn't jump as tips rotate.
double VQUQuillonetTipCardController::measureTipBodies(const std::vector<std::shared_ptr<VQFTip>>& tips, double width) {
    auto content = std::dynamic_pointer_cast<VQFQuillonetTipCardContentDataSource>(contentDataSource());
    const double maximum = content ? content->maxBodyHeight() : 0;
    std::shared_ptr<VQFTip> longest;
    std::size_t longestLength = 0;
    for (const auto& tip : tips) {
        const auto& body = tip->body();
        platform::AttributedString styled;
        if (body && body->title()) styled = vq_attributedStringFromSimpleHTMLWithBaseFont(*body->title(), bodyFont_);
        // Counted before the string is moved into the tip, as its contents can't be relied on
        // afterwards.
        const std::size_t length = VQUAttributedCharacters::count(styled.string());
        tip->setBodyTitleAttributedString(std::move(styled));
        // One tip with a footer title is enough to set this for the card; showCurrentTip() still
        // hides the container for a tip that has none.
        if (tip->footer() && tip->footer()->title()) showMoreButton_ = true;
        // The strict comparison keeps the first of equally long tips and never picks an empty one,
        // so a null longest means there is no text to measure.
        if (length > longestLength) {
            longestLength = length;
            longest = tip;
        }
    }
    if (!longest) return 0;
    const std::string text = longest->bodyTitleAttributedString()->string();
    platform::FontPtr font = bodyFont_;
    double height = tipBodyHeight(text, font, width);
    // Shrinks one point at a time from the base size: if 26 and 25 are too tall and 24 fits, the
    // search ends at 24.
    while (height > maximum) {
        auto candidate = font->fontWithSize(font->pointSize() - 1);
        // The candidate is checked before it is adopted, so the font never drops below the minimum
        // for the sake of fitting. In that case the returned height can still exceed the maximum.
        if (candidate->pointSize() < minimumFontSize_) break;
        font = candidate;
        height = tipBodyHeight(text, font, width);
    }
    const auto finalFont = bodyFont_->fontWithSize(font->pointSize());
    for (const auto& tip : tips)
        if (tip->bodyTitleAttributedString())
            tip->setBodyTitleAttributedString(tipBodyInFont(*tip->bodyTitleAttributedString(), finalFont));
    return height;
}

// Fills the row from the tip at the current index and starts its body animation. It runs on row
// preparation, on rotation and when the view reappears, so the same tip may be shown several times
// in a row.
void VQUQuillonetTipCardController::showCurrentTip(VQUQuillonetTipCardRow& row) {
    auto content = std::dynamic_pointer_cast<VQFQuillonetTipCardContentDataSource>(contentDataSource());
    if (!content || currentTipIndex_ < 0 || currentTipIndex_ >= static_cast<long>(content->tips().size())) return;
    const auto& tips = content->tips();
    const auto& tip = tips[static_cast<std::size_t>(currentTipIndex_)];
    const auto& header = tip->header();
    const auto& body = tip->body();
    const auto& footer = tip->footer();
    if (header && header->title()) {
        auto title = vq_attributedStringFromSimpleHTMLWithBaseFont(
            *header->title(), platform::Font::fontWithName("HelveticaNeue-Italic", kTipTitleFontSize));
        if (!title.empty()) row.titleButton()->setAttributedTitle(title, platform::ControlStateNormal);
    }
    if (auto color = header ? vqf_colorFromHexString(header->titleColor()) : nullptr)
        row.titleButton()->titleLabel()->setTextColor(color);
    if (auto color = body ? vqf_colorFromHexString(body->titleColor()) : nullptr)
        row.subtitleRotatingView()->queryLabel()->setTextColor(color);
    auto self = std::static_pointer_cast<VQUQuillonetTipCardController>(shared_from_this());
    // Set before the animation starts, because the finish callback is what brings up the next tip.
    row.subtitleRotatingView()->setDelegate(self);

    // The tip before the first one is the last, matching the wrap in showNextTip(). With a single
    // tip, previous and current are the same, so the whole text is the common prefix and the
    // remainder is empty.
    const auto& previous = tips[currentTipIndex_ == 0 ? tips.size() - 1 : static_cast<std::size_t>(currentTipIndex_ - 1)];
    const platform::AttributedString current = tip->bodyTitleAttributedString().value_or(platform::AttributedString());
    const std::string previousText =
        previous->bodyTitleAttributedString() ? previous->bodyTitleAttributedString()->string() : std::string();
    // The common prefix, whole characters only.
    std::size_t prefixBytes = 0;
    const std::string& currentText = current.string();
    // The text is compared byte by byte. For "Play jazz" followed by "Play rock" this stops at 5,
    // so "Play " is passed as the shared part and "rock" as the new one.
    while (prefixBytes < currentText.size() && prefixBytes < previousText.size() &&
           currentText[prefixBytes] == previousText[prefixBytes])
        ++prefixBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut in front of one would split
    // it. "é" (C3 A9) after "è" (C3 A8) shares one byte; the next byte is A9, so the prefix steps
    // back to 0. A prefix that reaches the end of the text is already on a boundary.
    while (prefixBytes > 0 && prefixBytes < currentText.size() &&
           (static_cast<unsigned char>(currentText[prefixBytes]) & 0xC0) == 0x80)
        --prefixBytes;
    // The substring calls below take character positions, so the byte offset has to be converted
    // first.
    const std::size_t prefixCharacters = VQUAttributedCharacters::count(std::string_view(currentText).substr(0, prefixBytes));
    const std::size_t allCharacters = VQUAttributedCharacters::count(currentText);
    row.subtitleRotatingView()->startAnimatingText(
        VQUAttributedCharacters::substring(current, 0, prefixCharacters),
        VQUAttributedCharacters::substring(current, prefixCharacters, allCharacters - prefixCharacters));

    const auto footerTitle = footer ? footer->title() : std::nullopt;
    row.viewMoreButton()->setTitle(footerTitle, platform::ControlStateNormal);
    row.viewMoreContainerView()->setHidden(!footerTitle);
    row.setDelegate(self);
    if (auto color = footer ? vqf_colorFromHexString(footer->titleColor()) : nullptr)
        row.viewMoreButton()->setTitleColor(color, platform::ControlStateNormal);
    // All three links are replaced together, and a missing one becomes empty, so a tap can't open
    // a link left over from the previous tip.
    titleURLString_ = header ? header->actionURLString() : std::nullopt;
    bodyURLString_ = body ? body->actionURLString() : std::nullopt;
    footerURLString_ = footer ? footer->actionURLString() : std::nullopt;
    // Showing the same tip again, for instance when the view reappears, doesn't log a second
    // display. A tip that comes round again after a different one is logged again.
    if (lastLoggedTipIndex_ != currentTipIndex_) {
        logTipEvent("quillonetTipTitle", "display");
        logTipEvent("quillonetTipBody", "display");
        lastLoggedTipIndex_ = currentTipIndex_;
    }
}

void VQUQuillonetTipCardController::logTipEvent(const std::string& uiElement, const std::string& impression) {
    VQUUiEvent event;
    event.pageName = logGAEventPageName();
    event.uiElement = uiElement;
    event.impression = impression;
    // Positions are logged from 1, so index 0 is reported as 1.
    event.positionInCard = currentTipIndex_ + 1;
    VQUUiEventRecorder::record(event);
}

std::shared_ptr<VQUQuillonetTipCardRow> VQUQuillonetTipCardController::visibleTipRow() const {
    return std::dynamic_pointer_cast<VQUQuillonetTipCardRow>(visibleCardRowForIndexPath({0, 0}));
}

void VQUQuillonetTipCardController::showNextTip() {
    auto content = std::dynamic_pointer_cast<VQFQuillonetTipCardContentDataSource>(contentDataSource());
    // An empty list has to leave here, since the remainder below would divide by zero.
    if (!content || content->tips().empty()) return;
    // Wraps after the last tip: with three tips, index 2 goes to 0. The index moves even when no
    // row is visible, and the new tip appears the next time a row is prepared or the view returns.
    currentTipIndex_ = (currentTipIndex_ + 1) % static_cast<long>(content->tips().size());
    if (auto row = visibleTipRow()) showCurrentTip(*row);
}

void VQUQuillonetTipCardController::stopTipAnimation() {
    if (auto row = visibleTipRow()) row->subtitleRotatingView()->stopAnimating();
}

bool VQUQuillonetTipCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) {
    // The link belongs to the tip shown last, so the row must have been prepared before this check
    // means anything. A footer without a link isn't logged.
    if (footerURLString_) logInternalRowItemDisplayWithType("quillonetTipFooter");
    return true;
}

bool VQUQuillonetTipCardController::cardTableViewConfigureCardSponsorship(VQUCardTableView&,
                                                                          VQUCardSponsorshipConfiguration& configuration, Card) {
    configuration.setSponsorTitleColor(appearanceColorCache()->colorWithRGBAHex("ffffff"));
    configuration.setSponsorTitleFont(VQUIAppearanceFactory::cardSystemFontCardSmallTitle());
    configuration.setSponsorImageMaxHeight(44);
    return true;
}

bool VQUQuillonetTipCardController::cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&,
                                                                                  VQUCardRowSeparatorConfiguration& configuration,
                                                                                  Card) {
    configuration.separatorStyle = 1;
    configuration.separatorColor = platform::Color::colorWithWhite(1, 0.5);
    configuration.separatorInset = {0, 8, 0, 8};
    return true;
}

void VQUQuillonetTipCardController::viewControllerViewWillAppear(bool animated) {
    VQUCardController::viewControllerViewWillAppear(animated);
    // Restarts the current tip's animation, which viewControllerViewDidDisappear() stopped; the
    // index is unchanged, so rotation resumes at the same tip.
    if (auto row = visibleTipRow()) showCurrentTip(*row);
}

void VQUQuillonetTipCardController::viewControllerViewDidDisappear(bool animated) {
    VQUCardController::viewControllerViewDidDisappear(animated);
    stopTipAnimation();
}

void VQUQuillonetTipCardController::cardDidDisappear() {
    VQUCardController::cardDidDisappear();
    stopTipAnimation();
}

void VQUQuillonetTipCardController::stopCard() {
    VQUCardController::stopCard();
    stopTipAnimation();
}

void VQUQuillonetTipCardController::tipCardRowDidTapTitle() { openTipLink(titleURLString_, "quillonetTipTitle"); }
void VQUQuillonetTipCardController::tipCardRowDidTapBody() { openTipLink(bodyURLString_, "quillonetTipBody"); }
void VQUQuillonetTipCardController::tipCardRowDidTapViewMore() { openTipLink(footerURLString_, "quillonetTipFooter"); }

// Closes the rotation loop: the end of one animation shows the next tip, whose own end leads back
// here.
void VQUQuillonetTipCardController::rotatingTipsViewDidFinishAnimating(VQUQuillonetRotatingTipsView&) { showNextTip(); }

void VQUQuillonetTipCardController::openTipLink(const std::optional<std::string>& link, const std::string& uiElement) {
    if (link)
        if (auto request = VQDExternalLinkRequestManager::requestForURLStr(link))
            VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
    // The tap is logged even when there is no link or no request could be made from it.
    logTipEvent(uiElement, "tap");
}
