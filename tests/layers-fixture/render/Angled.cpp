#include <app/Viewer.h>
