// What a commit reports of a collection that a resolution saved, once writes have followed in
// the same transaction. The collection is compared with what it held when the transaction
// began, each proxy that a resolution replaced counting as its element under the key that
// element was filed under; a proxy that a write replaced is a change whatever took its place,
// an entry re-filed under another key or, in the multimap, at another place under its key is
// a change, and an abandoned inner transaction adds nothing to what the outer one compares.
// A resolution that makes no link saves nothing, so an abandon leaves its element in place.
// (That an abandon puts back the proxy of a resolution that linked its element is
// ResolutionReports.AnAbandonPutsBackTheProxyAResolutionReplacedInsideIt.)
#include "containment_kinds.hpp"
#include "../committed_changes.hpp"

#include "qf0/collections/generic_collection_interface.hpp"

#include <boost/uuid/random_generator.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rollback_test {
namespace {

using model_test::listedAsChanged;
using qf::zero::Transaction;
using Held = std::vector<const ModelElement::Impl*>;
using Picture = std::vector<std::string>; // what an owner holds, by the names a fixture gives

std::vector<const ContainmentKind*> kindsWhere(const std::function<bool(const ContainmentKind&)>& fits)
{
    std::vector<const ContainmentKind*> found;
    for (const ContainmentKind& kind : containmentKinds()) {
        if (fits(kind)) {
            found.push_back(&kind);
        }
    }
    return found;
}

std::vector<const ContainmentKind*> collectionKinds()
{
    return kindsWhere([](const ContainmentKind& kind) { return kind.many(); });
}

bool isKeyed(const ContainmentKind& kind)
{
    return std::string(kind.name) == "map" || std::string(kind.name) == "multimap";
}

bool isMultimap(const ContainmentKind& kind) { return std::string(kind.name) == "multimap"; }

qf::zero::GenericCollectionInterface& viewOf(const ContainmentKind& kind, const ModelElement& owner)
{
    return *collectionOf(owner, *kind.property).getGenericInterface();
}

// The reflective read, which resolves every proxy the owner can take.
void read(const ContainmentKind& kind, const ModelElement& owner)
{
    (void)owner.getImpl()->getPropertyValue(*kind.property, Tag::PUBLIC_ACCESS);
}

// Owner A holds P, a proxy of the loose element E, and Q, a proxy of F, each entry under a key
// of its own. F is held by a second owner, which keeps it behind Q, or it is not made yet and
// Q finds nothing: either way a read of A resolves P only.
struct TwoProxies {
    const ContainmentKind& kind;
    Model model = Model::create();
    ModelElement owner = kind.owner(model);
    ModelElement second = kind.owner(model);
    ModelElement e = kind.child(model);
    boost::uuids::uuid fUuid = boost::uuids::random_generator()();
    ModelElement f;
    ModelElement p = kind.proxy(model, identityOf(e));
    ModelElement q = kind.proxy(model, identityOf(fUuid));

    TwoProxies(const ContainmentKind& k, bool fMadeLater) : kind(k)
    {
        setKey(e, 2);
        if (!fMadeLater) {
            makeF();
            hold(kind, second, f);
        }
        hold(kind, owner, p);
        hold(kind, owner, q);
    }

    void makeF()
    {
        f = kind.childWithUuid(model, fUuid);
        setKey(f, 3);
    }
    // F comes free for A: the second owner lets it go, or it is made now.
    void freeF()
    {
        if (f) {
            viewOf(kind, second).genericRemove(f);
        } else {
            makeF();
        }
    }
    // Q taken out by a write that reads no slot, which would resolve P before any read does.
    void takeQ() const { takeOutUnread(kind, owner, q); }
    void addF() const { viewOf(kind, owner).genericAdd(f); }
    // The writes that put F where Q was: Q taken out while F is not free (else the removal of
    // a sequence's slot reads F there first), F freed and added.
    void writeFInQsPlace()
    {
        takeQ();
        freeF();
        addF();
    }
    void read() const { rollback_test::read(kind, owner); }
    Transaction begin() const { return model.getImpl()->beginTransaction(false); }

    // What `of` holds, by the names above, in its order where the kind keeps one.
    Picture picture(const ModelElement& of) const
    {
        Picture names;
        for (const ModelElement::Impl* held : heldBy(kind, of)) {
            names.push_back(held == e.getImpl()   ? "E"
                            : held == p.getImpl() ? "P"
                            : held == q.getImpl() ? "Q"
                            : f && held == f.getImpl() ? "F"
                                                       : "another");
        }
        if (kind.keepsProxiesApart()) {
            std::sort(names.begin(), names.end());
        }
        return names;
    }
};

// A went from {P, Q} to {E, F}: P by the resolution, Q by writes. Only the resolution is no
// change, so A is reported whether the read came before the writes or after them.
void checkFWrittenInQsPlace(const ContainmentKind& kind, bool fMadeLater, bool readFirst)
{
    TwoProxies s(kind, fMadeLater);
    {
        Transaction t = s.begin();
        if (readFirst) {
            s.read();
            ASSERT_EQ(s.picture(s.owner), (Picture{"E", "Q"}));
        }
        s.writeFInQsPlace();
        if (!readFirst) {
            s.read();
        }
        t.commit();
    }
    ASSERT_EQ(s.picture(s.owner), (Picture{"E", "F"}));
    EXPECT_EQ(s.f.getImpl()->basicContainer(), s.owner.getImpl());
    EXPECT_TRUE(listedAsChanged(s.model, s.owner, *kind.property));
    EXPECT_EQ(listedAsChanged(s.model, s.second, *kind.property), !fMadeLater) << "the owner that let F go";
}

TEST(ResolutionMarks, AWriteThatReplacesAProxyNoResolutionReplacedIsAChange)
{
    for (const ContainmentKind* kind : collectionKinds()) {
        for (const bool fMadeLater : {false, true}) {
            for (const bool readFirst : {true, false}) {
                SCOPED_TRACE(std::string(kind->name) + (fMadeLater ? ", F made in the transaction" : ", F taken from another owner") +
                             (readFirst ? ", the read before the writes" : ", the read after the writes"));
                checkFWrittenInQsPlace(*kind, fMadeLater, readFirst);
            }
        }
    }
}

// A holds E, through a proxy P that a read resolves or as itself, filed under 2; E's key
// setter then re-files it (a write of A's collection). In the multimap, also a member no
// resolution touched is re-keyed beside a resolved one under the same key.
struct Rekeying {
    const char* name;
    bool multimapOnly;
    bool throughProxy; // A holds E through P, else E itself
    int eKey;
    int otherKey;     // the key of another entry A holds; 0: none
    bool rekeysOther; // the other entry is re-keyed, else E
    int newKey;
};

void checkRekeying(const ContainmentKind& kind, const Rekeying& row)
{
    const Model model = Model::create();
    const ModelElement owner = kind.owner(model);
    const ModelElement e = kind.child(model);
    setKey(e, row.eKey);
    ModelElement other;
    if (row.otherKey != 0) {
        other = kind.child(model);
        setKey(other, row.otherKey);
        hold(kind, owner, other);
    }
    hold(kind, owner, row.throughProxy ? kind.proxy(model, identityOf(e)) : e);
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        read(kind, owner);
        ASSERT_EQ(underKey(viewOf(kind, owner), row.eKey).back(), e.getImpl());
        const ModelElement& rekeyed = row.rekeysOther ? other : e;
        setKey(rekeyed, row.newKey);
        ASSERT_EQ(underKey(viewOf(kind, owner), row.newKey), Held{rekeyed.getImpl()});
        t.commit();
    }
    EXPECT_TRUE(listedAsChanged(model, owner, *kind.property));
}

TEST(ResolutionMarks, AnEntryReFiledUnderAnotherKeyAfterAResolutionIsAChange)
{
    const std::vector<Rekeying> rows{
        {"the resolved entry re-keyed, alone", false, true, 2, 0, false, 1},
        {"the resolved entry re-keyed, beside another entry", false, true, 2, 5, false, 1},
        {"an entry held as itself re-keyed, beside another entry", false, false, 2, 5, false, 1},
        {"an untouched entry re-keyed from under the resolved one's key", true, true, 1, 1, true, 3},
    };
    for (const ContainmentKind* kind : kindsWhere(isKeyed)) {
        for (const Rekeying& row : rows) {
            if (!row.multimapOnly || isMultimap(*kind)) {
                SCOPED_TRACE(std::string(kind->name) + ", " + row.name);
                checkRekeying(*kind, row);
            }
        }
    }
}

// The multimap's W and P under one key resolve to W, E. Re-filing E under that key (taken out,
// added again) leaves W, E, as the transaction began; re-filing W leaves E, W.
TEST(ResolutionMarks, AMultimapsOrderUnderAKeyCountsAfterAResolution)
{
    const ContainmentKind& kind = kindNamed("multimap");
    for (const bool refilesW : {false, true}) {
        SCOPED_TRACE(refilesW ? "W re-filed after E" : "E re-filed after W");
        const Model model = Model::create();
        const ModelElement owner = kind.owner(model);
        const ModelElement w = kind.child(model), e = kind.child(model);
        setKey(w, 1);
        setKey(e, 1);
        hold(kind, owner, w);
        hold(kind, owner, kind.proxy(model, identityOf(e)));
        {
            Transaction t = model.getImpl()->beginTransaction(false);
            read(kind, owner);
            ASSERT_EQ(underKey(viewOf(kind, owner), 1), (Held{w.getImpl(), e.getImpl()}));
            const ModelElement& refiled = refilesW ? w : e;
            viewOf(kind, owner).genericRemove(refiled);
            viewOf(kind, owner).genericAdd(refiled);
            ASSERT_EQ(underKey(viewOf(kind, owner), 1),
                      refilesW ? (Held{e.getImpl(), w.getImpl()}) : (Held{w.getImpl(), e.getImpl()}));
            t.commit();
        }
        EXPECT_EQ(listedAsChanged(model, owner, *kind.property), refilesW);
    }
}

// A map whose key is taken refuses the loose element a proxy resolves to, so that resolution
// links nothing and saves nothing: a write that follows is judged as the first change, and a
// map of two members is a change even where the write left it as it was.
TEST(ResolutionMarks, AResolutionAMapRefusesForATakenKeySavesNothing)
{
    const ContainmentKind& kind = kindNamed("map");
    for (const bool readFirst : {false, true}) {
        SCOPED_TRACE(readFirst ? "the refused resolution before the write" : "the write alone");
        const Model model = Model::create();
        const ModelElement owner = kind.owner(model);
        const ModelElement e = kind.child(model), b = kind.child(model);
        setKey(e, 1);
        setKey(b, 1);
        hold(kind, owner, e);
        const ModelElement p = kind.proxy(model, identityOf(b));
        hold(kind, owner, p);
        {
            Transaction t = model.getImpl()->beginTransaction(false);
            if (readFirst) {
                read(kind, owner);
                ASSERT_EQ(heldBy(kind, owner), (Held{e.getImpl(), p.getImpl()}));
                EXPECT_EQ(b.getImpl()->basicContainer(), nullptr);
            }
            viewOf(kind, owner).genericAdd(p);
            t.commit();
        }
        EXPECT_TRUE(listedAsChanged(model, owner, *kind.property));
    }
}

// A resolution to an element the owner contains already through the property links nothing,
// so it saves nothing, and the transaction it ran in, abandoned or committed, leaves the
// element in the proxy's place. A sequence that is not unique holds E and P, a proxy of E.
// (A set, a map or the multimap that holds E keeps a proxy of E unresolved.)
TEST(ResolutionMarks, AResolutionThatMakesNoLinkStaysWhateverItsTransactionEndsIn)
{
    const ContainmentKind& kind = *kindsWhere([](const ContainmentKind& k) { return k.many() && !k.keepsProxiesApart(); }).at(0);
    ASSERT_FALSE(kind.property->impl()->isUnique());
    enum class End { Committed, Abandoned, AbandonedInner };
    const std::vector<std::pair<End, const char*>> ends{
        {End::Committed, "committed"}, {End::Abandoned, "abandoned"}, {End::AbandonedInner, "in an abandoned inner transaction"}};
    for (const auto& [end, endName] : ends) {
        SCOPED_TRACE(endName);
        const Model model = Model::create();
        const ModelElement owner = kind.owner(model);
        const ModelElement e = kind.child(model);
        hold(kind, owner, e);
        hold(kind, owner, kind.proxy(model, identityOf(e)));
        {
            Transaction outer = model.getImpl()->beginTransaction(false);
            {
                Transaction inner = end == End::AbandonedInner ? model.getImpl()->beginTransaction(false) : Transaction();
                read(kind, owner);
                EXPECT_EQ(heldBy(kind, owner), (Held{e.getImpl(), e.getImpl()}));
            }
            if (end != End::Abandoned) {
                outer.commit();
            }
        }
        EXPECT_EQ(heldBy(kind, owner), (Held{e.getImpl(), e.getImpl()}));
        EXPECT_EQ(e.getImpl()->basicContainer(), owner.getImpl());
        if (end != End::Abandoned) {
            EXPECT_FALSE(listedAsChanged(model, owner, *kind.property));
        }
        EXPECT_FALSE(model.getImpl()->rollbackIncomplete());
    }
}

// After the read (P resolved, Q left, since another owner holds F), writes that leave A as
// the read did are no change, beside the proxy still held; one that takes E out is.
TEST(ResolutionMarks, WritesThatLeaveWhatAResolutionPutThereAreNoChangeBesideAnotherProxy)
{
    struct Writes {
        const char* name;
        std::function<void(const TwoProxies&)> run;
        bool changed;
    };
    // E's place, in a sequence; the other kinds keep none.
    const auto putAtEsPlace = [](const TwoProxies& s, const ModelElement& child) { viewOf(s.kind, s.owner).genericEnsureAt(child, 0); };
    const std::vector<Writes> writes{
        {"none", [](const TwoProxies&) {}, false},
        {"another element in E's place, then E back",
         [&](const TwoProxies& s) {
             const ModelElement x = s.kind.child(s.model);
             setKey(x, 9);
             viewOf(s.kind, s.owner).genericRemove(s.e);
             putAtEsPlace(s, x);
             viewOf(s.kind, s.owner).genericRemove(x);
             putAtEsPlace(s, s.e);
         },
         false},
        {"E taken out and put back in its place",
         [&](const TwoProxies& s) {
             viewOf(s.kind, s.owner).genericRemove(s.e);
             putAtEsPlace(s, s.e);
         },
         false},
        {"E taken out", [](const TwoProxies& s) { viewOf(s.kind, s.owner).genericRemove(s.e); }, true},
    };
    for (const ContainmentKind* kind : collectionKinds()) {
        for (const Writes& w : writes) {
            SCOPED_TRACE(std::string(kind->name) + ", " + w.name);
            TwoProxies s(*kind, false);
            {
                Transaction t = s.begin();
                s.read();
                ASSERT_EQ(s.picture(s.owner), (Picture{"E", "Q"}));
                w.run(s);
                t.commit();
            }
            EXPECT_EQ(s.picture(s.owner), w.changed ? Picture{"Q"} : (Picture{"E", "Q"}));
            EXPECT_EQ(listedAsChanged(s.model, s.owner, *kind->property), w.changed);
        }
    }
}

// An inner transaction that resolves (and so knows of a replaced proxy the outer one does not)
// and is abandoned: the outer commit reports what the same steps report without it.
TEST(ResolutionMarks, AnAbandonedInnerResolutionLeavesTheOuterReportAsWithoutIt)
{
    struct Steps {
        const char* name;
        std::function<void(TwoProxies&)> before, inner, after;
    };
    const auto nothing = [](TwoProxies&) {};
    const auto resolve = [](TwoProxies& s) { s.read(); };
    const auto readAndFreeF = [](TwoProxies& s) {
        s.read();
        s.freeF();
    };
    const auto freeF = [](TwoProxies& s) { s.freeF(); };
    // F freed already: in a sequence, taking Q out then puts F in its place for a moment.
    const auto writeF = [](TwoProxies& s) {
        s.takeQ();
        s.addF();
    };
    const std::vector<Steps> steps{
        {"a read in the inner transaction only", nothing, resolve, nothing},
        {"F freed, both proxies resolved inside, then F written in Q's place", freeF, resolve, writeF},
        {"a read, F freed, Q resolved inside", readAndFreeF, resolve, nothing},
        {"a read, F freed, Q resolved inside, then F written in Q's place", readAndFreeF, resolve, writeF},
        {"a read, then E taken out inside", resolve,
         [](TwoProxies& s) {
             s.read();
             viewOf(s.kind, s.owner).genericRemove(s.e);
         },
         nothing},
    };
    struct Outcome {
        Picture owner, second;
        bool ownerChanged, secondChanged;
    };
    for (const ContainmentKind* kind : collectionKinds()) {
        for (const Steps& step : steps) {
            SCOPED_TRACE(std::string(kind->name) + ", " + step.name);
            const auto run = [&](bool withInner) {
                TwoProxies s(*kind, false);
                {
                    Transaction outer = s.begin();
                    step.before(s);
                    if (withInner) {
                        const Picture owner = s.picture(s.owner), second = s.picture(s.second);
                        {
                            Transaction inner = s.begin();
                            step.inner(s);
                        }
                        EXPECT_EQ(s.picture(s.owner), owner) << "the abandon gives back what the outer one had";
                        EXPECT_EQ(s.picture(s.second), second);
                    }
                    step.after(s);
                    outer.commit();
                }
                return Outcome{s.picture(s.owner), s.picture(s.second), listedAsChanged(s.model, s.owner, *kind->property),
                               listedAsChanged(s.model, s.second, *kind->property)};
            };
            const Outcome with = run(true), without = run(false);
            EXPECT_EQ(with.owner, without.owner);
            EXPECT_EQ(with.second, without.second);
            EXPECT_EQ(with.ownerChanged, without.ownerChanged);
            EXPECT_EQ(with.secondChanged, without.secondChanged);
        }
    }
}

} // namespace
} // namespace rollback_test
