#pragma once
#include "render/Fine.h"
