#include "settings/PrefsClass.h"
