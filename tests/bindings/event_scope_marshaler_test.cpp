// The marshaler the imported task-partitioning core package registers for its enumeration
// EventScope, on what script code can hand it: objects of the class over storage of any class,
// size or value, alone, in lists, in a constructor's initialiser and to the record's setter.
#include "bindings/package_types.hpp"
#include "element_host_fixture.hpp"
#include "framework/values/report_exception.hpp"
#include "marshaler_fixture.hpp"
#include "packages/cvtp_mm/event_scope.hpp"
#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"
#include "qf0/observe/recorder.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace host_test;

namespace {

constexpr const char* kEventScope = "cvtp.mm.core.EventScope";

qf::zero::meta::Type eventScopeType() { return MetaPackageCvtp_mm::getInstance()->eventScope; }

qf::zero::tvi::ValueMarshaler& eventScopeMarshaler()
{
    qf::zero::tvi::ValueMarshaler* marshaler = qf::zero::tvi::MetaMarshalerRegistry::getInstance().getPropertyMarshaler(eventScopeType());
    if (marshaler == nullptr) {
        throw std::logic_error("no marshaler registered");
    }
    return *marshaler;
}

qf::zero::Value scope(std::int32_t enumerator) { return qf::zero::values::makeEnumeratorValue(eventScopeType(), enumerator); }

std::int32_t enumeratorOf(const qf::zero::Value& value) { return qf::zero::values::readLow32(value); }

struct Refusal {
    std::string id;
    std::u16string text;
    bool operator==(const Refusal&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Refusal& refusal) { return out << refusal.id; }

// A host error counts too, by its identifier alone, so that a refusal of the other kind shows
// as a mismatch rather than ending the test.
Refusal refusalOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const foundation::core::except::IMsgIDException& error) {
        return {error.GetID(), error.GetUnicodeMessageTxt()};
    } catch (const kobj::HostError& error) {
        return {error.identifier(), u""};
    }
    return {};
}

// How the package's own enumeration marshalers refuse a host value that is no value of theirs,
// for this class.
Refusal packageRefusal()
{
    return refusalOf([] { qf::zero::reportException(qf0::messages::CannotCastIncompatibleTypes(std::string(kEventScope))); });
}

// An object of the class over `storage`, as script code can build one.
ky::ArrayPtr eventScopeOver(kyArray_tag* storage)
{
    const ky::ArrayPtr owned(storage);
    return ky::ArrayPtr(omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned(kEventScope), owned.get()));
}

kyArray_tag* doubleCell(double cell) { return kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, cell); }

struct HostileStorage {
    const char* name;
    std::function<kyArray_tag*()> storage;
};

std::vector<HostileStorage> hostileStorage()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        {"double 1e10", [] { return doubleCell(1e10); }},
        {"double 2^31", [] { return doubleCell(2147483648.0); }},
        {"double -2^31-1", [] { return doubleCell(-2147483649.0); }},
        {"double NaN", [=] { return doubleCell(nan); }},
        {"double inf", [=] { return doubleCell(inf); }},
        {"double -inf", [=] { return doubleCell(-inf); }},
        {"double 0.5", [] { return doubleCell(0.5); }},
        {"double 1", [] { return doubleCell(1); }},
        {"int32 cell 1e10", [] { return int32Cells({1e10}); }},
        {"int32 cell 2^31", [] { return int32Cells({2147483648.0}); }},
        {"int32 cell NaN", [=] { return int32Cells({nan}); }},
        {"int32 cell inf", [=] { return int32Cells({inf}); }},
        {"int32 cell 0.5", [] { return int32Cells({0.5}); }},
        {"logical true", [] { return kyCreateLogicalScalar(true); }},
        {"uint64 1", [] { return kyCreateUint64Scalar(1); }},
        {"uint64 2^63", [] { return kyCreateUint64Scalar(std::uint64_t{1} << 63); }},
        {"char", [] { return kyCreateString("1"); }},
    };
}

// Objects of the class that are no single value: a list of two, and objects whose storage
// does not hold a cell per element.
struct OddObject {
    const char* name;
    bool isList;
    std::function<ky::ArrayPtr()> object;
};

std::vector<OddObject> oddShapedObjects()
{
    return {
        {"two cells", true, [] { return eventScopeOver(int32Cells({1, 0})); }},
        {"storage shorter than the object", false,
         [] {
             ky::ArrayPtr object = eventScopeOver(int32Cells({1, 0}));
             object->underlying->cells.resize(1);
             return object;
         }},
        {"no storage", false,
         [] {
             ky::ArrayPtr object = eventScopeOver(int32Cells({1}));
             object->underlying.reset();
             return object;
         }},
    };
}

// The record that holds an EventScope extends a class of another package, which the host
// has loaded before this one.
class EventScopeMarshaler : public ElementHostFixture {
protected:
    void SetUp() override
    {
        ElementHostFixture::SetUp();
        provideImportedHostClasses();
    }
};

TEST_F(EventScopeMarshaler, StorageThatIsNoSingleInt32IsRefusedAsThePackagesOwnEnumerationsRefuseIt)
{
    qf::zero::tvi::ValueMarshaler& marshaler = eventScopeMarshaler();
    const Refusal expected = packageRefusal();
    ASSERT_EQ(expected.id, "qf0:messages:CannotCastIncompatibleTypes");
    const std::size_t before = elementsInModel();
    for (const HostileStorage& c : hostileStorage()) {
        SCOPED_TRACE(c.name);
        const ky::ArrayPtr object = eventScopeOver(c.storage());
        kyArray_tag* in = object.get();
        EXPECT_EQ(refusalOf([&] { (void)marshaler.convertFromKyArray(in); }), expected);
        EXPECT_EQ(refusalOf([&] { (void)marshaler.toValueVector(in); }), expected);
        // Script code reaches the marshaler through a constructor's initialiser: nothing is made.
        const ky::ArrayPtr init = initialiser("scope", new kyArray_tag(*object));
        EXPECT_EQ(refusalOf([&] { (void)make("CvtpEventData", {init.get()}); }), expected);
        EXPECT_EQ(elementsInModel(), before);
    }
}

TEST_F(EventScopeMarshaler, OneInt32CellOfAnyValueTravelsBothWays)
{
    qf::zero::tvi::ValueMarshaler& marshaler = eventScopeMarshaler();
    for (std::int32_t enumerator : {0, 1, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(enumerator);
        const ky::ArrayPtr object(marshaler.convertToKyArray(scope(enumerator)));
        ASSERT_TRUE(kyIsClass(object.get(), kEventScope));
        ASSERT_NE(omGetUnderlyingArray(object.get()), nullptr);
        EXPECT_EQ(omGetUnderlyingArray(object.get())->classId, ky::INT32_CLASS);
        EXPECT_EQ(storageOf(object.get()), std::vector<double>{static_cast<double>(enumerator)});
        kyArray_tag* in = object.get();
        const qf::zero::Value back = marshaler.convertFromKyArray(in);
        EXPECT_EQ(back.getKind(), qf::zero::VALUE_SINGLE);
        EXPECT_EQ(back.getType(), eventScopeType());
        EXPECT_EQ(enumeratorOf(back), enumerator);

        const ky::ArrayPtr init = initialiser("scope", new kyArray_tag(*object));
        const ky::ArrayPtr data = make("CvtpEventData", {init.get()});
        EXPECT_EQ(storageOf(kobj::script::getProperty(data.get(), "scope").get()), std::vector<double>{static_cast<double>(enumerator)});
    }
}

// One value is one cell: an object of several, or one whose storage does not hold a cell per
// element, is no single value.
TEST_F(EventScopeMarshaler, AnObjectOfOtherThanOneCellIsNoSingleValue)
{
    qf::zero::tvi::ValueMarshaler& marshaler = eventScopeMarshaler();
    const Refusal expected = packageRefusal();
    for (const OddObject& c : oddShapedObjects()) {
        SCOPED_TRACE(c.name);
        const ky::ArrayPtr object = c.object();
        kyArray_tag* bad = object.get();
        EXPECT_EQ(refusalOf([&] { (void)marshaler.convertFromKyArray(bad); }), expected);
        if (!c.isList) {
            EXPECT_EQ(refusalOf([&] { (void)marshaler.toValueVector(bad); }), expected);
        }
    }
}

// The record's setter reads an object of the class through the marshaler, as a constructor's
// initialiser does: what the marshaler refuses, the setter refuses with the same message
// before anything changes, and an object over one whole int32 cell is stored.
TEST_F(EventScopeMarshaler, TheRecordsSetterRefusesWhatTheMarshalerRefusesAndStoresWhatItReads)
{
    namespace observe = qf::zero::observe;
    const Refusal expected = packageRefusal();
    const ky::ArrayPtr data = make("CvtpEventData");
    const auto set = [&](const kyArray_tag* value) { kobj::script::setProperty(data.get(), "scope", value); };
    const auto stored = [&] { return storageOf(kobj::script::getProperty(data.get(), "scope").get()); };
    const ky::ArrayPtr global = eventScopeOver(int32Cells({cvtp::mm::core::Global}));
    set(global.get());
    ASSERT_EQ(stored(), std::vector<double>{cvtp::mm::core::Global});

    struct Bad {
        std::string name;
        ky::ArrayPtr object;
    };
    std::vector<Bad> bad;
    for (const HostileStorage& c : hostileStorage()) {
        bad.push_back({c.name, eventScopeOver(c.storage())});
    }
    for (const OddObject& c : oddShapedObjects()) {
        bad.push_back({c.name, c.object()});
    }
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.name);
        observe::ScopedRecorder recorder;
        EXPECT_EQ(refusalOf([&] { set(c.object.get()); }), expected);
        EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 0u);
        EXPECT_EQ(recorder->count(observe::EventKind::NotifyModifying), 0u);
        EXPECT_EQ(stored(), std::vector<double>{cvtp::mm::core::Global});
    }

    for (std::int32_t enumerator : {0, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(enumerator);
        const ky::ArrayPtr good = eventScopeOver(int32Cells({static_cast<double>(enumerator)}));
        set(good.get());
        EXPECT_EQ(stored(), std::vector<double>{static_cast<double>(enumerator)});
    }
}

TEST_F(EventScopeMarshaler, ValueListsKeepEveryValueBothWays)
{
    qf::zero::tvi::ValueMarshaler& marshaler = eventScopeMarshaler();
    const std::vector<qf::zero::Value> values = {scope(cvtp::mm::core::Global), scope(cvtp::mm::core::Scoped), scope(-7)};
    const ky::ArrayPtr objects(marshaler.fromValueVector(values));
    ASSERT_TRUE(kyIsClass(objects.get(), kEventScope));
    EXPECT_EQ(kyGetNumberOfElements(objects.get()), 3u);
    ASSERT_NE(omGetUnderlyingArray(objects.get()), nullptr);
    EXPECT_EQ(omGetUnderlyingArray(objects.get())->classId, ky::INT32_CLASS);
    EXPECT_EQ(storageOf(objects.get()), (std::vector<double>{1, 0, -7}));

    const std::vector<qf::zero::Value> back = marshaler.toValueVector(objects.get());
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].getKind(), qf::zero::VALUE_SINGLE);
        EXPECT_EQ(back[i].getType(), eventScopeType());
        EXPECT_EQ(payloadOf(back[i]), payloadOf(values[i]));
    }

    const ListedCollection collection(values, 1);
    EXPECT_EQ(storageOf(ky::ArrayPtr(marshaler.fromCollection(collection)).get()), (std::vector<double>{1, 0, -7}));

    const ky::ArrayPtr none(marshaler.fromValueVector({}));
    EXPECT_TRUE(kyIsClass(none.get(), kEventScope));
    EXPECT_TRUE(kyIsEmpty(none.get()));
    EXPECT_TRUE(marshaler.toValueVector(none.get()).empty());
}

TEST_F(EventScopeMarshaler, ValueListsOfOtherValuesOrHostArraysOfOtherClassesAreRefused)
{
    qf::zero::tvi::ValueMarshaler& marshaler = eventScopeMarshaler();
    const qf::zero::Value queueType = enumValue<ZodovIroInfoRepo::QueueType>(1);
    const qf::zero::Value none = qf::zero::values::makeEmptyOptionalValue(eventScopeType());
    for (const qf::zero::Value* bad : {&queueType, &none}) {
        EXPECT_EQ(refusalOf([&] { ky::ArrayPtr(marshaler.fromValueVector({scope(1), *bad})); }).id,
                  "qf0:messages:CannotCastIncompatibleTypes");
    }

    const Refusal expected = packageRefusal();
    const ky::ArrayPtr number = int32Scalar(1);
    const ky::ArrayPtr other = objectOver(full("QueueType"), {1});
    for (kyArray_tag* bad : {number.get(), other.get(), static_cast<kyArray_tag*>(nullptr)}) {
        EXPECT_EQ(refusalOf([&] { (void)marshaler.toValueVector(bad); }), expected);
    }
}

} // namespace
