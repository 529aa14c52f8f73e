/*
 * Fills a row with a user's name and home town and sizes the row to the text. Setting a user
 * writes both texts, fits each label's height within a line limit, moves the town under the name
 * and last sets the row's own height. The labels come from the subview setup, which therefore has
 * to run before a user is set.
 */
#include "Classes/pages/UserInfoTableCell.h"

#include "Classes/Model/PeravoUser.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

using namespace platform;

namespace {

constexpr double kUserInfoNameLineHeight = 22;
constexpr double kUserInfoTownLineHeight = 18;

// The label's height for its text within its width and the given number of line heights. The
// lines are measured against the label's first height, so a row that once showed no text
// (height 0) still grows for the next user's.
void userInfoFitHeight(Label& label, double lines, double lineHeight) {
    const Rect frame = label.frame();
    // The text's measured height counts up to the limit: a name measuring 66 is held to 2 * 22 =
    // 44, while one measuring 21 keeps 21.
    const double height =
        label.text().empty()
            ? 0
            : std::min(TextLayout::measure(label.text(), label.font(), frame.width()).size.height, lines * lineHeight);
    label.setFrame({frame.x(), frame.y(), frame.width(), height});
}

} // namespace

UserInfoTableCell::UserInfoTableCell() : VQUDarkTableCell(TableViewCellStyle::Default, kClassName) {
    setUserInteractionEnabled(false);
}

std::shared_ptr<UserInfoTableCell> UserInfoTableCell::initWithUser(const std::shared_ptr<PeravoUser>& user) {
    // Made through create and not by the constructor alone, because setUser writes to labels that
    // exist only after setupSubviews.
    auto row = create<UserInfoTableCell>();
    row->setUser(user);
    return row;
}

void UserInfoTableCell::setupSubviews() {
    VQUDarkTableCell::setupSubviews();
    usernameLabel_ = std::make_shared<Label>(Rect{10, 10, 270, kUserInfoNameLineHeight});
    usernameLabel_->setFont(Font::boldSystemFontOfSize(18));
    usernameLabel_->setTextColor(Color::whiteColor());
    usernameLabel_->setNumberOfLines(2);
    hometownLabel_ = std::make_shared<Label>(Rect{10, 32, 270, kUserInfoTownLineHeight});
    hometownLabel_->setFont(Font::boldSystemFontOfSize(14));
    hometownLabel_->setTextColor(Color::lightGrayColor());
    hometownLabel_->setNumberOfLines(3);
    for (const auto& label : {usernameLabel_, hometownLabel_}) {
        label->setBackgroundColor(Color::clearColor());
        contentView()->addSubview(label);
    }
}

void UserInfoTableCell::setUser(const std::shared_ptr<PeravoUser>& user) {
    user_ = user;
    usernameLabel_->setText(user ? user->username().value_or("") : "");
    hometownLabel_->setText(user ? user->hometown().value_or("") : "");
    // Both heights are fitted before the frames are read below, as the town's place depends on the
    // name's final bottom edge.
    userInfoFitHeight(*usernameLabel_, 2, kUserInfoNameLineHeight);
    userInfoFitHeight(*hometownLabel_, 3, kUserInfoTownLineHeight);
    const Rect name = usernameLabel_->frame();
    const Rect town = hometownLabel_->frame();
    hometownLabel_->setFrame({town.x(), name.maxY(), town.width(), town.height()});
    const bool hasTown = user && user->hometown() && !user->hometown()->empty();
    // With a name 22 high the name ends at 10 + 22 = 32; a town 18 high ends at 50 and the row is
    // 60. Without a town the row is 42.
    const double height = (hasTown ? hometownLabel_->frame().maxY() : name.maxY()) + 10;
    if (height != frame().height()) setFrame({frame().x(), frame().y(), frame().width(), height});
}
