/*
 * Builds the main window from the inside out through its member initializers: the views first,
 * then the page groups that hold them, the side bar that is given those groups, the root group,
 * the window and last the application object. C++ initializes members in the order they are
 * declared, and each initializer uses members above it, so moving one up would pass on an object
 * that does not exist yet. Destruction runs the other way, from the application down to the views.
 */
#pragma once

#include <optional>

#include <standin/inspector.h>

#include "App/MainWindowLayout.hpp"
#include "Components/Bottom/BottomPanel.hpp"
#include "Components/Bottom/StatusBar.hpp"
#include "Components/Diff/FileDiffView.hpp"
#include "Components/Main/AppWindow.hpp"
#include "Components/Main/Application.hpp"
#include "Components/History/HistoryView.hpp"
#include "Components/SideBar/LeftSideBar.hpp"
#include "Components/Stash/View.hpp"
#include "Components/ToolBar/TopNavBar.hpp"
#include "Components/WindowIds.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/Text.hpp"
#include "MUI/FloattextBuilder.hpp"
#include "MUI/GroupBuilder.hpp"

// The main window's tree as the application core assembles it, from the
// real panes, around which the main window and the application object are
// built.
struct MainWindowTree {
    Components::TopNavBar topNavBar;
    Components::FileDiffView diffView{true};
    Components::Stash::View stashView;
    Components::HistoryView historyView;
    // The order of the list is the order of the pages: diff, stash, history.
    MUI::Group contentPages = MainWindowLayout::pageGroup({diffView.object(), stashView.object(), historyView.object()});
    Object* welcomeText = MUI::FloattextBuilder().tagText(Text::Messages[32]).object().object();
    MUI::Group rightSide = MUI::GroupBuilder()
                               .tagUserData(WindowIds::RightSide.id)
                               .tagObjectID(WindowIds::RightSide)
                               .tagWeight(400)
                               .tagChild(topNavBar.object())
                               .tagChild(contentPages)
                               .object();
    // The outer pages choose between the working area and the welcome text, the inner ones between
    // the three views.
    MUI::Group rightPages = MainWindowLayout::pageGroup({rightSide.object(), welcomeText});
    Components::LeftSideBar leftSideBar{rightPages, contentPages, stashView, historyView};
    Components::BottomPanel bottomPanel;
    Components::StatusBar statusBar;
    MUI::Group root = MainWindowLayout::rootGroup(leftSideBar, rightPages, bottomPanel, statusBar);
    Components::AppWindow appWindow{root};
    Components::Application application{appWindow, WindowRegistry::instance().windows()};

    // The status bar's gear and bottom panel toggle.
    Object* gearButton() const { return inStatusBar(WindowIds::StatusBarBottomPanelButton.id); }
    Object* bottomPanelToggle() const { return inStatusBar(WindowIds::ShowHideBottomPanelButton.id); }

private:
    Object* inStatusBar(ULONG userData) const
    {
        // Searches the status bar again on each call. With several matches the first counts; with
        // none the result is null.
        const std::vector<Object*> found = sim::Inspector().byUserData(statusBar.object(), userData);
        return found.empty() ? nullptr : found.front();
    }
};
