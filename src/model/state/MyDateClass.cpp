/*
 * Resets a holiday entry; month and day 0 name no date.
 */
#include "state/MyDateClass.h"

void MyDateClass::Init() {
    year = 0;
    month = 0;
    day = 0;
    enabled = kClosed;
}
