#include "qf0/model/model_impl.hpp"

#include "qf0/element/changes.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <boost/uuid/nil_generator.hpp>
#include "qf0/ids/uuid_text.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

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
    m_records.clear();
    m_resavePools.clear();
    m_lastCommitted.clear();
    // Elements that outlive the model through handles become invalid and forget it first,
    // so no element is left pointing at a dead container or model.
    m_elements.forEach([](const boost::uuids::uuid&, ModelElement::Impl* element) {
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
    });
    auto elements = std::move(m_elements);
    elements.forEach([](const boost::uuids::uuid&, ModelElement::Impl* element) { element->removeRef(); });
}

void Model::Impl::removeRef() noexcept
{
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

bool Model::Impl::LogStep::refersTo(const void* object) const noexcept
{
    if (!object) {
        return false;
    }
    switch (kind) {
    case Kind::General:
        return entry->refersTo(object);
    case Kind::Created:
        return created.getImpl() == object;
    case Kind::FirstChange:
    case Kind::Resave:
        return element == object;
    }
    return false;
}

inline void Model::Impl::makeLogRoom()
{
    if (m_log.size() == m_log.capacity()) {
        m_log.reserve(std::max<std::size_t>(16, 2 * m_log.capacity()));
    }
}

inline void Model::Impl::saveValue(ModelElement::Impl* element, ModelElement::Impl::Storage* storage, unsigned long index)
{
    boost::dynamic_bitset<>& bits = storage->changedBits();
    if (index >= bits.size()) {
        bits.resize(index + 1);
    }
    bits.set(index);
    try {
        element->copyValue(storage, index);
    } catch (...) {
        bits.reset(index);
        throw;
    }
}

void Model::Impl::pushStep(LogStep&& step)
{
    m_log.push_back(std::move(step));
}

void Model::Impl::adopt(ModelElement::Impl* element, const boost::uuids::uuid& requested)
{
    const bool drawn = requested.is_nil();
    boost::uuids::uuid uuid = drawn ? m_uuidGenerator() : requested;
    // Everything that can fail comes before the element is registered.
    const bool logged = inTransaction() && !m_undoing;
    if (logged) {
        makeLogRoom();
    }
    auto [entry, inserted] = m_elements.tryInsert(uuid, element);
    while (!inserted) {
        if (drawn) {
            uuid = m_uuidGenerator(); // a drawn uuid never takes another element's identity
            std::tie(entry, inserted) = m_elements.tryInsert(uuid, element);
            continue;
        }
        if ((*entry)->m_valid) {
            raiseFrameworkError("UniquenessConstraint");
        }
        // An element that is no longer valid gives its identity up to the new one.
        ModelElement::Impl* forgotten = *entry;
        *entry = element;
        forgotten->m_model = nullptr;
        forgotten->removeRef();
        inserted = true;
    }
    element->m_uuid = uuid;
    element->m_model = this;
    element->m_modelStamp = m_stamp;
    element->addRef();
    if (logged) {
        // Undoing its creation destroys it, so changes made to it at that level need no old values.
        element->m_changeEpoch = m_openTransactions.front().serial;
        element->m_createdIn = m_openTransactions.back().serial;
        element->m_changeRecord = ~std::size_t{0};
        LogStep step;
        step.kind = LogStep::Kind::Created;
        step.created = ModelElement(element);
        m_log.push_back(std::move(step)); // room was made above
    }
}

void Model::Impl::forgetUnfinished(const ModelElement::Impl* element) noexcept
{
    m_elements.erase(element->m_uuid, element);
    // Its steps and saved values were all made inside the transaction that was innermost
    // when it was adopted (any opened by its constructor have ended), which is still open.
    // Dropping them releases handles on an object whose count already marks it dying.
    // Closing the gaps in place allocates nothing.
    const std::size_t mark = m_openTransactions.empty() ? m_log.size() : m_openTransactions.back().mark;
    std::size_t kept = mark;
    for (std::size_t i = mark; i < m_log.size(); ++i) {
        if (m_log[i].refersTo(element)) {
            releaseResaved(m_log[i]);
            continue;
        }
        if (kept != i) {
            m_log[kept] = std::move(m_log[i]);
        }
        ++kept;
    }
    m_log.erase(m_log.begin() + static_cast<std::ptrdiff_t>(kept), m_log.end());
    if (!m_openTransactions.empty() && element->m_changeEpoch == m_openTransactions.front().serial &&
        element->m_changeRecord < m_records.size()) {
        ChangeRecord& record = m_records[element->m_changeRecord];
        record.element.reset();
        record.storage.reset();
    }
}

void Model::Impl::release(ModelElement::Impl* element) noexcept
{
    if (!m_elements.erase(element->m_uuid, element)) {
        return;
    }
    // A child destroyed with its owner still names it, and the owner lets go of it next: the
    // link goes now, without a notice, so that no handle kept on the child reaches the owner
    // once that is freed. Undoing the destruction puts it back with the element.
    ModelElement container(element->m_container);
    element->m_container = nullptr;
    if (inTransaction() && !m_undoing) {
        struct DestroyedUndo final : UndoEntry {
            DestroyedUndo(Model::Impl& m, ModelElement::Impl* e, ModelElement c)
                : model(m), element(e), container(std::move(c))
            {
            }
            void undo() override
            {
                model.reinstate(element.getImpl());
                element.getImpl()->m_container = container.getImpl();
            }
            bool refersTo(const void* object) const noexcept override
            {
                return object && (element.getImpl() == object || container.getImpl() == object);
            }
            Model::Impl& model;
            ModelElement element;
            ModelElement container;
        };
        try {
            LogStep step;
            step.entry = std::make_unique<DestroyedUndo>(*this, element, std::move(container));
            pushStep(std::move(step));
        } catch (...) {
            // Without memory for the undo step the destruction still stands.
        }
    }
    element->m_model = nullptr;
    element->removeRef();
}

void Model::Impl::reinstate(ModelElement::Impl* element)
{
    m_elements.tryInsert(element->m_uuid, element);
    element->m_valid = true;
    element->m_model = this;
    element->addRef();
}

void Model::Impl::noteChangeOutsideTransaction(const ModelElement::Impl* element, std::uint64_t propertyIndex) const noexcept
{
    observe::record(observe::EventKind::ChangeOutsideTransaction, element, propertyIndex, this);
}

bool Model::Impl::madeInInnermost(const ModelElement::Impl* element) const noexcept
{
    return !m_openTransactions.empty() && element->m_changeEpoch == m_openTransactions.front().serial &&
           element->m_changeRecord == ~std::size_t{0} && element->m_createdIn >= m_openTransactions.back().serial;
}

void Model::Impl::recordModification(ModelElement::Impl* element, std::uint64_t propertyIndex)
{
    const std::uint64_t innermost = m_openTransactions.back().serial;
    const std::uint64_t outermost = m_openTransactions.front().serial;
    const auto index = static_cast<unsigned long>(propertyIndex);
    if (element->m_changeEpoch == outermost) {
        if (element->m_changeRecord == ~std::size_t{0}) {
            // Made in this outermost transaction: undoing the transaction that made it destroys
            // it, so only changes in transactions opened after that need the value they replace.
            if (element->m_createdIn < innermost) {
                std::uint32_t classPool = NO_POOL;
                resave(element, propertyIndex, element->m_createdIn, classPool);
            }
            return;
        }
        // A property is saved in the record's storage exactly while its savedIn is set: asking
        // savedIn alone keeps the storage out of the cache on a change already saved.
        ChangeRecord& record = m_records[element->m_changeRecord];
        std::uint64_t* savedIn = record.savedIn.find(propertyIndex);
        if (savedIn && *savedIn != 0) {
            if (*savedIn < innermost) {
                resave(element, propertyIndex, *savedIn, record.pool);
                *savedIn = innermost;
            }
            return;
        }
    } else {
        std::unique_ptr<ModelElement::Impl::Storage> storage(element->createStorage());
        m_records.push_back(ChangeRecord{element->self(), std::move(storage), {}});
        element->m_changeEpoch = outermost;
        element->m_createdIn = 0;
        element->m_changeRecord = m_records.size() - 1;
    }
    // The first change of this property in the outermost transaction: its old value goes to
    // the element's storage.
    ChangeRecord& record = m_records[element->m_changeRecord];
    ModelElement::Impl::Storage* storage = record.storage.get();
    record.savedIn.make(propertyIndex, storage->bitCount()); // marking it after the save cannot fail
    makeLogRoom();
    saveValue(element, storage, index);
    *record.savedIn.find(propertyIndex) = innermost;
    LogStep step;
    step.kind = LogStep::Kind::FirstChange;
    step.index = propertyIndex;
    step.element = element;
    step.storage = storage;
    m_log.push_back(std::move(step)); // room was made above
}

std::uint64_t& Model::Impl::SavedIn::make(std::uint64_t index, std::size_t width)
{
    if (std::uint64_t* found = find(index)) {
        return *found;
    }
    if (m_byIndex.empty() && m_pairs < PAIRS && index <= ~std::uint32_t{0}) {
        m_index[m_pairs] = static_cast<std::uint32_t>(index);
        m_serial[m_pairs] = 0;
        return m_serial[m_pairs++];
    }
    std::size_t size = std::max<std::size_t>(width, static_cast<std::size_t>(index) + 1);
    if (m_byIndex.empty()) {
        for (std::uint32_t k = 0; k < m_pairs; ++k) {
            size = std::max<std::size_t>(size, std::size_t{m_index[k]} + 1);
        }
        std::vector<std::uint64_t> byIndex(size, 0);
        for (std::uint32_t k = 0; k < m_pairs; ++k) {
            byIndex[m_index[k]] = m_serial[k];
        }
        m_byIndex = std::move(byIndex);
        m_pairs = 0;
    } else {
        m_byIndex.resize(size, 0);
    }
    return m_byIndex[static_cast<std::size_t>(index)];
}

inline std::uint32_t Model::Impl::poolOfClass(const ModelElement::Impl* element)
{
    // The element's class decides the storage's type; a class under construction (a step made
    // from its constructor) makes and takes the storages of the level being constructed.
    const std::type_info* type = &typeid(*element);
    std::uint32_t pool = m_lastPool;
    if (pool < m_resavePools.size() && *m_resavePools[pool].type == *type) {
        return pool;
    }
    pool = 0;
    while (pool < m_resavePools.size() && *m_resavePools[pool].type != *type) {
        ++pool;
    }
    if (pool == m_resavePools.size()) {
        m_resavePools.push_back(ResavePool{type, {}, 0, {}});
    }
    m_lastPool = pool;
    return pool;
}

inline bool Model::Impl::reusesStorages(std::uint32_t pool, const ModelElement::Impl* element, unsigned long index)
{
    std::vector<std::uint8_t>& reusable = m_resavePools[pool].reusable;
    if (index < reusable.size() && reusable[index] != 0) {
        return reusable[index] == 1;
    }
    if (reusable.size() <= index) {
        reusable.resize(index + 1, 0);
    }
    // A property the class cannot name is not known to overwrite its saved value.
    bool single = false;
    try {
        const meta::Property property = element->getPropertyByIndex(index);
        single = property.getImpl() && !property.impl()->isMany();
    } catch (...) {
    }
    reusable[index] = single ? 1 : 2;
    return single;
}

inline std::unique_ptr<ModelElement::Impl::Storage> Model::Impl::lendStorage(std::uint32_t pool, const ModelElement::Impl* element)
{
    // A lent storage keeps the uuid of the element it was made for: a Resave step's storage is
    // only restored from, never reported, so no one reads it.
    ResavePool& from = m_resavePools[pool];
    std::unique_ptr<ModelElement::Impl::Storage> storage;
    if (from.spare.empty()) {
        from.spare.reserve(from.lent + 1); // every storage of the pool can come back without allocating
        storage.reset(element->createStorage());
    } else {
        storage = std::move(from.spare.back());
        from.spare.pop_back();
    }
    ++from.lent;
    return storage;
}

inline void Model::Impl::resave(ModelElement::Impl* element, std::uint64_t propertyIndex, std::uint64_t previous,
                               std::uint32_t& classPool)
{
    const auto index = static_cast<unsigned long>(propertyIndex);
    makeLogRoom();
    if (classPool == NO_POOL) {
        classPool = poolOfClass(element);
    }
    const std::uint32_t pool = reusesStorages(classPool, element, index) ? classPool : NO_POOL;
    std::unique_ptr<ModelElement::Impl::Storage> resaved =
        pool == NO_POOL ? std::unique_ptr<ModelElement::Impl::Storage>(element->createStorage()) : lendStorage(pool, element);
    // The step is made in its place in the log, which has room for it, and taken out again
    // if the value cannot be copied.
    LogStep& step = m_log.emplace_back();
    step.kind = LogStep::Kind::Resave;
    step.pool = pool;
    step.index = propertyIndex;
    step.element = element;
    step.storage = resaved.get();
    step.resaved = std::move(resaved);
    step.previous = previous;
    try {
        saveValue(element, step.storage, index);
    } catch (...) {
        releaseResaved(step);
        m_log.pop_back();
        throw;
    }
}

inline void Model::Impl::releaseResaved(LogStep& step) noexcept
{
    step.storage = nullptr;
    if (step.pool == NO_POOL || step.pool >= m_resavePools.size() || !step.resaved) {
        step.resaved.reset();
        return;
    }
    ResavePool& to = m_resavePools[step.pool];
    // It held the one value of its step.
    step.resaved->changedBits().reset(static_cast<std::size_t>(step.index));
    // Its saved values stay: the next step that saves the same property copies into the room
    // the last one left, so a setter repeated in nested transactions allocates nothing.
    to.spare.push_back(std::move(step.resaved)); // room was made when it was lent
    --to.lent;
    step.pool = NO_POOL;
}

void Model::Impl::restoreProperty(ModelElement::Impl* element, ModelElement::Impl::Storage* storage, std::uint64_t index)
{
    // The storage restores every property whose bit is set: it sees this one alone, on bits
    // lent for the purpose, and gets its own back whether or not the restore succeeds.
    auto& bits = storage->changedBits();
    bits.swap(m_restoreBits);
    struct GiveBack {
        boost::dynamic_bitset<>& bits;
        boost::dynamic_bitset<>& lent;
        ~GiveBack() { bits.swap(lent); }
    } giveBack{bits, m_restoreBits};
    bits.resize(m_restoreBits.size());
    bits.reset();
    bits.set(static_cast<std::size_t>(index));
    element->copyStateFromStorage(storage);
}

void Model::Impl::undoStep(LogStep& step)
{
    switch (step.kind) {
    case LogStep::Kind::General:
        step.entry->undo();
        return;
    case LogStep::Kind::Created: {
        ModelElement::Impl* element = step.created.getImpl();
        element->invalidate();
        // Links made at its own level logged no undo: cut its container link here, so the
        // element that is gone keeps no pointer to a container that may go before it.
        if (element->m_containingProperty) {
            element->m_containingProperty->removeRef();
            element->m_containingProperty = nullptr;
        }
        element->m_container = nullptr;
        element->m_containerIndex = ModelElement::Impl::NO_INDEX;
        destroy(step.created);
        return;
    }
    case LogStep::Kind::FirstChange: {
        ModelElement::Impl* element = step.element;
        ChangeRecord& record = m_records[element->m_changeRecord];
        struct Unsave {
            ChangeRecord& record;
            std::size_t index;
            ~Unsave()
            {
                record.storage->changedBits().reset(index);
                if (std::uint64_t* savedIn = record.savedIn.find(index)) {
                    *savedIn = 0;
                }
            }
        } unsave{record, static_cast<std::size_t>(step.index)};
        restoreProperty(element, step.storage, step.index);
        return;
    }
    case LogStep::Kind::Resave: {
        struct Release {
            Model::Impl& model;
            LogStep& step;
            ~Release()
            {
                model.releaseResaved(step);
                ModelElement::Impl* element = step.element;
                if (element->m_changeRecord != ~std::size_t{0} && element->m_changeRecord < model.m_records.size()) {
                    if (std::uint64_t* savedIn = model.m_records[element->m_changeRecord].savedIn.find(step.index)) {
                        *savedIn = step.previous;
                    }
                }
            }
        } release{*this, step};
        step.element->copyStateFromStorage(step.storage); // the step's own storage holds this one value
        return;
    }
    }
}

void Model::Impl::logUndo(std::unique_ptr<UndoEntry> entry)
{
    if (inTransaction() && !m_undoing) {
        LogStep step;
        step.entry = std::move(entry);
        pushStep(std::move(step));
    }
}

Transaction Model::Impl::beginTransaction(bool)
{
    if (m_frozen) {
        raiseFrameworkError("ModelFrozen");
    }
    observe::faultPoint("beginTransaction");
    // Only the outermost transaction counts a reference: the ones inside it end before it
    // lets the model go, even when it is dropped first.
    const bool counted = m_openTransactions.empty();
    m_openTransactions.push_back(OpenTransaction{++m_transactionSerial, m_log.size(), false, counted});
    if (counted) {
        addRef();
    }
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
    const OpenTransaction ended = m_openTransactions.back();
    m_openTransactions.pop_back();
    t.m_model = nullptr;
    if (m_openTransactions.empty()) {
        reportCommitted();
    } else {
        if (m_log.size() > ended.mark) {
            mergeIntoParent(ended.mark, m_openTransactions.back().serial);
        }
        if (m_openTransactions.back().dropped) {
            endDroppedTransactions();
        }
    }
    if (ended.counted) {
        removeRef();
    }
}

inline void Model::Impl::mergeIntoParent(std::size_t mark, std::uint64_t parentSerial) noexcept
{
    std::size_t kept = mark;
    for (std::size_t i = mark; i < m_log.size(); ++i) {
        LogStep& step = m_log[i];
        if (step.kind == LogStep::Kind::Resave && step.previous >= parentSerial) {
            releaseResaved(step);
            continue;
        }
        if (kept != i) {
            m_log[kept] = std::move(step);
        }
        ++kept;
    }
    m_log.erase(m_log.begin() + static_cast<std::ptrdiff_t>(kept), m_log.end());
}

void Model::Impl::reportCommitted() noexcept
{
    // Each storage holds the values its element had when the outermost transaction began.
    std::vector<std::unique_ptr<ModelElement::Impl::Storage>> committed;
    for (ChangeRecord& record : m_records) {
        if (!record.storage) {
            continue;
        }
        try {
            record.storage->revertUnchanged(record.element.getImpl());
        } catch (...) {
            // Reporting what changed must not undo a commit.
        }
        if (record.storage->anyChanged()) {
            committed.push_back(std::move(record.storage));
        }
    }
    m_lastCommitted = std::move(committed);
    endOutermost();
}

void Model::Impl::endOutermost() noexcept
{
    // Room for a usual transaction (a few edits) stays, so the next one logs without
    // allocating; what a larger one needed goes back, since a model that is only read after
    // a build would otherwise hold it for good.
    constexpr std::size_t kept = 16;
    m_log.clear();
    if (m_log.capacity() > kept) {
        std::vector<LogStep>().swap(m_log);
    }
    m_records.clear();
    if (m_records.capacity() > kept) {
        std::vector<ChangeRecord>().swap(m_records);
    }
    // The storages hold old values of this transaction (texts, children): they go with it.
    m_resavePools.clear();
    m_lastPool = 0;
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
    const bool counted = m_openTransactions.back().counted;
    rollBackInnermost();
    endDroppedTransactions();
    if (counted) {
        removeRef();
    }
}

void Model::Impl::endDroppedTransactions() noexcept
{
    while (!m_openTransactions.empty() && m_openTransactions.back().dropped) {
        const bool counted = m_openTransactions.back().counted;
        rollBackInnermost();
        if (counted) {
            // The reference the dropped outermost transaction kept, released last: it may
            // have been the model's last one.
            removeRef();
            return;
        }
    }
}

void Model::Impl::rollBackInnermost() noexcept
{
    const OpenTransaction innermost = m_openTransactions.back();
    std::uint64_t failed = 0;
    m_undoing = true;
    while (m_log.size() > innermost.mark) {
        LogStep step = std::move(m_log.back());
        m_log.pop_back();
        try {
            undoStep(step);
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
    m_openTransactions.pop_back();
    if (m_openTransactions.empty()) {
        endOutermost();
    }
}

ModelElement Model::Impl::findElement(const boost::uuids::uuid& uuid, int) const
{
    return ModelElement(m_elements.find(uuid));
}

boost::uuids::uuid Model::Impl::newUuid()
{
    boost::uuids::uuid id;
    do {
        id = m_uuidGenerator();
    } while (m_elements.find(id) != nullptr);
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
