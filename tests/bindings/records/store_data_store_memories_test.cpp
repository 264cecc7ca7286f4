// The host classes of the global and scoped data store memories: 8-bit names, the scoped
// store's collections listed after its single values, and its accessor rates grown from
// script code.
#include "element_host_fixture.hpp"

#include "model/states/GlobalDataStoreMemoryInfo.hpp"
#include "model/states/ScopedDataStoreMemoryInfo.hpp"

#include <boost/uuid/uuid_io.hpp>

#include <string>
#include <utility>
#include <vector>

using namespace host_test;

namespace {

using DataStoreMemoriesHost = ElementHostFixture;

// The result is a plain pointer that owns nothing, so the host object or another holder of the
// element has to stay alive while it is used.
const ZodovIroInfoRepo::ScopedDataStoreMemoryInfo::Impl* scopedOf(const kyArray_tag* object)
{
    return elementBehind<ZodovIroInfoRepo::ScopedDataStoreMemoryInfo>(object);
}

// The vector is a copy of the list at the time of the call. Code that adds a rate has to call
// again to see it.
std::vector<qf::zero::ModelElement> accessorRatesOf(const kyArray_tag* object) { return scopedOf(object)->getAccessorRates().getAllValues(); }

// One table drives both checks. Its rows are in definition order, so a new property must be
// inserted at its place and not just appended.
TEST_F(DataStoreMemoriesHost, TheScopedStoreListsItsSingleValuesBeforeItsCollections)
{
    const std::vector<std::pair<std::string, std::string>> properties = {
        {"name", "char"},
        {"dataType", "char"},
        {"is1DVect", "logical scalar"},
        {"isComplex", "logical scalar"},
        {"dims", "qf.zero.PrimitiveSet"},
        {"accessorPortGroups", "qf.zero.PrimitiveSet"},
        {"accessorRates", "qf.zero.Set"},
    };
    std::vector<std::string> names;
    // The loop checks the types and gathers the names for the order check after it, so the two
    // cannot drift apart.
    for (const auto& [name, type] : properties) {
        names.push_back(name);
        EXPECT_EQ(hostClass("ScopedDataStoreMemoryInfo")->findProperty(name)->getDataType()->name, type) << name;
    }
    EXPECT_EQ(hostClass("ScopedDataStoreMemoryInfo")->definitionCalls(),
              definitionOf("ScopedDataStoreMemoryInfo", names, {"createIntoAccessorRates"}));
    // The global store has no collection, so no create method is expected for it.
    EXPECT_EQ(hostClass("GlobalDataStoreMemoryInfo")->definitionCalls(),
              definitionOf("GlobalDataStoreMemoryInfo", {"name", "dataType", "netConditionReaderWriter"}));
    EXPECT_EQ(hostClass("GlobalDataStoreMemoryInfo")->findProperty("netConditionReaderWriter")->getDataType()->name, "char");
}

TEST_F(DataStoreMemoriesHost, CreateIntoAccessorRatesNamesTheRecordsClassInItsSignature)
{
    const kobj::COSMethodSignature* signature = hostClass("ScopedDataStoreMemoryInfo")->findMethod("createIntoAccessorRates")->getMethodSignature();
    EXPECT_EQ(signature->outputs(), std::vector<std::string>{full("GlobalDSMRateSpecInfo")});
    // The inputs begin with the store itself. The second is declared any because it may be an
    // identity text or an initialiser, so an unusable value is refused during the call and not by
    // the signature.
    EXPECT_EQ(signature->inputs(), (std::vector<std::string>{full("ScopedDataStoreMemoryInfo"), "any", "char"}));
}

TEST_F(DataStoreMemoriesHost, CollectionsAreTheStoresOwnAndBoundOnceUnderTheirKind)
{
    ky::ArrayPtr store = make("ScopedDataStoreMemoryInfo");
    const auto* element = scopedOf(store.get());
    // Within this loop hostClass is the expected class name and hides the fixture's function of
    // that name, which therefore cannot be called here.
    for (const auto& [property, hostClass] : std::vector<std::pair<const char*, const char*>>{
             {"dims", "qf.zero.PrimitiveSequence"}, {"accessorPortGroups", "qf.zero.PrimitiveSequence"}, {"accessorRates", "qf.zero.Sequence"}}) {
        // The count is taken anew in each pass, so the expected sum does not depend on what the
        // bindings of earlier passes added or released.
        const int refs = element->getRefCount();
        const ky::ArrayPtr first = kobj::script::getProperty(store.get(), property);
        EXPECT_EQ(first->className, hostClass) << property;
        EXPECT_EQ(element->getRefCount(), refs + 1) << property;
        const ky::ArrayPtr second = kobj::script::getProperty(store.get(), property);
        EXPECT_EQ(second->objects.at(0), first->objects.at(0)) << property;
        // The second read finds the existing binding, so the count stays at refs + 1 and does not
        // reach refs + 2.
        EXPECT_EQ(element->getRefCount(), refs + 1) << property;
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(store.get(), property, first.get()); }), "Tarvo:class:NoSetAccess");
    }
    // Reading and the refused assignments must not have put anything into the collections.
    EXPECT_TRUE(element->getDims().empty());
    EXPECT_TRUE(element->getAccessorRates().empty());
}

// Two records are made with an output and one without. The final list is then compared by position
// and owner.
TEST_F(DataStoreMemoriesHost, CreateIntoAccessorRatesAppendsInCallOrder)
{
    ky::ArrayPtr store = make("ScopedDataStoreMemoryInfo");
    std::vector<const qf::zero::ModelElement::Impl*> made;
    for (int i = 0; i < 2; ++i) {
        // The host object is released at the end of each pass while the record stays in the store,
        // which is why plain pointers are enough to recognise it later.
        ky::ArrayPtr rate = createInto("ScopedDataStoreMemoryInfo", "accessorRates", store.get());
        EXPECT_EQ(rate->className, full("GlobalDSMRateSpecInfo"));
        made.push_back(elementBehind(rate.get()));
    }
    // Without an output the record is still appended, and no host object is made for it.
    const std::size_t bindings = kobj::factory::basic::BindingRegistry::size();
    int nlhs = 0;
    kobj::COSValue self = store.get();
    // The method is invoked directly to ask for no output: nlhs goes in as 0 and both output
    // pointers are null. The one input is the store, so the record gets neither identity nor
    // initialiser.
    hostClass("ScopedDataStoreMemoryInfo")->findMethod("createIntoAccessorRates")->invoke(nullptr, nlhs, nullptr, 1, &self);
    // The call changes nlhs from 0 to 1, the number of outputs the method has, although nothing
    // was written.
    EXPECT_EQ(nlhs, 1);
    EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), bindings);

    const std::vector<qf::zero::ModelElement> rates = accessorRatesOf(store.get());
    // The size is asserted and not merely expected, because the lines after it index into the
    // vector.
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_EQ(rates[0].getImpl(), made[0]);
    EXPECT_EQ(rates[1].getImpl(), made[1]);
    for (const qf::zero::ModelElement& rate : rates) {
        // The loop includes the third record, so the one made without an output is shown to belong
        // to the store as well.
        EXPECT_EQ(rate.getImpl()->container().getImpl(), scopedOf(store.get()));
    }
}

// The accepted forms come first and leave two records. The refused ones must add nothing to that
// number or to the model.
TEST_F(DataStoreMemoriesHost, CreateIntoAccessorRatesTakesAnIdentityOrAnInitialiserAndNothingElse)
{
    ky::ArrayPtr store = make("ScopedDataStoreMemoryInfo");
    const ky::ArrayPtr uuid = text("3f2e1d0c-9b8a-4765-8432-10fedcba9876");
    ky::ArrayPtr byUuid = createInto("ScopedDataStoreMemoryInfo", "accessorRates", store.get(), {uuid.get()});
    EXPECT_EQ(boost::uuids::to_string(elementBehind(byUuid.get())->getUuid()),
              "3f2e1d0c-9b8a-4765-8432-10fedcba9876");

    // release() gives up ownership of the text, which passes to the initialiser along with the raw
    // pointer.
    const ky::ArrayPtr init = initialiser("blockName", text("DSM Read").release());
    ky::ArrayPtr byInit = createInto("ScopedDataStoreMemoryInfo", "accessorRates", store.get(), {init.get()});
    EXPECT_EQ(textOf(kobj::script::getProperty(byInit.get(), "blockName").get()), u"DSM Read");
    // Without a given identity the record still gets one, different from a default-constructed
    // uuid.
    EXPECT_NE(elementBehind(byInit.get())->getUuid(), boost::uuids::uuid{});

    const std::size_t before = elementsInModel();
    const ky::ArrayPtr number = doubleScalar(4);
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("ScopedDataStoreMemoryInfo", "accessorRates", store.get(), {number.get()}); }),
              "qf0:messages:InvalidValue");
    // A valid identity in the next position does not make up for the unusable number before it.
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("ScopedDataStoreMemoryInfo", "accessorRates", store.get(), {number.get(), uuid.get()}); }),
              "qf0:messages:InvalidValue");
    EXPECT_EQ(elementsInModel(), before);
    EXPECT_EQ(accessorRatesOf(store.get()).size(), 2u);
}

TEST_F(DataStoreMemoriesHost, CreateIntoAccessorRatesOnADestroyedStoreIsAnInvalidHandle)
{
    ky::ArrayPtr store = make("ScopedDataStoreMemoryInfo");
    // The handle is made while the element still exists, because destroy() takes the element
    // itself and the host object does not provide one.
    const qf::zero::ModelElement element(scopedOf(store.get()));
    element.getImpl()->getModel().getImpl()->destroy(element);
    // The host object outlives its element here. The call has to notice that before it touches the
    // collection, and the error comes from the host side.
    EXPECT_EQ(hostErrorOf([&] { (void)createInto("ScopedDataStoreMemoryInfo", "accessorRates", store.get()); }), "Tarvo:class:InvalidHandle");
    ky::ArrayPtr global = make("GlobalDataStoreMemoryInfo");
    // A live object of the wrong class gives the same error as a destroyed one.
    EXPECT_EQ(hostErrorOf([&] { (void)createInto("ScopedDataStoreMemoryInfo", "accessorRates", global.get()); }), "Tarvo:class:InvalidHandle");
}

TEST_F(DataStoreMemoriesHost, NamesCarryAnyTextAsUtf8AndFlagsTakeAnyNonZeroAsTrue)
{
    ky::ArrayPtr global = make("GlobalDataStoreMemoryInfo");
    // The last character lies beyond the basic plane, so the name has 15 UTF-16 code units and is
    // stored in 20 bytes of UTF-8.
    const ky::ArrayPtr name(kyCreateString_UTF16(u"Speicher_\u00e4\u00f6\u00fc_\U0001D11E"));
    kobj::script::setProperty(global.get(), "name", name.get());
    EXPECT_EQ(textOf(kobj::script::getProperty(global.get(), "name").get()), u"Speicher_\u00e4\u00f6\u00fc_\U0001D11E");
    const auto* impl = elementBehind<ZodovIroInfoRepo::GlobalDataStoreMemoryInfo>(global.get());
    EXPECT_EQ(impl->getName(), "Speicher_\xc3\xa4\xc3\xb6\xc3\xbc_\xf0\x9d\x84\x9e");

    ky::ArrayPtr scoped = make("ScopedDataStoreMemoryInfo");
    // One half separates a test for non-zero from a conversion to integer, which would cut it to 0
    // and store false.
    const ky::ArrayPtr half = doubleScalar(0.5);
    kobj::script::setProperty(scoped.get(), "isComplex", half.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(scoped.get(), "isComplex").get()), 1);
    EXPECT_TRUE(scopedOf(scoped.get())->getIsComplex());
    // The other flag was left alone and keeps its default.
    EXPECT_FALSE(scopedOf(scoped.get())->getIs1DVect());
}

} // namespace
