#pragma once
// The handle of a model: the container that owns elements, opens transactions and
// resolves proxies. The implementation is in model_impl.hpp.

namespace qf::zero {

class Model {
public:
    class Impl;
    class Freezer; // model/freezer.hpp
    class Thawer;

    Model() noexcept = default;
    explicit Model(Impl* impl) noexcept;
    Model(const Model& other) noexcept;
    Model(Model&& other) noexcept : m_impl(other.m_impl) { other.m_impl = nullptr; }
    Model& operator=(const Model& other) noexcept;
    Model& operator=(Model&& other) noexcept;
    ~Model();

    // A new, empty model.
    static Model create();

    explicit operator bool() const noexcept { return m_impl != nullptr; }
    Impl* getImpl() const noexcept { return m_impl; }
    friend bool operator==(const Model& a, const Model& b) noexcept { return a.m_impl == b.m_impl; }

private:
    Impl* m_impl = nullptr;
};

} // namespace qf::zero
