#pragma once
// Which class a script's record is of, and which of the root's collections the script works on
// most. What a commit compares in a collection that a resolution saved shows only where a few
// steps meet in one collection: two proxies there, one resolved and the other replaced by a
// write; several entries under one key; a key taken when a proxy resolves; an inner resolution
// abandoned before an outer write. Steps spread over a whole record rarely meet like that, so
// most steps of a script go to its focus. Half the seeds take their class from every concrete
// class; the other half from the owners of a set, a map or the multimap, a kind each in turn,
// so that the package's one multimap and its two sets get their share beside its many maps.
#include "record_walk.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace rollback_test {

// The value kinds (qf::zero::ValueFlags) of the collections that keep their proxies apart.
constexpr unsigned kSetKind = 4, kMultimapKind = 5, kMapKind = 6;
constexpr unsigned kKeptApartKinds[] = {kSetKind, kMultimapKind, kMapKind};

// A many-valued containment of a concrete class: the class, the property's index and its kind.
struct OwnedCollection {
    const ClassEntry* entry;
    std::uint64_t index;
    unsigned kind;
};

inline const std::vector<OwnedCollection>& ownedCollections()
{
    static const std::vector<OwnedCollection> all = [] {
        std::vector<OwnedCollection> found;
        const Model model = Model::create();
        for (const ClassEntry& entry : concreteClasses()) {
            const ModelElement probe = entry.create(model);
            for (const meta::Property& p : propertiesOf(*probe.getImpl(), entry.n)) {
                if (p.impl()->isComposite() && p.impl()->isMany()) {
                    found.push_back({&entry, p.impl()->getIndex(), static_cast<unsigned>(p.impl()->getValueFlags())});
                }
            }
            probe.getImpl()->destroy();
        }
        return found;
    }();
    return all;
}

// The collections of `entry`'s class, of `kind` only when one is given.
inline std::vector<const OwnedCollection*> collectionsOf(const ClassEntry* entry, std::optional<unsigned> kind)
{
    std::vector<const OwnedCollection*> found;
    for (const OwnedCollection& c : ownedCollections()) {
        if ((!entry || c.entry == entry) && (!kind || c.kind == *kind)) {
            found.push_back(&c);
        }
    }
    return found;
}

// The kind an odd seed draws its class for; an even seed draws from every class.
inline std::optional<unsigned> kindOfSeed(std::uint64_t seed)
{
    return seed % 2 == 0 ? std::nullopt : std::optional<unsigned>(kKeptApartKinds[seed / 2 % std::size(kKeptApartKinds)]);
}

inline const ClassEntry& classOfScript(std::uint64_t seed)
{
    const std::optional<unsigned> kind = kindOfSeed(seed);
    if (!kind) {
        return concreteClasses()[seed / 2 % concreteClasses().size()];
    }
    const std::vector<const OwnedCollection*> owned = collectionsOf(nullptr, kind);
    return *owned[seed / 6 % owned.size()]->entry;
}

// The index of the root's collection the script of `seed` works on most: one of the seed's
// kind, or for an even seed any many-valued containment; none where the class has none.
inline std::optional<std::uint64_t> focusOf(std::uint64_t seed)
{
    const std::vector<const OwnedCollection*> owned = collectionsOf(&classOfScript(seed), kindOfSeed(seed));
    if (owned.empty()) {
        return std::nullopt;
    }
    return owned[(seed >> 8) % owned.size()]->index;
}

} // namespace rollback_test
