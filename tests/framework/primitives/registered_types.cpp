// The package's types are registered before any test runs, so that every test, run alone
// or with the others, sees the same registry.
#include "fixture.hpp"

#include <gtest/gtest.h>

namespace {

class RegisteredTypes : public ::testing::Environment {
public:
    void SetUp() override { primitives_fixture::Meta::get(); }
};

[[maybe_unused]] ::testing::Environment* const registeredTypes = ::testing::AddGlobalTestEnvironment(new RegisteredTypes);

} // namespace
