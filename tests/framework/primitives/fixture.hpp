#pragma once
// What the tests of the collections of plain values need: an owner element, the package's
// enumerations and value types known to the meta registry under their qualified names (all
// but cvSolverType, which stays unknown), and properties to bind collections to.
#include "../collections/bracket_counts.hpp"

#include "framework/primitives/item_value.hpp"
#include "framework/primitives/primitive_sequence.hpp"
#include "framework/primitives/primitive_set.hpp"

#include "qf0/meta/data_type.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/observe/recorder.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace primitives_fixture {

using namespace qf::zero;
namespace repo = ZodovIroInfoRepo;

struct Meta {
    Model model = Model::create();
    meta::Package package{new meta::Package::Impl(model, boost::uuids::nil_uuid(), u"ZodovIroInfoRepo", nullptr)};
    meta::Enum dataClass = enumeration(u"DataClass");
    meta::Enum denormalBehavior = enumeration(u"DenormalBehavior");
    meta::Enum messagePortType = enumeration(u"MessagePortType");
    meta::Enum modelWideEventType = enumeration(u"ModelWideEventType");
    meta::Enum queuePriorityOrder = enumeration(u"QueuePriorityOrder");
    meta::Enum queueType = enumeration(u"QueueType");
    meta::Enum solverMode = enumeration(u"SolverMode");
    meta::Enum solverType = enumeration(u"cvSolverType"); // never registered
    meta::DataType rateInfo = dataType(u"RateInfo");
    meta::DataType servicePortKey = dataType(u"ServicePortKey");

    Meta()
    {
        for (const meta::Type& type : {meta::Type(dataClass), meta::Type(denormalBehavior), meta::Type(messagePortType),
                                       meta::Type(modelWideEventType), meta::Type(queuePriorityOrder), meta::Type(queueType),
                                       meta::Type(solverMode), meta::Type(rateInfo), meta::Type(servicePortKey)}) {
            meta::MetaRegistry::getInstance()->registerType(type, nullptr);
        }
    }
    static Meta& get()
    {
        static Meta* const meta = new Meta(); // the registry keeps its types for the process
        return *meta;
    }

    meta::Enum enumeration(const char16_t* name)
    {
        return meta::Enum(new meta::Enum::Impl(model, boost::uuids::nil_uuid(), name, package.getImpl()));
    }
    meta::DataType dataType(const char16_t* name)
    {
        return meta::DataType(new meta::DataType::Impl(model, boost::uuids::nil_uuid(), name, package.getImpl()));
    }

    // A many-valued attribute of the owner class, at `index`, of `type`.
    meta::Property attribute(const meta::Type& type, std::uint64_t index, bool ordered = true, bool unique = false)
    {
        meta::Property p(new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"items", nullptr));
        p.impl()->setType(type);
        p.impl()->setIndex(index);
        p.impl()->setUpper(meta::Property::Impl::UNLIMITED);
        p.impl()->setIsOrdered(ordered);
        p.impl()->setIsUnique(unique);
        return p;
    }
};

inline meta::Type primitive(const char16_t* name) { return meta::MetaRegistry::getInstance()->getPrimitiveType(name); }

// An element whose implementation object owns nothing: the owner the collections notify.
inline ModelElement makeOwner(const Model& model)
{
    Transaction t = model.getImpl()->beginTransaction(false);
    ModelElement owner(new ModelElement::Impl(model, boost::uuids::nil_uuid()));
    t.commit();
    return owner;
}

template <class E>
PrimitiveSequence<E> sequenceOf(const meta::Property& property = meta::Property(), ModelElement::Impl* owner = nullptr)
{
    return PrimitiveSequence<E>(ModelElement::CollectionPrivateTag{}, owner, property.impl());
}

template <class E, class Items>
std::vector<E> itemsOf(const Items& collection)
{
    return std::vector<E>(collection.getItems().begin(), collection.getItems().end());
}

// A Value of `type` holding `item`, made as the collections make theirs.
template <class E>
Value valueOf(const E& item, const meta::Type& type = internal::ItemTraits<E>::metaType())
{
    return internal::makeItemValue<E>(type, item);
}

// A single Value of `type` with no data.
inline Value emptyValueOf(const meta::Type& type)
{
    Value value;
    value.m_type = type;
    value.m_kind = VALUE_SINGLE;
    return value;
}

// The change brackets of one collection.
using Brackets = collections_fixture::BracketCounts;

inline constexpr Brackets kNoBracket = collections_fixture::kNoChange;
inline constexpr Brackets kOneCommitted = collections_fixture::kOneChange;

} // namespace primitives_fixture
