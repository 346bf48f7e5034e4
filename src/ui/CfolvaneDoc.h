#pragma once

#include <QString>

// The document: only the path it was opened with; never modified, never
// saved.
struct CfolvaneDoc {
    QString DocumentPath;
};
