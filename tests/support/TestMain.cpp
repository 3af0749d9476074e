#include "HeadlessDefaults.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs with a QApplication, so widget code can be reached; without a
// display it uses the offscreen platform.
int main(int argc, char** argv)
{
    setHeadlessDefaults();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
