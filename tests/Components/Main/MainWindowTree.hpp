#pragma once

#include <optional>

#include "Components/Buttons/ImageButton.hpp"
#include "Components/Buttons/ShowHideBottomPanelButton.hpp"
#include "Components/Main/AppWindow.hpp"
#include "Components/Main/Application.hpp"
#include "Components/Pages/HistoryView.hpp"
#include "Components/SideBar/LeftSideBar.hpp"
#include "Components/Stash/View.hpp"
#include "Components/ToolBar/TopNavBar.hpp"
#include "Components/WindowIds.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/Images.hpp"
#include "Core/Text.hpp"
#include "MUI/BalanceBuilder.hpp"
#include "MUI/FloattextBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"

// The main window's tree as the application core assembles it, from the
// real panes, around which the main window and the application object are
// built. The changes page's diff view, the bottom panel and the status bar
// are not built yet: plain stand-ins take their places, with the user data
// the application object looks for (the status bar holds the real bottom
// panel toggle and a gear button).
struct MainWindowTree {
    static MUI::Group pages(std::initializer_list<Object*> children)
    {
        MUI::GroupBuilder builder;
        builder.tagPageMode(true);
        for (Object* child : children) {
            builder.tagChild(child);
        }
        return builder.object();
    }

    Components::TopNavBar topNavBar;
    Object* diffView = MUI::TextBuilder().tagContents("diff view").object().object();
    Components::Stash::View stashView;
    Components::HistoryView historyView;
    MUI::Group contentPages = pages({diffView, stashView.object(), historyView.object()});
    Object* welcomeText = MUI::FloattextBuilder().tagText(Text::Messages[32]).object().object();
    MUI::Group rightSide = MUI::GroupBuilder()
                               .tagUserData(WindowIds::RightSide.id)
                               .tagObjectID(WindowIds::RightSide)
                               .tagWeight(400)
                               .tagChild(topNavBar.object())
                               .tagChild(contentPages)
                               .object();
    MUI::Group rightPages = pages({rightSide.object(), welcomeText});
    Components::LeftSideBar leftSideBar{rightPages, contentPages, stashView, historyView};
    Object* outputLog = MUI::TextBuilder().tagContents("output log").object().object();
    MUI::Group bottomPanel = MUI::GroupBuilder()
                                 .tagUserData(WindowIds::BottomPanel.id)
                                 .tagObjectID(WindowIds::BottomPanel)
                                 .tagChild(outputLog)
                                 .object();
    Components::ShowHideBottomPanelButton bottomPanelToggle;
    Components::ImageButton gearButton{Images::Common[9], 12, 12, WindowIds::StatusBarBottomPanelButton.id,
                                       "Bottom Panel Settings"};
    MUI::Group statusBar = MUI::GroupBuilder()
                               .tagUserData(WindowIds::StatusBar.id)
                               .tagObjectID(WindowIds::StatusBar)
                               .tagHoriz(true)
                               .tagChild(gearButton.object())
                               .tagChild(bottomPanelToggle.object())
                               .object();
    MUI::Group root = MUI::GroupBuilder()
                          .tagHoriz(false)
                          .tagChild(MUI::GroupBuilder()
                                        .tagHoriz(true)
                                        .tagChild(leftSideBar.object())
                                        .tagChild(MUI::BalanceBuilder().object())
                                        .tagChild(MUI::GroupBuilder()
                                                      .tagWeight(400)
                                                      .tagChild(MUI::GroupBuilder()
                                                                    .tagHoriz(false)
                                                                    .tagChild(rightPages)
                                                                    .tagChild(MUI::BalanceBuilder().object())
                                                                    .tagChild(bottomPanel)
                                                                    .object())
                                                      .object())
                                        .object())
                          .tagChild(statusBar)
                          .object();
    Components::AppWindow appWindow{root};
    Components::Application application{appWindow, WindowRegistry::instance().windows()};
};
