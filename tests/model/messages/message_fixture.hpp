#pragma once
// The message, event and task classes as rows of a table, and the proxies the tests put
// where a loader would: a placeholder of a class for an element that is not loaded.
#include "../record_support.hpp"

#include "qf0/ids/proxy_id.hpp"
#include "qf0/model/transaction.hpp"

namespace messages_test {

using namespace model_test;
using namespace ZodovIroInfoRepo;

inline std::vector<ClassRow> messageClasses()
{
    return {row<InputQueue>("InputQueue", 8), row<MessageCompPortInfo>("MessageCompPortInfo", 2),
            row<MessageElementInfo>("MessageElementInfo", 3), row<MessageInformation>("MessageInformation", 5),
            row<MessageListener>("MessageListener", 2), row<MessageModeMap>("MessageModeMap", 2),
            row<MessageRootPortInfo>("MessageRootPortInfo", 2),
            row<PeriodicEventPortUnsupportedBlockInfo>("PeriodicEventPortUnsupportedBlockInfo", 9),
            row<ResetEventInfo>("ResetEventInfo", 6), row<CvtpClockData>("CvtpClockData", 3), row<CvtpEventData>("CvtpEventData", 5),
            row<CvtpTaskHierarchyElementData>("CvtpTaskHierarchyElementData", 3), row<CvtpTaskData>("CvtpTaskData", 3),
            row<CvtpTaskGroupData>("CvtpTaskGroupData", 3)};
}

// A proxy of C in `model` standing for the element `id` names (nothing when none is loaded).
template <class C>
C proxyOf(const Model& model, const qf::zero::ProxyId& id)
{
    qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
    C proxy(new typename C::Impl(model, boost::uuids::nil_uuid(), id));
    t.commit();
    return proxy;
}

template <class C>
C proxyFor(const Model& model, const ModelElement& target)
{
    return proxyOf<C>(model, target.getImpl()->getPersistentProxyId(true));
}

inline qf::zero::ProxyId danglingId(const std::u16string& name) { return qf::zero::ProxyId{qf::zero::ElementId{name, u""}, boost::none}; }

} // namespace messages_test
