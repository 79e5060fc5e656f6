// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared ground for GUI tests: a fresh program (document, settings, main window) for each test, and
// a temporary directory that is the current directory while the test runs. The user's configuration
// folder ($XDG_CONFIG_HOME) is configHome, inside that directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "gui/outline/OutlineView.h"

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the document with items given as tree-file lines ("A", "\tB", ...).
    void setOutline(std::initializer_list<const char*> lines);
    // The document as tree-file lines.
    std::vector<std::string> lines() const;
    // The rows as the outline view shows them, each item's text (inside a focus, the branch).
    std::vector<std::string> rows() const;

    // The document's outline.
    Outline& doc() const { return app->document().outline(); }
    Commands& commands() const { return app->commands(); }

    // A new program (its own window) over the same folders, not started yet.
    void newProgram();
    // A new program started over the same settings; before runs once it exists, before the
    // start.
    void restart(const std::function<void()>& before = {});

public:
    // What every test drives and reads directly, as plain fields.
    std::unique_ptr<Application> app;
    MainWindow* win = nullptr;
    std::filesystem::path tempDir;
    std::filesystem::path configHome;
    std::filesystem::path stateHome;  // $XDG_STATE_HOME: recovery copies, remembered views

private:
    std::filesystem::path oldDir_;
};
