#pragma once
// The class-info base every factory-made class answers from: its two names and the shared
// answers of the host's class questions. Class infos live in zero-filled blocks released
// with utFree, like every description the host is handed.
#include "kobj/descriptions.hpp"

#include <string>

namespace kobj::factory {

class KobjFactoryClassInfo : public COSClassInfo {
public:
    static void* operator new(std::size_t size) { return allocateZeroFilled(size); }
    static void operator delete(void* block) noexcept { releaseZeroFilled(block); }

    KobjFactoryClassInfo(std::string shortName, std::string fullName)
        : m_shortName(std::move(shortName)), m_fullName(std::move(fullName))
    {
    }

    const char* getName() const override { return m_shortName.c_str(); }
    const char* getFullName() const override { return m_fullName.c_str(); }
    const char* getDisplayName() const override { return getFullName(); }
    int getAccess() const override { return 0; }
    bool isHidden() const override { return false; }
    bool isEnumeration() const override { return false; }
    int getConnectivity() const override { return 0; }
    bool isInstanceLeaf() const override { return (getConnectivity() & ~2) == 0; }
    bool areChildrenSaved() const override { return true; }
    bool isAbstract() const override { return false; }
    bool isSealed() const override { return false; }
    bool isConstructedOnLoad() const override { return true; }
    bool isDestructible() const override { return true; }
    bool isLocked() const override { return true; }
    bool isFactoryClass() const override { return true; }

    const std::string& shortName() const noexcept { return m_shortName; }
    const std::string& fullName() const noexcept { return m_fullName; }

private:
    std::string m_shortName;
    std::string m_fullName;
};

// A class whose host objects hold their own native value of T (no identity, no handle).
template <class T, class Native = T>
class NonHandleClassInfo : public KobjFactoryClassInfo {
public:
    using KobjFactoryClassInfo::KobjFactoryClassInfo;
    void* createNativeObject() override { return new Native(); }
    void destroyNativeObject(void* native) override { delete static_cast<Native*>(native); }
    bool isHandleClass() const override { return false; }
};

} // namespace kobj::factory
