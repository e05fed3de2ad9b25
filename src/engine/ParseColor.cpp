#include "engine/ParseColor.h"
