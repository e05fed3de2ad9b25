/*
 * Decides whether a machine is online by walking a getifaddrs() list and stopping at the first
 * interface with a usable address. One function judges the list it is given; the other fetches
 * this machine's list, has it judged and frees it.
 */
#include "app/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

bool AnyInterfaceOnline(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        const unsigned int flags = entry->ifa_flags;
        // An enabled card with no cable plugged in usually has IFF_UP without IFF_RUNNING, and is
        // passed over here.
        if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        // The link-layer entry (AF_PACKET) of an interface is not an address.
        if (entry->ifa_addr != nullptr &&
            (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)) {
            return true;
        }
    }
    return false;
}

bool MachineHasNetwork() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    const bool online = AnyInterfaceOnline(interfaces);
    freeifaddrs(interfaces);
    return online;
}
