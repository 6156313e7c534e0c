#include "engine/core/log.h"
#include "engine/render/sprite.h"
