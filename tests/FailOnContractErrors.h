#pragma once
// Makes every broken contract (VR_ASSERT, engine/core/Contract.h) fail the test that broke
// it. Included by one source file of each test program; the environment is registered once.
#include <gtest/gtest.h>

#include "engine/core/Contract.h"

namespace testsupport {

class FailOnContractErrors : public ::testing::Environment {
public:
    void SetUp() override {
        engine::SetContractFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    }
    void TearDown() override { engine::SetContractFailureHandler({}); }
};

inline const bool failOnContractErrors =
    (::testing::AddGlobalTestEnvironment(new FailOnContractErrors), true);

}  // namespace testsupport
