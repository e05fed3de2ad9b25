#include "schedule/DateTime.h"
