#pragma once
// The element classes the library side of the record benchmark runs on: the generated
// outport record held in the root's ordered containment of outports, its AUTOSAR mapping as
// the child of a record with a child, and the property handles reflective reads go through.
#include "model/all_element_classes.hpp"

#include "framework/values/typed_values.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"

#include <array>

namespace records {

using qf::zero::Model;
using qf::zero::ModelElement;
using qf::zero::Transaction;
using qf::zero::Value;

using LibraryRecord = ZodovIroInfoRepo::OutportInformation;
using LibraryChild = ZodovIroInfoRepo::AUTOSAROutportInfo;
using LibraryOwner = ZodovIroInfoRepo::ZodovIroInfoRoot;

inline MetaPackageCv_zodoviro_info& package() { return *MetaPackageCv_zodoviro_info::getInstance(); }

// The owner's ordered containment of records.
inline auto& sequenceOf(const LibraryOwner& owner) { return owner.impl()->getOutportsMutable(); }

// The eight attributes in the order every side stores them: the port number (`unsigned int`),
// six texts, the flag.
inline const std::array<qf::zero::meta::Property, 8>& recordFields()
{
    static const std::array<qf::zero::meta::Property, 8> fields{
        package().prop_RootIOPortInformation_originalPortNumber,
        package().prop_RootIOPortInformation_compiledSignalLabel,
        package().prop_RootIOPortInformation_rawBrexStorageClass,
        package().prop_RootIOPortInformation_coderDictionaryStorageClassName,
        package().prop_RootIOPortInformation_customStorageClassName,
        package().prop_RootIOPortInformation_BrexStorageTypeQualifier,
        package().prop_RootIOPortInformation_BrexSignalIdentifier,
        package().prop_RootIOPortInformation_BrexTestpoint,
    };
    return fields;
}

} // namespace records
