#pragma once
// The main of a Qt test executable: widgets need a QApplication, and the
// tests run without a display on the offscreen platform unless told otherwise.
// A Qt test folder's TestMain.cpp includes this and nothing else.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
