#pragma once

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/openurl.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "support/ProgramWorld.hpp"
#include "support/TextHolds.hpp"

// What the whole-program journeys share: finding what a user clicks in
// the main window, reading the printed view, and a program world with the
// data drawers beside it.
namespace journey {

namespace fs = std::filesystem;

using ::holds;

inline Object* mainWindow(Object* app)
{
    return sim::Inspector().window(app, WindowIds::Main.id);
}

inline Object* windowWithId(Object* app, const AOS::Identifier& id)
{
    return sim::Inspector().window(app, id.id);
}

inline bool windowOpen(Object* app, const AOS::Identifier& id)
{
    Object* window = windowWithId(app, id);
    return window && sim::Inspector().get(window, MUIA_Window_Open) != 0;
}

// The application's open window of that title, or null.
inline Object* openWindow(Object* app, const std::string& title)
{
    const sim::Inspector in;
    for (Object* window : in.windows(app)) {
        const auto* shown = reinterpret_cast<const char*>(in.get(window, MUIA_Window_Title));
        if (in.get(window, MUIA_Window_Open) != 0 && shown != nullptr && title == shown) {
            return window;
        }
    }
    return nullptr;
}

// The object a user clicks for a text shown on it inside root (a button's
// label, a big button's title, a toggle's title).
inline Object* buttonIn(Object* root, const std::string& text)
{
    const sim::Inspector in;
    std::vector<Object*> found = in.byLabel(root, text);
    // What a user can see comes first.
    std::stable_partition(found.begin(), found.end(), [&in](Object* obj) { return in.visible(obj); });
    for (Object* obj : found) {
        for (Object* up = obj; up; up = in.parent(up)) {
            const auto mode = static_cast<ULONG>(in.get(up, MUIA_InputMode));
            if (mode == MUIV_InputMode_RelVerify || mode == MUIV_InputMode_Toggle) {
                return up;
            }
        }
    }
    return found.empty() ? nullptr : found.front();
}

// The same in the main window (a big button's title).
inline Object* buttonShowing(Object* app, const std::string& text)
{
    return buttonIn(mainWindow(app), text);
}

// The "..." beside the changes list, the first of the main window's two
// (the diff pane's file actions have the other): a script's name alone
// does not tell them apart.
inline sim::Result clickChangesMenuButton(Object* app)
{
    Object* button = buttonShowing(app, "...");
    return button ? sim::Driver().click(button) : sim::Result::refused("no \"...\" beside the changes");
}

// A list's rows as plain text, one column of each.
inline std::vector<std::string> plainRows(Object* list, std::size_t column = 0)
{
    std::vector<std::string> shown;
    for (const std::vector<std::string>& row : sim::Inspector().rows(list)) {
        shown.push_back(row.size() > column ? sim::Inspector::plainText(row[column]) : "");
    }
    return shown;
}

// The field of the class that a label names in a window: the first one
// after it in its group (a row, or columns of label and field), else the
// one in its row of a column of fields beside its column of labels.
inline Object* fieldAfter(Object* window, const std::string& label, const std::string& className)
{
    const sim::Inspector in;
    const std::vector<Object*> labels = in.byLabel(window, label);
    if (labels.empty() || !in.parent(labels.front())) {
        return nullptr;
    }
    Object* column = in.parent(labels.front());
    const std::vector<Object*> siblings = in.children(column);
    const auto at = std::find(siblings.begin(), siblings.end(), labels.front());
    for (auto next = at + 1; next < siblings.end(); ++next) {
        const std::vector<Object*> inside = in.byClass(*next, className);
        if (!inside.empty()) {
            return inside.front();
        }
    }
    Object* row = in.parent(column);
    const std::vector<Object*> columns = row ? in.children(row) : std::vector<Object*>{};
    const auto beside = std::find(columns.begin(), columns.end(), column);
    if (beside == columns.end() || beside + 1 == columns.end()) {
        return nullptr;
    }
    const std::vector<Object*> fields = in.byClass(*(beside + 1), className);
    const auto index = static_cast<size_t>(at - siblings.begin());
    return index < fields.size() ? fields[index] : nullptr;
}

// The check mark in the row of its label.
inline Object* checkMarkOf(Object* window, const std::string& label)
{
    const sim::Inspector in;
    const std::vector<Object*> labels = in.byLabel(window, label);
    if (labels.empty()) {
        return nullptr;
    }
    for (Object* sibling : in.children(in.parent(labels.front()))) {
        if (static_cast<ULONG>(in.get(sibling, MUIA_InputMode)) == MUIV_InputMode_Toggle) {
            return sibling;
        }
    }
    return nullptr;
}

// The tab with that title in a window: its title object (NULL when none).
inline Object* tabTitled(Object* window, const std::string& title)
{
    const sim::Inspector in;
    for (Object* obj : in.byLabel(window, title)) {
        if (in.parent(obj) && in.isA(in.parent(obj), MUIC_Title)) {
            return obj;
        }
    }
    return nullptr;
}

inline sim::Result clickTab(Object* window, const std::string& title)
{
    const sim::Inspector in;
    Object* tab = tabTitled(window, title);
    if (!tab) {
        return sim::Result::refused("no tab " + title);
    }
    const std::vector<Object*> tabs = in.children(in.parent(tab));
    const auto index = std::find(tabs.begin(), tabs.end(), tab) - tabs.begin();
    return sim::Driver().clickTab(in.parent(tab), static_cast<LONG>(index));
}

// The page that the tab with that title shows.
inline Object* tabPage(Object* window, const std::string& title)
{
    const sim::Inspector in;
    Object* tab = tabTitled(window, title);
    if (!tab) {
        return nullptr;
    }
    const std::vector<Object*> tabs = in.children(in.parent(tab));
    const auto index = std::find(tabs.begin(), tabs.end(), tab) - tabs.begin();
    std::vector<Object*> pages;
    for (Object* child : in.children(in.parent(in.parent(tab)))) {
        if (!in.isA(child, MUIC_Title)) {
            pages.push_back(child);
        }
    }
    return index < static_cast<long>(pages.size()) ? pages[static_cast<size_t>(index)] : nullptr;
}

inline bool enabled(Object* app, const std::string& text)
{
    Object* obj = buttonShowing(app, text);
    return obj && sim::Inspector().enabled(obj);
}

inline bool menuEnabled(Object* app, const std::string& title)
{
    for (const sim::MenuEntry& menu : sim::Inspector().menu(app)) {
        if (menu.title == title) {
            return menu.enabled;
        }
    }
    return false;
}

// The page group of the left pane's tabs ("Changes", "Stash", "History"):
// the group that holds their title row.
inline Object* leftTabs(Object* app)
{
    const sim::Inspector in;
    Object* left = in.byUserData(mainWindow(app), WindowIds::LeftSideBar.id).front();
    const std::vector<Object*> titles = in.byClass(left, MUIC_Title);
    return titles.empty() ? nullptr : in.parent(titles.front());
}

// The text after a big button's title in the printed view: its subtitle,
// then its counter when one is shown.
inline std::string lineAfter(const std::string& view, const std::string& line, int skip)
{
    size_t at = view.find("\n  " + line + "\n");
    if (at == std::string::npos) {
        return "";
    }
    at += line.size() + 4;
    for (int i = 0; i < skip; ++i) {
        at = view.find('\n', at) + 1;
    }
    return view.substr(at + 2, view.find('\n', at) - at - 2);
}

inline sim::Result printView(Object* app, const std::string& marker)
{
    std::cout << marker << "\n" << sim::Inspector().view(mainWindow(app)) << std::endl;
    return sim::Result::done();
}

inline std::string viewAfter(const std::string& out, const std::string& marker)
{
    const size_t at = out.find(marker + "\n");
    return at == std::string::npos ? "" : out.substr(at, out.find("\nview ", at + 1) - at);
}

class Journey : public ::testing::Test {
protected:
    void SetUp() override
    {
        standin::openurl::recordOnly();
        // The data drawers and the README beside the program.
        const char* given = std::getenv("QUILLMERE_PROGRAM_DIR");
        const fs::path data = given ? fs::path(given) : fs::path(QUILLMERE_TEST_BINARY_DIR).parent_path() / "bin";
        for (const char* drawer : {"images", "git.ignore", "git.help", "licences"}) {
            if (fs::exists(data / drawer)) {
                fs::create_directory_symlink(data / drawer, fs::path(world.programDir.path()) / drawer);
            }
        }
        if (fs::exists(data / "README.md")) {
            fs::create_symlink(data / "README.md", fs::path(world.programDir.path()) / "README.md");
        }
    }

    // The fixture's repository "repo" with one commit on main, pushed to a
    // bare remote as its upstream, a second clone "other" of the remote, and
    // "repo" current; returns the remote's host path.
    std::string repositoryWithRemote()
    {
        GitFixture& git = world.git;
        git.init();
        git.commitFiles({{"a.txt", "one\n"}}, "first");
        const std::string remote = git.makeBareRemote();
        git.git({"push", "-q", "-u", "origin", "main"});
        git.cloneFrom(remote, "other");
        git.use("repo");
        world.useRepository();
        return remote;
    }

    static void expectClean(const sim::ProgramResult& run)
    {
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        for (const std::string& failure : run.failedChecks) {
            ADD_FAILURE() << failure;
        }
        for (const sim::ProtocolError& error : run.protocolErrors) {
            ADD_FAILURE() << error.kind << ": " << error.message;
        }
    }

    ProgramWorld world;
};

}  // namespace journey
