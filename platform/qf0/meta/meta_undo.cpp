#include "qf0/meta/meta_undo.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/model/model_impl.hpp"

#include <memory>

namespace qf::zero::meta::detail {
namespace {


} // namespace

void checkModifiable(const ModelElement::Impl& element)
{
    const Model::Impl* model = element.getModelImpl();
    if (model && model->isFrozen()) {
        raiseFrameworkError("ModelFrozen");
    }
}

void checkModelModifiable(const Model::Impl& model)
{
    if (model.isFrozen()) {
        raiseFrameworkError("ModelFrozen");
    }
}

bool recordsChanges(const ModelElement::Impl& element) noexcept
{
    const Model::Impl* model = element.getModelImpl();
    return model && model->inTransaction() && !model->isUndoing();
}

void logRestore(const ModelElement::Impl& element, std::function<void()> restore)
{
    if (recordsChanges(element)) {
        element.getModelImpl()->logUndo(std::make_unique<RestoreUndo<ModelElement>>(std::move(restore), element.self()));
    }
}

} // namespace qf::zero::meta::detail
