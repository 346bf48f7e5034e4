// The top layer may include any folder below it.
#include "../render/Fine.h"
#include "settings/IniFile.h"
