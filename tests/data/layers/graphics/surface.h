#pragma once
#include "graphics/surface.h"
#include "tasks/task.h"
#include <vector>
