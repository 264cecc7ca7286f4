#pragma once
// The element class of the execution-scheduling client data that other packages hold as a
// child, of the class "sto.ClientDataRegistry".
#include "packages/common/foreign_child.hpp"
#include "packages/common/plain_record.hpp"

namespace cvexec::mm::sto {

class ClientDataRegistry : public cv::packages::PlainRecord<ClientDataRegistry> {
public:
    using PlainRecord::PlainRecord;
    using Builder = cv::packages::ChildBuilder<ClientDataRegistry>;
    using BuilderWrapper = cv::packages::ChildBuilderWrapper;
    static const qf::zero::meta::Class& metaClass();
};

} // namespace cvexec::mm::sto
