/*
 * Checks how the registry keeps collection and builder factories and host names for types, and
 * what it makes with them. Small stub factories are registered for scratch classes; the tests then
 * get them back, or let the registry call them to create a collection for a property or an element
 * by name. Failures are told apart by error id, such as an invalid argument, an unknown type or a
 * type without the needed factory. Registrations made in a scratch registry last only as long as
 * the scratch object.
 */
#include "scratch.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/element/builder.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qf::zero::meta::test {
namespace {

// The smallest collection that can be instantiated: it is always empty and copies nothing, so
// tests can look only at which owner and property it was made for.
class CountingCollection : public AbstractOwnedCollection {
public:
    using AbstractOwnedCollection::AbstractOwnedCollection;
    // The type is taken from the property at each call, and is empty when there is no property.
    Type getCollectionType() const override { return m_property ? m_property.impl()->getType() : Type(); }
    bool empty() const override { return true; }
    void copyContents(const AbstractOwnedCollection&) override {}
};

AbstractOwnedCollection* makeCollection(const ModelElement& owner, const Property& property)
{
    // The factory returns a bare pointer that the caller owns; the tests here put it straight into
    // a unique_ptr.
    return new CountingCollection(owner.getImpl(), property);
}

AbstractOwnedCollection* makeOtherCollection(const ModelElement& owner, const Property& property)
{
    // Does the same as the factory above on purpose: only its different address shows that a later
    // registration took effect.
    return new CountingCollection(owner.getImpl(), property);
}

// Builders belong to the element classes; the registry only keeps and hands out the function.
[[noreturn]] std::unique_ptr<ModelElement::Builder> makeBuilder(const Model&) { throw std::logic_error("not called"); }

TEST(Factories, RegisteredFactoriesAreHandedOutForTheirType)
{
    RegistryScratch scratch;
    MetaRegistry& registry = scratch.registry();
    const Package root = scratch.rootWithPackage(u"urn:test:factories", u"pkg");
    // The scratch helper returns the root; the named package is its first subpackage, and that
    // package's name is what qualifies type names, as in "pkg.Concrete".
    const Package pkg = root.impl()->getSubpackages().front();
    const Class concrete = scratch.classIn(pkg, u"Concrete");
    const Class abstractClass = scratch.classIn(pkg, u"Abstract");
    const Class unregistered = scratch.classIn(pkg, u"Unregistered");

    registry.registerType(concrete, &makeCollection, &makeBuilder);
    // Leaving out the builder factory still registers the type, which then reports a null builder
    // factory. A null there therefore does not mean the type is unregistered.
    registry.registerType(abstractClass, &makeCollection);

    EXPECT_TRUE(registry.isTypeRegistered(concrete));
    EXPECT_EQ(registry.getCollectionFactory(concrete), &makeCollection);
    EXPECT_EQ(registry.getBuilderFactory(concrete), &makeBuilder);
    EXPECT_EQ(registry.getCollectionFactory(abstractClass), &makeCollection);
    EXPECT_EQ(registry.getBuilderFactory(abstractClass), nullptr);
    EXPECT_FALSE(registry.isTypeRegistered(unregistered));
    EXPECT_EQ(registry.getCollectionFactory(unregistered), nullptr);
    EXPECT_EQ(registry.getBuilderFactory(unregistered), nullptr);
    EXPECT_EQ(registry.getType(u"pkg.Concrete"), concrete);

    // A later registration replaces the factories.
    registry.registerType(concrete, &makeOtherCollection, nullptr);
    EXPECT_EQ(registry.getCollectionFactory(concrete), &makeOtherCollection);
    // The null passed in the second registration clears the earlier builder; it is not read as
    // "leave unchanged".
    EXPECT_EQ(registry.getBuilderFactory(concrete), nullptr);

    EXPECT_EQ(frameworkErrorOf([&] { registry.registerType(Type(), &makeCollection); }), "InvalidValue");
}

TEST(Factories, CollectionFactoryMakesACollectionForTheOwnerAndProperty)
{
    RegistryScratch scratch;
    const Class owner = scratch.meta().createClass(u"Owner", "", false, "");
    const Property items = scratch.meta().createProperty(u"items", static_cast<ValueFlags>(2), true, "");
    // The class serves as both owner and item type, which is enough here because the factory is
    // fetched and called directly and no lookup by property type takes place.
    items.impl()->setType(owner);
    scratch.registry().registerType(owner, &makeCollection);

    const std::unique_ptr<AbstractOwnedCollection> collection(scratch.registry().getCollectionFactory(owner)(owner, items));
    EXPECT_EQ(collection->getOwner(), owner.getImpl());
    EXPECT_EQ(collection->getCollectionProperty(), items);
    EXPECT_EQ(collection->getCollectionType(), owner);
}

TEST(Factories, RegistryMakesAPropertysCollectionThroughTheFactoryOfItsType)
{
    RegistryScratch scratch;
    MetaRegistry& registry = scratch.registry();
    const Class owner = scratch.meta().createClass(u"Owner", "", false, "");
    const Class itemType = scratch.meta().createClass(u"Item", "", false, "");
    const Property items = scratch.meta().createProperty(u"items", static_cast<ValueFlags>(2), true, "");
    // Owner and item type differ, and only the item type is registered, so a lookup by the owner's
    // type would find no factory.
    items.impl()->setType(itemType);
    registry.registerType(itemType, &makeCollection);

    const std::unique_ptr<AbstractOwnedCollection> collection = registry.createCollection(owner, items);
    ASSERT_TRUE(collection);
    EXPECT_NE(dynamic_cast<CountingCollection*>(collection.get()), nullptr);
    EXPECT_EQ(collection->getOwner(), owner.getImpl());
    EXPECT_EQ(collection->getCollectionProperty(), items);
    // Both collections are alive during the comparison, so the addresses cannot match through
    // reuse of freed memory.
    EXPECT_NE(registry.createCollection(owner, items), collection) << "every call makes a collection of its own";
}

TEST(Factories, RegistryRefusesACollectionItCannotMake)
{
    RegistryScratch scratch;
    MetaRegistry& registry = scratch.registry();
    const Package root = scratch.rootWithPackage(u"urn:test:no-factory", u"pkg");
    const Class owner = scratch.classIn(root.impl()->getSubpackages().front(), u"Owner");
    const Property untyped = scratch.meta().createProperty(u"untyped", static_cast<ValueFlags>(2), false, "");
    const Property typed = scratch.meta().createProperty(u"typed", static_cast<ValueFlags>(2), false, "");
    typed.impl()->setType(owner);

    // Each of these calls breaks one condition: no owner, no property, or a property without a
    // type. They share one error id, distinct from the one for a missing factory.
    EXPECT_EQ(frameworkErrorOf([&] { registry.createCollection(ModelElement(), typed); }), "InvalidValue");
    EXPECT_EQ(frameworkErrorOf([&] { registry.createCollection(owner, Property()); }), "InvalidValue");
    EXPECT_EQ(frameworkErrorOf([&] { registry.createCollection(owner, untyped); }), "InvalidValue");
    // Registered with names only, or with a builder but no collection factory.
    registry.registerTypeNames(owner, "pkg::Owner", "Host.pkg.Owner", "");
    // Caught by hand because the message text and its arguments are checked as well as the id.
    try {
        registry.createCollection(owner, typed);
        ADD_FAILURE() << "a type without collection factory made a collection";
    } catch (const FrameworkError& e) {
        EXPECT_EQ(e.id(), "NoCollectionFactory");
        // The id must not appear in the text: that would mean the raw id was shown in place of a
        // worded message.
        EXPECT_EQ(std::string(e.what()).find("NoCollectionFactory"), std::string::npos) << "worded by the catalogue: " << e.what();
        // The message is given the qualified type name, not the short one, so that the reader can
        // tell which class lacks a factory.
        const resource_core::BaseMsgID::Arguments expected{std::u16string(u"pkg.Owner")};
        EXPECT_EQ(e.GetBaseMsgIDObj().arguments(), expected);
    }
    // The type now counts as registered, yet the null collection factory must still be reported.
    registry.registerType(owner, nullptr, &makeBuilder);
    EXPECT_EQ(frameworkErrorOf([&] { registry.createCollection(owner, typed); }), "NoCollectionFactory");
}

// A builder of plain framework elements that remembers the model it was made for.
class PlainBuilder : public ModelElement::Builder {
public:
    explicit PlainBuilder(const Model& model) : Builder(model, 1) {}
    const Class& getMetaClass() const override { return ModelElement::metaClass(); }

protected:
    ModelElement doCreate(bool, const boost::uuids::uuid& uuid) override
    {
        // The element is constructed inside a transaction, and the commit comes only after that
        // has succeeded, so a throwing constructor never reaches it.
        Transaction t = getModel().getImpl()->beginTransaction(false);
        ModelElement made(new ModelElement::Impl(getModel(), uuid));
        t.commit();
        return made;
    }
};

std::unique_ptr<ModelElement::Builder> makePlainBuilder(const Model& model) { return std::make_unique<PlainBuilder>(model); }

// Throws a standard exception and not a framework error, so the test can see that the registry
// does not wrap or translate what a builder throws.
std::unique_ptr<ModelElement::Builder> makeFailingBuilder(const Model&) { throw std::runtime_error("builder failed"); }

TEST(Factories, RegistryMakesAnElementByNameThroughTheBuilderFactory)
{
    RegistryScratch scratch;
    MetaRegistry& registry = scratch.registry();
    const Package root = scratch.rootWithPackage(u"urn:test:make-by-name", u"pkg");
    const Package pkg = root.impl()->getSubpackages().front();
    registry.registerType(scratch.classIn(pkg, u"Made"), &makeCollection, &makePlainBuilder);
    registry.registerType(scratch.classIn(pkg, u"Abstract"), &makeCollection);
    registry.registerType(scratch.classIn(pkg, u"Failing"), &makeCollection, &makeFailingBuilder);

    const Model model = Model::create();
    // A fixed, non-nil identifier, so that the element made can be compared with exactly what was
    // asked for.
    const boost::uuids::uuid uuid{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
    const ModelElement made = registry.createElement(u"pkg.Made", model, uuid);
    ASSERT_TRUE(made);
    EXPECT_EQ(made.getImpl()->getModel(), model) << "made in the model given";
    EXPECT_EQ(made.getImpl()->getUuid(), uuid);
    // A nil identifier asks for a fresh one: the element must end up with an identifier that is
    // not nil.
    EXPECT_FALSE(registry.createElement(u"pkg.Made", model, boost::uuids::nil_uuid()).getImpl()->getUuid().is_nil());

    try {
        // The class is not marked abstract here despite its name; it is refused only because it
        // was registered without a builder factory.
        registry.createElement(u"pkg.Abstract", model, uuid);
        ADD_FAILURE() << "a type without builder factory made an element";
    } catch (const FrameworkError& e) {
        EXPECT_EQ(e.id(), "NoBuilderFactory");
        EXPECT_EQ(std::string(e.what()).find("NoBuilderFactory"), std::string::npos) << "worded by the catalogue: " << e.what();
        const resource_core::BaseMsgID::Arguments expected{std::u16string(u"pkg.Abstract")};
        EXPECT_EQ(e.GetBaseMsgIDObj().arguments(), expected);
    }
    EXPECT_EQ(frameworkErrorOf([&] { registry.createElement(u"pkg.Unknown", model, uuid); }), "NoSuchType");
    EXPECT_THROW(registry.createElement(u"pkg.Failing", model, uuid), std::runtime_error) << "passed unchanged";
    // The two elements are the ones made with the fixed and with the nil identifier. The refused
    // and failed calls must add nothing to the model.
    EXPECT_EQ(model.getImpl()->elementCount(), 2u);
}

// A class's default builder comes from its builder factory, for the model asked for; an
// abstract class has none even with a factory registered, and so has a class without one.
TEST(Factories, AClassInstantiatesItsDefaultBuilderThroughItsFactory)
{
    RegistryScratch scratch;
    MetaRegistry& registry = scratch.registry();
    const Package root = scratch.rootWithPackage(u"urn:test:default-builder", u"pkg");
    const Package pkg = root.impl()->getSubpackages().front();
    const Class concrete = scratch.classIn(pkg, u"Made");
    const Class abstractClass = scratch.classIn(pkg, u"Abstract");
    // This flag alone decides the outcome for the class, since it gets the same factories as the
    // concrete one below.
    abstractClass.impl()->setIsAbstract(true);
    const Class withoutFactory = scratch.classIn(pkg, u"WithoutFactory");
    const Class unregistered = scratch.classIn(pkg, u"Unregistered");
    registry.registerType(concrete, &makeCollection, &makePlainBuilder);
    registry.registerType(abstractClass, &makeCollection, &makePlainBuilder);
    registry.registerType(withoutFactory, &makeCollection);

    const Model model = Model::create();
    const std::unique_ptr<ModelElement::Builder> builder = concrete.impl()->instantiateBuilder(model);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->getModel(), model);
    EXPECT_TRUE(builder->bits().none()) << "no property set";
    const std::pair<Class, const char*> withoutBuilder[] = {
        {abstractClass, "abstract"}, {withoutFactory, "without factory"}, {unregistered, "unregistered"}};
    // Asking the class gives null in these cases, where creating by name through the registry
    // raises an error, so callers of this route have to test the result.
    for (const auto& [cls, what] : withoutBuilder) {
        EXPECT_EQ(cls.impl()->instantiateBuilder(model), nullptr) << what;
    }
}

TEST(TypeNames, NamesAreKeptByTheRegistryAndTheType)
{
    RegistryScratch scratch;
    MetaRegistry& registry = scratch.registry();
    const Package root = scratch.rootWithPackage(u"urn:test:names", u"pkg");
    const Class type = scratch.classIn(root.impl()->getSubpackages().front(), u"Named");
    // Before registration the registry answers with an empty optional, but the type itself answers
    // with an empty string, never null.
    EXPECT_FALSE(registry.getTypeNames(type));
    EXPECT_STREQ(type.impl()->getHostClassName(), "");

    registry.registerTypeNames(type, "pkg::Named", "Host.pkg.Named", "");
    const boost::optional<MetaRegistry::TypeNames> names = registry.getTypeNames(type);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->nativeName, "pkg::Named");
    EXPECT_EQ(names->hostClassName, "Host.pkg.Named");
    EXPECT_EQ(names->thirdName, "");
    // Registering with the registry also updates the type itself, so both sources must agree.
    EXPECT_STREQ(type.impl()->getHostClassName(), "Host.pkg.Named");
    EXPECT_EQ(type.impl()->getNativeName(), "pkg::Named");
    EXPECT_EQ(registry.getType(u"pkg.Named"), type);
    // Names alone register no factories.
    EXPECT_FALSE(registry.isTypeRegistered(type));
}

TEST(TypeNames, FactoriesAndNamesAreUndoneWithTheBuildTransaction)
{
    // Declared outside the block so that the handle outlives the scratch registry and can be asked
    // about afterwards.
    Class type;
    {
        RegistryScratch scratch;
        const Package root = scratch.rootWithPackage(u"urn:test:undo-names", u"pkg");
        type = scratch.classIn(root.impl()->getSubpackages().front(), u"Gone");
        scratch.registry().registerType(type, &makeCollection, &makeBuilder);
        scratch.registry().registerTypeNames(type, "pkg::Gone", "Host.pkg.Gone", "");
    }
    // Fetched anew because the scratch object is gone. Its end undoes the build, which empties the
    // handle and drops factories, names and the lookup by name together.
    MetaRegistry* registry = MetaRegistry::getInstance();
    EXPECT_FALSE(type);
    // Asking with an emptied handle must answer "nothing registered" and not throw, unlike
    // registering with an empty type.
    EXPECT_FALSE(registry->isTypeRegistered(type));
    EXPECT_EQ(registry->getCollectionFactory(type), nullptr);
    EXPECT_FALSE(registry->getTypeNames(type));
    EXPECT_FALSE(registry->getType(u"pkg.Gone").getImpl());
}

} // namespace
} // namespace qf::zero::meta::test
