#pragma once
// The named clock and task-hierarchy records of the execution-scheduling client data, as far
// as other packages build on them: their metaclasses and the class query tables that the
// query tables of their subclasses start from. The tables carry no member of their own here;
// the subclasses' static accessors name the records' `linkedSet` themselves.
#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/query/constrainables.hpp"

namespace cvexec::mm::sto {

class ClientClockNamedData : public qf::zero::ModelElement {
public:
    static const qf::zero::meta::Class& metaClass();

    class Constrainables : public qf::zero::ModelElement::Constrainables {
    public:
        using qf::zero::ModelElement::Constrainables::Constrainables;
    };
};

class ClientTaskHierarchyElementNamedData : public qf::zero::ModelElement {
public:
    static const qf::zero::meta::Class& metaClass();

    class Constrainables : public qf::zero::ModelElement::Constrainables {
    public:
        using qf::zero::ModelElement::Constrainables::Constrainables;
    };
};

// The element types of the records' `linkedSet`, which query accessors name.
class ClientClockNamedDataSet;
class ClientTaskHierarchyElementNamedDataSet;

} // namespace cvexec::mm::sto
