#pragma once
// Seeded values, builders and records over every concrete class: a seed draws the same record
// in every model, so that a script can run on a record and on its twin.
#include "containment_kinds.hpp"
#include "record_walk.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>

namespace rollback_test {

using Rng = std::mt19937_64;

inline std::uint64_t draw(Rng& rng, std::uint64_t n) { return n == 0 ? 0 : rng() % n; }

inline double drawReal(Rng& rng)
{
    static const double edges[] = {std::nan(""), -0.0, 0.0, std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min(),
                                   1e308, -2.5};
    return edges[draw(rng, std::size(edges))];
}

inline std::u16string drawText(Rng& rng)
{
    switch (draw(rng, 5)) {
    case 0: return u"";
    case 1: return std::u16string(4000 + draw(rng, 100), u'x');
    case 2: return u"\u00e9\u4e2d\U0001F600";
    case 3: return std::u16string(1, u'\0') + u"a";
    default: return u"k" + std::u16string(1, static_cast<char16_t>(u'a' + draw(rng, 6)));
    }
}

// A value of the property's type drawn from `rng`; an empty value when the test cannot make
// one (a type of another package).
inline Value drawValue(const meta::Property& p, Rng& rng)
{
    const std::u16string type = typeNameOf(p);
    using qf::zero::values::standardTypeOf;
    if (type == u"Boolean") {
        return Value::createPrimitiveValue<bool>(standardTypeOf<bool>(), draw(rng, 2) == 1, true);
    }
    if (type == u"Integer") {
        static const int edges[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 7};
        return Value::createPrimitiveValue<int>(standardTypeOf<int>(), edges[draw(rng, std::size(edges))], true);
    }
    if (type == u"UnlimitedNatural") {
        return Value::createPrimitiveValue<unsigned int>(standardTypeOf<unsigned int>(), draw(rng, 2) ? 0u : ~0u - static_cast<unsigned>(draw(rng, 3)), true);
    }
    if (type == u"UInteger64") {
        return Value::createPrimitiveValue<unsigned long>(standardTypeOf<unsigned long>(), draw(rng, 2) ? 0ul : ~0ul - draw(rng, 3), true);
    }
    if (type == u"Real") {
        return Value::createPrimitiveValue<double>(standardTypeOf<double>(), drawReal(rng), true);
    }
    if (type == u"String") {
        return Value::createPrimitiveValue<std::u16string>(standardTypeOf<std::u16string>(), drawText(rng), true);
    }
    if (type == u"StdString") {
        const std::u16string t = drawText(rng);
        return Value::createPrimitiveValue<std::string>(standardTypeOf<std::string>(), std::string(t.begin(), t.end()), true);
    }
    if (type == u"RateInfo") {
        RateInfo r;
        r.setPeriod(drawReal(rng)).setOffset(drawReal(rng)).setNonFcnCallPartitionName(drawText(rng)).setRateIdx(static_cast<int>(draw(rng, 5)));
        return Value::createPrimitiveValue<RateInfo>(MetaPackageCv_zodoviro_info::getInstance()->type_RateInfo, r, true);
    }
    if (type == u"KyArray") {
        // A value carries a host array without owning it: the array lives until the test ends.
        static struct Arrays {
            std::vector<kyArray_tag*> held;
            ~Arrays()
            {
                for (kyArray_tag* a : held) {
                    kyDestroyArray(a);
                }
            }
        } arrays;
        kyArray_tag* a = kyCreateNumericMatrix(1, 2);
        arrays.held.push_back(a);
        a->cells = {drawReal(rng), drawReal(rng)};
        return Value::createPrimitiveValue<kyArray_tag*>(standardTypeOf<kyArray_tag*>(), a, true);
    }
    const meta::Type& t = p.impl()->getType();
    if (t && qf::zero::values::isEnumerationTyped(qf::zero::values::makeEnumeratorValue(t, 0))) {
        return qf::zero::values::makeEnumeratorValue(t, static_cast<std::int32_t>(draw(rng, 2)));
    }
    return Value();
}

// A builder of a class fitting `type`, with its attributes and children drawn from `rng`.
inline std::unique_ptr<ModelElement::Builder> drawBuilder(const ClassEntry& entry, const Model& model, Rng& rng, int depth);

inline std::unique_ptr<ModelElement::Builder> drawChildBuilder(const meta::Property& p, const Model& model, Rng& rng, int depth)
{
    const std::vector<const ClassEntry*> classes = fitting(p.impl()->getType());
    if (classes.empty()) {
        return nullptr;
    }
    return drawBuilder(*classes[draw(rng, classes.size())], model, rng, depth);
}

inline std::unique_ptr<ModelElement::Builder> drawBuilder(const ClassEntry& entry, const Model& model, Rng& rng, int depth)
{
    std::unique_ptr<ModelElement::Builder> builder = entry.builder(model);
    // The property handles of the class: a made element answers them.
    const ModelElement probe = entry.create(model);
    const std::vector<meta::Property> properties = propertiesOf(*probe.getImpl(), entry.n);
    probe.getImpl()->destroy();
    for (const meta::Property& p : properties) {
        if (draw(rng, 3) == 0) {
            continue;
        }
        try {
            if (p.impl()->isComposite()) {
                // One child at most under a unique key: two drawn keys often agree.
                const int most = p.impl()->getValueFlags() == 6 ? 2 : 3;
                const int count = p.impl()->isMany() ? static_cast<int>(draw(rng, most)) : 1;
                for (int k = 0; k < count && depth < 2; ++k) {
                    std::unique_ptr<ModelElement::Builder> child = drawChildBuilder(p, model, rng, depth + 1);
                    if (child) {
                        builder->setOrAdd(p, child);
                    }
                }
            } else {
                const int count = p.impl()->isMany() ? static_cast<int>(draw(rng, 4)) : 1;
                for (int k = 0; k < count; ++k) {
                    const Value v = drawValue(p, rng);
                    if (v.getType()) {
                        builder->setOrAdd(p, v);
                    }
                }
            }
        } catch (const std::exception&) {
            // A value the builder refuses (a key given twice, a derived rate) is left out.
        }
    }
    return builder;
}

// A record of `entry`'s class, made through builders, in a transaction of its own. A draw
// the builder refuses (two children given one key) is drawn again from the next seed.
inline ModelElement makeRecord(const ClassEntry& entry, const Model& model, std::uint64_t seed)
{
    for (std::uint64_t attempt = 0;; ++attempt) {
        Rng rng(seed + attempt * 0x9e3779b97f4a7c15ull);
        try {
            qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
            std::unique_ptr<ModelElement::Builder> builder = drawBuilder(entry, model, rng, 0);
            ModelElement made = builder->create(boost::uuids::nil_uuid());
            t.commit();
            return made;
        } catch (const std::exception&) {
            if (attempt == 20) {
                throw;
            }
        }
    }
}

} // namespace rollback_test
