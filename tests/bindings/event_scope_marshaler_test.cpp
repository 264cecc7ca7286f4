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
#include <optional>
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

// Objects of the class whose storage does not hold a cell per element: no value at all.
struct OddObject {
    const char* name;
    std::function<ky::ArrayPtr()> object;
};

std::vector<OddObject> oddShapedObjects()
{
    return {
        {"storage shorter than the object",
         [] {
             ky::ArrayPtr object = eventScopeOver(int32Cells({1, 0}));
             object->underlying->cells.resize(1);
             return object;
         }},
        {"no storage",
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

// One value is read from an object of several elements as its first cell; an object whose
// storage does not hold a cell per element is no value, single or listed.
TEST_F(EventScopeMarshaler, AnObjectOfSeveralCellsIsReadAsItsFirstAndOneWithoutACellPerElementIsRefused)
{
    qf::zero::tvi::ValueMarshaler& marshaler = eventScopeMarshaler();
    const ky::ArrayPtr several = eventScopeOver(int32Cells({-7, cvtp::mm::core::Global, 0}));
    kyArray_tag* in = several.get();
    const qf::zero::Value first = marshaler.convertFromKyArray(in);
    EXPECT_EQ(first.getKind(), qf::zero::VALUE_SINGLE);
    EXPECT_EQ(enumeratorOf(first), -7);

    const Refusal expected = packageRefusal();
    for (const OddObject& c : oddShapedObjects()) {
        SCOPED_TRACE(c.name);
        const ky::ArrayPtr object = c.object();
        kyArray_tag* bad = object.get();
        EXPECT_EQ(refusalOf([&] { (void)marshaler.convertFromKyArray(bad); }), expected);
        EXPECT_EQ(refusalOf([&] { (void)marshaler.toValueVector(bad); }), expected);
    }
}

// What the record's setter makes of what script code hands it: an object of the class it reads
// through the marshaler, as a constructor's initialiser does, so that both store the same
// enumerator or end with the same refusal; anything else it refuses itself, and an empty value
// clears the setting to the literal 0. A refusal comes before anything changes.
TEST_F(EventScopeMarshaler, TheRecordsSetterRefusesWhatTheMarshalerRefusesAndStoresWhatItReads)
{
    namespace observe = qf::zero::observe;
    struct Case {
        std::string name;
        ky::ArrayPtr value;
        std::optional<std::int32_t> stored; // none: refused
        Refusal refusal;
        bool readByTheMarshaler; // so that an initialiser gives the same
    };
    const Refusal marshalerRefusal = packageRefusal();
    const Refusal setterRefusal{"Tarvo:class:InvalidPropertyValue", u""};
    const auto cells = [](std::vector<double> values) { return eventScopeOver(int32Cells(std::move(values))); };
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();

    std::vector<Case> cases;
    for (std::int32_t enumerator : {0, -1, min, max}) {
        cases.push_back({"one int32 cell " + std::to_string(enumerator), cells({static_cast<double>(enumerator)}), enumerator, {}, true});
    }
    cases.push_back({"two int32 cells", cells({-7, cvtp::mm::core::Global}), -7, {}, true});
    cases.push_back({"three int32 cells", cells({cvtp::mm::core::Scoped, cvtp::mm::core::Global, 5}), cvtp::mm::core::Scoped, {}, true});
    cases.push_back({"int32 cells from max to min", cells({max, min}), max, {}, true});
    for (const HostileStorage& c : hostileStorage()) {
        cases.push_back({c.name, eventScopeOver(c.storage()), std::nullopt, marshalerRefusal, true});
    }
    cases.push_back(
        {"two double cells", eventScopeOver(kyCreateNumericMatrix(1, 2, ky::DOUBLE_CLASS, 0)), std::nullopt, marshalerRefusal, true});
    for (const OddObject& c : oddShapedObjects()) {
        cases.push_back({c.name, c.object(), std::nullopt, marshalerRefusal, true});
    }
    cases.push_back({"int32 number", int32Scalar(2), std::nullopt, setterRefusal, false});
    cases.push_back({"int32 numbers", ky::ArrayPtr(int32Cells({2, 3})), std::nullopt, setterRefusal, false});
    cases.push_back({"double number", doubleScalar(0), std::nullopt, setterRefusal, false});
    cases.push_back({"text", text("Global"), std::nullopt, setterRefusal, false});
    cases.push_back({"this package's enumeration", objectOver(full("QueueType"), {0}), std::nullopt, setterRefusal, false});
    cases.push_back({"this package's enumerations", objectOver(full("QueueType"), {2, 0}), std::nullopt, setterRefusal, false});
    cases.push_back({"empty object of the class", ky::ArrayPtr(omCreateKOBJEmpty(kobj::internal::makeInterned(kEventScope))), 0, {}, false});
    cases.push_back({"empty double", emptyDouble(), 0, {}, false});

    const ky::ArrayPtr data = make("CvtpEventData");
    const auto stored = [](const ky::ArrayPtr& record) { return storageOf(kobj::script::getProperty(record.get(), "scope").get()); };
    const ky::ArrayPtr global = cells({cvtp::mm::core::Global});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kobj::script::setProperty(data.get(), "scope", global.get());
        ASSERT_EQ(stored(data), std::vector<double>{cvtp::mm::core::Global});
        const std::vector<double> expected{static_cast<double>(c.stored.value_or(cvtp::mm::core::Global))};
        {
            observe::ScopedRecorder recorder;
            EXPECT_EQ(refusalOf([&] { kobj::script::setProperty(data.get(), "scope", c.value.get()); }), c.refusal);
            if (!c.stored) {
                EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 0u);
                EXPECT_EQ(recorder->count(observe::EventKind::NotifyModifying), 0u);
            }
        }
        EXPECT_EQ(stored(data), expected);
        if (!c.readByTheMarshaler) {
            continue;
        }
        const std::size_t before = elementsInModel();
        const ky::ArrayPtr init = initialiser("scope", new kyArray_tag(*c.value));
        ky::ArrayPtr made;
        EXPECT_EQ(refusalOf([&] { made = make("CvtpEventData", {init.get()}); }), c.refusal);
        if (c.stored) {
            ASSERT_TRUE(made);
            EXPECT_EQ(stored(made), expected);
        } else {
            EXPECT_EQ(elementsInModel(), before);
        }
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
