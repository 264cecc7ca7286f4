#include "kobj/factory/binding_registry.hpp"

#include "kobj/class_system.hpp"
#include "kobj/host_error.hpp"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct Bindings {
    std::mutex mutex;
    std::map<std::pair<void*, std::uint32_t>, std::weak_ptr<kobj::COSInterface>> objects;
};

Bindings& bindings()
{
    static Bindings* const instance = new Bindings;
    return *instance;
}

// Releases a native object through its class info; the fallback when the class is gone.
void releaseThroughClass(const std::string& className, void* native, void (*fallback)(void*))
{
    kobj::COSClass* cls = kobj::COSClass::findClass(className);
    if (cls != nullptr && cls->getInfo() != nullptr) {
        cls->getInfo()->destroyNativeObject(native);
    } else if (fallback != nullptr) {
        fallback(native);
    }
}

// The release of a listed binding: the class info is asked while the binding is still
// listed, so that its `remove` reports the native object as bound. An entry the class info
// left behind goes afterwards, unless the native object has been bound again meanwhile.
kobj::COSInterface::Release releaseListed(std::pair<void*, std::uint32_t> key, std::string className)
{
    return [key, className = std::move(className)](void* p) {
        releaseThroughClass(className, p, nullptr);
        Bindings& all = bindings();
        std::lock_guard lock(all.mutex);
        if (const auto found = all.objects.find(key); found != all.objects.end() && found->second.expired()) {
            all.objects.erase(found);
        }
    };
}

} // namespace

kyArray_tag* kobj::factory::basic::BindingRegistry::announce(void* native, InternedName name, bool& isNew)
{
    isNew = false;
    if (native == nullptr) {
        return omCreateKOBJEmpty(name);
    }
    Bindings& b = bindings();
    std::unique_lock lock(b.mutex);
    const auto key = std::make_pair(native, name.id());
    if (auto found = b.objects.find(key); found != b.objects.end()) {
        if (std::shared_ptr<COSInterface> object = found->second.lock()) {
            return omWrapInstance(object);
        }
        b.objects.erase(found);
    }
    auto object = std::make_shared<COSInterface>(name.str());
    object->bindNative(name, native, releaseListed(key, name.str()));
    b.objects.emplace(key, object);
    lock.unlock();
    isNew = true;
    return omWrapInstance(object);
}

void kobj::factory::basic::BindingRegistry::announceForConstructor(void* native, InternedName name, COSValue output, bool)
{
    if (omGetArrayElement(output, 0) == nullptr) {
        throw HostError("Tarvo:class:InvalidConstructorCall", "No object is under construction.");
    }
    const std::shared_ptr<COSInterface>& object = output->objects[0];
    if (native == nullptr) {
        object->bindNative(name, native, nullptr);
        return;
    }
    // Listed like every other binding, so that the release can tell a bound native object
    // from one the registry never held.
    const auto key = std::make_pair(native, name.id());
    object->bindNative(name, native, releaseListed(key, name.str()));
    Bindings& b = bindings();
    std::lock_guard lock(b.mutex);
    b.objects.insert_or_assign(key, object);
}

kyArray_tag* kobj::factory::basic::BindingRegistry::bindCopy(void* copy, InternedName name, void (*fallback)(void*))
{
    std::unique_ptr<void, void (*)(void*)> owned(copy, fallback);
    ky::ArrayPtr array(omCreateInstanceArray(name.str()));
    const std::string className = name.str();
    array->objects[0]->bindNative(name, copy, [className, fallback](void* p) { releaseThroughClass(className, p, fallback); });
    (void)owned.release();
    return array.release();
}

bool kobj::factory::basic::BindingRegistry::remove(void* native, InternedName name)
{
    Bindings& b = bindings();
    std::shared_ptr<COSInterface> object;
    {
        std::lock_guard lock(b.mutex);
        const auto found = b.objects.find({native, name.id()});
        if (found == b.objects.end()) {
            return false;
        }
        object = found->second.lock();
        b.objects.erase(found);
    }
    // A host object that is still alive lets go of the native object without releasing it;
    // one that is going away (the caller is its release) has nothing left to unbind.
    if (object) {
        (void)object->unbindNative(name);
    }
    return true;
}

std::size_t kobj::factory::basic::BindingRegistry::size()
{
    Bindings& b = bindings();
    std::lock_guard lock(b.mutex);
    return b.objects.size();
}

void kobj::factory::impl::validateSelfPointer(const void* self, const void*)
{
    if (self == nullptr) {
        throw HostError("Tarvo:class:InvalidHandle", "Invalid or deleted object.");
    }
}
