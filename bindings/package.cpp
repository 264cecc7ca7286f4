#include "bindings/package.hpp"

#include "bindings/elements/element_registrations.hpp"
#include "bindings/enumerations/enum_wrapper.hpp"
#include "bindings/host_names.hpp"
#include "bindings/package_types.hpp"
#include "bindings/value_types/value_class_wrapper.hpp"
#include "foundation/i18n/utf.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include <map>

namespace {

// Classes of the neighbouring packages, loaded before the package exists.
constexpr const char* kPreloadedClasses[] = {"cvtp.mm.core.BlockSource", "cv.qfzero.treeNode.BlockAttributes",
                                             "qf.zero.meta.Argument", "cv.type_info.BusElement", "cvexec.sto.BuiltInDTypeId"};

const std::map<std::string, tvi::ClassRegistration>& registrations()
{
    static const std::map<std::string, tvi::ClassRegistration> table = [] {
        std::map<std::string, tvi::ClassRegistration> made(tvi::elementRegistrations().begin(), tvi::elementRegistrations().end());
        tvi::PackageEnumerations::forEach([&]<class E>() {
            made.emplace(tvi::shortNameOf<E>(), &ZodovIroInfoRepo::tvi::EnumWrapper<E>::registerInPackage);
        });
        tvi::PackageValueTypes::forEach([&]<class T>() {
            made.emplace(tvi::shortNameOf<T>(), &ZodovIroInfoRepo::tvi::ValueClassWrapper<T>::registerInPackage);
        });
        return made;
    }();
    return table;
}

} // namespace

tvi::ZodovIroInfoRepoPackage::ZodovIroInfoRepoPackage() : EmptyParentPackage(kPackageName) {}

void tvi::ZodovIroInfoRepoPackage::initializePackage(kobj::COSPackage* package)
{
    for (const std::string& name : classRegistrationOrder()) {
        if (const ClassRegistration registration = registrationFor(name)) {
            registration(package);
        }
    }
}

bool tvi::isOwnType(const qf::zero::meta::Type::Impl& type)
{
    return type.getPackageImpl() == MetaPackageCv_zodoviro_info::getInstance()->package_ZodovIroInfoRepo.getImpl();
}

const std::vector<std::string>& tvi::classRegistrationOrder()
{
    static const std::vector<std::string> order = [] {
        const MetaPackageCv_zodoviro_info* meta = MetaPackageCv_zodoviro_info::getInstance();
        std::vector<std::string> classes;
        std::vector<std::string> enumerations;
        std::vector<std::string> valueTypes;
        for (std::size_t i = 0; i < MetaPackageCv_zodoviro_info::MEMBER_COUNT; ++i) {
            const qf::zero::ModelElement::Impl* member = meta->member(i).getImpl();
            const auto* type = dynamic_cast<const qf::zero::meta::Type::Impl*>(member);
            if (type == nullptr || !isOwnType(*type)) {
                continue;
            }
            std::string name = fl::i18n::ustring_to_utf8(type->getName());
            if (dynamic_cast<const qf::zero::meta::Enum::Impl*>(member) != nullptr) {
                enumerations.push_back(std::move(name));
            } else if (dynamic_cast<const qf::zero::meta::Class::Impl*>(member) != nullptr) {
                classes.push_back(std::move(name));
            } else if (dynamic_cast<const qf::zero::meta::DataType::Impl*>(member) != nullptr) {
                valueTypes.push_back(std::move(name));
            }
        }
        classes.insert(classes.end(), enumerations.begin(), enumerations.end());
        classes.insert(classes.end(), valueTypes.begin(), valueTypes.end());
        return classes;
    }();
    return order;
}

tvi::ClassRegistration tvi::registrationFor(const std::string& shortName)
{
    const auto found = registrations().find(shortName);
    return found == registrations().end() ? nullptr : found->second;
}

bool tvi::registerZodovIroInfoRepoPackage()
{
    for (const char* name : kPreloadedClasses) {
        (void)kobj::COSClass::getClass(kobj::internal::makeInterned(name), nullptr);
    }
    return (new ZodovIroInfoRepoPackage())->registerPackage();
}
