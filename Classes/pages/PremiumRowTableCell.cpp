/*
 * Shows one PeravoExternalLink as a dark table row with a picture, a title, an optional subtitle
 * and a count. setLink picks between the link's regular and fallback texts, depending on whether
 * an application can open its action address, and sets the enabled look to match. It then requests
 * the picture and a new layout, and doSubviewLayout places the views by device and by which texts
 * are filled. setupSubviews has to run before these, since they use the labels it creates.
 */
#include "Classes/pages/PremiumRowTableCell.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/pages/VQUInfoScreenHooks.h"

#include "platform/system/Device.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <map>

using namespace platform;

namespace {

bool premiumRowOnPad() { return Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad; }

std::shared_ptr<Label> premiumRowLabel(double size, TextAlignment alignment, unsigned autoresizing) {
    auto label = std::make_shared<Label>();
    label->setFont(Font::systemFontOfSize(size));
    label->setTextAlignment(alignment);
    label->setBackgroundColor(Color::clearColor());
    label->setAutoresizingMask(autoresizing);
    return label;
}

// Whether an installed application opens the address, asked once per address.
bool premiumRowAppOpens(const std::string& url) {
    // Allocated once and never deleted, so it stays valid through static destruction at exit.
    static auto* answers = new std::map<std::string, bool>;
    if (auto found = answers->find(url); found != answers->end()) return found->second;
    const auto& ask = VQUInfoScreenHooks::current().canOpenURLString;
    // Without the hook the address counts as openable, but that answer is not stored, so a hook
    // installed later is still asked.
    if (!ask) return true;
    return (*answers)[url] = ask(url);
}

} // namespace

PremiumRowTableCell::PremiumRowTableCell(std::string reuseIdentifier)
    : VQUDarkTableCell(TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

double PremiumRowTableCell::preferredHeight() const { return premiumRowOnPad() ? 58 : 48; }

std::optional<std::string> PremiumRowTableCell::imageRequestURLString() const { return link_ ? link_->imageURL() : std::nullopt; }

void PremiumRowTableCell::setupSubviews() {
    VQUDarkTableCell::setupSubviews();
    label_ = premiumRowLabel(14, TextAlignment::Left, AutoresizingFlexibleWidth);
    subLabel_ = premiumRowLabel(10, TextAlignment::Left, AutoresizingFlexibleWidth);
    numberLabel_ = premiumRowLabel(14, TextAlignment::Right, AutoresizingFlexibleLeftMargin);
    numberLabel_->setFrame({0, 14, 45, 18});
    for (const auto& view : {label_, subLabel_, numberLabel_}) contentView()->addSubview(view);
    // Gives the labels their first colours; it has to follow their creation because setDisabled
    // dereferences all three.
    setDisabled(false);
}

void PremiumRowTableCell::setLink(const std::shared_ptr<PeravoExternalLink>& link) {
    if (link == link_) return;
    link_ = link;
    if (!link) return;
    const auto action = link->actionURLString();
    // The fallback texts apply only when there is an action address that nothing opens. A link
    // with no address at all keeps its regular texts and is disabled below.
    if (action && !premiumRowAppOpens(*action)) {
        label_->setText(link->fallbackTitle().value_or(""));
        if (auto sub = link->fallbackSubtitle()) subLabel_->setText(*sub);
        numberLabel_->setText(link->fallbackItemCountString().value_or(""));
        setDisabled(!link->fallbackActionURLString());
    } else {
        label_->setText(link->title().value_or(""));
        if (auto sub = link->subtitle()) subLabel_->setText(*sub);
        numberLabel_->setText(link->itemCountString().value_or(""));
        numberLabel_->setHidden(numberLabel_->text().empty());
        setDisabled(!action);
    }
    // Comes after link_ is stored, since imageRequestURLString reads the address from it.
    requestImage();
    setNeedsSubviewLayout();
}

// A disabled row is greyed and also loses its selection highlight.
void PremiumRowTableCell::setDisabled(bool disabled) {
    disabled_ = disabled;
    label_->setTextColor(disabled ? Color::grayColor() : Color::colorWithWhite(0.9, 1));
    subLabel_->setTextColor(disabled ? Color::grayColor() : Color::colorWithWhite(0.6, 1));
    numberLabel_->setTextColor(disabled ? Color::lightGrayColor() : Color::whiteColor());
    setSelectionStyle(disabled ? TableViewCellSelectionStyle::None : TableViewCellSelectionStyle::Blue);
}

// Dims picture and texts to half while pending and runs the image spinner; the count keeps full
// opacity.
void PremiumRowTableCell::setIsInPendingState(bool pending) {
    const double alpha = pending ? 0.5 : 1.0;
    for (const auto& view : {std::static_pointer_cast<View>(mainImageView()), std::static_pointer_cast<View>(label_),
                             std::static_pointer_cast<View>(subLabel_)})
        view->setAlpha(alpha);
    if (pending)
        startImageProgress();
    else
        stopImageProgress();
}

void PremiumRowTableCell::doSubviewLayout() {
    VQUDarkTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    const double w = content.width(), h = content.height();
    const bool pad = premiumRowOnPad();
    const double inset = pad ? 12 : 10;
    // The picture is a square. At a content height of 48 on a phone it is 28 points wide and
    // starts at 6, so the text starts at 40.
    const Rect image{(pad ? 4 : -4) + inset, inset, h - 2 * inset, h - 2 * inset};
    mainImageView()->setFrame(image);
    imageViewProgress()->setCenter({image.midX(), image.midY()});
    const double x = image.maxX() + 6;
    // 110 is the plain 65 plus the 45 points of the count label, so a long title ends before the
    // count.
    const double reserved = numberLabel_->text().empty() ? 65 : 110;
    if (!subLabel_->text().empty()) {
        label_->setFrame({x, pad ? 14.0 : 9.0, w - reserved, 18});
        subLabel_->setFrame({x + 1, label_->frame().maxY(), w - reserved, 12});
    } else {
        label_->setFrame({x, 0, w - reserved, h - 2});
    }
    setIsDisclosureImageHidden(false);
    auto arrow = disclosureImageView();
    // Leaves 4 points between the 45-point count and the arrow. It copies the title's line, so the
    // title has to be placed first.
    numberLabel_->setFrame({arrow->frame().x() - 49, label_->frame().y(), 45, label_->frame().height()});
}
