#pragma once
// Base of every collection an element property owns, with the bracket that announces
// and closes each change of it.
#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/meta/type.hpp"

namespace qf::zero {

class AbstractOwnedCollection {
public:
    // Brackets one change of a collection. Brackets nest; the destructor closes the
    // bracket uncommitted when no commit() came (an exception passed).
    class Operation {
    public:
        explicit Operation(AbstractOwnedCollection& collection);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        void commit() noexcept { m_committed = true; }

    private:
        AbstractOwnedCollection& m_collection;
        bool m_committed = false;
    };

    // A collection without owner (a detached copy) may take an empty property.
    AbstractOwnedCollection(ModelElement::Impl* owner, const meta::Property& property);
    virtual ~AbstractOwnedCollection();
    AbstractOwnedCollection(const AbstractOwnedCollection&) = delete;
    AbstractOwnedCollection& operator=(const AbstractOwnedCollection&) = delete;

    virtual meta::Type getCollectionType() const = 0;
    virtual bool empty() const = 0;
    virtual void copyContents(const AbstractOwnedCollection& source) = 0;

    // Announces that the collection is about to change; the owner records the old value.
    void modifying();
    const meta::Property& getCollectionProperty() const noexcept { return m_property; }
    ModelElement::Impl* getOwner() const noexcept { return m_owner; }
    int getOpenBrackets() const noexcept { return m_openBrackets; }

protected:
    ModelElement::Impl* m_owner; // not counted: the owner outlives its collections
    meta::Property m_property;

private:
    int m_openBrackets = 0;
};

} // namespace qf::zero
