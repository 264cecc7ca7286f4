#include "qf0/element/changes.hpp"

#include "qf0/value/value.hpp"

#include <algorithm>
#include <new>

namespace qf::zero {

ModelElement::Impl::Changes::Changes(const boost::uuids::uuid& uuid, const Model& model, const meta::Class& metaClass,
                                     unsigned long bitCount)
    : m_uuid(uuid), m_model(model.getImpl()), m_class(metaClass), m_changed(bitCount)
{
}

ModelElement::Impl::Changes::~Changes() = default;

void ModelElement::Impl::Changes::setChanged(unsigned long index, bool changed)
{
    if (index >= m_changed.size()) {
        m_changed.resize(index + 1);
    }
    m_changed.set(index, changed);
}

struct ModelElement::Impl::Storage::Saved {
    std::uint32_t index;
    std::uint32_t bytes; // header and value, a multiple of 8
    void (*destroy)(void*) noexcept;
    void* value() noexcept { return this + 1; }
};

struct ModelElement::Impl::Storage::Block {
    Block* next;
    std::uint32_t capacity;
    std::uint32_t used;
    unsigned char* bytes() noexcept { return reinterpret_cast<unsigned char*>(this + 1); }
};

namespace {

constexpr std::size_t entryBytes(std::size_t size) noexcept { return 16 + ((size + 7) & ~std::size_t{7}); }

} // namespace

template <class F>
void* ModelElement::Impl::Storage::walk(unsigned char* bytes, std::uint32_t used, F&& f) noexcept
{
    for (std::uint32_t at = 0; at < used;) {
        auto* saved = reinterpret_cast<Saved*>(bytes + at);
        if (f(*saved)) {
            return saved->value();
        }
        at += saved->bytes;
    }
    return nullptr;
}

ModelElement::Impl::Storage::~Storage() { dropSaved(); }

void* ModelElement::Impl::Storage::findSaved(unsigned long index) const noexcept
{
    auto* self = const_cast<Storage*>(this);
    const auto named = [index](const Saved& saved) { return saved.index == index; };
    if (void* found = walk(self->m_own, m_ownUsed, named)) {
        return found;
    }
    for (Block* block = m_blocks; block; block = block->next) {
        if (void* found = walk(block->bytes(), block->used, named)) {
            return found;
        }
    }
    return nullptr;
}

void* ModelElement::Impl::Storage::roomForSaved(std::size_t size)
{
    static_assert(sizeof(Saved) == 16 && sizeof(Block) == 16);
    const std::size_t need = entryBytes(size);
    if (!m_blocks && m_ownUsed + need <= OWN_BYTES) {
        return m_own + m_ownUsed + sizeof(Saved);
    }
    if (m_blocks && m_blocks->used + need <= m_blocks->capacity) {
        return m_blocks->bytes() + m_blocks->used + sizeof(Saved);
    }
    const std::size_t capacity = std::max<std::size_t>(2 * (m_blocks ? m_blocks->capacity : OWN_BYTES), need);
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + capacity));
    *block = Block{m_blocks, static_cast<std::uint32_t>(capacity), 0};
    m_blocks = block;
    return block->bytes() + sizeof(Saved);
}

void ModelElement::Impl::Storage::keepSaved(unsigned long index, std::size_t size, void (*destroy)(void*) noexcept) noexcept
{
    const auto need = static_cast<std::uint32_t>(entryBytes(size));
    std::uint32_t& used = m_blocks ? m_blocks->used : m_ownUsed;
    unsigned char* bytes = m_blocks ? m_blocks->bytes() : m_own;
    ::new (bytes + used) Saved{static_cast<std::uint32_t>(index), need, destroy};
    used += need;
}

void ModelElement::Impl::Storage::dropSaved() noexcept
{
    const auto destroy = [](Saved& saved) {
        saved.destroy(saved.value());
        return false;
    };
    walk(m_own, m_ownUsed, destroy);
    m_ownUsed = 0;
    while (Block* block = m_blocks) {
        walk(block->bytes(), block->used, destroy);
        m_blocks = block->next;
        ::operator delete(block);
    }
}

void ModelElement::Impl::Storage::setOldContainer(const ModelElement& container, const meta::Property& property)
{
    m_oldContainer = container;
    m_oldContainingProperty = property;
}

void ModelElement::Impl::Storage::revertUnchanged(ModelElement::Impl*) {}

Value ModelElement::Impl::Storage::getOldValue(const meta::Property&, const ReflectionPrivateTag&) const { return Value(); }

} // namespace qf::zero
