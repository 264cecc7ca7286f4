#include "packages/cvexec_mm_sto/held_values.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/type.hpp"
#include "qf0/value/cell_functions.hpp"

#include <boost/uuid/uuid_hash.hpp>

#include <functional>

namespace cvexec::mm::sto::held {
namespace {

using qf::zero::ModelElement;
using qf::zero::Value;

using qf::zero::cells::cloneCell;
using qf::zero::cells::deleteCell;
using qf::zero::cells::sameCell;

unsigned long hashText(void* cell) { return cell ? std::hash<std::u16string>()(*static_cast<const std::u16string*>(cell)) : 0; }

unsigned long hashElement(void* cell)
{
    const ModelElement* held = static_cast<const ModelElement*>(cell);
    return held && held->getImpl() ? boost::hash<boost::uuids::uuid>()(held->getImpl()->getUuid()) : 0;
}

template <class T>
Value single(const qf::zero::meta::Type& type, const T& datum, Value::Hasher hasher)
{
    Value value;
    value.m_type = type;
    value.m_kind = qf::zero::VALUE_SINGLE;
    value.m_cell = new T(datum);
    value.m_deleter = &deleteCell<T>;
    value.m_cloner = &cloneCell<T>;
    value.m_comparator = &sameCell<T>;
    value.m_hasher = hasher;
    return value;
}

std::u16string typeNameOf(const Value& value)
{
    return value.getType() ? value.getType().impl()->getQualifiedName() : std::u16string();
}

[[noreturn]] void refuse(const Value& value) { qf::zero::raiseFrameworkError("CannotCastIncompatibleTypes", {typeNameOf(value)}); }

qf::zero::meta::Type declared(const qf::zero::meta::Property& property)
{
    return property ? property.impl()->getType() : qf::zero::meta::Type();
}

} // namespace

Value text(const qf::zero::meta::Property& property, const std::u16string& datum)
{
    return single(declared(property), datum, &hashText);
}

std::u16string textOf(const Value& value, const qf::zero::meta::Property& property)
{
    if (value.getKind() != qf::zero::VALUE_SINGLE || !value.getType() || !(value.getType() == declared(property))) {
        refuse(value);
    }
    return value.hasCell() ? *static_cast<const std::u16string*>(value.getCell()) : std::u16string();
}

Value element(const qf::zero::meta::Property& property, const ModelElement& datum)
{
    const qf::zero::meta::Type type = datum ? qf::zero::meta::Type(datum.getImpl()->getMetaClass()) : declared(property);
    return single(type, datum, &hashElement);
}

ModelElement elementOf(const Value& value, const qf::zero::meta::Property& property)
{
    const bool shapeFits = value.getKind() == qf::zero::VALUE_SINGLE || value.getKind() == qf::zero::VALUE_OPTIONAL;
    if (!shapeFits || !value.getType() || !value.getType().impl()->isKindOf(declared(property))) {
        refuse(value);
    }
    // Every element handle is one counted pointer, whichever class the value was made for.
    return value.hasCell() ? *static_cast<const ModelElement*>(value.getCell()) : ModelElement();
}

} // namespace cvexec::mm::sto::held
