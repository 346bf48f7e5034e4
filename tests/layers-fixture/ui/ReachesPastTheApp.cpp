#include "app/Viewer.h"
#include "render/ImageSlots.h"
