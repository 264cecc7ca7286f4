#include "bindings/marshalers/value_marshaler_registration.hpp"
#include "bindings/package_types.hpp"
#include "framework/values/value_checks.hpp"
#include "marshaler_fixture.hpp"
#include "packages/cvtp_mm/event_scope.hpp"
#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace host_test;
using ZodovIroInfoRepo::DataClass;
using ZodovIroInfoRepo::QueueType;

namespace {

using EnumMarshaler = MarshalerFixture;

// The registry's types that are neither a framework standard type nor the imported package's
// enumeration, which that package registers: what the package registered.
std::vector<qf::zero::meta::Type> packageRegistered()
{
    std::vector<qf::zero::meta::Type> standard;
    for (const char16_t* name : {u"Boolean", u"Integer", u"UnlimitedNatural", u"UInteger64", u"Real", u"String", u"StdString", u"KyArray",
                                 u"cvtp.mm.core.EventScope"}) {
        standard.push_back(qf::zero::values::registryType(name));
    }
    std::vector<qf::zero::meta::Type> own;
    for (const qf::zero::meta::Type& type : qf::zero::tvi::MetaMarshalerRegistry::getInstance().registeredTypes()) {
        if (std::find(standard.begin(), standard.end(), type) == standard.end()) {
            own.push_back(type);
        }
    }
    return own;
}

std::vector<qf::zero::meta::Type> packageTypes()
{
    std::vector<qf::zero::meta::Type> expected;
    tvi::PackageEnumerations::forEach([&]<class E>() { expected.push_back(tvi::metaTypeOf<E>()); });
    tvi::PackageValueTypes::forEach([&]<class T>() { expected.push_back(tvi::metaTypeOf<T>()); });
    return expected;
}

TEST_F(EnumMarshaler, TenMarshalersAreRegisteredInTheirOrder)
{
    const std::vector<qf::zero::meta::Type> expected = packageTypes();
    ASSERT_EQ(expected.size(), 10u);
    EXPECT_EQ(packageRegistered(), expected);
}

// The framework's standard primitive types are the framework's to marshal: the package
// registers its own ten and no more, and taking them away leaves the standard eight and the
// imported package's own.
TEST_F(EnumMarshaler, ThePackageRegistersOnlyItsOwnTen)
{
    qf::zero::tvi::MetaMarshalerRegistry& registry = qf::zero::tvi::MetaMarshalerRegistry::getInstance();
    const std::size_t before = registry.registeredTypes().size();
    tvi::unregisterValueMarshalers();
    EXPECT_TRUE(packageRegistered().empty());
    EXPECT_EQ(registry.registeredTypes().size(), 9u);
    tvi::registerValueMarshalers();
    EXPECT_EQ(packageRegistered(), packageTypes());
    EXPECT_EQ(registry.registeredTypes().size(), before);
    for (const char16_t* name : {u"Boolean", u"Integer", u"UnlimitedNatural", u"UInteger64", u"Real", u"String", u"StdString", u"KyArray"}) {
        EXPECT_NE(registry.getPropertyMarshaler(qf::zero::values::registryType(name)), nullptr);
    }
}

TEST_F(EnumMarshaler, NamesTheBuiltInHostClassAndItsType)
{
    tvi::PackageEnumerations::forEach([&]<class E>() {
        qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<E>();
        EXPECT_EQ(marshaler.getHostClassName(), full(tvi::shortNameOf<E>()));
        EXPECT_EQ(marshaler.getType(), tvi::metaTypeOf<E>());
    });
    EXPECT_STREQ(marshalerOf<QueueType>().getHostClassName(), "Corvel.ZodovIroerence.internal.compileInfo.QueueType");
}

TEST_F(EnumMarshaler, ValueToHostArray)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<QueueType>();
    const ky::ArrayPtr two(marshaler.convertToKyArray(enumValue<QueueType>(2)));
    EXPECT_TRUE(kyIsClass(two.get(), full("QueueType").c_str()));
    EXPECT_EQ(two->dims, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(omGetUnderlyingArray(two.get())->classId, ky::INT32_CLASS);
    EXPECT_EQ(storageOf(two.get()), std::vector<double>{2});

    qf::zero::Value noPayload;
    noPayload.m_type = tvi::metaTypeOf<QueueType>();
    noPayload.m_kind = qf::zero::VALUE_SINGLE;
    const ky::ArrayPtr zero(marshaler.convertToKyArray(noPayload));
    EXPECT_EQ(storageOf(zero.get()), std::vector<double>{0});

    const ky::ArrayPtr none(marshaler.convertToKyArray(qf::zero::values::makeEmptyOptionalValue(tvi::metaTypeOf<QueueType>())));
    EXPECT_TRUE(kyIsClass(none.get(), full("QueueType").c_str()));
    EXPECT_TRUE(kyIsEmpty(none.get()));
}

TEST_F(EnumMarshaler, ValuesOfAnotherKindOrTypeAreRefused)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<QueueType>();
    const qf::zero::Value sequence =
        qf::zero::values::makeDetachedCollectionValue(tvi::metaTypeOf<QueueType>(), std::vector<QueueType>{QueueType::Q_TYPE_LIFO});
    for (const qf::zero::Value* value : {&sequence}) {
        EXPECT_EQ(frameworkErrorOf([&] { ky::ArrayPtr(marshaler.convertToKyArray(*value)); }),
                  "qf0:messages:CannotCastIncompatibleTypes");
    }
    const qf::zero::Value other = enumValue<DataClass>(1);
    EXPECT_EQ(frameworkErrorOf([&] { ky::ArrayPtr(marshaler.convertToKyArray(other)); }), "qf0:messages:CannotCastIncompatibleTypes");
    EXPECT_EQ(frameworkErrorOf([&] { ky::ArrayPtr(marshaler.fromValueVector({enumValue<QueueType>(1), other})); }),
              "qf0:messages:CannotCastIncompatibleTypes");
}

TEST_F(EnumMarshaler, CollectionsAndValueListsToHostArrays)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<QueueType>();
    const ListedCollection set({enumValue<QueueType>(2), enumValue<QueueType>(0)}, 0);
    const ListedCollection sequence({enumValue<QueueType>(2), enumValue<QueueType>(0), enumValue<QueueType>(2)}, 1);
    const ListedCollection empty({}, 1);
    EXPECT_EQ(storageOf(ky::ArrayPtr(marshaler.fromCollection(set)).get()), (std::vector<double>{0, 2}));
    EXPECT_EQ(storageOf(ky::ArrayPtr(marshaler.fromCollection(sequence)).get()), (std::vector<double>{2, 0, 2}));
    const ky::ArrayPtr none(marshaler.fromCollection(empty));
    EXPECT_TRUE(kyIsEmpty(none.get()));
    EXPECT_TRUE(kyIsClass(none.get(), full("QueueType").c_str()));
    EXPECT_TRUE(kyIsEmpty(ky::ArrayPtr(marshaler.fromValueVector({})).get()));
    EXPECT_EQ(storageOf(ky::ArrayPtr(marshaler.fromValueVector({enumValue<QueueType>(1), enumValue<QueueType>(1)})).get()),
              (std::vector<double>{1, 1}));
}

TEST_F(EnumMarshaler, HostArrayToValue)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<QueueType>();
    const ky::ArrayPtr empty = emptyDouble();
    EXPECT_EQ(marshaler.convertFromKyArray(empty.get()).getKind(), qf::zero::VALUE_OPTIONAL);

    const ky::ArrayPtr three = objectOver(full("QueueType"), {3});
    const qf::zero::Value value = marshaler.convertFromKyArray(three.get());
    EXPECT_EQ(value.getKind(), qf::zero::VALUE_SINGLE);
    EXPECT_EQ(payloadOf(value), 3u);

    const ky::ArrayPtr minusOne = objectOver(full("QueueType"), {-1});
    const qf::zero::Value negative = marshaler.convertFromKyArray(minusOne.get());
    EXPECT_EQ(payloadOf(negative), ~std::uint64_t{0});
    EXPECT_EQ(qf::zero::values::readLow32(negative), -1);

    const ky::ArrayPtr literal = text("Q_TYPE_LIFO");
    EXPECT_EQ(payloadOf(marshaler.convertFromKyArray(literal.get())), 1u);

    // Not an object of the class, one element at most: 0.
    const ky::ArrayPtr number = int32Scalar(2);
    EXPECT_EQ(payloadOf(marshaler.convertFromKyArray(number.get())), 0u);
}

TEST_F(EnumMarshaler, BadHostArraysAreRefused)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<QueueType>();
    const ky::ArrayPtr two = objectOver(full("QueueType"), {1, 2});
    ky::ArrayPtr doubleStorage = objectOver(full("QueueType"), {1});
    doubleStorage->underlying->classId = ky::DOUBLE_CLASS;
    ky::ArrayPtr noStorage = objectOver(full("QueueType"), {1});
    noStorage->underlying.reset();
    const ky::ArrayPtr unknown = text("Q_TYPE_NONE");
    const ky::ArrayPtr texts(kyCreateCellMatrix(1, 2));
    kySetCell(texts.get(), 0, kyCreateString("Q_TYPE_FIFO"));
    kySetCell(texts.get(), 1, kyCreateString("Q_TYPE_LIFO"));
    for (kyArray_tag* bad : {two.get(), doubleStorage.get(), noStorage.get(), texts.get(), static_cast<kyArray_tag*>(nullptr)}) {
        EXPECT_EQ(frameworkErrorOf([&] { marshaler.convertFromKyArray(bad); }), "qf0:messages:CannotCastIncompatibleTypes");
    }
    EXPECT_EQ(hostErrorOf([&] { marshaler.convertFromKyArray(unknown.get()); }), "Tarvo:class:InvalidEnumerationLiteral");
}

TEST_F(EnumMarshaler, StorageCellsThatAreNoInt32AreRefusedNotConverted)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<QueueType>();
    for (double cell : {1e10, -3e9, std::numeric_limits<double>::infinity(), std::nan(""), 0.5}) {
        const ky::ArrayPtr one = objectOver(full("QueueType"), {cell});
        const ky::ArrayPtr last = objectOver(full("QueueType"), {1, 0, cell});
        EXPECT_EQ(frameworkErrorOf([&] { marshaler.convertFromKyArray(one.get()); }), "qf0:messages:CannotCastIncompatibleTypes")
            << cell;
        for (kyArray_tag* bad : {one.get(), last.get()}) {
            EXPECT_EQ(frameworkErrorOf([&] { marshaler.toValueVector(bad); }), "qf0:messages:CannotCastIncompatibleTypes") << cell;
            EXPECT_EQ(frameworkErrorOf([&] { marshaler.toUnmanagedSequenceValue(bad); }), "qf0:messages:CannotCastIncompatibleTypes")
                << cell;
        }
    }
}

TEST_F(EnumMarshaler, TypeTestAcceptsObjectsOfTheClassAndText)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<QueueType>();
    const ky::ArrayPtr object = objectOver(full("QueueType"), {1});
    const ky::ArrayPtr chars = text("Q_TYPE_FIFO");
    const ky::ArrayPtr cells(kyCreateCellMatrix(1, 0));
    const ky::ArrayPtr number = int32Scalar(1);
    const ky::ArrayPtr other = objectOver(full("DataClass"), {1});
    EXPECT_TRUE(marshaler.isCorrectType(object.get()));
    EXPECT_TRUE(marshaler.isCorrectType(chars.get()));
    EXPECT_TRUE(marshaler.isCorrectType(cells.get()));
    EXPECT_FALSE(marshaler.isCorrectType(number.get()));
    EXPECT_FALSE(marshaler.isCorrectType(other.get()));
    EXPECT_FALSE(marshaler.isCorrectType(nullptr));
}

TEST_F(EnumMarshaler, HostArrayToValueListsAndDetachedCollections)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<QueueType>();
    const ky::ArrayPtr items = objectOver(full("QueueType"), {1, 0, 1});
    const std::vector<qf::zero::Value> values = marshaler.toValueVector(items.get());
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(payloadOf(values[0]), 1u);
    EXPECT_EQ(payloadOf(values[1]), 0u);
    EXPECT_EQ(payloadOf(values[2]), 1u);

    const qf::zero::Value sequence = marshaler.toUnmanagedSequenceValue(items.get());
    EXPECT_EQ(sequence.getKind(), qf::zero::VALUE_SEQUENCE);
    EXPECT_FALSE(sequence.isManaged());
    EXPECT_EQ(*static_cast<const std::vector<QueueType>*>(sequence.getCell()),
              (std::vector<QueueType>{QueueType::Q_TYPE_LIFO, QueueType::Q_TYPE_FIFO, QueueType::Q_TYPE_LIFO}));
    const qf::zero::Value set = marshaler.toUnmanagedSetValue(items.get());
    EXPECT_EQ(set.getKind(), qf::zero::VALUE_SET);
    EXPECT_FALSE(set.isManaged());
    EXPECT_EQ(*static_cast<const std::set<QueueType>*>(set.getCell()), (std::set<QueueType>{QueueType::Q_TYPE_FIFO, QueueType::Q_TYPE_LIFO}));

    const ky::ArrayPtr number = int32Scalar(1);
    ky::ArrayPtr shortStorage = objectOver(full("QueueType"), {1, 2});
    shortStorage->underlying->cells.resize(1);
    for (kyArray_tag* bad : {number.get(), shortStorage.get(), static_cast<kyArray_tag*>(nullptr)}) {
        EXPECT_EQ(frameworkErrorOf([&] { marshaler.toValueVector(bad); }), "qf0:messages:CannotCastIncompatibleTypes");
        EXPECT_EQ(frameworkErrorOf([&] { marshaler.toUnmanagedSequenceValue(bad); }), "qf0:messages:CannotCastIncompatibleTypes");
        EXPECT_EQ(frameworkErrorOf([&] { marshaler.toUnmanagedSetValue(bad); }), "qf0:messages:CannotCastIncompatibleTypes");
    }
}

TEST_F(EnumMarshaler, ReleaseDestroysTheArray)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<QueueType>();
    const std::int64_t before = ky::liveArrays();
    kyArray_tag* made = marshaler.convertToKyArray(enumValue<QueueType>(1));
    marshaler.releaseKyArray(nullptr, made);
    EXPECT_EQ(ky::liveArrays(), before);
}

// An enumeration of an imported package crosses through the marshaler that package registers:
// an object of its class over one int32 each way, an empty object as the empty value.
TEST_F(EnumMarshaler, TheImportedPackageRegistersTheMarshalerOfItsEnumeration)
{
    const qf::zero::meta::Type eventScope = MetaPackageCvtp_mm::getInstance()->eventScope;
    qf::zero::tvi::ValueMarshaler* marshaler = qf::zero::tvi::MetaMarshalerRegistry::getInstance().getPropertyMarshaler(eventScope);
    ASSERT_NE(marshaler, nullptr);
    EXPECT_STREQ(marshaler->getHostClassName(), "cvtp.mm.core.EventScope");
    EXPECT_EQ(marshaler->getType(), eventScope);

    const ky::ArrayPtr global(marshaler->convertToKyArray(qf::zero::values::makeEnumeratorValue(eventScope, cvtp::mm::core::Global)));
    EXPECT_TRUE(kyIsClass(global.get(), "cvtp.mm.core.EventScope"));
    EXPECT_EQ(omGetUnderlyingArray(global.get())->cells, (std::vector<double>{1}));
    kyArray_tag* in = global.get();
    const qf::zero::Value back = marshaler->convertFromKyArray(in);
    EXPECT_EQ(back.getKind(), qf::zero::VALUE_SINGLE);
    EXPECT_EQ(back.getType(), eventScope);
    EXPECT_EQ(payloadOf(back), 1u);

    const ky::ArrayPtr empty(omCreateKOBJEmpty(kobj::internal::makeInterned("cvtp.mm.core.EventScope")));
    in = empty.get();
    EXPECT_EQ(marshaler->convertFromKyArray(in).getKind(), qf::zero::VALUE_OPTIONAL);
    const ky::ArrayPtr own = objectOver(full("QueueType"), {1});
    in = own.get();
    EXPECT_EQ(frameworkErrorOf([&] { (void)marshaler->convertFromKyArray(in); }), "qf0:messages:CannotCastIncompatibleTypes");
}

} // namespace
