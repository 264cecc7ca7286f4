#pragma once
#include "qf0/element/model_element.hpp"
#include "qf0/model/model.hpp"
#include "qf0/model/transaction.hpp"
#include "qf0/model/undo_entry.hpp"
#include "qf0/ids/uuid_generator.hpp"
#include "qf0/ids/uuid_table.hpp"

#include <boost/dynamic_bitset.hpp>
#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace qf::zero {

class Model::Impl {
public:
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void addRef() noexcept { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void removeRef() noexcept;

    // --- transactions ---
    // Transactions end innermost first: committing another one is refused, and one dropped
    // while transactions opened inside it are still open is undone once they have ended.
    Transaction beginTransaction(bool internal = false);
    static Transaction beginTransaction(const Model& model, bool internal) { return model.getImpl()->beginTransaction(internal); }
    bool inTransaction() const noexcept { return !m_openTransactions.empty(); }
    int transactionDepth() const noexcept { return static_cast<int>(m_openTransactions.size()); }
    // Appends a step to the open transaction's undo log; without a transaction the step is
    // dropped, since nothing could undo it.
    void logUndo(std::unique_ptr<UndoEntry> entry);
    bool isUndoing() const noexcept { return m_undoing; }
    // True when undoing the innermost open transaction destroys `element` (it was made there),
    // so its changes need no undo steps of their own.
    bool madeInInnermost(const ModelElement::Impl* element) const noexcept;
    // True once a rollback of this model could not undo every step: the model then holds
    // changes that no transaction kept, and nothing the runtime sees later tells whether
    // someone repaired them, so it stays true.
    bool rollbackIncomplete() const noexcept { return m_rollbackIncomplete; }
    // Old-value storages of the last outermost commit, one per changed element.
    const std::vector<std::unique_ptr<ModelElement::Impl::Storage>>& lastCommittedChanges() const noexcept
    {
        return m_lastCommitted;
    }

    // --- elements ---
    ModelElement findElement(const boost::uuids::uuid& uuid, int flags = 0) const;
    std::size_t elementCount() const noexcept { return m_elements.size(); }
    boost::uuids::uuid newUuid();
    void destroy(const ModelElement& element);

    // --- proxies ---
    // The element `proxy` stands for; the proxy itself when it cannot be resolved.
    ModelElement resolveProxy(const ModelElement::Impl* requester, const ModelElement& proxy);
    ModelElement peekResolveProxy(const ModelElement& proxy) const;
    // Keyed and unordered collection getters resolve proxies only while this is below 1.
    std::int32_t getResolutionCounter() const noexcept { return m_resolutionCounter; }
    void raiseResolutionCounter() noexcept { ++m_resolutionCounter; }
    void lowerResolutionCounter() noexcept { --m_resolutionCounter; }
    // Makes this model reachable by cross-model proxies that name `identity`; empty unregisters.
    void setIdentity(const std::u16string& identity);
    const std::u16string& getIdentity() const noexcept { return m_identity; }

    // --- freezing: a frozen model refuses transactions ---
    void freeze() noexcept { m_frozen = true; }
    void thaw() noexcept { m_frozen = false; }
    bool isFrozen() const noexcept { return m_frozen; }

    std::uint64_t getStamp() const noexcept { return m_stamp; }

private:
    friend class Transaction;
    friend class ModelElement::Impl;

    void adopt(ModelElement::Impl* element, const boost::uuids::uuid& requested);
    // Takes out every trace of an element whose construction failed after adopt, while its
    // memory is still there: its registration, its undo steps and its saved old values.
    void forgetUnfinished(const ModelElement::Impl* element) noexcept;
    void release(ModelElement::Impl* element) noexcept;
    void reinstate(ModelElement::Impl* element);
    void recordModification(ModelElement::Impl* element, std::uint64_t propertyIndex);
    // A change that no transaction will undo: the recorder shows it.
    void noteChangeOutsideTransaction(const ModelElement::Impl* element, std::uint64_t propertyIndex) const noexcept;
    void commitTransaction(Transaction& t);
    void abandonTransaction(Transaction& t) noexcept;
    // Undoes the innermost transaction's steps and ends it; then the same for every
    // transaction below it whose owner has already let go of it.
    void rollBackInnermost() noexcept;
    void endDroppedTransactions() noexcept;
    void reportCommitted() noexcept;

    static constexpr std::uint32_t NO_POOL = ~std::uint32_t{0};

    // One step of the undo log. Property steps and creations are plain records, so that
    // the common changes log without allocating; other steps carry an UndoEntry.
    struct LogStep {
        enum class Kind : std::uint8_t { General, FirstChange, Resave, Created };
        Kind kind = Kind::General;
        std::uint32_t pool = NO_POOL;                    // Resave: the pool its storage goes back to
        std::uint64_t index = 0;                         // property steps: the property
        ModelElement::Impl* element = nullptr;           // property steps: kept by its record or its creation
        ModelElement::Impl::Storage* storage = nullptr;  // property steps: where the old value is
        // Resave: the storage of its own that holds the one value, lent from `pool` or, where
        // none may be reused, made for it.
        std::unique_ptr<ModelElement::Impl::Storage> resaved;
        std::uint64_t previous = 0;                      // Resave: the transaction that had saved it before
        ModelElement created;                            // Created: the new element
        std::unique_ptr<UndoEntry> entry;                // General
        bool refersTo(const void* object) const noexcept;
    };
    // Per property: the transaction that saved its value last, 0 when none did. A change in a
    // transaction opened after that saves the value again (a Resave), so abandoning the inner
    // transaction restores what it started from. A record changes few of its properties in one
    // transaction: the first few are kept as pairs and searched in turn, and only a record that
    // changes more takes an entry for every property of its class.
    class SavedIn {
    public:
        // The entry of `index`; null where none was made.
        std::uint64_t* find(std::uint64_t index) noexcept
        {
            if (!m_byIndex.empty()) {
                return index < m_byIndex.size() ? &m_byIndex[index] : nullptr;
            }
            for (std::uint32_t k = 0; k < m_pairs; ++k) {
                if (m_index[k] == index) {
                    return &m_serial[k];
                }
            }
            return nullptr;
        }
        const std::uint64_t* find(std::uint64_t index) const noexcept { return const_cast<SavedIn*>(this)->find(index); }
        // The entry of `index`, made 0 where there was none; `width` is the class's count of bits.
        std::uint64_t& make(std::uint64_t index, std::size_t width);

    private:
        static constexpr std::uint32_t PAIRS = 4;
        std::uint32_t m_pairs = 0;
        std::uint32_t m_index[PAIRS] = {};
        std::uint64_t m_serial[PAIRS] = {};
        std::vector<std::uint64_t> m_byIndex; // once more than PAIRS were made
    };

    // Old values of one element in the open outermost transaction: the storage holds each
    // changed property as it was when the outermost transaction began.
    struct ChangeRecord {
        ModelElement element;
        std::unique_ptr<ModelElement::Impl::Storage> storage;
        SavedIn savedIn;
        std::uint32_t pool = NO_POOL; // the resave pool of its class, once one was needed
    };

    // Storages of Resave steps of one class, handed from step to step. A storage goes back only
    // after holding a property whose save always overwrites what it held (a single-valued one):
    // a collection left empty saves nothing, so a storage that had held one would give a later
    // step the earlier step's collection back when undone. One goes back with its bits clear.
    struct ResavePool {
        const std::type_info* type;
        std::vector<std::unique_ptr<ModelElement::Impl::Storage>> spare; // room for every one lent
        std::size_t lent = 0;                                          // held by steps of the log
        std::vector<std::uint8_t> reusable; // by property index: 0 not asked yet, 1 reused, 2 not
    };

    void undoStep(LogStep& step);
    void restoreProperty(ModelElement::Impl* element, ModelElement::Impl::Storage* storage, std::uint64_t index);
    // Saves `element`'s value of `index` again for the innermost transaction; `classPool` is
    // the resave pool of its class, or NO_POOL where it is not known yet (then found and set).
    void resave(ModelElement::Impl* element, std::uint64_t index, std::uint64_t previous, std::uint32_t& classPool);
    std::uint32_t poolOfClass(const ModelElement::Impl* element);
    // Whether the storages of `pool` may hold `index` of `element`'s class again and again.
    bool reusesStorages(std::uint32_t pool, const ModelElement::Impl* element, unsigned long index);
    std::unique_ptr<ModelElement::Impl::Storage> lendStorage(std::uint32_t pool, const ModelElement::Impl* element);
    void releaseResaved(LogStep& step) noexcept;
    // Drops the Resave steps of the transaction that just committed that the one it ended in
    // no longer needs: that one had already saved the value they hold.
    void mergeIntoParent(std::size_t mark, std::uint64_t parentSerial) noexcept;
    void endOutermost() noexcept;
    void pushStep(LogStep&& step);
    // Makes room for one more step, so that logging it after the change cannot fail.
    void makeLogRoom();
    // Marks `index` saved in `storage` and copies the element's value there; unmarked on failure.
    static void saveValue(ModelElement::Impl* element, ModelElement::Impl::Storage* storage, unsigned long index);

    std::atomic<std::int32_t> m_refCount{0};
    UuidTable<ModelElement::Impl> m_elements;
    std::vector<LogStep> m_log;              // of the open outermost transaction
    std::vector<ChangeRecord> m_records;     // of the open outermost transaction
    std::vector<ResavePool> m_resavePools;   // of the open outermost transaction
    std::uint32_t m_lastPool = 0;
    boost::dynamic_bitset<> m_restoreBits;   // lent to a storage while one property is restored
    struct OpenTransaction {
        std::uint64_t serial;
        std::size_t mark; // undo log length when it began
        bool dropped;     // its owner let go of it while a transaction inside it was open
        bool counted;     // holds a reference on the model (the outermost one does)
    };
    std::vector<OpenTransaction> m_openTransactions;
    std::uint64_t m_transactionSerial = 0;
    std::vector<std::unique_ptr<ModelElement::Impl::Storage>> m_lastCommitted;
    UuidGenerator m_uuidGenerator;
    std::u16string m_identity;
    std::uint64_t m_stamp;
    std::int32_t m_resolutionCounter = 0;
    bool m_frozen = false;
    bool m_undoing = false;
    bool m_rollbackIncomplete = false;
};

} // namespace qf::zero
