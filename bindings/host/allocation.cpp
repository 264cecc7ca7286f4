#include "foundation/except/bad_alloc.hpp"
#include "kobj/descriptions.hpp"

#include <cstdlib>

void* kobj::allocateZeroFilled(std::size_t size)
{
    void* block = std::calloc(1, size);
    if (block == nullptr) {
        throw foundation::core::except::bad_alloc();
    }
    return block;
}
