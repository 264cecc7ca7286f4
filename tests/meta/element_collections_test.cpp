// The collections of elements the registry makes through the factories weaving registers
// for the element classes: a sequence for an ordered property (unique when the property
// is), a hash set otherwise, each over the property's class and with its own generic view.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "collection_scratch.hpp"

#include "framework/generic/generic_sequence.hpp"
#include "framework/sequences/element_sequence.hpp"
#include "framework/sets/unordered_element_set.hpp"
#include "meta/element_collection_factory.hpp"
#include "model/all_element_classes.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <boost/uuid/nil_generator.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qf::zero;
using Meta = MetaPackageCv_zodoviro_info;

using cv::test::CollectionScratch;
using cv::test::FlagCase;
using cv::test::kFlagCases;

namespace {

// Each UTF-16 unit is cut down to one char, so only ASCII text comes through unchanged. That is
// enough here, where the result serves only as trace text in failure messages.
std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The package's element classes in member order.
std::vector<meta::Class> packageClasses()
{
    const Meta* mp = Meta::getInstance();
    std::vector<meta::Class> classes;
    for (std::size_t i = 0; i < Meta::MEMBER_COUNT; ++i) {
        // Members of other kinds share the same index range; for them the cast gives null and they
        // are skipped. The static_cast below relies on this check having just succeeded for the
        // same member.
        if (dynamic_cast<const meta::Class::Impl*>(mp->member(i).getImpl())) {
            classes.emplace_back(static_cast<const meta::Class::Impl*>(mp->member(i).getImpl()));
        }
    }
    return classes;
}

// The registry knows the package's names once the package is built.
ModelElement makeRecord(const Model& model, const std::u16string& className)
{
    Meta::getInstance();
    // The registry looks classes up by qualified name, so callers pass the bare one:
    // u"HierCondInfo" is looked up as u"ZodovIroInfoRepo.HierCondInfo".
    return meta::MetaRegistry::getInstance()->createElement(u"ZodovIroInfoRepo." + className, model,
                                                            boost::uuids::nil_uuid());
}

// The factories read only the owner's implementation pointer; a root record stands in.
struct Scratch : CollectionScratch {
    // The base has already built its model and a plain owner when this body runs, so the root
    // record is made in that same model and replaces the plain owner.
    Scratch() { owner = makeRecord(model, u"ZodovIroInfoRoot"); }
};

} // namespace

TEST(ElementCollections, EveryClassGetsTheKindItsPropertyAsksFor)
{
    // The collections made below do not count their owner, so the scratch that holds it has to
    // outlive them. Declaring it first ensures that.
    Scratch scratch;
    const auto* registry = meta::MetaRegistry::getInstance();
    const std::vector<meta::Class> classes = packageClasses();
    // With no classes the loop below would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(classes.empty());
    for (const meta::Class& c : classes) {
        SCOPED_TRACE(narrow(c.impl()->getName()));
        for (const FlagCase& flags : kFlagCases) {
            SCOPED_TRACE(::testing::Message() << "ordered " << flags.ordered << ", unique " << flags.unique);
            // A fresh property for each flag pair, typed by the class under test and given no
            // inverse, which is why the inverse is expected to be null below.
            const meta::Property property = scratch.property(c, flags.ordered, flags.unique);
            // Both counts are taken after the property handle exists and before a collection does,
            // so a later difference comes from the collections alone.
            const std::int32_t propertyRefs = property.getImpl()->getRefCount();
            const std::int32_t ownerRefs = scratch.owner.getImpl()->getRefCount();
            {
                const std::unique_ptr<AbstractOwnedCollection> first = registry->createCollection(scratch.owner, property);
                // A second collection for the same owner and property shows that the factory hands
                // out a new object and a new view at each call instead of sharing one.
                const std::unique_ptr<AbstractOwnedCollection> second = registry->createCollection(scratch.owner, property);
                auto* collection = dynamic_cast<ReferenceCollection*>(first.get());
                auto* other = dynamic_cast<ReferenceCollection*>(second.get());
                ASSERT_NE(collection, nullptr);
                ASSERT_NE(other, nullptr);
                EXPECT_NE(collection, other);
                EXPECT_EQ(collection->getCollectionType(), c) << "a collection holds elements of its property's class";
                EXPECT_EQ(collection->getOwner(), scratch.owner.getImpl());
                EXPECT_EQ(collection->getCollectionProperty(), property);
                EXPECT_EQ(collection->getInverseProperty(), nullptr);
                EXPECT_TRUE(collection->empty());
                EXPECT_EQ(property.getImpl()->getRefCount(), propertyRefs + 2) << "each collection counts the property";
                EXPECT_EQ(scratch.owner.getImpl()->getRefCount(), ownerRefs) << "no collection counts its owner";

                const GenericCollectionInterface* view = collection->getGenericInterface();
                ASSERT_NE(view, nullptr);
                EXPECT_NE(view, other->getGenericInterface()) << "each collection has a view of its own";
                // Order alone decides the kind of view: {true, false} and {true, true} must give a
                // sequence, {false, true} and {false, false} must not.
                EXPECT_EQ(view->isSequenceInterface(), flags.ordered);
                EXPECT_FALSE(view->isMapInterface()) << "no factory makes a keyed collection";
                EXPECT_FALSE(view->isMultimapInterface());
                EXPECT_EQ(view->genericSize(), 0u);
            }
            // The block above has ended and destroyed both collections, so a count that went from
            // n to n + 2 must be back at n. A higher one would mean a collection kept its
            // reference.
            EXPECT_EQ(property.getImpl()->getRefCount(), propertyRefs);
        }
    }
}

namespace {

// The collection the registry makes for a property of the package must be a `Collection`.
// Adding through its view lands in that collection, and the view admits elements of the
// collection's class only (`member` is one, `stranger` is not).
template <class Collection>
struct Made {
    // Keeps the collection alive; `typed` points at the same object and is valid only as long as
    // this is. Returning the struct moves the pointer, not the collection.
    std::unique_ptr<AbstractOwnedCollection> owned;
    Collection* typed;
};

template <class Collection>
Made<Collection> expectCollection(Scratch& scratch, const meta::Property& property, const std::u16string& member,
                                  const std::u16string& stranger)
{
    SCOPED_TRACE(narrow(property.impl()->getName()));
    Made<Collection> made{meta::MetaRegistry::getInstance()->createCollection(scratch.owner, property), nullptr};
    made.typed = dynamic_cast<Collection*>(made.owned.get());
    if (!made.typed) {
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and `typed` goes back null. Callers that read `typed` have to check it first.
        ADD_FAILURE() << "not the collection kind the property asks for";
        return made;
    }
    const ModelElement element = makeRecord(scratch.model, member);
    const ModelElement foreign = makeRecord(scratch.model, stranger);
    // Opened once both records exist and held over both adds. It is not committed here and ends
    // when the function returns; the ordered containment test still expects a size of 1 after
    // that.
    Transaction t = scratch.model.getImpl()->beginTransaction(false);
    GenericCollectionInterface* view = made.typed->getGenericInterface();
    view->genericAdd(element);
    EXPECT_EQ(view->genericSize(), 1u);
    EXPECT_TRUE(view->genericContains(element));
    EXPECT_FALSE(made.typed->empty());
    EXPECT_ANY_THROW(view->genericAdd(foreign)) << "an element of another class is refused";
    // The refusal has to come before any change: the first add left one element, so a stranger
    // stored before the throw would show up as 2.
    EXPECT_EQ(view->genericSize(), 1u);
    return made;
}

} // namespace

TEST(ElementCollections, AnOrderedContainmentGetsASequenceWithoutUniqueness)
{
    Scratch scratch;
    const auto made = expectCollection<ElementSequence<ZodovIroInfoRepo::InportInformation>>(
        scratch, Meta::getInstance()->prop_ZodovIroInfoRoot_inports, u"InportInformation", u"OutportInformation");
    ASSERT_NE(made.typed, nullptr);
    EXPECT_FALSE(made.typed->isUnique());
    EXPECT_EQ(made.typed->size(), 1u);
}

TEST(ElementCollections, ASingleValuedPropertyGetsAUniqueSequence)
{
    Scratch scratch;
    const auto made = expectCollection<ElementSequence<ZodovIroInfoRepo::CorvelFunctions>>(
        scratch, Meta::getInstance()->prop_ZodovIroInfoRoot_corvelFunctions, u"CorvelFunctions", u"MessageInformation");
    ASSERT_NE(made.typed, nullptr);
    // The cast to ElementSequence succeeds for unique and non-unique sequences alike, so the flag
    // needs a check of its own.
    EXPECT_TRUE(made.typed->isUnique());
}

TEST(ElementCollections, TheElementTypedSetsAndAKeyedPropertyGetAHashSetOfTheirClass)
{
    Scratch scratch;
    const Meta* mp = Meta::getInstance();
    for (const meta::Property& property :
         {mp->prop_ZodovIroInfoRoot_startupVCVAndBlkPath, mp->prop_ZodovIroInfoRoot_otherVCVAndBlkPath}) {
        // The returned collection is dropped at once, since the helper's own checks are all that
        // is wanted. A wrong kind is reported without stopping the loop, so the remaining
        // properties are still tried.
        expectCollection<UnorderedElementSet<ZodovIroInfoRepo::VCVAndBlkPath>>(scratch, property, u"VCVAndBlkPath",
                                                                              u"HierCondInfo");
    }
    for (const meta::Property& property :
         {mp->prop_ResetEventInfo_netHierCondInfo, mp->prop_RootIOPortInformation_hierCondInfos}) {
        // Member and stranger are swapped against the loop above, so each of the two classes is
        // accepted by its own set and refused by the other's.
        expectCollection<UnorderedElementSet<ZodovIroInfoRepo::HierCondInfo>>(scratch, property, u"HierCondInfo",
                                                                             u"VCVAndBlkPath");
    }
    // The element classes build their maps themselves; a factory never makes one.
    expectCollection<UnorderedElementSet<ZodovIroInfoRepo::StructTypeBusTypeElem>>(
        scratch, mp->prop_ZodovIroInfoRoot_structTypeBusTypeMap, u"StructTypeBusTypeElem", u"HierCondInfo");
}

TEST(ElementCollections, TheAbstractClassesCollectionHoldsItsSubclassesElements)
{
    Scratch scratch;
    const Meta* mp = Meta::getInstance();
    const std::unique_ptr<AbstractOwnedCollection> made =
        meta::MetaRegistry::getInstance()->createCollection(scratch.owner, mp->prop_InterfaceParameterInfo_modelArguments);
    auto* sequence = dynamic_cast<ElementSequence<ZodovIroInfoRepo::InterfaceParameter>*>(made.get());
    ASSERT_NE(sequence, nullptr);
    const std::u16string subclasses[] = {u"BuiltinParameter", u"EnumParameter", u"FixedAndFloatParameter",
                                         u"FixedPointParameter", u"StructureParameter"};
    std::vector<ModelElement> elements;
    for (const std::u16string& name : subclasses) {
        elements.push_back(makeRecord(scratch.model, name));
    }
    Transaction t = scratch.model.getImpl()->beginTransaction(false);
    for (const ModelElement& element : elements) {
        sequence->getGenericInterface()->genericAdd(element);
    }
    // Five names are listed, so five elements are expected; the figure follows the list when a
    // subclass is added to it.
    EXPECT_EQ(sequence->size(), std::size(subclasses));
    // Shows that the five were taken because they are subclasses, not because the view lets any
    // element in.
    EXPECT_ANY_THROW(sequence->getGenericInterface()->genericAdd(makeRecord(scratch.model, u"HierCondInfo")));
}
