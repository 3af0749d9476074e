#pragma once

#include "app/settings/cRegistry.h"

#include <QVariant>

// Writes one value into the test's registry, as the system or another program would have.
inline void setRegistryValue(cRegistry::ERegistryClassConstants root, const QString& key, const QString& name,
                             const QVariant& value, cRegistry::ERegistryValueTypes type = cRegistry::REG_SZ)
{
    cRegistry registry;
    registry.setClassKey(root);
    registry.setSectionKey(key);
    registry.setValueKey(name);
    registry.setValueType(type);
    registry.setValue(value);
}
