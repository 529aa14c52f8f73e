/*
 * Sorts the parsed objects of a page into the account card's fields: links by their name, a
 * dictionary for the one display flag, and other types on to the base class.
 */
#include "Classes/accountui/VQUAccountCardContentDataSource.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cards/VQFDataObject.h"

void VQUAccountCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    if (dataObject->dataType() == VQFDataObjectDataTypeExternalLinks) {
        const std::string name = dataObject->name().value_or("");
        std::shared_ptr<PeravoExternalLink>* field = name == "logged_in"                   ? &loggedIn_
                                                     : name == "logged_out"                ? &loggedOut_
                                                     : name == "logged_out_cta"            ? &loggedOutCTA_
                                                     : name == "logged_out_registered"     ? &loggedOutRegistered_
                                                     : name == "logged_out_registered_cta" ? &loggedOutRegisteredCTA_
                                                                                           : nullptr;
        // A link under an unknown name is dropped here and does not reach the base class; a name
        // that comes twice keeps the later link.
        if (field) *field = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject());
        return;
    }
    if (dataObject->dataType() == VQFDataObjectDataTypeDictionary) {
        if (const auto* dictionary = std::any_cast<platform::Dictionary>(&dataObject->dataObject())) {
            auto entry = dictionary->find("display_searches_favorites");
            // A missing key or a value that is not a string leaves the flag as it was, which is
            // true at the start.
            if (entry != dictionary->end() && entry->second.isString()) displaySearchesFavorites_ = entry->second.boolValue();
        }
        return;
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}
