#pragma once
// What the scripts over proxy-aware collections share: resolving proxies one of the ways the
// framework does, the raw members offered an element of another class, and the change
// protocol kept beside the library, which every commit's report is held to.
#include "fuzz_script.hpp"

#include "../support/protocol_oracle.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/changes.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/observe/recorder.hpp"
#include "qf0/value/value.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fuzz_resolution {

// A model registered under an identity while it lives, whose elements proxies of another
// model name: resolution finds them there, and a containment of that other model holds one
// without a link.
struct PeerModel {
    qf::zero::Model model = qf::zero::Model::create();
    std::u16string identity;

    explicit PeerModel(std::u16string name) : identity(std::move(name)) { model.getImpl()->setIdentity(identity); }
    ~PeerModel() { model.getImpl()->setIdentity(u""); }
    PeerModel(const PeerModel&) = delete;
    PeerModel& operator=(const PeerModel&) = delete;

    // The identity by which a proxy of another model finds `target`.
    qf::zero::ProxyId identityOf(const qf::zero::ModelElement& target) const
    {
        return qf::zero::ProxyId{qf::zero::ElementId{qf::zero::uuidToText(target.getImpl()->getUuid()), u""}, identity};
    }
};

// Ends the holders' model and the element of another model they may hold, in the order the
// input picks. The holders' end destroys nothing of the other model and leaves the element
// unlinked; the other model's end leaves the holders nothing freed to read (`readAll`).
template <class Holders, class ReadAll>
void endEitherModelFirst(FuzzedDataProvider& input, const Holders& holders, const qf::zero::ModelElement& foreign,
                         ReadAll&& readAll)
{
    const auto endHolders = [&] {
        for (const auto& holder : holders) {
            holder.getImpl()->destroy();
        }
    };
    if (input.ConsumeBool()) {
        endHolders();
        FUZZ_REQUIRE(foreign && foreign.getImpl()->basicContainer() == nullptr);
        foreign.getImpl()->destroy();
    } else {
        foreign.getImpl()->destroy();
        readAll();
        endHolders();
    }
}

// Reads the containment `property` of a destroyed owner one of the ways that resolve, chosen
// by the input: the reflective read, and for a collection the full pass, the local pass or
// the lookup of `element`. An owner that has left its model takes nothing in.
inline void readDestroyedOwner(FuzzedDataProvider& input, const qf::zero::ModelElement& owner,
                               const qf::zero::meta::Property& property, qf::zero::ReferenceCollection* collection,
                               const qf::zero::ModelElement& element)
{
    FUZZ_REQUIRE(!owner);
    const int way = collection ? input.ConsumeIntegralInRange<int>(0, 3) : 0;
    switch (way) {
    case 0: owner.getImpl()->getPropertyValue(property, qf::zero::ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS); break;
    case 1: collection->resolveAll(); break;
    case 2: collection->resolveLocal(); break;
    default: FUZZ_REQUIRE(!collection->basicContainsProxyTo(element)); break;
    }
    if (collection) {
        FUZZ_REQUIRE(collection->getAllValues().empty());
    }
}

// Resolves the collection's proxies one way, chosen by the input: the holder's resolving
// getter (`read`), the local pass, the lookup of `element` or the replacement of its proxy.
// Inside a transaction that is then abandoned, a resolution that linked its element, or filed
// one of another model, is taken back: the proxy waits again where it was.
template <class Collection, class Read>
void resolve(FuzzedDataProvider& input, Collection& collection, Read&& read,
             const qf::zero::ModelElement& element)
{
    const int way = input.ConsumeIntegralInRange<int>(0, 3);
    switch (way) {
    case 0: read(); break;
    case 1: collection.resolveLocal(); break;
    case 2: collection.basicContainsProxyTo(element); break;
    default:
        if (element.getImpl()) {
            collection.replaceProxy(element, 0);
        }
        break;
    }
}

// The raw members read nothing of an element of another class: the add is refused and the
// remove finds nothing, and neither changes anything.
template <class Collection, class Unchanged>
void offerStranger(Collection& collection, const qf::zero::ModelElement& stranger, Unchanged&& unchanged)
{
    FUZZ_REQUIRE(fuzz_script::step(false, [&] { collection.basicAdd(stranger); }, unchanged) ==
                 fuzz_script::Outcome::refused);
    collection.basicRemove(stranger);
    FUZZ_REQUIRE(unchanged());
}

// ---------------------------------------------------------------- the change protocol

// One containment whose commits are held to the protocol: the owner's property, its shape, the
// live collection (asked each time, since an abandon may put another in its place), and how a
// collection of its type lists what it holds raw (proxies included, nothing resolved), which
// reads the live collection and the old value a commit reports alike.
struct Watched {
    const qf::zero::ModelElement::Impl* owner;
    const qf::zero::meta::Property* property;
    protocol_oracle::Shape shape;
    std::function<const qf::zero::ReferenceCollection&()> collection;
    std::function<protocol_oracle::Contents(const qf::zero::ReferenceCollection&)> list;

    protocol_oracle::Property id() const { return {owner, property->impl()->getIndex()}; }
};

// What a set or a sequence holds raw: each member and proxy, with no key.
inline protocol_oracle::Contents unkeyedContents(const qf::zero::ReferenceCollection& collection)
{
    protocol_oracle::Contents contents;
    for (const qf::zero::ModelElement& e : collection.getAllValuesAndProxies()) {
        contents.push_back({e, ""});
    }
    return contents;
}

// Keeps the protocol beside the library through a script. It is told of every call that may
// change a watched containment, and learns from the recorder what the call did: the
// announcements that wrote a property, and every transaction it began, committed or abandoned
// (a setter's own included); what a read resolved it sees by comparing the contents before
// and after. An outermost commit must list exactly the watched properties the protocol
// reports, but where the library keeps its one divergence, each with the old contents the
// protocol names; an abandon must give back what the protocol saved, and leave every other
// watched containment as it was. Between the calls it is told of, nothing may announce a
// watched property, open or end a transaction, or change what one holds, so that what it was
// told is all that happened.
//
// A write is told as a write only: what it resolves on the way is not told. So where a write
// would resolve inside a transaction (a setter's own included), the script first makes that
// read as a step of its own, and the contents the write finds are the ones the protocol was
// told.
class ProtocolWatch {
public:
    ProtocolWatch(const qf::zero::Model& model, std::vector<Watched> watched)
        : m_model(model.getImpl()), m_watched(std::move(watched)), m_after(contents())
    {
    }
    ~ProtocolWatch()
    {
        if (fuzzTracing()) {
            std::fprintf(stderr, "%zu outermost commits held to the protocol, %zu verdicts the library's divergence\n", m_commits,
                         m_divergences);
        }
    }
    ProtocolWatch(const ProtocolWatch&) = delete;
    ProtocolWatch& operator=(const ProtocolWatch&) = delete;

    // A call that may write watched containments.
    template <class Call>
    void write(Call&& call)
    {
        run(NONE, call);
    }
    // A call that may resolve proxies of `m_watched[resolving]`: its announcements there are the
    // library's save before a resolution, no writes; it changes nothing there but proxies into
    // the elements they stand for. It may still write the others, as a replacement takes the
    // element from the owner that held it.
    template <class Call>
    void read(std::size_t resolving, Call&& call)
    {
        run(resolving, call);
    }

private:
    using Contents = protocol_oracle::Contents;
    using Entry = protocol_oracle::Entry;
    using Event = qf::zero::observe::Event;
    using EventKind = qf::zero::observe::EventKind;
    static constexpr std::size_t NONE = ~std::size_t{0};

    // A proxy of a watched containment that a read replaced by the element it stands for.
    struct Found {
        Entry proxy, as;
        std::size_t slot; // a sequence's: the slot both held
        std::size_t order;
    };

    template <class Call>
    void run(std::size_t resolving, Call& call)
    {
        const std::vector<Contents> before = settled();
        tellBefore(before);
        try {
            call();
        } catch (...) {
            settle(resolving, before);
            throw;
        }
        settle(resolving, before);
    }

    std::vector<Contents> contents() const
    {
        std::vector<Contents> all;
        for (const Watched& w : m_watched) {
            all.push_back(w.list(w.collection()));
        }
        return all;
    }

    std::size_t watchedAs(const void* owner, std::uint64_t index) const
    {
        for (std::size_t k = 0; k < m_watched.size(); ++k) {
            if (m_watched[k].owner == owner && m_watched[k].id().index == index) {
                return k;
            }
        }
        return NONE;
    }
    bool ofThisModel(const Event& event) const
    {
        return event.kind == EventKind::NotifyModifying ? watchedAs(event.subject, event.index) != NONE
                                                         : event.subject == m_model;
    }

    // The contents now, which must be what the last call left: nothing outside the calls the
    // watch was told of announced a watched property, opened or ended a transaction, or
    // changed what a watched containment holds.
    std::vector<Contents> settled()
    {
        for (const Event& event : m_recorder->events) {
            const bool told = event.kind == EventKind::NotifyModifying || event.kind == EventKind::TransactionBegun ||
                              event.kind == EventKind::TransactionCommitted || event.kind == EventKind::TransactionUndone;
            FUZZ_REQUIRE(!told || !ofThisModel(event));
        }
        m_recorder->clear();
        std::vector<Contents> now = contents();
        for (std::size_t k = 0; k < m_watched.size(); ++k) {
            FUZZ_REQUIRE(protocol_oracle::sameContents(m_watched[k].shape, now[k], m_after[k]));
        }
        return now;
    }

    void tellBefore(const std::vector<Contents>& before)
    {
        for (std::size_t k = 0; k < m_watched.size(); ++k) {
            m_oracle.before(m_watched[k].id(), m_watched[k].shape, before[k]);
        }
    }

    // Tells the protocol what the call did, in the order the recorder saw it, then holds an
    // abandon and an outermost commit to it. The resolutions of a read are told before a
    // transaction the read itself opened commits, else at its end.
    void settle(std::size_t resolving, const std::vector<Contents>& before)
    {
        const std::vector<Event> events = std::move(m_recorder->events);
        m_recorder->clear();
        m_after = contents();
        std::vector<Found> found;
        if (resolving != NONE) {
            found = resolutionsIn(resolving, before[resolving], m_after[resolving], events);
        }
        bool told = false;
        const auto tellResolutions = [&] {
            if (!told) {
                told = true;
                tellResolved(resolving, before, found);
            }
        };
        std::vector<protocol_oracle::Oracle::Restore> restores;
        bool undone = false;
        bool committed = false;
        for (const Event& event : events) {
            if (!ofThisModel(event)) {
                continue;
            }
            switch (event.kind) {
            case EventKind::NotifyModifying:
                if (const std::size_t k = watchedAs(event.subject, event.index); k != resolving) {
                    m_oracle.wrote(m_watched[k].id());
                }
                break;
            case EventKind::TransactionBegun:
                m_oracle.begin();
                tellBefore(before); // a transaction begins before the call changes anything
                break;
            case EventKind::TransactionCommitted:
                tellResolutions();
                m_oracle.commit();
                committed = m_oracle.depth() == 0;
                break;
            case EventKind::TransactionUndone: {
                FUZZ_REQUIRE(resolving == NONE); // no read of a script abandons
                std::vector<protocol_oracle::Oracle::Restore> back = m_oracle.abandon();
                restores.insert(restores.end(), back.begin(), back.end());
                undone = true;
                break;
            }
            default: break;
            }
        }
        tellResolutions();
        if (fuzzTracing()) {
            traceCall(resolving, before, events);
        }
        FUZZ_REQUIRE(m_oracle.depth() == m_model->transactionDepth());
        if (undone) {
            checkAbandon(before, restores);
        }
        if (committed) {
            checkReport();
            m_oracle.clear();
        }
    }

    // Whether `proxy` carries the identity `element` is filed by, which the framework's
    // replacement looks the proxy up with.
    static bool filedAs(const qf::zero::ModelElement& proxy, const qf::zero::ModelElement& element)
    {
        const boost::optional<qf::zero::ProxyId> id = proxy.getImpl()->getProxyId();
        const qf::zero::ProxyId named = element.getImpl()->getPersistentProxyId(true);
        return id && id->element.first == named.element.first && id->element.second == named.element.second && id->model == named.model;
    }

    static bool holdsMember(const Contents& c, const qf::zero::ModelElement::Impl* e)
    {
        return std::any_of(c.begin(), c.end(), [e](const Entry& x) { return x.element.getImpl() == e; });
    }

    // Each proxy of `before` that the read replaced by the element it stands for, in the order
    // the read resolved them: in a sequence in its own slot, slot after slot (one proxy may
    // stand in several), in a set or a map as the element filed anew while the proxy left the
    // side table, in the order of the framework's resolutions.
    std::vector<Found> resolutionsIn(std::size_t k, const Contents& before, const Contents& after,
                                     const std::vector<Event>& events) const
    {
        const Watched& w = m_watched[k];
        const auto isProxy = [](const Entry& e) { return protocol_oracle::isProxy(e.element); };
        std::vector<Found> found;
        if (w.shape == protocol_oracle::Shape::Sequence) {
            for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
                if (isProxy(before[i]) && !isProxy(after[i])) {
                    found.push_back({before[i], after[i], i, 0});
                }
            }
            return found;
        }
        Contents gone;
        for (const Entry& e : before) {
            if (isProxy(e) && !holdsMember(after, e.element.getImpl())) {
                gone.push_back(e);
            }
        }
        const qf::zero::ReferenceCollection& collection = w.collection();
        for (const Entry& e : after) {
            if (isProxy(e) || holdsMember(before, e.element.getImpl())) {
                continue;
            }
            // The element a resolution finds, or one filed in place of the proxy of its identity.
            const auto proxy = std::find_if(gone.begin(), gone.end(), [&](const Entry& p) {
                return collection.peekResolveProxy(p.element).getImpl() == e.element.getImpl() ||
                       filedAs(p.element, e.element);
            });
            if (proxy != gone.end()) {
                found.push_back({*proxy, e, 0, 0});
                gone.erase(proxy);
            }
        }
        // The framework's resolution of each, where the read asked it; a lookup or a
        // replacement finds its one element without.
        for (std::size_t f = 0; f < found.size(); ++f) {
            found[f].order = events.size() + f;
            for (std::size_t i = 0; i < events.size(); ++i) {
                if (events[i].kind == EventKind::ProxyResolved && events[i].subject == found[f].proxy.element.getImpl() &&
                    events[i].other == found[f].as.element.getImpl()) {
                    found[f].order = i;
                }
            }
        }
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.order < b.order; });
        return found;
    }

    // Tells the protocol the resolutions of the read of `m_watched[k]`, each with what the
    // containment held just before it, and checks that the read changed nothing else there. A
    // resolution links when it made the owner the element's container: the element of the
    // owner's model was not a member yet and names the owner now.
    void tellResolved(std::size_t k, const std::vector<Contents>& before, const std::vector<Found>& found)
    {
        if (k == NONE) {
            return;
        }
        const Watched& w = m_watched[k];
        Contents replayed = before[k];
        for (const Found& f : found) {
            const qf::zero::ModelElement::Impl* const element = f.as.element.getImpl();
            const bool links = element->getModelStamp() == w.owner->getModelStamp() && !holdsMember(replayed, element) &&
                               element->basicContainer() == w.owner &&
                               element->containmentFeature().getImpl() == w.property->getImpl();
            m_oracle.resolved(w.id(), f.proxy.element, f.as.element, f.as.key, links, replayed);
            if (w.shape == protocol_oracle::Shape::Sequence) {
                replayed[f.slot] = f.as;
            } else {
                const auto at = std::find(replayed.begin(), replayed.end(), f.proxy);
                FUZZ_REQUIRE(at != replayed.end());
                *at = f.as;
            }
        }
        const bool onlyResolved = protocol_oracle::sameContents(w.shape, replayed, m_after[k]);
        if (!onlyResolved) {
            std::fprintf(stderr, "a read of watched containment %zu changed more than its proxies:\n", k);
            describe("  before", before[k]);
            describe("  resolved", replayed);
            describe("  after", m_after[k]);
        }
        FUZZ_REQUIRE(onlyResolved);
    }

    // The change storage the last commit listed `w`'s property in, if any.
    qf::zero::ModelElement::Impl::Storage* listing(const Watched& w) const
    {
        for (const auto& storage : m_model->lastCommittedChanges()) {
            if (storage->getUuid() == w.owner->getUuid() && storage->isChanged(static_cast<unsigned long>(w.id().index))) {
                return storage.get();
            }
        }
        return nullptr;
    }

    // The outermost commit lists a watched containment exactly when the protocol's verdict
    // says so, with the old contents the verdict names: what the protocol saved at the first
    // write, or what a linking resolution that came first saved.
    void checkReport()
    {
        ++m_commits;
        for (std::size_t k = 0; k < m_watched.size(); ++k) {
            const Watched& w = m_watched[k];
            const qf::zero::ReferenceCollection& live = w.collection();
            const protocol_oracle::Verdict v =
                m_oracle.verdict(w.id(), m_after[k], [&live](const qf::zero::ModelElement& e) { return live.peekResolveProxy(e); });
            m_divergences += v.divergence ? 1 : 0;
            qf::zero::ModelElement::Impl::Storage* const listed = listing(w);
            Contents old;
            if (listed) {
                const qf::zero::Value value =
                    listed->getOldValue(*w.property, qf::zero::ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS);
                old = w.list(*static_cast<const qf::zero::ReferenceCollection*>(
                    static_cast<const qf::zero::AbstractOwnedCollection*>(value.getCell())));
            }
            const bool sameOld = !listed || protocol_oracle::sameContents(w.shape, old, v.reportedOld());
            if (fuzzTracing()) {
                std::fprintf(stderr, "  commit: containment %zu %s%s%s%s\n", k, listed ? "listed" : "not listed",
                             v.written ? ", written" : "", v.resolvedFirst ? ", saved first by a resolution" : "",
                             v.divergence ? ", the divergence" : "");
            }
            if ((listed != nullptr) != v.reported() || !sameOld) {
                std::fprintf(stderr,
                             "commit of watched containment %zu: the library %s it; the protocol: %s, %s, %s, "
                             "%s, %s\n",
                             k, listed ? "lists" : "does not list", v.written ? "written" : "not written",
                             v.changed ? "changed" : "unchanged",
                             v.resolvedFirst ? "saved first by a resolution" : "not saved first by a resolution",
                             v.sameAsSaved ? "as at that save" : "not as at that save",
                             v.divergence ? "the divergence applies" : "no divergence");
                describe("  old by the library", old);
                describe("  old by the protocol", v.reportedOld());
                describe("  now", m_after[k]);
            }
            FUZZ_REQUIRE((listed != nullptr) == v.reported());
            FUZZ_REQUIRE(sameOld);
        }
    }

    // An abandon gives back what the protocol saved of each property it restores, and leaves
    // every other watched containment holding what it held before the call.
    void checkAbandon(const std::vector<Contents>& before, const std::vector<protocol_oracle::Oracle::Restore>& restores) const
    {
        std::vector<const Contents*> expected;
        for (const Contents& c : before) {
            expected.push_back(&c);
        }
        for (const protocol_oracle::Oracle::Restore& r : restores) {
            const std::size_t k = watchedAs(r.property.owner, r.property.index);
            FUZZ_REQUIRE(k != NONE);
            expected[k] = &r.contents; // an outer level's comes last, and holds
        }
        for (std::size_t k = 0; k < m_watched.size(); ++k) {
            const bool same = protocol_oracle::sameContents(m_watched[k].shape, m_after[k], *expected[k]);
            if (!same) {
                std::fprintf(stderr, "abandon of watched containment %zu:\n", k);
                describe("  given back", m_after[k]);
                describe(expected[k] == &before[k] ? "  held before, never saved" : "  saved by the protocol", *expected[k]);
            }
            FUZZ_REQUIRE(same);
        }
    }

    void traceCall(std::size_t resolving, const std::vector<Contents>& before, const std::vector<Event>& events) const
    {
        std::fprintf(stderr, "  %s at depth %d:", resolving == NONE ? "write" : "read", m_oracle.depth());
        for (const Event& e : events) {
            if (e.kind == EventKind::NotifyModifying && ofThisModel(e)) {
                std::fprintf(stderr, " announces %zu;", watchedAs(e.subject, e.index));
            } else if (e.kind == EventKind::ProxyResolved) {
                std::fprintf(stderr, " resolves %p to %p;", e.subject, e.other);
            } else if (e.kind == EventKind::ContainerSet || e.kind == EventKind::ContainerCleared) {
                std::fprintf(stderr, " %p %s %p;", e.subject, e.kind == EventKind::ContainerSet ? "contained by" : "let go by",
                             e.other);
            }
        }
        std::fprintf(stderr, "\n");
        for (std::size_t k = 0; k < m_watched.size(); ++k) {
            if (!protocol_oracle::sameContents(m_watched[k].shape, before[k], m_after[k])) {
                std::fprintf(stderr, "  containment %zu\n", k);
                describe("    before", before[k]);
                describe("    after", m_after[k]);
            }
        }
    }

    static void describe(const char* what, const Contents& contents)
    {
        std::fprintf(stderr, "%s:", what);
        for (const Entry& e : contents) {
            std::fprintf(stderr, " %p%s%s%s", static_cast<const void*>(e.element.getImpl()),
                         protocol_oracle::isProxy(e.element) ? " (proxy)" : "", e.key.empty() ? "" : " @", e.key.c_str());
        }
        std::fprintf(stderr, "\n");
    }

    qf::zero::Model::Impl* m_model; // the owners' model, which outlives the watch
    std::vector<Watched> m_watched;
    qf::zero::observe::ScopedRecorder m_recorder;
    protocol_oracle::Oracle m_oracle;
    std::vector<Contents> m_after; // what the last call left
    std::size_t m_commits = 0;
    std::size_t m_divergences = 0;
};

} // namespace fuzz_resolution
