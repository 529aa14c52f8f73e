/*
 * Builds the title bar above the share sheet's item and stretches its label over the whole content
 * view. The text is not set in the constructor: whoever dequeues the view must call refreshTitle,
 * or a new one shows no title.
 */
#include "Classes/social/CustomTableViewHeaderFooterView.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Label.h"

CustomTableViewHeaderFooterView::CustomTableViewHeaderFooterView() : platform::TableViewHeaderFooterView(kReuseIdentifier) {
    auto colors = VQUIAppearanceFactory::sharedCaches().colors;
    headerBackgroundColor = colors->colorWithRGBAHex("222222");
    setBackgroundColor(headerBackgroundColor);
    // The same colour goes on the view and on its content view, so no other shade shows through
    // between the two.
    contentView()->setBackgroundColor(headerBackgroundColor);
    titleLabel = std::make_shared<platform::Label>();
    titleLabel->setTextColor(colors->colorWithRGBAHex("F2F2F2"));
    titleLabel->setFont(VQUIAppearanceFontColorClass::font(7, 6));
    titleLabel->setTextAlignment(platform::TextAlignment::Center);
    contentView()->addSubview(titleLabel);
}

void CustomTableViewHeaderFooterView::refreshTitle() { titleLabel->setText(VQULocalizedString::sharePageTitleStringKey()); }

void CustomTableViewHeaderFooterView::layoutSubviews() {
    platform::TableViewHeaderFooterView::layoutSubviews();
    titleLabel->setFrame(contentView()->bounds());
}
