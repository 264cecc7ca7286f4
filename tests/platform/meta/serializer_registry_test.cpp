#include "scratch.hpp"

#include "qf0/registry/property_serializer_registry.hpp"
#include "qf0/value/value.hpp"

#include <memory>

namespace qf::zero::meta::test {
namespace {

// A record of two int fields, held in values as a heap Pair; field values hold an int.
struct Pair {
    int first = -1;
    int second = -1;
};

template <class T>
Value valueOf(const Type& type, const T& datum)
{
    Value v;
    v.m_type = type;
    v.m_kind = VALUE_SINGLE;
    v.m_cell = new T(datum);
    v.m_deleter = [](void* cell) { delete static_cast<T*>(cell); };
    v.m_cloner = [](void* cell) -> void* { return new T(*static_cast<T*>(cell)); };
    return v;
}

class PairSerializer : public DatatypeSerializer {
public:
    PairSerializer(DataType type, Property first, Property second, bool* destroyed = nullptr)
        : m_type(std::move(type)), m_first(std::move(first)), m_second(std::move(second)), m_destroyed(destroyed)
    {
    }
    ~PairSerializer() override
    {
        if (m_destroyed) {
            *m_destroyed = true;
        }
    }

    Value getPropertyValue(const Value& value, const Property& property) const override
    {
        const Pair& p = *static_cast<const Pair*>(value.getCell());
        return valueOf(MetaRegistry::getInstance()->getPrimitiveType(u"Integer"), property == m_first ? p.first : p.second);
    }
    Value setPropertyValue(const Value& value, const Property& property, const Value& newValue) const override
    {
        Pair p = *static_cast<const Pair*>(value.getCell());
        const int datum = *static_cast<const int*>(newValue.getCell());
        if (property == m_first) {
            p.first = datum;
        } else if (property == m_second) {
            p.second = datum;
        } else {
            raiseFrameworkError("NoSuchProperty", {property.impl()->getName(), m_type.impl()->getQualifiedName()});
        }
        return valueOf(m_type, p);
    }
    Value createEmptyOptionalValue() const override { return Value(); }
    Value createDefaultValue() const override { return valueOf(m_type, Pair{0, 0}); }
    Value combineAsUnmanagedSequenceValue(const Type&, const std::vector<Value>&) const override { return Value(); }
    Value combineAsUnmanagedSetValue(const Type&, const std::vector<Value>&) const override { return Value(); }

private:
    DataType m_type;
    Property m_first;
    Property m_second;
    bool* m_destroyed;
};

class TextSerializer : public PropertySerializer {
public:
    explicit TextSerializer(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~TextSerializer() override
    {
        if (m_destroyed) {
            *m_destroyed = true;
        }
    }
    std::u16string serializeValue(const Value&) const override { return u"text"; }
    Value parseValue(const std::u16string&, const Type&) const override { return Value(); }
    Value parseOptionalValue(const std::u16string&, const Type&) const override { return Value(); }
    Value createEmptyOptionalValue(const Type&) const override { return Value(); }
    Value createDefaultValue(const Type&) const override { return Value(); }
    Value combineAsUnmanagedSequenceValue(const Type&, const std::vector<Value>&) const override { return Value(); }
    Value combineAsUnmanagedSetValue(const Type&, const std::vector<Value>&) const override { return Value(); }

private:
    bool* m_destroyed;
};

class SerializerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        pair = scratch.meta().createDataType(u"Pair", "", "");
        first = field(u"first");
        second = field(u"second");
    }
    Property field(const std::u16string& name)
    {
        Property p = scratch.meta().createProperty(name, VALUE_SINGLE, false, "");
        p.impl()->setOwningType(pair);
        p.impl()->setType(scratch.registry().getPrimitiveType(u"Integer"));
        return p;
    }

    PropertySerializerRegistry& serializers = *PropertySerializerRegistry::getInstance();
    RegistryScratch scratch;
    DataType pair;
    Property first;
    Property second;
};

TEST_F(SerializerFixture, DatatypeSerializerIsTakenOnceAndFoundByItsType)
{
    auto owned = std::make_unique<PairSerializer>(pair, first, second);
    const DatatypeSerializer* registered = owned.get();
    EXPECT_TRUE(serializers.registerDatatypeSerializer(pair, std::move(owned)));
    EXPECT_EQ(serializers.getDatatypeSerializer(pair), registered);
    EXPECT_EQ(serializers.getDatatypeSerializer(Type(pair.impl())), registered);

    bool secondDestroyed = false;
    EXPECT_FALSE(serializers.registerDatatypeSerializer(pair, std::make_unique<PairSerializer>(pair, first, second, &secondDestroyed)));
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(serializers.getDatatypeSerializer(pair), registered);

    EXPECT_FALSE(serializers.registerDatatypeSerializer(DataType(), std::make_unique<PairSerializer>(pair, first, second)));
    EXPECT_FALSE(serializers.registerDatatypeSerializer(pair, nullptr));
    EXPECT_EQ(serializers.getDatatypeSerializer(scratch.registry().getPrimitiveType(u"Integer")), nullptr);
}

TEST_F(SerializerFixture, PropertySerializersAreKeptPerKeyInRegistrationOrder)
{
    const Enum e = scratch.meta().createEnum(u"E", "");
    PropertySerializer* byKey[3];
    const std::string keys[] = {"", "ID", "PublicID"};
    for (int i = 0; i < 3; ++i) {
        auto owned = std::make_unique<TextSerializer>();
        byKey[i] = owned.get();
        EXPECT_TRUE(serializers.registerPropertySerializer(e, std::move(owned), keys[i]));
    }
    EXPECT_EQ(serializers.getPropertySerializerKeys(e), (std::vector<std::string>{"", "ID", "PublicID"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(serializers.getPropertySerializer(e, keys[i]), byKey[i]);
    }
    EXPECT_EQ(serializers.getPropertySerializer(e), byKey[0]);
    EXPECT_EQ(serializers.getPropertySerializer(e, "id"), nullptr);
    EXPECT_EQ(serializers.getPropertySerializer(pair, ""), nullptr);

    bool refusedDestroyed = false;
    EXPECT_FALSE(serializers.registerPropertySerializer(e, std::make_unique<TextSerializer>(&refusedDestroyed), "ID"));
    EXPECT_TRUE(refusedDestroyed);
    EXPECT_EQ(serializers.getPropertySerializer(e, "ID"), byKey[1]);
}

TEST(SerializerRegistry, RegistrationsAreUndoneWithTheBuildTransaction)
{
    PropertySerializerRegistry& serializers = *PropertySerializerRegistry::getInstance();
    bool datatypeDestroyed = false;
    bool propertyDestroyed = false;
    DataType kept;
    {
        RegistryScratch scratch;
        kept = scratch.meta().createDataType(u"Gone", "", "");
        ASSERT_TRUE(serializers.registerDatatypeSerializer(kept, std::make_unique<PairSerializer>(kept, Property(), Property(), &datatypeDestroyed)));
        ASSERT_TRUE(serializers.registerPropertySerializer(kept, std::make_unique<TextSerializer>(&propertyDestroyed), ""));
    }
    EXPECT_TRUE(datatypeDestroyed);
    EXPECT_TRUE(propertyDestroyed);
    EXPECT_EQ(serializers.getDatatypeSerializer(kept), nullptr);
    EXPECT_EQ(serializers.getPropertySerializer(kept, ""), nullptr);
    EXPECT_TRUE(serializers.getPropertySerializerKeys(kept).empty());
}

TEST_F(SerializerFixture, ReflectiveRecordBecomesPlainThroughTheRegisteredSerializer)
{
    const Type integer = scratch.registry().getPrimitiveType(u"Integer");
    ReflectiveDataType record(pair);
    record.fields().emplace(second, valueOf(integer, 7));
    EXPECT_FALSE(record.toNonReflectiveDataTypeValue()) << "no serializer yet";

    serializers.registerDatatypeSerializer(pair, std::make_unique<PairSerializer>(pair, first, second));
    boost::optional<Value> plain = record.toNonReflectiveDataTypeValue();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getType(), pair);
    const Pair& p = *static_cast<const Pair*>(plain->getCell());
    EXPECT_EQ(p.first, 0); // the default record's
    EXPECT_EQ(p.second, 7);

    // A field the type does not declare reaches the serializer, which refuses it.
    const Property stranger = scratch.meta().createProperty(u"stranger", VALUE_SINGLE, false, "");
    record.fields().emplace(stranger, valueOf(integer, 1));
    EXPECT_EQ(frameworkErrorOf([&] { record.toNonReflectiveDataTypeValue(); }), "NoSuchProperty");
}

} // namespace
} // namespace qf::zero::meta::test
