#include "qf0/model/freezer.hpp"

#include "qf0/model/model_impl.hpp"

#include <utility>

namespace qf::zero {

Model::Freezer::Freezer(const Model& model) : m_model(model)
{
    if (m_model) {
        m_model.getImpl()->freeze();
    }
}

Model::Freezer::~Freezer()
{
    if (m_model) {
        m_model.getImpl()->thaw();
    }
}

Model::Thawer Model::Freezer::thaw()
{
    if (m_thawers++ == 0 && m_model) {
        m_model.getImpl()->thaw();
    }
    return Thawer(this);
}

void Model::Freezer::release() noexcept
{
    if (--m_thawers == 0 && m_model) {
        m_model.getImpl()->freeze();
    }
}

Model::Thawer::Thawer(Thawer&& other) noexcept : m_freezer(std::exchange(other.m_freezer, nullptr)) {}

Model::Thawer& Model::Thawer::operator=(Thawer&& other) noexcept
{
    if (this != &other) {
        reset();
        m_freezer = std::exchange(other.m_freezer, nullptr);
    }
    return *this;
}

Model::Thawer::~Thawer() { reset(); }

void Model::Thawer::reset() noexcept
{
    if (m_freezer) {
        std::exchange(m_freezer, nullptr)->release();
    }
}

} // namespace qf::zero
