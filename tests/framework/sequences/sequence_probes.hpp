#pragma once
// What the tests observe of a sequence (its slots, the brackets the framework saw, the
// reference counts, the messages raised), a sequence that carries a membership filter, and
// the scene most tests start from.
#include "../collections/bracket_counts.hpp"
#include "fixture_elements.hpp"

#include "foundation/except/i_msg_id_exception.hpp"

#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace seqfix {

// A sequence that also carries a membership filter, for the members' filter paths.
template <class T>
class FilteredSequence : public ElementSequence<T> {
public:
    using ElementSequence<T>::ElementSequence;
    void installFilter() { this->bloomFilter = std::make_unique<SaturatedBloomFilter>(); }
    const SaturatedBloomFilter* filter() const { return this->bloomFilter.get(); }
};

using Impls = std::vector<const ModelElement::Impl*>;

// The implementation objects held, slot by slot, proxies included.
template <class S>
Impls slotsOf(const S& sequence)
{
    Impls held;
    for (const ModelElement& e : sequence.getAllValuesAndProxies()) {
        held.push_back(e.getImpl());
    }
    return held;
}

// What the framework saw of one collection's change brackets.
using Brackets = collections_fixture::BracketCounts;

inline Brackets bracketsOf(observe::Recorder& recorder, const AbstractOwnedCollection& collection)
{
    return Brackets::of(recorder, &collection);
}

inline std::int32_t refs(const ModelElement& element) { return element.getImpl()->getRefCount(); }

// One model with a parent; most tests start here.
struct World {
    Model model = Model::create();
    Parent parent = make<Parent>(model);
    Sequence& children() { return *childrenOf(parent); }
    Child child() { return make<Child>(model); }
};

// The message id a call raises through the library's reporting, or "" when it returns.
inline std::string raisedMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const foundation::core::except::IMsgIDException& e) {
        const resource_core::BaseMsgID& message = e.GetBaseMsgIDObj();
        EXPECT_EQ(message.catalog(), "qf0:messages");
        EXPECT_TRUE(message.arguments().empty());
        return message.id();
    }
    return "";
}

// Elements named by letters, so that tables can write a sequence's contents as "ADE".
class Letters {
public:
    explicit Letters(Model model) : m_model(std::move(model)) {}

    Child operator()(char letter)
    {
        auto it = m_elements.find(letter);
        if (it == m_elements.end()) {
            it = m_elements.emplace(letter, make<Child>(m_model)).first;
        }
        return it->second;
    }
    void name(char letter, const Child& element) { m_elements[letter] = element; }
    // Appends the named elements, in order, through push_back.
    template <class S>
    void fill(S& sequence, const std::string& letters)
    {
        for (char letter : letters) {
            sequence.push_back((*this)(letter));
        }
    }
    template <class S>
    std::string read(const S& sequence) const
    {
        std::string text;
        for (const ModelElement::Impl* held : slotsOf(sequence)) {
            text += letterOf(held);
        }
        return text;
    }
    char letterOf(const void* impl) const
    {
        for (const auto& [letter, element] : m_elements) {
            if (element.getImpl() == impl) {
                return letter;
            }
        }
        return '?';
    }
    std::string lettersOf(const std::vector<const void*>& impls) const
    {
        std::string text;
        for (const void* impl : impls) {
            text += letterOf(impl);
        }
        return text;
    }

private:
    Model m_model;
    std::map<char, Child> m_elements;
};

} // namespace seqfix
