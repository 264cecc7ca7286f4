// Registers the package on first use and reads back what the meta registry now knows.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "foundation/i18n/utf.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <iostream>

int main()
{
    const MetaPackageCv_zodoviro_info* mp = MetaPackageCv_zodoviro_info::getInstance();
    const auto* registry = qf::zero::meta::MetaRegistry::getInstance();

    std::cout << "package " << fl::i18n::ustring_to_utf8(mp->package_ZodovIroInfoRepo.impl()->getName()) << " at "
              << fl::i18n::ustring_to_utf8(mp->package_ZodovIroInfoRepo.impl()->getUri()) << "\n";

    for (const char16_t* name : {u"ZodovIroInfoRepo.ZodovIroInfoRoot", u"ZodovIroInfoRepo.RateInfo", u"ZodovIroInfoRepo.DataClass"}) {
        const qf::zero::meta::Type type = registry->getType(name);
        const auto names = registry->getTypeNames(type);
        std::cout << fl::i18n::ustring_to_utf8(name) << ": " << (type ? "registered" : "missing");
        if (names) {
            std::cout << ", host class " << names->hostClassName;
        }
        std::cout << "\n";
    }

    const auto& isErrorStatus = *mp->prop_AUTOSARInportInfo_IsErrorStatus.impl();
    std::cout << "AUTOSARInportInfo.IsErrorStatus: index " << isErrorStatus.getIndex() << ", default "
              << (isErrorStatus.getDefaultValue() ? fl::i18n::ustring_to_utf8(*isErrorStatus.getDefaultValue()) : std::string("none")) << "\n";
    return 0;
}
