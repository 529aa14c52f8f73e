/*
 * Adds only a class identity to QuilloDataArray, whose constructors it inherits; the descriptor
 * supplies the element type.
 */
#pragma once

#include "QuilloCommandParser/QuilloDataArray.h"

class VQ_EXPORT QuilloDataQuilloServerDisambiguationChoiceDataArray : public QuilloDataArray {
public:
    using QuilloDataArray::QuilloDataArray;

    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }
};
