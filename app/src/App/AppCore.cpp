/*
 * Builds the main window from the inside out: the views' objects go into page groups, those into
 * the root group, and the window joins the registry's windows in the application object. The left
 * side bar is given both page groups as well as two of the views. The constructor installs the
 * function that opens addresses, and the destructor takes it out again.
 */
#include "App/AppCore.hpp"

#include <iostream>

#include <libraries/mui.h>

#include "App/MainWindowLayout.hpp"
#include "Components/Buttons/UrlOpener.hpp"
#include "Components/WindowIds.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/AppCoreAccessor.hpp"
#include "Core/Text.hpp"
#include "MUI/FloattextBuilder.hpp"
#include "MUI/GroupBuilder.hpp"

using MainWindowLayout::pageGroup;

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
      appWindow(MainWindowLayout::rootGroup(leftSideBar, rightPages, bottomPanel, statusBar)),
      application(appWindow, WindowRegistry::instance().windows())
{
    // Link texts and the application's open-address event open through the
    // openurl scope held here.
    Components::setUrlOpener([](const std::string& url) {
        // With the library closed the address is dropped without a message; the menu commands
        // report that case through urlLibraryOpen().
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
    // Must not be reached while the AppCore constructor is still running: instance() would then
    // enter the initialisation of its own static a second time.
    return AppCore::instance().openUrlLibrary();
}

Components::AppWindow& AppCoreAccessor::appWindow()
{
    return AppCore::instance().mainWindow();
}
