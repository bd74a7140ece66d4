#pragma once

#include <gtest/gtest.h>

#include "peers/rabbit_broker.h"

// The program's one broker: started before the first test, stopped after the last. Register it in a test
// file with `testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment)`.
class RabbitBrokerEnvironment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static RabbitBroker& broker();
};
