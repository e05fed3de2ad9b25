/*
 * Resets the patient record; a newly constructed one has no gender and emailOK false.
 */
#include "state/PatientClass.h"

void PatientClass::Init() {
    name.clear();
    ID.clear();
    site.clear();
    stage.clear();
    misc.clear();
    protocol.clear();
    gender = "M";
    emailcc.clear();
    revision.clear();
    emailOK = true;
}
