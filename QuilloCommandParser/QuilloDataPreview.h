#pragma once

#include "QuilloCommandParser/QuilloData.h"

// A preview: its content is reachable only through the raw dictionary.
class VQ_EXPORT QuilloDataPreview : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }
};
