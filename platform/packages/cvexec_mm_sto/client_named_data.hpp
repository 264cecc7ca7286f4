#pragma once
// The named clock and task-hierarchy records of the execution-scheduling client data, which
// other packages' classes derive from, with the abstract identified records below them and
// the set records their `linkedSet` refers to. The two families differ only in their meta
// objects and in the identifier setId takes: a task-hierarchy element has an identifier type
// of its own.
#include "packages/cvexec_mm_sto/client_records.hpp"
#include "packages/common/plain_record.hpp"

#include <string>

namespace cvexec::mm::sto {

class ClientClockNamedDataSet : public cv::packages::PlainRecord<ClientClockNamedDataSet> {
public:
    using PlainRecord::PlainRecord;
    static const qf::zero::meta::Class& metaClass();
};

class ClientTaskHierarchyElementNamedDataSet : public cv::packages::PlainRecord<ClientTaskHierarchyElementNamedDataSet> {
public:
    using PlainRecord::PlainRecord;
    static const qf::zero::meta::Class& metaClass();
};

// The identifier of a task-hierarchy element, held as the record's "id".
struct TaskHierarchyElementId {
    std::u16string text;
    friend bool operator==(const TaskHierarchyElementId&, const TaskHierarchyElementId&) = default;
};

struct ClockRecords {
    using Id = std::u16string;
    using LinkedSet = ClientClockNamedDataSet;
    static const std::u16string& idText(const Id& id) noexcept { return id; }
    static const qf::zero::meta::Class& dataClass();
    static const qf::zero::meta::Class& namedClass();
    static const qf::zero::meta::Property& id();
    static const qf::zero::meta::Property& name();
    static const qf::zero::meta::Property& linkedSet();
};

struct TaskHierarchyRecords {
    using Id = TaskHierarchyElementId;
    using LinkedSet = ClientTaskHierarchyElementNamedDataSet;
    static const std::u16string& idText(const Id& id) noexcept { return id.text; }
    static const qf::zero::meta::Class& dataClass();
    static const qf::zero::meta::Class& namedClass();
    static const qf::zero::meta::Property& id();
    static const qf::zero::meta::Property& name();
    static const qf::zero::meta::Property& linkedSet();
};

using ClientClockData = IdentifiedRecord<ClockRecords>;
using ClientClockNamedData = NamedRecord<ClockRecords>;
using ClientTaskHierarchyElementData = IdentifiedRecord<TaskHierarchyRecords>;
using ClientTaskHierarchyElementNamedData = NamedRecord<TaskHierarchyRecords>;

// The identified level's Impl is left to implicit instantiation (its out-of-line members come
// from the explicit instantiation in client_records.cpp): clang emits no vtable for a member
// class whose explicit instantiation definition follows an explicit instantiation declaration.
extern template class NamedRecord<ClockRecords>;
extern template class NamedRecord<TaskHierarchyRecords>;

} // namespace cvexec::mm::sto
