#pragma once

#include "Classes/pages/VQUImageTextTableCell.h"

#include <memory>

class PeravoRecording;

// The row that leads to the member who sang a matched recording: "View User" beside the
// member's photo, or the empty-user picture. Main thread.
class VQUUserImageTextTableCell : public VQUImageTextTableCell {
public:
    static constexpr const char* kClassName = "VQUUserImageTextTableCell";

    explicit VQUUserImageTextTableCell(std::weak_ptr<PeravoItemListHost> host)
        : VQUImageTextTableCell(std::move(host), kClassName) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUUserImageTextTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUUserImageTextTableCell>(std::move(host));
    }
    static void registerRowKind() { registerRowKindOf<VQUUserImageTextTableCell>(61); }

    std::shared_ptr<ScalableImage> defaultImage() const override;
    void setRecording(const PeravoRecording& recording);
};
