#include "schedule/NoonDates.h"
