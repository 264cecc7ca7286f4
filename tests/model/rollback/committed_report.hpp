#pragma once
// The report of a model's last outermost commit, told element by element under the names a
// script gave them, so that the reports of a record and of its twin compare: which
// properties it lists as changed and, for a single-valued one of an element still there, the
// value it lists as old.
#include "edit_script.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rollback_test {

// What the report says of each element, by the element's name and class.
using Report = std::map<std::string, std::string>;

// The old value the report gives for property `index` of `element`, when it is one value.
inline std::string reportedOldValue(const ModelElement::Impl& element, const ModelElement::Impl::Storage& storage,
                                    unsigned long index, const Names& names)
{
    meta::Property p;
    try {
        p = element.getPropertyByIndex(index);
    } catch (const qf::zero::FrameworkError&) {
        return " (no such property)";
    }
    if (p.impl()->isMany()) {
        return "";
    }
    const Value old = storage.getOldValue(p, Tag::PUBLIC_ACCESS);
    if (!p.impl()->isComposite()) {
        // A long text by its length and a hash, so that a failure stays readable.
        const std::string text = describeValue(old);
        return "=" + (text.size() <= 64 ? text : text.substr(0, 24) + "...(" + std::to_string(text.size()) + " chars, hash " +
                                                     std::to_string(std::hash<std::string>{}(text)) + ")");
    }
    const ModelElement child = old.hasCell() ? old.getValue<ModelElement>() : ModelElement();
    return child.getImpl() ? "=[" + names.textOf(child.getImpl()->getUuid()) + "]" : "=none";
}

inline Report committedReport(const Model& model, const Names& names)
{
    Report report;
    for (const auto& storage : model.getImpl()->lastCommittedChanges()) {
        const std::u16string cls = storage->getMetaClass().impl()->getName();
        std::string name = names.textOf(storage->getUuid()) + " " + std::string(cls.begin(), cls.end());
        const ModelElement element = model.getImpl()->findElement(storage->getUuid());
        const bool there = element.getImpl() && element.getImpl()->isValid() && !element.getImpl()->isProxy();
        std::string said = "changed";
        const boost::dynamic_bitset<>& bits = storage->changedBits();
        for (std::size_t i = bits.find_first(); i != boost::dynamic_bitset<>::npos; i = bits.find_next(i)) {
            said += " " + std::to_string(i);
            if (there) {
                said += reportedOldValue(*element.getImpl(), *storage, static_cast<unsigned long>(i), names);
            }
        }
        while (report.contains(name)) {
            name += " (listed again)";
        }
        report[name] = said;
    }
    return report;
}

inline std::string reportText(const Report& report)
{
    std::string out;
    for (const auto& [name, said] : report) {
        out += "  " + name + ": " + said + "\n";
    }
    return out;
}

// Each element whose entry differs, with what each report says of it.
inline std::string reportDifference(const Report& got, const Report& expected)
{
    std::map<std::string, std::pair<std::string, std::string>> both;
    for (const auto& [name, said] : got) {
        both[name].first = said;
    }
    for (const auto& [name, said] : expected) {
        both[name].second = said;
    }
    std::string out;
    for (const auto& [name, said] : both) {
        if (said.first != said.second) {
            out += "  " + name + "\n    record: " + (said.first.empty() ? "not listed" : said.first) +
                   "\n    twin:   " + (said.second.empty() ? "not listed" : said.second) + "\n";
        }
    }
    return out;
}

// The containments of live elements that the last outermost commit listed as changed, each
// with the old value the commit gives: the old child of a single child (none, or one), the
// members of a collection's old copy, proxies included.
using OldMembers = std::vector<const ModelElement::Impl*>;

inline std::map<protocol_oracle::Property, OldMembers> listedContainments(const Model& model)
{
    std::map<protocol_oracle::Property, OldMembers> listed;
    for (const auto& storage : model.getImpl()->lastCommittedChanges()) {
        const ModelElement element = model.getImpl()->findElement(storage->getUuid());
        ModelElement::Impl* const impl = element.getImpl();
        if (!impl || !impl->isValid() || impl->isProxy()) {
            continue;
        }
        const boost::dynamic_bitset<>& bits = storage->changedBits();
        for (std::size_t i = bits.find_first(); i != boost::dynamic_bitset<>::npos; i = bits.find_next(i)) {
            meta::Property p;
            try {
                p = impl->getPropertyByIndex(static_cast<unsigned long>(i));
            } catch (const qf::zero::FrameworkError&) {
                continue;
            }
            if (!p.impl()->isComposite()) {
                continue;
            }
            OldMembers old;
            const Value v = storage->getOldValue(p, Tag::PUBLIC_ACCESS);
            if (!p.impl()->isMany()) {
                if (v.hasCell() && v.getValue<ModelElement>().getImpl()) {
                    old.push_back(v.getValue<ModelElement>().getImpl());
                }
            } else if (v.getCell()) {
                const auto* copy = static_cast<const qf::zero::ReferenceCollection*>(static_cast<const qf::zero::AbstractOwnedCollection*>(v.getCell()));
                for (const ModelElement& member : copy->getAllValuesAndProxies()) {
                    old.push_back(member.getImpl());
                }
            }
            listed[{impl, i}] = std::move(old);
        }
    }
    return listed;
}

// Where the last outermost commit's listing of the watched containments differs from the
// protocol oracle's verdicts, given before that commit: the same containments listed, each
// with the old value the oracle says (in order where the containment keeps one). A containment
// the commit lists that the watch never saw written counts as a difference too. `divergences`
// counts the verdicts where the library keeps its divergence: unchanged since its
// resolution's save, members counted, yet changed by the protocol.
inline std::string oracleDifference(const Model& model, const ProtocolWatch& watch, const Names& names,
                                    const std::vector<protocol_oracle::Verdict>& verdicts, std::size_t& divergences)
{
    std::map<protocol_oracle::Property, OldMembers> listed = listedContainments(model);
    const auto membersText = [&](const OldMembers& members) {
        std::string out = "[";
        for (const ModelElement::Impl* e : members) {
            out += (out.size() > 1 ? ", " : "") + names.textOf(e->getUuid()) + (e->isProxy() ? " (proxy)" : "");
        }
        return out + "]";
    };
    std::string out;
    for (const protocol_oracle::Verdict& v : verdicts) {
        if (!watch.ownerLive(v.property)) {
            listed.erase(v.property);
            continue;
        }
        divergences += v.divergence ? 1 : 0;
        const auto found = listed.find(v.property);
        const bool isListed = found != listed.end();
        std::string wrong;
        if (isListed != v.reported()) {
            wrong = isListed ? "listed as changed" : "not listed";
        } else if (isListed) {
            OldMembers expected;
            for (const protocol_oracle::Entry& e : v.reportedOld()) {
                expected.push_back(e.element.getImpl());
            }
            OldMembers given = found->second;
            const bool ordered = v.shape == protocol_oracle::Shape::Single || v.shape == protocol_oracle::Shape::Sequence;
            if (!ordered) {
                std::sort(expected.begin(), expected.end());
                std::sort(given.begin(), given.end());
            }
            if (given != expected) {
                wrong = "listed with the old value " + membersText(found->second) + ", not " + membersText(expected);
            }
        }
        if (isListed) {
            listed.erase(found);
        }
        if (!wrong.empty()) {
            out += "  " + watch.nameOf(v.property, names) + ": " + wrong + "\n    the protocol: " +
                   (v.written ? std::string("written, saved ") + watch.text(v.old, &names) + (v.changed ? ", changed" : ", unchanged")
                              : std::string("never written")) +
                   (v.resolvedFirst ? "; a resolution that links saved it first, at " + watch.text(v.resolvedOld, &names) : "") +
                   (v.resolvedFirst && v.sameAsSaved ? " (the same now, members counted)" : "") + "\n    now " +
                   watch.text(watch.now(v.property), &names) + "\n";
        }
    }
    for (const auto& [p, old] : listed) {
        out += "  " + watch.nameOf(p, names) + " (property " + std::to_string(p.index) + "): listed, never written\n";
    }
    return out;
}

} // namespace rollback_test
