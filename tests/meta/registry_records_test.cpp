// Records made through the registry alone: an element of any concrete class of the package
// from its name and a model, through the builder factory weaving registered for it, and the
// types its reflective values carry compared with the types weaving gave its properties.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "meta/package_figures.hpp"
#include "qf0/meta/handle_cast.hpp"
#include "qf0/element/builder.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/value/value.hpp"

#include <boost/uuid/nil_generator.hpp>
#include <boost/uuid/string_generator.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qf::zero;
using Meta = MetaPackageCv_zodoviro_info;
namespace figures = ZodovIroInfoRepo::package_figures;

namespace {

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The registry, with the package built so that it knows the package's names.
const meta::MetaRegistry* packageRegistry()
{
    Meta::getInstance();
    return meta::MetaRegistry::getInstance();
}

std::u16string qualified(const meta::Class& c) { return u"ZodovIroInfoRepo." + c.impl()->getName(); }

std::vector<meta::Class> concreteClasses()
{
    const Meta* mp = Meta::getInstance();
    std::vector<meta::Class> classes;
    for (std::size_t i = 0; i < Meta::MEMBER_COUNT; ++i) {
        const auto* c = dynamic_cast<const meta::Class::Impl*>(mp->member(i).getImpl());
        if (c && !c->isAbstract()) {
            classes.emplace_back(c);
        }
    }
    return classes;
}

// Whether a class's base chain passes through a class of another package.
bool inheritsFromAnotherPackage(const meta::Class& c)
{
    for (meta::Class base = c.impl()->getSuperclass(); base.getImpl() && base != ModelElement::metaClass();
         base = base.impl()->getSuperclass()) {
        if (base.impl()->getQualifiedName().rfind(u"ZodovIroInfoRepo.", 0) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(RegistryRecords, OneRecordOfEveryConcreteClassIsMadeByNameAlone)
{
    const auto* registry = packageRegistry();
    const Model model = Model::create();
    const std::vector<meta::Class> classes = concreteClasses();
    EXPECT_EQ(classes.size(), figures::kWeaveRegisterTypeWithBuilder);
    for (const meta::Class& c : classes) {
        SCOPED_TRACE(narrow(c.impl()->getName()));
        const std::size_t before = model.getImpl()->elementCount();
        const ModelElement record = registry->createElement(qualified(c), model, boost::uuids::nil_uuid());
        ASSERT_TRUE(record);
        EXPECT_EQ(record.getImpl()->getMetaClass(), c) << "the record is of the class named, no subclass or base";
        EXPECT_EQ(record.getImpl()->getModel(), model);
        EXPECT_FALSE(record.getImpl()->getUuid().is_nil()) << "a nil uuid draws a new one";
        EXPECT_EQ(model.getImpl()->elementCount(), before + 1) << "one record, no children";
        EXPECT_EQ(model.getImpl()->transactionDepth(), 0) << "the creation's transaction is closed";
    }
}

TEST(RegistryRecords, ARecordTakesTheUuidGiven)
{
    const Model model = Model::create();
    const boost::uuids::uuid uuid = boost::uuids::string_generator()("6f1c2a9e-3b4d-4e5f-8a7b-9c0d1e2f3a4b");
    const ModelElement record =
        packageRegistry()->createElement(u"ZodovIroInfoRepo.HierCondInfo", model, uuid);
    EXPECT_EQ(record.getImpl()->getUuid(), uuid);
}

TEST(RegistryRecords, TwoBuildersFromOneFactoryAreIndependentAndMakeNothing)
{
    const auto* registry = packageRegistry();
    const Model model = Model::create();
    const meta::MetaRegistry::BuilderFactory factory =
        registry->getBuilderFactory(Meta::getInstance()->class_ZodovIroInfoRoot);
    ASSERT_NE(factory, nullptr);
    const std::unique_ptr<ModelElement::Builder> first = factory(model);
    const std::unique_ptr<ModelElement::Builder> second = factory(model);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->getModel(), model);
    EXPECT_EQ(first->getMetaClass(), Meta::getInstance()->class_ZodovIroInfoRoot);
    EXPECT_TRUE(first->bits().none()) << "no property set";
    EXPECT_EQ(model.getImpl()->elementCount(), 0u) << "a builder makes no element until asked";
    const ModelElement made = first->create(boost::uuids::nil_uuid());
    EXPECT_EQ(model.getImpl()->elementCount(), 1u);
    EXPECT_EQ(second->getOrchestrator(), nullptr);
}

TEST(RegistryRecords, ANameWithoutBuilderIsRefusedNamingIt)
{
    const auto* registry = packageRegistry();
    const Model model = Model::create();
    struct Case {
        std::u16string name;
        const char* error;
    };
    const Case cases[] = {
        {u"ZodovIroInfoRepo.InterfaceParameter", "NoBuilderFactory"}, // abstract
        {u"ZodovIroInfoRepo.DataClass", "NoBuilderFactory"},          // enumeration
        {u"ZodovIroInfoRepo.RateInfo", "NoBuilderFactory"},           // value type
        {u"Integer", "NoBuilderFactory"},                             // the framework's primitive
        {u"ZodovIroInfoRepo.NoSuchClass", "NoSuchType"},
        {u"", "NoSuchType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.name));
        try {
            registry->createElement(c.name, model, boost::uuids::nil_uuid());
            ADD_FAILURE() << "an element was made";
        } catch (const FrameworkError& e) {
            EXPECT_EQ(e.id(), c.error);
        }
        EXPECT_EQ(model.getImpl()->elementCount(), 0u);
    }
}

// Weaving gives each property the type of its values; an element's reflective read of a
// single-valued attribute hands out a value carrying the type the element class knows it
// by. The two must agree for every attribute of every class, inherited ones included.
TEST(RegistryRecords, EveryAttributesValueCarriesThePropertysWovenType)
{
    const auto* registry = packageRegistry();
    const Model model = Model::create();
    std::vector<std::string> mismatches;
    std::size_t compared = 0;
    for (const meta::Class& c : concreteClasses()) {
        const ModelElement record = registry->createElement(qualified(c), model, boost::uuids::nil_uuid());
        // Stored properties are numbered from 1; a builder keeps a bit for each and bit 0.
        const unsigned long stored = registry->getBuilderFactory(c)(model)->bits().size() - 1;
        for (unsigned long index = 1; index <= stored; ++index) {
            meta::Property property;
            try {
                property = record.getImpl()->getPropertyByIndex(index);
            } catch (const FrameworkError&) {
                // The stored properties of a base class from another package are that
                // package's business; only this package's own must all be reachable.
                EXPECT_TRUE(inheritsFromAnotherPackage(c)) << narrow(c.impl()->getName()) << " index " << index;
                continue;
            }
            ASSERT_TRUE(property.getImpl()) << narrow(c.impl()->getName()) << " index " << index;
            const meta::Type& woven = property.impl()->getType();
            if (property.impl()->getUpper() != 1 || meta::handleCast<meta::Class>(woven)) {
                continue; // collections and element-valued properties carry no value type
            }
            const Value value = record.getImpl()->getPropertyValue(
                property, ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS);
            ++compared;
            if (value.getType() != woven) {
                const auto name = [](const meta::Type& t) {
                    return t.getImpl() ? narrow(t.impl()->getQualifiedName()) : std::string("<none>");
                };
                mismatches.push_back(narrow(c.impl()->getName()) + "." + narrow(property.impl()->getName()) +
                                     ": woven " + name(woven) + ", value " + name(value.getType()));
            }
        }
    }
    EXPECT_GT(compared, 0u);
    std::string listing;
    for (const std::string& m : mismatches) {
        listing += m + "\n";
    }
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " of " << compared << " attributes disagree:\n" << listing;
}
