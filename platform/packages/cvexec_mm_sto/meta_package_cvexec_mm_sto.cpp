#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"

#include "packages/common/meta_package_build.hpp"
#include "qf0/meta/structured_type.hpp"

using namespace qf::zero::meta;

namespace cvexec::mm {
namespace {

struct Builder {
    MetaPackageCvexec_mm_sto& package;
    MetaRegistry& registry;

    Class makeClass(const char* name, bool isAbstract, const Class& super) const
    {
        const std::string text(name);
        const std::u16string wide(text.begin(), text.end());
        Class type = package.createClass(wide, "cvexec.sto." + text, isAbstract, "");
        type.impl()->setOwningPackage(package.stoPackage);
        type.impl()->setSuperclass(super);
        registry.registerTypeNames(type, "cvexec::mm::sto::" + text, "cvexec.sto." + text, "");
        return type;
    }

    Property makeProperty(const Class& owner, const std::u16string& name, const Type& type, std::int32_t index) const
    {
        Property property = package.createProperty(name, qf::zero::VALUE_SINGLE, false, "");
        property.impl()->setIsOrdered(true);
        property.impl()->setIsUnique(true);
        property.impl()->setOwningType(StructuredType(owner));
        property.impl()->setType(type);
        package.setPropertyIndex(property, index);
        return property;
    }
};

} // namespace

MetaPackageCvexec_mm_sto* MetaPackageCvexec_mm_sto::getInstance()
{
    static std::atomic<MetaPackageCvexec_mm_sto*> instance{nullptr};
    return cv::platform_packages::onceUnderRegistryLock(instance, [] { return new MetaPackageCvexec_mm_sto(); });
}

const std::u16string& MetaPackageCvexec_mm_sto::schemaUri()
{
    static const std::u16string uri = std::u16string(cv::platform_packages::kSchemaHost) + u"/qf0/cvexec_mm_sto/1.0.0-1";
    return uri;
}

MetaPackageCvexec_mm_sto::MetaPackageCvexec_mm_sto()
{
    cv::platform_packages::buildMetaPackage(*this, [this] {
        rootPackage = createPackage(u"", schemaUri());
        stoPackage = createPackage(u"sto", schemaUri() + u"/sto");
        stoPackage.impl()->setParentPackage(rootPackage);

        MetaRegistry& registry = *MetaRegistry::getInstance();
        const Builder b{*this, registry};
        const Class& root = qf::zero::ModelElement::metaClass();
        const Type text = registry.getPrimitiveType(u"String");

        clientDataRegistry = b.makeClass("ClientDataRegistry", false, root);

        clientClockNamedDataSet = b.makeClass("ClientClockNamedDataSet", false, root);
        clientClockData = b.makeClass("ClientClockData", true, root);
        clientClockData_id = b.makeProperty(clientClockData, u"id", text, 1);
        clientClockNamedData = b.makeClass("ClientClockNamedData", false, clientClockData);
        clientClockNamedData_name = b.makeProperty(clientClockNamedData, u"name", text, 2);
        clientClockNamedData_linkedSet = b.makeProperty(clientClockNamedData, u"linkedSet", clientClockNamedDataSet, 3);

        clientTaskHierarchyElementNamedDataSet = b.makeClass("ClientTaskHierarchyElementNamedDataSet", false, root);
        clientTaskHierarchyElementData = b.makeClass("ClientTaskHierarchyElementData", true, root);
        clientTaskHierarchyElementData_id = b.makeProperty(clientTaskHierarchyElementData, u"id", text, 1);
        clientTaskHierarchyElementNamedData = b.makeClass("ClientTaskHierarchyElementNamedData", false, clientTaskHierarchyElementData);
        clientTaskHierarchyElementNamedData_name = b.makeProperty(clientTaskHierarchyElementNamedData, u"name", text, 2);
        clientTaskHierarchyElementNamedData_linkedSet =
            b.makeProperty(clientTaskHierarchyElementNamedData, u"linkedSet", clientTaskHierarchyElementNamedDataSet, 3);
        return rootPackage;
    });
}

} // namespace cvexec::mm
