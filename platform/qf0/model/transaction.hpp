#pragma once
// A unit of change on a model. Transactions nest; only the outermost commit makes the
// changes final. A transaction that ends without commit undoes what happened inside it.
#include "qf0/model/model.hpp"

#include <boost/optional.hpp>

#include <cstddef>
#include <string>

namespace qf::zero {

class Transaction {
public:
    Transaction() noexcept = default;
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit(const boost::optional<std::u16string>& description = boost::none);
    bool isOpen() const noexcept { return m_model != nullptr; }

private:
    friend class Model::Impl;
    Transaction(Model::Impl* model, std::size_t mark) noexcept : m_model(model), m_mark(mark) {}
    void abandon() noexcept;

    Model::Impl* m_model = nullptr; // holds one reference on the model while open
    std::size_t m_mark = 0;         // undo log length when this transaction began
};

} // namespace qf::zero
