#pragma once
// Meta package of the task-partitioning metamodel, as far as other packages use it: the
// enumeration "cvtp.mm.core.EventScope".
#include "qf0/registry/abstract_meta_package.hpp"

#include <string>

class MetaPackageCvtp_mm : public qf::zero::meta::AbstractMetaPackage {
public:
    // Built and registered on the first call; a failed build is tried again on the next.
    static MetaPackageCvtp_mm* getInstance();
    static const std::u16string& schemaUri();

    qf::zero::meta::Package rootPackage;
    qf::zero::meta::Package cvtpPackage;
    qf::zero::meta::Package mmPackage;
    qf::zero::meta::Package corePackage;
    qf::zero::meta::Enum eventScope;
    qf::zero::meta::EnumLiteral eventScopeScoped;
    qf::zero::meta::EnumLiteral eventScopeGlobal;

private:
    MetaPackageCvtp_mm();
};
