#pragma once
// The four forms a class's query members and static accessors take, by where they are bound:
// members of a class query table to that table, statics to the class C that declares the accessor.
#include "framework/query/constrainable_relation_with_attachment.hpp"
#include "framework/query/constrainable_with_attachment.hpp"
#include "framework/query/metaclass_attachment.hpp"
#include "qf0/query/constrainables.hpp"
#include "qf0/query/instance_attachment.hpp"

#include <utility>

namespace qf::zero::query {

template <class V, bool Optional = false>
using AttributeMember = ConstrainableWithAttachment<V, InstanceAttachment, Optional, void>;

template <class T>
using RelationMember = ConstrainableRelationWithAttachment<T, InstanceAttachment>;

template <class C, class V, bool Optional = false>
using AttributeAccessor = ConstrainableWithAttachment<V, MetaclassAttachment<C>, Optional, void>;

template <class C, class T>
using RelationAccessor = ConstrainableRelationWithAttachment<T, MetaclassAttachment<C>>;

// What the second constructor of every class query table takes.
using QueryAndMatchMode = std::pair<AbstractQuery&, const SearchClassMatchMode>;

} // namespace qf::zero::query
