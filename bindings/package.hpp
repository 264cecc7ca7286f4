#pragma once
// The host package "Corvel.ZodovIroerence.internal.compileInfo": its registration with the
// host and, when the host initialises it, the registration of the package's classes in the
// package's order.
#include "kobj/class_system.hpp"
#include "qf0/meta/type.hpp"
#include "qf0/tvi/empty_parent_package.hpp"

#include <string>
#include <vector>

namespace tvi {

class ZodovIroInfoRepoPackage : public qf::zero::tvi::EmptyParentPackage {
public:
    ZodovIroInfoRepoPackage();
    void initializePackage(kobj::COSPackage* package) override;
};

using ClassRegistration = void (*)(kobj::COSPackage*);

// The package's 113 class names in registration order: the element classes in the meta
// package's creation order, then the eight enumerations, then the two value types.
const std::vector<std::string>& classRegistrationOrder();
// Whether `type` is one of this package's own: the primitive types its meta package makes, and
// the types of the packages it builds on, sit in no package of it.
bool isOwnType(const qf::zero::meta::Type::Impl& type);
// The registration function of a class, or null while its host class does not exist.
ClassRegistration registrationFor(const std::string& shortName);

// Makes the host load the classes this package builds on, then registers a new package
// object; returns the host's answer of the add.
bool registerZodovIroInfoRepoPackage();

} // namespace tvi
