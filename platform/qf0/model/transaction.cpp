/*
 * Forwards commit and rollback to the model; a moved-from handle has a null model pointer, so its
 * commit and destruction do nothing.
 */
#include "qf0/model/transaction.hpp"

#include "qf0/model/model_impl.hpp"

#include <utility>

namespace qf::zero {

Transaction::Transaction(Transaction&& other) noexcept
    : m_model(std::exchange(other.m_model, nullptr)), m_serial(other.m_serial)
{
}

Transaction& Transaction::operator=(Transaction&& other) noexcept
{
    // Without this test, moving a handle onto itself would roll back its own transaction.
    if (this != &other) {
        abandon();
        m_model = std::exchange(other.m_model, nullptr);
        m_serial = other.m_serial;
    }
    return *this;
}

Transaction::~Transaction() { abandon(); }

void Transaction::commit(const boost::optional<std::u16string>&)
{
    if (m_model) {
        m_model->commitTransaction(*this);
    }
}

void Transaction::abandon() noexcept
{
    if (m_model) {
        m_model->abandonTransaction(*this);
    }
}

} // namespace qf::zero
