// Creating a keyed child from script code, through every owner of a keyed containment that
// script code fills this way: the new child is filed under the key read from it once it is
// built, a taken key is refused, and a refused call leaves neither an element in the model
// nor a reference behind.
#include "element_host_fixture.hpp"

#include "bindings/elements/element_class_info.hpp"
#include "framework/element/builder_operations.hpp"
#include "kobj/factory/method.hpp"
#include "model/functions/VariantCallerNetEMVCE.hpp"
#include "model/misc/CompiledVariantInfoMap.hpp"
#include "model/misc/FMUBlockInfo.hpp"
#include "model/parameters/ValueInterfaceInfoMap.hpp"
#include "model/states/GlobalDSMRateSpecMap.hpp"
#include "model/states/StateWriterInfo.hpp"
#include "model/states/VarTsUIDMap.hpp"

#include <boost/uuid/uuid_io.hpp>

#include <cstdio>

using namespace host_test;

namespace {

using KeyedCreation = ElementHostFixture;
namespace zr = ZodovIroInfoRepo;

// The entries the owner's keyed collection files, read through the owner's own getter.
template <class C, auto Collection>
std::vector<qf::zero::ModelElement> entriesOf(const kyArray_tag* owner)
{
    // The getter is a template argument, so each instantiation is a plain function of one
    // signature and its address fits in a table row. The vector is built anew on each call, so a
    // test has to call again after a change.
    const C handle = kobj::factory::impl::handleFromHostArray<C>(owner);
    return (handle.*Collection)().getAllValues();
}

// A host object bound to a proxy of the owner's class in the owner's model.
template <class C>
ky::ArrayPtr proxyBeside(const kyArray_tag* owner)
{
    // The real owner serves only to find the model; the proxy gets an identifier of its own and
    // does not stand for this owner's element.
    const C real = kobj::factory::impl::handleFromHostArray<C>(owner);
    const C proxy = cv::element::createProxy<C>(real.getImpl()->getModel(),
                                                qf::zero::ProxyId{qf::zero::ElementId{u"not loaded", u""}, boost::none});
    return ky::ArrayPtr(tvi::element_host::announceElement(proxy.getImpl(), C::metaClass()));
}

// One row of the table that the tests loop over. The strings drive the calls from the script side,
// while the two function pointers hide the C++ class, so one loop body can serve owners of
// different types.
struct Owner {
    const char* cls;
    const char* property; // the keyed containment
    const char* entry;    // the entry class
    const char* key;      // the entry's key property
    // Selects int32 or text when a key is written, how it is read back, and which default is
    // expected: "0" for a number, an empty text otherwise.
    bool numericKey;
    std::vector<qf::zero::ModelElement> (*entries)(const kyArray_tag*);
    ky::ArrayPtr (*proxy)(const kyArray_tag*);
};

// The compiler ties the two functions to C, but nothing ties the strings to it. A new row must
// name the same class, property and key in both.
template <class C, auto Collection>
Owner row(const char* cls, const char* property, const char* entry, const char* key, bool numericKey)
{
    return {cls, property, entry, key, numericKey, &entriesOf<C, Collection>, &proxyBeside<C>};
}

const std::vector<Owner>& owners()
{
    // Built once and never changed, so each row keeps its address. uuidFor depends on that.
    static const std::vector<Owner> all = {
        row<zr::CompiledVariantInfoMap, &zr::CompiledVariantInfoMap::getEntries>("CompiledVariantInfoMap", "entries", "CompiledVariantInfo",
                                                                                 "modelBlockPath", false),
        row<zr::FMUBlockInfo, &zr::FMUBlockInfo::getEntries>("FMUBlockInfo", "entries", "FMUBlockAssociation", "fullPath", false),
        row<zr::GlobalDSMRateSpecMap, &zr::GlobalDSMRateSpecMap::getEntries>("GlobalDSMRateSpecMap", "entries", "GlobalDSMRateSpecAssociation",
                                                                             "dSMName", false),
        row<zr::StateWriterInfo, &zr::StateWriterInfo::getEntries>("StateWriterInfo", "entries", "StateAssociation", "writerSID", false),
        row<zr::ValueInterfaceInfoMap, &zr::ValueInterfaceInfoMap::getEntries>("ValueInterfaceInfoMap", "entries", "ValueInterfaceInfo", "name", false),
        row<zr::VarTsUIDMap, &zr::VarTsUIDMap::getEntries>("VarTsUIDMap", "entries", "VarTsUIDEntry", "varTsIdx", true),
        row<zr::VariantCallerNetEMVCE, &zr::VariantCallerNetEMVCE::getVariantFunctionNetEMVCE>("VariantCallerNetEMVCE", "variantFunctionNetEMVCE",
                                                                                               "VariantFunctionNetEMVCE", "signalName", false),
    };
    return all;
}

// An identity of its own for each owner of the table, as all are made in one model.
std::string uuidFor(const Owner& owner)
{
    char text[40];
    // The row's distance from the start of the table becomes the last twelve digits, so the row at
    // index 3 ends in 000000000003. The argument must be a reference into the table, not a copy.
    // The text is 36 characters long and fits the buffer with its terminator; its letters are
    // lower case, as Boost prints them, so tests can compare strings directly.
    std::snprintf(text, sizeof text, "0b6a1f7e-3c1d-4e2a-9f00-%012zu", static_cast<std::size_t>(&owner - owners().data()));
    return text;
}

// Key number n as the host value of the owner's key type: a text, or an int32 for a number key.
ky::ArrayPtr keyValue(const Owner& owner, int n)
{
    // For n = 7 this gives the int32 7 or the text "path/7". expectedKey must follow the same
    // pattern.
    return owner.numericKey ? int32Scalar(n) : text(("path/" + std::to_string(n)).c_str());
}

// A one-element initialiser struct that sets only the key.
ky::ArrayPtr keyed(const Owner& owner, int n)
{
    ky::ArrayPtr init(kyCreateStructMatrix(1, 1, {owner.key}));
    // release hands the value over to the struct; keeping a holder as well would free it twice.
    kySetField(init.get(), 0, owner.key, keyValue(owner, n).release());
    return init;
}

// The key the entry's host object reads, as a text either way.
std::string keyOf(const Owner& owner, const kyArray_tag* entry)
{
    const ky::ArrayPtr key = kobj::script::getProperty(entry, owner.key);
    if (owner.numericKey) {
        return std::to_string(static_cast<int>(numberOf(key.get())));
    }
    const std::u16string read = textOf(key.get());
    // Each UTF-16 unit is narrowed to one char, which is exact for the ASCII keys made here but
    // would garble others.
    return std::string(read.begin(), read.end());
}

std::string expectedKey(const Owner& owner, int n) { return owner.numericKey ? std::to_string(n) : "path/" + std::to_string(n); }

// The owner's createInto method object, as the host finds it.
kobj::factory::KobjMethod* createIntoOf(const Owner& owner)
{
    std::string name = std::string("createInto") + owner.property;
    // "createInto" fills positions 0 to 9, so position 10 is the first letter of the property:
    // "entries" gives "createIntoEntries". The cast to unsigned char is needed because toupper is
    // undefined for negative values.
    name[10] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[10])));
    // The cast gives null when the method found is of another kind, so callers assert the result
    // before using it.
    return dynamic_cast<kobj::factory::KobjMethod*>(
        hostClass(owner.cls)->findMethod(name));
}

TEST_F(KeyedCreation, EachNewEntryIsFiledUnderTheKeyItsInitialiserGave)
{
    for (const Owner& o : owners()) {
        ky::ArrayPtr owner = make(o.cls);
        // Key 7 is created before key 3 on purpose. If the collection listed entries by age, the
        // first would be 7; the checks below expect 3 first.
        const ky::ArrayPtr seven = keyed(o, 7);
        const ky::ArrayPtr three = keyed(o, 3);
        ky::ArrayPtr first = createInto(o.cls, o.property, owner.get(), {seven.get()});
        ky::ArrayPtr second = createInto(o.cls, o.property, owner.get(), {three.get()});
        EXPECT_EQ(keyOf(o, first.get()), expectedKey(o, 7)) << o.cls;
        EXPECT_EQ(keyOf(o, second.get()), expectedKey(o, 3)) << o.cls;
        const std::vector<qf::zero::ModelElement> entries = o.entries(owner.get());
        ASSERT_EQ(entries.size(), 2u) << o.cls;
        // Listed in key order, not in the order they were made.
        EXPECT_EQ(entries[0].getImpl(), elementBehind(second.get())) << o.cls;
        EXPECT_EQ(entries[1].getImpl(), elementBehind(first.get())) << o.cls;
        EXPECT_EQ(elementBehind(first.get())->container().getImpl(), elementBehind(owner.get())) << o.cls;
    }
}

// The key is read from the finished entry, so the clash shows up when an element already exists.
// The test therefore checks what the refused call has to undo as well as the error.
TEST_F(KeyedCreation, ATakenKeyIsRefusedAndLeavesNoElementNoReferenceAndNoBinding)
{
    for (const Owner& o : owners()) {
        const std::string identity = uuidFor(o);
        const ky::ArrayPtr uuid = text(identity.c_str());
        ky::ArrayPtr owner = make(o.cls);
        const ky::ArrayPtr five = keyed(o, 5);
        ky::ArrayPtr first = createInto(o.cls, o.property, owner.get(), {five.get()});
        // These three baselines are taken once the first entry exists. They catch different
        // leftovers: an element still in the model, an element kept alive by a stray reference,
        // and a host binding that was never removed.
        const std::size_t inModel = elementsInModel();
        const std::int64_t alive = qf::zero::ElementImpl::liveCount();
        const std::size_t bindings = kobj::factory::basic::BindingRegistry::size();
        EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(o.cls, o.property, owner.get(), {five.get(), uuid.get()}); }),
                  "qf0:messages:UniquenessConstraint")
            << o.cls;
        EXPECT_EQ(elementsInModel(), inModel) << o.cls;
        EXPECT_EQ(qf::zero::ElementImpl::liveCount(), alive) << o.cls;
        EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), bindings) << o.cls;
        ASSERT_EQ(o.entries(owner.get()).size(), 1u) << o.cls;
        // The entry that holds key 5 must still be the first one, not the newcomer put in its
        // place.
        EXPECT_EQ(o.entries(owner.get())[0].getImpl(), elementBehind(first.get())) << o.cls;
        // The refused entry's identity went with it: a free key may take it now.
        const ky::ArrayPtr six = keyed(o, 6);
        ky::ArrayPtr again = createInto(o.cls, o.property, owner.get(), {six.get(), uuid.get()});
        EXPECT_EQ(boost::uuids::to_string(elementBehind(again.get())->getUuid()), identity) << o.cls;
        EXPECT_EQ(o.entries(owner.get()).size(), 2u) << o.cls;
    }
}

TEST_F(KeyedCreation, WithoutInitialiserTheDefaultKeyIsTakenOnceAndAnIdentityIsKept)
{
    for (const Owner& o : owners()) {
        ky::ArrayPtr owner = make(o.cls);
        const std::string identity = uuidFor(o);
        const ky::ArrayPtr uuid = text(identity.c_str());
        // A text as the sole extra input is read as the identity, without an initialiser before
        // it. The entry then keeps its default key.
        ky::ArrayPtr first = createInto(o.cls, o.property, owner.get(), {uuid.get()});
        EXPECT_EQ(boost::uuids::to_string(elementBehind(first.get())->getUuid()), identity) << o.cls;
        EXPECT_EQ(keyOf(o, first.get()), o.numericKey ? "0" : "") << o.cls;
        const std::size_t inModel = elementsInModel();
        // This second call has no extra inputs, so its entry gets the same default key and clashes
        // with the first. An owner can thus hold one entry with the default key at a time.
        EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(o.cls, o.property, owner.get()); }), "qf0:messages:UniquenessConstraint")
            << o.cls;
        EXPECT_EQ(elementsInModel(), inModel) << o.cls;
        EXPECT_EQ(o.entries(owner.get()).size(), 1u) << o.cls;
    }
}

TEST_F(KeyedCreation, UnusableInputsAndADeadOwnerAreRefusedBeforeAnythingIsMade)
{
    for (const Owner& o : owners()) {
        ky::ArrayPtr owner = make(o.cls);
        const ky::ArrayPtr init = keyed(o, 1);
        const std::string identity = uuidFor(o);
        const ky::ArrayPtr uuid = text(identity.c_str());
        const ky::ArrayPtr notAUuid = text("not an identity");
        const ky::ArrayPtr number = doubleScalar(1);
        // Counted before the second owner is made. The comparison at the end of the loop expects
        // exactly one more element, which shows that neither the four bad inputs nor the call on
        // the wrong class left anything behind.
        const std::size_t inModel = elementsInModel();
        struct Case {
            const char* name;
            std::vector<const kyArray_tag*> inputs;
        };
        // The extra inputs are an optional initialiser struct followed by an optional identity
        // text. The cases break this by position, by type and by content, and each gives the same
        // error.
        for (const Case& c : {Case{"identity then identity", {uuid.get(), uuid.get()}}, Case{"initialiser then no identity", {init.get(), notAUuid.get()}},
                              Case{"a number for an identity", {number.get()}}, Case{"a text that is no identity", {notAUuid.get()}}}) {
            EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(o.cls, o.property, owner.get(), c.inputs); }), "qf0:messages:InvalidValue")
                << o.cls << ": " << c.name;
        }
        // The wrong owner has to be of another class than the row's own, so the FMUBlockInfo row
        // gets a CompiledVariantInfoMap and the other rows get an FMUBlockInfo.
        ky::ArrayPtr other = make(o.cls == std::string("FMUBlockInfo") ? "CompiledVariantInfoMap" : "FMUBlockInfo");
        EXPECT_EQ(hostErrorOf([&] { (void)createInto(o.cls, o.property, other.get(), {init.get()}); }), "Tarvo:class:InvalidHandle")
            << o.cls;
        const std::size_t withOther = elementsInModel();
        // Destroys the element while its host object lives on, so the next call arrives with a
        // handle whose element is gone. The count is taken again afterwards because destroying the
        // owner changes it.
        elementBehind(owner.get())->destroy();
        const std::size_t afterDestroy = elementsInModel();
        EXPECT_EQ(hostErrorOf([&] { (void)createInto(o.cls, o.property, owner.get(), {init.get()}); }), "Tarvo:class:InvalidHandle")
            << o.cls;
        EXPECT_EQ(elementsInModel(), afterDestroy) << o.cls;
        EXPECT_EQ(withOther, inModel + 1) << o.cls;
    }
}

// Invokes the method object directly, because the case needs a null output array. The filing must
// not depend on the caller wanting the result.
TEST_F(KeyedCreation, WithoutAnOutputArrayTheEntryIsFiledAndNothingIsBound)
{
    for (const Owner& o : owners()) {
        ky::ArrayPtr owner = make(o.cls);
        const ky::ArrayPtr init = keyed(o, 2);
        auto* method = createIntoOf(o);
        ASSERT_NE(method, nullptr) << o.cls;
        const std::size_t bindings = kobj::factory::basic::BindingRegistry::size();
        // The array only borrows the two pointers; owner and init still hold them after the call.
        kyArray_tag* inputs[] = {owner.get(), init.get()};
        int nlhs = 0;
        method->invoke(nullptr, nlhs, nullptr, 2, inputs);
        // nlhs is passed by reference and comes back as 1 even though the caller asked for 0 and
        // no output could be written.
        EXPECT_EQ(nlhs, 1) << o.cls;
        EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), bindings) << o.cls;
        EXPECT_EQ(o.entries(owner.get()).size(), 1u) << o.cls;
    }
}

TEST_F(KeyedCreation, AProxyOwnerIsRefusedAndTheEntryMadeForItGoesWithTheCall)
{
    for (const Owner& o : owners()) {
        ky::ArrayPtr owner = make(o.cls);
        // Made before the counts are taken, so the proxy's own element is part of the baseline and
        // a difference can come only from the refused call.
        const ky::ArrayPtr proxy = o.proxy(owner.get());
        const ky::ArrayPtr init = keyed(o, 4);
        const std::size_t inModel = elementsInModel();
        const std::int64_t alive = qf::zero::ElementImpl::liveCount();
        // The initialiser is valid and its key is free, so the refusal is due to the owner being a
        // proxy. Both counts must then return to the baseline, since the entry could not be filed.
        EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(o.cls, o.property, proxy.get(), {init.get()}); }), "qf0:messages:CannotModifyProxy")
            << o.cls;
        EXPECT_EQ(elementsInModel(), inModel) << o.cls;
        EXPECT_EQ(qf::zero::ElementImpl::liveCount(), alive) << o.cls;
    }
}

// A keyed collection made without a key function cannot file the new child: the call ends
// with a framework message, and the child made for it goes with the refused call.
TEST_F(KeyedCreation, AKeylessCollectionRefusesTheChildWithAFrameworkMessageAndKeepsNothing)
{
    using Map = qf::zero::ElementMap<std::u16string, zr::CompiledVariantInfo>;
    ky::ArrayPtr owner = make("CompiledVariantInfoMap");
    const zr::CompiledVariantInfoMap map = kobj::factory::impl::handleFromHostArray<zr::CompiledVariantInfoMap>(owner.get());
    // A default-constructed KeyFunction is empty, so the map has no way to get a key from a child.
    // It is a local collection that names the real owner, separate from the owner's own entries.
    Map keyless(qf::zero::ModelElement::CollectionPrivateTag{}, Map::KeyFunction(), map.getImpl(), nullptr, nullptr);
    const std::size_t inModel = elementsInModel();
    const std::int64_t alive = qf::zero::ElementImpl::liveCount();
    kyArray_tag* inputs[] = {owner.get()};
    int nlhs = 0;
    kyArray_tag* output = nullptr;
    EXPECT_EQ(frameworkErrorOf([&] {
                  // createChild passes the new child to this callback for filing. The failure is
                  // raised inside the callback, so the child already exists and has to be removed
                  // again.
                  tvi::element_host::createChild<zr::CompiledVariantInfo>(map, nlhs, &output, 1, inputs, [&](const zr::CompiledVariantInfo& child) {
                      cv::element::CollectionShape<Map>::add(keyless, child);
                  });
              }),
              "qf0:messages:InvalidValue");
    // On success nlhs becomes 1, as the test without an output array shows. Here the count and the
    // output pointer must stay as they were, so the caller gets no object for a child that is
    // gone.
    EXPECT_EQ(nlhs, 0);
    EXPECT_EQ(output, nullptr);
    EXPECT_TRUE(keyless.empty());
    EXPECT_EQ(elementsInModel(), inModel);
    EXPECT_EQ(qf::zero::ElementImpl::liveCount(), alive);
}

// Checks what the method object declares about itself, without calling it. A row whose strings do
// not match the registered classes fails here too.
TEST_F(KeyedCreation, EveryKeyedCreateIntoTakesItsOwnerAnInitialiserAndAnIdentityAndGivesItsEntry)
{
    for (const Owner& o : owners()) {
        auto* method = createIntoOf(o);
        ASSERT_NE(method, nullptr) << o.cls;
        EXPECT_EQ(method->attributes().word(), 0u) << o.cls;
        const kobj::COSMethodSignature* signature = method->getMethodSignature();
        EXPECT_EQ(signature->argumentNames(), "") << o.cls;
        EXPECT_EQ(signature->outputs(), std::vector<std::string>{full(o.entry)}) << o.cls;
        // The declared inputs are the owner, then "any" for the initialiser and "char" for the
        // identity. The list gives the full form, although the calls above also work with one or
        // both of the last two left out.
        EXPECT_EQ(signature->inputs(), (std::vector<std::string>{full(o.cls), "any", "char"})) << o.cls;
    }
}

} // namespace
