#pragma once
// The host's ties between native objects and host objects, and its check of a method's self.
#include "kobj/cos_interface.hpp"
#include "kobj/descriptions.hpp"

#include <new>

namespace kobj::factory::basic {

class BindingRegistry {
public:
    using Copier = void (*)(void* destination, void* source);

    // The host object bound to `native` under `name`, made when there is none (`isNew`
    // tells). The binding is released through the class info of `name` when the last host
    // array holding the object goes. A null native gives an empty object of the class.
    static kyArray_tag* announce(void* native, InternedName name, bool& isNew);
    // Binds `native` to the object under construction (element 0 of `output`) and lists
    // the binding as announce does.
    static void announceForConstructor(void* native, InternedName name, COSValue output, bool);
    // A new host object holding its own copy of `record`, made by `copier` in raw storage.
    template <class T>
    static kyArray_tag* announceWithoutStoring(const T& record, InternedName name, Copier copier)
    {
        void* storage = ::operator new(sizeof(T));
        try {
            copier(storage, const_cast<T*>(&record));
        } catch (...) {
            ::operator delete(storage);
            throw;
        }
        return bindCopy(storage, name, [](void* p) { delete static_cast<T*>(p); });
    }
    // Forgets the binding of `native` under `name` without releasing it; true when the
    // registry held it. A class info's destroyNativeObject, called when the host object
    // goes, still finds the binding listed.
    static bool remove(void* native, InternedName name);
    // Live bindings made by announce: for tests.
    static std::size_t size();

private:
    static kyArray_tag* bindCopy(void* copy, InternedName name, void (*fallback)(void*));
};

} // namespace kobj::factory::basic

namespace kobj::factory::impl {

// Ends the call with the host error "Tarvo:class:InvalidHandle" when the self is null.
void validateSelfPointer(const void* self, const void* invoker);

} // namespace kobj::factory::impl
