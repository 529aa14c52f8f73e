#pragma once

#include <memory>
#include <string>

class VQFCardContentDataSource;

// A request to insert one card into a page already shown.
struct VQUInsertCardConfig {
    std::string cardTypeString;
    std::shared_ptr<VQFCardContentDataSource> contentDataSource;
    unsigned long insertionIndex = 0;
};
