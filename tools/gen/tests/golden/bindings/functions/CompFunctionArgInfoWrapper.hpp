#pragma once
// Generated from metamodel/ by tools/gen. Do not edit.
// Host class of the element class CompFunctionArgInfo.
#include "bindings/elements/element_class_info.hpp"
#include "model/functions/CompFunctionArgInfo.hpp"

namespace ZodovIroInfoRepo::tvi {

class CompFunctionArgInfoWrapper final : public ::tvi::element_host::ElementClassInfo<CompFunctionArgInfo> {
public:
    CompFunctionArgInfoWrapper();
    static void registerInPackage(kobj::COSPackage* package);
    void defineClass(kobj::COSClassDefiner& definer, const kobj::COSClient* client) override;
};

} // namespace ZodovIroInfoRepo::tvi
