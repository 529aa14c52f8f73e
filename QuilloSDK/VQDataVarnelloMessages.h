#pragma once

#include "QuilloCommandParser/QuilloDataArray.h"

// The answer's messages. No element class is settled, so none are bound;
// they stay in the root record's raw dictionary.
class VQ_EXPORT VQDataVarnelloMessages : public QuilloDataArray {
public:
    using QuilloDataArray::QuilloDataArray;

    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }
};
