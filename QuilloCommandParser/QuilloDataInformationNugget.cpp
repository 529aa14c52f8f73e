/*
 * Describes the nugget class as data: a table pairs field names with setters, and
 * QuilloField::make derives the kind from the setter's argument. Optional texts become Text
 * fields, shared pointers become Record or List fields according to the base of the class they
 * point to, and the two integers become 64-bit Unsigned ones. The included headers supply the
 * complete nested types that make needs, since the class header only forward-declares them.
 */
#include "QuilloCommandParser/QuilloDataInformationNugget.h"

#include "QuilloCommandParser/QuilloDataEnumEmotion.h"
#include "QuilloCommandParser/QuilloDataEnumIcon.h"
#include "QuilloCommandParser/QuilloDataHints.h"
#include "QuilloCommandParser/QuilloDataPreview.h"
#include "QuilloCommandParser/QuilloDataTemplate.h"

const QuilloClass& QuilloDataInformationNugget::classDescriptor() {
    static const QuilloClassOf<QuilloDataInformationNugget> descriptor(
        "QuilloDataInformationNugget", &QuilloData::classDescriptor(),
        {
            QuilloField::make("spokenResponse", &QuilloDataInformationNugget::setSpokenResponse),
            QuilloField::make("spokenResponseLong", &QuilloDataInformationNugget::setSpokenResponseLong),
            QuilloField::make("writtenResponse", &QuilloDataInformationNugget::setWrittenResponse),
            QuilloField::make("writtenResponseLong", &QuilloDataInformationNugget::setWrittenResponseLong),
            QuilloField::make("spokenResponseSSML", &QuilloDataInformationNugget::setSpokenResponseSSML),
            QuilloField::make("spokenResponseSSMLLong", &QuilloDataInformationNugget::setSpokenResponseSSMLLong),
            QuilloField::make("templateData", &QuilloDataInformationNugget::setTemplateData),
            QuilloField::make("combiningTemplateData", &QuilloDataInformationNugget::setCombiningTemplateData),
            QuilloField::make("preview", &QuilloDataInformationNugget::setPreview),
            QuilloField::make("smallScreenHTML", &QuilloDataInformationNugget::setSmallScreenHTML),
            QuilloField::make("largeScreenHTML", &QuilloDataInformationNugget::setLargeScreenHTML),
            QuilloField::make("hints", &QuilloDataInformationNugget::setHints),
            QuilloField::make("emotion", &QuilloDataInformationNugget::setEmotion),
            QuilloField::make("icon", &QuilloDataInformationNugget::setIcon),
            QuilloField::make("nuggetKind", &QuilloDataInformationNugget::setNuggetKind),
        },
        [] {
            QuilloClassHooks hooks;
            // The key begins with a capital N while the table entry is nuggetKind; they are
            // separate strings, so renaming one leaves the other as it was.
            hooks.commandKey = "NuggetKind";
            // These names repeat entries of the table above as plain strings, so the compiler will
            // not notice when only one side is renamed.
            hooks.enums = {{"emotion", &QuilloDataEnumEmotion::descriptor}, {"icon", &QuilloDataEnumIcon::descriptor}};
            return hooks;
        }());
    return descriptor;
}
