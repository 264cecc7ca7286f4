// Operation scripts over the keyed containments of the package's own classes: the multimap
// of ZodovIroInfoRoot (UnionTsContainedTsElem by unionTs, an Integer) and the maps of
// CompFunction keyed by a real (IRTCallerType by blockHandle) and by a text
// (VariantFunctionNetEMVCE by signalName), each on two owners, through the generic view, the
// typed insert (each collision rule for a map), the raw members, proxies of entries that the
// getters resolve, and the entries' own key setters; keys include NaN, -0.0, infinities,
// empty and long texts and unpaired surrogates. Proxies of an entry of another model are
// resolved or replaced, and the entry is held without a container; at the end either model
// ends first. An owner of each containment kind of the package is made,
// destroyed and read every way that resolves: it takes in nothing, and a child destroyed with
// it names no container once it has gone. Some scripts run inside a transaction that is then
// abandoned. After every step: a collection's size is its number of entries, none is
// empty, keys ascend (strictly in a map) with no NaN among them, each entry is found under
// its current key, its container is its owner under the property, every element whose
// container is an owner is filed there, no element is filed twice by one owner or by two
// owners; a refused step changes nothing; an abandoned transaction restores every
// collection and every key.
#include "containment_kinds.hpp"
#include "fuzz_keys.hpp"
#include "fuzz_resolution.hpp"
#include "fuzz_script.hpp"

#include "framework/element/builder_operations.hpp"
#include "framework/primitives/item_value.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "model/functions/CompFunction.hpp"
#include "model/functions/IRTCallerType.hpp"
#include "model/functions/VariantFunctionNetEMVCE.hpp"
#include "model/root/ZodovIroInfoRoot.hpp"
#include "model/states/UnionTsContainedTsElem.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace ZodovIroInfoRepo;
using qf::zero::CollisionResolution;
using qf::zero::GenericCollectionInterface;
using qf::zero::Model;
using qf::zero::ModelElement;
using qf::zero::Value;

using fuzz_keys::anyKey;
using fuzz_keys::sameKey;

// One keyed containment of the package: its owner and entry classes, key and collection.
struct UnionTsKind {
    using Owner = ZodovIroInfoRoot;
    using Entry = UnionTsContainedTsElem;
    using K = int;
    static constexpr bool multi = true;
    static auto& collection(const Owner& o) { return o.getUnionTsContainedTs(); }
    static K key(const Entry& e) { return e.getUnionTs(); }
    static void setKey(const Entry& e, const K& k) { e.setUnionTs(k); }
};

struct IrtCallerKind {
    using Owner = CompFunction;
    using Entry = IRTCallerType;
    using K = double;
    static constexpr bool multi = false;
    static auto& collection(const Owner& o) { return o.getIrtCallerType(); }
    static K key(const Entry& e) { return e.getBlockHandle(); }
    static void setKey(const Entry& e, const K& k) { e.setBlockHandle(k); }
};

struct VariantFunctionKind {
    using Owner = CompFunction;
    using Entry = VariantFunctionNetEMVCE;
    using K = std::u16string;
    static constexpr bool multi = false;
    static auto& collection(const Owner& o) { return o.getVariantFunctionNetEMVCE(); }
    static K key(const Entry& e) { return e.getSignalName(); }
    static void setKey(const Entry& e, const K& k) { e.setSignalName(k); }
};


template <class Kind>
struct World {
    using K = typename Kind::K;
    using Entry = typename Kind::Entry;
    using Owner = typename Kind::Owner;

    Model model = Model::create();
    std::vector<Owner> owners{Owner::create(model), Owner::create(model)};
    std::vector<Entry> pool;
    // An element of another class, which no collection here may take.
    CompFunction stranger = CompFunction::create(model);
    // An entry of another model, which proxies here name and an owner here may hold without
    // owning it.
    fuzz_resolution::PeerModel peer{u"fuzz-keyed-children-peer"};
    Entry foreign = Entry::create(peer.model);

    explicit World(FuzzedDataProvider& input)
    {
        const int count = input.ConsumeIntegralInRange<int>(1, 12);
        for (int i = 0; i < count; ++i) {
            pool.push_back(Entry::create(model));
            if (input.ConsumeBool()) {
                try {
                    Kind::setKey(pool.back(), anyKey<K>(input));
                } catch (const foundation::core::except::IMsgIDException&) {
                    // A key no map can file by (a NaN) is refused; the default stays.
                }
            }
        }
    }

    auto& collection(std::size_t o) const { return Kind::collection(owners[o]); }
    GenericCollectionInterface& view(std::size_t o) const { return *collection(o).getGenericInterface(); }
    Value keyValue(const K& key) const
    {
        return qf::zero::internal::makeItemValue<K>(qf::zero::internal::ItemTraits<K>::metaType(), key);
    }
    // The elements filed under `key` in owner `o`, as the generic view answers them.
    std::vector<const ModelElement::Impl*> filedUnder(std::size_t o, const K& key) const
    {
        std::vector<const ModelElement::Impl*> found;
        if constexpr (Kind::multi) {
            auto& view = static_cast<qf::zero::GenericMultimapInterface&>(this->view(o));
            for (const ModelElement& e : view.genericGet(keyValue(key))) {
                found.push_back(e.getImpl());
            }
        } else {
            auto& view = static_cast<qf::zero::GenericMapInterface&>(this->view(o));
            if (const ModelElement e = view.genericGet(keyValue(key)); e.getImpl()) {
                found.push_back(e.getImpl());
            }
        }
        return found;
    }

    // Each collection's entries in listing order, every element's key (bit for bit) and
    // container.
    struct State {
        std::vector<std::vector<const ModelElement::Impl*>> entries;
        std::vector<K> keys;
        std::vector<const ModelElement::Impl*> containers;
    };
    State state() const
    {
        State s;
        for (std::size_t o = 0; o < owners.size(); ++o) {
            std::vector<const ModelElement::Impl*> entries;
            for (const ModelElement& e : collection(o).getAllValuesAndProxies()) {
                entries.push_back(e.getImpl());
            }
            s.entries.push_back(entries);
        }
        for (const Entry& e : pool) {
            s.keys.push_back(Kind::key(e));
            s.containers.push_back(e.getImpl()->basicContainer());
        }
        return s;
    }
    static bool same(const State& a, const State& b)
    {
        if (a.entries != b.entries || a.containers != b.containers) {
            return false;
        }
        for (std::size_t i = 0; i < a.keys.size(); ++i) {
            if (!sameKey(a.keys[i], b.keys[i])) {
                return false;
            }
        }
        return true;
    }

    static K entryAt(const std::vector<ModelElement>& entries, std::size_t i)
    {
        return Kind::key(Entry(static_cast<const typename Entry::Impl*>(entries[i].getImpl())));
    }

    void checkInvariants() const
    {
        for (std::size_t o = 0; o < owners.size(); ++o) {
            const std::vector<ModelElement> entries = collection(o).getAllValues();
            FUZZ_REQUIRE(view(o).genericSize() == entries.size());
            FUZZ_REQUIRE(collection(o).getAllValuesAndProxies().size() == entries.size() + collection(o).proxyCount());
            std::vector<const ModelElement::Impl*> distinctEntries;
            for (const ModelElement& entry : entries) {
                distinctEntries.push_back(entry.getImpl());
            }
            std::sort(distinctEntries.begin(), distinctEntries.end());
            FUZZ_REQUIRE(std::adjacent_find(distinctEntries.begin(), distinctEntries.end()) == distinctEntries.end());
            std::size_t distinct = 0;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                FUZZ_REQUIRE(entries[i].getImpl() != nullptr);
                const Entry entry(static_cast<const typename Entry::Impl*>(entries[i].getImpl()));
                const K key = Kind::key(entry);
                FUZZ_REQUIRE(qf::zero::internal::isOrderableKey(key));
                if (i == 0 || entryAt(entries, i - 1) < key) {
                    ++distinct;
                } else {
                    FUZZ_REQUIRE(Kind::multi && !(key < entryAt(entries, i - 1)));
                }
                const std::vector<const ModelElement::Impl*> filed = filedUnder(o, key);
                FUZZ_REQUIRE(std::find(filed.begin(), filed.end(), entry.getImpl()) != filed.end());
                // The entry of another model is held, not owned: it names no container here.
                if (entry.getImpl() == foreign.getImpl()) {
                    FUZZ_REQUIRE(entry.getImpl()->basicContainer() == nullptr);
                    continue;
                }
                FUZZ_REQUIRE(entry.getImpl()->basicContainer() == owners[o].getImpl());
                FUZZ_REQUIRE(entry.getImpl()->containmentFeature() == collection(o).getCollectionProperty());
            }
            FUZZ_REQUIRE(collection(o).getAllKeys().size() == distinct);
        }
        FUZZ_REQUIRE(foreign.getImpl()->basicContainer() == nullptr);
        for (const Entry& e : pool) {
            int filedBy = 0;
            for (std::size_t o = 0; o < owners.size(); ++o) {
                const bool filed = view(o).genericContains(e);
                filedBy += filed ? 1 : 0;
                if (e.getImpl()->basicContainer() == owners[o].getImpl()) {
                    FUZZ_REQUIRE(filed);
                }
            }
            FUZZ_REQUIRE(filedBy <= 1);
        }
    }
};

// An owner of one containment kind of the package, holding a child and (where there is room
// for both) a proxy of a loose element, filed before the destruction or, in a proxy table,
// through the raw add after it; it is destroyed and read one of the ways that resolve. Neither
// the loose element nor the child names it as container afterwards.
void destroyedOwner(const Model& model, FuzzedDataProvider& input)
{
    const std::vector<rollback_test::ContainmentKind>& kinds = rollback_test::containmentKinds();
    const rollback_test::ContainmentKind& kind = kinds[input.ConsumeIntegralInRange<std::size_t>(0, kinds.size() - 1)];
    const ModelElement child = kind.child(model);
    const ModelElement loose = kind.child(model);
    {
        const ModelElement owner = kind.owner(model);
        const ModelElement proxy = kind.proxy(model, rollback_test::identityOf(loose));
        const bool filedAfter = kind.keepsProxiesApart() && input.ConsumeBool();
        if (kind.many() || input.ConsumeBool()) {
            rollback_test::hold(kind, owner, child);
        }
        if (!filedAfter && (kind.many() || !child.getImpl()->basicContainer())) {
            rollback_test::hold(kind, owner, proxy);
        }
        owner.getImpl()->destroy();
        qf::zero::ReferenceCollection* collection = kind.many() ? &rollback_test::collectionOf(owner, *kind.property) : nullptr;
        if (filedAfter) {
            collection->basicAddWithProxy(proxy);
        }
        fuzz_resolution::readDestroyedOwner(input, owner, *kind.property, collection, loose);
        FUZZ_REQUIRE(loose.getImpl()->basicContainer() == nullptr);
    }
    FUZZ_REQUIRE(child.getImpl()->container().getImpl() == nullptr);
    loose.getImpl()->destroy();
}

template <class Kind>
void runStep(World<Kind>& world, FuzzedDataProvider& input)
{
    using K = typename Kind::K;
    using Entry = typename Kind::Entry;
    const std::size_t o = input.ConsumeIntegralInRange<std::size_t>(0, 1);
    auto& collection = world.collection(o);
    GenericCollectionInterface& view = world.view(o);
    const Entry e = world.pool[input.ConsumeIntegralInRange<std::size_t>(0, world.pool.size() - 1)];
    const auto before = world.state();
    const auto unchanged = [&] { return World<Kind>::same(world.state(), before); };

    const int op = input.ConsumeIntegralInRange<int>(0, 11);
    if (fuzzTracing()) {
        std::fprintf(stderr, "owner %zu op %d entry %p sizes %zu %zu\n", o, op, static_cast<const void*>(e.getImpl()),
                     static_cast<std::size_t>(world.view(0).genericSize()), static_cast<std::size_t>(world.view(1).genericSize()));
    }
    switch (op) {
    case 0:
        fuzz_script::step(false, [&] { view.genericAdd(e); }, unchanged);
        break;
    case 1:
        if constexpr (Kind::multi) {
            fuzz_script::step(false, [&] { collection.insert(e); }, unchanged);
        } else {
            const auto resolution = static_cast<CollisionResolution>(input.ConsumeIntegralInRange<int>(0, 2));
            fuzz_script::step(false, [&] { collection.insert(e, resolution); }, unchanged);
        }
        break;
    case 2:
        fuzz_script::step(false, [&] { view.genericRemove(e); }, unchanged);
        FUZZ_REQUIRE(!view.genericContains(e));
        break;
    case 3: {
        // A lookup finds exactly the entries of an equal key (0.0 and -0.0 are one key; NaN
        // is none), in listing order.
        const K key = anyKey<K>(input);
        std::vector<const ModelElement::Impl*> expected;
        for (const ModelElement& entry : collection.getAllValues()) {
            if (Kind::key(Entry(static_cast<const typename Entry::Impl*>(entry.getImpl()))) == key) {
                expected.push_back(entry.getImpl());
            }
        }
        FUZZ_REQUIRE(world.filedUnder(o, key) == expected);
        break;
    }
    case 4: {
        const K key = anyKey<K>(input);
        fuzz_script::step(false, [&] { Kind::setKey(e, key); }, unchanged);
        break;
    }
    case 5:
        fuzz_script::step(false, [&] { view.genericClear(); }, unchanged);
        FUZZ_REQUIRE(view.genericSize() == 0);
        break;
    case 6:
        fuzz_script::step(false, [&] { view.genericAdd(world.stranger); }, unchanged);
        FUZZ_REQUIRE(unchanged());
        break;
    case 7:
        FUZZ_REQUIRE(view.genericContains(e) == (e.getImpl()->basicContainer() == world.owners[o].getImpl()));
        break;
    case 8:
        // A proxy of an entry, which every later read of the collection tries to resolve: of
        // one the owner holds, of one the other owner holds, or of one nothing contains. Added
        // outside a transaction too, so that a later one that resolves it may be abandoned.
        {
            const Entry proxy = cv::element::createProxy<Entry>(
                world.model, qf::zero::ProxyId{qf::zero::ElementId{qf::zero::uuidToText(e.getImpl()->getUuid()), u""},
                                               boost::none});
            fuzz_script::step(false, [&] { view.genericAdd(proxy); }, unchanged);
        }
        break;
    case 9:
        fuzz_resolution::offerStranger(collection, world.stranger, unchanged);
        break;
    case 10:
        // A proxy of the entry of another model, resolved at once one of the ways there are,
        // or replaced by that entry under the identity the runtime files it by.
        if (world.foreign) {
            const bool replaced = input.ConsumeBool();
            const Entry proxy = cv::element::createProxy<Entry>(
                world.model, replaced ? world.foreign.getImpl()->getPersistentProxyId(true) : world.peer.identityOf(world.foreign));
            fuzz_script::step(false, [&] { view.genericAdd(proxy); }, unchanged);
            switch (replaced ? 3 : input.ConsumeIntegralInRange<int>(0, 2)) {
            case 0: world.collection(o); break;
            case 1: collection.resolveAll(); break;
            case 2: collection.basicContainsProxyTo(world.foreign); break;
            default: collection.replaceProxy(world.foreign, 0); break;
            }
        }
        break;
    default:
        destroyedOwner(world.model, input);
        break;
    }
}

template <class Kind>
void run(FuzzedDataProvider& input)
{
    World<Kind> world(input);
    fuzz_script::runScript(world, input, [](World<Kind>& w, FuzzedDataProvider& in) { runStep(w, in); }, &World<Kind>::same);
    fuzz_resolution::endEitherModelFirst(input, world.owners, world.foreign, [&] {
        for (std::size_t o = 0; o < world.owners.size(); ++o) {
            world.collection(o).getAllValues();
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MetaPackageCv_zodoviro_info::getInstance();
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: run<UnionTsKind>(input); break;
    case 1: run<IrtCallerKind>(input); break;
    default: run<VariantFunctionKind>(input); break;
    }
    return 0;
}
