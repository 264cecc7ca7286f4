// Operation scripts over unordered element sets, through their generic view, their typed
// members, their raw add and their proxy resolution, on two holders whose sets are
// containments, with children of the element class and of a subclass, strangers, destroyed
// children, proxies of children, of a child of another model and of nothing, that child
// itself, and empty handles; the scripts run in transactions, one inside another, each
// committed or abandoned, and the other model may end at any step. After every step: each
// set's size is its number of members, no member is empty, every member of this model names as
// container the holder whose set holds it and every child whose container is a holder is a
// member there, the child of another model keeps the container its own model gave it,
// whichever set holds it; a refused step changes nothing; an abandoned transaction restores
// both sets, proxies included, as the change protocol saved them; an outermost commit reports
// the sets the protocol reports, with the old members it saved. At the end either model ends
// first, and nothing may read what the first freed.
#include "fuzz_resolution.hpp"
#include "fuzz_script.hpp"

#include "../framework/sets/set_fixture.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace set_fixture;

struct World {
    Model model = Model::create();
    std::vector<Holder> holders{Holder::create(model), Holder::create(model)};
    std::vector<ModelElement> pool;
    // A child of another model, which proxies in the pool may name and a holder may hold
    // without owning it, maybe the child of a holder of its own model.
    std::unique_ptr<fuzz_resolution::PeerModel> peer = std::make_unique<fuzz_resolution::PeerModel>(u"fuzz-set-peer");
    Child foreign = make<Child>(peer->model);
    std::u16string foreignUuid = uuidToText(foreign.getImpl()->getUuid());
    Holder peerHolder = Holder::create(peer->model);

    explicit World(FuzzedDataProvider& input)
    {
        if (input.ConsumeBool()) {
            childrenOf(peerHolder).insert(foreign);
        }
        const ProxyId foreignId = peer->identityOf(foreign);
        const int count = input.ConsumeIntegralInRange<int>(1, 16);
        for (int i = 0; i < count; ++i) {
            switch (input.ConsumeIntegralInRange<int>(0, 9)) {
            case 0: pool.push_back(make<SpecialChild>(model)); break;
            case 1: pool.push_back(make<Other>(model)); break;
            case 2: pool.push_back(destroyed(model)); break;
            case 3: pool.push_back(danglingProxy(model, u"gone" + std::u16string(1, char16_t(u'a' + i % 3)))); break;
            case 4: pool.push_back(ModelElement()); break;
            case 5: {
                // A proxy of a child made before it, which resolution can find.
                std::vector<ModelElement> children;
                std::copy_if(pool.begin(), pool.end(), std::back_inserter(children), [](const ModelElement& e) {
                    return e && !e.getImpl()->isProxy() && element_class::isOf<Child>(e);
                });
                pool.push_back(children.empty() ? make<Child>(model)
                                                : proxyOf(model, children[input.ConsumeIntegralInRange<std::size_t>(0, children.size() - 1)]));
                break;
            }
            case 6: pool.push_back(Child(new ProbeImpl(model, boost::uuids::nil_uuid(), foreignId))); break;
            case 7: pool.push_back(foreign); break;
            default: pool.push_back(make<Child>(model)); break;
            }
        }
    }

    ChildSet& set(std::size_t h) const { return childrenOf(holders[h]); }

    // The container the child of another model has there: its holder, while that lives.
    const ModelElement::Impl* foreignContainer() const
    {
        return peer && members(childrenOf(peerHolder)).count(foreign) == 1 ? peerHolder.getImpl() : nullptr;
    }

    // The other model ends: its holder and its child are destroyed there, whatever holds the
    // child here.
    void endPeer()
    {
        if (!peer) {
            return;
        }
        peerHolder.getImpl()->destroy();
        if (foreign) {
            foreign.getImpl()->destroy();
        }
        peer.reset();
        FUZZ_REQUIRE(!foreign && foreign.getImpl()->basicContainer() == nullptr);
    }

    // What a member or a waiting proxy refers to: a proxy under the identity of the child of
    // another model (in whichever model it looks) refers to that child, whether or not that
    // model still lives.
    const ModelElement::Impl* referent(const ModelElement& e) const
    {
        const boost::optional<ProxyId> id = e.getImpl()->getProxyId();
        const bool ofForeign = id && id->element.first == foreignUuid;
        return ofForeign ? foreign.getImpl() : e.getImpl();
    }
    // What each set holds, members and waiting proxies, by what they refer to, in a fixed
    // order. Undoing gives back what a transaction changed; a resolution to the child of
    // another model saves nothing and makes no link, so an abandoned transaction may leave that
    // child in its proxy's place, which refers to the same.
    using State = std::vector<std::vector<const ModelElement::Impl*>>;
    State state() const
    {
        State all;
        for (std::size_t h = 0; h < holders.size(); ++h) {
            std::vector<const ModelElement::Impl*> held;
            for (const ModelElement& e : set(h).getAllValuesAndProxies()) {
                held.push_back(referent(e));
            }
            std::sort(held.begin(), held.end());
            all.push_back(held);
        }
        return all;
    }

    // Both sets, as the change protocol follows them.
    std::vector<fuzz_resolution::Watched> watched() const
    {
        std::vector<fuzz_resolution::Watched> all;
        for (std::size_t h = 0; h < holders.size(); ++h) {
            all.push_back({holders[h].getImpl(), &Meta::get().children, protocol_oracle::Shape::Set,
                           [this, h]() -> const ReferenceCollection& { return set(h); }, &fuzz_resolution::unkeyedContents});
        }
        return all;
    }

    void checkInvariants() const
    {
        for (std::size_t h = 0; h < holders.size(); ++h) {
            const ChildSet& s = set(h);
            FUZZ_REQUIRE(s.getGenericInterface()->genericSize() == members(s).size());
            FUZZ_REQUIRE(s.getAllValues().size() == members(s).size());
            FUZZ_REQUIRE(s.getAllValuesAndProxies().size() == members(s).size() + s.proxyCount());
            FUZZ_REQUIRE(s.empty() == members(s).empty());
            for (const Child& c : members(s)) {
                FUZZ_REQUIRE(c.getImpl() != nullptr);
                FUZZ_REQUIRE(!c.getImpl()->isProxy());
                if (c.getImpl() == foreign.getImpl()) {
                    continue;
                }
                FUZZ_REQUIRE(c.getImpl()->basicContainer() == holders[h].getImpl());
                FUZZ_REQUIRE(c.getImpl()->containmentFeature() == Meta::get().children);
            }
        }
        FUZZ_REQUIRE(foreign.getImpl()->basicContainer() == foreignContainer());
        FUZZ_REQUIRE(static_cast<bool>(foreign) == static_cast<bool>(peer));
        for (const ModelElement& e : pool) {
            for (std::size_t h = 0; h < holders.size(); ++h) {
                if (e.getImpl() && !e.getImpl()->isProxy() && e.getImpl()->basicContainer() == holders[h].getImpl()) {
                    FUZZ_REQUIRE(members(set(h)).count(Child(static_cast<const Child::Impl*>(e.getImpl()))) == 1);
                }
            }
        }
    }
};

bool admitted(const ModelElement& e) { return static_cast<bool>(e) && element_class::isOf<Child>(e); }
Child typed(const ModelElement& e) { return Child(static_cast<const Child::Impl*>(e.getImpl())); }

void runStep(World& world, fuzz_resolution::ProtocolWatch& watch, FuzzedDataProvider& input)
{
    const std::size_t h = input.ConsumeIntegralInRange<std::size_t>(0, 1);
    ChildSet& s = world.set(h);
    GenericCollectionInterface& view = *s.getGenericInterface();
    const ModelElement e = world.pool[input.ConsumeIntegralInRange<std::size_t>(0, world.pool.size() - 1)];
    const World::State before = world.state();
    const auto unchanged = [&] { return world.state() == before; };
    const bool held = admitted(e) && members(s).count(typed(e)) == 1;
    // A step that may change a set, told to the change protocol.
    const auto changing = [&](const auto& body) { return fuzz_script::step(false, [&] { watch.write(body); }, unchanged); };

    switch (input.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
        changing([&] { view.genericAdd(e); });
        break;
    case 1:
        changing([&] { view.genericRemove(e); });
        FUZZ_REQUIRE(!admitted(e) || members(s).count(typed(e)) == 0);
        break;
    case 2:
        FUZZ_REQUIRE(view.genericContains(e) == held);
        break;
    case 3:
        changing([&] { view.genericClear(); });
        FUZZ_REQUIRE(members(s).empty() && s.proxyCount() == 0);
        break;
    case 4:
        if (admitted(e) || !e) {
            changing([&] { s.insert(typed(e)); });
            // The child of another model is refused: only resolution brings it in.
            FUZZ_REQUIRE(!admitted(e) || e.getImpl()->isProxy() || e.getImpl() == world.foreign.getImpl() ||
                         members(s).count(typed(e)) == 1);
        }
        break;
    case 5:
        if (held) {
            changing([&] { s.erase(members(s).find(typed(e))); });
        }
        break;
    case 6:
        changing([&] { s.eraseRange(members(s).cbegin(), members(s).cend()); });
        FUZZ_REQUIRE(members(s).empty());
        break;
    case 7:
        watch.read(h, [&] { fuzz_resolution::resolve(input, s, [&] { world.holders[h].impl()->getChildren(); }, e); });
        break;
    case 8:
        if (input.ConsumeIntegralInRange<int>(0, 7) == 0) {
            watch.write([&] { world.endPeer(); });
        }
        break;
    default:
        // The raw add files a child without its link, which would break the invariants; one
        // of another class must be refused.
        if (e.getImpl() && !element_class::isOf<Child>(e)) {
            watch.write([&] { fuzz_resolution::offerStranger(s, e, unchanged); });
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    World world(input);
    {
        fuzz_resolution::ProtocolWatch watch(world.model, world.watched());
        fuzz_script::runTransactedScript(
            world, input, [&](World& w, FuzzedDataProvider& in) { runStep(w, watch, in); },
            [](const World::State& now, const World::State& saved) { return now == saved; },
            [&](const auto& call) { watch.write(call); });
    }
    // Either model ends first. The owners' end destroys none of what they hold of the other.
    if (input.ConsumeBool()) {
        for (const Holder& h : world.holders) {
            h.getImpl()->destroy();
        }
        FUZZ_REQUIRE(static_cast<bool>(world.foreign) == static_cast<bool>(world.peer));
        if (world.peer) {
            FUZZ_REQUIRE(world.foreign.getImpl()->basicContainer() == world.foreignContainer());
        }
        world.endPeer();
    } else {
        world.endPeer();
        for (const Holder& h : world.holders) {
            h.getImpl()->destroy();
        }
    }
    return 0;
}
