#include "packages/cvexec_mm_sto/client_data_registry.hpp"

#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/model/model_impl.hpp"

namespace cvexec::mm::sto {

const qf::zero::meta::Class& ClientDataRegistry::metaClass() { return MetaPackageCvexec_mm_sto::getInstance()->clientDataRegistry; }

ClientDataRegistry ClientDataRegistry::create(const qf::zero::Model& model, const boost::uuids::uuid& uuid)
{
    if (!model) {
        qf::zero::raiseFrameworkError("CannotCreateWithoutModel");
    }
    qf::zero::Transaction transaction = model.getImpl()->beginTransaction(true);
    ClientDataRegistry element(new Impl(model, uuid));
    element.impl()->notifyCreated();
    transaction.commit(boost::none);
    return element;
}

} // namespace cvexec::mm::sto
