#pragma once
// Keeps a model frozen (it refuses transactions) for as long as the freezer lives, except
// while a thawer it handed out lives. Thawers nest: the model freezes again when the last
// one goes. Thawing and freezing are not synchronised: whoever shares a freezer between
// threads guards it with a lock of its own (the meta registry uses its mutex).
#include "qf0/model/model.hpp"

namespace qf::zero {

class Model::Freezer {
public:
    explicit Freezer(const Model& model);
    // Leaves the model thawed. No thawer of this freezer may outlive it.
    ~Freezer();
    Freezer(const Freezer&) = delete;
    Freezer& operator=(const Freezer&) = delete;

    Thawer thaw();
    const Model& getModel() const noexcept { return m_model; }
    bool isFrozen() const noexcept { return m_thawers == 0; }

private:
    friend class Model::Thawer;
    void release() noexcept;

    Model m_model;
    int m_thawers = 0;
};

class Model::Thawer {
public:
    Thawer() noexcept = default;
    Thawer(Thawer&& other) noexcept;
    Thawer& operator=(Thawer&& other) noexcept;
    Thawer(const Thawer&) = delete;
    Thawer& operator=(const Thawer&) = delete;
    ~Thawer();

    bool isActive() const noexcept { return m_freezer != nullptr; }

private:
    friend class Model::Freezer;
    explicit Thawer(Freezer* freezer) noexcept : m_freezer(freezer) {}
    void reset() noexcept;

    Freezer* m_freezer = nullptr;
};

} // namespace qf::zero
