#pragma once

#include <functional>

// Number of network interfaces of this machine that are up (the loopback interface included,
// since the database server may run on this machine).
int CountNetworkInterfaces();

// Tests replace the count; an empty function restores the machine's own.
void SetNetworkInterfaceCounter(std::function<int()> counter);
