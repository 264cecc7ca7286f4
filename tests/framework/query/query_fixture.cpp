/*
 * Builds one meta package on demand and binds the query members of two element classes to the
 * handles it holds. Tables and static accessors both fetch their handles through `getInstance`, so
 * a fault armed there can stop a table part-way or fail an accessor's first call. A table holds
 * its references until it is destroyed, while an accessor's object is made on the first successful
 * call and keeps its reference until the process ends.
 */
#include "query_fixture.hpp"

#include "packages/common/meta_package_build.hpp"
#include "qf0/observe/fault.hpp"

namespace query_fixture {

FixtureMeta* FixtureMeta::getInstance()
{
    // Stands before the static so that every call passes it, even when the package already exists;
    // inside the constructor it could fail no call after the package was built. A throw from the
    // constructor leaves the static unmade, and the next call tries again.
    qf::zero::observe::faultPoint("queryFixtureMetaPackage");
    static FixtureMeta* const instance = new FixtureMeta(); // lives as long as the registry
    return instance;
}

FixtureMeta::FixtureMeta()
{
    // Order matters: `root` and `port` must hold their handles before they are passed on as owning
    // package and superclass. `note` is passed over and keeps its null handle.
    cv::platform_packages::buildMetaPackage(*this, [this] {
        root = createPackage(u"QueryFixture", u"https://schemas.qf0.example/tests/query");
        port = createClass(u"Port", "", false, "");
        port.impl()->setOwningPackage(root);
        portName = createProperty(u"PortName", qf::zero::VALUE_SINGLE, false, "");
        count = createProperty(u"count", qf::zero::VALUE_OPTIONAL, false, "");
        peer = createProperty(u"peer", qf::zero::VALUE_SINGLE, true, "");
        inport = createClass(u"Inport", "", false, "");
        inport.impl()->setOwningPackage(root);
        inport.impl()->setSuperclass(port);
        isError = createProperty(u"isError", qf::zero::VALUE_SINGLE, false, "");
        children = createProperty(u"children", qf::zero::VALUE_SEQUENCE, true, "");
        return root;
    });
}

const meta::Class& Port::metaClass() { return FixtureMeta::getInstance()->port; }
const meta::Class& Inport::metaClass() { return FixtureMeta::getInstance()->inport; }

// The base part is complete before the first member attaches to it through `*this`, and `cls` goes
// up unchanged, so a derived table can name its own class.
Port::Constrainables::Constrainables(query::AbstractQuery& query, const meta::Class& cls, query::SearchClassMatchMode mode)
    : qf::zero::ModelElement::Constrainables(query, cls, mode)
    , portName(query::InstanceAttachment(*this), FixtureMeta::getInstance()->portName)
    , count(query::InstanceAttachment(*this), FixtureMeta::getInstance()->count)
    , peer(query::InstanceAttachment(*this), FixtureMeta::getInstance()->peer)
{
}

Port::Constrainables::Constrainables(const query::QueryAndMatchMode& queryAndMode)
    : Constrainables(queryAndMode.first, Port::metaClass(), queryAndMode.second)
{
}

// Passes of the fault point add up across levels: with `Inport::metaClass()` as an argument, that
// call is the first, Port's three members are two to four, and `isError` is the fifth. A throw
// there destroys Port's level, which releases its handles.
Inport::Constrainables::Constrainables(query::AbstractQuery& query, const meta::Class& cls, query::SearchClassMatchMode mode)
    : Port::Constrainables(query, cls, mode)
    , isError(query::InstanceAttachment(*this), FixtureMeta::getInstance()->isError)
    , note(query::InstanceAttachment(*this), FixtureMeta::getInstance()->note)
    , children(query::InstanceAttachment(*this), FixtureMeta::getInstance()->children)
{
}

// Delegates to this class's own three-argument form; going through Port's pair form would make
// Port the searched class.
Inport::Constrainables::Constrainables(const query::QueryAndMatchMode& queryAndMode)
    : Constrainables(queryAndMode.first, Inport::metaClass(), queryAndMode.second)
{
}

const query::AttributeAccessor<Port, std::u16string>& Port::portName()
{
    static const query::AttributeAccessor<Port, std::u16string> constrainable(query::MetaclassAttachment<Port>(), FixtureMeta::getInstance()->portName);
    return constrainable;
}

const query::AttributeAccessor<Port, int, true>& Port::count()
{
    static const query::AttributeAccessor<Port, int, true> constrainable(query::MetaclassAttachment<Port>(), FixtureMeta::getInstance()->count);
    return constrainable;
}

const query::RelationAccessor<Port, Port>& Port::peer()
{
    static const query::RelationAccessor<Port, Port> constrainable(query::MetaclassAttachment<Port>(), FixtureMeta::getInstance()->peer);
    return constrainable;
}

// Hides Port's accessor and has a static of its own on the same handle, so calling both adds two
// references.
const query::AttributeAccessor<Inport, std::u16string>& Inport::portName()
{
    static const query::AttributeAccessor<Inport, std::u16string> constrainable(query::MetaclassAttachment<Inport>(), FixtureMeta::getInstance()->portName);
    return constrainable;
}

const query::AttributeAccessor<Inport, int, true>& Inport::count()
{
    // Threads that race on the first call wait here while one of them builds the object, so the
    // handle gains one reference, not one per thread.
    static const query::AttributeAccessor<Inport, int, true> constrainable(query::MetaclassAttachment<Inport>(), FixtureMeta::getInstance()->count);
    return constrainable;
}

const query::RelationAccessor<Inport, Port>& Inport::peer()
{
    static const query::RelationAccessor<Inport, Port> constrainable(query::MetaclassAttachment<Inport>(), FixtureMeta::getInstance()->peer);
    return constrainable;
}

const query::AttributeAccessor<Inport, bool>& Inport::isError()
{
    static const query::AttributeAccessor<Inport, bool> constrainable(query::MetaclassAttachment<Inport>(), FixtureMeta::getInstance()->isError);
    return constrainable;
}

// The null handle does not prevent the object: callers get the same constrainable on each call,
// with an empty property inside.
const query::AttributeAccessor<Inport, std::u16string>& Inport::note()
{
    static const query::AttributeAccessor<Inport, std::u16string> constrainable(query::MetaclassAttachment<Inport>(), FixtureMeta::getInstance()->note);
    return constrainable;
}

const query::RelationAccessor<Inport, Port>& Inport::children()
{
    static const query::RelationAccessor<Inport, Port> constrainable(query::MetaclassAttachment<Inport>(), FixtureMeta::getInstance()->children);
    return constrainable;
}

} // namespace query_fixture
