#pragma once

#include "QuilloCommandParser/QuilloData.h"

// Lyrics: what is sent for them stays in the raw dictionary.
class VQ_EXPORT VQDataVarnelloLyrics : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }
};
