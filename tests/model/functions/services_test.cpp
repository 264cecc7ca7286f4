// Services and service ports: the subclasses without own properties, the value-typed key,
// the orders their levels run in; and the catalogue's host array, kept as its own copy.
#include "function_fixture.hpp"

#include "ky/ky_array.hpp"
#include "qf0/element/changes.hpp"

#include <gtest/gtest.h>

namespace functions_test {
namespace {

using Storage = ModelElement::Impl::Storage;

// createStorage hands back a raw pointer that the caller must free, so it is wrapped at once and
// goes away with the test even when an expectation fails.
std::unique_ptr<Storage> storageOf(const ModelElement& e) { return std::unique_ptr<Storage>(e.getImpl()->createStorage()); }

// Whether property `i`, saved before `change` ran, still counts as changed after revertUnchanged.
bool changedAfter(const ModelElement& e, unsigned long i, const std::function<void()>& change)
{
    // This plays by hand the steps of change tracking on a storage of its own: mark the property,
    // save its old value, change the element, compare. The save must come before change(), or the
    // new value would be compared with itself and nothing would ever count as changed.
    auto s = storageOf(e);
    s->setChanged(i);
    e.getImpl()->copyValue(s.get(), i);
    change();
    // revertUnchanged clears the mark of a property whose saved value equals the current one, so
    // the bit that is left is the answer.
    s->revertUnchanged(e.getImpl());
    return s->isChanged(i);
}

// The service port key is a value-typed attribute: no query accessor or table member.
template <class C> concept HasKeyAccessor = requires { C::servicePortKey(); };
// Constrainables is the table of query members that a class offers. Asking for the member inside a
// requires expression turns its absence into false instead of a compile error.
template <class C> concept HasKeyMember = requires(typename C::Constrainables t) { t.servicePortKey; };
template <class C> concept HasCatalogAccessor = requires { C::compCorvelFunctionCatalog(); };
template <class C> concept HasDimsAccessor = requires { C::dims(); };
// These checks fail the build, not a test run. The IO port is asked separately because it could
// gain an accessor of its own without the base having one.
static_assert(!HasKeyAccessor<CompServicePort> && !HasKeyAccessor<CompIOServicePort> && !HasKeyMember<CompServicePort>);
static_assert(!HasCatalogAccessor<CorvelFunctions> && !HasDimsAccessor<CompFunctionArgInfo>);
static_assert(std::is_base_of_v<CompServicePort::Constrainables, CompIOServicePort::Constrainables>);
// The subclass without properties still has its own Impl and Storage types, and both must derive
// from those of CompService for the base level's code to work on them.
static_assert(std::is_base_of_v<CompService::Impl, CompMsgService::Impl> && std::is_base_of_v<CompService::Impl::Storage, CompMsgService::Impl::Storage>);

TEST(Services, AMessageServiceIsACompServiceOfItsOwnClassWithNothingOfItsOwn)
{
    Model model = Model::create();
    CompMsgService::Builder builder(model);
    give(builder, pkg().prop_CompService_serviceName, std::u16string(u"m"));
    // The bit number is the property's index in its class, and serviceName is 1.
    EXPECT_TRUE(builder.bits().test(1));
    // A property of a sibling is nobody's in this family: the framework's builder answers.
    EXPECT_EQ(frameworkErrorOf([&] { give(builder, pkg().prop_CompStateService_stateName, std::u16string(u"s")); }), "NoSuchProperty");
    // The refused property must leave no trace: the one bit still set is that of the service name.
    EXPECT_EQ(builder.bits().count(), 1u);
    const CompMsgService built = as<CompMsgService>(builder.create(boost::uuids::nil_uuid()));
    EXPECT_EQ(built.getImpl()->getMetaClass(), CompMsgService::metaClass());
    EXPECT_EQ(built.impl()->getServiceName(), u"m");
    // createChanges also returns an owned raw pointer. Its metaclass must be the subclass's,
    // although every property it could record comes from the base.
    std::unique_ptr<ModelElement::Impl::Changes> changes(built.getImpl()->createChanges());
    EXPECT_EQ(changes->getMetaClass(), CompMsgService::metaClass());
}

TEST(Services, AStateServiceBuilderSetsItsOwnAndItsBasesBits)
{
    Model model = Model::create();
    CompStateService::Builder builder(model);
    give(builder, pkg().prop_CompService_serviceName, std::u16string(u"svc"));
    give(builder, pkg().prop_CompStateService_stateName, std::u16string(u"st"));
    // Base properties come first in the numbering, so the inherited name has bit 1 and the state
    // service's first own property has bit 7.
    EXPECT_TRUE(builder.bits().test(1));
    EXPECT_TRUE(builder.bits().test(7));
    EXPECT_EQ(builder.bits().count(), 2u);
    const CompStateService built = as<CompStateService>(builder.create(boost::uuids::nil_uuid()));
    EXPECT_EQ(built.impl()->getServiceName(), u"svc");
    EXPECT_EQ(built.impl()->getStateName(), u"st");
    // leafModelName was never given to the builder, which the count of two bits shows, so it reads
    // back as the empty text.
    EXPECT_EQ(built.impl()->getLeafModelName(), u"");
}

TEST(Services, EveryKindOfServiceIsHeldByAPortAsACompServiceOfItsOwnClass)
{
    Model model = Model::create();
    CompServicePort port = CompServicePort::create(model);
    const std::vector<ModelElement> kinds{CompService::create(model), CompMsgService::create(model), CompStateService::create(model),
                                          CompPortBlockService::create(model)};
    for (const ModelElement& s : kinds) {
        // The cast gives a CompService handle on the same object. The element keeps its own class,
        // which the loop below compares with the original.
        port.impl()->getRequestingServicesMutable().push_back(as<CompService>(s));
    }
    // This has to be an assertion that stops the test, because the loop indexes the returned
    // values by the positions of kinds.
    ASSERT_EQ(port.impl()->getRequestingServices().size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(port.impl()->getRequestingServices().getAllValues()[i].getImpl()->getMetaClass(), kinds[i].getImpl()->getMetaClass());
        // Adding a service to the port's list also makes the port its container, whichever
        // subclass it is.
        EXPECT_EQ(kinds[i].getImpl()->container(), port);
    }
}

// The service level compares its attributes first and the argument set last; each by its own
// equality, the argument set by the object it holds.
TEST(Services, RevertUnchangedKeepsOnlyWhatReallyChanged)
{
    Model model = Model::create();
    CompService service = CompService::create(model);
    // Property 1 is the service name. It is saved as empty, goes to x and back to empty, so the
    // comparison finds no difference.
    EXPECT_FALSE(changedAfter(service, 1, [&] {
        service.impl()->setServiceName(u"x");
        service.impl()->setServiceName(u"");
    }));
    EXPECT_TRUE(changedAfter(service, 5, [&] { service.impl()->setIsSkipCodeGen(true); }));
    CompFunctionArgs args = CompFunctionArgs::create(model);
    // These two calls depend on each other. The first saves no argument set and ends with args, a
    // change. The second starts with args already held and sets the same object again, so nothing
    // differs.
    EXPECT_TRUE(changedAfter(service, 3, [&] { service.impl()->setServiceArgs(args); }));
    EXPECT_FALSE(changedAfter(service, 3, [&] { service.impl()->setServiceArgs(args); }));
    CompStateService state = CompStateService::create(model);
    // Index 8 is leafModelName, and only that index is marked and saved. A change to the base's
    // service name therefore cannot make it count as changed.
    EXPECT_FALSE(changedAfter(state, 8, [&] { state.impl()->setServiceName(u"only the base"); }));
    EXPECT_TRUE(changedAfter(state, 8, [&] { state.impl()->setLeafModelName(u"leaf"); }));
}

// A port-block service creates its own response functions before the base level's argument
// set, each in its builder's order.
TEST(Services, APortBlockServiceCreatesItsResponseFunctionsBeforeItsArguments)
{
    Model model = Model::create();
    CompPortBlockService::Builder builder(model);
    // Each child builder is filled through its own type first and then moved into a pointer to the
    // base builder, which is the form in which setOrAdd receives children. After the move fn is
    // empty and must not be used.
    for (const char16_t* name : {u"r1", u"r2", u"r3"}) {
        auto fn = std::make_unique<QualifiedFunctionName::Builder>();
        give(*fn, pkg().prop_QualifiedFunctionName_functionName, std::u16string(name));
        std::unique_ptr<ModelElement::Builder> child = std::move(fn);
        builder.setOrAdd(pkg().prop_CompPortBlockService_responseFcns, child);
    }
    std::unique_ptr<ModelElement::Builder> args = std::make_unique<CompFunctionArgs::Builder>();
    builder.setOrAdd(pkg().prop_CompService_serviceArgs, args);
    give(builder, pkg().prop_CompPortBlockService_serverPortName, std::u16string(u"server"));
    // Bits 7 and 8 are the service's own response functions and server port name; bit 3 is the
    // argument set inherited from CompService.
    EXPECT_TRUE(builder.bits().test(7) && builder.bits().test(8) && builder.bits().test(3));
    // The recorder starts only after the builder is filled, so the creation events it holds come
    // from create() alone.
    observe::ScopedRecorder recorder;
    const CompPortBlockService built = as<CompPortBlockService>(builder.create(boost::uuids::nil_uuid()));
    const auto created = recorder->of(observe::EventKind::NotifyCreated);
    // Five events are expected: the service itself at position 0, the three response functions at
    // 1 to 3, and the argument set at 4. The count is asserted because the positions are indexed
    // below.
    ASSERT_EQ(created.size(), 5u);
    EXPECT_EQ(created[0].subject, built.getImpl());
    const std::vector<ModelElement> fcns = built.impl()->getResponseFcns().getAllValues();
    ASSERT_EQ(fcns.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(created[1 + i].subject, fcns[i].getImpl()) << i;
    }
    EXPECT_EQ(as<QualifiedFunctionName>(fcns[2]).impl()->getFunctionName(), u"r3");
    EXPECT_EQ(created[4].subject, built.impl()->getServiceArgs().getImpl());
    EXPECT_EQ(built.impl()->getServerPortName(), u"server");
}

TEST(Services, APortBlockServicesSingleResponseFunctionIsUnchangedOnlyWhileTheSameOneIsHeld)
{
    Model model = Model::create();
    CompPortBlockService service = CompPortBlockService::create(model);
    QualifiedFunctionName first = QualifiedFunctionName::create(model);
    // The list holds exactly one element here, the case in which a replacement leaves the length
    // the same and only the identity of the element can tell the difference.
    service.impl()->getResponseFcnsMutable().push_back(first);
    auto& fcns = service.impl()->getResponseFcnsMutable();
    // Property 7 is saved while it holds first. The change empties the list and adds a newly
    // created name, so the size is 1 both before and after, yet the property must stay marked as
    // changed.
    EXPECT_TRUE(changedAfter(service, 7, [&] {
        fcns.eraseRange(fcns.begin(), fcns.end());
        fcns.push_back(QualifiedFunctionName::create(model));
    }));
    // With nothing done between saving and comparing, the same element is still held and the mark
    // is dropped.
    EXPECT_FALSE(changedAfter(service, 7, [] {}));
    EXPECT_TRUE(service.getImpl()->hasPropertyValue(pkg().prop_CompPortBlockService_responseFcns, Tag::PUBLIC_ACCESS));
}

// No level of the service family writes the sequence: the framework's base answers.
TEST(Services, AResponseFunctionListIsNotWrittenReflectivelyByTheServiceLevels)
{
    Model model = Model::create();
    CompPortBlockService service = CompPortBlockService::create(model);
    // The value is read from the property itself, so it has the right form for it. The refusal
    // below is thus about the property not being writable this way, not about a mismatched value.
    const Value list = service.getImpl()->getPropertyValue(pkg().prop_CompPortBlockService_responseFcns, Tag::PUBLIC_ACCESS);
    EXPECT_EQ(frameworkErrorOf([&] {
                  service.getImpl()->setPropertyValue(pkg().prop_CompPortBlockService_responseFcns, list, Tag::PUBLIC_ACCESS);
              }),
              "NoSuchProperty");
}

TEST(ServicePorts, AnIOPortBuildsWithItsBasesKeyAndServicesInBuilderOrder)
{
    Model model = Model::create();
    CompIOServicePort::Builder builder(model);
    // The key carries a startElemIdx of 4 on purpose. The port has a property of the same name,
    // and the check further down shows that 4 does not leak into it.
    const ServicePortKey key = ServicePortKey().setPortIdx(2).setPortType(u"io").setBlockPath(u"m/b").setStartElemIdx(4);
    builder.setOrAdd(pkg().prop_CompServicePort_servicePortKey, Value::createPrimitiveValue<ServicePortKey>(pkg().type_ServicePortKey, key, true));
    for (const char16_t* name : {u"s1", u"s2"}) {
        auto service = std::make_unique<CompService::Builder>();
        give(*service, pkg().prop_CompService_serviceName, std::u16string(name));
        std::unique_ptr<ModelElement::Builder> child = std::move(service);
        builder.setOrAdd(pkg().prop_CompServicePort_requestingServices, child);
    }
    // Bit 1 is the key and bit 4 the requesting services. Both belong to the base port class, and
    // the IO port's builder must pass them on to that level.
    EXPECT_TRUE(builder.bits().test(1) && builder.bits().test(4));
    const CompIOServicePort built = as<CompIOServicePort>(builder.create(boost::uuids::nil_uuid()));
    EXPECT_EQ(built.getImpl()->getMetaClass(), CompIOServicePort::metaClass());
    EXPECT_EQ(built.impl()->getServicePortKey(), key);
    EXPECT_EQ(built.impl()->getStartElemIdx(), 0); // the key's field is a value of its own
    ASSERT_EQ(built.impl()->getRequestingServices().size(), 2u);
    const std::vector<ModelElement> services = built.impl()->getRequestingServices().getAllValues();
    EXPECT_EQ(as<CompService>(services[0]).impl()->getServiceName(), u"s1");
    EXPECT_EQ(as<CompService>(services[1]).impl()->getServiceName(), u"s2");
    // Providing services were never given to the builder, so the built port must report none
    // rather than share the requesting list.
    EXPECT_FALSE(built.impl()->hasProvidingServices());
    // An IO port adds no properties, yet the storage it creates must name its own class and not
    // that of the base port.
    std::unique_ptr<Storage> storage(built.getImpl()->createStorage());
    EXPECT_EQ(storage->getMetaClass(), CompIOServicePort::metaClass());
}

TEST(ServicePorts, TheKeyChangesOnlyWhenAFieldDiffersAndTakesNothingFromTheIndexProperty)
{
    Model model = Model::create();
    CompServicePort port = CompServicePort::create(model);
    EXPECT_EQ(port.impl()->getServicePortKey(), ServicePortKey());
    const ServicePortKey key = ServicePortKey().setPortIdx(1).setBlockPath(u"p");
    port.impl()->setServicePortKey(key);
    // Recording begins after the first key is set, so the counts below cover only the later
    // writes.
    observe::ScopedRecorder recorder;
    // This is a separate key object with equal fields. Keys are compared by value, so the setter
    // returns without opening a transaction.
    port.impl()->setServicePortKey(ServicePortKey().setPortIdx(1).setBlockPath(u"p"));
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 0u);
    // The copy keeps portIdx 1 and differs in blockPath alone, which is enough for a change. With
    // the index set to 9 next, the announced properties are 1 for the key and 3 for startElemIdx,
    // in that order.
    port.impl()->setServicePortKey(ServicePortKey(key).setBlockPath(u"q"));
    port.impl()->setStartElemIdx(9);
    EXPECT_EQ(announced(*recorder, port), (std::vector<std::uint64_t>{1, 3}));
    // Setting the port's own index to 9 leaves the field inside the key at 0; the two are stored
    // apart.
    EXPECT_EQ(port.impl()->getServicePortKey().startElemIdx, 0);
    const Value read = port.getImpl()->getPropertyValue(pkg().prop_CompServicePort_servicePortKey, Tag::PUBLIC_ACCESS);
    EXPECT_EQ(read.getType(), pkg().type_ServicePortKey);
    EXPECT_EQ(read.getValue<ServicePortKey>().blockPath, u"q");
    // A reflective write of a value holding no data sets the all-zero key.
    Value empty;
    empty.m_type = pkg().type_ServicePortKey;
    empty.m_kind = qf::zero::VALUE_SINGLE;
    port.getImpl()->setPropertyValue(pkg().prop_CompServicePort_servicePortKey, empty, Tag::PUBLIC_ACCESS);
    EXPECT_EQ(port.impl()->getServicePortKey(), ServicePortKey());
    EXPECT_EQ(port.impl()->getStartElemIdx(), 9);
}

// The catalogue keeps its own copy of a host array, compared by the pointer it stores.
struct Catalog : ::testing::Test {
    Model model = Model::create();
    CorvelFunctions functions = CorvelFunctions::create(model);
    kyArray_tag* array = kyCreateNumericMatrix(1, 2);
    // The members are initialised in the order they are declared, so this count already includes
    // the fixture's array. One stored copy therefore shows up as before + 1. Moving this line
    // above the array would shift each of those expectations by one.
    const std::int64_t before = ky::liveArrays();

    // The destructor body runs before the members are destroyed, so the array is freed while the
    // catalogue still exists. That works because the catalogue holds a copy and not this pointer.
    ~Catalog() override { kyDestroyArray(array); }
};

TEST_F(Catalog, SettingAnArrayStoresAnIndependentCopy)
{
    EXPECT_FALSE(functions.getImpl()->hasPropertyValue(pkg().prop_CorvelFunctions_compCorvelFunctionCatalog, Tag::PUBLIC_ACCESS));
    array->cells = {1.0, 2.0};
    functions.impl()->setCompCorvelFunctionCatalog(array);
    const kyArray_tag* stored = functions.impl()->getCompCorvelFunctionCatalog();
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, array);
    // Writing into the caller's array after the call is the real proof of a copy: the stored cells
    // must remain 1.0 and 2.0 while the original now starts with 7.0.
    array->cells[0] = 7.0;
    EXPECT_EQ(functions.impl()->getCompCorvelFunctionCatalog()->cells, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(ky::liveArrays(), before + 1);
    EXPECT_TRUE(functions.getImpl()->hasPropertyValue(pkg().prop_CorvelFunctions_compCorvelFunctionCatalog, Tag::PUBLIC_ACCESS));
}

TEST_F(Catalog, TheStoredPointerAndNullOverNothingAreNoChangeAnyOtherArrayIs)
{
    observe::ScopedRecorder recorder;
    // Nothing is stored yet, so null equals the stored pointer and no transaction begins.
    functions.impl()->setCompCorvelFunctionCatalog(nullptr);
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 0u);
    // The setter compares the stored pointer with the one passed in. The stored one is the
    // catalogue's copy, so the caller's array differs from it each time, even with equal cells,
    // and the two calls make two transactions.
    functions.impl()->setCompCorvelFunctionCatalog(array);
    functions.impl()->setCompCorvelFunctionCatalog(array); // the caller's array again: a new copy
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 2u);
    // Passing back the stored pointer itself is the one way to set an array without a change. The
    // setter must notice this before it frees anything, or it would copy from a freed array.
    functions.impl()->setCompCorvelFunctionCatalog(functions.impl()->getCompCorvelFunctionCatalog());
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 2u);
    functions.impl()->setCompCorvelFunctionCatalog(nullptr);
    EXPECT_EQ(functions.impl()->getCompCorvelFunctionCatalog(), nullptr);
    // Three writes took effect: the first copy, the second copy and the final null. Each is
    // announced as property 1.
    EXPECT_EQ(announced(*recorder, functions), (std::vector<std::uint64_t>{1, 1, 1}));
}

TEST_F(Catalog, UndoingRestoresACopyOfTheOldArrayOrNone)
{
    array->cells = {3.0, 4.0};
    {
        // The transaction is never committed, so leaving the block rolls it back. The property
        // held nothing before, and it must hold nothing again.
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        functions.impl()->setCompCorvelFunctionCatalog(array);
    }
    EXPECT_EQ(functions.impl()->getCompCorvelFunctionCatalog(), nullptr);
    // This write is made outside an explicit transaction, so it stands and becomes the old value
    // that the next rollback has to bring back.
    functions.impl()->setCompCorvelFunctionCatalog(array);
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        functions.impl()->setCompCorvelFunctionCatalog(nullptr);
    }
    ASSERT_NE(functions.impl()->getCompCorvelFunctionCatalog(), nullptr);
    EXPECT_EQ(functions.impl()->getCompCorvelFunctionCatalog()->cells, (std::vector<double>{3.0, 4.0}));
    // Only one array beyond the fixture's may be alive now. Copies made for setting, saving and
    // undoing must all have been released, apart from the one the catalogue holds.
    EXPECT_EQ(ky::liveArrays(), before + 1);
    // A catalog present when first changed is always reported changed.
    EXPECT_TRUE(changedAfter(functions, 1, [] {}));
}

TEST_F(Catalog, ABuilderKeepsItsOwnCopyAndTheCatalogueAnother)
{
    array->cells = {5.0, 6.0};
    CorvelFunctions::Builder builder(model);
    builder.setOrAdd(pkg().prop_CorvelFunctions_compCorvelFunctionCatalog,
                     Value::createPrimitiveValue<kyArray_tag*>(qf::zero::values::standardTypeOf<kyArray_tag*>(), array, true));
    EXPECT_TRUE(builder.bits().test(1));
    const CorvelFunctions built = as<CorvelFunctions>(builder.create(boost::uuids::nil_uuid()));
    // The caller's array is altered after the build, and the built catalogue must still read 5.0
    // and 6.0.
    array->cells[0] = 0.0;
    ASSERT_NE(built.impl()->getCompCorvelFunctionCatalog(), nullptr);
    EXPECT_EQ(built.impl()->getCompCorvelFunctionCatalog()->cells, (std::vector<double>{5.0, 6.0}));
    EXPECT_EQ(frameworkErrorOf([&] {
                  // A function builder does not produce a service port, so the builder refuses it
                  // by the kind of child and not by the property, which is a valid one.
                  std::unique_ptr<ModelElement::Builder> wrong = std::make_unique<CompFunction::Builder>();
                  builder.setOrAdd(pkg().prop_CorvelFunctions_compServicePorts, wrong);
              }),
              "IncompatibleChildBuilder");
    // A builder of a subclass is accepted where the property asks for service ports, and bit 3
    // records that the property was given.
    std::unique_ptr<ModelElement::Builder> io = std::make_unique<CompIOServicePort::Builder>();
    builder.setOrAdd(pkg().prop_CorvelFunctions_compServicePorts, io);
    EXPECT_TRUE(builder.bits().test(3));
}

} // namespace
} // namespace functions_test
