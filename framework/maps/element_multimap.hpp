#pragma once
// The keyed child collection the element classes create for a property whose entries may
// share a key, keys ordered by the standard less-than of K.
#include "framework/maps/element_multimap_base.hpp"

#include <map>
#include <utility>
#include <vector>

namespace qf::zero {

template <class K, class T>
class ElementMultimap : public ElementMultimapBase<K, T, std::multimap<K, T>> {
    using Base = ElementMultimapBase<K, T, std::multimap<K, T>>;

public:
    using typename Base::KeyFunction;

    ElementMultimap(ModelElement::CollectionPrivateTag tag, KeyFunction keyFunction, ModelElement::Impl* owner,
                    const meta::Property::Impl* property, const meta::Property::Impl* inverse)
        : Base(tag, std::move(keyFunction), owner, property, inverse)
    {
    }
    ~ElementMultimap() override = default;

    // A key several entries share is listed once; proxies contribute nothing. Empty when
    // the meta registry does not know the key's primitive type.
    std::vector<Value> getAllKeys() const override
    {
        std::vector<Value> keys;
        keys.reserve(this->elements.size());
        const meta::Type type = internal::ItemTraits<K>::metaType();
        if (!type) {
            return keys;
        }
        for (auto it = this->elements.begin(); it != this->elements.end(); it = this->elements.upper_bound(it->first)) {
            keys.push_back(internal::makeItemValue<K>(type, it->first));
        }
        return keys;
    }
};

} // namespace qf::zero
