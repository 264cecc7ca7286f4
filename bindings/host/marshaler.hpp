#pragma once
// How a value record goes to the host in a new host object of its own: the copier, handed to
// the binding registry with the record, runs the record's copy constructor in the object's
// raw storage.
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
