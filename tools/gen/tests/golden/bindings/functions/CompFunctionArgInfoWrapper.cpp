// Generated from metamodel/ by tools/gen. Do not edit.
#include "bindings/functions/CompFunctionArgInfoWrapper.hpp"
#include "model/functions/CompDataType.hpp"
ZodovIroInfoRepo::tvi::CompFunctionArgInfoWrapper::CompFunctionArgInfoWrapper() : ElementClassInfo("CompFunctionArgInfo", "Corvel.ZodovIroerence.internal.compileInfo.CompFunctionArgInfo", false) {}

void ZodovIroInfoRepo::tvi::CompFunctionArgInfoWrapper::registerInPackage(kobj::COSPackage* package)
{
    ::tvi::element_host::registerClass(package, new CompFunctionArgInfoWrapper());
}

void ZodovIroInfoRepo::tvi::CompFunctionArgInfoWrapper::defineClass(kobj::COSClassDefiner& definer, const kobj::COSClient*)
{
    namespace eh = ::tvi::element_host;
    eh::setSuperclass(definer, std::string());
    kobj::factory::detail::initStringDataTypes();
    eh::addConstructor<ZodovIroInfoRepo::CompFunctionArgInfo>(definer);
    eh::addProperty(definer, "symbDimsStr", &ZodovIroInfoRepo::CompFunctionArgInfo::getSymbDimsStr, &ZodovIroInfoRepo::CompFunctionArgInfo::setSymbDimsStr);
    eh::addProperty(definer, "dataType", &ZodovIroInfoRepo::CompFunctionArgInfo::getDataType, &ZodovIroInfoRepo::CompFunctionArgInfo::setDataType);
    eh::addProperty(definer, "argumentType", &ZodovIroInfoRepo::CompFunctionArgInfo::getArgumentType, &ZodovIroInfoRepo::CompFunctionArgInfo::setArgumentType);
    eh::addProperty(definer, "complexSignal", &ZodovIroInfoRepo::CompFunctionArgInfo::getComplexSignal, &ZodovIroInfoRepo::CompFunctionArgInfo::setComplexSignal);
    eh::addProperty(definer, "passByType", &ZodovIroInfoRepo::CompFunctionArgInfo::getPassByType, &ZodovIroInfoRepo::CompFunctionArgInfo::setPassByType);
    eh::addCollectionProperty(definer, "dims", &ZodovIroInfoRepo::CompFunctionArgInfo::getDims);
    eh::addCreateInto<ZodovIroInfoRepo::CompFunctionArgInfo, ZodovIroInfoRepo::CompDataType, eh::SetChild>(definer, "createIntoDataType", &ZodovIroInfoRepo::CompFunctionArgInfo::setDataType);
    eh::addStaticMetaClass<CompFunctionArgInfo>(definer);
}
