#pragma once
// Hash of element handles for the hash-set collections: 0 for an empty handle, else the
// framework's hash of the element's uuid. Equality stays the handle's own (identity of the
// implementation object), so two elements with equal uuids are two entries in one bucket.
#include "qf0/element/model_element.hpp"
#include "qf0/services/qf0_hasher.hpp"

#include <concepts>
#include <cstddef>
#include <functional>

template <class T>
    requires std::derived_from<T, qf::zero::ModelElement>
struct std::hash<T> {
    // Deliberately not noexcept: libstdc++ then stores each entry's hash code, so a copied
    // set keeps its source's layout and order without hashing again.
    std::size_t operator()(const T& handle) const
    {
        const qf::zero::ModelElement::Impl* impl = handle.getImpl();
        return impl ? qf::zero::services::hashers::QF0Hasher<boost::uuids::uuid, void>()(impl->getUuid()) : 0;
    }
};
