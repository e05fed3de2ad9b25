#include "engine/TissuePairs.h"
