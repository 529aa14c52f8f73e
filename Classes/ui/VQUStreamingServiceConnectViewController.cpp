#include "Classes/ui/VQUStreamingServiceConnectViewController.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform;

void VQUStreamingServiceConnectViewController::viewDidLoad() {
    ViewPtr root = view();
    root->setBackgroundColor(Color::whiteColor());
    const double width = root->bounds().width();
    auto field = std::make_shared<View>(Rect(0, 0, width, 120));
    field->setBackgroundColor(configuration_.logoBackgroundColor ? configuration_.logoBackgroundColor : Color::whiteColor());
    field->setAutoresizingMask(AutoresizingFlexibleWidth);
    root->addSubview(field);
    auto logo = std::make_shared<ImageView>(configuration_.logo);
    logo->setTintColor(configuration_.logoTintColor);
    logo->setCenter({width / 2, 60});
    field->addSubview(logo);
    auto title = std::make_shared<Label>(Rect(16, 132, width - 32, 24));
    title->setText(configuration_.title);
    title->setFont(Font::boldSystemFontOfSize(17));
    title->setTextAlignment(TextAlignment::Center);
    root->addSubview(title);
    auto subtitle = std::make_shared<Label>(Rect(16, 160, width - 32, 40));
    subtitle->setText(configuration_.subtitle);
    subtitle->setNumberOfLines(2);
    subtitle->setTextAlignment(TextAlignment::Center);
    root->addSubview(subtitle);
    if (configuration_.buttonAreaView) {
        configuration_.buttonAreaView->setFrame({16, 208, width - 32, configuration_.buttonAreaView->frame().height()});
        root->addSubview(configuration_.buttonAreaView);
    }
}
