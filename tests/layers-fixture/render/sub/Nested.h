#include "ui/CMainFrame.h"
