#pragma once
// The keyed child collection the element classes create for a map property: one entry per
// key, keys ordered by the standard less-than of K.
#include "framework/api.hpp"
#include "framework/maps/element_map_base.hpp"

#include <map>
#include <utility>
#include <vector>

namespace qf::zero {

template <class K, class T>
class CV_API ElementMap : public ElementMapBase<K, T, std::map<K, T>> {
    using Base = ElementMapBase<K, T, std::map<K, T>>;

public:
    using typename Base::KeyFunction;

    ElementMap(ModelElement::CollectionPrivateTag tag, KeyFunction keyFunction, ModelElement::Impl* owner,
               const meta::Property::Impl* property, const meta::Property::Impl* inverse)
        : Base(tag, std::move(keyFunction), owner, property, inverse)
    {
    }
    // Hidden, as it was while defined in the class: only the library destroys its collections.
    [[gnu::visibility("hidden")]] ~ElementMap() override;

    std::vector<Value> getAllKeys() const override;
};

// Out of the class, so that the owners of a map leave it to the one source that instantiates
// the map.
template <class K, class T>
ElementMap<K, T>::~ElementMap() = default;

// Out of the class too, so that a program calls the library's copy: the key's meta type is
// looked up by the library's own internals.
template <class K, class T>
std::vector<Value> ElementMap<K, T>::getAllKeys() const
{
    return this->distinctKeyValues();
}

} // namespace qf::zero
