// The datatype serializers of RateInfo and ServicePortKey driven by scripts of field writes:
// a field written with a value of its type reads back as written and no other field moves;
// a value of another type or a property that is no field of the record is refused and
// changes nothing; records packed into sequence and set values list back as given. The
// value types and their fields are the meta package's own, which installs their handles
// when it starts.
#include "fuzz_check.hpp"
#include "fuzz_text.hpp"

#include "framework/values/rate_info_datatype_serializer.hpp"
#include "framework/values/service_port_key_datatype_serializer.hpp"
#include "framework/values/typed_values.hpp"
#include "framework/values/value_type_meta.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "foundation/except/i_msg_id_exception.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace meta = qf::zero::meta;
namespace values = qf::zero::values;
namespace vtm = ZodovIroInfoRepo::value_type_meta;
using qf::zero::Value;
using ZodovIroInfoRepo::RateInfo;
using ZodovIroInfoRepo::ServicePortKey;

using Datum = std::variant<double, std::u16string, bool, int>;

// Equal as stored: a NaN equals a NaN of the same bits, -0.0 differs from 0.0.
bool sameDatum(const Datum& a, const Datum& b)
{
    if (a.index() != b.index()) {
        return false;
    }
    if (const double* x = std::get_if<double>(&a)) {
        return std::memcmp(x, &std::get<double>(b), sizeof(double)) == 0;
    }
    return a == b;
}

Datum anyDatum(FuzzedDataProvider& input, std::size_t kind)
{
    switch (kind) {
    case 0: {
        static constexpr std::array<double, 6> specials = {0.0, -0.0, 1e308, -1.0, 5e-324, 0.1};
        const std::uint8_t pick = input.ConsumeIntegral<std::uint8_t>();
        if (pick < specials.size()) {
            return specials[pick];
        }
        // Any bit pattern, NaNs and infinities included.
        const std::uint64_t bits = input.ConsumeIntegral<std::uint64_t>();
        double real;
        std::memcpy(&real, &bits, sizeof real);
        return real;
    }
    case 1:
        return fuzz_text::utf16(input, input.ConsumeBool() ? 8 : 300);
    case 2:
        return input.ConsumeBool();
    default:
        return input.ConsumeIntegral<int>();
    }
}

Value valueOf(const Datum& datum)
{
    return std::visit(
        [](const auto& d) {
            using T = std::decay_t<decltype(d)>;
            return Value::createPrimitiveValue<T>(values::standardTypeOf<T>(), d, true);
        },
        datum);
}

Datum read(const Value& value, std::size_t kind)
{
    switch (kind) {
    case 0:
        return value.getValue<double>();
    case 1:
        return value.getValue<std::u16string>();
    case 2:
        return value.getValue<bool>();
    default:
        return value.getValue<int>();
    }
}

// One value type: its serializer, its field handles, each field's datum kind (the index in
// Datum), and the record's fields as data.
template <class Record>
struct ValueType {
    const meta::DatatypeSerializer& serializer;
    std::function<const meta::DataType&()> type;
    std::function<const meta::Property&(std::size_t)> field;
    std::vector<std::size_t> kinds;
    std::function<std::vector<Datum>(const Record&)> fieldsOf;
};

const ZodovIroInfoRepo::RateInfoDatatypeSerializer rateInfoSerializer;
const ZodovIroInfoRepo::ServicePortKeyDatatypeSerializer servicePortKeySerializer;

const ValueType<RateInfo> rateInfo{rateInfoSerializer, &vtm::rateInfoType, &vtm::rateInfoProperty,
                                   {0, 0, 1, 2, 2, 3, 3, 2, 2, 2}, [](const RateInfo& r) {
                                       return std::vector<Datum>{r.period, r.offset, r.nonFcnCallPartitionName,
                                                                 r.clockedByExternalRuntimeEvent, r.taskedExplicitly,
                                                                 r.rateIdx, r.priority, r.compiled, r.needAbsoluteTime,
                                                                 r.isEmpty};
                                   }};
const ValueType<ServicePortKey> servicePortKey{servicePortKeySerializer, &vtm::servicePortKeyType,
                                               &vtm::servicePortKeyProperty, {3, 1, 1, 3}, [](const ServicePortKey& k) {
                                                   return std::vector<Datum>{k.portIdx, k.portType, k.blockPath,
                                                                             k.startElemIdx};
                                               }};

template <class Record>
bool sameFields(const ValueType<Record>& vt, const Record& record, const std::vector<Datum>& expected)
{
    const std::vector<Datum> fields = vt.fieldsOf(record);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!sameDatum(fields[i], expected[i])) {
            return false;
        }
    }
    return true;
}

bool refused(const std::function<void()>& call, const char* id)
{
    try {
        call();
    } catch (const foundation::core::except::IMsgIDException& e) {
        return e.GetBaseMsgIDObj().id() == id;
    }
    return false;
}

template <class Record>
void run(const ValueType<Record>& vt, const meta::Property& foreignField, FuzzedDataProvider& input)
{
    Value current = vt.serializer.createDefaultValue();
    std::vector<Datum> expected = vt.fieldsOf(Record());
    FUZZ_REQUIRE(sameFields(vt, current.getValue<Record>(), expected));
    std::vector<Value> written;
    std::vector<Record> records;

    while (input.remaining_bytes() > 0 && written.size() < 64) {
        const std::size_t count = vt.kinds.size();
        const std::size_t target = input.ConsumeIntegralInRange<std::size_t>(0, count + 1);
        const std::size_t kind = input.ConsumeBool() && target < count ? vt.kinds[target]
                                                                       : input.ConsumeIntegralInRange<std::size_t>(0, 3);
        const Datum datum = anyDatum(input, kind);
        const Value newValue = valueOf(datum);

        if (target >= count) {
            // A property of the other value type, or none at all, names no field.
            const meta::Property stray = target == count ? foreignField : meta::Property();
            FUZZ_REQUIRE(refused([&] { vt.serializer.getPropertyValue(current, stray); }, "NoSuchProperty"));
            FUZZ_REQUIRE(refused([&] { vt.serializer.setPropertyValue(current, stray, newValue); }, "NoSuchProperty"));
        } else if (kind != vt.kinds[target]) {
            FUZZ_REQUIRE(refused([&] { vt.serializer.setPropertyValue(current, vt.field(target), newValue); },
                                 "CannotCastIncompatibleTypes"));
        } else {
            const Value next = vt.serializer.setPropertyValue(current, vt.field(target), newValue);
            FUZZ_REQUIRE(sameFields(vt, current.getValue<Record>(), expected)); // the old value stays
            expected[target] = datum;
            FUZZ_REQUIRE(sameDatum(read(vt.serializer.getPropertyValue(next, vt.field(target)), kind), datum));
            current = next;
        }
        FUZZ_REQUIRE(sameFields(vt, current.getValue<Record>(), expected));
        for (std::size_t f = 0; f < count; ++f) {
            FUZZ_REQUIRE(sameDatum(read(vt.serializer.getPropertyValue(current, vt.field(f)), vt.kinds[f]), expected[f]));
        }
        if (input.ConsumeBool()) {
            written.push_back(current);
            records.push_back(current.getValue<Record>());
        }
    }

    // Packed records list back: a sequence every one in order, a set each distinct one once.
    const Value sequence = vt.serializer.combineAsUnmanagedSequenceValue(vt.type(), written);
    const std::vector<Value> listed = sequence.extract();
    FUZZ_REQUIRE(listed.size() == records.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        FUZZ_REQUIRE(sameFields(vt, listed[i].getValue<Record>(), vt.fieldsOf(records[i])));
    }
    const Value set = vt.serializer.combineAsUnmanagedSetValue(vt.type(), written);
    const std::vector<Value> members = set.extract();
    FUZZ_REQUIRE(members.size() <= records.size());
    // The set order is a strict weak order even where a NaN field lets compareWith pass on:
    // members ascend in it, each record is held by exactly one member, one it compares equal
    // to, and of records equivalent in it the first given is the one kept, bit for bit.
    const auto equivalent = [](const Record& a, const Record& b) { return !(a < b) && !(b < a); };
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Record member = members[i].getValue<Record>();
        for (std::size_t j = i + 1; j < members.size(); ++j) {
            FUZZ_REQUIRE(member < members[j].getValue<Record>());
        }
        const Record* first = nullptr;
        for (const Record& record : records) {
            if (first == nullptr && equivalent(record, member)) {
                first = &record;
            }
        }
        FUZZ_REQUIRE(first != nullptr && sameFields(vt, member, vt.fieldsOf(*first)));
    }
    for (const Record& record : records) {
        std::size_t holders = 0;
        for (const Value& member : members) {
            if (equivalent(member.getValue<Record>(), record)) {
                ++holders;
                FUZZ_REQUIRE(member.getValue<Record>().compareWith(record) == 0);
            }
        }
        FUZZ_REQUIRE(holders == 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MetaPackageCv_zodoviro_info::getInstance();
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        run(rateInfo, vtm::servicePortKeyProperty(0), input);
    } else {
        run(servicePortKey, vtm::rateInfoProperty(0), input);
    }
    return 0;
}
