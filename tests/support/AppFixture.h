#pragma once

#include "TempHome.h"

#include <gtest/gtest.h>

// A test with its own HOME, the module's folder paths filled from it, the data folder
// created and the UI texts loaded: the state the program has after its start-up.
class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    TempHome home;
};
