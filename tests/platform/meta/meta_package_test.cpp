#include "scratch.hpp"

#include "packages/ci/meta_package_ci.hpp"
#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"
#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"
#include "packages/mm_tree_node_datamodel/meta_package_mm_tree_node_datamodel.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/handle_cast.hpp"
#include "qf0/meta/structured_type.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

#include <boost/uuid/string_generator.hpp>

namespace qf::zero::meta::test {
namespace {

// Holds its enumeration, as the enumeration serializers do.
class HoldingSerializer : public PropertySerializer {
public:
    explicit HoldingSerializer(Enum e) : m_enum(std::move(e)) {}
    std::u16string serializeValue(const Value&) const override { return u""; }
    Value parseValue(const std::u16string&, const Type&) const override { return Value(); }
    Value parseOptionalValue(const std::u16string&, const Type&) const override { return Value(); }
    Value createEmptyOptionalValue(const Type&) const override { return Value(); }
    Value createDefaultValue(const Type&) const override { return Value(); }
    Value combineAsUnmanagedSequenceValue(const Type&, const std::vector<Value>&) const override { return Value(); }
    Value combineAsUnmanagedSetValue(const Type&, const std::vector<Value>&) const override { return Value(); }

private:
    Enum m_enum;
};

TEST(CreateProperty, FlagsGiveTheMultiplicity)
{
    RegistryScratch scratch;
    const struct {
        int flags;
        std::uint32_t lower;
        std::uint32_t upper;
    } rows[] = {
        {0, 0, 1}, {1, 1, 1}, {2, 0, TypedElement::Impl::UNLIMITED}, {4, 0, TypedElement::Impl::UNLIMITED},
        {5, 0, TypedElement::Impl::UNLIMITED}, {6, 0, TypedElement::Impl::UNLIMITED},
    };
    for (const auto& row : rows) {
        const Property p = scratch.meta().createProperty(u"p", static_cast<ValueFlags>(row.flags), row.flags == 6, "");
        EXPECT_EQ(p.impl()->getValueFlags(), static_cast<std::uint32_t>(row.flags));
        EXPECT_EQ(p.impl()->getLower(), row.lower) << row.flags;
        EXPECT_EQ(p.impl()->getUpper(), row.upper) << row.flags;
        EXPECT_EQ(p.impl()->isComposite(), row.flags == 6);
        // Order, uniqueness, default and index are the package's to set.
        EXPECT_FALSE(p.impl()->isOrdered());
        EXPECT_FALSE(p.impl()->isUnique());
        EXPECT_FALSE(p.impl()->hasDefaultValue());
        EXPECT_EQ(p.impl()->getIndex(), 0u);
    }
    for (int flags : {3, 7, -1}) {
        EXPECT_EQ(frameworkErrorOf([&] { scratch.meta().createProperty(u"p", static_cast<ValueFlags>(flags), false, ""); }),
                  "InvalidValue")
            << flags;
    }
}

TEST(CreateElements, UuidTextsAndNamesAreTakenAsGiven)
{
    RegistryScratch scratch;
    const std::string id = "28f24b0f-59b7-352c-81a1-2f4cc5e8d278";
    const Class c = scratch.meta().createClass(u"AUTOSARInportInfo", "Host.AUTOSARInportInfo", true, id);
    EXPECT_EQ(uuidToText(c.getImpl()->getUuid()), std::u16string(id.begin(), id.end()));
    EXPECT_EQ(c.impl()->getName(), u"AUTOSARInportInfo");
    EXPECT_STREQ(c.impl()->getHostClassName(), "Host.AUTOSARInportInfo");
    EXPECT_TRUE(c.impl()->isAbstract());
    EXPECT_EQ(c.getImpl()->getModel(), scratch.model());
    EXPECT_EQ(scratch.model().getImpl()->findElement(c.getImpl()->getUuid()), c);

    const boost::uuids::uuid opId = boost::uuids::string_generator()("5805ef92-f1d8-3ae5-a768-71e530f0522e");
    EXPECT_EQ(scratch.meta().createOperation(u"op", opId).getImpl()->getUuid(), opId);
    const EnumLiteral literal = scratch.meta().createEnumLiteral(u"L", -4, "");
    EXPECT_EQ(literal.impl()->getValue(), -4);
    EXPECT_FALSE(literal.impl()->hasPublicIdentifier());

    EXPECT_EQ(frameworkErrorOf([&] { scratch.meta().createEnum(u"E", "not-a-uuid"); }), "InvalidUuid");
    EXPECT_EQ(frameworkErrorOf([&] { scratch.meta().createDataType(u"D", "", id); }), "UniquenessConstraint");
}

TEST(CreateElements, PropertyIndexIsOneBased)
{
    RegistryScratch scratch;
    const Property p = scratch.meta().createProperty(u"p", VALUE_SINGLE, false, "");
    scratch.meta().setPropertyIndex(p, 3);
    EXPECT_EQ(p.impl()->getIndex(), 3u);
    for (std::int32_t index : {0, -1}) {
        EXPECT_EQ(frameworkErrorOf([&] { scratch.meta().setPropertyIndex(p, index); }), "InvalidValue");
    }
    EXPECT_EQ(p.impl()->getIndex(), 3u);
}

TEST(Weaving, OwnersListTheirPropertiesOperationsArgumentsAndFields)
{
    RegistryScratch scratch;
    TestMetaPackage& meta = scratch.meta();
    const Class a = meta.createClass(u"A", "", false, "");
    const Class b = meta.createClass(u"B", "", false, "");
    const DataType record = meta.createDataType(u"R", "", "");
    const Property p = meta.createProperty(u"p", VALUE_SINGLE, false, "");
    const Property q = meta.createProperty(u"q", VALUE_SINGLE, false, "");
    p.impl()->setOwningType(a);
    q.impl()->setOwningType(a);
    EXPECT_EQ(a.impl()->getOwnedProperties(), (std::vector<ModelElement>{p, q}));
    EXPECT_EQ(p.impl()->getOwningType(), a);

    p.impl()->setOwningType(b);
    EXPECT_EQ(a.impl()->getOwnedProperties(), (std::vector<ModelElement>{q}));
    EXPECT_EQ(b.impl()->getOwnedProperties(), (std::vector<ModelElement>{p}));
    q.impl()->setOwningType(record);
    EXPECT_TRUE(a.impl()->getOwnedProperties().empty());
    EXPECT_EQ(record.impl()->getFields(), (std::vector<ModelElement>{q}));
    EXPECT_EQ(q.impl()->getOwningType(), record);

    const Operation op = meta.createOperation(u"op", boost::uuids::uuid());
    op.impl()->setOwningType(a);
    std::vector<Argument> args;
    for (const char16_t* name : {u"x", u"y", u"z"}) {
        Argument arg = meta.createArgument(name, boost::uuids::uuid());
        arg.impl()->setOperation(op);
        arg.impl()->setLower(1);
        arg.impl()->setUpper(1);
        args.push_back(arg);
    }
    EXPECT_EQ(a.impl()->getOwnedOperations(), (std::vector<ModelElement>{op}));
    EXPECT_EQ(op.impl()->getArguments(), args);
    EXPECT_EQ(args[1].impl()->getOperation(), op);
    EXPECT_EQ(frameworkErrorOf([&] { op.impl()->setOwningType(record); }), "CannotCastIncompatibleTypes");
}

TEST(Weaving, DefaultValueNoneDiffersFromNoDefault)
{
    RegistryScratch scratch;
    const Property none = scratch.meta().createProperty(u"none", VALUE_SINGLE, false, "");
    const Property text = scratch.meta().createProperty(u"text", VALUE_SINGLE, false, "");
    const Property unset = scratch.meta().createProperty(u"unset", VALUE_SINGLE, false, "");
    none.impl()->setDefaultValue(boost::none);
    text.impl()->setDefaultValue(std::u16string());
    EXPECT_TRUE(none.impl()->hasDefaultValue());
    EXPECT_FALSE(none.impl()->getDefaultValue());
    EXPECT_TRUE(text.impl()->hasDefaultValue());
    ASSERT_TRUE(text.impl()->getDefaultValue());
    EXPECT_EQ(*text.impl()->getDefaultValue(), u"");
    EXPECT_FALSE(unset.impl()->hasDefaultValue());
}

// A woven metamodel refers to itself everywhere (a property typed by its own class, keys,
// supertypes); a build that is abandoned must still free every object it made.
TEST(Weaving, AbandonedBuildLeavesNoObjectAndNoRegistrationBehind)
{
    MetaPackageCvtp_mm::getInstance();
    cv::qfzero::MetaPackageMm_tree_node_datamodel::getInstance();
    cv::MetaPackageCi::getInstance();
    cvexec::mm::MetaPackageCvexec_mm_sto::getInstance();
    const std::int64_t liveBefore = ElementImpl::liveCount();
    const std::size_t elementsBefore = MetaRegistry::getInstance()->getModel().getImpl()->elementCount();
    {
        RegistryScratch scratch;
        TestMetaPackage& meta = scratch.meta();
        MetaRegistry& registry = scratch.registry();
        const Package root = meta.createPackage(u"", u"urn:test:woven");
        const Package pkg = meta.createPackage(u"woven", u"urn:test:woven/woven");
        pkg.impl()->setParentPackage(root);
        root.impl()->getImportedPackageURIsMutable().assign({MetaPackageCvtp_mm::schemaUri(), cv::MetaPackageCi::schemaUri()});

        const Class node = meta.createClass(u"Node", "", false, "");
        const Class leaf = meta.createClass(u"Leaf", "", false, "");
        const Enum kind = meta.createEnum(u"Kind", "");
        const EnumLiteral first = meta.createEnumLiteral(u"First", 0, "");
        const Property children = meta.createProperty(u"children", static_cast<ValueFlags>(6), true, "");
        const Property key = meta.createProperty(u"key", VALUE_SINGLE, false, "");
        const Property scope = meta.createProperty(u"scope", VALUE_SINGLE, false, "");
        for (const Class& c : {node, leaf}) {
            c.impl()->setOwningPackage(pkg);
        }
        leaf.impl()->setSuperclass(node);
        node.impl()->setSuperclass(handleCast<Class>(registry.getType(u"sto.ClientClockNamedData")));
        children.impl()->setOwningType(node);
        children.impl()->setType(node);
        children.impl()->setQualifiedBy(key);
        key.impl()->setOwningType(node);
        key.impl()->setType(registry.getType(u"String"));
        scope.impl()->setOwningType(leaf);
        scope.impl()->setType(registry.getType(u"cvtp.mm.core.EventScope"));
        kind.impl()->setOwningPackage(pkg);
        kind.impl()->setUnderlyingType(registry.getPrimitiveType(u"Integer"));
        first.impl()->setParentEnum(kind);
        for (const Type& t : {Type(node), Type(leaf), Type(kind)}) {
            registry.registerType(t, nullptr);
            registry.registerTypeNames(t, "", "", "");
        }
        ASSERT_TRUE(PropertySerializerRegistry::getInstance()->registerPropertySerializer(kind, std::make_unique<HoldingSerializer>(kind), ""));
        meta.registerRootPackage(root);
        EXPECT_EQ(registry.getType(u"woven.Leaf"), leaf);
        EXPECT_GT(ElementImpl::liveCount(), liveBefore);
    }
    EXPECT_EQ(ElementImpl::liveCount(), liveBefore);
    EXPECT_EQ(MetaRegistry::getInstance()->getModel().getImpl()->elementCount(), elementsBefore);
    EXPECT_FALSE(MetaRegistry::getInstance()->getType(u"woven.Leaf").getImpl());
    EXPECT_FALSE(MetaRegistry::getInstance()->getPackage(u"urn:test:woven").getImpl());
}

TEST(Weaving, DestroyedPackageTakesItsMetamodelAlongAndFreesIt)
{
    const Model model = Model::create();
    const std::int64_t liveBefore = ElementImpl::liveCount();
    {
        Transaction t = model.getImpl()->beginTransaction(true);
        Package pkg = Package::create(model, boost::uuids::uuid());
        Class c(new Class::Impl(model, boost::uuids::uuid(), u"C", nullptr));
        Property self(new Property::Impl(model, boost::uuids::uuid(), u"self", nullptr));
        Enum e(new Enum::Impl(model, boost::uuids::uuid(), u"E", nullptr));
        EnumLiteral l(new EnumLiteral::Impl(model, boost::uuids::uuid(), u"L", 0, u""));
        c.impl()->setOwningPackage(pkg);
        e.impl()->setOwningPackage(pkg);
        l.impl()->setParentEnum(e);
        self.impl()->setOwningType(c);
        self.impl()->setType(c);
        self.impl()->setQualifiedBy(self);
        t.commit();

        pkg.getImpl()->destroy();
        EXPECT_FALSE(pkg);
        EXPECT_FALSE(c);
        EXPECT_FALSE(self);
        EXPECT_FALSE(l);
        EXPECT_EQ(model.getImpl()->elementCount(), 0u);
    }
    EXPECT_EQ(ElementImpl::liveCount(), liveBefore);
}

} // namespace
} // namespace qf::zero::meta::test
