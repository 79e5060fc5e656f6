// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of the GUI tests: one QApplication for all of them, offscreen unless a platform is
// chosen, and every modal window answered in code.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "gui/common/MessageBox.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    modal::setTestMode(true);
    return RUN_ALL_TESTS();
}
