#include "../app/Viewer.h"
