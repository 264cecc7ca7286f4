#pragma once
// The binding of a class query table's member to the table it belongs to: one machine word,
// copied bit for bit and never cleaned up.
#include "qf0/element/model_element.hpp"

namespace qf::zero::query {

class InstanceAttachment {
public:
    // Passes the fault hook "makeInstanceAttachment", so tests can fail a table part-way.
    explicit InstanceAttachment(ModelElement::Constrainables& table);

    ModelElement::Constrainables* getTable() const noexcept { return m_table; }

private:
    ModelElement::Constrainables* m_table;
};

} // namespace qf::zero::query
