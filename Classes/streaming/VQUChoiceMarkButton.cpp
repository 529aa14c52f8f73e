#include "Classes/streaming/VQUChoiceMarkButton.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Image.h"

using namespace platform;

std::shared_ptr<Button> VQUChoiceMarkButton::make(const Rect& frame) {
    auto mark = std::make_shared<Button>(frame);
    auto unchecked = Image::imageNamed("ic_btn_connect_uncheck_small");
    auto checked = Image::imageNamed("ic_btn_connect_check_small");
    if (unchecked && checked) {
        mark->setImage(unchecked, ControlStateNormal);
        mark->setImage(checked, ControlStateSelected);
    } else {
        // Without the mark's pictures the mark is drawn as text; never both, or the text is
        // squeezed into a dot beside the picture.
        mark->setTitle("\u25CB", ControlStateNormal);
        mark->setTitle("\u25CF", ControlStateSelected);
        mark->setTitleColor(VQUIAppearanceFactory::globalTintColor(), ControlStateNormal);
    }
    mark->setUserInteractionEnabled(false);
    return mark;
}
