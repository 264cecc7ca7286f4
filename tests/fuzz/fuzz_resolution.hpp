#pragma once
// What the scripts over proxy-aware collections share: resolving proxies one of the ways the
// framework does, the raw members offered an element of another class, and the change
// protocol kept beside the library, which every commit's report is held to.
#include "fuzz_script.hpp"

#include "../support/protocol_oracle.hpp"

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
// live collection, and how a collection of its type lists what it holds raw (proxies
// included, nothing resolved), which reads the live collection and the old value a commit
// reports alike.
struct Watched {
    const qf::zero::ModelElement::Impl* owner;
    const qf::zero::meta::Property* property;
    protocol_oracle::Shape shape;
    const qf::zero::ReferenceCollection* collection;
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
// protocol names; an abandon must give back what the protocol saved. Between the calls it is
// told of, nothing may announce a watched property or change what one holds, so that what it
// was told is all that happened.
class ProtocolWatch {
public:
    ProtocolWatch(const qf::zero::Model& model, std::vector<Watched> watched)
        : m_model(model.getImpl()), m_watched(std::move(watched)), m_after(contents())
    {
    }

    // A call that may write watched containments.
    template <class Call>
    void write(Call&& call)
    {
        run(NONE, call);
    }
    // A call that may resolve proxies of `m_watched[resolving]`: its announcements there are the
    // library's save before a resolution, no writes. It may still write the others, as a
    // replacement takes the element from the owner that held it.
    template <class Call>
    void read(std::size_t resolving, Call&& call)
    {
        run(resolving, call);
    }

private:
    using Contents = protocol_oracle::Contents;
    using Event = qf::zero::observe::Event;
    using EventKind = qf::zero::observe::EventKind;
    static constexpr std::size_t NONE = ~std::size_t{0};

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
            all.push_back(w.list(*w.collection));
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
    // abandon and an outermost commit to it.
    void settle(std::size_t resolving, const std::vector<Contents>& before)
    {
        std::vector<protocol_oracle::Oracle::Restore> restores;
        bool committed = false;
        for (const Event& event : m_recorder->events) {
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
                m_oracle.commit();
                committed = event.index == 1;
                break;
            case EventKind::TransactionUndone: {
                std::vector<protocol_oracle::Oracle::Restore> undone = m_oracle.abandon();
                restores.insert(restores.end(), undone.begin(), undone.end());
                break;
            }
            default: break;
            }
        }
        m_recorder->clear();
        m_after = contents();
        if (resolving != NONE) {
            noteResolutions(resolving, before[resolving], m_after[resolving]);
        }
        FUZZ_REQUIRE(m_oracle.depth() == m_model->transactionDepth());
        for (const auto& restore : restores) {
            checkRestored(restore);
        }
        if (committed) {
            checkReport();
            m_oracle.clear();
        }
    }

    // Each proxy of `before` that the read replaced by the element it stands for: in a sequence
    // in its own slot, in a set or a map as the element filed anew while the proxy left the
    // side table. A resolution to an element of the owner's model is the one the library saves
    // before.
    void noteResolutions(std::size_t k, const Contents& before, const Contents& after)
    {
        const Watched& w = m_watched[k];
        const auto resolved = [&](const protocol_oracle::Entry& proxy, const protocol_oracle::Entry& as) {
            const bool links = as.element.getImpl()->getModelStamp() == w.owner->getModelStamp();
            m_oracle.resolved(w.id(), proxy.element, as.element, as.key, links);
        };
        const auto isProxy = [](const protocol_oracle::Entry& e) { return protocol_oracle::isProxy(e.element); };
        if (w.shape == protocol_oracle::Shape::Sequence) {
            for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
                if (isProxy(before[i]) && !isProxy(after[i])) {
                    resolved(before[i], after[i]);
                }
            }
            return;
        }
        const auto holds = [](const Contents& c, const protocol_oracle::Entry& e) {
            return std::any_of(c.begin(), c.end(), [&e](const protocol_oracle::Entry& x) { return x.element.getImpl() == e.element.getImpl(); });
        };
        Contents gone;
        for (const protocol_oracle::Entry& e : before) {
            if (isProxy(e) && !holds(after, e)) {
                gone.push_back(e);
            }
        }
        for (const protocol_oracle::Entry& e : after) {
            if (isProxy(e) || holds(before, e)) {
                continue;
            }
            const auto proxy = std::find_if(gone.begin(), gone.end(), [&](const protocol_oracle::Entry& p) {
                return w.collection->peekResolveProxy(p.element).getImpl() == e.element.getImpl();
            });
            if (proxy != gone.end()) {
                resolved(*proxy, e);
                gone.erase(proxy);
            }
        }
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

    void checkReport() const
    {
        for (std::size_t k = 0; k < m_watched.size(); ++k) {
            const Watched& w = m_watched[k];
            const protocol_oracle::Verdict v = m_oracle.verdict(
                w.id(), m_after[k], [&w](const qf::zero::ModelElement& e) { return w.collection->peekResolveProxy(e); });
            qf::zero::ModelElement::Impl::Storage* const listed = listing(w);
            Contents old;
            if (listed) {
                const qf::zero::Value value =
                    listed->getOldValue(*w.property, qf::zero::ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS);
                old = w.list(*static_cast<const qf::zero::ReferenceCollection*>(
                    static_cast<const qf::zero::AbstractOwnedCollection*>(value.getCell())));
            }
            const bool sameOld = !listed || protocol_oracle::sameContents(w.shape, old, v.reportedOld());
            if ((listed != nullptr) != v.reported() || !sameOld) {
                std::fprintf(stderr,
                             "commit of watched containment %zu: the library %s it; the protocol: %s, %s, %s, "
                             "%s, %s\n",
                             k, listed ? "lists" : "does not list", v.written ? "written" : "not written",
                             v.changed ? "changed" : "unchanged", v.resolvedFirst ? "saved first by a resolution" : "saved first by a write",
                             v.sameAsBegin ? "as at the begin" : "not as at the begin",
                             v.divergence ? "the divergence applies" : "no divergence");
                describe("  old by the library", old);
                describe("  old by the protocol", v.reportedOld());
                describe("  at the begin", v.begin);
                describe("  now", m_after[k]);
            }
            FUZZ_REQUIRE((listed != nullptr) == v.reported());
            FUZZ_REQUIRE(sameOld);
        }
    }

    void checkRestored(const protocol_oracle::Oracle::Restore& restore) const
    {
        const std::size_t k = watchedAs(restore.property.owner, restore.property.index);
        const bool same = protocol_oracle::sameContents(m_watched[k].shape, m_after[k], restore.contents);
        if (!same) {
            std::fprintf(stderr, "abandon of watched containment %zu:\n", k);
            describe("  given back", m_after[k]);
            describe("  saved by the protocol", restore.contents);
        }
        FUZZ_REQUIRE(same);
    }

    static void describe(const char* what, const Contents& contents)
    {
        std::fprintf(stderr, "%s:", what);
        for (const protocol_oracle::Entry& e : contents) {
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
};

} // namespace fuzz_resolution
