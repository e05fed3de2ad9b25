#pragma once

#include <QVariant>

// A yes-or-no column of the patient database (a patient's consent to e-mail, a staff member's
// wish for e-mail) as the program reads it. Yes is only what the program writes for yes: the
// boolean true of the server, the integer 1 of the local file. Every other value (NULL, 0,
// text such as 'no', 'f' or 'true', a blob, a number other than 1) is no, since rows may come
// from another tool and a patient is never named on a guess.
bool StoredYes(const QVariant& value);
