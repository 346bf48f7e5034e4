#pragma once

#include <QString>

// What the window's start and end ask of the core beside one view.

// Pages still decoding on workers, those no longer wanted included: a
// process ending with some left ends without waiting for them.
int RunningDecodes();
// The process ends with no decode running: the decode threads are joined.
void JoinDecodeWorkers();
// The process is ending: a paint waiting for a worker's page gives up, and
// nothing more is decoded. Safe in a signal handler.
void EndDecodeWaits();

// How the window's title names a folder: its last part, or for a chapter
// inside a book the book's name and the chapter ("v01.cbz/ch1").
QString DocumentName(const QString& folder);
