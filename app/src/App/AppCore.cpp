#include "App/AppCore.hpp"

#include <iostream>

#include <libraries/mui.h>

#include "Components/Buttons/UrlOpener.hpp"
#include "Components/WindowIds.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/AppCoreAccessor.hpp"
#include "Core/Text.hpp"
#include "MUI/BalanceBuilder.hpp"
#include "MUI/FloattextBuilder.hpp"
#include "MUI/GroupBuilder.hpp"

namespace {

MUI::Group pageGroup(std::initializer_list<Object*> pages)
{
    MUI::GroupBuilder builder;
    builder.tagPageMode(true);
    for (Object* page : pages) {
        builder.tagChild(page);
    }
    return builder.object();
}

// The main window's root group: the left side bar beside the right pages
// over the bottom panel, each pair with a balance between, and the status
// bar below everything.
MUI::Group mainWindowTree(const Components::LeftSideBar& leftSideBar, const MUI::Group& rightPages,
                          const Components::BottomPanel& bottomPanel, const Components::StatusBar& statusBar)
{
    return MUI::GroupBuilder()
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
                                                  .tagChild(bottomPanel.object())
                                                  .object())
                                    .object())
                      .object())
        .tagChild(statusBar.object())
        .object();
}

}  // namespace

AppCore::AppCore()
    : tempFiles("T:", "quillmere."),
      openUrl(true),
      fileDiffView(true),
      contentPages(pageGroup({fileDiffView.object(), stashView.object(), historyView.object()})),
      welcomeText(MUI::FloattextBuilder().tagFrame(MUIV_Frame_ReadList).tagText(Text::Messages[32]).object()),
      rightSide(MUI::GroupBuilder()
                    .tagObjectID(WindowIds::RightSide)
                    .tagUserData(WindowIds::RightSide.id)
                    .tagWeight(400)
                    .tagHoriz(false)
                    .tagChild(topNavBar.object())
                    .tagChild(contentPages)
                    .object()),
      rightPages(pageGroup({rightSide.object(), welcomeText.object()})),
      leftSideBar(rightPages, contentPages, stashView, historyView),
      appWindow(mainWindowTree(leftSideBar, rightPages, bottomPanel, statusBar)),
      application(appWindow, WindowRegistry::instance().windows())
{
    // Link texts and the application's open-address event open through the
    // openurl scope held here.
    Components::setUrlOpener([](const std::string& url) {
        if (appCoreAccessor().openUrlLibrary().isOpen()) {
            openURL(url);
        }
    });
    std::cout << "AppCore::AppCore()" << std::endl;
}

AppCore::~AppCore()
{
    std::cout << "AppCore::~AppCore()" << std::endl;
    // The opener refers to this core.
    Components::setUrlOpener(nullptr);
}

OpenURLBaseScope& AppCoreAccessor::openUrlLibrary()
{
    return AppCore::instance().openUrlLibrary();
}

Components::AppWindow& AppCoreAccessor::appWindow()
{
    return AppCore::instance().mainWindow();
}
