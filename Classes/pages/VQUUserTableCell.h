#pragma once

#include "Classes/pages/VQUPeravoTableCell.h"

#include <memory>

class PeravoUser;

// The row of a user: the user's picture and name; the disclosure mark shows for a user with a
// picture. A tap does nothing. Main thread.
class VQUUserTableCell : public VQUPeravoTableCell {
public:
    static constexpr const char* kClassName = "VQUUserTableCell";
    static constexpr double kImageInset = 4;

    explicit VQUUserTableCell(std::weak_ptr<PeravoItemListHost> host) : VQUPeravoTableCell(std::move(host), kClassName) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUUserTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUUserTableCell>(std::move(host));
    }
    static void registerRowKind() { registerRowKindOf<VQUUserTableCell>(61); }

    std::shared_ptr<PeravoUser> user() const;
    std::shared_ptr<ScalableImage> defaultImage() const override;
    std::optional<std::string> imageRequestURLString() const override;
    void setItem(const std::shared_ptr<PeravoItem>& item) override;
    void doSubviewLayout() override;
};
