#pragma once
// The framework's part of every element builder: the model the element goes into, one bit
// per property index (set once the property was given) and the orchestrator of a creation
// under way. Generated builder levels keep the values; this part keeps what all share.
#include "qf0/element/model_element.hpp"
#include "qf0/model/model.hpp"

#include <boost/dynamic_bitset.hpp>
#include <boost/uuid/uuid.hpp>

#include <memory>

namespace qf::zero {

class ModelElement::Builder {
public:
    class Orchestrator;
    using Bits = boost::dynamic_bitset<unsigned long>;

    explicit Builder(unsigned long bitCount);
    Builder(const Model& model, unsigned long bitCount);
    virtual ~Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    virtual const meta::Class& getMetaClass() const = 0;
    // Takes a property that no generated level of the builder takes: the framework's own
    // answer is a refusal naming the property, so a misspelt load never passes silently.
    virtual void setOrAdd(const meta::Property& property, const Value& value);
    // Same for a child builder; the caller keeps its builder.
    virtual void setOrAdd(const meta::Property& property, std::unique_ptr<Builder>& child);

    // Makes the element (with its children) in the builder's model. A nil uuid draws one.
    ModelElement create(const boost::uuids::uuid& uuid);

    const Model& getModel() const noexcept { return m_model; }
    void setModel(const Model& model) { m_model = model; }

    Bits& bits() noexcept { return m_bits; }
    const Bits& bits() const noexcept { return m_bits; }
    // The bit of a property index; false for an index beyond the builder's properties.
    bool isSet(unsigned long index) const noexcept { return index < m_bits.size() && m_bits.test(index); }

    Orchestrator* getOrchestrator() const noexcept { return m_orchestrator; }

protected:
    // Makes the element; with `skipCascade` neither announced nor given its children.
    virtual ModelElement doCreate(bool skipCascade, const boost::uuids::uuid& uuid) = 0;

private:
    friend class Orchestrator;

    Model m_model;
    Bits m_bits;
    Orchestrator* m_orchestrator = nullptr;
};

} // namespace qf::zero
