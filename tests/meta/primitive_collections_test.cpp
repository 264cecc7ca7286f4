// The collections of plain values the registry makes through the factories weaving
// registers for the enumerations and value types: a sequence for an ordered property (unique
// when the property is), a set otherwise, for every such type of the package.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "collection_scratch.hpp"

#include "framework/primitives/item_value.hpp"
#include "framework/primitives/primitive_sequence.hpp"
#include "framework/primitives/primitive_set.hpp"
#include "framework/values/registry_type_names.hpp"
#include "meta/package_figures.hpp"
#include "meta/primitive_collection_factory.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <boost/uuid/nil_generator.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>

using namespace qf::zero;
using Meta = MetaPackageCv_zodoviro_info;
namespace figures = ZodovIroInfoRepo::package_figures;

namespace {

using Scratch = cv::test::CollectionScratch;
using cv::test::FlagCase;
using cv::test::kFlagCases;

template <class E>
void checkKindsOf(Scratch& scratch)
{
    const std::u16string name = values::RegistryTypeName<E>::value;
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    const auto* registry = meta::MetaRegistry::getInstance();
    const meta::Type type = registry->getType(name);
    ASSERT_TRUE(type);
    EXPECT_EQ(registry->getCollectionFactory(type), &ZodovIroInfoRepo::createPrimitiveCollection<E>);
    EXPECT_EQ(registry->getBuilderFactory(type), nullptr);

    for (const FlagCase& flags : kFlagCases) {
        SCOPED_TRACE(::testing::Message() << "ordered " << flags.ordered << ", unique " << flags.unique);
        const meta::Property property = scratch.property(type, flags.ordered, flags.unique);
        const std::int32_t propertyRefs = property.getImpl()->getRefCount();
        const std::int32_t ownerRefs = scratch.owner.getImpl()->getRefCount();
        {
            const std::unique_ptr<AbstractOwnedCollection> first = registry->createCollection(scratch.owner, property);
            const std::unique_ptr<AbstractOwnedCollection> second = registry->createCollection(scratch.owner, property);
            ASSERT_TRUE(first);
            ASSERT_TRUE(second);
            EXPECT_NE(first, second);
            EXPECT_EQ(first->getOwner(), scratch.owner.getImpl());
            EXPECT_EQ(first->getCollectionProperty(), property);
            EXPECT_EQ(property.getImpl()->getRefCount(), propertyRefs + 2) << "each collection counts the property";
            EXPECT_EQ(scratch.owner.getImpl()->getRefCount(), ownerRefs) << "no collection counts its owner";

            auto* sequence = dynamic_cast<PrimitiveSequence<E>*>(first.get());
            auto* set = dynamic_cast<PrimitiveSet<E>*>(first.get());
            if (flags.ordered) {
                ASSERT_NE(sequence, nullptr);
                EXPECT_EQ(sequence->isUnique(), flags.unique);
                EXPECT_TRUE(sequence->getItems().empty());
                EXPECT_NE(sequence->getGenericInterface(), nullptr);
                EXPECT_NE(sequence->getGenericInterface(),
                          dynamic_cast<PrimitiveSequence<E>&>(*second).getGenericInterface());
                // The view edits its own sequence.
                Transaction t = scratch.model.getImpl()->beginTransaction(false);
                sequence->push_back(E{});
                EXPECT_EQ(internal::readItem<E>(sequence->getGenericInterface()->genericAt(0)), E{});
                EXPECT_TRUE(dynamic_cast<PrimitiveSequence<E>&>(*second).getItems().empty());
            } else {
                ASSERT_NE(set, nullptr);
                EXPECT_TRUE(set->getItems().empty());
                EXPECT_EQ(set->getGenericInterface(), nullptr) << "a set has no positional view";
            }
        }
        EXPECT_EQ(property.getImpl()->getRefCount(), propertyRefs);
    }
}

template <class... E>
void checkEveryKind(Scratch& scratch, std::tuple<E...>*)
{
    (checkKindsOf<E>(scratch), ...);
}

} // namespace

TEST(PrimitiveCollections, EveryEnumerationAndValueTypeGetsTheCollectionItsPropertyAsksFor)
{
    Meta::getInstance();
    Scratch scratch;
    static_assert(std::tuple_size_v<figures::PrimitiveCollectionTypes> == figures::kEnums + figures::kValueTypes);
    checkEveryKind(scratch, static_cast<figures::PrimitiveCollectionTypes*>(nullptr));
}

TEST(PrimitiveCollections, ThePackagesRateInfoSequencesAreNotUnique)
{
    const Meta* mp = Meta::getInstance();
    const auto* registry = meta::MetaRegistry::getInstance();
    Scratch scratch;
    for (const meta::Property* property :
         {&mp->prop_RootIOPortInformation_rateInfos, &mp->prop_ZodovIroInfoRoot_runtimeNonFcnCallRateInfos}) {
        const auto collection = registry->createCollection(scratch.owner, *property);
        const auto* sequence = dynamic_cast<const PrimitiveSequence<ZodovIroInfoRepo::RateInfo>*>(collection.get());
        ASSERT_NE(sequence, nullptr);
        EXPECT_FALSE(sequence->isUnique());
    }
    // A single-valued attribute is ordered and unique.
    const auto single = registry->createCollection(scratch.owner, mp->prop_CompDataType_dataClass);
    const auto* sequence = dynamic_cast<const PrimitiveSequence<ZodovIroInfoRepo::DataClass>*>(single.get());
    ASSERT_NE(sequence, nullptr);
    EXPECT_TRUE(sequence->isUnique());
}
