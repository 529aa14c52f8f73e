/*
 * Builds a tappable strip with logo, caption and icons, and turns a tap into an action sheet of
 * the links stored in the defaults, plus help. One table of rows drives the visibility check, the
 * sheet's titles and the handling of the choice. The view holds the open sheet in actionSheet_
 * until it is dismissed or the application enters the background. Links and the help page are
 * handed to the hooks of VQUInfoScreenHooks, and displays and taps are posted as notifications for
 * logging.
 */
#include "Classes/pages/CompanyFooterView.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/UIDevice+VQF.h"

#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

#include <array>

using namespace platform;

namespace {

// Ties a defaults key to its sheet title and the type it is logged under. The title is a function,
// so the text is fetched at each use and not frozen when the table is first built.
struct CompanyFooterLinkRow {
    const char* key;
    std::string (*title)();
    const char* logType;
};

// The order matters twice: it is the order of the buttons, and
// actionSheetDidDismissWithButtonIndex picks rows by fixed position, with the rate row at 2. Move
// a row and that method has to change too.
const std::array<CompanyFooterLinkRow, 4>& companyFooterLinkRows() {
    static const std::array<CompanyFooterLinkRow, 4> rows = {{
        {CompanyFooterView::kFacebookLikeKey, &VQULocalizedString::pageFooterFacebookLike, "likeUs"},
        {CompanyFooterView::kTwitterFollowKey, &VQULocalizedString::pageFooterTwitterFolow, "followUs"},
        {CompanyFooterView::kAppStoreRateKey, &VQULocalizedString::pageFooterAppStoreRate, "rateUs"},
        {CompanyFooterView::kContactUsKey, &VQULocalizedString::pageFooterVarnelloContact, "contactUs"},
    }};
    return rows;
}

// Tests for presence only. A value that is not a readable link still counts, so its button is
// shown, and a tap on it is logged but submits nothing.
bool companyFooterKeyHoldsValue(const char* key) { return !UserDefaults::standardUserDefaults().objectForKey(key).isNull(); }

// The stored link; only links are read from the defaults, anything else reads as none.
std::shared_ptr<PeravoExternalLink> companyFooterStoredLink(const char* key) {
    const Value stored = UserDefaults::standardUserDefaults().objectForKey(key);
    if (!stored.isData()) return nullptr;
    // Only the link class is named for unarchiving, and the cast below gives null for an object of
    // another type.
    auto object = KeyedUnarchiver::unarchiveObject(stored.data(), {PeravoExternalLink::kClassName});
    if (!object) return nullptr;
    return std::dynamic_pointer_cast<PeravoExternalLink>(*object);
}

std::shared_ptr<ImageView> companyFooterImageView(std::shared_ptr<const Image> image, Rect frame, unsigned mask) {
    auto view = std::make_shared<ImageView>(frame);
    view->setImage(std::move(image));
    view->setContentMode(ContentMode::ScaleAspectFit);
    view->setAutoresizingMask(mask);
    return view;
}

} // namespace

std::shared_ptr<CompanyFooterView> CompanyFooterView::initWithFrame(Rect frame) {
    return std::make_shared<CompanyFooterView>(frame);
}

CompanyFooterView::CompanyFooterView(Rect frame) : DefaultFooterView(frame) {
    // Without a stored link the view stays empty: button(), logoLabel() and the other parts are
    // null and nothing is observed. The check is made only here, so links stored later need a new
    // footer.
    if (!canBeShown()) return;
    build();
    // The callback uses a bare this, so the registration must not outlive the view; hence it is
    // kept in a member.
    backgroundObserver_ = ScopedObserver(
        NotificationCenter::defaultCenter(),
        NotificationCenter::defaultCenter().addObserver(kVQLApplicationDidEnterBackgroundNotification, nullptr,
                                                        [this](const Notification&) { handleDidEnterBackgroundNotification(); }));
}

// One stored link is enough. Help alone does not count, although the sheet always offers it.
bool CompanyFooterView::canBeShown() {
    for (const auto& row : companyFooterLinkRows())
        if (companyFooterKeyHoldsValue(row.key)) return true;
    return false;
}

// Lays the parts out from top to bottom, each placed from the image sizes. With a 250x48 logo and
// a width of 320, the logo gets x 60, y 20, 200x40 and ends at 60; the caption runs from 64 to 76
// and the icons start at 80.
void CompanyFooterView::build() {
    const double W = bounds().width();
    constexpr unsigned centred =
        AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin | AutoresizingFlexibleBottomMargin;
    auto logo = Image::imageNamed("welcome-logo-vq");
    const Size logoSize = logo ? logo->size() : Size{};
    logoImageView_ =
        companyFooterImageView(logo, {(W - (logoSize.width - 50)) / 2, 20, logoSize.width - 50, logoSize.height - 8}, centred);
    addSubview(logoImageView_);

    logoLabel_ = std::make_shared<Label>(Rect{0, logoSize.height + 16, W, 12});
    logoLabel_->setText(VQULocalizedString::pageFooterTitleSubText());
    logoLabel_->setTextAlignment(TextAlignment::Center);
    logoLabel_->setTextColor(Color::grayColor());
    logoLabel_->setBackgroundColor(Color::clearColor());
    logoLabel_->setFont(Font::italicSystemFontOfSize(11));
    logoLabel_->setAutoresizingMask(centred);
    addSubview(logoLabel_);

    auto icons = Image::imageNamed("ios7_footer-icons");
    // Without the image the size is zero, so the icons take no room; the arrow below is treated
    // the same way.
    const Size iconSize = icons ? icons->size() : Size{};
    actionImageView_ = companyFooterImageView(
        icons, {(W - iconSize.width) / 2, logoLabel_->frame().maxY() + 4, iconSize.width, iconSize.height}, centred);
    addSubview(actionImageView_);

    auto arrow = Image::imageNamed("disclosureDefault");
    const Size arrowSize = arrow ? arrow->size() : Size{};
    // Its right edge lies 4 points inside the strip, and its top 2 points above the caption's.
    discloseImage_ =
        companyFooterImageView(arrow, {W - 4 - arrowSize.width, logoLabel_->frame().y() - 2, arrowSize.width, arrowSize.height},
                               AutoresizingFlexibleRightMargin | AutoresizingFlexibleBottomMargin);
    addSubview(discloseImage_);

    button_ = Button::buttonWithType(ButtonType::Custom);
    button_->setAccessibilityLabel(VQULocalizedString::companyFooterAccessibilityLabelStringKey());
    button_->setBackgroundColor(Color::clearColor());
    // The clear button covers the whole strip and is added last, above the other parts, so a tap
    // anywhere on it opens the sheet.
    button_->setFrame({0, 0, W, bounds().height()});
    button_->setEnabled(true);
    button_->addTarget(
        this, [this](Control&) { handleButton(); }, ControlEventTouchUpInside);
    addSubview(button_);
}

// The footer passes itself as the notification's sender; "impression" is "display" or "tap", and
// "type" names the link.
void CompanyFooterView::log(const char* impression, const std::string& type) const {
    Dictionary info;
    info["impression"] = Value(std::string(impression));
    info["type"] = Value(type);
    NotificationCenter::defaultCenter().post(kVQDLogHelperCompanyFooterNotification, this, std::move(info));
}

// Collects a title for each key that holds a value and logs it as displayed, then adds help. With
// only like and contact stored, the buttons are like 0, contact 1 and help 2, so a button's index
// is not its row in the table.
void CompanyFooterView::handleButton() {
    std::vector<std::string> titles;
    for (const auto& row : companyFooterLinkRows()) {
        if (!companyFooterKeyHoldsValue(row.key)) continue;
        titles.push_back(row.title());
        logDisplayType(row.logType);
    }
    titles.push_back(VQULocalizedString::pageFooterHelpPage());
    logDisplayType("help");

    auto sheet = std::make_shared<ActionSheet>(std::nullopt);
    for (const auto& title : titles) sheet->addButtonWithTitle(title);
    // Held so that the background handler can find the sheet and close it.
    actionSheet_ = sheet;
    if (userInterfaceIdiomPad()) {
        // frame() is in the superview's coordinates, so the two arguments belong together. No
        // cancel button is added in this branch.
        sheet->showFromRect(frame(), superview(), true);
    } else {
        // Cancel is added after the others, so it takes the last index and leaves theirs
        // unchanged.
        sheet->setCancelButtonIndex(sheet->addButtonWithTitle(VQULocalizedString::generalCancelButtonTitleStringKey()));
        sheet->showInView(std::static_pointer_cast<View>(shared_from_this()));
    }
    // The footer is the sheet's delegate for as long as both live.
    sheet->setDelegate(std::shared_ptr<ActionSheetDelegate>(std::static_pointer_cast<View>(shared_from_this()), this));
}

// Reads the link at the moment of the tap, not when the sheet was built. The tap is logged even if
// no link could be read.
void CompanyFooterView::performStoredLink(const char* key, const std::string& type) {
    handleLink(companyFooterStoredLink(key));
    logTapType(type);
}

void CompanyFooterView::actionSheetDidDismissWithButtonIndex(ActionSheet& sheet, long index) {
    // Keeps the sheet alive to the end of this method: actionSheet_ may be its last owner, and the
    // sheet is still used after the reset.
    auto keep = actionSheet_;
    actionSheet_.reset();
    // Cancelling is neither acted on nor logged.
    if (index == sheet.cancelButtonIndex()) return;
    // The choice is found by its title, because rows without a stored link shift the indices.
    // Titles must therefore differ from one another; of two equal ones the earlier row would win.
    const std::string title = sheet.buttonTitleAtIndex(index);
    const auto& rows = companyFooterLinkRows();
    if (title == rows[0].title()) return performStoredLink(rows[0].key, rows[0].logType);
    if (title == rows[1].title()) return performStoredLink(rows[1].key, rows[1].logType);
    if (title == rows[2].title()) {
        // A delegate that takes over rating replaces the stored link altogether; without one, or
        // if it declines, the link is used as for the other rows.
        if (auto d = companyFooterViewDelegate(); d && d->respondsToUserDidTapOnRateApp()) {
            auto self = shared_from_this(); // kept alive for the call
            d->compayFooterViewUserDidTapOnRateApp(*this);
            logTapType("rateUs");
            return;
        }
        return performStoredLink(rows[2].key, rows[2].logType);
    }
    if (title == rows[3].title()) return performStoredLink(rows[3].key, rows[3].logType);
    if (title == VQULocalizedString::pageFooterHelpPage()) {
        // An unset hook is skipped, but the tap is still logged.
        if (const auto& push = VQUInfoScreenHooks::current().pushHelpBrowser) push();
        logTapType("help");
    }
}

void CompanyFooterView::handleDidEnterBackgroundNotification() {
    if (!actionSheet_) return;
    auto sheet = actionSheet_;
    // Cleared before dismissing, so a call back into this object during the dismissal finds no
    // open sheet. The local copy keeps the sheet alive meanwhile.
    actionSheet_.reset();
    // Passing the sheet's own cancel index makes the dismissal count as a cancel, so no link is
    // opened.
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
}

void CompanyFooterView::handleLink(const std::shared_ptr<PeravoExternalLink>& link) {
    if (!link) return;
    // With no hook set, the link is dropped silently.
    if (const auto& submit = VQUInfoScreenHooks::current().submitExternalLink) submit(link);
}
