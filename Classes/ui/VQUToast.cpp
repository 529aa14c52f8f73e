/*
 * Shows a short text in a rounded box by hosting a one-row table inside a dimmed view.
 * initWithText builds the toast and makes it the table's data source and delegate;
 * cellForRowAtIndexPath then supplies the text. showIn centres the table, attaches the toast to
 * the parent and runs the fades, so it comes after construction.
 */
#include "Classes/ui/VQUToast.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUTaskProgressTableCell.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Label.h"

std::shared_ptr<VQUToast> VQUToast::initWithText(std::optional<std::string> text, std::shared_ptr<const platform::Image>) {
    // The toast must be owned by a shared pointer before setup, because it passes shared pointers
    // to itself to the table and later to its parent.
    auto toast = std::make_shared<VQUToast>(Private{});
    toast->text_ = std::move(text);
    toast->setBackgroundColor(platform::Color::colorWithWhite(0, 0.8));
    toast->tableView_ = std::make_shared<platform::TableView>();
    toast->tableView_->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(toast));
    toast->tableView_->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(toast));
    toast->tableView_->registerCellFactory(kCellIdentifier, [] {
        return VQUTaskProgressTableCell::initWithStyle(platform::TableViewCellStyle::Default, kCellIdentifier);
    });
    toast->tableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    toast->tableView_->setBackgroundColor(vqf_colorFromString("ch,595959"));
    toast->tableView_->setCornerRadius(3);
    toast->addSubview(toast->tableView_);
    return toast;
}

platform::TableViewCellPtr VQUToast::cellForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<VQUTaskProgressTableCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    // A cell of another type, or none, fails the cast and gives null.
    if (!cell) return nullptr;
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    cell->progressTextLabel()->setTextAlignment(platform::TextAlignment::Center);
    // A toast without text shows an empty row.
    cell->progressTextLabel()->setText(text_.value_or(""));
    return cell;
}

void VQUToast::showIn(platform::View& parent, bool autohide, double width, double height) {
    const platform::Rect b = parent.bounds();
    // A parent of 320 by 480 places the default 250 by 60 box at 35, 210.
    tableView_->setFrame({(b.width() - width) / 2, (b.height() - height) / 2, width, height});
    setFrame(b);
    parent.addSubview(shared_from_this());
    // Must precede the animation, which needs a transparent start to fade in from.
    setAlpha(0);
    animateWithDuration(kFadeDuration, [this] { setAlpha(1); });
    // Without autohide nothing here removes the toast; it stays until its owner takes it down.
    if (!autohide) return;
    // The pending timer must not keep a removed toast alive, so it holds only a weak reference.
    std::weak_ptr<View> weak = weak_from_this();
    platform::DispatchQueue::main()->after(kAutohideDelay, [weak] {
        auto self = weak.lock();
        // A toast whose parent went with its screen has nothing to hide.
        if (!self || !self->superview()) return;
        // The completion holds the toast strongly, so it survives until it is removed. The delay
        // runs from showIn, so the fade out starts at 1.5 s and lasts 0.3 s.
        animateWithDuration(
            kFadeDuration, [&] { self->setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
    });
}
