#pragma once

#include "imagelist/ImageList.h"

class ViewHost;

// What an opening did to the view: Reload means the lists were replaced and
// the slots must be dropped and the view repainted.
enum class OpenOutcome { Unchanged, Reload };

// Opens an image file (its folder, with that file current) or a folder (the
// first folder of its sub-tree that holds images). scrollOffset is reset only
// when a folder with images is opened.
OpenOutcome OpenPath(ImageList& images, FolderList& folders, int& scrollOffset, const QString& path,
                     ViewHost* host);
OpenOutcome OpenFolder(ImageList& images, FolderList& folders, int& scrollOffset,
                       const QString& folder, ViewHost* host);
// Lists the folder of file and makes file current (one past the end when the
// scan did not list it). False when file has no folder part.
bool ListFolderOfFile(ImageList& images, const QString& file, ViewHost* host);
