#include "qf0/model/model_impl.hpp"

#include "qf0/element/changes.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <boost/uuid/nil_generator.hpp>
#include "qf0/ids/uuid_text.hpp"

#include <algorithm>
#include <map>
#include <mutex>

namespace qf::zero {
namespace {

// Models that cross-model proxies can reach, by the identity they registered.
struct PeerTable {
    std::mutex mutex;
    std::map<std::u16string, Model::Impl*> models;
};

PeerTable& peers()
{
    static PeerTable table;
    return table;
}

std::uint64_t nextStamp()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Made before the element is registered and handed it only once nothing can fail, so a
// failed registration never drops the last reference of an object still under construction.
class CreatedUndo final : public UndoEntry {
public:
    explicit CreatedUndo(Model::Impl& model) noexcept : m_model(model) {}
    void take(ModelElement::Impl* element) noexcept { m_element = ModelElement(element); }
    void undo() override
    {
        m_element.getImpl()->invalidate();
        m_model.destroy(m_element);
    }
    bool refersTo(const void* object) const noexcept override { return object && m_element.getImpl() == object; }

private:
    Model::Impl& m_model;
    ModelElement m_element;
};

class PropertyUndo final : public UndoEntry {
public:
    PropertyUndo(ModelElement::Impl* element, ModelElement::Impl::Storage* storage, std::uint64_t index)
        : m_element(element), m_storage(storage), m_index(index)
    {
    }
    void undo() override
    {
        // Restore this one property: the storage restores every property whose bit is set.
        // The bits are put back whether or not the restore succeeds.
        auto& bits = m_storage->changedBits();
        struct KeepOthers {
            boost::dynamic_bitset<>& bits;
            boost::dynamic_bitset<> saved;
            std::size_t index;
            ~KeepOthers()
            {
                bits = std::move(saved);
                bits.reset(index);
            }
        } keep{bits, bits, static_cast<std::size_t>(m_index)};
        bits.reset();
        bits.set(m_index);
        m_element.getImpl()->copyStateFromStorage(m_storage);
    }
    bool refersTo(const void* object) const noexcept override { return object && m_element.getImpl() == object; }

private:
    ModelElement m_element;
    ModelElement::Impl::Storage* m_storage; // owned by the model until the outermost transaction ends
    std::uint64_t m_index;
};

} // namespace

// ---------------------------------------------------------------- handle

Model::Model(Impl* impl) noexcept : m_impl(impl)
{
    if (m_impl) {
        m_impl->addRef();
    }
}

Model::Model(const Model& other) noexcept : Model(other.m_impl) {}

Model& Model::operator=(const Model& other) noexcept
{
    Model copy(other);
    std::swap(m_impl, copy.m_impl);
    return *this;
}

Model& Model::operator=(Model&& other) noexcept
{
    std::swap(m_impl, other.m_impl);
    return *this;
}

Model::~Model()
{
    if (m_impl) {
        m_impl->removeRef();
    }
}

Model Model::create() { return Model(new Impl()); }

// ---------------------------------------------------------------- implementation

Model::Impl::Impl() : m_stamp(nextStamp()) {}

Model::Impl::~Impl()
{
    setIdentity(u"");
    m_log.clear();
    m_saved.clear();
    m_savedIndex.clear();
    m_lastCommitted.clear();
    // Elements that outlive the model through handles become invalid and forget it first,
    // so no element is left pointing at a dead container or model.
    for (auto& [uuid, element] : m_elements) {
        // Invalidating drops the links elements hold to each other, so cycles among them
        // (meta objects refer to their owners) do not outlive the model.
        try {
            if (element->m_valid) {
                element->invalidate();
            }
        } catch (...) {
            // A model that goes must not fail; the element is cut loose below regardless.
        }
        element->m_valid = false;
        element->m_model = nullptr;
        element->m_container = nullptr;
    }
    auto elements = std::move(m_elements);
    for (auto& [uuid, element] : elements) {
        element->removeRef();
    }
}

void Model::Impl::removeRef() noexcept
{
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

void Model::Impl::adopt(ModelElement::Impl* element, const boost::uuids::uuid& requested)
{
    const boost::uuids::uuid uuid = requested.is_nil() ? newUuid() : requested;
    auto existing = m_elements.find(uuid);
    if (existing != m_elements.end()) {
        if (existing->second->m_valid) {
            raiseFrameworkError("UniquenessConstraint");
        }
        // An element that is no longer valid gives its identity up to the new one.
        ModelElement::Impl* forgotten = existing->second;
        m_elements.erase(existing);
        forgotten->m_model = nullptr;
        forgotten->removeRef();
    }
    // Everything that can fail comes before the element is registered.
    std::unique_ptr<CreatedUndo> created;
    if (inTransaction() && !m_undoing) {
        created = std::make_unique<CreatedUndo>(*this);
        if (m_log.size() == m_log.capacity()) {
            m_log.reserve(std::max<std::size_t>(16, 2 * m_log.capacity()));
        }
    }
    m_elements.emplace(uuid, element);
    element->m_uuid = uuid;
    element->m_model = this;
    element->m_modelStamp = m_stamp;
    element->addRef();
    if (created) {
        created->take(element);
        m_log.push_back(std::move(created)); // room was made above
    }
}

void Model::Impl::forgetUnfinished(const ModelElement::Impl* element) noexcept
{
    auto it = m_elements.find(element->m_uuid);
    if (it != m_elements.end() && it->second == element) {
        m_elements.erase(it);
    }
    // Its steps and saved values were all made inside the transaction that was innermost
    // when it was adopted (any opened by its constructor have ended), which is still open.
    // Dropping them releases handles on an object whose count already marks it dying.
    const std::size_t mark = m_openTransactions.empty() ? m_log.size() : m_openTransactions.back().mark;
    const auto refers = [element](const std::unique_ptr<UndoEntry>& entry) { return entry->refersTo(element); };
    m_log.erase(std::remove_if(m_log.begin() + static_cast<std::ptrdiff_t>(mark), m_log.end(), refers), m_log.end());
    // Close the gaps in place, moving the index along, so that nothing is allocated here.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_saved.size(); ++i) {
        const SavedKey key{m_saved[i].element.getImpl(), m_saved[i].transaction};
        if (key.element == element) {
            m_savedIndex.erase(key);
            continue;
        }
        if (kept != i) {
            m_saved[kept] = std::move(m_saved[i]);
            m_savedIndex.find(key)->second = kept;
        }
        ++kept;
    }
    m_saved.erase(m_saved.begin() + static_cast<std::ptrdiff_t>(kept), m_saved.end());
    m_lastSaved = ~std::size_t{0};
}

void Model::Impl::release(ModelElement::Impl* element) noexcept
{
    auto it = m_elements.find(element->m_uuid);
    if (it == m_elements.end() || it->second != element) {
        return;
    }
    m_elements.erase(it);
    if (inTransaction() && !m_undoing) {
        struct DestroyedUndo final : UndoEntry {
            DestroyedUndo(Model::Impl& m, ModelElement::Impl* e) : model(m), element(e) {}
            void undo() override { model.reinstate(element.getImpl()); }
            bool refersTo(const void* object) const noexcept override { return object && element.getImpl() == object; }
            Model::Impl& model;
            ModelElement element;
        };
        try {
            m_log.push_back(std::make_unique<DestroyedUndo>(*this, element));
        } catch (...) {
            // Without memory for the undo step the destruction still stands.
        }
    }
    element->m_model = nullptr;
    element->removeRef();
}

void Model::Impl::reinstate(ModelElement::Impl* element)
{
    m_elements.emplace(element->m_uuid, element);
    element->m_valid = true;
    element->m_model = this;
    element->addRef();
}

void Model::Impl::noteChangeOutsideTransaction(const ModelElement::Impl* element, std::uint64_t propertyIndex) const noexcept
{
    observe::record(observe::EventKind::ChangeOutsideTransaction, element, propertyIndex, this);
}

void Model::Impl::recordModification(ModelElement::Impl* element, std::uint64_t propertyIndex)
{
    const SavedKey key{element, m_openTransactions.back().serial};
    // Changes come in runs on one element: try the storage found last before the index.
    std::size_t at = m_lastSaved;
    if (at >= m_saved.size() || m_saved[at].element.getImpl() != element || m_saved[at].transaction != key.transaction) {
        auto it = m_savedIndex.find(key);
        if (it == m_savedIndex.end()) {
            std::unique_ptr<ModelElement::Impl::Storage> storage(element->createStorage());
            m_saved.push_back(SavedState{element->self(), key.transaction, std::move(storage)});
            it = m_savedIndex.emplace(key, m_saved.size() - 1).first;
        }
        at = it->second;
        m_lastSaved = at;
    }
    ModelElement::Impl::Storage* storage = m_saved[at].storage.get();
    if (storage->isChanged(propertyIndex)) {
        return; // the old value is saved once per transaction
    }
    storage->setChanged(propertyIndex);
    try {
        element->copyValue(storage, static_cast<unsigned long>(propertyIndex));
        m_log.push_back(std::make_unique<PropertyUndo>(element, storage, propertyIndex));
    } catch (...) {
        storage->setChanged(propertyIndex, false);
        throw;
    }
}

void Model::Impl::logUndo(std::unique_ptr<UndoEntry> entry)
{
    if (inTransaction() && !m_undoing) {
        m_log.push_back(std::move(entry));
    }
}

Transaction Model::Impl::beginTransaction(bool)
{
    if (m_frozen) {
        raiseFrameworkError("ModelFrozen");
    }
    observe::faultPoint("beginTransaction");
    m_openTransactions.push_back(OpenTransaction{++m_transactionSerial, m_log.size(), false});
    addRef();
    observe::record(observe::EventKind::TransactionBegun, this, m_openTransactions.size());
    return Transaction(this, m_transactionSerial);
}

void Model::Impl::commitTransaction(Transaction& t)
{
    if (m_openTransactions.back().serial != t.m_serial) {
        raiseFrameworkError("TransactionNotInnermost");
    }
    observe::faultPoint("commit");
    observe::record(observe::EventKind::TransactionCommitted, this, m_openTransactions.size());
    m_openTransactions.pop_back();
    t.m_model = nullptr;
    if (m_openTransactions.empty()) {
        reportCommitted();
    } else {
        endDroppedTransactions();
    }
    removeRef();
}

void Model::Impl::reportCommitted() noexcept
{
    // A property saved by several nested transactions changed from the value the earliest saw.
    std::unordered_map<const ModelElement::Impl*, boost::dynamic_bitset<>> seen;
    std::vector<std::unique_ptr<ModelElement::Impl::Storage>> committed;
    for (SavedState& state : m_saved) {
        auto& bits = state.storage->changedBits();
        auto& earlier = seen[state.element.getImpl()];
        for (std::size_t i = 0; i < bits.size(); ++i) {
            if (!bits.test(i)) {
                continue;
            }
            if (i < earlier.size() && earlier.test(i)) {
                bits.reset(i);
            } else {
                if (earlier.size() <= i) {
                    earlier.resize(i + 1);
                }
                earlier.set(i);
            }
        }
        try {
            state.storage->revertUnchanged(state.element.getImpl());
        } catch (...) {
            // Reporting what changed must not undo a commit.
        }
        if (state.storage->anyChanged()) {
            committed.push_back(std::move(state.storage));
        }
    }
    m_lastCommitted = std::move(committed);
    m_saved.clear();
    m_savedIndex.clear();
    m_log.clear();
}

void Model::Impl::abandonTransaction(Transaction& t) noexcept
{
    t.m_model = nullptr;
    if (m_openTransactions.back().serial != t.m_serial) {
        // Undoing it now would undo under the open inner transactions and leave their steps
        // pointing at spent storages. It waits, with its reference on the model, until they
        // have ended.
        for (OpenTransaction& open : m_openTransactions) {
            if (open.serial == t.m_serial) {
                open.dropped = true;
            }
        }
        observe::record(observe::EventKind::TransactionOutOfOrder, this, m_openTransactions.size());
        return;
    }
    rollBackInnermost();
    endDroppedTransactions();
    removeRef();
}

void Model::Impl::endDroppedTransactions() noexcept
{
    while (!m_openTransactions.empty() && m_openTransactions.back().dropped) {
        rollBackInnermost();
        removeRef(); // the reference the dropped transaction kept; the caller still holds one
    }
}

void Model::Impl::rollBackInnermost() noexcept
{
    const OpenTransaction innermost = m_openTransactions.back();
    std::uint64_t failed = 0;
    m_undoing = true;
    while (m_log.size() > innermost.mark) {
        std::unique_ptr<UndoEntry> entry = std::move(m_log.back());
        m_log.pop_back();
        try {
            entry->undo();
        } catch (...) {
            // The rest of the log still runs; what this step left stays visible below.
            ++failed;
        }
    }
    m_undoing = false;
    if (failed != 0) {
        m_rollbackIncomplete = true;
        observe::record(observe::EventKind::RollbackIncomplete, this, failed);
    }
    observe::record(observe::EventKind::TransactionUndone, this, m_openTransactions.size());
    // Storages of this transaction and of the nested ones it held are spent.
    m_openTransactions.pop_back();
    while (!m_saved.empty() && m_saved.back().transaction >= innermost.serial) {
        m_savedIndex.erase(SavedKey{m_saved.back().element.getImpl(), m_saved.back().transaction});
        m_saved.pop_back();
    }
}

ModelElement Model::Impl::findElement(const boost::uuids::uuid& uuid, int) const
{
    auto it = m_elements.find(uuid);
    return it == m_elements.end() ? ModelElement() : ModelElement(it->second);
}

boost::uuids::uuid Model::Impl::newUuid()
{
    boost::uuids::uuid id;
    do {
        id = m_uuidGenerator();
    } while (m_elements.count(id) != 0);
    return id;
}

void Model::Impl::destroy(const ModelElement& element)
{
    if (ModelElement::Impl* impl = element.getImpl()) {
        if (impl->isValid()) {
            impl->destroyRecursively(true, true, true);
        } else {
            release(impl);
        }
    }
}

namespace {

ModelElement lookUp(const Model::Impl& model, const ProxyId& id)
{
    const boost::optional<boost::uuids::uuid> uuid = uuidFromText(id.element.first);
    if (!uuid) {
        return ModelElement(); // not a uuid: no element of this model carries that identity
    }
    ModelElement found = model.findElement(*uuid);
    return found && !found.getImpl()->isProxy() ? found : ModelElement();
}

ModelElement findTarget(const Model::Impl& requesterModel, const ProxyId& id)
{
    if (!id.model) {
        return lookUp(requesterModel, id);
    }
    PeerTable& table = peers();
    std::lock_guard lock(table.mutex);
    auto it = table.models.find(*id.model);
    return it == table.models.end() ? ModelElement() : lookUp(*it->second, id);
}

} // namespace

ModelElement Model::Impl::resolveProxy(const ModelElement::Impl* requester, const ModelElement& proxy)
{
    const ModelElement::Impl* p = proxy.getImpl();
    if (!p || !p->isProxy()) {
        return proxy;
    }
    observe::faultPoint("resolveProxy");
    ModelElement target = findTarget(*this, *p->getProxyId());
    if (target) {
        observe::record(observe::EventKind::ProxyResolved, p, 0, target.getImpl());
        return target;
    }
    observe::record(observe::EventKind::ProxyUnresolved, p, 0, requester);
    return proxy;
}

ModelElement Model::Impl::peekResolveProxy(const ModelElement& proxy) const
{
    const ModelElement::Impl* p = proxy.getImpl();
    if (!p || !p->isProxy()) {
        return proxy;
    }
    ModelElement target = findTarget(*this, *p->getProxyId());
    return target ? target : proxy;
}

void Model::Impl::setIdentity(const std::u16string& identity)
{
    PeerTable& table = peers();
    std::lock_guard lock(table.mutex);
    if (!m_identity.empty()) {
        auto it = table.models.find(m_identity);
        if (it != table.models.end() && it->second == this) {
            table.models.erase(it);
        }
    }
    m_identity = identity;
    if (!m_identity.empty()) {
        table.models[m_identity] = this;
    }
}

} // namespace qf::zero
