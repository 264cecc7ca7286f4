#pragma once
// A plain record of what the change protocol saves, kept beside a library that is driven
// through a script, so that the commit's report and what an abandon gives back can be checked
// against the protocol itself rather than against the library's own change storage.
//
// The caller tells it, step by step, what happens to the containments it watches:
//   - begin(), commit(), abandon() for every transaction, the outermost one included;
//   - before(p, shape, contents) with the raw contents (proxies included, nothing resolved)
//     just before any step that may change p;
//   - wrote(p) when the step whose before() came last announced a write of p;
//   - resolved(p, proxy, element, key, links, held) when a read replaced a proxy in p by the
//     element it stands for, filed under `key`; p held `held` just before.
// At the outermost commit, verdict() or report() says per saved property what the protocol
// reports and what the library reports instead where it keeps its one divergence.
//
// The protocol saves a property at its first write in each transaction level; a level that
// commits passes each first save to its parent where the parent has none, one that is
// abandoned drops them and gives the saved contents back. A resolution is no write and saves
// nothing.
//
// The library's one divergence: a resolution that links (the element, loose in the owner's
// model, becomes contained; or a proxy the owner contained is let go) saves the property
// first, so that an abandon can put the proxy back beside the undone link. A property whose
// first save in the transaction was such a resolution is reported when what it held at that
// save differs from what it holds now, each member of either counted the same way: a proxy,
// while it is one, as the element of the first resolution of that property from the save on
// (the save's own included) that replaced it, in the place its container filed that element
// then; a member such a resolution filed as itself (it had become its element in place) where
// that resolution filed it; every other member as itself, an element a resolution before the
// save put there and a proxy only such a resolution replaced included. Its old value is what
// it held at that save. A resolution of another property (one proxy held by two owners)
// counts for nothing here. Where that says unchanged and the protocol says changed, the two
// differ on purpose: Verdict::divergence.
//
// Handles are held until the outermost transaction has ended and clear() is called (or the
// next outermost begins), so no address is reused for another element meanwhile.
#include "qf0/element/model_element.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace protocol_oracle {

enum class Shape { Single, Sequence, Set, Map, Multimap };

// One member of a containment. `key` is the filed key as text for a map or a multimap (never
// empty for a filed entry), empty for a proxy waiting unfiled and for the other shapes.
struct Entry {
    qf::zero::ModelElement element;
    std::string key;

    friend bool operator==(const Entry& a, const Entry& b) noexcept
    {
        return a.element.getImpl() == b.element.getImpl() && a.key == b.key;
    }
};

// A single child: 0 or 1 entry; a sequence in its order; a set in any order; a map or a
// multimap in its own order (ascending keys, filing order within a key), its unfiled proxies
// anywhere after.
using Contents = std::vector<Entry>;

struct Property {
    const void* owner;
    std::uint64_t index;
    auto operator<=>(const Property&) const = default;
};

// What a sequence's resolving read answers for a saved member: the element a proxy stands
// for now, or the member itself.
using ResolveRead = std::function<qf::zero::ModelElement(const qf::zero::ModelElement&)>;

inline bool isProxy(const qf::zero::ModelElement& e) { return e.getImpl() && e.getImpl()->isProxy(); }

// Whether `now` holds what `saved` held by the protocol's rules: nothing saved and nothing
// now, or exactly one member each, the same element (a sequence reading its saved proxy
// through resolution; a map or multimap under the same key). Two or more members are a change
// whatever they are.
inline bool unchangedByProtocol(Shape shape, const Contents& saved, const Contents& now, const ResolveRead& resolveRead)
{
    if (saved.empty() || now.empty()) {
        return saved.empty() && now.empty();
    }
    if (saved.size() != 1 || now.size() != 1) {
        return false;
    }
    const Entry& was = saved.front();
    const Entry& is = now.front();
    switch (shape) {
    case Shape::Single:
    case Shape::Set: return was.element.getImpl() == is.element.getImpl();
    case Shape::Sequence:
        return was.element.getImpl() == is.element.getImpl() ||
               (isProxy(was.element) && resolveRead && resolveRead(was.element).getImpl() == is.element.getImpl());
    case Shape::Map:
    case Shape::Multimap: return was == is;
    }
    return false;
}

// Whether two contents hold the same: position by position for a single child and a
// sequence; as multisets for a set; key by key, in order within a key, for a map or a
// multimap, whose unfiled proxies compare as a multiset.
inline bool sameContents(Shape shape, const Contents& a, const Contents& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    using Item = std::pair<std::string, const void*>;
    const auto items = [](const Contents& c, bool filed) {
        std::vector<Item> out;
        for (const Entry& e : c) {
            if (e.key.empty() != filed) {
                out.emplace_back(e.key, e.element.getImpl());
            }
        }
        return out;
    };
    const auto sorted = [](std::vector<Item> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    switch (shape) {
    case Shape::Single:
    case Shape::Sequence: return a == b;
    case Shape::Set: return sorted(items(a, false)) == sorted(items(b, false));
    case Shape::Map:
    case Shape::Multimap: {
        const auto byKey = [](std::vector<Item> v) {
            std::stable_sort(v.begin(), v.end(), [](const Item& x, const Item& y) { return x.first < y.first; });
            return v;
        };
        return byKey(items(a, true)) == byKey(items(b, true)) && sorted(items(a, false)) == sorted(items(b, false));
    }
    }
    return false;
}

// What the outermost commit should report of one property.
struct Verdict {
    Property property{};
    Shape shape = Shape::Single;
    bool written = false;       // the protocol saved it: a write announced it
    bool changed = false;       // what the protocol reports
    Contents old;               // what the protocol saved: its contents before its first write
    bool resolvedFirst = false; // a linking resolution saved it before any write
    Contents resolvedOld;       // with resolvedFirst: what it held at that resolution's save
    bool sameAsSaved = false;   // with resolvedFirst: it holds what it held then, members counted
    bool divergence = false;    // the protocol reports it, the library, keeping its divergence, does not

    // Whether the library's commit must list it.
    bool reported() const { return resolvedFirst ? !sameAsSaved : changed; }
    // The old value the library's commit must give for it.
    const Contents& reportedOld() const { return resolvedFirst ? resolvedOld : old; }
};

class Oracle {
public:
    struct Restore {
        Property property;
        Contents contents;
    };

    int depth() const noexcept { return static_cast<int>(m_levels.size()); }

    void begin()
    {
        if (m_levels.empty()) {
            clear();
        }
        m_levels.emplace_back();
    }

    // The innermost commits: its first saves and its resolutions pass to its parent; the
    // outermost ends and its record stays for verdict() and report().
    void commit()
    {
        if (m_levels.empty()) {
            return;
        }
        Level ended = std::move(m_levels.back());
        m_levels.pop_back();
        if (m_levels.empty()) {
            m_ended = std::move(ended);
            m_hasEnded = true;
            return;
        }
        Level& parent = m_levels.back();
        for (auto& [p, saved] : ended.saves) {
            parent.saves.try_emplace(p, std::move(saved));
        }
        for (auto& [p, first] : ended.first) {
            parent.first.try_emplace(p, std::move(first));
        }
        for (Resolution& r : ended.resolutions) {
            parent.resolutions.push_back(std::move(r));
        }
    }

    // The innermost is abandoned: what the library must give back, property by property;
    // every other property keeps what it holds. A property comes back to what it held before
    // its first save at this level (a write, or a linking resolution, which the library saves
    // before); a resolution that links nothing saved nothing, and it survives where no save
    // at this level before it is undone.
    std::vector<Restore> abandon()
    {
        std::vector<Restore> restores;
        if (m_levels.empty()) {
            return restores;
        }
        Level ended = std::move(m_levels.back());
        m_levels.pop_back();
        for (auto& [p, first] : ended.first) {
            restores.push_back({p, first.contents});
        }
        std::vector<Resolution> kept;
        for (Resolution& r : ended.resolutions) {
            const auto first = ended.first.find(r.property);
            const bool undone = r.links || (first != ended.first.end() && first->second.seq < r.seq);
            if (!undone) {
                kept.push_back(std::move(r));
            }
        }
        if (m_levels.empty()) {
            clear();
            for (const Resolution& r : kept) {
                m_survivors.push_back({r.proxy.getImpl(), r.as.element.getImpl(), r.property});
            }
            return restores;
        }
        m_keptByInner += kept.size();
        for (Resolution& r : kept) {
            m_levels.back().resolutions.push_back(std::move(r));
        }
        return restores;
    }

    // The raw contents of `p` just before a step that may change it.
    void before(Property p, Shape shape, Contents contents)
    {
        if (m_levels.empty()) {
            return;
        }
        m_shapes[p] = shape;
        m_last[p] = std::move(contents);
    }

    // The step whose before() came last wrote `p`; false when no before() told of it.
    bool wrote(Property p)
    {
        const auto last = m_last.find(p);
        if (m_levels.empty() || last == m_last.end()) {
            return false;
        }
        Level& level = m_levels.back();
        level.saves.try_emplace(p, last->second);
        level.first.try_emplace(p, First{false, ++m_seq, last->second});
        return true;
    }

    // A read replaced `proxy` in `p` by `element`, filed under `key` after the entries held
    // there already; `held` is what p held just before, the read's earlier resolutions
    // included. `links`: the resolution changed a container link (it contained the element, or
    // let go of a proxy the owner contained), which an abandon takes back.
    void resolved(Property p, const qf::zero::ModelElement& proxy, const qf::zero::ModelElement& element, std::string key, bool links,
                  const Contents& held)
    {
        if (m_levels.empty()) {
            return;
        }
        Level& level = m_levels.back();
        const std::uint64_t seq = ++m_seq;
        const auto filedUnderKey = [&key](const Entry& e) { return !key.empty() && e.key == key; };
        const auto rank = static_cast<std::size_t>(std::count_if(held.begin(), held.end(), filedUnderKey));
        level.resolutions.push_back({p, proxy, Entry{element, std::move(key)}, rank, links, seq});
        if (links) {
            level.first.try_emplace(p, First{true, seq, held});
        }
    }

    // Every property the outermost transaction saved, by the protocol or by the library's
    // save before a resolution.
    std::vector<Property> saved() const
    {
        const Level* outer = outermost();
        std::vector<Property> found;
        if (!outer) {
            return found;
        }
        for (const auto& [p, first] : outer->first) {
            found.push_back(p);
        }
        return found;
    }

    // What the outermost commit should say of `p`, which holds `now`. Where a linking
    // resolution saved it first, its resolutions from that save on count on either side: in
    // what it held at the save, and now where a write put such a proxy back.
    Verdict verdict(Property p, const Contents& now, const ResolveRead& resolveRead) const
    {
        Verdict v;
        v.property = p;
        const Level* outer = outermost();
        if (const auto shape = m_shapes.find(p); shape != m_shapes.end()) {
            v.shape = shape->second;
        }
        if (!outer) {
            return v;
        }
        if (const auto saved = outer->saves.find(p); saved != outer->saves.end()) {
            v.written = true;
            v.old = saved->second;
            v.changed = !unchangedByProtocol(v.shape, v.old, now, resolveRead);
        }
        if (const auto first = outer->first.find(p); first != outer->first.end() && first->second.byResolution) {
            v.resolvedFirst = true;
            v.resolvedOld = first->second.contents;
            std::vector<const Resolution*> since;
            for (const Resolution& r : outer->resolutions) {
                if (r.property == p && r.seq >= first->second.seq) {
                    since.push_back(&r);
                }
            }
            v.sameAsSaved = sameContents(v.shape, counted(v.shape, since, v.resolvedOld), counted(v.shape, since, now));
        }
        v.divergence = v.resolvedFirst && v.changed && v.sameAsSaved;
        return v;
    }

    // verdict() of every saved property, `now` reading each one's contents.
    std::vector<Verdict> report(const std::function<Contents(Property)>& now, const ResolveRead& resolveRead) const
    {
        std::vector<Verdict> verdicts;
        for (const Property& p : saved()) {
            verdicts.push_back(verdict(p, now(p), resolveRead));
        }
        return verdicts;
    }

    // The resolutions that outlived the abandon of the outermost transaction, each as the
    // proxy and the element that took its place: they linked nothing, so nothing took them
    // back. Addresses only, for a picture of the record taken before the transaction.
    struct Survivor {
        const void* proxy;
        const void* element;
        Property property;
    };
    const std::vector<Survivor>& survivors() const noexcept { return m_survivors; }

    // How many resolutions outlived the abandon of an inner transaction since the outermost
    // began: after one, the record differs from a run of the script without that transaction.
    std::size_t keptByInnerAbandons() const noexcept { return m_keptByInner; }

    // Forgets everything and lets go of every handle.
    void clear()
    {
        m_keptByInner = 0;
        m_survivors.clear();
        m_levels.clear();
        m_ended = Level();
        m_hasEnded = false;
        m_last.clear();
        m_shapes.clear();
        m_seq = 0;
    }

private:
    // The first save of a property at one level: by a write, or by a resolution that links.
    struct First {
        bool byResolution;
        std::uint64_t seq;
        Contents contents; // what the property held just before
    };
    struct Resolution {
        Property property;
        qf::zero::ModelElement proxy;
        Entry as;
        std::size_t rank; // its place among the entries filed under its key
        bool links;
        std::uint64_t seq;
    };
    struct Level {
        std::map<Property, Contents> saves; // the protocol's: before the first write at this level
        std::map<Property, First> first;    // the library's: before the first write or linking resolution
        std::vector<Resolution> resolutions;
    };

    const Level* outermost() const { return !m_levels.empty() ? &m_levels.front() : m_hasEnded ? &m_ended : nullptr; }

    // `contents` as the library counts it against `since`, the resolutions of the property
    // from its resolution's save on, in their order: a member counts as the element of the
    // first of them that replaced it, in the place that one filed it, while it is still a
    // proxy or where that one filed it as itself; any other member as itself. In a map or a
    // multimap a filed entry stays where it is filed, and a member waiting unfiled goes where
    // its resolution filed it among the entries of its key, the resolutions taken in order.
    static Contents counted(Shape shape, const std::vector<const Resolution*>& since, const Contents& contents)
    {
        const auto countedBy = [&since](const qf::zero::ModelElement& member) -> const Resolution* {
            const auto first = std::find_if(since.begin(), since.end(),
                                            [&member](const Resolution* r) { return r->proxy.getImpl() == member.getImpl(); });
            const bool counts =
                first != since.end() && (isProxy(member) || (*first)->as.element.getImpl() == member.getImpl());
            return counts ? *first : nullptr;
        };
        Contents out;
        if (shape != Shape::Map && shape != Shape::Multimap) {
            for (const Entry& e : contents) {
                const Resolution* r = countedBy(e.element);
                out.push_back(r ? r->as : e);
            }
            return out;
        }
        std::map<std::string, Contents> byKey;
        Contents waiting;
        for (const Entry& e : contents) {
            (e.key.empty() ? waiting : byKey[e.key]).push_back(e);
        }
        for (const Resolution* r : since) {
            const auto member = std::find_if(waiting.begin(), waiting.end(),
                                             [r](const Entry& e) { return e.element.getImpl() == r->proxy.getImpl(); });
            if (member == waiting.end() || countedBy(member->element) != r) {
                continue;
            }
            waiting.erase(member);
            Contents& filed = byKey[r->as.key];
            filed.insert(filed.begin() + static_cast<std::ptrdiff_t>(std::min(r->rank, filed.size())), r->as);
        }
        for (const auto& [key, filed] : byKey) {
            out.insert(out.end(), filed.begin(), filed.end());
        }
        out.insert(out.end(), waiting.begin(), waiting.end());
        return out;
    }

    std::vector<Level> m_levels;
    Level m_ended;
    bool m_hasEnded = false;
    std::map<Property, Contents> m_last;  // at its last before()
    std::map<Property, Shape> m_shapes;
    std::uint64_t m_seq = 0;
    std::vector<Survivor> m_survivors;
    std::size_t m_keptByInner = 0;
};

} // namespace protocol_oracle
