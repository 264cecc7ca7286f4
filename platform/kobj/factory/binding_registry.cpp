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
    const std::string className = name.str();
    object->bindNative(name, native, [key, className](void* p) {
        {
            Bindings& all = bindings();
            std::lock_guard inner(all.mutex);
            all.objects.erase(key);
        }
        releaseThroughClass(className, p, nullptr);
    });
    b.objects.emplace(key, object);
    lock.unlock();
    isNew = true;
    return omWrapInstance(object);
}

void kobj::factory::basic::BindingRegistry::announceForConstructor(void* native, InternedName name, COSValue output, bool)
{
    COSInterface* object = omGetArrayElement(output, 0);
    if (object == nullptr) {
        throw HostError("Tarvo:class:InvalidConstructorCall", "No object is under construction.");
    }
    const std::string className = name.str();
    object->bindNative(name, native, [className](void* p) { releaseThroughClass(className, p, nullptr); });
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
    return object ? object->unbindNative(name) : false;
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
