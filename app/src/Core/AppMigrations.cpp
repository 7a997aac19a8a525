/*
 * Upgrades an older installation's files in three ordered steps: delete the old status images,
 * make sure the settings drawer exists, and move the repository list into it. run() prints the
 * outcome around migrate(), which stops at the first step that returns false. Progress is not
 * recorded anywhere; each step looks at the disk again, so repeated runs are harmless.
 */
#include "Core/AppMigrations.hpp"

#include <array>
#include <iostream>
#include <string>

#include <dos/dos.h>

#include "AOS/Dos/FileHandleScope.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"

namespace {

const std::string oldImagesDrawer = "PROGDIR:images/";
const std::array<const char*, 9> oldStatusImages = {
    "added.20x20.png",   "deleted.20x20.png",  "none.20x20.png",
    "typechanged.20x20.png", "untracked.20x20.png", "copied.20x20.png",
    "modified.20x20.png", "renamed.20x20.png", "unmerged.20x20.png",
};
const std::string settingsDrawer = "PROGDIR:settings";
const std::string oldRepositoriesFile = "PROGDIR:quillmere.repositories.yaml";
const std::string repositoriesFile = "PROGDIR:settings/quillmere.repositories.json";

// Tests by opening the file in a mode that does not create it. A file that exists but cannot be
// opened counts as unreadable too.
bool canBeRead(const std::string& path)
{
    const AOS::Dos::FileHandleScope file(path, MODE_OLDFILE, false);
    return file.handle() != 0;
}

}  // namespace

void AppMigrations::run()
{
    std::cout << "App Migrations in progress ... " << std::endl;
    if (migrate() >= 0)
        std::cout << "App Migrations done!" << std::endl;
    else
        std::cout << "App Migrations failed!" << std::endl;
}

// The drawer step must come before the move, because the new path of the repository list lies
// inside that drawer. A negative result carries the number of the failed step.
int AppMigrations::migrate()
{
    if (!deleteOldStatusImages())
        return -1;
    if (!createSettingsDirectory())
        return -2;
    return moveRepositoriesFile() ? 3 : -3;
}

bool AppMigrations::deleteOldStatusImages()
{
    std::cout << "App Migration [1] started" << std::endl;
    for (const char* name : oldStatusImages) {
        const std::string path = oldImagesDrawer + name;
        if (!canBeRead(path))
            continue;
        std::cout << "going to delete: " << path << std::endl;
        AOS::Dos::Library::DeleteFile(path);
    }
    std::cout << "App Migration [1] finished OK" << std::endl;
    return true;
}

bool AppMigrations::createSettingsDirectory()
{
    std::cout << "App Migration [2] started" << std::endl;
    {
        // The inner block ends this lock's scope before the drawer is created. A plain file of
        // that name does not count as the drawer.
        const AOS::Dos::LockScope existing(settingsDrawer, false);
        if (existing.examined && existing.isDirectory) {
            std::cout << "App Migration [2] finished OK" << std::endl;
            return true;
        }
    }
    std::cout << "going to create directory: " << settingsDrawer << std::endl;
    // The lock that comes back from creating the drawer is examined, and that examination decides
    // success.
    const AOS::Dos::LockScope created(AOS::Dos::Library::CreateDir(settingsDrawer), false);
    if (created.examined) {
        std::cout << "App Migration [2] finished OK" << std::endl;
        return true;
    }
    std::cout << "App Migration [2] FAILED" << std::endl;
    return false;
}

bool AppMigrations::moveRepositoriesFile()
{
    std::cout << "App Migration [3] started" << std::endl;
    // An existing new file wins and the old one is then left alone. After a successful move the
    // old path is gone and the new one readable, so the next start skips the rename.
    if (!canBeRead(repositoriesFile) && canBeRead(oldRepositoriesFile)) {
        std::cout << "going to create move/rename file from " << oldRepositoriesFile << " into " << repositoriesFile
                  << std::endl;
        AOS::Dos::Library::Rename(oldRepositoriesFile, repositoriesFile);
    }
    std::cout << "App Migration [3] finished OK" << std::endl;
    return true;
}
