#include "Classes/streaming/VQUChoiceMarkButton.h"

#include "platform/ui/Image.h"

using namespace platform;

std::shared_ptr<Button> VQUChoiceMarkButton::make(const Rect& frame) {
    auto mark = std::make_shared<Button>(frame);
    mark->setImage(Image::imageNamed("ic_btn_connect_uncheck_small"), ControlStateNormal);
    mark->setImage(Image::imageNamed("ic_btn_connect_check_small"), ControlStateSelected);
    // Without the mark's pictures the mark is drawn as text.
    mark->setTitle("\u25CB", ControlStateNormal);
    mark->setTitle("\u25CF", ControlStateSelected);
    mark->setTitleColor(Color::colorWithRed(0.0, 0.47, 1.0, 1.0), ControlStateNormal);
    mark->setUserInteractionEnabled(false);
    return mark;
}
