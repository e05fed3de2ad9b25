/*
 * Judges a column value by its type before its content, so text such as 'true' is never converted
 * to a yes.
 */
#include "storage/StoredYes.h"

bool StoredYes(const QVariant& value) {
    if (value.isNull()) {
        return false;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong() == 1;
    default:
        return false;
    }
}
