#pragma once
// How the host puts a copy of a plain record into a new host object: the copier runs the
// record's copy constructor in raw storage.
#include <new>

namespace kobj::factory {

struct DataTypePolicy {};

template <class Policy>
struct Marshaler;

template <>
struct Marshaler<DataTypePolicy> {
    // `destination` is raw storage for one T; `source` a live T.
    template <class T>
    static void copier(void* destination, void* source)
    {
        ::new (destination) T(*static_cast<const T*>(source));
    }
};

} // namespace kobj::factory
