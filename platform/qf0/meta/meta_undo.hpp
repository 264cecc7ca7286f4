#pragma once
// Changes of meta objects take part in their model's transactions: inside an open
// transaction every change leaves a step that puts the old state back if the transaction
// is undone, so a failed metamodel build leaves nothing behind. Outside a transaction a
// change simply stands. A frozen model refuses changes.
#include "qf0/element/model_element.hpp"

#include <cstddef>
#include <functional>
#include <utility>

namespace qf::zero::meta::detail {

// Raise "ModelFrozen" when the element's model, or the model, is frozen.
void checkModifiable(const ModelElement::Impl& element);
void checkModelModifiable(const Model::Impl& model);

// Hands `restore` to the open transaction of the element's model; drops it when no
// transaction is open, the model is undoing or the element was made in the innermost open
// transaction (undoing that destroys it). The step keeps the element alive.
void logRestore(const ModelElement::Impl& element, std::function<void()> restore);

// Whether changes of the element would be recorded at all (saves building the step).
bool recordsChanges(const ModelElement::Impl& element) noexcept;

template <class T, class U>
void assignUnchecked(const ModelElement::Impl& element, T& field, U&& value)
{
    if (recordsChanges(element)) {
        logRestore(element, [&field, old = field]() mutable { field = std::move(old); });
    }
    field = std::forward<U>(value);
}

template <class T, class U>
void assign(const ModelElement::Impl& element, T& field, U&& value)
{
    checkModifiable(element);
    assignUnchecked(element, field, std::forward<U>(value));
}

// Appends to a sequence container; the restore step takes the item off again.
template <class C, class V>
void append(const ModelElement::Impl& element, C& container, V&& value)
{
    checkModifiable(element);
    container.push_back(std::forward<V>(value));
    if (recordsChanges(element)) {
        try {
            logRestore(element, [&container] { container.pop_back(); });
        } catch (...) {
            container.pop_back();
            throw;
        }
    }
}

// Removes the item at `index` of a sequence container; the restore step puts it back there.
template <class C>
void eraseAt(const ModelElement::Impl& element, C& container, std::size_t index)
{
    checkModifiable(element);
    if (recordsChanges(element)) {
        logRestore(element, [&container, index, item = container[index]] {
            container.insert(container.begin() + static_cast<std::ptrdiff_t>(index), item);
        });
    }
    container.erase(container.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace qf::zero::meta::detail
