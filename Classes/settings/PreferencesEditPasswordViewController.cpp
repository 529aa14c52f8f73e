#include "Classes/settings/PreferencesEditPasswordViewController.h"

#include "Classes/account/NSString+Accounts.h"
#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/settings/PreferencesRowView.h"
#include "Classes/settings/PreferencesTextRowView.h"
#include "Classes/ui/IntroViewAppearance.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"

namespace {

std::string editPasswordText(const std::string& key) { return VQULocalizedString::localizedStringForKey(key); }

void editPasswordSetLeftIcon(platform::TextField& field, long tag) {
    auto button = std::dynamic_pointer_cast<platform::Button>(field.leftView());
    if (!button) return;
    auto image = AccountEditingViewController::editingImageForTag(tag);
    button->setImage(image, platform::ControlStateNormal);
    button->setImage(image, platform::ControlStateDisabled);
}

void editPasswordSetCheckMark(platform::TextField& field, bool shown) {
    if (auto right = std::dynamic_pointer_cast<platform::ImageView>(field.rightView()))
        right->setImage(shown ? AccountEditingViewController::editingImageForTag(15) : nullptr);
}

} // namespace

PreferencesEditPasswordViewController::PreferencesEditPasswordViewController() = default;

void PreferencesEditPasswordViewController::viewDidLoad() {
    PreferencesViewController::viewDidLoad();
    setTitle(editPasswordText("editPasswordPageTitleStringKey"));
    saveButton_ = IntroViewAppearance::whiteTextBarButtonWithTitle(editPasswordText("saveButtonTitleStringKey"));
    std::weak_ptr<PreferencesEditPasswordViewController> weak =
        std::static_pointer_cast<PreferencesEditPasswordViewController>(shared_from_this());
    saveButton_->setAction([weak](platform::BarButtonItem&) {
        if (auto self = weak.lock()) self->handleSaveChangesButton();
    });
    navigationItem().rightBarButtonItem = saveButton_;
    refreshFinishButtonState();
}

void PreferencesEditPasswordViewController::viewDidAppear(bool animated) {
    PreferencesViewController::viewDidAppear(animated);
    if (!rows_[0]) tableView()->layoutIfNeeded();
    if (rows_[0]) rows_[0]->textField()->becomeFirstResponder();
}

std::shared_ptr<PreferencesTextRowView> PreferencesEditPasswordViewController::makeRow(long index, const platform::Rect& frame) {
    struct RowSpec {
        const char* placeholder;
        long tag;
        long disabledItem;
    };
    static const RowSpec specs[3] = {{"accountCurrentPasswordStringKey", kCurrentPasswordTag, kPreviousItemTag},
                                     {"accountNewPasswordStringKey", kNewPasswordTag, 0},
                                     {"accountNewPasswordAgainStringKey", kConfirmPasswordTag, kNextItemTag}};
    const RowSpec& spec = specs[index];
    auto row = createDarkTextRowView(frame, editPasswordText(spec.placeholder), 3);
    row->setTag(kRowViewTag);
    const auto& field = row->textField();
    field->setTag(spec.tag);
    field->setSecureTextEntry(true);
    auto toolbar = keyboardAccessoryView();
    if (spec.disabledItem) setKeyboardToolbarItemEnabled(toolbar, spec.disabledItem, false);
    field->setInputAccessoryView(toolbar);
    addObserverForTextField(field);
    return row;
}

platform::TableViewCellPtr PreferencesEditPasswordViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                                        const platform::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("prefscell");
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, "prefscell");
    cell->setBackgroundColor(platform::Color::colorWithWhite(1, 0.15));
    if (auto old = cell->contentView()->viewWithTag(kRowViewTag)) old->removeFromSuperview();
    const long index = path.section == 0 ? 0 : 1 + path.row;
    if (index > 2) return cell;
    if (!rows_[index]) rows_[index] = makeRow(index, cell->contentView()->bounds());
    auto& row = rows_[index];
    row->setFrame(cell->contentView()->bounds());
    row->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    cell->contentView()->addSubview(row);
    return cell;
}

platform::ViewPtr PreferencesEditPasswordViewController::viewForHeaderInSection(platform::TableView& table, long section) {
    auto header = std::make_shared<platform::View>(platform::Rect{0, 0, table.bounds().width(), section == 0 ? 30.0 : 0.0});
    header->setBackgroundColor(platform::Color::clearColor());
    header->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    if (section != 0) return header;
    const double inset = cellViewHeaderXInset();
    auto label = std::make_shared<platform::Label>(platform::Rect{inset, 0, header->bounds().width() - 2 * inset, 30});
    label->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    label->setBackgroundColor(platform::Color::clearColor());
    label->setFont(platform::Font::fontWithName(PreferencesRowView::fontFamily(), 16));
    label->setTextColor(platform::Color::lightGrayColor());
    label->setText(editPasswordText("accountChangePasswordStringKey"));
    header->addSubview(label);
    return header;
}

std::string PreferencesEditPasswordViewController::fieldText(long index) const {
    return rows_[index] ? rows_[index]->textField()->text() : std::string();
}

std::shared_ptr<PreferencesTextRowView>
PreferencesEditPasswordViewController::rowForField(const platform::TextField& field) const {
    for (const auto& row : rows_)
        if (row && row->textField().get() == &field) return row;
    return nullptr;
}

void PreferencesEditPasswordViewController::refreshFinishButtonState() {
    if (!saveButton_) return;
    saveButton_->setEnabled(isValidPassword(fieldText(0)) && isValidPassword(fieldText(1)) && fieldText(1) == fieldText(2));
    IntroViewAppearance::updateTintColorForBlueBarButton(*saveButton_);
}

void PreferencesEditPasswordViewController::refreshSuccessIconsForTextField(platform::TextField& field) {
    const std::string text = field.text();
    const bool valid = isValidPassword(text);
    if (field.tag() == kCurrentPasswordTag) {
        editPasswordSetLeftIcon(field, 3);
        editPasswordSetCheckMark(field, valid);
        return;
    }
    // An error icon stays while typing until the text is valid again (or emptied).
    if (valid || text.empty()) editPasswordSetLeftIcon(field, 3);
    editPasswordSetCheckMark(field, field.tag() == kConfirmPasswordTag ? valid && text == fieldText(1) : valid);
}

bool PreferencesEditPasswordViewController::textFieldShouldEndEditing(platform::TextField& field) {
    const std::string text = field.text();
    bool valid = isValidPassword(text);
    if (field.tag() == kConfirmPasswordTag) valid = valid && text == fieldText(1);
    editPasswordSetLeftIcon(field, valid || text.empty() ? 3 : 4);
    return true;
}

void PreferencesEditPasswordViewController::textFieldDidChange(platform::TextField& field) {
    refreshSuccessIconsForTextField(field);
    refreshFinishButtonState();
}

bool PreferencesEditPasswordViewController::textFieldShouldReturn(platform::TextField&) {
    handleKeyboardNext();
    return true;
}

void PreferencesEditPasswordViewController::handleKeyboardNext() {
    for (long i = 0; i < 2; ++i)
        if (rows_[i] && rows_[i]->textField()->isFirstResponder()) {
            if (rows_[i + 1]) rows_[i + 1]->textField()->becomeFirstResponder();
            return;
        }
}

void PreferencesEditPasswordViewController::handleKeyboardPrevious() {
    for (long i = 2; i > 0; --i)
        if (rows_[i] && rows_[i]->textField()->isFirstResponder()) {
            if (rows_[i - 1]) rows_[i - 1]->textField()->becomeFirstResponder();
            return;
        }
}

void PreferencesEditPasswordViewController::handleSaveChangesButton() {
    logUIEvent2TapWithType("accountEditPasswordSubmit", std::nullopt);
    for (const auto& row : rows_)
        if (row) row->textField()->resignFirstResponder();
    focusInputView(nullptr);
    showBusyViewWithTitle(editPasswordText("accountMsgSavingTitleStringKey"));
    awaitingChange_ = varnelloController()->changePasswordFrom(fieldText(0), fieldText(2));
    if (!awaitingChange_) displayInfoBannerWithTitle(editPasswordText("accountMsgErrorUpdateFailedTitleStringKey"), true);
}

void PreferencesEditPasswordViewController::varnelloAccountControllerChangePasswordDidSucceed(VQVarnelloAccountController&,
                                                                                              bool success, const Error& error) {
    if (!awaitingChange_) return;
    awaitingChange_ = false;
    if (success) {
        logUIEvent2WithType("accountEditSuccessfulToast", "display");
        displayInfoBannerWithTitle(editPasswordText("accountMsgSuccessPasswordChangedTitleStringKey"), false);
        popWithDelay(IntroViewAppearance::successDismissTimeInterval());
        return;
    }
    const long code = error ? error->code : 0;
    if (code == VQAccountControllerError::VerifyFail)
        displayInfoBannerWithTitle(editPasswordText("accountMsgErrorVerifyFailureTitleStringKey"), true);
    else if (code == VQAccountControllerError::Network)
        displayInfoBannerWithTitle(editPasswordText("accountMsgErrorNoNetworkTitleStringKey"), true);
    else
        displayInfoBannerWithTitle(error ? error->localizedDescription() : std::string(), true);
}
