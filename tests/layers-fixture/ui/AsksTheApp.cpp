#include "app/Viewer.h"
#include "settings/IniFile.h"
