#pragma once
// The report of a model's last outermost commit, told element by element under the names a
// script gave them, so that the reports of a record and of its twin compare: which
// properties it lists as changed and, for a single-valued one of an element still there, the
// value it lists as old.
#include "edit_script.hpp"

#include <functional>
#include <map>
#include <string>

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

} // namespace rollback_test
