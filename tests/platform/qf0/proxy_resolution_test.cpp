/*
 * Builds proxies by hand and checks which handle resolution gives back. An identity that names a
 * findable element yields that element, one that cannot be matched yields the proxy itself, and a
 * handle that is no proxy comes back as it went in. Each proxy test makes an identity, wraps it
 * with makeProxy in the model that is to resolve it, and passes the result to that model's
 * resolveProxy.
 */
#include "fixture.hpp"

#include "qf0/ids/uuid_text.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

using namespace qf::zero;
using fixture::Counter;

namespace {

// Gives the proxy a nil uuid of its own; what it stands for is carried in id alone. Unlike
// Counter::create, this does not call notifyCreated.
Counter makeProxy(const Model& model, const ProxyId& id)
{
    Transaction t = model.getImpl()->beginTransaction(false);
    Counter proxy(new Counter::Impl(model, boost::uuids::nil_uuid(), id));
    t.commit();
    return proxy;
}

// Without a model name the identity is local, to be looked up in the proxy's own model; with one
// it points into the model registered under that name.
ProxyId idOf(const Counter& target, boost::optional<std::u16string> model = boost::none)
{
    return ProxyId{ElementId{uuidToText(target.getImpl()->getUuid()), u""}, std::move(model)};
}

} // namespace

TEST(ProxyResolution, LocalProxyResolvesToTheElementOfItsModel)
{
    Model model = Model::create();
    Counter target = Counter::create(model);
    Counter proxy = makeProxy(model, idOf(target));
    ASSERT_TRUE(proxy.getImpl()->isProxy());
    EXPECT_EQ(target.getImpl()->getPersistentProxyId(true).element.first, proxy.getImpl()->getProxyId()->element.first);

    observe::ScopedRecorder rec;
    EXPECT_EQ(model.getImpl()->resolveProxy(nullptr, proxy), target);
    EXPECT_EQ(rec->count(observe::EventKind::ProxyResolved, proxy.getImpl()), 1u);
}

TEST(ProxyResolution, CrossModelProxyResolvesOnlyAgainstARegisteredModel)
{
    Model home = Model::create();
    Model other = Model::create();
    Counter target = Counter::create(other);
    Counter proxy = makeProxy(home, idOf(target, std::u16string(u"other-model")));

    // The same proxy is asked three times and the answer follows the identity the other model has
    // at that moment, so neither a miss nor a hit may be remembered between calls.
    EXPECT_EQ(home.getImpl()->resolveProxy(nullptr, proxy), proxy) << "not registered yet";
    other.getImpl()->setIdentity(u"other-model");
    EXPECT_EQ(home.getImpl()->resolveProxy(nullptr, proxy), target);
    other.getImpl()->setIdentity(u"");
    EXPECT_EQ(home.getImpl()->resolveProxy(nullptr, proxy), proxy);
}

TEST(ProxyResolution, UnresolvableIdentitiesAnswerTheProxy)
{
    Model model = Model::create();
    // The first text does not parse as a uuid; the other two parse, but nothing was created in
    // this model for them to match.
    const ProxyId ids[] = {
        ProxyId{ElementId{u"not a uuid", u""}, boost::none},
        ProxyId{ElementId{u"6ba7b810-9dad-11d1-80b4-00c04fd430c8", u""}, boost::none},
        ProxyId{ElementId{u"6ba7b810-9dad-11d1-80b4-00c04fd430c8", u""}, std::u16string()},
    };
    for (const ProxyId& id : ids) {
        Counter proxy = makeProxy(model, id);
        EXPECT_EQ(model.getImpl()->resolveProxy(nullptr, proxy), proxy);
        EXPECT_EQ(model.getImpl()->peekResolveProxy(proxy), proxy);
    }
}

TEST(ProxyResolution, NonProxiesAndEmptyHandlesPassThrough)
{
    Model model = Model::create();
    Counter element = Counter::create(model);
    EXPECT_EQ(model.getImpl()->resolveProxy(nullptr, element), element);
    EXPECT_EQ(model.getImpl()->resolveProxy(nullptr, ModelElement()).getImpl(), nullptr);
}

TEST(ProxyResolution, ResolutionCounterRisesAndFalls)
{
    Model model = Model::create();
    EXPECT_EQ(model.getImpl()->getResolutionCounter(), 0);
    model.getImpl()->raiseResolutionCounter();
    EXPECT_EQ(model.getImpl()->getResolutionCounter(), 1);
    model.getImpl()->lowerResolutionCounter();
    EXPECT_EQ(model.getImpl()->getResolutionCounter(), 0);
}
