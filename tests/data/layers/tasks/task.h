#pragma once
#include "graphics/surface.h"
