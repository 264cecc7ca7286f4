#pragma once
// The marshaler of one enumeration: a value crosses to the host as an object of the
// enumeration's class over a 1xN int32 array, and comes back from such objects, from empty
// arrays and, through the class's conversion from "any", from text.
#include "bindings/enumerations/enum_storage.hpp"
#include "bindings/marshalers/policy_based_value_marshaler.hpp"
#include "kobj/class_system.hpp"
#include "qf0/collections/abstract_primitive_collection.hpp"

#include <algorithm>

namespace qf::zero::tvi {

template <class E>
class PolicyBasedEnumValueMarshaler : public PolicyBasedValueMarshaler<E> {
    using Base = PolicyBasedValueMarshaler<E>;

public:
    using Base::Base;

    kyArray_tag* convertToKyArray(const Value& value) override
    {
        if (value.getKind() == VALUE_OPTIONAL) {
            value.checkCompatible<boost::optional<E>>();
            return ::tvi::createEmptyHostValue(kobj::internal::makeInterned(Base::cachedHostTypeName()));
        }
        value.checkCompatible<E>();
        const std::int32_t enumerator = values::readLow32(value);
        const kobj::COSClass* cls = kobj::COSClass::getClass(Base::builtInName(), nullptr);
        ky::ArrayPtr storage(kyCreateNumericMatrix(1, 1, ky::INT32_CLASS, 0));
        storage->cells[0] = enumerator;
        return omCreateBuiltinBasedArrayFromUnderlyingArray(cls->getInternedName(), storage.get());
    }

    kyArray_tag* fromCollection(const AbstractPrimitiveCollection& collection) override
    {
        const std::vector<Value> items = collection.getAllValues();
        std::vector<std::int32_t> enumerators;
        if (collection.getKind() == 0 || collection.getKind() == 1) {
            for (const Value& item : items) {
                enumerators.push_back(values::readLow32(item));
            }
            if (collection.getKind() == 0) {
                std::sort(enumerators.begin(), enumerators.end());
            }
        } else {
            enumerators.assign(items.size(), 0);
        }
        return objectOver(enumerators);
    }

    kyArray_tag* fromValueVector(const std::vector<Value>& items) override
    {
        std::vector<std::int32_t> enumerators;
        enumerators.reserve(items.size());
        for (const Value& item : items) {
            item.checkCompatible<E>();
            enumerators.push_back(values::readLow32(item));
        }
        return objectOver(enumerators);
    }

    Value convertFromKyArray(kyArray_tag* const& array) override
    {
        if (array == nullptr) {
            ::tvi::refuseHostValue(this->getHostClassName());
        }
        if (isText(array)) {
            if (kobj::COSTypeConverter* conversion = textConversion()) {
                const ky::ArrayPtr converted = matrix::from_tarvo(conversion->convert(array));
                if (omGetNumberOfElementsInUnderlyingArray(converted.get()) > 1) {
                    ::tvi::refuseHostValue(this->getHostClassName());
                }
                return decode(converted.get());
            }
        }
        if (omGetNumberOfElementsInUnderlyingArray(array) > 1) {
            ::tvi::refuseHostValue(this->getHostClassName());
        }
        return decode(array);
    }

    bool isCorrectType(kyArray_tag* array) const override
    {
        return array != nullptr && (ValueMarshaler::isCorrectType(array) || isText(array));
    }

    std::vector<Value> toValueVector(kyArray_tag* array) override
    {
        if (!this->isCorrectType(array)) {
            ::tvi::refuseHostValue(this->getHostClassName());
        }
        // Text becomes objects of the class through its conversion first.
        ky::ArrayPtr converted;
        const kyArray_tag* objects = array;
        if (isText(array)) {
            kobj::COSTypeConverter* conversion = textConversion();
            if (conversion == nullptr) {
                ::tvi::refuseHostValue(this->getHostClassName());
            }
            converted = matrix::from_tarvo(conversion->convert(array));
            objects = converted.get();
        }
        const std::uint64_t count = omGetNumberOfElementsInUnderlyingArray(objects);
        const kyArray_tag* storage = omGetUnderlyingArray(objects);
        std::vector<Value> result;
        result.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::int32_t enumerator = ::tvi::enumeration::storedEnumerator(storage, i, this->getHostClassName());
            Value item = values::makeEnumeratorValue(this->getType(), enumerator);
            item.checkCompatible<E>();
            result.push_back(std::move(item));
        }
        return result;
    }

private:
    static bool isText(const kyArray_tag* array)
    {
        return array->classId == ky::CHAR_CLASS || array->classId == ky::CELL_CLASS || kyIsA(array, "string");
    }

    kobj::COSTypeConverter* textConversion() const
    {
        return kobj::COSTypeRepository::getConversion(kobj::internal::makeInterned("any"), this->hostName());
    }

    Value decode(const kyArray_tag* array) const
    {
        if (kyIsEmpty(array)) {
            return values::makeEmptyOptionalValue(this->getType());
        }
        std::int32_t enumerator = 0;
        if (kyGetNumberOfElements(array) != 0 && omIsKOBJ(array) &&
            kyIsClass(array, ::tvi::builtInHostClassName<E>().c_str())) {
            enumerator = ::tvi::enumeration::storedEnumerator(omGetUnderlyingArray(array), 0, this->getHostClassName());
        }
        Value value = values::makeEnumeratorValue(this->getType(), enumerator);
        value.checkCompatible<E>();
        return value;
    }

    kyArray_tag* objectOver(const std::vector<std::int32_t>& enumerators) const
    {
        if (enumerators.empty()) {
            return omCreateKOBJEmpty(this->hostName());
        }
        ky::ArrayPtr storage(kyCreateNumericMatrix(1, enumerators.size(), ky::INT32_CLASS, 0));
        std::copy(enumerators.begin(), enumerators.end(), storage->cells.begin());
        return omCreateBuiltinBasedArrayFromUnderlyingArray(this->hostName(), storage.get());
    }
};

} // namespace qf::zero::tvi
