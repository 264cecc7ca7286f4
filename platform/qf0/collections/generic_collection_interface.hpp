#pragma once
// Element-type-independent views of collections, used by reflection and host bindings.
#include "qf0/element/model_element.hpp"
#include "qf0/meta/type.hpp"

#include <cstdint>
#include <vector>

namespace qf::zero {

class Value;

class GenericCollectionInterface {
public:
    virtual ~GenericCollectionInterface() = default;
    virtual std::uint64_t genericSize() const = 0;
    virtual void genericAdd(const ModelElement& element) = 0;
    // Positions matter only to sequences; every other view adds.
    virtual void genericEnsureAt(const ModelElement& element, std::uint64_t /*index*/) { genericAdd(element); }
    virtual void genericRemove(const ModelElement& element) = 0;
    virtual void genericClear() = 0;
    virtual void genericBasicClear() = 0;
    virtual bool genericContains(const ModelElement& element) const = 0;
    virtual bool isSequenceInterface() const { return false; }
    virtual bool isMapInterface() const { return false; }
    virtual bool isMultimapInterface() const { return false; }
};

class GenericSequenceInterface : public GenericCollectionInterface {
public:
    // May replace a proxy at the position by its element, so it is no read-only access.
    virtual ModelElement genericAt(std::uint64_t index) = 0;
    virtual void genericInsert(const ModelElement& element, std::uint64_t index) = 0;
    virtual void genericReplace(const ModelElement& element, std::uint64_t index) = 0;
    virtual void genericRemoveAt(std::uint64_t index) = 0;
    // -1 when the element is not held.
    virtual std::int32_t genericIndexOf(const ModelElement& element) = 0;
    bool isSequenceInterface() const override { return true; }
};

class GenericMapInterface : public GenericCollectionInterface {
public:
    virtual ModelElement genericGet(const Value& key) const = 0;
    virtual meta::Type getQualifierType() const = 0;
    virtual std::vector<Value> genericKeys() const = 0;
    bool isMapInterface() const override { return true; }
};

class GenericMultimapInterface : public GenericCollectionInterface {
public:
    // Every element filed under the key.
    virtual std::vector<ModelElement> genericGet(const Value& key) const = 0;
    virtual meta::Type getQualifierType() const = 0;
    virtual std::vector<Value> genericKeys() const = 0;
    bool isMultimapInterface() const override { return true; }
};

} // namespace qf::zero
