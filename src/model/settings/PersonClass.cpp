/*
 * Gives a staff entry its defaults, with mail days Monday to Friday.
 */
#include "settings/PersonClass.h"

void PersonClass::Init() {
    address.clear();
    email = false;
    name.clear();
    mailDays = "23456";
    mailSent = 0;
}
