// Old values saved again by a transaction opened inside the one that saved them first: every
// level that is abandoned puts back exactly what it started from, however often the runtime
// hands the storages of such saves on to later ones.
#include "qf0/element/changes.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <gtest/gtest.h>

#include <boost/uuid/nil_generator.hpp>

#include <optional>
#include <string>
#include <vector>

using namespace qf::zero;

namespace {

struct GaugeMeta {
    Model model = Model::create();
    meta::Class cls{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Gauge", nullptr)};
    meta::Property reading{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"reading", cls.getImpl())};
    meta::Property label{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"label", cls.getImpl())};
    meta::Property marks{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"marks", cls.getImpl())};

    GaugeMeta()
    {
        reading.impl()->setIndex(1);
        label.impl()->setIndex(2);
        marks.impl()->setIndex(3);
        marks.impl()->setUpper(meta::TypedElement::Impl::UNLIMITED);
    }
    static GaugeMeta& get()
    {
        static GaugeMeta meta;
        return meta;
    }
};

// Two single-valued attributes, saved by overwriting the storage's slot, and a list saved as
// the generated classes save a collection: a copy when it holds something, nothing when empty.
class Gauge : public ModelElement::Impl {
public:
    enum : unsigned long { READING = 1, LABEL = 2, MARKS = 3 };

    class Storage : public ModelElement::Impl::Storage {
    public:
        using ModelElement::Impl::Storage::Storage;
        int reading = 0;
        std::u16string label;
        std::optional<std::vector<int>> marks;
    };

    explicit Gauge(const Model& model) : ModelElement::Impl(model, boost::uuids::nil_uuid()) {}

    static ModelElement create(const Model& model)
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        ModelElement handle(new Gauge(model));
        handle.getImpl()->notifyCreated();
        t.commit();
        return handle;
    }

    int reading = 0;
    std::u16string label;
    std::vector<int> marks;

    template <class T>
    void set(unsigned long index, T& field, T value)
    {
        Transaction t = getModel().getImpl()->beginTransaction(false);
        notifyModifying(index);
        field = std::move(value);
        t.commit();
    }
    void setReading(int v) { set(READING, reading, v); }
    void setLabel(std::u16string v) { set(LABEL, label, std::move(v)); }
    void setMarks(std::vector<int> v) { set(MARKS, marks, std::move(v)); }

    const meta::Class& getMetaClass() const override { return GaugeMeta::get().cls; }
    meta::Property getPropertyByIndex(unsigned long index) const override
    {
        const GaugeMeta& m = GaugeMeta::get();
        switch (index) {
        case READING:
            return m.reading;
        case LABEL:
            return m.label;
        case MARKS:
            return m.marks;
        }
        return ModelElement::Impl::getPropertyByIndex(index);
    }
    ModelElement::Impl::Storage* createStorage() const override { return new Storage(getUuid(), getModel(), getMetaClass(), 4); }
    void copyValue(ModelElement::Impl::Storage* s, unsigned long index) const override
    {
        auto& storage = static_cast<Storage&>(*s);
        switch (index) {
        case READING:
            storage.reading = reading;
            break;
        case LABEL:
            storage.label = label;
            break;
        case MARKS:
            if (!marks.empty()) {
                storage.marks = marks;
            }
            break;
        }
    }
    void copyStateFromStorage(ModelElement::Impl::Storage* s) override
    {
        const auto& storage = static_cast<const Storage&>(*s);
        if (s->isChanged(READING)) {
            reading = storage.reading;
        }
        if (s->isChanged(LABEL)) {
            label = storage.label;
        }
        if (s->isChanged(MARKS)) {
            marks = storage.marks ? *storage.marks : std::vector<int>();
        }
    }
};

Gauge& gauge(const ModelElement& e) { return static_cast<Gauge&>(*e.getImpl()); }

struct Resave : ::testing::Test {
    Model model = Model::create();
    ModelElement a = Gauge::create(model);
    ModelElement b = Gauge::create(model);
    Transaction begin() { return model.getImpl()->beginTransaction(false); }
};

} // namespace

// Two elements of one class, changed at three levels again and again; each round abandons one
// level (the innermost, the middle one, or none) and checks what every level started from.
TEST_F(Resave, EveryAbandonedLevelRestoresWhatItStartedFromRoundAfterRound)
{
    Transaction outer = begin();
    gauge(a).setReading(1);
    gauge(b).setReading(-1);
    gauge(a).setLabel(u"outer-a");
    int expectA = 1;
    int expectB = -1;
    for (int round = 0; round < 12; ++round) {
        const int abandoned = round % 3; // 0: none, 1: the middle level, 2: the innermost
        SCOPED_TRACE("round " + std::to_string(round));
        std::optional<Transaction> middle(begin());
        gauge(a).setReading(100 + round);
        gauge(b).setReading(-100 - round);
        gauge(a).setLabel(u"middle");
        {
            std::optional<Transaction> inner(begin());
            gauge(b).setReading(-1000 - round);
            gauge(a).setReading(1000 + round);
            gauge(a).setLabel(u"inner");
            if (abandoned == 2) {
                inner.reset();
                EXPECT_EQ(gauge(a).reading, 100 + round);
                EXPECT_EQ(gauge(b).reading, -100 - round);
                EXPECT_EQ(gauge(a).label, u"middle");
            } else {
                inner->commit();
            }
        }
        if (abandoned == 1) {
            middle.reset();
            EXPECT_EQ(gauge(a).reading, expectA);
            EXPECT_EQ(gauge(b).reading, expectB);
            EXPECT_EQ(gauge(a).label, u"outer-a");
            continue;
        }
        middle->commit();
        expectA = gauge(a).reading;
        expectB = gauge(b).reading;
        gauge(a).setLabel(u"outer-a"); // what the next round's middle level starts from
    }
    outer = Transaction();
    EXPECT_EQ(gauge(a).reading, 0);
    EXPECT_EQ(gauge(b).reading, 0);
    EXPECT_EQ(gauge(a).label, u"");
}

// A storage handed on from a save of one property to a save of another puts back only the
// other: the first one's value, still in the storage, stays out.
TEST_F(Resave, ALaterSaveOfAnotherPropertyPutsBackThatPropertyAlone)
{
    Transaction outer = begin();
    gauge(a).setReading(1);
    gauge(a).setLabel(u"first");
    {
        Transaction inner = begin();
        gauge(a).setReading(2); // saves 1 again, in a storage that is then free
        inner.commit();
    }
    gauge(a).setReading(3);
    {
        Transaction inner = begin();
        gauge(a).setLabel(u"second"); // saves "first" again
    }
    EXPECT_EQ(gauge(a).label, u"first");
    EXPECT_EQ(gauge(a).reading, 3);
    outer.commit();
    EXPECT_EQ(gauge(a).reading, 3);
}

// A list saved again, then emptied: a later inner transaction finds it empty and saves nothing
// of it, so abandoning that transaction must leave it empty, not put back what the earlier
// save held.
TEST_F(Resave, AListEmptiedAfterASaveStaysEmptyWhenALaterInnerLevelIsAbandoned)
{
    Transaction outer = begin();
    gauge(a).setMarks({1});
    {
        Transaction inner = begin();
        gauge(a).setMarks({2}); // saves {1} again
        inner.commit();
    }
    gauge(a).setMarks({});
    {
        Transaction inner = begin();
        gauge(a).setMarks({3});
    }
    EXPECT_TRUE(gauge(a).marks.empty());
    outer = Transaction();
    EXPECT_TRUE(gauge(a).marks.empty());
}
