#pragma once

#include "Classes/cards/VQFPageObject.h"

#include <string>

class VQFCardContentDataSource;

// What the card controller showing a card hears of the page's shared objects. Both optional.
class VQFCardContentDataSourceDelegate {
public:
    virtual ~VQFCardContentDataSourceDelegate() = default;
    virtual void cardContentDataSourceWillUpdateSharedObjectWithKey(VQFCardContentDataSource&, const std::string&) {}
    virtual void cardContentDataSourceDidUpdateSharedObjectWithKey(VQFCardContentDataSource&, const std::string&,
                                                                   const VQFPageObject& /*fromObject*/,
                                                                   const VQFPageObject& /*toObject*/) {}
};
