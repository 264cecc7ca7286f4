#pragma once
// Two small element classes written the way the generator writes every class's query members:
// `Port` at the root level and `Inport` on top of it, with a meta package of their own that
// holds their handles. `Inport`'s `note` has no handle in the package, as a package may leave
// a property without one. A test meta package start-up passes the fault hook
// "queryFixtureMetaPackage", so a test can fail the first call of an accessor.
//
// Every static constrainable lives until the process ends, so each accessor below is used by
// one test only; the count of a handle before and after a test then shows what that test did.
#include "framework/query/constrainable_kinds.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/registry/abstract_meta_package.hpp"

#include <string>

namespace query_fixture {

namespace meta = qf::zero::meta;
namespace query = qf::zero::query;

class FixtureMeta : public meta::AbstractMetaPackage {
public:
    static FixtureMeta* getInstance();

    meta::Package root;
    meta::Class port;
    meta::Property portName;  // String
    meta::Property count;     // Integer, optional
    meta::Property peer;      // Port, single containment
    meta::Class inport;
    meta::Property isError;   // Boolean
    meta::Property note;      // left without a handle
    meta::Property children;  // Port, ordered containment

private:
    FixtureMeta();
};

class Port : public qf::zero::ModelElement {
public:
    static const meta::Class& metaClass();

    class Constrainables : public qf::zero::ModelElement::Constrainables {
    public:
        Constrainables(query::AbstractQuery& query, const meta::Class& cls, query::SearchClassMatchMode mode);
        Constrainables(const query::QueryAndMatchMode& queryAndMode);

        query::AttributeMember<std::u16string> portName;
        query::AttributeMember<int, true> count;
        query::RelationMember<Port> peer;
    };

    static const query::AttributeAccessor<Port, std::u16string>& portName();
    static const query::AttributeAccessor<Port, int, true>& count();
    static const query::RelationAccessor<Port, Port>& peer();
};

class Inport : public Port {
public:
    static const meta::Class& metaClass();

    class Constrainables : public Port::Constrainables {
    public:
        Constrainables(query::AbstractQuery& query, const meta::Class& cls, query::SearchClassMatchMode mode);
        Constrainables(const query::QueryAndMatchMode& queryAndMode);

        query::AttributeMember<bool> isError;
        query::AttributeMember<std::u16string> note;
        query::RelationMember<Port> children;
    };

    static const query::AttributeAccessor<Inport, std::u16string>& portName();
    static const query::AttributeAccessor<Inport, int, true>& count();
    static const query::RelationAccessor<Inport, Port>& peer();
    static const query::AttributeAccessor<Inport, bool>& isError();
    static const query::AttributeAccessor<Inport, std::u16string>& note();
    static const query::RelationAccessor<Inport, Port>& children();
};

// The handle's reference count, 0 for a null handle.
inline std::int32_t refs(const meta::Property& property)
{
    return property.getImpl() ? property.getImpl()->getRefCount() : 0;
}

} // namespace query_fixture
