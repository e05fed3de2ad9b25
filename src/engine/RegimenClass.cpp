#include "engine/RegimenClass.h"
