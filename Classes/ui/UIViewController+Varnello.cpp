/*
 * Walks a view tree depth first and swaps each text it finds for its translation, with the text
 * now shown serving as the lookup key. localizeXIB starts at the controller's view, and
 * localizeViewTree either translates a label, button or text field or descends into a plain
 * container. A second walk would look up texts that are already translated.
 */
#include "Classes/ui/UIViewController+Varnello.h"

#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <typeinfo>

namespace {

std::string translated(const std::string& text) { return VQULocalizedString::localizedStringForKey(text); }

// Subclasses may lay out or draw their subviews themselves: only these exact classes are walked.
bool isPlainContainer(const platform::View& view) {
    // typeid on a reference yields the object's real class, so a subclass of ScrollView compares
    // unequal and is skipped.
    const std::type_info& type = typeid(view);
    return type == typeid(platform::View) || type == typeid(platform::ScrollView) || type == typeid(platform::StackView);
}

} // namespace

void localizeXIB(platform::ViewController& controller) { localizeViewTree(controller.view()); }

void localizeViewTree(const platform::ViewPtr& view) {
    if (!view) return;
    // Unlike the container test, dynamic_cast also accepts subclasses, and the return keeps the
    // walk out of a control's own subviews.
    if (auto* label = dynamic_cast<platform::Label*>(view.get())) {
        if (!label->text().empty()) label->setText(translated(label->text()));
        return;
    }
    if (auto* button = dynamic_cast<platform::Button*>(view.get())) {
        for (unsigned state : {platform::ControlStateNormal, platform::ControlStateDisabled, platform::ControlStateSelected,
                               platform::ControlStateHighlighted})
            if (auto title = button->titleForState(state)) button->setTitle(translated(*title), state);
        return;
    }
    if (auto* field = dynamic_cast<platform::TextField*>(view.get())) {
        if (!field->placeholder().empty()) field->setPlaceholder(translated(field->placeholder()));
        return;
    }
    if (!isPlainContainer(*view)) return;
    // A copy: translating never changes the tree, but the walk must not depend on that.
    const auto subviews = view->subviews();
    for (const auto& subview : subviews) localizeViewTree(subview);
}
