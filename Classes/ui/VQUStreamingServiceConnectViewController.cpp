/*
 * Builds the popup's view once, in viewDidLoad, as a vertical stack: a coloured band with the
 * logo, the title, the subtitle, then the caller's button area. Each text or area takes its y from
 * the bottom of the block above, so the order of the steps matters. Widths are starting values
 * that the autoresizing masks stretch later. The close button leads back to the configuration's
 * dismiss action through a weak reference.
 */
#include "Classes/ui/VQUStreamingServiceConnectViewController.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/system/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageEffects.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform;

// The values go by position into Metrics: title size, subtitle size, band height. A phone's 18, 12
// and 145 put the title at y 157, 26 high, the subtitle at y 187, 36 high, and the button area at
// y 231.
VQUStreamingServiceConnectViewController::Metrics VQUStreamingServiceConnectViewController::metricsForCurrentDevice() {
    if (Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad) return {30, 21, 233};
    return {18, 12, 145};
}

void VQUStreamingServiceConnectViewController::viewDidLoad() {
    ViewPtr root = view();
    root->setBackgroundColor(VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque());
    const double width = root->bounds().width();
    const auto metrics = metricsForCurrentDevice();
    const double band = metrics.bandHeight;
    auto field = std::make_shared<View>(Rect(0, 0, width, band));
    field->setBackgroundColor(configuration_.logoBackgroundColor ? configuration_.logoBackgroundColor
                                                                 : VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque());
    field->setAutoresizingMask(AutoresizingFlexibleWidth);
    root->addSubview(field);
    auto image = configuration_.logo;
    // Tinting needs the image, the template flag and a colour; with one of them absent the logo is
    // passed on as it came.
    if (image && configuration_.logoIsTemplate && configuration_.logoTintColor)
        image = ImageEffects::templateImage(*image, *configuration_.logoTintColor);
    auto logo = std::make_shared<ImageView>(image);
    logo->setTintColor(configuration_.logoTintColor);
    logo->setCenter({width / 2, band / 2});
    // The view loads before the window gives the popup its size: everything follows its width.
    logo->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin);
    field->addSubview(logo);
    auto title = std::make_shared<Label>(Rect(16, band + 12, width - 32, metrics.titleSize + 8));
    title->setText(configuration_.title);
    title->setFont(Font::boldSystemFontOfSize(metrics.titleSize));
    title->setTextAlignment(TextAlignment::Center);
    // A long service name shrinks the title rather than cutting it.
    title->setAdjustsFontSizeToFitWidth(true);
    title->setMinimumScaleFactor(0.7);
    title->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
    title->setAutoresizingMask(AutoresizingFlexibleWidth);
    root->addSubview(title);
    auto subtitle = std::make_shared<Label>(Rect(16, title->frame().maxY() + 4, width - 32, 2 * (metrics.subtitleSize + 6)));
    subtitle->setText(configuration_.subtitle);
    subtitle->setFont(Font::systemFontOfSize(metrics.subtitleSize));
    subtitle->setNumberOfLines(2);
    subtitle->setTextAlignment(TextAlignment::Center);
    subtitle->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    subtitle->setAutoresizingMask(AutoresizingFlexibleWidth);
    root->addSubview(subtitle);
    // The close cross at the band's top right: a way out that a pointer finds, answered by the
    // configuration's dismiss action.
    auto close = std::make_shared<Button>(Rect(width - 44, 0, 44, 44), ButtonType::Custom);
    close->setImage(Image::imageNamed("icon-navigationbar-x"), ControlStateNormal);
    close->setAccessibilityLabel("Close");
    close->setAutoresizingMask(AutoresizingFlexibleLeftMargin);
    // The controller owns its view, which holds this button and its action, so a strong capture
    // would form a cycle and keep the popup alive after it closes.
    std::weak_ptr<ViewController> weak = weak_from_this();
    close->addTarget(
        this,
        [weak](Control&) {
            if (auto self = std::static_pointer_cast<VQUStreamingServiceConnectViewController>(weak.lock()))
                self->dismissButtonTapped();
        },
        ControlEventTouchUpInside);
    root->addSubview(close);
    // The button area is optional. Its height is taken over from the frame the caller gave it, so
    // it has to be sized before the view loads; x, y and width are replaced here.
    if (configuration_.buttonAreaView) {
        configuration_.buttonAreaView->setFrame(
            {16, subtitle->frame().maxY() + 8, width - 32, configuration_.buttonAreaView->frame().height()});
        configuration_.buttonAreaView->setAutoresizingMask(AutoresizingFlexibleWidth);
        root->addSubview(configuration_.buttonAreaView);
    }
}
