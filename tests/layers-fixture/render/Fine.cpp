// What may be included: its own folder, those below it, the system.
#include "Fine.h"
#include "imagelist/ImageList.h"
#include "common/Paths.h"
#include <QString>
#include <vector>
