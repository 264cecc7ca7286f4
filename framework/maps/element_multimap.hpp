#pragma once
// The keyed child collection the element classes create for a property whose entries may
// share a key, keys ordered by the standard less-than of K.
#include "framework/api.hpp"
#include "framework/maps/element_multimap_base.hpp"

#include <map>
#include <utility>
#include <vector>

namespace qf::zero {

template <class K, class T>
class CV_API ElementMultimap : public ElementMultimapBase<K, T, std::multimap<K, T>> {
    using Base = ElementMultimapBase<K, T, std::multimap<K, T>>;

public:
    using typename Base::KeyFunction;

    ElementMultimap(ModelElement::CollectionPrivateTag tag, KeyFunction keyFunction, ModelElement::Impl* owner,
                    const meta::Property::Impl* property, const meta::Property::Impl* inverse)
        : Base(tag, std::move(keyFunction), owner, property, inverse)
    {
    }
    // Hidden, as it was while defined in the class: only the library destroys its collections.
    [[gnu::visibility("hidden")]] ~ElementMultimap() override;

    // A key several entries share is listed once; proxies contribute nothing. Empty when
    // the meta registry does not know the key's primitive type.
    std::vector<Value> getAllKeys() const override;
};

// Out of the class, so that the owners of a multimap leave it to the one source that
// instantiates the multimap.
template <class K, class T>
ElementMultimap<K, T>::~ElementMultimap() = default;

// Out of the class too, so that a program calls the library's copy: the key's meta type is
// looked up by the library's own internals.
template <class K, class T>
std::vector<Value> ElementMultimap<K, T>::getAllKeys() const
{
    return this->distinctKeyValues();
}

} // namespace qf::zero
