#pragma once

struct ifaddrs;

// Whether one of the interfaces, other than the loopback, is up and running and has an IPv4 or
// IPv6 address. The list is getifaddrs()'s: one entry per interface and address family.
bool AnyInterfaceOnline(const ifaddrs* interfaces);
// The same for this machine's interfaces; false when they cannot be read.
bool MachineHasNetwork();
