// What a commit lists of a map or the multimap that a linking resolution saved, where it
// matters which resolution of a proxy came first, whether one came before the save, and
// whether a member became its element in place: each run is played on a real record under
// the watch the randomized scripts run under, and both the protocol oracle's verdict and the
// commit's listing must be what the rule says.
#include "committed_report.hpp"
#include "../committed_changes.hpp"

#include "qf0/collections/generic_collection_interface.hpp"

#include <boost/uuid/random_generator.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rollback_test {
namespace {

using model_test::listedAsChanged;

const std::u16string kPeer = u"oracle-rule-peer";

// Owner A's map or multimap and what the runs put there: E, a loose element under key 1, and
// P, its proxy; W, another one under key 1; Q, a proxy of G, an element no one has made yet;
// F, an element of another model under key 1, and PF, its proxy, whose resolution links
// nothing.
struct Scene {
    const ContainmentKind& kind;
    Model peer = Model::create();
    Model model = Model::create();
    ModelElement owner = kind.owner(model);
    ModelElement e = kind.child(model);
    ModelElement p = kind.proxy(model, identityOf(e));
    ModelElement w = kind.child(model);
    boost::uuids::uuid gUuid = boost::uuids::random_generator()();
    ModelElement q = kind.proxy(model, identityOf(gUuid));
    ModelElement g;
    ModelElement f, pf;

    explicit Scene(const ContainmentKind& k) : kind(k)
    {
        peer.getImpl()->setIdentity(kPeer);
        f = kind.child(peer);
        pf = kind.proxy(model, identityOf(f, kPeer));
        setKey(e, 1);
        setKey(w, 1);
        setKey(f, 1);
    }
    ~Scene() { peer.getImpl()->setIdentity(u""); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    qf::zero::GenericCollectionInterface& view() const { return *collectionOf(owner, *kind.property).getGenericInterface(); }
    void makeG(int key)
    {
        g = kind.childWithUuid(model, gUuid);
        setKey(g, key);
    }
};

// One step as the runner plays it: a read, or a write, which announces what it changes.
struct Step {
    bool write;
    std::function<void(Scene&)> run;
};

const Step kRead{false, [](Scene& s) { (void)s.owner.getImpl()->getPropertyValue(*s.kind.property, Tag::PUBLIC_ACCESS); }};
Step write(std::function<void(Scene&)> run) { return {true, std::move(run)}; }

struct Case {
    const char* name;
    std::vector<const char*> kinds;
    std::vector<ModelElement Scene::*> heldAtBegin; // by A, in this order
    std::vector<Step> steps;
    bool listed;
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        // The first resolution of P after the save is what P counts as: E under 1, not E under
        // 2 as the second one filed it. A went from {P} to {E under 2}.
        {"P resolved again after E took another key",
         {"map", "multimap"},
         {&Scene::p},
         {kRead, write([](Scene& s) { s.view().genericRemove(s.e); }), write([](Scene& s) { s.view().genericAdd(s.p); }),
          write([](Scene& s) { setKey(s.e, 2); }), kRead},
         true},
        // The first read resolves PF to F, which links nothing, while Q waits for G; the read
        // that resolves Q saves A. PF's resolution came before that save, so nothing counts PF
        // as F: A went from {F, Q} to {PF, G}.
        {"a proxy whose resolution came before the save put back",
         {"map", "multimap"},
         {&Scene::pf, &Scene::q},
         {kRead, write([](Scene& s) { s.makeG(2); }), kRead,
          write([](Scene& s) { s.view().genericRemove(s.f); }), write([](Scene& s) { s.view().genericAdd(s.pf); })},
         true},
        // Q became its element in place after the save, and a read filed it as itself under
        // 2: it counts there on either side. A went from {P, Q} to {E under 1, Q under 2}.
        {"a member filed as itself after it became its element in place",
         {"map", "multimap"},
         {&Scene::p, &Scene::q},
         {kRead,
          write([](Scene& s) {
              s.q.getImpl()->clearProxyState();
              setKey(s.q, 2);
          }),
          kRead, write([](Scene& s) { s.view().genericRemove(s.e); }), write([](Scene& s) { s.view().genericAdd(s.e); })},
         false},
        // The multimap files each resolved element after the entries its key holds then: E
        // after W, and G, made once W had left, after E alone, so before E once W is back.
        // Under key 1 A went from W, P, Q to W, G, E, which is what it held, counted so.
        {"entries resolved under one key with writes between",
         {"multimap"},
         {&Scene::w, &Scene::p, &Scene::q},
         {kRead, write([](Scene& s) { s.view().genericRemove(s.w); }), write([](Scene& s) { s.makeG(1); }), kRead,
          write([](Scene& s) {
              s.view().genericRemove(s.e);
              s.view().genericRemove(s.g);
              s.view().genericAdd(s.w);
              s.view().genericAdd(s.g);
              s.view().genericAdd(s.e);
          })},
         false},
    };
    return all;
}

// Plays the run in one transaction under a protocol watch, as Runner::run and runOutermost do.
void play(const ContainmentKind& kind, const Case& c)
{
    Scene s(kind);
    for (ModelElement Scene::*held : c.heldAtBegin) {
        hold(kind, s.owner, s.*held);
    }
    protocol_oracle::Oracle oracle;
    ProtocolWatch watch(oracle, s.model, s.owner);
    qf::zero::Transaction t = s.model.getImpl()->beginTransaction(false);
    watch.begin();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        watch.atStep(i, c.steps[i].write ? "write" : "read");
        watch.startStep();
        c.steps[i].run(s);
        watch.endStep(c.steps[i].write);
    }
    ASSERT_EQ(watch.problem(), "");
    ASSERT_EQ(watch.unannounced(), 0u) << "the watch saw every write before its resolutions";
    const std::vector<protocol_oracle::Verdict> verdicts =
        oracle.report([&](protocol_oracle::Property p) { return watch.now(p); },
                      [&](const ModelElement& proxy) { return s.model.getImpl()->peekResolveProxy(proxy); });
    t.commit();
    watch.commit();

    const protocol_oracle::Property a{s.owner.getImpl(), kind.property->impl()->getIndex()};
    const auto verdict = std::find_if(verdicts.begin(), verdicts.end(), [&](const protocol_oracle::Verdict& v) { return v.property == a; });
    ASSERT_NE(verdict, verdicts.end());
    ASSERT_TRUE(verdict->resolvedFirst);
    EXPECT_EQ(verdict->reported(), c.listed) << "the oracle";
    EXPECT_EQ(listedAsChanged(s.model, s.owner, *kind.property), c.listed) << "the library";
    std::size_t divergences = 0;
    EXPECT_EQ(oracleDifference(s.model, watch, Names(), verdicts, divergences), "");
}

TEST(OracleRule, TheOracleListsAPropertyAResolutionSavedAsTheLibraryDoes)
{
    for (const Case& c : cases()) {
        for (const char* kindName : c.kinds) {
            SCOPED_TRACE(std::string(kindName) + ": " + c.name);
            play(kindNamed(kindName), c);
        }
    }
}

} // namespace
} // namespace rollback_test
