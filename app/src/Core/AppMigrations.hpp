#pragma once

// Brings the data files of an older installation into the current layout at
// start-up, before the settings and the repository list are read. Each step
// decides from what it finds on disk, so on a current installation it only
// reports its progress (on the standard output).
class AppMigrations {
public:
    AppMigrations() = default;

    void run();
    // 3 when all steps ran; -1, -2 or -3 for the step that failed.
    int migrate();

    bool deleteOldStatusImages();
    bool createSettingsDirectory();
    bool moveRepositoriesFile();
};
