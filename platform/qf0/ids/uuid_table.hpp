#pragma once
// The elements of one model by uuid: an open-addressing table (linear probing) of uuid and
// pointer pairs in one array, so registering an element allocates nothing of its own; only
// growth allocates, doubling the array. Erasing leaves a marker behind instead of moving
// entries, so erasing one entry while going over the others neither skips nor repeats any
// (as with a node-based map); inserting while going over them is not allowed (it may grow).
// Order is the table's own and tells nothing.
#include <boost/uuid/uuid.hpp>

#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace qf::zero {

template <class T>
class UuidTable {
public:
    UuidTable() noexcept = default;
    UuidTable(const UuidTable&) = delete;
    UuidTable& operator=(const UuidTable&) = delete;
    UuidTable(UuidTable&& other) noexcept { swap(other); }
    UuidTable& operator=(UuidTable&& other) noexcept
    {
        UuidTable gone(std::move(other));
        swap(gone);
        return *this;
    }

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }

    T* find(const boost::uuids::uuid& key) const noexcept
    {
        const Slot* slot = lookUp(key);
        return slot ? slot->value : nullptr;
    }

    // The entry of `key`, made with `value` when there was none (second: true); an entry
    // already there is left as it is (second: false). Growing may throw; then nothing changed.
    std::pair<T**, bool> tryInsert(const boost::uuids::uuid& key, T* value)
    {
        assert(value);
        // One probe both looks for the key and finds where it would go: the first free slot on
        // its way, a marker or the fresh slot that ends it.
        Slot* slot = nullptr;
        if (m_slots) {
            for (Slot* probe = &m_slots[indexOf(key)];; probe = next(probe)) {
                if (probe->value) {
                    if (probe->key == key) {
                        return {&probe->value, false};
                    }
                    continue;
                }
                const bool fresh = !isMarker(*probe);
                if (!slot) {
                    slot = probe;
                }
                if (fresh) {
                    break;
                }
            }
        }
        if ((m_used + 1) * 4 > capacity() * 3) {
            rehash();
            slot = &m_slots[indexOf(key)];
            while (slot->value) {
                slot = next(slot);
            }
        }
        // A fresh slot ends the probe of every key; a reused marker does not, so only a fresh
        // one adds to what lookups must pass.
        if (!isMarker(*slot)) {
            ++m_used;
        }
        slot->key = key;
        slot->value = value;
        ++m_size;
        return {&slot->value, true};
    }

    // Takes out the entry of `key` when it holds `value` (any value when null); true when it did.
    bool erase(const boost::uuids::uuid& key, const T* value = nullptr) noexcept
    {
        Slot* slot = lookUp(key);
        if (!slot || (value && slot->value != value)) {
            return false;
        }
        slot->value = nullptr;
        slot->key = marker();
        --m_size;
        return true;
    }

    // Calls f(key, value) for every entry.
    template <class F>
    void forEach(F&& f) const
    {
        for (std::size_t i = 0; i < capacity(); ++i) {
            if (T* value = m_slots[i].value) {
                f(m_slots[i].key, value);
            }
        }
    }

    void swap(UuidTable& other) noexcept
    {
        std::swap(m_slots, other.m_slots);
        std::swap(m_mask, other.m_mask);
        std::swap(m_size, other.m_size);
        std::swap(m_used, other.m_used);
    }

private:
    // A slot is taken while it holds a value. A free one is fresh (never taken: nil key) or a
    // marker (taken once: the marker key), which lookups pass over.
    struct Slot {
        boost::uuids::uuid key;
        T* value;
    };

    static boost::uuids::uuid marker() noexcept
    {
        boost::uuids::uuid u;
        std::memset(u.data, 0xFF, sizeof(u.data));
        return u;
    }
    static bool isMarker(const Slot& slot) noexcept { return !slot.value && slot.key == marker(); }

    std::size_t capacity() const noexcept { return m_slots ? m_mask + 1 : 0; }

    // Uuids drawn here are random, but identities from elsewhere need not be: every byte counts.
    std::size_t indexOf(const boost::uuids::uuid& key) const noexcept
    {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, key.data, 8);
        std::memcpy(&b, key.data + 8, 8);
        std::uint64_t h = a ^ (b * 0x9E3779B97F4A7C15ULL);
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ULL;
        h ^= h >> 32;
        return static_cast<std::size_t>(h) & m_mask;
    }

    Slot* next(Slot* slot) const noexcept { return slot == &m_slots[m_mask] ? &m_slots[0] : slot + 1; }

    Slot* lookUp(const boost::uuids::uuid& key) const noexcept
    {
        if (!m_slots) {
            return nullptr;
        }
        for (Slot* slot = &m_slots[indexOf(key)];; slot = next(slot)) {
            if (slot->value) {
                if (slot->key == key) {
                    return slot;
                }
            } else if (!isMarker(*slot)) {
                return nullptr; // a fresh slot: the key was never filed past here
            }
        }
    }

    // Room for the entries and the one to come, markers left out: at most half full after,
    // so a full table doubles; three quarters full before the next.
    void rehash()
    {
        std::size_t wanted = 16;
        while (wanted < (m_size + 1) * 2) {
            wanted *= 2;
        }
        UuidTable grown;
        grown.m_slots = std::make_unique<Slot[]>(wanted); // value-initialised: every slot fresh
        grown.m_mask = wanted - 1;
        forEach([&](const boost::uuids::uuid& key, T* value) {
            Slot* slot = &grown.m_slots[grown.indexOf(key)];
            while (slot->value) {
                slot = grown.next(slot);
            }
            slot->key = key;
            slot->value = value;
        });
        grown.m_size = grown.m_used = m_size;
        swap(grown);
    }

    std::unique_ptr<Slot[]> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_size = 0; // entries
    std::size_t m_used = 0; // entries and markers
};

} // namespace qf::zero
