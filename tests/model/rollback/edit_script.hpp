#pragma once
// Running an edit script on a seeded record: the names of the elements it meets, alike in a
// record and in its twin, so that both runs pick the same elements and their reports compare;
// the watch that tells the protocol oracle what each step did; and the runner of the steps.
#include "script_steps.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/collections/generic_primitive_interface.hpp"
#include "qf0/model/transaction.hpp"
#include "qf0/observe/recorder.hpp"

#include <boost/uuid/random_generator.hpp>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace rollback_test {

// Names of the elements a script meets, alike in a record and in its twin, whose uuids are
// drawn afresh in every model: the record's elements by their place in the first walk of it,
// every element a step makes by the script run, the step's place and the order it made
// them in. Held by uuid, so no handle outlives a script.
struct Names {
    static constexpr std::uint64_t kNoStep = (std::uint64_t{1} << 24) - 1; // named by a walk, not by a step

    std::map<boost::uuids::uuid, std::uint64_t> of;
    std::vector<boost::uuids::uuid> loose; // the elements steps made outside the record, in order, each once
    std::uint64_t run = 0;                 // the script runs so far

    // The elements that proxies name before any step made them, each with its class; a later
    // step may make one under its identity.
    std::vector<std::pair<boost::uuids::uuid, const ClassEntry*>> pending;

    // Another model, registered under `peerIdentity`, whose elements proxies of the record may
    // name; `peerMade` keeps what steps made there alive for as long as the record lives.
    const Model* peer = nullptr;
    std::u16string peerIdentity;
    std::vector<ModelElement> peerMade;

    // Where each element that left the record alive was last held: its owner and the property.
    // An abandoned transaction takes back what its steps noted here, as it takes back the
    // steps, so that a record and its twin put back the same elements in the same places.
    struct Place {
        boost::uuids::uuid owner;
        std::uint64_t property;
    };
    std::map<boost::uuids::uuid, Place> left;

    // The collection the script works on most (script_focus.hpp), while its owner lives.
    std::optional<Place> focus;

    // The proxies a step turned into their elements in place, which no abandon turns back, each
    // with whether the containment that held it keeps an order; and how many of those an
    // abandoned transaction of the script enclosed, which a twin without its steps never made.
    struct Arrival {
        boost::uuids::uuid uuid;
        bool ordered;
    };
    std::vector<Arrival> arrived;
    std::size_t arrivalsPastAbandons = 0;

    // What an abandoned transaction gives back, as it takes back the steps that changed it: the
    // loose elements its steps made, the pending ones they made or named, where the elements
    // they took out were held, and the names of the elements they made. Else an element made
    // inside it and made again after it would be listed twice, or keep the name of the step
    // the abandon took back, and a record and its twin would draw different elements.
    struct Undoable {
        std::vector<boost::uuids::uuid> loose;
        std::vector<std::pair<boost::uuids::uuid, const ClassEntry*>> pending;
        std::map<boost::uuids::uuid, Place> left;
        std::map<boost::uuids::uuid, std::uint64_t> of;
    };
    Undoable undoable() const { return {loose, pending, left, of}; }
    void giveBack(Undoable&& before)
    {
        loose = std::move(before.loose);
        pending = std::move(before.pending);
        left = std::move(before.left);
        of = std::move(before.of);
    }

    // Unnamed elements come last among equal pictures.
    std::uint64_t find(const boost::uuids::uuid& uuid) const
    {
        const auto it = of.find(uuid);
        return it == of.end() ? ~std::uint64_t{0} : it->second;
    }
    static std::uint64_t make(std::uint64_t run, std::uint64_t at, std::uint64_t made) { return run << 44 | at << 20 | made; }
    std::string textOf(const boost::uuids::uuid& uuid) const
    {
        const std::uint64_t name = find(uuid);
        if (name == ~std::uint64_t{0}) {
            return "an element no step made";
        }
        const std::uint64_t at = name >> 20 & kNoStep, made = name & ((1u << 20) - 1);
        return "run " + std::to_string(name >> 44) + (at == kNoStep ? " walk #" : " step " + std::to_string(at) + " #") +
               std::to_string(made);
    }
};

// The children of `c`, an unordered collection's in the order of their pictures, equal ones
// in the order of their names: a hash set iterates in the order of its elements' uuids,
// which are drawn afresh in every model, so a record and its twin would otherwise pick
// different children for the same step.
inline std::vector<ModelElement> childrenInReplayOrder(const qf::zero::ReferenceCollection& c, const meta::Property& p,
                                                       const Names* names = nullptr)
{
    std::vector<ModelElement> children = c.getAllValuesAndProxies();
    if (p.impl()->isOrdered()) {
        return children;
    }
    std::vector<std::pair<std::pair<std::string, std::uint64_t>, ModelElement>> keyed;
    for (const ModelElement& child : children) {
        keyed.push_back({{describe(child, false), names && child.getImpl() ? names->find(child.getImpl()->getUuid()) : 0}, child});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    children.clear();
    for (auto& [key, child] : keyed) {
        children.push_back(child);
    }
    return children;
}

// Whether `child` belongs to the model of `owner`, as no element of another model does, nor a
// proxy that names one: no step edits another model, and a record and its twin must list the
// same elements whether or not such a proxy was resolved.
inline bool ofModelOf(const ModelElement& owner, const ModelElement& child)
{
    const ModelElement::Impl& impl = *child.getImpl();
    return impl.getModelImpl() == owner.getImpl()->getModelImpl() && !(impl.isProxy() && impl.getProxyId() && impl.getProxyId()->model);
}

// Every element of the subtree, the root first; a dead element is listed but not entered, and
// what belongs to another model is left out (ofModelOf).
inline void collect(const ModelElement& e, std::vector<ModelElement>& out, const Names* names = nullptr)
{
    out.push_back(e);
    if (!e.getImpl()->isValid() || !e.getImpl()->getModelImpl()) {
        return;
    }
    const ClassEntry* entry = entryOf(e.getImpl()->getMetaClass());
    if (!entry) {
        return;
    }
    for (const meta::Property& p : propertiesOf(*e.getImpl(), entry->n)) {
        if (!p.impl()->isComposite()) {
            continue;
        }
        const Value v = e.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY);
        if (!p.impl()->isMany()) {
            if (v.hasCell() && v.getValue<ModelElement>().getImpl() && ofModelOf(e, v.getValue<ModelElement>())) {
                collect(v.getValue<ModelElement>(), out, names);
            }
            continue;
        }
        const auto* c = static_cast<const qf::zero::ReferenceCollection*>(static_cast<const qf::zero::AbstractOwnedCollection*>(v.getCell()));
        for (const ModelElement& child : childrenInReplayOrder(*c, p, names)) {
            if (child.getImpl() && ofModelOf(e, child)) {
                collect(child, out, names);
            }
        }
    }
}

// A proxy of `entry`'s class in `model`, standing for the element `id` names.
inline ModelElement makeProxy(const ClassEntry& entry, const Model& model, const qf::zero::ProxyId& id)
{
    using Maker = ModelElement (*)(const Model&, const qf::zero::ProxyId&);
    static const std::vector<Maker> makers = [] {
        std::vector<Maker> rows; // in the order of concreteClasses()
        generated::ConcreteClasses::forEach([&]<class Entry>() {
            using C = typename Entry::Class;
            rows.push_back([](const Model& m, const qf::zero::ProxyId& named) { return ModelElement(cv::element::createProxy<C>(m, named)); });
        });
        return rows;
    }();
    return makers[static_cast<std::size_t>(&entry - concreteClasses().data())](model, id);
}

// Keeps a protocol oracle beside a script's run: tells it every transaction, the raw contents
// of the record's containments before each step, which of them a write step announced, and
// which proxies a read replaced by their elements; and checks what each abandon gives back
// against what the oracle says comes back.
//
// A step is one or more phases, each ended by a picture of the record: a read phase (its
// announcements are those the library makes before a resolution that links, no writes) and,
// for a write step, the write itself after it, every announcement of which is a write. A
// write call that would resolve before writing is preceded by the same read made explicitly
// (Runner), so that the picture before the write holds what the write found; a resolution a
// write still makes before announcing is reported as a fault of the watch.
class ProtocolWatch {
public:
    using Oracle = protocol_oracle::Oracle;
    using Property = protocol_oracle::Property;
    using Contents = protocol_oracle::Contents;

    ProtocolWatch(Oracle& oracle, const Model& model, const ModelElement& root) : m_oracle(oracle), m_model(model), m_root(root)
    {
    }

    Oracle& oracle() const noexcept { return m_oracle; }
    const std::string& problem() const noexcept { return m_problem; }
    void atStep(std::size_t i, const std::string& what) { m_step = "step " + std::to_string(i) + " (" + what + ")"; }

    void begin() { m_oracle.begin(); }
    void commit() { m_oracle.commit(); }

    // `undo` abandons the library's innermost transaction. What it gives back must be what the
    // oracle says, and every other watched containment must keep what it holds.
    void abandon(const std::function<void()>& undo)
    {
        const std::vector<Oracle::Restore> restores = m_oracle.abandon();
        undo();
        m_recorder->clear();
        std::map<Property, const Contents*> expected;
        for (const auto& [p, held] : m_known) {
            if (held.live) {
                expected[p] = &held.contents;
            }
        }
        for (const Oracle::Restore& r : restores) {
            expected[r.property] = &r.contents;
        }
        for (const auto& [p, contents] : expected) {
            const Held& held = m_known.at(p);
            if (!live(held.owner)) {
                continue;
            }
            const Contents now = rawContents(held.owner, held.property);
            if (!protocol_oracle::sameContents(held.shape, *contents, now) && m_problem.empty()) {
                m_problem = m_step + ": the abandon left " + nameOf(held) + " holding " + text(now) + ", not " + text(*contents);
            }
        }
        // What the abandon gave back is what the next check starts from.
        picture(m_oracle.depth() > 0);
        m_pictureHolds = true;
    }

    // A step starts: the oracle is told what every watched containment holds. Where the step
    // before ended with a picture and no event came since, that picture still holds: between
    // steps the runner only reads the record in memory, and a resolution such a read made
    // would be an event.
    void startStep()
    {
        const bool quiet = takeEvents().empty();
        if (m_pictureHolds && quiet) {
            tellOracle();
        } else {
            picture();
        }
        m_pictureHolds = false;
    }

    // What ran since the last picture was a read: the resolutions it made are told, and the
    // record is pictured again for what comes next.
    void readDone()
    {
        const std::vector<qf::zero::observe::Event> events = takeEvents();
        // The resolutions are told before the new picture: a resolution's save holds what
        // the property held before the read.
        std::vector<Earlier> before;
        picture(false, &before);
        for (const Earlier& was : before) {
            const Property& p = was.property;
            const Held& held = m_known.at(p);
            Contents replayed = was.contents;
            for (const Found& r : resolutionsIn(was.contents, held, events)) {
                m_oracle.resolved(p, r.proxy, r.element, r.key, r.links, replayed);
                replace(replayed, r);
            }
            if (!protocol_oracle::sameContents(held.shape, replayed, held.contents) && m_problem.empty()) {
                m_problem = m_step + ": a read changed " + nameOf(held) + " from " + text(was.contents) + " to " + text(held.contents) +
                            " beyond resolving its proxies";
            }
        }
        tellOracle();
    }

    // The step ended: as a read, or as a write whose every announcement since the last
    // picture is a write.
    void endStep(bool write)
    {
        m_pictureHolds = true;
        if (!write) {
            readDone();
            return;
        }
        const std::vector<qf::zero::observe::Event> events = takeEvents();
        for (const qf::zero::observe::Event& e : events) {
            if (e.kind == qf::zero::observe::EventKind::NotifyModifying) {
                const Property p{e.subject, e.index};
                if (const auto found = m_known.find(p); found != m_known.end() && found->second.live) {
                    m_oracle.wrote(p);
                }
            }
        }
        std::vector<Earlier> before;
        picture(true, &before);
        for (const Earlier& was : before) {
            const Held& held = m_known.at(was.property);
            for (const Found& r : resolutionsIn(was.contents, held, events)) {
                if (!r.announcedFirst) {
                    ++m_unannounced;
                    if (std::getenv("CV_ROLLBACK_TRACE")) {
                        std::fprintf(stderr, "%s: a proxy in %s left for its element before the write announced it\n", m_step.c_str(),
                                     nameOf(held).c_str());
                    }
                }
            }
        }
    }

    // How many write steps put an element in its proxy's place before announcing the
    // containment: a resolution inside a write that the runner did not make an explicit read
    // (then the picture before the write is not what the write found), or a write that itself
    // put the element there after a refused resolution (then nothing is lost).
    std::size_t unannounced() const noexcept { return m_unannounced; }

    // What a watched containment holds now.
    Contents now(Property p) const
    {
        const auto found = m_known.find(p);
        return found == m_known.end() || !live(found->second.owner) ? Contents{} : rawContents(found->second.owner, found->second.property);
    }

    // Whether a watched containment keeps an order of its own (a picture sorts the others).
    bool ordered(Property p) const
    {
        const auto found = m_known.find(p);
        return found == m_known.end() || found->second.property.impl()->isOrdered();
    }

    // Whether the owner of a watched containment is still a live element of its model.
    bool ownerLive(Property p) const
    {
        const auto found = m_known.find(p);
        return found != m_known.end() && live(found->second.owner);
    }

    // The containment as a report names it: its owner's name and class, and the property.
    std::string nameOf(Property p, const Names& names) const
    {
        const auto found = m_known.find(p);
        return found == m_known.end() ? "an unwatched containment" : nameOf(found->second, &names);
    }

    // Contents as text, each member by its name.
    std::string text(const Contents& contents, const Names* names = nullptr) const
    {
        const Names* const n = names ? names : m_names;
        std::string out = "[";
        for (const protocol_oracle::Entry& e : contents) {
            const ModelElement::Impl* impl = e.element.getImpl();
            out += out.size() > 1 ? ", " : "";
            out += n ? n->textOf(impl->getUuid()) : std::to_string(reinterpret_cast<std::uintptr_t>(impl));
            out += impl->isProxy() ? " (proxy)" : "";
            if (!e.key.empty()) {
                const std::string key = readableKey(e.key);
                out += " under " + (key.size() <= 24 ? key : key.substr(0, 16) + "...#" + std::to_string(std::hash<std::string>{}(key)));
            }
        }
        return out + "]";
    }

    void nameWith(const Names& names) { m_names = &names; }

private:
    struct Held {
        ModelElement owner;
        meta::Property property;
        protocol_oracle::Shape shape;
        Contents contents;
        bool live; // at the last picture
    };
    // What a containment held at the picture before, where its owner was live at both.
    struct Earlier {
        Property property;
        Contents contents;
    };
    // A proxy replaced by its element between two pictures.
    struct Found {
        ModelElement proxy, element;
        std::string key;
        bool links;          // a container link changed with it: the element's, or the proxy's own
        bool announcedFirst; // the containment was announced before the resolution
    };

    static bool live(const ModelElement& e)
    {
        const ModelElement::Impl* impl = e.getImpl();
        return impl && impl->isValid() && impl->getModelImpl() && !impl->isProxy();
    }

    std::string nameOf(const Held& held, const Names* names = nullptr) const
    {
        const Names* const n = names ? names : m_names;
        const ModelElement::Impl& owner = *held.owner.getImpl();
        const ClassEntry* entry = entryOf(owner.getMetaClass());
        const std::u16string property = held.property.impl()->getName();
        return (n ? n->textOf(owner.getUuid()) : std::string("an element")) + " " + (entry ? entry->name : "?") + "." +
               std::string(property.begin(), property.end());
    }

    // The events since the last picture, taken from the recorder; the elements they made are
    // noted, so that no picture takes in their containments.
    std::vector<qf::zero::observe::Event> takeEvents()
    {
        std::vector<qf::zero::observe::Event> events = std::move(m_recorder->events);
        m_recorder->clear();
        for (const qf::zero::observe::Event& e : events) {
            if (e.kind == qf::zero::observe::EventKind::NotifyCreated) {
                m_created.insert(e.subject);
            }
        }
        return events;
    }

    // Every watched containment read again, and those of record elements not watched yet
    // taken in; elements made in this transaction are left out, as the report leaves them.
    // The oracle is told the picture unless the caller tells it later; `earlier` is given
    // what the containments whose owners were live at the picture before held then.
    void picture(bool tell = true, std::vector<Earlier>* earlier = nullptr)
    {
        for (auto& [p, held] : m_known) {
            const bool wasLive = std::exchange(held.live, live(held.owner));
            if (!held.live) {
                continue;
            }
            Contents now = rawContents(held.owner, held.property);
            if (earlier && wasLive) {
                earlier->push_back({p, std::move(held.contents)});
            }
            held.contents = std::move(now);
        }
        takeIn(m_root);
        if (tell) {
            tellOracle();
        }
    }

    // Walks the subtree under `e` as collect does, in no order of its own, and watches every
    // containment of its live elements that is not watched yet. The members of a watched
    // containment are those the picture has just read, so nothing is read twice.
    void takeIn(const ModelElement& e)
    {
        ModelElement::Impl& impl = *e.getImpl();
        const ClassEntry* entry = entryOf(impl.getMetaClass());
        if (!impl.isValid() || !impl.getModelImpl() || !entry) {
            return;
        }
        const bool watched = live(e) && !m_created.contains(&impl);
        for (const meta::Property& p : propertiesOf(impl, entry->n)) {
            if (!p.impl()->isComposite()) {
                continue;
            }
            const Property key{&impl, p.impl()->getIndex()};
            auto known = m_known.find(key);
            if (known == m_known.end() && watched) {
                known = m_known.emplace(key, Held{e, p, shapeOf(e, p), rawContents(e, p), true}).first;
            }
            Contents unwatched;
            const Contents* members = &unwatched;
            if (known != m_known.end() && known->second.live) {
                members = &known->second.contents;
            } else {
                unwatched = rawContents(e, p);
            }
            for (const protocol_oracle::Entry& member : *members) {
                if (member.element.getImpl() && ofModelOf(e, member.element)) {
                    takeIn(member.element);
                }
            }
        }
    }

    // The oracle learns what every watched containment held at the last picture.
    void tellOracle()
    {
        for (const auto& [p, held] : m_known) {
            if (held.live) {
                m_oracle.before(p, held.shape, held.contents);
            }
        }
    }

    static std::size_t count(const Contents& c, const ModelElement::Impl* e)
    {
        return static_cast<std::size_t>(std::count_if(c.begin(), c.end(), [e](const protocol_oracle::Entry& x) { return x.element.getImpl() == e; }));
    }

    // The proxies of `was` that the framework's resolutions among `events` replaced by their
    // elements by the time of `now`. A proxy that became its element in place, kept apart by a
    // set or a map, is filed as itself by the resolution passes, which link it as they link a
    // resolved element: no framework resolution names it, so it is found by that link, and
    // told as a resolution of itself.
    static std::vector<Found> resolutionsIn(const Contents& was, const Held& now, const std::vector<qf::zero::observe::Event>& events)
    {
        using qf::zero::observe::EventKind;
        std::vector<Found> found;
        const void* const owner = now.owner.getImpl();
        const std::uint64_t index = now.property.impl()->getIndex();
        bool announced = false;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const qf::zero::observe::Event& e = events[i];
            if (e.kind == EventKind::NotifyModifying && e.subject == owner && e.index == index) {
                announced = true;
            }
            if (e.kind == EventKind::ContainerSet && e.other == owner) {
                const auto* member = static_cast<const ModelElement::Impl*>(e.subject);
                const auto filed = std::find_if(now.contents.begin(), now.contents.end(),
                                                 [member](const protocol_oracle::Entry& x) { return x.element.getImpl() == member; });
                if (!member->isProxy() && count(was, member) > 0 && filed != now.contents.end()) {
                    found.push_back({ModelElement(member), ModelElement(member), filed->key, true, announced});
                }
                continue;
            }
            if (e.kind != EventKind::ProxyResolved || !e.other) {
                continue;
            }
            const auto* proxy = static_cast<const ModelElement::Impl*>(e.subject);
            const auto* element = static_cast<const ModelElement::Impl*>(e.other);
            const bool seen = std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.proxy.getImpl() == proxy; });
            if (seen || count(was, proxy) == 0 || count(now.contents, proxy) >= count(was, proxy) ||
                count(now.contents, element) <= count(was, element)) {
                continue;
            }
            const auto filed = std::find_if(now.contents.begin(), now.contents.end(),
                                             [element](const protocol_oracle::Entry& x) { return x.element.getImpl() == element; });
            bool links = false;
            for (std::size_t j = i + 1; j < events.size() && events[j].kind != EventKind::ProxyResolved; ++j) {
                links = links || (events[j].kind == EventKind::ContainerSet && events[j].subject == element && events[j].other == owner) ||
                        (events[j].kind == EventKind::ContainerCleared && events[j].subject == proxy);
            }
            found.push_back({ModelElement(proxy), ModelElement(element), filed->key, links, announced});
        }
        return found;
    }

    // `contents` with the resolution's proxy replaced by its element: in its place in a
    // sequence or a single child, filed under its key in a keyed collection.
    static void replace(Contents& contents, const Found& r)
    {
        const auto at = std::find_if(contents.begin(), contents.end(),
                                     [&r](const protocol_oracle::Entry& x) { return x.element.getImpl() == r.proxy.getImpl(); });
        if (at != contents.end()) {
            *at = protocol_oracle::Entry{r.element, r.key};
        }
    }

    Oracle& m_oracle;
    Model m_model;
    ModelElement m_root;
    const Names* m_names = nullptr;
    qf::zero::observe::ScopedRecorder m_recorder;
    std::set<const void*> m_created; // made in this outermost transaction, as NotifyCreated told
    std::map<Property, Held> m_known;
    bool m_pictureHolds = false; // the last picture was the end of a step's, or of an abandon
    std::string m_step, m_problem;
    std::size_t m_unannounced = 0;
};

// Runs a script on the record under `root`. Transactions of the script nest inside the one
// the caller holds open; failing steps are refused by the library and left at that.
class Runner {
public:
    // Names every element of the record that has no name yet, in the order of a walk. A
    // watch, when given, is told every step.
    Runner(const Model& model, const ModelElement& root, Names& names, ProtocolWatch* watch = nullptr)
        : m_model(model), m_root(root), m_names(names), m_watch(watch)
    {
        m_run = ++m_names.run;
        collect(m_root, m_elements, &m_names);
        nameUnnamed();
        m_elements.clear();
    }

    // Stops at the first step that leaves a dead element (destroyed, or without a model) in
    // the record, and names that step in `broken()`.
    void run(const std::vector<Op>& ops)
    {
        for (std::size_t i = 0; i < ops.size() && m_broken.empty() && (!m_watch || m_watch->problem().empty()); ++i) {
            m_at = ops[i].at;
            m_made = 0;
            if (m_elements.empty()) {
                collect(m_root, m_elements, &m_names);
            }
            const std::vector<ModelElement> before = m_elements;
            const std::vector<Names::Place> places = placesOf(before);
            if (m_watch) {
                m_watch->atStep(i, stepName(ops[i].step));
                m_watch->startStep();
            }
            step(ops[i]);
            if (m_watch && !isTransactionStep(ops[i].step)) {
                m_watch->endStep(ops[i].step != Step::Read);
            }
            m_elements.clear();
            collect(m_root, m_elements, &m_names);
            nameUnnamed();
            if (!isTransactionStep(ops[i].step)) {
                noteLeft(before, places);
            }
            for (const ModelElement& e : m_elements) {
                if (!e.getImpl()->isValid() || !e.getImpl()->getModelImpl()) {
                    m_broken = "step " + std::to_string(i) + " (" + stepName(ops[i].step) + ") left a dead " +
                               entryOf(e.getImpl()->getMetaClass())->name + (e.getImpl()->isProxy() ? " proxy" : "") +
                               " in the record";
                    break;
                }
            }
        }
        while (!m_open.empty()) {
            commitInnermost();
        }
        m_elements.clear(); // no handle of the script outlives it
    }

    static bool isTransactionStep(Step s) { return s == Step::Begin || s == Step::Commit || s == Step::Abandon; }

    void commitInnermost()
    {
        m_open.back().transaction.commit();
        m_open.pop_back();
        if (m_watch) {
            m_watch->commit();
        }
    }

    const std::string& broken() const noexcept { return m_broken; }

    static std::string stepName(Step s)
    {
        static const char* names[] = {"edit",     "begin", "commit",  "abandon", "destroy", "create loose",
                                      "proxy",    "read",  "put back", "replace", "refile",  "arrive"};
        return names[static_cast<int>(s)];
    }

private:
    void step(const Op& op)
    {
        if (tracing()) {
            std::fprintf(stderr, "step %s\n", stepName(op.step).c_str());
        }
        switch (op.step) {
        case Step::Begin:
            m_open.push_back({m_model.getImpl()->beginTransaction(false), m_names.undoable(), m_names.arrived.size()});
            if (m_watch) {
                m_watch->begin();
            }
            return;
        case Step::Commit: commitInnermost(); return;
        case Step::Abandon: {
            Opened ended = std::move(m_open.back());
            m_open.pop_back();
            const auto undo = [&] { ended.transaction = qf::zero::Transaction(); };
            if (m_watch) {
                m_watch->abandon(undo);
            } else {
                undo();
            }
            m_names.giveBack(std::move(ended.names));
            m_names.arrivalsPastAbandons += m_names.arrived.size() - ended.arrivals;
            return;
        }
        default: break;
        }
        const ModelElement target = m_elements[pick(op.element, m_elements.size())];
        try {
            if (op.step == Step::Destroy) {
                if (target != m_root && !heldApart(target)) {
                    target.getImpl()->destroy();
                }
            } else if (op.step == Step::CreateLoose) {
                if (!m_names.pending.empty() && pick(op.action, 4) != 0) {
                    makePending(op);
                } else {
                    madeLoose(concreteClasses()[pick(op.seed, concreteClasses().size())].create(m_model));
                }
            } else if (op.step == Step::Proxy) {
                putProxy(op);
            } else if (op.step == Step::Read) {
                read(op);
            } else if (op.step == Step::PutBack) {
                putBack(op);
            } else if (op.step == Step::Replace) {
                replaceByElement(op);
            } else if (op.step == Step::Refile) {
                refile(op);
            } else if (op.step == Step::Arrive) {
                arrive(op);
            } else if (const std::optional<Containment> focused = focusFor(op)) {
                edit(focused->owner, op, &focused->property);
            } else {
                edit(target, op);
            }
        } catch (const std::exception&) {
            // Refused: a key already taken, a position out of range, a type that does not fit.
        }
    }

    static std::uint64_t pick(std::uint64_t x, std::uint64_t n) { return n == 0 ? 0 : x % n; }

    // What ran of the step so far only read: a write call comes next. A write that would
    // resolve a proxy before announcing the containment is preceded by that read made here
    // explicitly, so that the watch's picture before the write is what the write finds.
    void readBeforeWrite()
    {
        if (m_watch) {
            m_watch->readDone();
        }
    }

    // A key setter asks the map that holds the entry, through its resolving read, whether
    // another entry holds the new key.
    void readKeyedContainer(const ModelElement& target)
    {
        const ModelElement::Impl& impl = *target.getImpl();
        ModelElement::Impl* const owner = impl.basicContainer();
        const meta::Property through = impl.containmentFeature();
        if (!owner || !through.getImpl() || !through.impl()->isMany()) {
            return;
        }
        const protocol_oracle::Shape shape = shapeOf(ModelElement(owner), through);
        if (shape == protocol_oracle::Shape::Map || shape == protocol_oracle::Shape::Multimap) {
            (void)owner->getPropertyValue(through, Tag::PUBLIC_ACCESS);
            readBeforeWrite();
        }
    }

    // The single child's setter resolves the stored proxy before it compares and writes.
    void readSingleChild(const ModelElement& owner, const meta::Property& p)
    {
        (void)owner.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS);
        readBeforeWrite();
    }

    // CV_ROLLBACK_TRACE prints each edit, to cut a failing script down by hand.
    static bool tracing()
    {
        return std::getenv("CV_ROLLBACK_TRACE") != nullptr;
    }

    // Edits a property of `target` the step draws, or `only`.
    void edit(const ModelElement& target, const Op& op, const meta::Property* only = nullptr)
    {
        // Such a proxy may become its element in place, whose containments the watch takes in
        // only then: an edit before would be a write it never saw.
        if (pendingNamedBy(target)) {
            return;
        }
        ModelElement::Impl& impl = *target.getImpl();
        const ClassEntry* entry = entryOf(impl.getMetaClass());
        const std::vector<meta::Property> properties = entry ? propertiesOf(impl, entry->n) : std::vector<meta::Property>{};
        if (properties.empty()) {
            return;
        }
        const meta::Property p = only ? *only : properties[pick(op.property, properties.size())];
        Rng rng(op.seed);
        if (tracing()) {
            const std::u16string name = p.impl()->getName();
            std::fprintf(stderr, "edit %s %s.%s action %llu position %llu\n", m_names.textOf(impl.getUuid()).c_str(), entry->name.c_str(),
                         std::string(name.begin(), name.end()).c_str(), static_cast<unsigned long long>(op.action % 6),
                         static_cast<unsigned long long>(op.position));
        }
        if (!p.impl()->isMany() && !p.impl()->isComposite()) {
            Value v = drawValue(p, rng);
            if (!v.getType()) {
                return;
            }
            if (p.impl()->getValueFlags() == 0 && pick(op.action, 4) == 0) {
                Value empty;
                empty.m_type = v.getType();
                empty.m_kind = qf::zero::VALUE_SINGLE;
                v = empty; // an optional attribute cleared
            }
            readKeyedContainer(target);
            impl.setPropertyValue(p, v, Tag::PUBLIC_ACCESS);
            return;
        }
        if (!p.impl()->isMany()) {
            const ModelElement made = pick(op.action, 3) == 0 ? ModelElement() : newChild(p, rng);
            Value v = made.getImpl() ? Value::createElementValue<ModelElement>(p, made) : Value();
            if (!made.getImpl()) {
                // An empty value of the property's class clears the child.
                v = impl.getPropertyValue(p, Tag::IN_MEMORY_ONLY);
                if (v.hasCell() && v.getValue<ModelElement>() && ofThisModel(v.getValue<ModelElement>())) {
                    v.getValue<ModelElement>().getImpl()->destroy();
                }
                return;
            }
            readSingleChild(target, p);
            impl.setPropertyValue(p, v, Tag::PUBLIC_ACCESS);
            return;
        }
        // The reflective read of a collection resolves its proxies before the edit.
        const Value live = impl.getPropertyValue(p, Tag::PUBLIC_ACCESS);
        readBeforeWrite();
        auto* owned = static_cast<qf::zero::AbstractOwnedCollection*>(live.getCell());
        if (p.impl()->isComposite()) {
            editChildren(static_cast<qf::zero::ReferenceCollection&>(*owned), p, op, rng);
        } else {
            editValues(static_cast<qf::zero::AbstractPrimitiveCollection&>(*owned), p, op, rng);
        }
    }

    ModelElement newChild(const meta::Property& p, Rng& rng)
    {
        const std::vector<const ClassEntry*> classes = fitting(p.impl()->getType());
        if (classes.empty()) {
            return ModelElement();
        }
        std::unique_ptr<ModelElement::Builder> b = drawBuilder(*classes[rollback_test::draw(rng, classes.size())], m_model, rng, 1);
        const ModelElement made = b->create(boost::uuids::nil_uuid());
        nameTree(made);
        return made;
    }

    // --- names ---

    void name(const ModelElement& e) { m_names.of.try_emplace(e.getImpl()->getUuid(), Names::make(m_run, m_at, m_made++)); }
    void nameTree(const ModelElement& e)
    {
        std::vector<ModelElement> tree;
        collect(e, tree, &m_names);
        for (const ModelElement& member : tree) {
            name(member);
        }
    }
    void nameUnnamed()
    {
        for (const ModelElement& e : m_elements) {
            if (!m_names.of.contains(e.getImpl()->getUuid())) {
                name(e);
            }
        }
    }
    void madeLoose(const ModelElement& made)
    {
        nameTree(made);
        m_names.loose.push_back(made.getImpl()->getUuid());
    }

    // --- elements that left the record, and putting them back ---

    static std::vector<Names::Place> placesOf(const std::vector<ModelElement>& elements)
    {
        std::vector<Names::Place> places;
        for (const ModelElement& e : elements) {
            const ModelElement::Impl* owner = e.getImpl()->basicContainer();
            const meta::Property p = e.getImpl()->containmentFeature();
            places.push_back({owner ? owner->getUuid() : boost::uuids::uuid{}, p.getImpl() ? p.impl()->getIndex() : 0});
        }
        return places;
    }

    static bool isLoose(const ModelElement& e)
    {
        const ModelElement::Impl& impl = *e.getImpl();
        return impl.isValid() && impl.getModelImpl() && !impl.isProxy() && !impl.basicContainer();
    }

    // Notes every element of `before` the step took out of the record and left alive and loose.
    void noteLeft(const std::vector<ModelElement>& before, const std::vector<Names::Place>& places)
    {
        std::vector<const ModelElement::Impl*> now;
        for (const ModelElement& e : m_elements) {
            now.push_back(e.getImpl());
        }
        std::sort(now.begin(), now.end());
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (places[i].property != 0 && isLoose(before[i]) && !std::binary_search(now.begin(), now.end(), before[i].getImpl())) {
                m_names.left[before[i].getImpl()->getUuid()] = places[i];
            }
        }
    }

    // Puts a loose element, one that left the record or one a step made, into a containment:
    // most often where it was last held, so that a write can give back what a resolution or
    // an earlier step put there.
    void putBack(const Op& op)
    {
        std::vector<std::pair<std::uint64_t, ModelElement>> named; // in the order of their names, alike in a twin
        const auto consider = [&](const boost::uuids::uuid& uuid) {
            const ModelElement e = m_model.getImpl()->findElement(uuid);
            if (e.getImpl() && isLoose(e)) {
                named.emplace_back(m_names.find(uuid), e);
            }
        };
        for (const auto& [uuid, place] : m_names.left) {
            consider(uuid);
        }
        for (const boost::uuids::uuid& uuid : m_names.loose) {
            if (!m_names.left.contains(uuid)) {
                consider(uuid);
            }
        }
        if (named.empty()) {
            return;
        }
        std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const ModelElement element = named[pick(op.seed, named.size())].second;
        const meta::Class& cls = element.getImpl()->getMetaClass();
        std::vector<Containment> fit = only(containments(), [&](const Containment& c) {
            return cls.impl()->isKindOf(c.property.impl()->getType());
        });
        if (const auto found = m_names.left.find(element.getImpl()->getUuid()); found != m_names.left.end() && pick(op.property, 4) != 0) {
            fit = only(fit, [&](const Containment& c) {
                return c.owner.getImpl()->getUuid() == found->second.owner && c.property.impl()->getIndex() == found->second.property;
            });
        }
        if (fit.empty()) {
            return;
        }
        const Containment& into = fit[pick(op.element, fit.size())];
        trace("put back into", into, 0);
        putInto(into, element, op);
    }

    // --- proxies and the reads that resolve them ---

    struct Containment {
        ModelElement owner;
        meta::Property property;
    };

    // The containments of the record's elements in the order of the walk, proxies excepted:
    // those stand for elements and hold nothing.
    std::vector<Containment> containments() const
    {
        std::vector<Containment> found;
        for (const ModelElement& e : m_elements) {
            ModelElement::Impl& impl = *e.getImpl();
            const ClassEntry* entry = entryOf(impl.getMetaClass());
            if (!entry || !impl.isValid() || !impl.getModelImpl() || impl.isProxy()) {
                continue;
            }
            for (const meta::Property& p : propertiesOf(impl, entry->n)) {
                if (p.impl()->isComposite()) {
                    found.push_back({e, p});
                }
            }
        }
        return found;
    }

    // What the containment holds, proxies included, read without resolving.
    static std::vector<ModelElement> heldIn(const Containment& c)
    {
        if (c.property.impl()->isMany()) {
            return collectionOf(c.owner, c.property).getAllValuesAndProxies();
        }
        const Value v = c.owner.getImpl()->getPropertyValue(c.property, Tag::IN_MEMORY_ONLY);
        if (v.hasCell() && v.getValue<ModelElement>().getImpl()) {
            return {v.getValue<ModelElement>()};
        }
        return {};
    }

    static bool holdsProxy(const Containment& c)
    {
        const std::vector<ModelElement> held = heldIn(c);
        return std::any_of(held.begin(), held.end(), [](const ModelElement& e) { return e.getImpl()->isProxy(); });
    }

    // Two members of a map's or the multimap's side table that one read files under one key:
    // which one gets it (in a map) or comes first under it (in the multimap) follows the order
    // of the table, which follows the uuids, drawn afresh in every model, so a record and its
    // twin could keep different elements. So such a collection keeps one member at most that a
    // read could file: a proxy of an element that exists (here or in the other model), or one
    // that became its element in place. A proxy of an element no step made yet is filed by no
    // read, whatever key its element will have, and waits beside it.
    bool holdsOneAReadFiles(const Containment& c) const
    {
        const std::vector<ModelElement> held = heldIn(c);
        return std::any_of(held.begin(), held.end(), [this](const ModelElement& e) {
            const bool apart = e.getImpl()->isProxy() || (heldApart(e) && ofThisModel(e));
            return apart && !pendingNamedBy(e);
        });
    }

    // Whether a proxy of the pending element at `at` waits in a map or the multimap beside a
    // member a read could file: once that element is made, or the proxy becomes it in place,
    // one read could file both.
    bool waitsBesideOneAReadFiles(std::size_t at) const
    {
        const std::vector<Containment> all = containments();
        return std::any_of(all.begin(), all.end(), [&](const Containment& c) {
            const std::vector<ModelElement> held = heldIn(c);
            return isKeyed(c) && holdsOneAReadFiles(c) &&
                   std::any_of(held.begin(), held.end(), [&](const ModelElement& e) { return pendingNamedBy(e) == at; });
        });
    }

    template <class Keep>
    static std::vector<Containment> only(const std::vector<Containment>& all, Keep keep)
    {
        std::vector<Containment> kept;
        std::copy_if(all.begin(), all.end(), std::back_inserter(kept), keep);
        return kept;
    }

    void trace(const char* what, const Containment& c, std::uint64_t way) const
    {
        if (tracing()) {
            const std::u16string name = c.property.impl()->getName();
            std::fprintf(stderr, "%s %s.%s way %llu\n", what, entryOf(c.owner.getImpl()->getMetaClass())->name.c_str(),
                         std::string(name.begin(), name.end()).c_str(), static_cast<unsigned long long>(way));
        }
    }

    static bool isKeyed(const Containment& c)
    {
        const protocol_oracle::Shape shape = shapeOf(c.owner, c.property);
        return shape == protocol_oracle::Shape::Map || shape == protocol_oracle::Shape::Multimap;
    }

    // The collection the script works on most, while its owner is a live element of the record.
    std::optional<Containment> focus() const
    {
        if (!m_names.focus) {
            return std::nullopt;
        }
        for (const ModelElement& e : m_elements) {
            const ModelElement::Impl& impl = *e.getImpl();
            if (impl.getUuid() == m_names.focus->owner && impl.isValid() && impl.getModelImpl() && !impl.isProxy()) {
                return Containment{e, impl.getPropertyByIndex(static_cast<unsigned long>(m_names.focus->property))};
            }
        }
        return std::nullopt;
    }

    // The focus, for three steps in four of those that may go there.
    std::optional<Containment> focusFor(const Op& op) const { return pick(op.focus, 4) != 0 ? focus() : std::nullopt; }

    // The focus or, for one step in four, a collection of the record that `fits` takes.
    template <class Fits>
    std::optional<Containment> collectionFor(const Op& op, Fits&& fits) const
    {
        if (std::optional<Containment> focused = focusFor(op); focused && focused->property.impl()->isMany()) {
            return focused;
        }
        const std::vector<Containment> from = only(containments(), [&](const Containment& c) { return c.property.impl()->isMany() && fits(c); });
        return from.empty() ? std::nullopt : std::optional<Containment>(from[pick(op.element, from.size())]);
    }

    // Whether `proxy` names an element of this model that exists or that a step may make.
    bool namesElementHere(const ModelElement& proxy) const
    {
        const boost::optional<qf::zero::ProxyId> id = proxy.getImpl()->getProxyId();
        if (!id || id->model) {
            return false;
        }
        const ModelElement named = m_model.getImpl()->peekResolveProxy(proxy);
        return (named.getImpl() && !named.getImpl()->isProxy() && named.getImpl()->isValid()) || pendingNamedBy(proxy);
    }

    // The element of this model `proxy` names (namesElementHere): made now, loose, under its
    // identity when no step made it yet.
    ModelElement elementNamedBy(const ModelElement& proxy, const Op& op)
    {
        if (const std::optional<std::size_t> pending = pendingNamedBy(proxy)) {
            makePending(op, *pending);
        }
        return m_model.getImpl()->peekResolveProxy(proxy);
    }

    // A write that puts in the place of a proxy the collection holds the element it names: the
    // proxy taken out, then the element, made now if no step made it yet, put in (taken from
    // whatever holds it; in a sequence at the proxy's position). A sequence's removal reads
    // the slot through resolution, here made explicit: where it resolves, the element is
    // there already and nothing is left to replace.
    void replaceByElement(const Op& op)
    {
        const std::optional<Containment> c = collectionFor(op, &holdsProxy);
        if (!c) {
            return;
        }
        std::vector<ModelElement> proxies;
        for (const ModelElement& e : childrenInReplayOrder(collectionOf(c->owner, c->property), c->property, &m_names)) {
            if (e.getImpl()->isProxy() && namesElementHere(e)) {
                proxies.push_back(e);
            }
        }
        if (proxies.empty()) {
            return;
        }
        const ModelElement proxy = proxies[pick(op.position, proxies.size())];
        trace("replace in", *c, 0);
        qf::zero::GenericCollectionInterface& g = *collectionOf(c->owner, c->property).getGenericInterface();
        auto* const s = g.isSequenceInterface() ? static_cast<qf::zero::GenericSequenceInterface*>(&g) : nullptr;
        std::uint64_t at = 0;
        if (s) {
            const std::vector<ModelElement> slots = collectionOf(c->owner, c->property).getAllValuesAndProxies();
            at = static_cast<std::uint64_t>(std::find(slots.begin(), slots.end(), proxy) - slots.begin());
            if (s->genericAt(at) != proxy) {
                readBeforeWrite();
                return;
            }
            readBeforeWrite();
            s->genericRemoveAt(at);
        } else {
            g.genericRemove(proxy);
        }
        if (const ModelElement element = elementNamedBy(proxy, op); element.getImpl() && !element.getImpl()->isProxy()) {
            s ? s->genericInsert(element, at) : g.genericAdd(element);
        }
    }

    // A write that takes a member of this model out of its collection and adds it again: in a
    // multimap it goes after the others under its key, in a sequence to the end.
    void refile(const Op& op)
    {
        const auto holdsMember = [](const Containment& c) {
            const std::vector<ModelElement> held = heldIn(c);
            return std::any_of(held.begin(), held.end(), [](const ModelElement& e) { return !e.getImpl()->isProxy(); });
        };
        const std::optional<Containment> c = collectionFor(op, holdsMember);
        if (!c) {
            return;
        }
        std::vector<ModelElement> members;
        for (const ModelElement& e : childrenInReplayOrder(collectionOf(c->owner, c->property), c->property, &m_names)) {
            if (!e.getImpl()->isProxy() && !heldApart(e) && ofThisModel(e)) {
                members.push_back(e);
            }
        }
        if (shapeOf(c->owner, c->property) == protocol_oracle::Shape::Multimap) {
            // One that another entry follows under its key, where there is one: re-filing it
            // changes the order within the key.
            const protocol_oracle::Contents filed = rawContents(c->owner, c->property);
            std::vector<ModelElement> followed;
            for (const ModelElement& e : members) {
                const auto at = std::find_if(filed.begin(), filed.end(),
                                             [&](const protocol_oracle::Entry& x) { return x.element.getImpl() == e.getImpl(); });
                if (at != filed.end() && std::any_of(std::next(at), filed.end(), [&](const protocol_oracle::Entry& x) { return x.key == at->key; })) {
                    followed.push_back(e);
                }
            }
            if (!followed.empty()) {
                members = std::move(followed);
            }
        }
        if (members.empty()) {
            return;
        }
        trace("refile in", *c, 0);
        const ModelElement member = members[pick(op.position, members.size())];
        qf::zero::GenericCollectionInterface& g = *collectionOf(c->owner, c->property).getGenericInterface();
        takeOut(g, member);
        g.genericAdd(member);
    }

    // Where `e` is a proxy of an element of this model no step made yet: that element's place
    // among the pending ones.
    std::optional<std::size_t> pendingNamedBy(const ModelElement& e) const
    {
        const boost::optional<qf::zero::ProxyId> id = e.getImpl()->getProxyId();
        if (!id || id->model) {
            return std::nullopt;
        }
        const auto found = std::find_if(m_names.pending.begin(), m_names.pending.end(),
                                        [&](const auto& p) { return qf::zero::uuidToText(p.first) == id->element.first; });
        return found == m_names.pending.end() ? std::nullopt
                                              : std::optional<std::size_t>(static_cast<std::size_t>(found - m_names.pending.begin()));
    }

    // A proxy of an element no step made yet becomes that element in place, as a loader turns
    // a proxy into its element once the element arrives. No abandon turns it back.
    void arrive(const Op& op)
    {
        // Not one this run made: that one is new in the transaction, as is the element it
        // becomes, which the watch (told only of creations) would take for an old one. Nor one
        // beside a member a read could file in a map or the multimap.
        const auto waits = [this](const ModelElement& e) {
            const std::optional<std::size_t> pending = pendingNamedBy(e);
            return pending && !m_proxiesMade.contains(e.getImpl()->getUuid()) && !waitsBesideOneAReadFiles(*pending);
        };
        std::vector<std::pair<ModelElement, Containment>> waiting; // each with the containment that holds it
        const auto gather = [&](const Containment& c) {
            for (const ModelElement& e : heldIn(c)) {
                if (waits(e)) {
                    waiting.emplace_back(e, c);
                }
            }
        };
        if (const std::optional<Containment> focused = focusFor(op)) {
            gather(*focused);
        }
        if (waiting.empty()) {
            for (const Containment& c : containments()) {
                gather(c);
            }
        }
        if (waiting.empty()) {
            return;
        }
        const auto& [proxy, into] = waiting[pick(op.position, waiting.size())];
        m_names.pending.erase(m_names.pending.begin() + static_cast<std::ptrdiff_t>(*pendingNamedBy(proxy)));
        if (tracing()) {
            std::fprintf(stderr, "arrive %s\n", m_names.textOf(proxy.getImpl()->getUuid()).c_str());
        }
        proxy.getImpl()->clearProxyState();
        m_names.arrived.push_back({proxy.getImpl()->getUuid(), into.property.impl()->isOrdered()});
        // The element arrives with its own attributes, now and then a key its holder files
        // another member under.
        if (into.property.impl()->isMany()) {
            takeAMembersKey(proxy, collectionOf(into.owner, into.property), into.property, op.seed);
        }
    }

    // Puts into a containment, most often a collection that holds members already, a proxy of
    // an element of this model: a loose one, which a resolution adopts, or now and then one
    // held elsewhere in the record, which a resolution leaves behind its proxy.
    void putProxy(const Op& op)
    {
        const std::vector<Containment> all = containments();
        const std::vector<Containment> filled =
            only(all, [](const Containment& c) { return c.property.impl()->isMany() && !heldIn(c).empty(); });
        const std::vector<Containment>& from = pick(op.property, 3) != 0 && !filled.empty() ? filled : all;
        const std::optional<Containment> focused = focusFor(op);
        if (!focused && from.empty()) {
            return;
        }
        const Containment& into = focused ? *focused : from[pick(op.element, from.size())];
        const std::uint64_t way = pick(op.position, 4);
        trace("proxy into", into, way);
        if (isKeyed(into) && way != 2 && holdsOneAReadFiles(into)) {
            return;
        }
        const ModelElement proxy = way == 2                   ? proxyOfPending(into, op)
                                   : way == 3 && m_names.peer ? proxyIntoPeer(into, op)
                                                              : proxyOfTarget(into, op, way);
        if (!proxy.getImpl()) {
            return;
        }
        name(proxy);
        m_proxiesMade.insert(proxy.getImpl()->getUuid());
        putInto(into, proxy, op);
    }

    ModelElement proxyOfTarget(const Containment& into, const Op& op, std::uint64_t way)
    {
        const ModelElement target = proxyTarget(into, op, way);
        return target.getImpl() ? makeProxy(*entryOf(target.getImpl()->getMetaClass()), m_model, identityOf(target)) : ModelElement();
    }

    // A proxy of an element no step has made yet, of a class that fits: a later step may make it.
    ModelElement proxyOfPending(const Containment& into, const Op& op)
    {
        const std::vector<const ClassEntry*> classes = fitting(into.property.impl()->getType());
        if (classes.empty()) {
            return ModelElement();
        }
        const ClassEntry& entry = *classes[pick(op.seed, classes.size())];
        const boost::uuids::uuid uuid = boost::uuids::random_generator()();
        m_names.pending.emplace_back(uuid, &entry);
        return makeProxy(entry, m_model, identityOf(uuid));
    }

    // A proxy of a loose element made now in the other model, under that model's identity.
    ModelElement proxyIntoPeer(const Containment& into, const Op& op)
    {
        const std::vector<const ClassEntry*> classes = fitting(into.property.impl()->getType());
        if (classes.empty()) {
            return ModelElement();
        }
        Rng rng(op.seed);
        const ClassEntry& entry = *classes[pick(op.seed, classes.size())];
        const ModelElement made = drawBuilder(entry, *m_names.peer, rng, 1)->create(boost::uuids::nil_uuid());
        nameTree(made);
        m_names.peerMade.push_back(made);
        return makeProxy(entry, m_model, identityOf(made, m_names.peerIdentity));
    }

    // Makes, loose, an element that a proxy named before it was made, under the proxy's identity:
    // the one at `at`, or one the step draws; none while that proxy waits beside a member a
    // read could file.
    void makePending(const Op& op, std::optional<std::size_t> which = std::nullopt)
    {
        const std::size_t at = which ? *which : pick(op.position, m_names.pending.size());
        if (waitsBesideOneAReadFiles(at)) {
            return;
        }
        const auto [uuid, entry] = m_names.pending[at];
        m_names.pending.erase(m_names.pending.begin() + static_cast<std::ptrdiff_t>(at));
        Rng rng(op.seed);
        madeLoose(drawBuilder(*entry, m_model, rng, 1)->create(uuid));
    }

    // Sets a single child to `element`, or adds it to a collection: in a sequence, at a
    // position the step draws, now and then.
    void putInto(const Containment& into, const ModelElement& element, const Op& op)
    {
        if (!into.property.impl()->isMany()) {
            readSingleChild(into.owner, into.property);
            into.owner.getImpl()->setPropertyValue(into.property, Value::createElementValue<ModelElement>(into.property, element),
                                                   Tag::PUBLIC_ACCESS);
            return;
        }
        qf::zero::GenericCollectionInterface& g = *collectionOf(into.owner, into.property).getGenericInterface();
        if (g.isSequenceInterface() && pick(op.action, 2) == 0) {
            static_cast<qf::zero::GenericSequenceInterface&>(g).genericInsert(element, pick(op.action >> 1, g.genericSize() + 1));
        } else {
            g.genericAdd(element);
        }
    }

    // way 0: a loose element a step made before; way 1: an element of the record outside
    // the owner's line, held by its own container; else, or when there is none, a loose
    // element made now with attributes drawn. (Way 2 names an element not made yet, way 3 one
    // of another model.)
    ModelElement proxyTarget(const Containment& into, const Op& op, std::uint64_t way)
    {
        const meta::Type& type = into.property.impl()->getType();
        const auto fits = [&](const ModelElement& e) {
            const ModelElement::Impl& impl = *e.getImpl();
            return impl.isValid() && impl.getModelImpl() && !impl.isProxy() && impl.getMetaClass().impl()->isKindOf(type);
        };
        std::vector<ModelElement> candidates;
        if (way == 0) {
            for (const boost::uuids::uuid& uuid : m_names.loose) {
                const ModelElement e = m_model.getImpl()->findElement(uuid);
                if (e.getImpl() && fits(e) && !e.getImpl()->basicContainer()) {
                    candidates.push_back(e);
                }
            }
        } else if (way == 1) {
            std::vector<const ModelElement::Impl*> line; // the owner and its containers: adopting one would close a cycle
            for (const ModelElement::Impl* up = into.owner.getImpl(); up; up = up->basicContainer()) {
                line.push_back(up);
            }
            for (const ModelElement& e : m_elements) {
                if (fits(e) && e.getImpl()->basicContainer() && std::find(line.begin(), line.end(), e.getImpl()) == line.end()) {
                    candidates.push_back(e);
                }
            }
        }
        if (!candidates.empty()) {
            const ModelElement& target = candidates[pick(op.seed >> 8, candidates.size())];
            if (way == 0 && into.property.impl()->isMany()) {
                takeAMembersKey(target, collectionOf(into.owner, into.property), into.property, op.seed >> 16);
            }
            return target;
        }
        const std::vector<const ClassEntry*> classes = fitting(type);
        if (classes.empty()) {
            return ModelElement();
        }
        Rng rng(op.seed);
        const ModelElement made = drawBuilder(*classes[pick(op.seed, classes.size())], m_model, rng, 1)->create(boost::uuids::nil_uuid());
        madeLoose(made);
        if (into.property.impl()->isMany()) {
            takeAMembersKey(made, collectionOf(into.owner, into.property), into.property, op.seed >> 16);
        }
        return made;
    }

    // Reads a containment, most often one that holds a proxy, one of the ways that resolve:
    // the reflective read (a single child's getter reads as it does), a collection's
    // resolveAll, a sequence's positional read, or lookups and listings of the others.
    void read(const Op& op)
    {
        const std::vector<Containment> all = containments();
        const std::vector<Containment> proxied = only(all, &holdsProxy);
        const std::vector<Containment>& from = pick(op.property, 4) != 0 && !proxied.empty() ? proxied : all;
        const std::optional<Containment> focused = focusFor(op);
        if (!focused && from.empty()) {
            return;
        }
        const Containment& c = focused ? *focused : from[pick(op.element, from.size())];
        ModelElement::Impl& owner = *c.owner.getImpl();
        const std::uint64_t way = pick(op.action, 4);
        trace("read", c, way);
        if (!c.property.impl()->isMany()) {
            if (const Value v = owner.getPropertyValue(c.property, Tag::PUBLIC_ACCESS); v.hasCell()) {
                (void)v.getValue<ModelElement>();
            }
            return;
        }
        if (way == 0) {
            (void)owner.getPropertyValue(c.property, Tag::PUBLIC_ACCESS);
            return;
        }
        qf::zero::ReferenceCollection& collection = collectionOf(c.owner, c.property);
        qf::zero::GenericCollectionInterface& g = *collection.getGenericInterface();
        if (way == 1) {
            collection.resolveAll();
        } else if (way == 2 && g.isSequenceInterface()) {
            auto& s = static_cast<qf::zero::GenericSequenceInterface&>(g);
            const std::uint64_t size = s.genericSize();
            for (std::uint64_t i = pick(op.position, 2) ? 0 : pick(op.position >> 1, size); i < size; ++i) {
                (void)s.genericAt(i);
            }
        } else if (way == 2 && g.isMapInterface()) {
            const auto& m = static_cast<const qf::zero::GenericMapInterface&>(g);
            for (const Value& key : m.genericKeys()) {
                (void)m.genericGet(key);
            }
        } else if (way == 2 && g.isMultimapInterface()) {
            const auto& m = static_cast<const qf::zero::GenericMultimapInterface&>(g);
            for (const Value& key : m.genericKeys()) {
                (void)m.genericGet(key);
            }
        } else {
            for (const ModelElement& e : collection.getAllValues()) {
                (void)g.genericContains(e);
            }
            (void)g.genericSize();
        }
    }

    // Takes `leaving` out of the collection by its generic remove.
    void takeOut(qf::zero::GenericCollectionInterface& g, const ModelElement& leaving)
    {
        if (g.isSequenceInterface()) {
            // A sequence finds the element through its resolving read, slot by slot.
            auto& s = static_cast<qf::zero::GenericSequenceInterface&>(g);
            for (std::uint64_t i = 0; i < s.genericSize() && s.genericAt(i) != leaving; ++i) {
            }
            readBeforeWrite();
        }
        g.genericRemove(leaving);
    }

    void editChildren(qf::zero::ReferenceCollection& c, const meta::Property& p, const Op& op, Rng& rng)
    {
        qf::zero::GenericCollectionInterface& g = *c.getGenericInterface();
        const std::uint64_t size = g.genericSize();
        const std::vector<ModelElement> held = childrenInReplayOrder(c, p, &m_names);
        const std::uint64_t action = pick(op.action, 6);
        if (action == 0 || size == 0) {
            if (ModelElement child = newChild(p, rng); child.getImpl()) {
                takeAMembersKey(child, c, p, op.seed >> 16);
                g.genericAdd(child);
            }
        } else if (action == 1) {
            takeOut(g, held[pick(op.position, held.size())]);
        } else if (action == 2) {
            g.genericClear();
        } else if (action == 3 && g.isSequenceInterface()) {
            auto& s = static_cast<qf::zero::GenericSequenceInterface&>(g);
            if (ModelElement child = newChild(p, rng); child.getImpl()) {
                s.genericInsert(child, pick(op.position, size + 1));
            }
        } else if (action == 4 && g.isSequenceInterface()) {
            auto& s = static_cast<qf::zero::GenericSequenceInterface&>(g);
            if (ModelElement child = newChild(p, rng); child.getImpl()) {
                // The replacement resolves the slot before it writes.
                (void)s.genericAt(pick(op.position, size));
                readBeforeWrite();
                s.genericReplace(child, pick(op.position, size));
            }
        } else if (action == 3 || action == 4) {
            if (const ModelElement& child = held[pick(op.position, held.size())]; ofThisModel(child)) {
                rekey(child, p, rng);
            }
        } else if (g.isSequenceInterface()) {
            static_cast<qf::zero::GenericSequenceInterface&>(g).genericRemoveAt(pick(op.position, size));
        } else if (const ModelElement& child = held[pick(op.position, held.size())]; !heldApart(child) && ofThisModel(child)) {
            child.getImpl()->destroy();
        }
    }

    // A proxy a set, map or multimap keeps apart has no link to its holder, and destroying it
    // leaves it listed, dead, in the holder's table until a resolving read files its element;
    // so does one that became its element in place there, until a read files it as itself:
    // the scripts stay clear of them, so that they go on to what they check. (Every other
    // member of the record but its root is linked to its container.)
    static bool heldApart(const ModelElement& e) { return !e.getImpl()->basicContainer(); }

    // An element of another model that a resolution filed: no step edits another model, whose
    // edits no transaction of the record's takes back.
    bool ofThisModel(const ModelElement& e) const { return e.getImpl()->getModelImpl() == m_model.getImpl(); }

    // The property of `child` that files it in the keyed collection `p`, if `p` is one.
    static std::optional<meta::Property> keyPropertyOf(const ModelElement& child, const meta::Property& p)
    {
        const ModelElement& key = p.impl()->getQualifiedBy();
        const ClassEntry* entry = entryOf(child.getImpl()->getMetaClass());
        if (!key.getImpl() || !entry) {
            return std::nullopt;
        }
        for (const meta::Property& k : propertiesOf(*child.getImpl(), entry->n)) {
            if (k.getImpl() == key.getImpl()) {
                return k;
            }
        }
        return std::nullopt;
    }

    // Gives a child of a keyed collection another key through its key property.
    static void rekey(const ModelElement& child, const meta::Property& p, Rng& rng)
    {
        if (const std::optional<meta::Property> k = keyPropertyOf(child, p)) {
            if (const Value v = drawValue(*k, rng); v.getType()) {
                child.getImpl()->setPropertyValue(*k, v, Tag::PUBLIC_ACCESS);
            }
        }
    }

    // Gives `element`, loose or waiting unfiled in the keyed collection, for one draw of `x` in
    // two, the key of another member the collection holds: a map then refuses it that key, a
    // multimap files it beside that member.
    void takeAMembersKey(const ModelElement& element, const qf::zero::ReferenceCollection& c, const meta::Property& p, std::uint64_t x)
    {
        const std::optional<meta::Property> k = pick(x, 2) == 0 ? keyPropertyOf(element, p) : std::nullopt;
        if (!k) {
            return;
        }
        std::vector<ModelElement> members;
        for (const ModelElement& e : childrenInReplayOrder(c, p, &m_names)) {
            if (!e.getImpl()->isProxy() && ofThisModel(e) && e != element) {
                members.push_back(e);
            }
        }
        if (!members.empty()) {
            const ModelElement& member = members[pick(x >> 1, members.size())];
            element.getImpl()->setPropertyValue(*k, member.getImpl()->getPropertyValue(*k, Tag::IN_MEMORY_ONLY), Tag::PUBLIC_ACCESS);
        }
    }

    static void editValues(qf::zero::AbstractPrimitiveCollection& c, const meta::Property& p, const Op& op, Rng& rng)
    {
        const Value v = drawValue(p, rng);
        if (!v.getType()) {
            return;
        }
        const std::vector<Value> items = c.getAllValues();
        auto* s = dynamic_cast<qf::zero::GenericPrimitiveSequenceInterface*>(c.getGenericInterface());
        const std::uint64_t size = items.size();
        switch (pick(op.action, 6)) {
        case 0: c.genericAdd(v); break;
        case 1: if (size) c.genericRemove(items[pick(op.position, size)]); break;
        case 2: c.clear(); break;
        case 3: if (s) s->genericInsert(v, pick(op.position, size + 1)); else c.genericAdd(v); break;
        case 4: if (s && size) s->genericReplace(v, pick(op.position, size)); break;
        default: if (s && size) s->genericRemoveAt(pick(op.position, size)); break;
        }
    }

    Model m_model;
    ModelElement m_root;
    // A transaction of the script, with the names an abandon gives back and how many arrivals
    // came before it.
    struct Opened {
        qf::zero::Transaction transaction;
        Names::Undoable names;
        std::size_t arrivals;
    };
    std::vector<Opened> m_open;
    std::vector<ModelElement> m_elements; // the record's elements after the last step
    std::set<boost::uuids::uuid> m_proxiesMade; // by this run's steps
    std::string m_broken;
    Names& m_names;
    std::uint64_t m_run = 0, m_at = Names::kNoStep, m_made = 0; // the name the next element made gets
    ProtocolWatch* m_watch;
};

} // namespace rollback_test
