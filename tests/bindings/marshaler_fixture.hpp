/*
 * Finds the registered marshaler for a C++ type, builds the framework values and int32-backed host
 * objects to feed it, and reads what comes out as raw payloads or plain numbers. A test class
 * derived from the fixture gets a fresh host with the package already initialised, and the free
 * helpers supply inputs and unpack results around each conversion. The collection class lets
 * sequence and set conversions be tried without an owning element.
 */
#pragma once
// The package's marshalers as the framework finds them, and small makers of the values and
// collections they convert.
#include "bindings/host_names.hpp"
#include "framework/values/typed_values.hpp"
#include "host_fixture.hpp"
#include "qf0/collections/abstract_primitive_collection.hpp"

#include <cstring>

namespace host_test {

// Goes from the C++ type to its meta type and asks the registry. A missing registration becomes an
// exception with a message instead of a null dereference in the test. The reference is borrowed,
// so callers must not free it.
template <class T>
qf::zero::tvi::ValueMarshaler& marshalerOf()
{
    qf::zero::tvi::ValueMarshaler* marshaler =
        qf::zero::tvi::MetaMarshalerRegistry::getInstance().getPropertyMarshaler(tvi::metaTypeOf<T>());
    if (marshaler == nullptr) {
        throw std::logic_error("no marshaler registered");
    }
    return *marshaler;
}

template <class E>
qf::zero::Value enumValue(std::int32_t enumerator)
{
    qf::zero::Value value = qf::zero::values::makeEnumeratorValue(tvi::metaTypeOf<E>(), enumerator);
    // Checks the new value against the C++ enumeration before a test uses it, so a mismatch
    // surfaces here and not inside the conversion being tested.
    value.checkCompatible<E>();
    return value;
}

// The 64-bit payload of a single enumeration value.
inline std::uint64_t payloadOf(const qf::zero::Value& value)
{
    std::uint64_t payload = 0;
    // Copied bytewise because the cell is raw storage; reading it through a cast pointer could
    // break aliasing or alignment rules. The cell must hold at least eight bytes.
    std::memcpy(&payload, value.getCell(), sizeof payload);
    return payload;
}

// A detached stand-in for a property's collection: its values and its kind, nothing more.
class ListedCollection : public qf::zero::AbstractPrimitiveCollection {
public:
    // The base gets a null owner and a default property, so code under test must rely on the
    // values and the kind alone.
    ListedCollection(std::vector<qf::zero::Value> values, int kind)
        : AbstractPrimitiveCollection(nullptr, qf::zero::meta::Property()), m_values(std::move(values)), m_kind(kind)
    {
    }
    void clear() override { m_values.clear(); }
    std::uint64_t size() const override { return m_values.size(); }
    std::vector<qf::zero::Value> getAllValues() const override { return m_values; }
    void genericAdd(const qf::zero::Value& value) override { m_values.push_back(value); }
    // Does nothing, so the size stays the same after a removal.
    void genericRemove(const qf::zero::Value&) override {}
    int getKind() const override { return m_kind; }
    qf::zero::meta::Type getCollectionType() const override { return qf::zero::meta::Type(); }
    bool empty() const override { return m_values.empty(); }
    void copyContents(const qf::zero::AbstractOwnedCollection&) override {}

private:
    std::vector<qf::zero::Value> m_values;
    int m_kind;
};

// The int32 storage of an object array, as numbers.
inline std::vector<double> storageOf(const kyArray_tag* array)
{
    // An object without storage reads as an empty list, the same as one whose storage has no
    // cells.
    const kyArray_tag* storage = omGetUnderlyingArray(array);
    return storage ? storage->cells : std::vector<double>{};
}

inline ky::ArrayPtr objectOver(const std::string& className, std::vector<double> values)
{
    ky::ArrayPtr storage(kyCreateNumericMatrix(1, values.size(), ky::INT32_CLASS, 0));
    // The cells are replaced directly, so a number that is not a whole int32, such as 1.5, reaches
    // the marshaler unrounded.
    storage->cells = std::move(values);
    return ky::ArrayPtr(omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned(className), storage.get()));
}

class MarshalerFixture : public HostFixture {
protected:
    void SetUp() override
    {
        // The base must run first: it resets the host, which would undo an earlier load, and takes
        // the baseline counts for the teardown checks.
        HostFixture::SetUp();
        loadPackage();
    }
};

} // namespace host_test
