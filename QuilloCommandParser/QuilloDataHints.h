#pragma once

#include "QuilloCommandParser/QuilloData.h"

class QuilloDataHintsSpoken;
class QuilloDataHintsWritten;

class VQ_EXPORT QuilloDataHints : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::shared_ptr<QuilloDataHintsSpoken>& spoken() const { return spoken_; }
    void setSpoken(std::shared_ptr<QuilloDataHintsSpoken> value) { spoken_ = std::move(value); }
    const std::shared_ptr<QuilloDataHintsWritten>& written() const { return written_; }
    void setWritten(std::shared_ptr<QuilloDataHintsWritten> value) { written_ = std::move(value); }

private:
    std::shared_ptr<QuilloDataHintsSpoken> spoken_;
    std::shared_ptr<QuilloDataHintsWritten> written_;
};
