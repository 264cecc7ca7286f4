#pragma once
// A map key as text: what a resolution's mark keeps of the key it filed an element under, so
// that one untyped record serves maps of every key type. Equal keys give equal texts; a zero
// of either sign is one key, as the maps order it.
#include <cstring>
#include <string>
#include <type_traits>

namespace qf::zero {

template <class K>
std::string keyText(const K& key)
{
    if constexpr (std::is_arithmetic_v<K>) {
        const K value = key == K(0) ? K(0) : key;
        std::string text(sizeof(K), '\0');
        std::memcpy(text.data(), &value, sizeof(K));
        return text;
    } else if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else {
        return std::string(reinterpret_cast<const char*>(key.data()), key.size() * sizeof(typename K::value_type));
    }
}

} // namespace qf::zero
