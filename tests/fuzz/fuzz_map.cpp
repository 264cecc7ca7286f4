// Operation scripts over element maps keyed by text and by real numbers, through their
// generic view, their typed members, their raw members, their proxy resolution and the
// entries' key setter, on two holders whose maps are containments, with proxies of entries
// and of nothing, an entry of another model and proxies of it; keys include empty and long texts, NUL units, unpaired surrogates, NaN,
// -0.0 and infinities. The scripts run in transactions, one inside another, each committed or
// abandoned, and the key setter runs in one of its own. After every step: each map's size is
// its number of entries, no entry is empty, keys ascend with no NaN among them, each entry is
// found under its own current key, its container is its holder and every entry whose
// container is a holder is filed there; a refused step changes nothing; an abandoned
// transaction restores both maps and every key, the maps as the change protocol saved them;
// an outermost commit reports the maps the protocol reports, with the old entries and keys it
// saved. The entry of another model keeps no container and may stay under a key it no longer
// has, yet no lookup hands it out under that key, and it is still found by its handle. At the
// end either model ends first.
#include "fuzz_keys.hpp"
#include "fuzz_resolution.hpp"
#include "fuzz_script.hpp"

#include "../framework/maps/fixture.hpp"

#include "qf0/ids/uuid_text.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace maps_fixture;

using fuzz_keys::anyKey;
using fuzz_keys::sameKey;

// A filed key as the change protocol compares it: equal keys of the map's order alike (0.0
// and -0.0), every UTF-16 unit of a text as it is.
std::string keyText(double key)
{
    char text[40];
    std::snprintf(text, sizeof text, "real %a", key == 0 ? 0.0 : key);
    return text;
}
std::string keyText(const std::u16string& key)
{
    std::string text = "text";
    for (const char16_t unit : key) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " %04x", static_cast<unsigned>(unit));
        text += hex;
    }
    return text;
}

// What a map holds raw: its entries in key order, each with the key it is filed under, then
// the proxies waiting unfiled.
template <class K>
protocol_oracle::Contents keyedContents(const ReferenceCollection& collection)
{
    struct Field : MapOf<K> {
        using MapOf<K>::elements;
    };
    const auto& map = static_cast<const MapOf<K>&>(collection);
    protocol_oracle::Contents contents;
    for (const auto& [key, entry] : map.*(&Field::elements)) {
        contents.push_back({entry, keyText(key)});
    }
    const std::vector<ModelElement> all = map.getAllValuesAndProxies();
    for (std::size_t i = contents.size(); i < all.size(); ++i) {
        contents.push_back({all[i], ""});
    }
    return contents;
}

template <class K>
struct World {
    using Map = MapOf<K>;
    Model model = Model::create();
    std::vector<Holder<Map>> holders{Holder<Map>::create(model), Holder<Map>::create(model)};
    std::vector<Entry<K>> pool;
    // The entry each resolvable proxy of the pool stands for.
    std::map<const ModelElement::Impl*, const ModelElement::Impl*> standsFor;
    Stranger stranger = Stranger::create(model);
    // An entry of another model, which a holder may hold without owning it.
    fuzz_resolution::PeerModel peer{u"fuzz-map-peer"};
    Entry<K> foreign = makeEntry<Entry<K>>(peer.model, K());

    explicit World(FuzzedDataProvider& input)
    {
        const int count = input.ConsumeIntegralInRange<int>(1, 12);
        for (int i = 0; i < count; ++i) {
            switch (input.ConsumeIntegralInRange<int>(0, 9)) {
            case 0: pool.push_back(makeProxy<Entry<K>>(model, u"nowhere")); break;
            case 2: pool.push_back(foreign); break;
            case 3: {
                const bool persistent = input.ConsumeBool();
                pool.push_back(cv::element::createProxy<Entry<K>>(
                    model, persistent ? foreign.getImpl()->getPersistentProxyId(true) : peer.identityOf(foreign)));
                standsFor.emplace(pool.back().getImpl(), foreign.getImpl());
                break;
            }
            case 1:
                // A proxy of the entry made before it, which resolution can find.
                if (!pool.empty() && !pool.back().getImpl()->isProxy()) {
                    const ModelElement::Impl* target = pool.back().getImpl();
                    pool.push_back(makeProxy<Entry<K>>(model, uuidToText(target->getUuid())));
                    standsFor.emplace(pool.back().getImpl(), target);
                    break;
                }
                [[fallthrough]];
            default: pool.push_back(makeEntry<Entry<K>>(model, anyKey<K>(input))); break;
            }
        }
    }

    Map& map(std::size_t h) const { return entries(holders[h]); }
    GenericMapInterface& view(std::size_t h) const { return *static_cast<GenericMapInterface*>(map(h).getGenericInterface()); }

    // What a map refers to: a resolvable proxy counts as the entry it stands for, since a
    // read that resolves it in place (the key setter's test of the new key) changes nothing.
    const ModelElement::Impl* referent(const ModelElement& e) const
    {
        const auto found = standsFor.find(e.getImpl());
        return found == standsFor.end() ? e.getImpl() : found->second;
    }
    // What each map refers to, entries and proxies, in a fixed order, and every entry's key
    // (bit for bit).
    using State = std::pair<std::vector<std::vector<const ModelElement::Impl*>>, std::vector<K>>;
    State state() const
    {
        State s;
        for (std::size_t h = 0; h < holders.size(); ++h) {
            std::vector<const ModelElement::Impl*> entries;
            for (const ModelElement& e : map(h).getAllValuesAndProxies()) {
                entries.push_back(referent(e));
            }
            std::sort(entries.begin(), entries.end());
            s.first.push_back(entries);
        }
        // The entry of another model keeps its own key: no transaction here takes it back.
        for (const Entry<K>& e : pool) {
            s.second.push_back(e.getImpl() == foreign.getImpl() ? K() : e.impl()->getKey());
        }
        return s;
    }
    static bool same(const State& a, const State& b)
    {
        if (a.first != b.first || a.second.size() != b.second.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.second.size(); ++i) {
            if (!sameKey(a.second[i], b.second[i])) {
                return false;
            }
        }
        return true;
    }

    // Both maps, as the change protocol follows them.
    std::vector<fuzz_resolution::Watched> watched() const
    {
        std::vector<fuzz_resolution::Watched> all;
        for (std::size_t h = 0; h < holders.size(); ++h) {
            all.push_back({holders[h].getImpl(), &entriesProperty<Map>(), protocol_oracle::Shape::Map,
                           [this, h]() -> const ReferenceCollection& { return map(h); }, &keyedContents<K>});
        }
        return all;
    }

    void checkInvariants() const
    {
        for (std::size_t h = 0; h < holders.size(); ++h) {
            const std::vector<ModelElement> entries = map(h).getAllValues();
            FUZZ_REQUIRE(view(h).genericSize() == entries.size());
            FUZZ_REQUIRE(map(h).getAllKeys().size() == entries.size());
            const typename Entry<K>::Impl* previous = nullptr;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                FUZZ_REQUIRE(entries[i].getImpl() != nullptr);
                const auto* entry = static_cast<const typename Entry<K>::Impl*>(entries[i].getImpl());
                FUZZ_REQUIRE(view(h).genericContains(entries[i]));
                if (entry == foreign.getImpl()) {
                    // Held, not owned, and not re-keyed: a lookup by its key gives it or nothing.
                    FUZZ_REQUIRE(entry->basicContainer() == nullptr);
                    const ModelElement::Impl* const found = map(h)[entry->getKey()].getImpl();
                    FUZZ_REQUIRE(found == entry || found == nullptr || found->getModelStamp() != entry->getModelStamp());
                    continue;
                }
                FUZZ_REQUIRE(internal::isOrderableKey(entry->getKey()));
                if (previous) {
                    FUZZ_REQUIRE(previous->getKey() < entry->getKey());
                }
                previous = entry;
                FUZZ_REQUIRE(map(h)[entry->getKey()].getImpl() == entry);
                FUZZ_REQUIRE(entry->basicContainer() == holders[h].getImpl());
                FUZZ_REQUIRE(entry->containmentFeature() == entriesProperty<Map>());
            }
        }
        FUZZ_REQUIRE(foreign.getImpl()->basicContainer() == nullptr);
        for (const Entry<K>& e : pool) {
            for (std::size_t h = 0; h < holders.size(); ++h) {
                if (!e.getImpl()->isProxy() && e.getImpl()->basicContainer() == holders[h].getImpl()) {
                    FUZZ_REQUIRE(view(h).genericContains(e));
                }
            }
        }
    }
};

template <class K>
void runStep(World<K>& world, fuzz_resolution::ProtocolWatch& watch, FuzzedDataProvider& input)
{
    const std::size_t h = input.ConsumeIntegralInRange<std::size_t>(0, 1);
    auto& map = world.map(h);
    GenericMapInterface& view = world.view(h);
    const Entry<K> e = world.pool[input.ConsumeIntegralInRange<std::size_t>(0, world.pool.size() - 1)];
    const auto before = world.state();
    const auto unchanged = [&] { return World<K>::same(world.state(), before); };
    // A step that may change a map, told to the change protocol.
    const auto changing = [&](const auto& body) { return fuzz_script::step(false, [&] { watch.write(body); }, unchanged); };

    const int op = input.ConsumeIntegralInRange<int>(0, 10);
    if (fuzzTracing()) {
        std::fprintf(stderr, "holder %zu op %d entry %p%s sizes %zu %zu\n", h, op, static_cast<const void*>(e.getImpl()),
                     e.getImpl()->isProxy() ? " (proxy)" : "", static_cast<std::size_t>(world.view(0).genericSize()),
                     static_cast<std::size_t>(world.view(1).genericSize()));
    }
    switch (op) {
    case 0:
        changing([&] { view.genericAdd(e); });
        break;
    case 1: {
        const auto resolution = static_cast<CollisionResolution>(input.ConsumeIntegralInRange<int>(0, 2));
        changing([&] { map.insert(e, resolution); });
        break;
    }
    case 2:
        changing([&] { view.genericRemove(e); });
        FUZZ_REQUIRE(!view.genericContains(e));
        break;
    case 3: {
        const K key = anyKey<K>(input);
        const ModelElement found = view.genericGet(internal::makeItemValue<K>(internal::ItemTraits<K>::metaType(), key));
        FUZZ_REQUIRE(found.getImpl() == map[key].getImpl());
        if (found) {
            FUZZ_REQUIRE(static_cast<const typename Entry<K>::Impl*>(found.getImpl())->getKey() == key);
        }
        break;
    }
    case 4: {
        // The setter files the entry again in a transaction of its own: an outermost one, whose
        // commit is held to the protocol, where the script has none open. Before it opens that
        // transaction it asks the map that holds the entry, through the holder's resolving
        // getter, whether the key is taken; that read is made here first, as a step of its
        // own, so that what the setter's transaction begins from is what the protocol was told.
        const K key = anyKey<K>(input);
        for (std::size_t holder = 0; holder < world.holders.size(); ++holder) {
            if (e.getImpl()->basicContainer() == world.holders[holder].getImpl()) {
                watch.read(holder, [&] { world.holders[holder].impl()->getEntries(); });
            }
        }
        changing([&] { e.impl()->setKey(key); });
        break;
    }
    case 5:
        changing([&] { view.genericClear(); });
        FUZZ_REQUIRE(view.genericSize() == 0);
        break;
    case 6:
        changing([&] { view.genericAdd(world.stranger); });
        break;
    case 7: {
        if (e.getImpl() == world.foreign.getImpl()) {
            const std::vector<ModelElement> all = map.getAllValues();
            const bool listed =
                std::any_of(all.begin(), all.end(), [&](const ModelElement& m) { return m.getImpl() == e.getImpl(); });
            FUZZ_REQUIRE(view.genericContains(e) == (e && listed));
        } else {
            FUZZ_REQUIRE(view.genericContains(e) == (e && !e.getImpl()->isProxy() && map[e.impl()->getKey()].getImpl() == e.getImpl()));
        }
        break;
    }
    case 8:
        changing([&] { view.genericBasicClear(); });
        FUZZ_REQUIRE(view.genericSize() == 0);
        break;
    case 9:
        watch.read(h, [&] { fuzz_resolution::resolve(input, map, [&] { world.holders[h].impl()->getEntries(); }, e); });
        break;
    default:
        watch.write([&] { fuzz_resolution::offerStranger(map, world.stranger, unchanged); });
        break;
    }
}

template <class K>
void run(FuzzedDataProvider& input)
{
    World<K> world(input);
    {
        fuzz_resolution::ProtocolWatch watch(world.model, world.watched());
        fuzz_script::runTransactedScript(
            world, input, [&](World<K>& w, FuzzedDataProvider& in) { runStep(w, watch, in); }, &World<K>::same,
            [&](const auto& call) { watch.write(call); });
    }
    fuzz_resolution::endEitherModelFirst(input, world.holders, world.foreign, [&] {
        for (std::size_t h = 0; h < world.holders.size(); ++h) {
            world.map(h).getAllValues();
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        run<std::u16string>(input);
    } else {
        run<double>(input);
    }
    return 0;
}
