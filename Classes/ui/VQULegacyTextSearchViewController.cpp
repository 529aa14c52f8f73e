/*
 * Runs a text search screen from its presentation to the results page. Typing restarts a delay
 * timer, the timer starts a suggestion fetch, and the answer fills textSearchResult_, from which
 * the table draws its rows. Return or a tapped suggestion goes to submit, which dismisses the
 * screen and pushes the results page. Network, parsing, playback, navigation and voice work come
 * from hooks shared by all instances, and each hook is tested before it is called. Delayed
 * callbacks hold the screen weakly, and fetchGeneration_ lets an answer through only if its
 * request is still the current one.
 */
#include "Classes/ui/VQULegacyTextSearchViewController.h"

#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULegacyTextSearchViewControllerAnimator.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/VQFApplicationFacts.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>

using platform::IndexPath;
using platform::Rect;

namespace {

// The function-local static is built on first use, so the hooks can be set or read even while
// other static objects are still being initialised.
VQULegacyTextSearchHooks& textSearchHooksSlot() {
    static VQULegacyTextSearchHooks hooks;
    return hooks;
}
// Initialising this constant is what registers the reset; its value is not read here.
[[maybe_unused]] const bool kTextSearchResetRegistered =
    platform::ResetRegistry::add(&VQULegacyTextSearchViewController::resetForTesting);

constexpr const char* kTextSearchSessionTimedOut = "AppSessionTimedOut";
constexpr double kTextSearchTopBars = 64; // status and navigation bar above the field

// Matches ASCII blanks only, whatever the locale. Bytes of multi-byte UTF-8 characters are outside
// this set, so trimming cannot cut into one.
bool isSearchBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// For "  cat " the loops stop at from 2 and to 5, which leaves "cat". Text made of blanks alone
// ends with from equal to to and gives an empty string.
std::string trimmedSearchText(const std::string& text) {
    std::size_t from = 0, to = text.size();
    while (from < to && isSearchBlank(static_cast<unsigned char>(text[from]))) ++from;
    while (to > from && isSearchBlank(static_cast<unsigned char>(text[to - 1]))) --to;
    return text.substr(from, to - from);
}

// The label, the field, the placeholder and the height measurement all take their font here. If a
// row were measured in another font than it is drawn in, its height would no longer fit its text.
platform::FontPtr suggestionFont() { return VQUIAppearanceFactory::fontWithName("HelveticaNeue", 16, "16"); }

// A suggestion row: a card background inset from the list's edges, the text inside it and a
// separator line along its bottom, found by their tags.
class SuggestionCell : public platform::TableViewCell {
public:
    using TableViewCell::TableViewCell;
    // Runs the base layout first, because the frames below are taken from the content view's
    // bounds. The label's margins, 22 at each side and 16 above and below, are repeated as 44 and
    // 32 in heightForRowAtIndexPath and must change with them. In a row 320 wide the card is 304
    // wide and the label 276.
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        using VC = VQULegacyTextSearchViewController;
        const Rect b = contentView()->bounds();
        if (auto background = contentView()->viewWithTag(VC::kBackgroundImageViewTag))
            background->setFrame({8, 0, b.width() - 16, b.height()});
        if (auto label = contentView()->viewWithTag(VC::kLabelTag)) label->setFrame({22, 16, b.width() - 44, b.height() - 32});
        if (auto separator = contentView()->viewWithTag(VC::kSeparatorTag))
            separator->setFrame({8, b.height() - 0.5, b.width() - 16, 0.5});
    }
};

// A row of the list, taken back for reuse under its identifier; none keeps it out of the pool.
platform::TableViewCellPtr makeRowCell(const std::string& reuseIdentifier) {
    using VC = VQULegacyTextSearchViewController;
    auto cell = std::make_shared<SuggestionCell>(platform::TableViewCellStyle::Default, reuseIdentifier);
    const platform::ViewPtr& content = cell->contentView();
    auto background = std::make_shared<platform::ImageView>();
    background->setTag(VC::kBackgroundImageViewTag);
    auto label = std::make_shared<platform::Label>();
    label->setTag(VC::kLabelTag);
    // Zero lifts the line limit, so a long suggestion wraps; heightForRowAtIndexPath makes the row
    // tall enough for it.
    label->setNumberOfLines(0);
    label->setFont(suggestionFont());
    label->setTextColor(platform::Color::whiteColor());
    auto separator = std::make_shared<platform::View>();
    separator->setTag(VC::kSeparatorTag);
    separator->setBackgroundColor(appearanceColorCache()->colorWithRGBAHex("333333"));
    // Added first so that it lies behind the text and the separator.
    content->addSubview(background);
    content->addSubview(label);
    content->addSubview(separator);
    return cell;
}

// Uses the identifier the factory is registered under, so these cells can be dequeued again,
// unlike the voice row with its empty identifier.
platform::TableViewCellPtr makeSuggestionCell() { return makeRowCell(VQULegacyTextSearchViewController::kCellIdentifier); }

} // namespace

// Replaces the whole set: a hook left out of the argument becomes empty, and its step is skipped
// or falls back to a default.
void VQULegacyTextSearchViewController::setHooks(VQULegacyTextSearchHooks hooks) { textSearchHooksSlot() = std::move(hooks); }
const VQULegacyTextSearchHooks& VQULegacyTextSearchViewController::hooks() { return textSearchHooksSlot(); }
void VQULegacyTextSearchViewController::resetForTesting() { textSearchHooksSlot() = {}; }

std::shared_ptr<VQULegacyTextSearchViewController>
VQULegacyTextSearchViewController::presentLegacyTextSearch(std::optional<std::string> term) {
    // The hook may be missing or may return null; either way nothing is built and the caller gets
    // null. Null also comes back when the presentation is refused, so a non-null result means that
    // it was accepted.
    auto navigation = hooks().navigationController ? hooks().navigationController() : nullptr;
    if (!navigation) return nullptr;
    auto screen = std::make_shared<VQULegacyTextSearchViewController>(std::move(term));
    auto logo = std::make_shared<platform::ImageView>();
    logo->setImage(platform::Image::imageNamed(isFreeEditionBuild() ? "ic_VQ_Logotype" : "ic_VQ_Logotype_Ultrion"));
    logo->sizeToFit();
    screen->navigationItem().titleView = logo;
    // Without a wrap hook the screen gets a plain navigation controller. The transition settings
    // go on the wrapper, since that is the controller being presented.
    auto wrapper = hooks().wrap ? hooks().wrap(screen) : platform::NavigationController::withRootViewController(screen);
    // Its own fade and slide: the custom style is what lets the wrapper's delegate animate.
    wrapper->setTransitioningDelegate(screen);
    wrapper->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    if (!navigation->presentViewController(wrapper, true)) return nullptr;
    return screen;
}

std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
VQULegacyTextSearchViewController::animationControllerForPresentedController(platform::ViewController&, platform::ViewController&,
                                                                             platform::ViewController&) {
    // Each transition gets an animator of its own, so no state carries over from presenting to
    // dismissing.
    return std::make_shared<VQULegacyTextSearchViewControllerAnimator>();
}

std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
VQULegacyTextSearchViewController::animationControllerForDismissedController(platform::ViewController&) {
    return std::make_shared<VQULegacyTextSearchViewControllerAnimator>();
}

// Shifts the field, and with it the top of the table, from its normal place under the bars. Before
// the view is loaded the value is only stored, and the first layout picks it up.
void VQULegacyTextSearchViewController::setTextFieldSuperViewTopConstraint(double top) {
    textFieldSuperViewTop_ = top;
    if (isViewLoaded()) view()->setNeedsLayout();
}

VQULegacyTextSearchViewController::VQULegacyTextSearchViewController(std::optional<std::string> term)
    : resultSearchTerm_(std::move(term)) {}

// Covers a screen that is destroyed without viewWillDisappear. The callbacks hold weak pointers
// and could not reach the object anyway; cancelling ends work nobody waits for.
VQULegacyTextSearchViewController::~VQULegacyTextSearchViewController() {
    if (timer_) timer_->cancel();
    if (cancelFetch_) cancelFetch_();
}

// Read afresh on each call: the voice row follows the setting at every reload, while the voice
// button is decided once in viewDidLoad.
bool VQULegacyTextSearchViewController::voiceEnabled() const {
    return platform::UserDefaults::standardUserDefaults().boolForKey(kVoiceEnabledKey);
}

// Gives 0 for the first row, 1 for a middle one, 2 for the last and 3 for a row that stands alone,
// so three suggestions give 0, 1, 2. The first test also covers an empty list, where suggestions -
// 1 would wrap around.
unsigned long VQULegacyTextSearchViewController::cellPosition(long row, std::size_t suggestions) {
    if (suggestions <= 1) return 3;
    if (row == 0) return 0;
    return static_cast<std::size_t>(row) == suggestions - 1 ? 2 : 1;
}

// Gives the term in the form that is sent: trimmed, and no longer than kMaxTermLength. A result
// that is empty means there is nothing to search for, and both callers test for it.
std::string VQULegacyTextSearchViewController::searchableTerm(const std::string& term) {
    platform::TextEditor editor;
    editor.setText(trimmedSearchText(term));
    if (editor.length() <= kMaxTermLength) return editor.text();
    // Asking for the cursor position before the limit plus one allows a cut exactly at the limit.
    // If a character of several units straddles the limit, the cut falls before it, so it is left
    // out whole.
    return editor.substring({0, editor.previousCursorPosition(kMaxTermLength + 1)});
}

// Builds the views and their order only; viewWillLayoutSubviews sets the real frames, so the sizes
// given here are starting values. The view pointers are used without null tests elsewhere, so all
// of them must be created here.
void VQULegacyTextSearchViewController::loadView() {
    auto root = std::make_shared<platform::View>(platform::Screen::bounds());
    root->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    setView(root);
    textFieldContainer_ = std::make_shared<platform::View>();
    textFieldContainer_->setBackgroundColor(appearanceColorCache()->colorWithRGBAHex("1a1a1a"));
    textView_ = VQUAutoResizingTextView::create({12, 10, 300, 40});
    textView_->setFont(suggestionFont());
    textView_->setTextColor(platform::Color::whiteColor());
    textView_->setBackgroundColor(platform::Color::clearColor());
    clearButton_ = std::make_shared<platform::Button>(Rect{0, 0, 44, 44});
    clearButton_->setTitle("\u2715", platform::ControlStateNormal);
    clearButton_->setTitleColor(appearanceColorCache()->colorWithRGBAHex("cccccc"), platform::ControlStateNormal);
    // The button belongs to this screen, so a strong pointer in its action would keep both alive
    // for good. shared_from_this needs the screen to be owned by a shared_ptr, as
    // presentLegacyTextSearch makes it.
    std::weak_ptr<VQULegacyTextSearchViewController> weak =
        std::static_pointer_cast<VQULegacyTextSearchViewController>(shared_from_this());
    clearButton_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->clearTextField();
        },
        platform::ControlEventTouchUpInside);
    separatorLine_ = std::make_shared<platform::View>();
    separatorLine_->setBackgroundColor(appearanceColorCache()->colorWithRGBAHex("333333"));
    textFieldContainer_->addSubview(textView_);
    textFieldContainer_->addSubview(clearButton_);
    clearButton_->setHidden(true); // shown only while the field holds text
    textFieldContainer_->addSubview(separatorLine_);
    tableView_ = std::make_shared<platform::TableView>();
    tableView_->setBackgroundColor(platform::Color::clearColor());
    tableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    // The table goes in before the field's container, so the field stays on top wherever the two
    // overlap.
    root->addSubview(tableView_);
    root->addSubview(textFieldContainer_);
    // The voice row is one cell of its own: a suggestion row taking it from the pool would carry
    // it off to another row and leave the top of the list blank.
    sayOKQuilloCell_ = makeRowCell("");
    if (auto label = std::dynamic_pointer_cast<platform::Label>(sayOKQuilloCell_->viewWithTag(kLabelTag)))
        label->setText(VQULocalizedString::localizedStringForKey("textSearchVoiceRowStringKey"));
}

void VQULegacyTextSearchViewController::viewDidLoad() {
    // Remembers that the video was in state 4 when the screen loaded. viewWillDisappear asks for
    // this flag, so a video that was in another state at that time is not resumed.
    if (auto state = hooks().onlineVideoState ? hooks().onlineVideoState() : std::nullopt; state && *state == 4) {
        shouldResumePlayback_ = true;
        if (hooks().pauseOnlineVideo) hooks().pauseOnlineVideo();
    }
    setLogGAEventPageIdentity(*this, std::string("search_page"));
    separatorLineHeight_ = 0.5;
    std::weak_ptr<VQULegacyTextSearchViewController> weak =
        std::static_pointer_cast<VQULegacyTextSearchViewController>(shared_from_this());
    if (voiceEnabled()) {
        auto voice = std::make_shared<platform::Button>(Rect{0, 0, 44, 44});
        voice->setImage(platform::Image::imageNamed("ic_btn_voice_search"), platform::ControlStateNormal);
        voice->setContentMode(platform::ContentMode::Center);
        voice->addTarget(
            this,
            [weak](platform::Control&) {
                if (auto self = weak.lock()) self->okQuilloButtonTapped();
            },
            platform::ControlEventTouchUpInside);
        navigationItem().rightBarButtonItem = std::make_shared<platform::BarButtonItem>(voice);
    }
    auto closeItem = std::make_shared<platform::BarButtonItem>("\u2715", platform::BarButtonItem::Style::Plain,
                                                               [weak](platform::BarButtonItem&) {
                                                                   if (auto self = weak.lock()) self->close();
                                                               });
    closeItem->setImage(platform::Image::imageNamed("ic_btn_text_search_close"));
    navigationItem().leftBarButtonItem = closeItem;
    // There is no navigation controller when the screen is used without a wrapper; the bar is then
    // left alone.
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->setBarTintColor(platform::Color::colorWithRed(53 / 255.0, 53 / 255.0, 53 / 255.0, 1));
        navigation->navigationBar()->setTranslucent(false);
    }
    // One object serves as text, resizing, data source and table delegate. shared_from_this gives
    // the base class pointer, so it is cast down to this class first and then to the interface
    // wanted.
    textView_->setDelegate(std::static_pointer_cast<platform::TextViewDelegate>(
        std::static_pointer_cast<VQULegacyTextSearchViewController>(shared_from_this())));
    textView_->setAutoResizingDelegate(std::static_pointer_cast<VQUAutoResizingTextViewDelegate>(
        std::static_pointer_cast<VQULegacyTextSearchViewController>(shared_from_this())));
    const auto& placeholder = textView_->placeholderLabel();
    placeholder->setText(VQULocalizedString::localizedStringForKey("feedTextSearchPlaceholder"));
    auto colour = appearanceColorCache()->colorWithRGBAHex("cccccc");
    placeholder->setTextColor(colour ? colour->colorWithAlphaComponent(0.2) : colour);
    placeholder->setFont(suggestionFont());
    // Must be registered before the table asks for cells, because cellForRowAtIndexPath dequeues
    // by this identifier and uses the result without a null test.
    tableView_->registerCellFactory(kCellIdentifier, makeSuggestionCell);
    tableView_->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(
        std::static_pointer_cast<VQULegacyTextSearchViewController>(shared_from_this())));
    tableView_->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(
        std::static_pointer_cast<VQULegacyTextSearchViewController>(shared_from_this())));

    auto& center = platform::NotificationCenter::defaultCenter();
    // The keyboard's height becomes the space kept free below the table, so the last rows can
    // still be scrolled into view. A notification without an end frame leaves the old value.
    observers_.emplace_back(
        center, center.addObserver(platform::UIKeyboardWillShowNotification, nullptr, [weak](const platform::Notification& n) {
            auto self = weak.lock();
            auto end = n.userInfo.find(platform::UIKeyboardFrameEndUserInfoKey);
            if (!self || end == n.userInfo.end()) return;
            self->tableViewBottom_ = platform::keyboardRectFromValue(end->second).height();
            self->view()->setNeedsLayout();
        }));
    observers_.emplace_back(
        center, center.addObserver(platform::UIKeyboardWillHideNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) {
                self->tableViewBottom_ = 0;
                self->view()->setNeedsLayout();
            }
        }));
    // A session that times out closes the screen at once, without the dismissal animation.
    observers_.emplace_back(center,
                            center.addObserver(kTextSearchSessionTimedOut, nullptr, [weak](const platform::Notification&) {
                                if (auto self = weak.lock()) self->dismissViewControllerAnimated(false);
                            }));
}

void VQULegacyTextSearchViewController::viewWillAppear(bool animated) {
    // The present animation brings the field in and then the rows.
    if (animated) {
        // Starts the field at its hidden position. The rows stay away too, because
        // numberOfRowsInSection answers 0 until presentationAnimationCompleted_ is set.
        setTextFieldSuperViewTopConstraint(VQULegacyTextSearchViewControllerAnimator::kHiddenTextFieldTop);
        return;
    }
    // Has to be set before the reload, or the table would still be told that it has no rows.
    presentationAnimationCompleted_ = true;
    tableView_->reloadData();
    setFieldText(resultSearchTerm_.value_or(""));
}

// Puts the stored term back in the field, replacing text that was typed but not submitted, and
// fetches at once without the typing delay. With no term the fetch only clears the list and
// reloads it, which brings up the voice row if voice is enabled.
void VQULegacyTextSearchViewController::viewDidAppear(bool) {
    setFieldText(resultSearchTerm_.value_or(""));
    fetchSuggestions(resultSearchTerm_);
    textView_->becomeFirstResponder();
}

// Resumes playback only if the state is now 5 and viewDidLoad had set the flag. The fetch and the
// timer are both stopped: a timer left running would start a new request after the screen has
// gone.
void VQULegacyTextSearchViewController::viewWillDisappear(bool) {
    if (auto state = hooks().onlineVideoState ? hooks().onlineVideoState() : std::nullopt;
        state && *state == 5 && shouldResumePlayback_ && hooks().resumeOnlineVideo)
        hooks().resumeOnlineVideo();
    cancelFetch();
    if (timer_) timer_->cancel();
    timer_.reset();
}

// Places everything from three stored values: the field's offset, the text height and the keyboard
// space. At width 320 the text is 320 - 12 - 44 = 264 wide and the clear button starts at 276;
// with text 40 high the button's y is 10 + 20 - 22 = 8.
void VQULegacyTextSearchViewController::viewWillLayoutSubviews() {
    const Rect b = view()->bounds();
    textFieldContainer_->setFrame({0, kTextSearchTopBars + textFieldSuperViewTop_, b.width(), textViewSuperViewHeight_});
    textView_->setFrame({12, 10, std::max(0.0, b.width() - 12 - 44), textViewHeight_});
    // Level with the text, however many lines it has grown to.
    clearButton_->setFrame({b.width() - 44, 10 + textViewHeight_ / 2 - 22, 44, 44});
    separatorLine_->setFrame({0, textViewSuperViewHeight_ - separatorLineHeight_, b.width(), separatorLineHeight_});
    const double top = kTextSearchTopBars + textFieldSuperViewTop_ + textViewSuperViewHeight_;
    // With no offset and a container 60 high the table starts at 124; in a view 568 high with a
    // keyboard of 216 it is 228 high. The lower bound of 0 keeps a short view from giving a
    // negative height.
    tableView_->setFrame({0, top, b.width(), std::max(0.0, b.height() - top - tableViewBottom_)});
}

// Adds 10 above and 10 below the text, with 60 as the least height: text 40 high gives 60, text
// 100 high gives 120. The table's top moves down by the same growth at the next layout.
void VQULegacyTextSearchViewController::autoResizingTextViewHeightChanged() {
    const double h = textView_->bounds().height();
    textViewHeight_ = h;
    textViewSuperViewHeight_ = std::max(h + 20, 60.0);
    if (isViewLoaded()) view()->setNeedsLayout();
}

// --- typing and suggestions

bool VQULegacyTextSearchViewController::textViewShouldChangeTextInRange(platform::TextView& textView, platform::TextRange range,
                                                                        const std::string& text) {
    // The return key arrives as a lone newline. It submits the text, and false keeps the newline
    // out of the field; pasted text that merely contains a newline takes the normal path.
    if (text == "\n") {
        submit(textView.text(), -1);
        return false;
    }
    // The field still holds the old text at this point, so the new text is worked out from the
    // edit: "ca" with "t" added schedules "cat".
    restartTimer(textView.editor().textReplacing(range, text));
    return true;
}

// Each edit replaces the pending timer, so typing "c", "ca", "cat" with gaps shorter than
// kDebounce leads to a single fetch, for "cat". The text is captured by value because the field
// may change before the timer fires.
void VQULegacyTextSearchViewController::restartTimer(const std::string& text) {
    if (timer_) timer_->cancel();
    std::weak_ptr<VQULegacyTextSearchViewController> weak =
        std::static_pointer_cast<VQULegacyTextSearchViewController>(shared_from_this());
    timer_ = platform::RunLoop::main().schedule(kDebounce, [weak, text] {
        if (auto self = weak.lock()) self->fetchSuggestions(text);
    });
}

void VQULegacyTextSearchViewController::cancelFetch() {
    // Raised before the canceller is called, so an answer delivered during the cancelling is
    // already out of date.
    ++fetchGeneration_; // an answer already under way is dropped
    if (cancelFetch_) cancelFetch_();
    cancelFetch_ = nullptr;
}

// Stops the previous request even when no new one follows, or its late answer could refill a list
// that has just been cleared. A missing, blank or empty term, or a missing hook, ends with an
// empty list.
void VQULegacyTextSearchViewController::fetchSuggestions(const std::optional<std::string>& term) {
    cancelFetch();
    const std::string searchable = term ? searchableTerm(*term) : std::string();
    if (searchable.empty() || !hooks().fetch || !hooks().suggestionsURL) {
        textSearchResult_.clear();
        tableView_->reloadData();
        return;
    }
    // Read after cancelFetch has raised it, so it names this request; any later cancelFetch makes
    // the two numbers differ.
    const std::uint64_t generation = fetchGeneration_;
    std::weak_ptr<VQULegacyTextSearchViewController> weak =
        std::static_pointer_cast<VQULegacyTextSearchViewController>(shared_from_this());
    cancelFetch_ = hooks().fetch(hooks().suggestionsURL(urlFullEncode(searchable)),
                                 [weak, generation](long status, std::optional<platform::Data> body) {
                                     auto self = weak.lock();
                                     if (!self || generation != self->fetchGeneration_) return;
                                     // The request has ended, so its canceller is dropped before a
                                     // later cancelFetch could call it.
                                     self->cancelFetch_ = nullptr;
                                     // A failed request keeps the suggestions already shown. So
                                     // does a parser that returns no value, whereas an empty list
                                     // from the parser clears the rows.
                                     if (status != 200 || !body || body->empty() || !hooks().parseSuggestions) return;
                                     auto suggestions = hooks().parseSuggestions(*body);
                                     if (!suggestions) return;
                                     self->textSearchResult_ = std::move(*suggestions);
                                     self->tableView_->reloadData();
                                 });
}

// --- rows

long VQULegacyTextSearchViewController::numberOfRowsInSection(platform::TableView&, long) {
    // Three cases: no rows before the presentation has finished, the suggestions while the field
    // holds text, and for an empty field the voice row if voice is enabled.
    if (!presentationAnimationCompleted_) return 0;
    if (!textView_->text().empty()) return static_cast<long>(textSearchResult_.size());
    return voiceEnabled() ? 1 : 0;
}

platform::TableViewCellPtr VQULegacyTextSearchViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                    const IndexPath& indexPath) {
    // With no suggestions, row 0 can only be the voice row, because a field with text then reports
    // no rows. heightForRowAtIndexPath and didSelectRowAtIndexPath test for the same case and must
    // stay in step.
    if (textSearchResult_.empty() && indexPath.row == 0) return sayOKQuilloCell_;
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    const std::size_t row = static_cast<std::size_t>(indexPath.row);
    // The text is set even when the row lies past the list, since a reused cell still carries the
    // text of its former row.
    if (auto label = std::dynamic_pointer_cast<platform::Label>(cell->viewWithTag(kLabelTag)))
        label->setText(row < textSearchResult_.size() ? textSearchResult_[row] : std::string());
    // Hides the line under the last row: of three rows, row 2 meets 2 + 1 == 3. The flag is set
    // both ways because a reused cell may come from the end of the list.
    if (auto separator = cell->viewWithTag(kSeparatorTag))
        separator->setHidden(indexPath.row + 1 == tableView.numberOfRowsInSection(indexPath.section));
    return cell;
}

std::optional<double> VQULegacyTextSearchViewController::heightForRowAtIndexPath(platform::TableView& tableView,
                                                                                 const IndexPath& indexPath) {
    const std::size_t row = static_cast<std::size_t>(indexPath.row);
    if (textSearchResult_.empty() || row >= textSearchResult_.size()) return kSayOKQuilloCellHeight;
    // Measures at the label's width, the row less 22 at each side, and then adds 16 above and 16
    // below. Text 40 high asks for 72, and kRegularCellMinimumHeight applies if it is larger.
    const double text =
        platform::TextLayout::measure(textSearchResult_[row], suggestionFont(), tableView.bounds().width() - 44).size.height;
    return std::max(text + 32, kRegularCellMinimumHeight);
}

void VQULegacyTextSearchViewController::setRowBackground(platform::TableViewCell& cell, long row, const char* hex) {
    auto background = std::dynamic_pointer_cast<platform::ImageView>(cell.viewWithTag(kBackgroundImageViewTag));
    if (!background) return;
    // The card background of the row's place in the list: rounded where the list begins and ends.
    const unsigned long position = backgroundPositionOfRow(row);
    background->setBackgroundColor(appearanceColorCache()->colorWithRGBAHex(hex));
    // Position 1 is a middle row in cellPosition's numbering and gets square corners. The radius
    // is written each time, as a reused cell may have held another place.
    background->setCornerRadius(position == 1 ? 0 : 4);
    background->setBorderColor(appearanceColorCache()->colorWithRGBAHex("000000"));
    background->setBorderWidth(0.5);
}

// Applied just before display, when the row's place in the list is known. The empty selected
// background takes the place of the table's own selection colour, leaving the card's colour as the
// only highlight.
void VQULegacyTextSearchViewController::willDisplayCell(platform::TableView&, platform::TableViewCell& cell,
                                                        const IndexPath& indexPath) {
    if (!cell.viewWithTag(kBackgroundImageViewTag)) return;
    setRowBackground(cell, indexPath.row, kDeselectedColorHex);
    cell.setBackgroundColor(platform::Color::clearColor());
    cell.setSelectedBackgroundView(std::make_shared<platform::View>());
}

// The table gives no cell for a row that is off screen, hence the null test here and in the
// methods below.
void VQULegacyTextSearchViewController::didHighlightRowAtIndexPath(platform::TableView& tableView, const IndexPath& indexPath) {
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) setRowBackground(*cell, indexPath.row, kSelectedColorHex);
}

void VQULegacyTextSearchViewController::didUnhighlightRowAtIndexPath(platform::TableView& tableView, const IndexPath& indexPath) {
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) setRowBackground(*cell, indexPath.row, kDeselectedColorHex);
}

// Puts the card back to its normal colour and then acts on the row. A row whose cell is not
// available starts nothing.
void VQULegacyTextSearchViewController::didSelectRowAtIndexPath(platform::TableView& tableView, const IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto cell = tableView.cellForRowAtIndexPath(indexPath);
    if (!cell || !cell->viewWithTag(kBackgroundImageViewTag)) return;
    setRowBackground(*cell, indexPath.row, kDeselectedColorHex);
    if (!textSearchResult_.empty() || indexPath.row != 0) {
        const std::size_t row = static_cast<std::size_t>(indexPath.row);
        // The list may have become shorter since the row was drawn, so the index is checked before
        // use.
        if (row < textSearchResult_.size()) submit(textSearchResult_[row], indexPath.row);
        return;
    }
    okQuilloButtonTapped();
}

// --- actions

void VQULegacyTextSearchViewController::submit(const std::string& term, long) {
    const std::string searchable = searchableTerm(term);
    // A blank term starts nothing and leaves the screen as it is.
    if (searchable.empty()) return;
    // Keeps the term as it was entered, not the trimmed one, so viewDidAppear can restore it; the
    // results page is given both forms.
    resultSearchTerm_ = term;
    textView_->resignFirstResponder();
    tableView_->setHidden(true);
    textFieldContainer_->setHidden(true);
    // A late answer must not reload the table during the hand-over.
    cancelFetch();
    // The page and the navigation controller are both fetched before the dismissal, while hiding
    // the views can still be undone.
    auto page = hooks().resultsPage ? hooks().resultsPage(searchable, term) : nullptr;
    auto navigation = hooks().navigationController ? hooks().navigationController() : nullptr;
    if (!page || !navigation) {
        // Nothing to show: the screen stays usable.
        tableView_->setHidden(false);
        textFieldContainer_->setHidden(false);
        return;
    }
    // Dismissed without animation, so only the push of the results page is animated.
    dismissViewControllerAnimated(false);
    navigation->pushViewController(page, true);
}

// Animated, so it uses the dismissal animator, unlike submit and the session timeout.
void VQULegacyTextSearchViewController::close() { dismissViewControllerAnimated(true); }

// Shared by the voice button and the voice row; this screen does not dismiss itself here.
void VQULegacyTextSearchViewController::okQuilloButtonTapped() {
    if (hooks().startVoiceAssistant) hooks().startVoiceAssistant();
}

// Updates the button itself, because in UIKit textViewDidChange reports the user's edits and not
// text set from code.
void VQULegacyTextSearchViewController::setFieldText(const std::string& text) {
    textView_->setText(text);
    updateClearButton();
}

void VQULegacyTextSearchViewController::updateClearButton() { clearButton_->setHidden(textView_->text().empty()); }

void VQULegacyTextSearchViewController::textViewDidChange(platform::TextView&) { updateClearButton(); }

// The empty term goes through the usual delay, and the fetch it leads to clears the list and
// reloads the table. Until then the old suggestions stay in textSearchResult_.
void VQULegacyTextSearchViewController::clearTextField() {
    setFieldText("");
    restartTimer("");
}
