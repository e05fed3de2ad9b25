#include "state/FontExists.h"
