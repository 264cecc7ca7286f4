// Operation scripts over element sequences, through their generic positional view and their
// typed members, on two parents that hold children by containment, with children of the
// element class and of a subclass, strangers, destroyed children, proxies of the pool's
// elements, of children of another model (one contained there, one loose) and of nothing,
// the children of another model themselves, and empty handles; proxies are resolved every
// way a sequence has. The framework's replacement of a proxy is offered any slot and any
// element, and takes only the element a slot holds or its proxy stands for.
// The scripts run in transactions, one inside another, each committed or abandoned, and a
// replacement sometimes in one of its own that commits. Either model may end first, during
// the script or after it.
// After every step: each sequence's size is its number of entries, no entry is empty, every
// entry of the parents' model that is no proxy names the parent that holds it as its
// container (and every child that names a parent as its container is held there), a unique
// sequence holds each entry once, the children of another model keep the links their own
// model gave them whatever holds them here; a position outside a sequence raises
// std::out_of_range and changes nothing; an abandoned transaction restores both sequences as
// the change protocol saved them, proxies included, but for resolutions that linked nothing;
// an outermost commit reports the sequences the protocol reports, with the old entries it
// saved. When the script is over, the models end in the order it asks, and no element
// reaches one that has gone.
#include "fuzz_resolution.hpp"
#include "fuzz_script.hpp"

#include "../framework/sequences/fixture_elements.hpp"
#include "../model/committed_changes.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using namespace seqfix;
using fuzz_script::Outcome;

// Another model, with a parent of its own that contains one child and a child nothing
// contains: proxies here name both, resolution puts them in slots here unlinked, and their
// own model alone links them.
struct Peer {
    fuzz_resolution::PeerModel peer{u"fuzz-sequence-peer"};
    Parent parent = make<Parent>(peer.model);
    std::vector<Child> children{make<Child>(peer.model), make<Child>(peer.model)};

    Peer() { childrenOf(parent)->push_back(children[0]); }

    // The container each child's own model gave it: its parent there, or none.
    const ModelElement::Impl* containerOf(std::size_t i) const { return i == 0 ? parent.getImpl() : nullptr; }

    void checkLinks() const
    {
        for (std::size_t i = 0; i < children.size(); ++i) {
            FUZZ_REQUIRE(children[i].getImpl()->basicContainer() == containerOf(i));
            FUZZ_REQUIRE(children[i].getImpl()->container().getImpl() == containerOf(i));
        }
        FUZZ_REQUIRE(childrenOf(parent)->size() == 1);
    }
};

struct World {
    Model model = Model::create();
    std::vector<Parent> parents;
    std::vector<ModelElement> pool; // children of every kind, and strangers
    // The children of another model, which outlive it here as handles.
    std::unique_ptr<Peer> peer = std::make_unique<Peer>();
    std::vector<Child> foreign = peer->children;
    std::u16string peerIdentity = peer->peer.identity;

    bool unique;

    explicit World(bool uniqueSequences) : unique(uniqueSequences)
    {
        for (int i = 0; i < 2; ++i) {
            Parent parent = make<Parent>(model);
            childrenOf(parent) = std::make_unique<Sequence>(parent.getImpl(), unique, Meta::get().children.impl(), nullptr);
            parents.push_back(parent);
        }
    }

    Sequence& sequence(std::size_t p) { return *childrenOf(parents[p]); }
    GenericSequenceInterface& view(std::size_t p)
    {
        return dynamic_cast<GenericSequenceInterface&>(*sequence(p).getGenericInterface());
    }

    std::vector<const ModelElement::Impl*> entries(std::size_t p) const
    {
        std::vector<const ModelElement::Impl*> held;
        for (const ModelElement& e : childrenOf(parents[p])->getAllValuesAndProxies()) {
            held.push_back(e.getImpl());
        }
        return held;
    }
    using State = std::vector<std::vector<const ModelElement::Impl*>>;
    State state() const { return {entries(0), entries(1)}; }
    static bool standsFor(const ModelElement::Impl& proxy, const ModelElement::Impl& element)
    {
        const boost::optional<ProxyId> id = proxy.getProxyId();
        return id && !element.isProxy() && id->element.first == uuidToText(element.getUuid());
    }
    // Whether `now` holds what `before` held, but for proxies resolved since. An abandoned
    // transaction leaves a resolution that linked nothing (to a child of the other model, or
    // to one the parent contains already) in place: it saved nothing to take back.
    static bool sameButResolved(const State& now, const State& before)
    {
        for (std::size_t p = 0; p < now.size(); ++p) {
            if (now[p].size() != before[p].size()) {
                return false;
            }
            for (std::size_t i = 0; i < now[p].size(); ++i) {
                if (now[p][i] != before[p][i] && !standsFor(*before[p][i], *now[p][i])) {
                    return false;
                }
            }
        }
        return true;
    }
    bool resolvedFrom(const State& before) const { return sameButResolved(state(), before); }

    // Both sequences, as the change protocol follows them.
    std::vector<fuzz_resolution::Watched> watched() const
    {
        std::vector<fuzz_resolution::Watched> all;
        for (std::size_t p = 0; p < parents.size(); ++p) {
            all.push_back({parents[p].getImpl(), &Meta::get().children, protocol_oracle::Shape::Sequence,
                           [this, p]() -> const ReferenceCollection& { return *childrenOf(parents[p]); },
                           &fuzz_resolution::unkeyedContents});
        }
        return all;
    }

    ModelElement newElement(FuzzedDataProvider& input)
    {
        switch (input.ConsumeIntegralInRange<int>(0, 6)) {
        case 0:
            return make<SpecialChild>(model);
        case 1:
            return make<Stranger>(model);
        case 2: {
            Child gone = make<Child>(model);
            gone.getImpl()->invalidate();
            return gone;
        }
        case 3:
            // A proxy of an element of the pool (which may be of another class, or a proxy
            // itself), or of nothing.
            if (!pool.empty() && input.ConsumeBool()) {
                return proxyOf(model, pool[input.ConsumeIntegralInRange<std::size_t>(0, pool.size() - 1)]);
            }
            return input.ConsumeBool() ? proxyOf(model, foreign[input.ConsumeIntegralInRange<std::size_t>(0, 1)], peerIdentity)
                                       : danglingProxy(model);
        case 4:
            return input.ConsumeBool() ? ModelElement(foreign[input.ConsumeIntegralInRange<std::size_t>(0, 1)])
                                       : make<Child>(model);
        default:
            return make<Child>(model);
        }
    }

    // A child of the pool, a new one, or an empty handle.
    ModelElement element(FuzzedDataProvider& input)
    {
        const std::size_t pick = input.ConsumeIntegralInRange<std::size_t>(0, pool.size() + 1);
        if (pick < pool.size()) {
            return pool[pick];
        }
        if (pick == pool.size() || pool.size() >= 24) {
            return ModelElement();
        }
        pool.push_back(newElement(input));
        return pool.back();
    }

    void checkInvariants()
    {
        for (std::size_t p = 0; p < parents.size(); ++p) {
            const Sequence& s = *childrenOf(parents[p]);
            const std::vector<const ModelElement::Impl*> held = entries(p);
            FUZZ_REQUIRE(s.size() == held.size());
            FUZZ_REQUIRE(s.getGenericInterface()->genericSize() == held.size());
            for (const ModelElement::Impl* e : held) {
                FUZZ_REQUIRE(e != nullptr);
                FUZZ_REQUIRE(!unique || std::count(held.begin(), held.end(), e) == 1);
                // A proxy that stays one is no child yet; whatever slot it resolves in, a
                // child is linked to the parent that holds it.
                if (isForeign(e)) {
                    continue;
                }
                if (!e->isProxy()) {
                    FUZZ_REQUIRE(e->basicContainer() == parents[p].getImpl());
                    FUZZ_REQUIRE(e->containmentFeature() == Meta::get().children);
                }
            }
        }
        if (peer) {
            peer->checkLinks();
        }
        for (const Child& f : foreign) {
            FUZZ_REQUIRE(f.getImpl()->basicContainer() != parents[0].getImpl());
            FUZZ_REQUIRE(f.getImpl()->basicContainer() != parents[1].getImpl());
        }
        for (const ModelElement& e : pool) {
            // A proxy that a resolution took out of its slot keeps the link it had there.
            if (e.getImpl()->isProxy()) {
                continue;
            }
            for (std::size_t p = 0; p < parents.size(); ++p) {
                if (e.getImpl()->basicContainer() == parents[p].getImpl()) {
                    const std::vector<const ModelElement::Impl*> held = entries(p);
                    FUZZ_REQUIRE(std::find(held.begin(), held.end(), e.getImpl()) != held.end());
                }
            }
        }
    }

    bool isForeign(const ModelElement::Impl* e) const
    {
        return std::any_of(foreign.begin(), foreign.end(), [e](const Child& f) { return f.getImpl() == e; });
    }

    // Whether `proxy` resolves to `element`, which is live: a proxy without a model's identity
    // looks in this model, one with the other model's identity there while that model lives.
    bool resolvesTo(const ModelElement::Impl& proxy, const ModelElement::Impl& element) const
    {
        if (!standsFor(proxy, element)) {
            return false;
        }
        const boost::optional<std::u16string> into = proxy.getProxyId()->model;
        return into ? peer && *into == peerIdentity && isForeign(&element) : !isForeign(&element);
    }

    // The element of the pool or of the other model that `proxy` stands for, if any.
    ModelElement targetOf(const ModelElement::Impl& proxy) const
    {
        for (const ModelElement& e : pool) {
            if (standsFor(proxy, *e.getImpl())) {
                return e;
            }
        }
        for (const Child& f : foreign) {
            if (standsFor(proxy, *f.getImpl())) {
                return f;
            }
        }
        return ModelElement();
    }

    // The other model ends: its children here become destroyed elements.
    void endPeer()
    {
        peer.reset();
        for (const Child& f : foreign) {
            FUZZ_REQUIRE(!f);
            FUZZ_REQUIRE(!f.getImpl()->container());
        }
    }

    // The parents' model ends: the other model's children keep their links.
    void endHere()
    {
        parents.clear();
        pool.clear();
        model = Model();
        if (peer) {
            peer->checkLinks();
        }
    }
};

bool admitted(const ModelElement& e)
{
    return static_cast<bool>(e) && element_class::isOf<Child>(e);
}

Child typed(const ModelElement& e) { return Child(static_cast<const Child::Impl*>(e.getImpl())); }

// What the typed members may be handed: an empty handle, or an element of the class, live or
// destroyed (a destroyed stranger is no Child to hand them).
bool typable(const ModelElement& e) { return !e.getImpl() || element_class::isOf<Child>(e); }

using Entries = std::vector<std::vector<const ModelElement::Impl*>>;

// What the framework's replacement of a proxy may hand a slot: the element the slot's proxy
// stands for, the slot's own entry (a child or a proxy), an entry of either parent at any
// position, an element of the other model, a destroyed one, an empty handle, a proxy (of the
// element the slot stands for, of the other model or of nothing), or any element of the pool.
ModelElement offeredFor(World& world, FuzzedDataProvider& input, const ModelElement::Impl* held)
{
    const ModelElement target = held && held->isProxy() ? world.targetOf(*held) : ModelElement();
    switch (input.ConsumeIntegralInRange<int>(0, 8)) {
    case 0:
        if (target.getImpl()) {
            return target;
        }
        break;
    case 1:
        if (held) {
            return ModelElement(held);
        }
        break;
    case 2: {
        const std::size_t q = input.ConsumeIntegralInRange<std::size_t>(0, 1);
        const Entries now = world.state();
        if (!now[q].empty()) {
            return ModelElement(now[q][input.ConsumeIntegralInRange<std::size_t>(0, now[q].size() - 1)]);
        }
        break;
    }
    case 3:
        return world.foreign[input.ConsumeIntegralInRange<std::size_t>(0, 1)];
    case 4: {
        Child gone = make<Child>(world.model);
        gone.getImpl()->destroy();
        return gone;
    }
    case 5:
        return ModelElement();
    case 6:
        if (target.getImpl() && input.ConsumeBool()) {
            return proxyOf(world.model, target, world.isForeign(target.getImpl()) ? boost::make_optional(world.peerIdentity)
                                                                                   : boost::none);
        }
        return input.ConsumeBool() ? proxyOf(world.model, world.foreign[input.ConsumeIntegralInRange<std::size_t>(0, 1)],
                                             world.peerIdentity)
                                   : danglingProxy(world.model);
    default:
        break;
    }
    return world.element(input);
}

// How the replacement must end, in the order the framework checks.
struct Verdict {
    Outcome outcome;
    const char* refusal = nullptr; // the message of a refusal
};

Verdict verdictOf(const World& world, const Entries& before, std::size_t p, std::uint64_t at, const ModelElement& offered)
{
    if (at >= before[p].size()) {
        return {Outcome::outOfRange};
    }
    if (!offered) {
        return {Outcome::refused, "qf0:messages:CannotAddNonExistentObject"};
    }
    if (!admitted(offered)) {
        return {Outcome::refused, "qf0:messages:CannotAddIncompatibleTypes"};
    }
    const ModelElement::Impl* const held = before[p][at];
    const ModelElement::Impl* const e = offered.getImpl();
    // A proxy offered is neither the slot's element nor the one a proxy stands for.
    const bool itself = held == e && !e->isProxy();
    if (!itself && !world.resolvesTo(*held, *e)) {
        return {Outcome::refused, "qf0:messages:InvalidValue"};
    }
    if (world.unique && std::count(before[p].begin(), before[p].end(), e) > (itself ? 1 : 0)) {
        return {Outcome::refused, "qf0:messages:CannotAddSecondObject"};
    }
    return {Outcome::done};
}

// An element's container link, to see that a refused replacement left it alone.
struct Link {
    const ModelElement::Impl* container = nullptr;
    const ModelElement::Impl* property = nullptr;

    static Link of(const ModelElement::Impl* e)
    {
        return e ? Link{e->basicContainer(), e->containmentFeature().getImpl()} : Link{};
    }
    bool operator==(const Link&) const = default;
};

std::vector<const ModelElement::Impl*> without(std::vector<const ModelElement::Impl*> held, const ModelElement::Impl* e)
{
    held.erase(std::remove(held.begin(), held.end(), e), held.end());
    return held;
}

// The framework's replacement of a proxy, offered any slot and any element. Where it may not
// take the element it is refused and changes nothing; where it takes it, the slot holds it,
// an element of this model is contained by the owner (taken from the other parent if held
// there) and one of the other model keeps its own model's links. A proxy replaced by the
// element it stands for is no change of the owner's collection, which a commit then does not
// list.
void offerReplacement(World& world, FuzzedDataProvider& input, std::size_t p, const Entries& before)
{
    // Mostly a slot in range, which has something to take or refuse; now and then any position.
    const std::size_t size = before[p].size();
    const std::uint64_t at = size > 0 && input.ConsumeIntegralInRange<int>(0, 7) != 0
                                 ? input.ConsumeIntegralInRange<std::uint64_t>(0, size - 1)
                                 : fuzz_script::position(input, size);
    const ModelElement::Impl* const held = at < before[p].size() ? before[p][at] : nullptr;
    const ModelElement offered = offeredFor(world, input, held);
    const ModelElement::Impl* const e = offered.getImpl();
    const Verdict verdict = verdictOf(world, before, p, at, offered);
    const bool resolution = verdict.outcome == Outcome::done && held != e;
    const Link offeredLink = Link::of(e);
    const Link heldLink = Link::of(held);
    if (fuzzTracing()) {
        std::fprintf(stderr, "  replaceProxy at %llu (holding %p%s) with %p (%s%s), expected %s\n",
                     static_cast<unsigned long long>(at), static_cast<const void*>(held),
                     held && held->isProxy() ? ", a proxy" : "", static_cast<const void*>(e),
                     !e ? "empty" : !offered ? "destroyed" : e->isProxy() ? "proxy" : admitted(offered) ? "child" : "stranger",
                     world.isForeign(e) ? ", of the other model" : "",
                     verdict.outcome == Outcome::done ? "taken" : verdict.outcome == Outcome::outOfRange ? "out of range" : verdict.refusal);
    }
    std::optional<qf::zero::Transaction> transaction;
    const bool outermost = world.model.getImpl()->transactionDepth() == 0;
    if (resolution && input.ConsumeBool()) {
        transaction.emplace(world.model.getImpl()->beginTransaction(false));
    }
    Outcome outcome = Outcome::done;
    try {
        world.sequence(p).replaceProxy(offered, at);
    } catch (const std::out_of_range&) {
        outcome = Outcome::outOfRange;
    } catch (const foundation::core::except::IMsgIDException& error) {
        if (fuzzTracing()) {
            std::fprintf(stderr, "  refused: %s\n", error.GetID().c_str());
        }
        FUZZ_REQUIRE(verdict.refusal && error.GetID() == verdict.refusal);
        outcome = Outcome::refused;
    }
    FUZZ_REQUIRE(outcome == verdict.outcome);
    if (outcome != verdict.outcome || outcome != Outcome::done) {
        FUZZ_REQUIRE(world.state() == before);
        FUZZ_REQUIRE(Link::of(e) == offeredLink);
        FUZZ_REQUIRE(Link::of(held) == heldLink);
        return;
    }
    std::vector<const ModelElement::Impl*> expected = before[p];
    expected[at] = e;
    FUZZ_REQUIRE(world.entries(p) == expected);
    const std::size_t q = 1 - p;
    if (world.isForeign(e)) {
        FUZZ_REQUIRE(world.entries(q) == before[q]);
        FUZZ_REQUIRE(Link::of(e) == offeredLink);
    } else {
        FUZZ_REQUIRE(world.entries(q) == without(before[q], e));
        FUZZ_REQUIRE(e->basicContainer() == world.parents[p].getImpl());
        FUZZ_REQUIRE(e->containmentFeature() == Meta::get().children);
    }
    if (transaction) {
        transaction->commit();
        if (fuzzTracing()) {
            std::fprintf(stderr, "  committed%s\n", outermost ? "" : " inside the script's transaction");
        }
        if (outermost) {
            FUZZ_REQUIRE(!model_test::listedAsChanged(world.model, world.parents[p], Meta::get().children));
        }
    }
}

void runStep(World& world, fuzz_resolution::ProtocolWatch& watch, FuzzedDataProvider& input)
{
    const std::size_t p = input.ConsumeIntegralInRange<std::size_t>(0, 1);
    Sequence& s = world.sequence(p);
    GenericSequenceInterface& view = world.view(p);
    const std::uint64_t size = s.size();
    const auto before = world.state();
    // A refused step may still have read a position, which resolves the proxy held there:
    // resolution is no change.
    const auto unchanged = [&] { return world.resolvedFrom(before); };
    const int op = input.ConsumeIntegralInRange<int>(0, 17);
    const ModelElement e =
        op == 4 || op == 6 || op == 9 || op == 12 || op == 13 || op >= 16 ? ModelElement() : world.element(input);
    const std::uint64_t at = fuzz_script::position(input, size);
    const bool present = static_cast<bool>(e);
    // The generic view ignores an absent element before it looks at the position.
    const bool slotOutside = at >= size;
    if (fuzzTracing()) {
        std::fprintf(stderr, "parent %zu size %llu op %d element %p (%s) at %llu\n", p, static_cast<unsigned long long>(size),
                     op, static_cast<const void*>(e.getImpl()),
                     !e.getImpl() ? "empty" : !present ? "destroyed" : e.getImpl()->isProxy() ? "proxy" : admitted(e) ? "child" : "stranger",
                     static_cast<unsigned long long>(at));
    }
    const bool placeOutside = at > size;
    // Steps told to the change protocol: a write, and a read that may resolve the sequence's
    // proxies.
    const auto writing = [&](bool outside, const std::function<void()>& body) {
        return fuzz_script::step(outside, [&] { watch.write(body); }, unchanged);
    };
    const auto reading = [&](bool outside, const std::function<void()>& body) {
        return fuzz_script::step(outside, [&] { watch.read(p, body); }, unchanged);
    };
    // A write resolves the slots it reads, some before it announces the sequence. Inside a
    // transaction those slots are read first, as a step of their own, so that what the write
    // finds is what the protocol was told.
    const auto readFirst = [&](std::uint64_t from, std::uint64_t to) {
        if (world.model.getImpl()->transactionDepth() > 0 && from < to && to <= size) {
            watch.read(p, [&] {
                for (std::uint64_t i = from; i < to; ++i) {
                    view.genericAt(i);
                }
            });
        }
    };

    switch (op) {
    case 0:
        writing(false, [&] { view.genericAdd(e); });
        break;
    case 1:
        if (writing(present && placeOutside, [&] { view.genericInsert(e, at); }) == Outcome::done && present && admitted(e) &&
            std::count(before[p].begin(), before[p].end(), e.getImpl()) == 0) {
            watch.read(p, [&] { FUZZ_REQUIRE(view.genericAt(at).getImpl() == e.getImpl() || e.getImpl()->isProxy()); });
        }
        break;
    case 2: {
        // A child the sequence holds already needs a slot to change places with.
        const bool held = std::count(before[p].begin(), before[p].end(), e.getImpl()) > 0;
        const bool outside = present && (placeOutside || (held && world.unique && slotOutside));
        if (writing(outside, [&] { view.genericEnsureAt(e, at); }) == Outcome::done && present && admitted(e) &&
            !e.getImpl()->isProxy()) {
            FUZZ_REQUIRE(s.getAllValuesAndProxies().at(at).getImpl() == e.getImpl());
        }
        break;
    }
    case 3:
        readFirst(at, at + 1);
        writing(present && slotOutside, [&] { view.genericReplace(e, at); });
        break;
    case 4:
        readFirst(at, at + 1);
        if (writing(slotOutside, [&] { view.genericRemoveAt(at); }) == Outcome::done) {
            FUZZ_REQUIRE(s.size() == size - 1);
        }
        break;
    case 5:
        readFirst(0, size);
        writing(false, [&] { view.genericRemove(e); });
        break;
    case 6:
        reading(slotOutside, [&] { FUZZ_REQUIRE(view.genericAt(at).getImpl() != nullptr); });
        break;
    case 7:
        reading(false, [&] {
            const std::int32_t index = view.genericIndexOf(e);
            const auto held = std::find(before[p].begin(), before[p].end(), e.getImpl());
            if (present && admitted(e) && held != before[p].end()) {
                FUZZ_REQUIRE(index == held - before[p].begin());
            } else {
                FUZZ_REQUIRE(index == -1);
            }
        });
        break;
    case 8:
        if (present && admitted(e)) {
            writing(false, [&] { s.push_back(typed(e)); });
        }
        break;
    case 9:
        readFirst(0, size);
        writing(false, [&] { view.genericClear(); });
        FUZZ_REQUIRE(s.size() == 0);
        break;
    case 10:
        if (typable(e)) {
            writing(placeOutside, [&] { s.insert(Sequence::iterator(&s, static_cast<std::ptrdiff_t>(at)), typed(e)); });
        }
        break;
    case 11:
        if (typable(e)) {
            readFirst(at, at + 1);
            writing(slotOutside, [&] { s[at] = typed(e); });
        }
        break;
    case 12:
        readFirst(at, at + 1);
        writing(slotOutside, [&] { s.erase(Sequence::iterator(&s, static_cast<std::ptrdiff_t>(at))); });
        break;
    case 13: {
        const std::uint64_t to = fuzz_script::position(input, size);
        const bool outside = placeOutside || to > size;
        const bool reversed = !outside && at > to;
        if (!outside && !reversed) {
            readFirst(at, to);
        }
        writing(outside || reversed, [&] {
            s.eraseRange(Sequence::iterator(&s, static_cast<std::ptrdiff_t>(at)),
                         Sequence::iterator(&s, static_cast<std::ptrdiff_t>(to)));
        });
        break;
    }
    case 15:
        // Resolution is no change: what the sequences hold is what they held, but for proxies
        // replaced by the elements they stand for.
        watch.read(p, [&] {
            switch (input.ConsumeIntegralInRange<int>(0, 4)) {
            case 0: s.resolveAll(); break;
            case 1: s.resolveLocal(); break;
            case 2: s.getAllValues(); break;
            case 3:
                world.parents[p].getImpl()->getPropertyValue(Meta::get().children,
                                                             ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS);
                break;
            default: s.basicContainsProxyTo(e); break;
            }
        });
        FUZZ_REQUIRE(unchanged());
        break;
    case 16:
        // A replacement that takes the element from the other parent writes that one.
        watch.read(p, [&] { offerReplacement(world, input, p, before); });
        break;
    case 17:
        if (input.ConsumeIntegralInRange<int>(0, 3) == 0) {
            watch.write([&] { world.endPeer(); });
        }
        break;
    default:
        watch.read(p, [&] { FUZZ_REQUIRE(view.genericContains(e) == (present && admitted(e) && s.contains(typed(e)))); });
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    World world(input.ConsumeBool());
    const bool hereEndsFirst = input.ConsumeBool();
    {
        fuzz_resolution::ProtocolWatch watch(world.model, world.watched());
        fuzz_script::runTransactedScript(
            world, input, [&](World& w, FuzzedDataProvider& in) { runStep(w, watch, in); }, &World::sameButResolved,
            [&](const auto& call) { watch.write(call); });
    }
    if (hereEndsFirst) {
        world.endHere();
        world.endPeer();
    } else {
        world.endPeer();
        world.checkInvariants();
        world.endHere();
    }
    return 0;
}
