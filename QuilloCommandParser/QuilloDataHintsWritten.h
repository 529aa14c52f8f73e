#pragma once

#include "QuilloCommandParser/QuilloData.h"

class QuilloDataHintsWrittenHintsArray;

class VQ_EXPORT QuilloDataHintsWritten : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::shared_ptr<QuilloDataHintsWrittenHintsArray>& hints() const { return hints_; }
    void setHints(std::shared_ptr<QuilloDataHintsWrittenHintsArray> value) { hints_ = std::move(value); }

private:
    std::shared_ptr<QuilloDataHintsWrittenHintsArray> hints_;
};
