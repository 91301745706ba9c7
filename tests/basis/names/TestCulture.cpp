// Every test of this executable runs under the en-US culture.
#include <gtest/gtest.h>

#include "basis/names/Culture.h"

namespace {

class EnUsCulture : public ::testing::Environment {
public:
    void SetUp() override { Corvanta::Names::Culture::SetCurrent("en-US"); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new EnUsCulture);

}  // namespace
