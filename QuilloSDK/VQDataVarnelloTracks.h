#pragma once

#include "QuilloCommandParser/QuilloDataArray.h"

class VQ_EXPORT VQDataVarnelloTracks : public QuilloDataArray {
public:
    using QuilloDataArray::QuilloDataArray;

    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }
};
