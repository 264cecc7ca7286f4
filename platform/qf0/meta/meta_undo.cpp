#include "qf0/meta/meta_undo.hpp"

#include "qf0/errors/framework_error.hpp"
#include "qf0/model/model_impl.hpp"

#include <memory>

namespace qf::zero::meta::detail {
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

// An element made in the innermost open transaction is destroyed when that transaction is
// undone, so what it held before a change there never needs putting back: building a whole
// meta package inside one transaction logs only the changes of elements made before it.
bool recordsChanges(const ModelElement::Impl& element) noexcept
{
    const Model::Impl* model = element.getModelImpl();
    return model && model->inTransaction() && !model->isUndoing() && !model->madeInInnermost(&element);
}

void logRestore(const ModelElement::Impl& element, std::function<void()> restore)
{
    if (recordsChanges(element)) {
        element.getModelImpl()->logUndo(std::make_unique<RestoreUndo<ModelElement>>(std::move(restore), element.self()));
    }
}

} // namespace qf::zero::meta::detail
