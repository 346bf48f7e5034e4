#pragma once

#include <QString>

// The six target folders of the file actions, set by the Path Setting
// dialog; an empty target makes its action do nothing. The texts are used
// as they are.
struct TargetFolders {
    QString moveFileA, moveFileB, copyFileA, copyFileB, moveFolderA, moveFolderB;
};

// The Path Setting dialog's seven paths: the folder to show and the targets.
struct PathRecord {
    QString openFolder;
    TargetFolders targets;
};
