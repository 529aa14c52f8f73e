#pragma once

#include "QuilloCommandParser/QuilloDataArray.h"

// A list of number objects; an owning class may read their texts through an enumeration.
class VQ_EXPORT QuilloDataNumberArray : public QuilloDataArray {
public:
    using QuilloDataArray::QuilloDataArray;

    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }
};
