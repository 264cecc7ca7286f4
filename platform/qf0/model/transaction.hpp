#pragma once
// A unit of change on a model. Transactions nest; only the outermost commit makes the
// changes final. A transaction that ends without commit undoes what happened inside it.
#include "qf0/model/model.hpp"

#include <boost/optional.hpp>

#include <cstdint>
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

    // Raises "TransactionNotInnermost", changing nothing, while a transaction opened inside
    // this one is still open.
    void commit(const boost::optional<std::u16string>& description = boost::none);
    bool isOpen() const noexcept { return m_model != nullptr; }

private:
    friend class Model::Impl;
    Transaction(Model::Impl* model, std::uint64_t serial) noexcept : m_model(model), m_serial(serial) {}
    void abandon() noexcept;

    Model::Impl* m_model = nullptr; // while open; the outermost one holds a reference on the model
    std::uint64_t m_serial = 0;     // which of the model's open transactions this is
};

} // namespace qf::zero
