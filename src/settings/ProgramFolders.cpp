#include "settings/ProgramFolders.h"
